/*
 * Runs the whole application on the headless backend for tests that play the page. The constructor
 * builds the shell, launches it and commits the page, so commands can be sent at once. A call goes
 * from invoke() to invoke_text() to send(): the payload becomes JSON text, then a scheme request
 * with the page's headers, and the web view's handler receives it. send() waits for the answer,
 * and invoke_text() decodes it by content type.
 */
#include "headless_app.h"

#include "bridge/protocol.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace quarnel::testing {
namespace {

// Leaves the same characters as JavaScript's encodeURIComponent and writes every other byte as %
// and two hex digits: ':' (0x3A) becomes "%3A". A multi-byte UTF-8 character gives one escape for
// each byte.
std::string encode_component(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a negative char would make c >> 4 a negative index into kHex.
  for (unsigned char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '!' || c == '~' || c == '*' || c == '\'' || c == '(' ||
        c == ')') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

// The test binary itself is the unit-test executable; relative folders resolve from it.
HeadlessApp::HeadlessApp() {
  auto definition = definition::build_app_definition({}, kFrontEnd);
  EXPECT_TRUE(definition);
  shell::ShellSettings builder;
  builder.invoke_key = kInvokeKey;
  shell_ = std::make_unique<shell::Shell>(std::move(builder), std::move(*definition), system_);
  system_.start(shell_->loop_handler());
  system_.drain();
  // The window exists only after the drain above has run the launch, so the commit has to come
  // last.
  webview().commit();
}

HeadlessApp::~HeadlessApp() {
  // The shell goes first, while the window system it uses is still alive.
  shell_.reset();
}

platform::headless::HeadlessWebView& HeadlessApp::webview(const std::string& label) {
  auto* window = system_.window(label);
  EXPECT_NE(window, nullptr) << "no window " << label;
  return window->headless_webview();
}

platform::SchemeRequest HeadlessApp::scheme_request(const std::string& command,
                                                    const std::string& body,
                                                    const std::string& origin) {
  platform::SchemeRequest request;
  request.method = "POST";
  request.uri = "ipc://localhost/" + encode_component(command);
  request.headers.add("Content-Type", "application/json");
  request.headers.add("Halyx-Callback", "1");
  request.headers.add("Halyx-Error", "2");
  request.headers.add("Halyx-Invoke-Key", kInvokeKey);
  // An empty origin means the application's own page; a test passes another one to play a foreign
  // page.
  request.headers.add("Origin", origin.empty() ? "https://app.quarnel.test" : origin);
  request.body.assign(body.begin(), body.end());
  return request;
}

std::optional<platform::SchemeResponse> HeadlessApp::send(platform::SchemeRequest request,
                                                          const std::string& label) {
  // Commands that run on the worker pool answer from there while this thread waits.
  struct Slot {
    std::mutex mutex;
    std::optional<platform::SchemeResponse> response;
  };
  // The sink shares ownership of the slot, so an answer that comes after the wait has ended still
  // has a valid place to go.
  auto slot = std::make_shared<Slot>();
  platform::SchemeResponder::Sink sink;
  sink.respond = [slot](platform::SchemeResponse response) {
    std::lock_guard lock(slot->mutex);
    slot->response = std::move(response);
  };
  // A withheld answer leaves the slot empty, so the caller gets nullopt once the wait is over.
  sink.withhold = [] {};
  webview(label).handler().on_scheme_request("ipc", std::move(request),
                                             platform::SchemeResponder(std::move(sink)));
  // The lock is held only inside the check. Holding it during the drain would block the respond
  // callback, which needs the same mutex.
  system_.drain_until(
      [&] {
        std::lock_guard lock(slot->mutex);
        return slot->response.has_value();
      },
      std::chrono::seconds(5));
  std::lock_guard lock(slot->mutex);
  return std::move(slot->response);
}

CallResult HeadlessApp::invoke(const std::string& command, const boost::json::value& payload,
                               const std::string& label, const std::string& origin) {
  // A null payload is sent as an empty body, not as the JSON text "null".
  return invoke_text(command, payload.is_null() ? "" : boost::json::serialize(payload), label,
                     origin);
}

CallResult HeadlessApp::invoke_text(const std::string& command, const std::string& body,
                                    const std::string& label, const std::string& origin) {
  CallResult result;
  auto answer = send(scheme_request(command, body, origin), label);
  if (!answer) {
    // Records the failure but lets the test go on with a default result: ok is false and the
    // status is 0.
    ADD_FAILURE() << command << " got no answer";
    return result;
  }
  result.status = answer->status;
  result.body.assign(answer->body.begin(), answer->body.end());
  result.content_type = std::string(answer->headers.find("Content-Type").value_or(""));
  result.ok = answer->headers.find("Halyx-Response") == std::optional<std::string_view>("ok");
  if (result.content_type == "application/json") {
    boost::system::error_code ec;
    // With an error code the parser does not throw; malformed JSON leaves the value null, while
    // the raw text stays in result.body.
    result.value = boost::json::parse(result.body, ec);
  } else if (result.content_type == bridge::protocol::kByteArrayContentType) {
    // As the page's transport does: the bytes become the array of their numbers.
    boost::json::array numbers;
    // The bytes 0x01 0xFF, for instance, become the array [1,255].
    numbers.reserve(answer->body.size());
    for (const std::uint8_t byte : answer->body) {
      numbers.emplace_back(byte);
    }
    result.value = std::move(numbers);
  } else {
    result.value = boost::json::string(result.body);
  }
  return result;
}

}  // namespace quarnel::testing
