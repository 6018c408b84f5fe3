/*
 * Keeps shared objects under random ids in a map that one mutex guards. Objects leave through
 * close or clear, which take them out under the lock and run their close actions after releasing
 * it, so an action can call back into the table without deadlock.
 */
#include "commands/resource_table.h"

#include <array>
#include <cstring>

namespace quarnel::commands {

std::string invalid_resource_text(ResourceId id) {
  return "The resource id " + std::to_string(id) + " is invalid.";
}

Expected<ResourceId> ResourceTable::add(std::shared_ptr<Resource> object) {
  std::lock_guard lock(mutex_);
  for (;;) {
    std::array<std::uint8_t, sizeof(ResourceId)> bytes{};
    if (auto filled = random_.fill(bytes); !filled) {
      return fail(filled.error());
    }
    ResourceId id = 0;
    std::memcpy(&id, bytes.data(), sizeof id);  // native byte order
    // emplace leaves an existing entry untouched and reports false, and `object` is passed as a
    // copy, so it is still intact for the next draw.
    if (objects_.emplace(id, object).second) {
      return id;
    }
  }
}

Expected<void> ResourceTable::close(ResourceId id) {
  std::shared_ptr<Resource> removed;
  {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(id);
    if (found == objects_.end()) {
      return fail(invalid_resource_text(id));
    }
    removed = std::move(found->second);
    objects_.erase(found);
  }
  removed->close();  // outside the lock: a close action may touch other tables
  return {};
}

bool ResourceTable::contains(ResourceId id) const {
  std::lock_guard lock(mutex_);
  return objects_.count(id) != 0;
}

std::size_t ResourceTable::size() const {
  std::lock_guard lock(mutex_);
  return objects_.size();
}

void ResourceTable::clear() {
  std::map<ResourceId, std::shared_ptr<Resource>> removed;
  {
    std::lock_guard lock(mutex_);
    // The swap empties the table in one step, so a close action that looks here no longer finds
    // the objects being closed.
    removed.swap(objects_);
  }
  for (auto& [id, object] : removed) {
    object->close();
  }
}

}  // namespace quarnel::commands
