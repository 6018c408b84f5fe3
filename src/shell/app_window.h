#pragma once
// One window of the application with its single web view, as the shell keeps it. What the
// window system reports about the window itself goes from here to the pages as built-in events
// (shell/window_events.h); what its web view reports, and the window's end, go to its owner,
// the shell.
#include <memory>
#include <string>

#include "bridge/event_bus.h"
#include "commands/resource_table.h"
#include "platform/window_system.h"
#include "shell/crash_reload_pacing.h"
#include "shell/window_events.h"

namespace quarnel::shell {

class AppWindow;

// Where a window's web view sends its requests for the web views' own schemes (SchemeRouter).
// Main thread.
class SchemeRequestRouter {
 public:
  virtual void route(AppWindow& window, const std::string& scheme, platform::SchemeRequest request,
                     platform::SchemeResponder responder) const = 0;

 protected:
  ~SchemeRequestRouter() = default;
};

// What a window hands on: its end, and what its web view reports but for its scheme requests.
// Main thread.
class WindowOwner {
 public:
  virtual void handle_destroyed(AppWindow& window) = 0;
  virtual void handle_script_message(AppWindow& window, std::string text,
                                     const platform::PageDocument& sender) = 0;
  // A new document shows in the window: what the document before it registered ends.
  virtual void handle_document_committed(AppWindow& window,
                                         const platform::PageDocument& document) = 0;
  virtual void handle_web_process_terminated(AppWindow& window) = 0;
  virtual void handle_extra_button(AppWindow& window, const platform::ExtraButtonEvent& event) = 0;

 protected:
  ~WindowOwner() = default;
};

class AppWindow final : public platform::WindowHandler, public platform::WebViewHandler {
 public:
  // `schemes` serves the web view's requests for its own schemes; it, `owner` and `events`
  // outlive the window.
  AppWindow(WindowOwner& owner, const SchemeRequestRouter& schemes, bridge::EventBus& events,
            std::string label, std::string window_origin);
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;
  ~AppWindow() override;

  const std::string& label() const { return label_; }
  // The web view has the window's label.
  const std::string& webview_label() const { return label_; }
  const std::string& window_origin() const { return window_origin_; }
  // Main thread only; null once the native window is gone.
  platform::NativeWindow* native() const { return native_.get(); }
  void attach(std::unique_ptr<platform::NativeWindow> native) { native_ = std::move(native); }
  std::unique_ptr<platform::NativeWindow> detach() { return std::move(native_); }
  const std::shared_ptr<commands::ResourceTable>& window_resources() const {
    return window_resources_;
  }
  const std::shared_ptr<commands::ResourceTable>& webview_resources() const {
    return webview_resources_;
  }
  // When the web view is loaded again after its content process ended. Main thread only.
  CrashReloadPacing& reload_pacing() { return reload_pacing_; }

  // platform::WindowHandler
  bool on_close_requested() override;
  void on_destroyed() override;
  void on_resized(platform::PhysicalSize inner_size) override;
  void on_moved(platform::PhysicalPosition position) override;
  void on_focus_changed(bool focused) override;
  void on_scale_changed(double scale_factor, platform::PhysicalSize inner_size) override;
  void on_theme_changed(platform::Theme theme) override;

  // platform::WebViewHandler
  void on_scheme_request(const std::string& scheme, platform::SchemeRequest request,
                         platform::SchemeResponder responder) override;
  void on_script_message(std::string text, const platform::PageDocument& sender) override;
  void on_document_committed(const platform::PageDocument& document) override;
  void on_web_process_terminated() override;
  void on_drag(const platform::DragEvent& event) override;
  void on_extra_button(const platform::ExtraButtonEvent& event) override;

 private:
  // Sends the event to the listeners of this window.
  void emit(const WindowEvent& event);

  WindowOwner& owner_;
  const SchemeRequestRouter& schemes_;
  bridge::EventBus& events_;
  std::string label_;
  std::string window_origin_;
  std::unique_ptr<platform::NativeWindow> native_;
  std::shared_ptr<commands::ResourceTable> window_resources_ =
      std::make_shared<commands::ResourceTable>();
  std::shared_ptr<commands::ResourceTable> webview_resources_ =
      std::make_shared<commands::ResourceTable>();
  CrashReloadPacing reload_pacing_;
};

}  // namespace quarnel::shell
