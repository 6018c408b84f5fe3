// One scheme request through the readers alone: the method, the headers, the body (the JSON
// body's one-pass reader included), the invoke-key comparison and the access decision, then a
// stand-in module (support/reader_dispatcher.h); a request on the asset scheme through the
// asset server. Checks that every request is settled exactly once, at once, that a call
// reaches a module only as a POST carrying this run's key, and that a body past the bound never
// reaches one, and a call with one is never answered as a success. The input layout is
// support/scheme_input.h's, so this fuzzer and scheme_request share their seeds.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bridge/carrier_entry.h"
#include "shell/asset_scheme.h"
#include "support/fuzz_app.h"
#include "support/reader_dispatcher.h"
#include "support/scheme_input.h"

namespace {

using namespace quarnel;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "scheme reader: %s\n", what);
  std::abort();
}

struct Settled {
  int responses = 0;
  int withholds = 0;
  int last_status = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  fuzz::SchemeInput request = fuzz::read_scheme_input(input);

  if (request.scheme == "halyx") {
    static const definition::AppDefinition definition = [] {
      auto built = definition::build_app_definition({}, fuzz::FuzzApp::kFrontEnd);
      if (!built) {
        fault("the compiled-in definition does not build");
      }
      return std::move(*built);
    }();
    (void)shell::serve_local_asset(request.request.uri, "halyx://localhost", definition);
    return 0;
  }

  auto& readers = fuzz::ReaderDispatcher::instance();
  readers.clear_reached();
  Settled settled;
  platform::SchemeResponder::Sink sink;
  sink.respond = [&settled](platform::SchemeResponse response) {
    ++settled.responses;
    settled.last_status = response.status;
  };
  sink.withhold = [&settled] { ++settled.withholds; };
  const bool post = request.request.method == "POST";
  const bool past_the_bound = request.request.body_too_large;
  bridge::serve_scheme_request(readers.dispatcher(), std::move(request.request), {"main", "main"},
                               platform::SchemeResponder(std::move(sink)));

  if (settled.responses + settled.withholds != 1) {
    fault("a request was not settled exactly once before the reader returned");
  }
  if (post && past_the_bound && settled.responses == 1 && settled.last_status == 200) {
    fault("a call whose body ran past the bound was answered as a success");
  }
  if (const auto& reached = readers.reached()) {
    if (past_the_bound) {
      fault("a call whose body ran past the bound reached a module");
    }
    if (!post) {
      fault("a request other than a POST reached a module");
    }
    if (reached->invoke_key != fuzz::FuzzApp::kInvokeKey) {
      fault("a call with another key reached a module");
    }
    if (settled.withholds != 0) {
      fault("a call that reached a module was withheld");
    }
  }
  return 0;
}
