#pragma once
// The application's windows by label, and the resource tables of the windows that are gone,
// kept until the end of the run. The questions are safe from any thread; a window itself, once
// found, is the main thread's.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/app_runtime.h"
#include "commands/resource_table.h"
#include "shell/app_window.h"

namespace quarnel::shell {

class WindowRegistry {
 public:
  // Whether a window has the label.
  bool contains(std::string_view label) const;
  // False, leaving the registry as it was, when a window already has the label.
  bool add(std::unique_ptr<AppWindow> window);
  // The window out of the registry (null when none has the label), its tables kept as retired.
  std::unique_ptr<AppWindow> remove(std::string_view label);
  bool empty() const;

  // Main thread only: the window may go on the next turn of the loop.
  AppWindow* find(std::string_view label) const;
  // The native window, or its web view (each window holds one with the window's label), of a
  // live window; null once either is gone. Main thread only.
  platform::NativeWindow* native_window(std::string_view label) const;
  platform::NativeWebView* native_webview(std::string_view label) const;
  std::vector<std::string> labels() const;
  std::vector<commands::WebviewEntry> webviews() const;
  std::vector<std::string> webview_labels() const;
  // The label of the window that holds the web view.
  std::optional<std::string> window_of_webview(std::string_view webview_label) const;
  // A live window's tables, or null.
  std::shared_ptr<commands::ResourceTable> window_resources(std::string_view label) const;
  std::shared_ptr<commands::ResourceTable> webview_resources(std::string_view label) const;

  // The objects held in every window's and web view's table, live and retired.
  std::size_t resource_count() const;
  // Releases the objects of every window's table, then of every web view's, live and retired,
  // without telling any page.
  void clear_resources();

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::unique_ptr<AppWindow>, std::less<>> windows_;
  std::vector<std::shared_ptr<commands::ResourceTable>> retired_window_tables_;
  std::vector<std::shared_ptr<commands::ResourceTable>> retired_webview_tables_;
};

}  // namespace quarnel::shell
