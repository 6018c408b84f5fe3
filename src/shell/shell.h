#pragma once
// The window shell: owns the definition, the windows and the event loop, and turns what the
// window system reports into the application's behaviour.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "definition/app_definition.h"
#include "platform/window_system.h"
#include "shell/app_window.h"
#include "shell/shell_builder.h"

namespace quarnel::shell {

// How a run ended: status 0, or 101 with the fatal message.
struct ShellOutcome {
  int status = 0;
  std::string fatal_message;
};

class Shell {
 public:
  Shell(ShellBuilder builder, definition::AppDefinition definition, platform::WindowSystem& system);
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
  ~Shell();

  // Runs the event loop until the application exits.
  ShellOutcome run();
  // What run() hands the event loop, and how the run ended once the loop returned; tests that
  // drive the loop themselves use these two.
  platform::LoopHandler loop_handler();
  ShellOutcome finish();

  // Creates every start-up window of the definition; runs once when launching has finished.
  Expected<void> create_startup_windows();

  const definition::AppDefinition& definition() const { return definition_; }
  const ShellBuilder& builder() const { return builder_; }
  platform::WindowSystem& window_system() { return system_; }
  // The base address that relative window addresses and the local-page rule use.
  const url::Url& base_address() const { return base_address_; }

  // Labels of the open windows.
  std::vector<std::string> window_labels() const;
  // Main thread only.
  AppWindow* find_window(std::string_view label);

  // Called by AppWindow on the main thread.
  bool handle_close_request(AppWindow& window);
  void handle_destroyed(AppWindow& window);
  void handle_scheme_request(AppWindow& window, const std::string& scheme,
                             platform::SchemeRequest request, platform::SchemeResponder responder);
  void handle_web_process_terminated(AppWindow& window);

  // The system's terminate request: the run ends with status 0, no window events.
  void terminate();

 private:
  Expected<void> create_window(const definition::WindowSettings& settings);
  void finish_setup_failed(std::string message);
  void release_page_objects();

  ShellBuilder builder_;
  definition::AppDefinition definition_;
  platform::WindowSystem& system_;
  url::Url base_address_;
  bool setup_done_ = false;
  std::optional<std::string> fatal_;

  mutable std::mutex windows_mutex_;
  std::map<std::string, std::unique_ptr<AppWindow>, std::less<>> windows_;
};

}  // namespace quarnel::shell
