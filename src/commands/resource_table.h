#pragma once
// Native objects held for the page under random numeric ids: one table per web view, one per
// window and one for the application.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/expected.h"
#include "platform/secure_random.h"

namespace quarnel::commands {

using ResourceId = std::uint32_t;

// An object that a table can hold. Its dynamic type is its kind.
class Resource {
 public:
  virtual ~Resource() = default;
  // Runs when the object leaves its table (close, or the end of the run).
  virtual void close() {}
};

std::string invalid_resource_text(ResourceId id);  // "The resource id <n> is invalid."

class ResourceTable {
 public:
  explicit ResourceTable(platform::RandomSource& random = platform::system_random())
      : random_(random) {}
  ResourceTable(const ResourceTable&) = delete;
  ResourceTable& operator=(const ResourceTable&) = delete;
  ~ResourceTable() { clear(); }

  // Stores the object under a fresh id drawn from four bytes of entropy (native byte order),
  // drawn again while the id is taken.
  Expected<ResourceId> add(std::shared_ptr<Resource> object);

  // The object under `id` if it is a T; otherwise "The resource id <n> is invalid.".
  template <class T>
  Expected<std::shared_ptr<T>> get(ResourceId id) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(id);
    if (found != objects_.end()) {
      if (auto typed = std::dynamic_pointer_cast<T>(found->second)) {
        return typed;
      }
    }
    return fail(invalid_resource_text(id));
  }

  // Takes the object out and runs its close action.
  Expected<void> close(ResourceId id);
  bool contains(ResourceId id) const;
  std::size_t size() const;
  // Takes every object out and runs their close actions, in id order.
  void clear();

 private:
  platform::RandomSource& random_;
  mutable std::mutex mutex_;
  std::map<ResourceId, std::shared_ptr<Resource>> objects_;
};

}  // namespace quarnel::commands
