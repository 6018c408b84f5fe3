// Native dispatch of one page call on the headless backend: reading the scheme request, the
// invoke-key test, the access check, routing, a trivial command and encoding the answer; and
// the definition thread of start-up.
#include <benchmark/benchmark.h>

#include <string>

#include "app/definition_worker.h"
#include "platform/headless/headless_window_system.h"
#include "shell/shell.h"

namespace {

using namespace quarnel;

constexpr const char* kKey = "0123456789abcdefghij";

struct App {
  App() {
    auto definition = definition::build_app_definition({}, "https://app.quarnel.test/");
    shell::ShellSettings settings;
    settings.invoke_key = kKey;
    shell = std::make_unique<shell::Shell>(std::move(settings), std::move(*definition), system);
    system.start(shell->loop_handler());
    system.drain();
    webview = &system.window("main")->headless_webview();
    webview->commit();
  }
  platform::headless::HeadlessWindowSystem system;
  std::unique_ptr<shell::Shell> shell;
  platform::headless::HeadlessWebView* webview = nullptr;
};

platform::SchemeRequest request(const std::string& command, std::string content_type,
                                std::vector<std::uint8_t> body) {
  platform::SchemeRequest r;
  r.method = "POST";
  r.uri = "ipc://localhost/" + command;
  r.headers.add("Content-Type", std::move(content_type));
  r.headers.add("Halyx-Callback", "1");
  r.headers.add("Halyx-Error", "2");
  r.headers.add("Halyx-Invoke-Key", kKey);
  r.headers.add("Origin", "https://app.quarnel.test");
  r.body = std::move(body);
  return r;
}

void run_scheme(benchmark::State& state, const platform::SchemeRequest& prototype) {
  App app;
  std::size_t answered = 0;
  for (auto _ : state) {
    platform::SchemeRequest copy = prototype;
    app.webview->handler().on_scheme_request(
        "ipc", std::move(copy),
        platform::SchemeResponder({[&](platform::SchemeResponse r) {
                                     answered += r.body.size();
                                     benchmark::DoNotOptimize(r);
                                   },
                                   {}}));
  }
  benchmark::DoNotOptimize(answered);
}

void SchemeVersion(benchmark::State& state) {
  run_scheme(state, request("plugin%3Aapp%7Cversion", "application/json", {}));
}
BENCHMARK(SchemeVersion);

void SchemeRefused(benchmark::State& state) {
  run_scheme(state, request("plugin%3Awindow%7Cset_title", "application/json", {}));
}
BENCHMARK(SchemeRefused);

void SchemeOneMebibyteBody(benchmark::State& state) {
  run_scheme(state, request("plugin%3Aapp%7Cversion", "application/octet-stream",
                            std::vector<std::uint8_t>(1 << 20, 7)));
}
BENCHMARK(SchemeOneMebibyteBody);

// The JSON text a page sends for `image|new` of `bytes` RGBA bytes, as its bridge writes it.
std::vector<std::uint8_t> image_payload(std::size_t bytes) {
  std::string text = "{\"rgba\":[";
  for (std::size_t i = 0; i < bytes; ++i) {
    if (i != 0) {
      text.push_back(',');
    }
    text += std::to_string((i * 7 + (i >> 9)) & 255);
  }
  text += "],\"width\":512,\"height\":512}";
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// The id in an answer's body, which is a JSON number.
std::string answer_text(const platform::SchemeResponse& response) {
  return std::string(response.body.begin(), response.body.end());
}

// One call over the scheme, answered synchronously by the headless backend.
platform::SchemeResponse call(App& app, platform::SchemeRequest request) {
  platform::SchemeResponse answer;
  app.webview->handler().on_scheme_request(
      "ipc", std::move(request),
      platform::SchemeResponder({[&](platform::SchemeResponse r) { answer = std::move(r); }, {}}));
  return answer;
}

// image|new with a 1 MiB `rgba` array (3.7 MB of JSON), then resources|close of the new id.
void SchemeImageNewOneMebibyte(benchmark::State& state) {
  App app;
  const auto prototype =
      request("plugin%3Aimage%7Cnew", "application/json", image_payload(1 << 20));
  for (auto _ : state) {
    const auto id = answer_text(call(app, prototype));
    const std::string close = "{\"rid\":" + id + "}";
    call(app, request("plugin%3Aresources%7Cclose", "application/json",
                      std::vector<std::uint8_t>(close.begin(), close.end())));
  }
}
BENCHMARK(SchemeImageNewOneMebibyte)->Unit(benchmark::kMillisecond);

// image|rgba of a 1 MiB image: the answer is 3.7 MB of JSON.
void SchemeImageRgbaOneMebibyte(benchmark::State& state) {
  App app;
  const auto id = answer_text(
      call(app, request("plugin%3Aimage%7Cnew", "application/json", image_payload(1 << 20))));
  const std::string rid = "{\"rid\":" + id + "}";
  const auto prototype = request("plugin%3Aimage%7Crgba", "application/json",
                                 std::vector<std::uint8_t>(rid.begin(), rid.end()));
  std::size_t answered = 0;
  for (auto _ : state) {
    answered += call(app, prototype).body.size();
  }
  benchmark::DoNotOptimize(answered);
}
BENCHMARK(SchemeImageRgbaOneMebibyte)->Unit(benchmark::kMillisecond);

// path|join of 80,000 names (1.1 MB of JSON).
void SchemePathJoinLarge(benchmark::State& state) {
  App app;
  std::string text = "{\"paths\":[";
  for (int i = 0; i < 80000; ++i) {
    text += (i != 0 ? ",\"folder-" : "\"folder-") + std::to_string(i) + "\"";
  }
  text += "]}";
  const auto prototype = request("plugin%3Apath%7Cjoin", "application/json",
                                 std::vector<std::uint8_t>(text.begin(), text.end()));
  std::size_t answered = 0;
  for (auto _ : state) {
    answered += call(app, prototype).body.size();
  }
  benchmark::DoNotOptimize(answered);
}
BENCHMARK(SchemePathJoinLarge)->Unit(benchmark::kMillisecond);

void MessageChannelVersion(benchmark::State& state) {
  App app;
  app.webview->set_url("https://app.quarnel.test/");
  const std::string message =
      std::string(R"({"cmd":"plugin:app|version","callback":1,"error":2,"payload":{},)") +
      R"("options":{},"__HALYX_INVOKE_KEY__":")" + kKey + R"("})";
  for (auto _ : state) {
    app.webview->handler().on_script_message(message, app.webview->document());
  }
  benchmark::DoNotOptimize(app.webview->scripts_run().size());
}
BENCHMARK(MessageChannelVersion);

// Start-up's definition step: a worker thread with an 8 MiB stack builds the definition.
void DefinitionThread(benchmark::State& state) {
  for (auto _ : state) {
    auto definition = app::build_definition_on_worker([](definition::AssetSet assets) {
      return definition::build_app_definition(std::move(assets), "https://app.quarnel.test/");
    });
    benchmark::DoNotOptimize(definition);
  }
}
BENCHMARK(DefinitionThread)->Unit(benchmark::kMicrosecond);

}  // namespace
