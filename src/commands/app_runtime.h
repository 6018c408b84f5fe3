#pragma once
// What the command modules see of the running application: its windows and web views, the
// main thread, the worker pool, script evaluation and the resource tables. The shell
// implements it; tests use a fake.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "commands/resource_table.h"
#include "definition/app_definition.h"
#include "platform/main_thread.h"
#include "platform/task_pool.h"
#include "platform/window_system.h"

namespace quarnel::commands {

namespace menu {
class AppMenus;
}

struct WebviewEntry {
  std::string window_label;
  std::string label;
};

class AppRuntime {
 public:
  virtual ~AppRuntime() = default;

  virtual const definition::AppDefinition& definition() const = 0;
  virtual platform::TaskPool& tasks() = 0;

  // The hand-over to the main thread; it fails with platform::kEventLoopClosed once the event
  // loop has ended.
  virtual platform::MainThread& main_thread() = 0;

  // Main thread only.
  virtual platform::WindowSystem& window_system() = 0;
  virtual platform::NativeWindow* native_window(std::string_view label) = 0;
  virtual platform::NativeWebView* native_webview(std::string_view label) = 0;

  // Any thread.
  virtual std::vector<std::string> window_labels() const = 0;
  virtual std::vector<WebviewEntry> webviews() const = 0;
  virtual std::optional<std::string> window_of_webview(std::string_view webview_label) const = 0;

  // Runs a script in the main frame of a web view, from any thread; scripts run in the order
  // requested. Fails when the web view is gone or the event loop has ended.
  virtual Expected<void> evaluate_script(std::string_view webview_label, std::string script) = 0;
  // The same, run only while the web view shows `document` (a call's Invocation::document):
  // dropped once another document has replaced it, and when `document` is 0. A runtime that
  // does not tell documents apart runs it as evaluate_script does.
  virtual Expected<void> evaluate_in_document(std::string_view webview_label,
                                              platform::DocumentId document, std::string script) {
    (void)document;
    return evaluate_script(webview_label, std::move(script));
  }

  // Resource tables; null when that window or web view is gone.
  virtual ResourceTable& app_resources() = 0;
  virtual std::shared_ptr<ResourceTable> window_resources(std::string_view window_label) = 0;
  virtual std::shared_ptr<ResourceTable> webview_resources(std::string_view webview_label) = 0;

  // The application menu, role, window-menu and activation-channel records (main thread only,
  // but for the channels); null for a runtime that has no menus.
  virtual menu::AppMenus* app_menus() { return nullptr; }
};

}  // namespace quarnel::commands
