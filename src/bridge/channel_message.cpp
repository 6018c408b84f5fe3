// Reading a text message from the message channel into a call.
#include <boost/json/parse.hpp>

#include "base/json/fields.h"
#include "bridge/bridge_request.h"
#include "bridge/protocol.h"

namespace quarnel::bridge {
namespace {

namespace json = boost::json;

std::string member_failure(std::string_view member, std::string_view cause) {
  std::string text = "invalid message member `";
  text.append(member);
  text.append("`: ");
  text.append(cause);
  return text;
}

// The member `name`, by `decode`; worded "missing message member `<name>`" or "invalid message
// member `<name>`: <cause>".
template <class Decode>
auto required_member(const json::object& message, std::string_view name, Decode&& decode)
    -> Expected<typed_json::DecodedBy<Decode>> {
  // An error is either a missing member or one with a cause, so `cause` is dereferenced only after
  // missing() is ruled out.
  auto read = typed_json::required_field(message, name, decode);
  if (!read) {
    if (read.error().missing()) {
      return fail("missing message member `" + std::string(name) + "`");
    }
    return fail(member_failure(name, *read.error().cause));
  }
  return std::move(*read);
}

// `name` is looked up in `object`, while `shown` is the full path put in the error text, so a
// nested member is reported as `options.headers` and not as `headers`. Absent and null both give
// nullopt, which is why a failure here has a cause.
template <class Decode>
auto optional_member(const json::object& object, std::string_view name, std::string_view shown,
                     Decode&& decode) -> Expected<std::optional<typed_json::DecodedBy<Decode>>> {
  auto read = typed_json::optional_field(object, name, decode);
  if (!read) {
    return fail(member_failure(shown, *read.error().cause));
  }
  return std::move(*read);
}

// Collects the headers carried inside the message. Absent or null `options` or `headers` give an
// empty set, but one of the wrong type fails the whole message. `{"options":{"headers":{"a":5}}}`
// fails under the member name `options.headers.a`.
Expected<platform::HttpHeaders> read_options(const json::object& message) {
  platform::HttpHeaders headers;
  auto options = optional_member(message, "options", "options", typed_json::object_of);
  if (!options) {
    return fail(std::move(options).error());
  }
  const json::object* fields = options->value_or(nullptr);
  if (fields == nullptr) {
    return headers;
  }
  // Only the type matters here: true and false are read alike, and the value is not passed on.
  auto blocked = optional_member(*fields, "customProtocolIpcBlocked",
                                 "options.customProtocolIpcBlocked", typed_json::convert<bool>);
  if (!blocked) {
    return fail(std::move(blocked).error());
  }
  auto given = optional_member(*fields, "headers", "options.headers", typed_json::object_of);
  if (!given) {
    return fail(std::move(given).error());
  }
  const json::object* given_headers = given->value_or(nullptr);
  if (given_headers == nullptr) {
    return headers;
  }
  for (const auto& entry : *given_headers) {
    auto value = typed_json::convert<std::string>(entry.value());
    if (!value) {
      return fail(member_failure("options.headers." + std::string(entry.key()), value.error()));
    }
    headers.add(entry.key(), *value);
  }
  return headers;
}

}  // namespace

// The order of the reads decides which error is reported when several members are bad: cmd,
// callback, error, options, then the invoke key. A failure returned from here has no callback ids
// with it, so serve_channel_message can only write it to the console. The invoke key is merely
// required to be a string; it is not compared here.
Expected<BridgeRequest> read_channel_message(std::string_view text, const url::Url& page_url) {
  boost::system::error_code ec;
  json::value parsed = json::parse(text, ec, {}, page_json_options());
  if (ec) {
    return fail(ec.message());
  }
  if (!parsed.is_object()) {
    return fail("message is not a JSON object");
  }
  // Not const, because the payload is moved out of the parsed tree further down.
  json::object& message = parsed.get_object();

  BridgeRequest out;
  auto cmd = required_member(message, "cmd", typed_json::convert<std::string>);
  if (!cmd) {
    return fail(std::move(cmd).error());
  }
  auto callback = required_member(message, "callback", typed_json::convert<CallbackId>);
  if (!callback) {
    return fail(std::move(callback).error());
  }
  auto error = required_member(message, "error", typed_json::convert<CallbackId>);
  if (!error) {
    return fail(std::move(error).error());
  }
  auto headers = read_options(message);
  if (!headers) {
    return fail(std::move(headers).error());
  }
  auto key = required_member(message, protocol::kInvokeKeyMember, typed_json::convert<std::string>);
  if (!key) {
    return fail(std::move(key).error());
  }
  out.command_key = std::move(*cmd);
  out.callback = *callback;
  out.error = *error;
  out.url = page_url;
  // A missing payload does not fail the read: by now both callback ids are known, so the call goes
  // on with its refusal text set. A payload of null counts as present and becomes a null body.
  if (const auto payload = message.find("payload"); payload != message.end()) {
    out.body = std::move(payload->value());
  } else {
    out.refusal = "missing message member `payload`";
  }
  out.headers = std::move(*headers);
  out.invoke_key = std::move(*key);
  return out;
}

}  // namespace quarnel::bridge
