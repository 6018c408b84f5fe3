/*
 * Keeps the open windows in a map keyed by label and answers questions about them from that map,
 * under one mutex. A window enters through add, which takes ownership, and leaves through remove,
 * which hands ownership back and files its two resource tables in the retired lists. Counting and
 * clearing therefore cover the tables of live and removed windows alike. Lookups that return a raw
 * pointer hold the mutex only while searching, so the lock does not protect the object afterwards.
 */
#include "shell/window_registry.h"

namespace quarnel::shell {

bool WindowRegistry::contains(std::string_view label) const {
  std::lock_guard lock(mutex_);
  return windows_.find(label) != windows_.end();
}

bool WindowRegistry::add(std::unique_ptr<AppWindow> window) {
  std::lock_guard lock(mutex_);
  // The window must not be null, as its label is read here. When the label is already taken,
  // emplace inserts nothing, and the window passed in is destroyed rather than handed back.
  std::string label = window->label();
  return windows_.emplace(std::move(label), std::move(window)).second;
}

std::unique_ptr<AppWindow> WindowRegistry::remove(std::string_view label) {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(label);
  if (found == windows_.end()) {
    return nullptr;
  }
  // Ownership moves out before the erase, which would otherwise destroy the window here, under the
  // lock. The tables are shared pointers, so the retired lists keep them alive after the caller
  // drops the window.
  std::unique_ptr<AppWindow> removed = std::move(found->second);
  windows_.erase(found);
  retired_window_tables_.push_back(removed->window_resources());
  retired_webview_tables_.push_back(removed->webview_resources());
  return removed;
}

bool WindowRegistry::empty() const {
  std::lock_guard lock(mutex_);
  return windows_.empty();
}

AppWindow* WindowRegistry::find(std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(label);
  return found != windows_.end() ? found->second.get() : nullptr;
}

platform::NativeWindow* WindowRegistry::native_window(std::string_view label) const {
  // The search takes and releases the mutex itself. Holding it here as well would lock it twice on
  // one thread, which std::mutex does not allow.
  AppWindow* window = find(label);
  return window != nullptr ? window->native() : nullptr;
}

platform::NativeWebView* WindowRegistry::native_webview(std::string_view label) const {
  platform::NativeWindow* window = native_window(label);
  return window != nullptr ? &window->webview() : nullptr;
}

std::vector<std::string> WindowRegistry::labels() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> labels;
  for (const auto& [label, window] : windows_) {
    labels.push_back(label);
  }
  return labels;
}

std::vector<commands::WebviewEntry> WindowRegistry::webviews() const {
  std::lock_guard lock(mutex_);
  std::vector<commands::WebviewEntry> entries;
  for (const auto& [label, window] : windows_) {
    entries.push_back({label, window->webview_label()});
  }
  return entries;
}

std::vector<std::string> WindowRegistry::webview_labels() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> labels;
  for (const auto& [label, window] : windows_) {
    labels.push_back(window->webview_label());
  }
  return labels;
}

std::optional<std::string> WindowRegistry::window_of_webview(std::string_view webview_label) const {
  // Each window holds one web view with the window's label.
  std::lock_guard lock(mutex_);
  auto found = windows_.find(webview_label);
  if (found == windows_.end()) {
    return std::nullopt;
  }
  return found->second->label();
}

std::shared_ptr<commands::ResourceTable> WindowRegistry::window_resources(
    std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(label);
  return found != windows_.end() ? found->second->window_resources() : nullptr;
}

std::shared_ptr<commands::ResourceTable> WindowRegistry::webview_resources(
    std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto found = windows_.find(label);
  return found != windows_.end() ? found->second->webview_resources() : nullptr;
}

std::size_t WindowRegistry::resource_count() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (const auto& [label, window] : windows_) {
    // A live window with 2 and 1 objects and a removed one whose tables hold 3 and 0 give a count
    // of 6.
    count += window->window_resources()->size() + window->webview_resources()->size();
  }
  for (const auto& table : retired_window_tables_) {
    count += table->size();
  }
  for (const auto& table : retired_webview_tables_) {
    count += table->size();
  }
  return count;
}

void WindowRegistry::clear_resources() {
  std::vector<std::shared_ptr<commands::ResourceTable>> window_tables;
  std::vector<std::shared_ptr<commands::ResourceTable>> webview_tables;
  {
    std::lock_guard lock(mutex_);
    // These copied shared pointers keep each table alive through the clearing below, even if its
    // window is removed meanwhile. The retired lists keep their entries; only the contents of the
    // tables go.
    window_tables = retired_window_tables_;
    webview_tables = retired_webview_tables_;
    for (const auto& [label, window] : windows_) {
      window_tables.push_back(window->window_resources());
      webview_tables.push_back(window->webview_resources());
    }
  }
  // Outside the lock: releasing an object may ask about the windows.
  for (auto& table : window_tables) {
    table->clear();
  }
  for (auto& table : webview_tables) {
    table->clear();
  }
}

}  // namespace quarnel::shell
