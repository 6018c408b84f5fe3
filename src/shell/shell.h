#pragma once
// The window shell: runs the event loop and the exit steps, makes the windows the definition
// asks for, and wires the pieces that do the rest (the window registry, page scripts, scheme
// routing, the event bus, menus and the dispatcher), serving the command modules and the event
// bus through their two interfaces.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/carrier_entry.h"
#include "bridge/channels.h"
#include "bridge/event_bus.h"
#include "bridge/script_sink.h"
#include "commands/app_runtime.h"
#include "commands/menu/app_menus.h"
#include "commands/menu/menu_object.h"
#include "definition/app_definition.h"
#include "platform/task_pool.h"
#include "platform/window_system.h"
#include "shell/app_window.h"
#include "shell/page_scripts.h"
#include "shell/scheme_routing.h"
#include "shell/shell_settings.h"
#include "shell/window_registry.h"

namespace quarnel::shell {

// What the program holds on its pages' behalf, counted: what a long run's checks compare.
struct HeldCounts {
  std::size_t resources = 0;  // in the application's, every window's and every web view's table
  std::size_t page_listeners = 0;
  std::size_t native_listeners = 0;
  std::size_t channel_values = 0;  // large channel values waiting to be fetched
  std::size_t menu_channels = 0;   // menu item ids that hold a page channel
};

// How a run ended: status 0, or 101 with the fatal message.
struct ShellOutcome {
  int status = 0;
  std::string fatal_message;
};

class Shell final : public commands::AppRuntime, public bridge::ScriptSink, private WindowOwner {
 public:
  Shell(ShellSettings settings, definition::AppDefinition definition,
        platform::WindowSystem& system);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
  ~Shell() override;

  // Runs the event loop until the application exits.
  ShellOutcome run();
  // What run() hands the event loop, and how the run ended once the loop returned; tests that
  // drive the loop themselves use these two.
  platform::LoopHandler loop_handler();
  ShellOutcome finish();

  // Creates every start-up window of the definition; runs once when launching has finished.
  Expected<void> create_startup_windows();

  const ShellSettings& settings() const { return settings_; }
  const url::Url& base_address() const { return base_address_; }
  const bridge::Dispatcher& dispatcher() const { return *dispatcher_; }
  bridge::EventBus& events() { return *events_; }
  // The application menu currently installed (main thread).
  const std::shared_ptr<commands::menu::MenuObject>& app_menu() const { return menus_.app_menu(); }
  // Makes `menu` the application menu: the menu bar of every window, with the window-menu and
  // help-menu roles given to its submenus of those ids (this platform draws no role entries).
  void install_app_menu(std::shared_ptr<commands::menu::MenuObject> menu);
  // Main thread only.
  AppWindow* find_window(std::string_view label);
  // Main thread only.
  HeldCounts held_counts() const;

  // The system's terminate request: the run ends with status 0, no window events.
  void terminate();

  // commands::AppRuntime
  const definition::AppDefinition& definition() const override { return definition_; }
  platform::TaskPool& tasks() override { return tasks_; }
  platform::MainThread& main_thread() override { return system_.main_thread(); }
  platform::WindowSystem& window_system() override { return system_; }
  platform::NativeWindow* native_window(std::string_view label) override;
  platform::NativeWebView* native_webview(std::string_view label) override;
  std::vector<std::string> window_labels() const override;
  std::vector<commands::WebviewEntry> webviews() const override;
  std::optional<std::string> window_of_webview(std::string_view webview_label) const override;
  Expected<void> evaluate_script(std::string_view webview_label, std::string script) override;
  Expected<void> evaluate_in_document(std::string_view webview_label, platform::DocumentId document,
                                      std::string script) override;
  commands::ResourceTable& app_resources() override { return app_resources_; }
  std::shared_ptr<commands::ResourceTable> window_resources(std::string_view label) override;
  std::shared_ptr<commands::ResourceTable> webview_resources(std::string_view label) override;
  commands::menu::AppMenus* app_menus() override { return &menus_; }

  // bridge::ScriptSink: the event bus's scripts go to the web views through evaluate_script.
  Expected<void> run_script(std::string_view webview_label, platform::DocumentId document,
                            std::string script) override;
  std::optional<std::vector<std::string>> live_webviews() const override;

 private:
  // WindowOwner, on the main thread.
  void handle_destroyed(AppWindow& window) override;
  void handle_script_message(AppWindow& window, std::string text,
                             const platform::PageDocument& sender) override;
  void handle_document_committed(AppWindow& window,
                                 const platform::PageDocument& document) override;
  void handle_web_process_terminated(AppWindow& window) override;
  void handle_extra_button(AppWindow& window, const platform::ExtraButtonEvent& event) override;

  Expected<void> create_window(const definition::WindowSettings& settings);
  void finish_setup_failed(std::string message);
  void close_event_loop();
  void release_page_objects();

  ShellSettings settings_;
  definition::AppDefinition definition_;
  platform::WindowSystem& system_;
  url::Url base_address_;
  bool setup_done_ = false;
  std::optional<std::string> fatal_;

  platform::TaskPool tasks_;
  WindowRegistry windows_;
  PageScripts scripts_{windows_, system_.main_thread()};
  std::shared_ptr<bridge::ChannelDataQueue> channel_queue_;
  std::shared_ptr<bridge::EventBus> events_;
  commands::menu::AppMenus menus_;
  std::unique_ptr<bridge::Dispatcher> dispatcher_;
  std::unique_ptr<SchemeRouter> schemes_;
  commands::ResourceTable app_resources_;

  bool released_ = false;
};

}  // namespace quarnel::shell
