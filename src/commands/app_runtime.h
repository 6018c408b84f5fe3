#pragma once
// What the command modules see of the running application: its windows and web views, the
// main thread, the worker pool, script evaluation and the resource tables. The shell
// implements it; tests use a fake.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "commands/resource_table.h"
#include "definition/app_definition.h"
#include "platform/expected.h"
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

// The text a failed hand-over to the main thread carries.
inline constexpr std::string_view kEventLoopClosed = "the event loop has been closed";

class AppRuntime {
 public:
  virtual ~AppRuntime() = default;

  virtual const definition::AppDefinition& definition() const = 0;
  virtual platform::TaskPool& tasks() = 0;

  // Runs `work` on the main thread and waits for it without a time limit; runs it directly when
  // called there. Fails with kEventLoopClosed once the event loop has ended.
  virtual Expected<void> run_on_main(const std::function<void()>& work) = 0;

  // The value `work` returns on the main thread.
  template <class F>
  auto call_on_main(F&& work) -> Expected<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    std::optional<R> result;
    if (auto ran = run_on_main([&] { result.emplace(work()); }); !ran) {
      return fail(ran.error());
    }
    return std::move(*result);
  }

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

  // Resource tables; null when that window or web view is gone.
  virtual ResourceTable& app_resources() = 0;
  virtual std::shared_ptr<ResourceTable> window_resources(std::string_view window_label) = 0;
  virtual std::shared_ptr<ResourceTable> webview_resources(std::string_view webview_label) = 0;

  // The application menu, role, window-menu and activation-channel records (main thread only,
  // but for the channels); null for a runtime that has no menus.
  virtual menu::AppMenus* app_menus() { return nullptr; }
};

}  // namespace quarnel::commands
