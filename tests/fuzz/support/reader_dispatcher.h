#pragma once
// The two carriers' readers and the dispatcher without the application: the compiled-in
// definition and access policy, this run's invoke key, and in place of the built-in command
// modules stand-ins of the same names that answer every call at once. What the fuzzers reach
// through it is the reading, the key comparison and the access decision, at the speed of the
// readers themselves; the whole application stays with fuzz_app.h.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "bridge/dispatcher.h"
#include "definition/app_definition.h"
#include "platform/secure_random.h"

namespace quarnel::fuzz {

// A random source that writes a counter: the n-th fill is n in its first bytes and zeros after,
// so tickets and ids are the same in every run and seeds can spell them.
class CountingRandom final : public platform::RandomSource {
 public:
  Expected<void> fill(std::span<std::uint8_t> out) override;

 private:
  std::uint32_t next_ = 1;
};

// What the stand-in modules saw of the last call that reached one.
struct ReachedCall {
  std::string module;
  std::string command;
  std::string invoke_key;
  std::string origin;  // the calling page's origin
};

class ReaderDispatcher {
 public:
  // Built once per process: the definition does not change from one input to the next.
  static ReaderDispatcher& instance();

  const bridge::Dispatcher& dispatcher() const { return *dispatcher_; }

  // Forgets the last call; reached() then stays empty until a stand-in is called.
  void clear_reached();
  const std::optional<ReachedCall>& reached() const;

 private:
  ReaderDispatcher();

  definition::AppDefinition definition_;
  std::unique_ptr<bridge::Dispatcher> dispatcher_;
  std::shared_ptr<std::optional<ReachedCall>> reached_;
};

}  // namespace quarnel::fuzz
