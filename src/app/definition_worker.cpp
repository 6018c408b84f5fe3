/*
 * Runs the definition builder on a thread of its own and blocks until that thread ends, so callers
 * see a plain synchronous call. The result comes back through an optional on the caller's stack. A
 * thread that cannot start ends the process through fatal; a failed build is reported by the
 * worker under its own name, and the calling thread then exits.
 */
#include "app/definition_worker.h"

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "app/fatal.h"

namespace quarnel::app {
namespace {

// The system keeps at most 15 bytes of a thread's name; reports keep the whole name.
constexpr std::size_t kSystemThreadNameBytes = 15;

// Takes ownership of the heap copy of the body, which is freed when the thread finishes.
void* run_body(void* data) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(data));
  (*body)();
  return nullptr;
}

const char* errno_kind(int code) {
  switch (code) {
    case EAGAIN:
      return "WouldBlock";
    case ENOMEM:
      return "OutOfMemory";
    case EPERM:
    case EACCES:
      return "PermissionDenied";
    case EINVAL:
      return "InvalidInput";
    default:
      return "Uncategorized";
  }
}

}  // namespace

std::string system_error_diagnostic(int code) {
  return "Os { code: " + std::to_string(code) + ", kind: " + errno_kind(code) + ", message: \"" +
         std::strerror(code) + "\" }";
}

int start_pthread(std::size_t stack_bytes, std::function<void()> body,
                  std::function<void()>& join) {
  pthread_attr_t attributes;
  if (int error = pthread_attr_init(&attributes); error != 0) {
    return error;
  }
  int error = pthread_attr_setstacksize(&attributes, stack_bytes);
  pthread_t thread{};
  if (error == 0) {
    // pthread_create passes a single pointer, so the body moves to the heap. The new thread owns
    // it once creation succeeds; on failure no thread will free it, so it is deleted here.
    auto* heap_body = new std::function<void()>(std::move(body));
    error = pthread_create(&thread, &attributes, &run_body, heap_body);
    if (error != 0) {
      delete heap_body;
    }
  }
  pthread_attr_destroy(&attributes);
  if (error == 0) {
    // Set only on success. The thread is joinable, so the caller must call this exactly once.
    join = [thread] { pthread_join(thread, nullptr); };
  }
  return error;
}

definition::AppDefinition build_definition_on_worker(DefinitionBuilder build, ThreadStarter start) {
  std::optional<Expected<definition::AppDefinition>> result;
  // The references to result and build stay valid because join() returns before either goes out of
  // scope.
  auto body = [&result, &build, assets = definition::AssetSet{}]() mutable {
    const std::string name(kWorkerName);
    // pthread_setname_np rejects longer names outright, so this one is cut to "generated halyx".
    pthread_setname_np(pthread_self(), name.substr(0, kSystemThreadNameBytes).c_str());
    set_thread_report_name(name);
    auto built = build(std::move(assets));
    if (!built) {
      write_fatal_report(built.error());
    }
    result = std::move(built);
  };
  std::function<void()> join;
  if (int error = start(kWorkerStackBytes, std::move(body), join); error != 0) {
    fatal("unable to create thread with 8MiB stack: " + system_error_diagnostic(error));
  }
  join();
  if (!result || !result->has_value()) {
    static constexpr std::string_view kMessage =
        "the generated Halyx `Context` panicked during creation\n";
    std::fwrite(kMessage.data(), 1, kMessage.size(), stderr);
    std::fflush(stderr);
    // Skips exit handlers and static destructors, unlike fatal.
    _exit(kFatalStatus);
  }
  return std::move(*result).value();
}

}  // namespace quarnel::app
