#include "support/reader_dispatcher.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bridge/authorization.h"
#include "bridge/invocation_args.h"
#include "commands/image_module.h"
#include "support/fuzz_app.h"

namespace quarnel::fuzz {
namespace {

// Records the call and answers it at once; "image" keeps the real module's arrays of bytes, and
// its "new" takes them out of the call as the real one does.
class StandInModule final : public bridge::CommandModule {
 public:
  StandInModule(std::string name, std::shared_ptr<std::optional<ReachedCall>> reached)
      : name_(std::move(name)), reached_(std::move(reached)) {}

  std::string_view name() const override { return name_; }

  // The record is written before the answer, so an image call rejected for its "rgba" bytes still
  // counts as reached. Every path returns true, whatever the command name.
  bool handle(std::string_view command, bridge::Invocation& call) override {
    *reached_ = ReachedCall{name_, std::string(command), call.request.invoke_key,
                            call.request.url.origin()};
    if (name_ == "image" && command == "new") {
      auto bytes = bridge::take_byte_array_arg(call, "rgba");
      if (!bytes) {
        call.responder.reject(bytes.error());
        return true;
      }
      call.responder.resolve(static_cast<std::uint64_t>(bytes->size()));
      return true;
    }
    call.responder.resolve(nullptr);
    return true;
  }

  std::span<const std::string_view> byte_array_keys(std::string_view command) const override {
    return name_ == "image" ? commands::image_byte_array_keys(command)
                            : std::span<const std::string_view>();
  }

 private:
  const std::string name_;
  const std::shared_ptr<std::optional<ReachedCall>> reached_;
};

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "reader dispatcher: %s\n", what);
  std::abort();
}

definition::AppDefinition compiled_in_definition() {
  auto definition = definition::build_app_definition({}, FuzzApp::kFrontEnd);
  if (!definition) {
    fault("the compiled-in definition does not build");
  }
  return std::move(*definition);
}

}  // namespace

// On a little-endian machine the first fill of eight bytes gives 01 and seven zeros, the second 02
// and seven zeros. A span under four bytes gets only the counter's first bytes, so one-byte fills
// repeat after 256 calls.
Expected<void> CountingRandom::fill(std::span<std::uint8_t> out) {
  std::memset(out.data(), 0, out.size());
  std::memcpy(out.data(), &next_, std::min(out.size(), sizeof(next_)));
  ++next_;
  return {};
}

ReaderDispatcher& ReaderDispatcher::instance() {
  static ReaderDispatcher* const one = new ReaderDispatcher();  // lives until the process ends
  return *one;
}

ReaderDispatcher::ReaderDispatcher()
    : definition_(compiled_in_definition()),
      reached_(std::make_shared<std::optional<ReachedCall>>()) {
  bridge::ModuleRegistry modules;
  for (const char* name : {"path", "event", "window", "webview", "app", "resources", "image",
                           "menu", "__HALYX_CHANNEL__"}) {
    if (!modules.add(std::make_unique<StandInModule>(name, reached_))) {
      fault("a stand-in module could not be registered");
    }
  }
  bridge::LocalPageRule local_pages;
  if (const url::Url* front_end = definition_.front_end_address()) {
    local_pages.base_address = *front_end;
  }
  dispatcher_ = std::make_unique<bridge::Dispatcher>(
      FuzzApp::kInvokeKey, std::move(local_pages), *definition_.access_policy, std::move(modules));
}

void ReaderDispatcher::clear_reached() {
  reached_->reset();
}

const std::optional<ReachedCall>& ReaderDispatcher::reached() const {
  return *reached_;
}

}  // namespace quarnel::fuzz
