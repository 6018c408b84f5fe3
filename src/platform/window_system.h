#pragma once
// The narrow interface to what the window system and the web engine give: the main-thread event
// loop, windows that each hold one web view, custom URL schemes, the script message handler,
// script evaluation and screens. Everything here is called on the main thread unless a member
// says otherwise; the handlers are called on the main thread.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/expected.h"
#include "platform/geometry.h"
#include "platform/http.h"
#include "platform/main_thread.h"
#include "platform/menu_view.h"
#include "platform/page_document.h"
#include "platform/rgba_image.h"
#include "platform/scheme_responder.h"

namespace quarnel::platform {

struct WindowSpec {
  std::string label;
  std::string title;
  double width = 800;  // inner size in logical pixels
  double height = 600;
  std::optional<double> x, y;
  std::optional<double> min_width, min_height, max_width, max_height;
  bool center = false;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool visible = true;
  bool focus = true;
  bool focusable = true;
  bool decorations = true;
  bool fullscreen = false;
  bool maximized = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  std::optional<Theme> theme;
  RgbaImage icon;  // none when empty
};

struct WebViewSpec {
  std::string label;
  std::string start_url;
  // Document-start scripts for the main frame only, in order.
  std::vector<std::string> user_scripts;
  // Custom URL schemes served through WebViewHandler::on_scheme_request.
  std::vector<std::string> schemes;
  // Schemes whose documents are the application's own: only the program and documents of the
  // same origin may navigate to them (navigation_rule.h).
  std::vector<std::string> guarded_schemes;
  // The script message handler whose texts go to WebViewHandler::on_script_message (the page
  // posts to window.webkit.messageHandlers.<name>); none when empty.
  std::string message_handler;
  std::optional<std::string> user_agent;
  bool incognito = false;
  bool focus = true;
  bool drag_drop_enabled = true;
  bool javascript_disabled = false;
};

struct DragEvent {
  enum class Kind { enter, over, drop, leave } kind;
  std::vector<std::string> paths;
  PointerPosition position;  // physical pixels, relative to the web view
};

struct ExtraButtonEvent {
  bool press = true;               // press or release
  int button = 3;                  // 3 back, 4 forward
  int buttons = 0;                 // buttons held, as the page's MouseEvent.buttons
  int x = 0, y = 0;                // view coordinates
  int window_x = 0, window_y = 0;  // the window's position on the screen
  int click_count = 1;
  bool ctrl = false, meta = false, shift = false, alt = false;
};

// Callbacks from a web view to the layer above.
class WebViewHandler {
 public:
  virtual ~WebViewHandler() = default;
  virtual void on_scheme_request(const std::string& scheme, SchemeRequest request,
                                 SchemeResponder responder) = 0;
  // A text that a top-frame document posted to the message handler, with that document as it was
  // when it posted: the showing one (NativeWebView::document()), or, for a message the replaced
  // document posted just before the next one committed, the replaced one. Messages from a frame
  // below the top one never arrive here.
  virtual void on_script_message(std::string text, const PageDocument& sender) = 0;
  // A new document has committed in the main frame (a navigation, a reload, a return from the
  // back-forward cache); NativeWebView::document() is now this one.
  virtual void on_document_committed(const PageDocument& document) = 0;
  virtual void on_web_process_terminated() = 0;
  virtual void on_drag(const DragEvent& event) = 0;
  // A press or release of the back (3) or forward (4) mouse button over the web view.
  virtual void on_extra_button(const ExtraButtonEvent& event) = 0;
};

// Callbacks from a window to the layer above.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  // The user or the system asks to close the window; return false to keep it open.
  virtual bool on_close_requested() = 0;
  // The native window is gone; the NativeWindow object must not be used after this returns.
  virtual void on_destroyed() = 0;
  virtual void on_resized(PhysicalSize inner_size) = 0;
  virtual void on_moved(PhysicalPosition position) = 0;
  virtual void on_focus_changed(bool focused) = 0;
  virtual void on_scale_changed(double scale_factor, PhysicalSize inner_size) = 0;
  virtual void on_theme_changed(Theme theme) = 0;
};

class NativeWebView {
 public:
  virtual ~NativeWebView() = default;
  // Runs a script in the main frame. Scripts run in request order; those requested before the
  // first page commit are held until it.
  virtual void evaluate_script(std::string script) = 0;
  // Runs a script in the main frame only if it still holds document `document` when the script
  // gets there; otherwise the script is dropped. A script requested before the first commit is
  // held until it, as above.
  virtual void evaluate_script_in(DocumentId document, std::string script) = 0;
  // The document showing: the one last committed, followed through its same-document
  // navigations (id 0 before the first commit).
  virtual PageDocument document() const = 0;
  // The address of the document showing: the one last committed (a load that has not committed
  // yet changes nothing), followed through its same-document navigations. Empty before the first
  // commit. Every decision about "the page in this web view" reads this one.
  virtual std::string url() const = 0;
  // Starts a load of `url` in the main frame; the document showing runs on until it commits.
  virtual void load(const std::string& url) = 0;
  // Loads the document showing again.
  virtual void reload() = 0;
  virtual PhysicalPosition position() const = 0;  // relative to the window's content area
  virtual PhysicalSize size() const = 0;
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;
  virtual NativeWebView& webview() = 0;

  virtual double scale_factor() const = 0;
  virtual PhysicalPosition inner_position() const = 0;
  virtual PhysicalPosition outer_position() const = 0;
  virtual PhysicalSize inner_size() const = 0;
  virtual PhysicalSize outer_size() const = 0;
  virtual bool is_fullscreen() const = 0;
  virtual bool is_minimized() const = 0;
  virtual bool is_maximized() const = 0;
  virtual bool is_focused() const = 0;
  virtual bool is_decorated() const = 0;
  virtual bool is_resizable() const = 0;
  virtual bool is_maximizable() const = 0;
  virtual bool is_minimizable() const = 0;
  virtual bool is_closable() const = 0;
  virtual bool is_visible() const = 0;
  virtual bool is_enabled() const = 0;
  virtual bool is_always_on_top() const = 0;
  virtual std::string title() const = 0;
  virtual Theme theme() const = 0;
  // The monitor that holds most of the window, if any.
  virtual std::optional<MonitorInfo> current_monitor() const = 0;

  virtual void maximize() = 0;
  virtual void unmaximize() = 0;
  virtual void set_resizable(bool resizable) = 0;
  // Asks the window to close, as its close button does (the close request handler runs).
  virtual void request_close() = 0;
};

// What the event loop reports to the application.
struct LoopHandler {
  // Launching has finished; runs once, inside the loop.
  std::function<void()> on_ready;
  // The system asks the application to terminate (on this platform: SIGTERM, SIGINT, SIGHUP).
  std::function<void()> on_terminate;
};

// Its MainLoopQueue is the queue into the event loop that run() runs; main_thread() is the one
// way across to that loop, for the backend and the layers above alike.
class WindowSystem : public MainLoopQueue {
 public:
  ~WindowSystem() override = default;

  // Closed by the application once the event loop has ended (MainThread::close).
  MainThread& main_thread() { return main_thread_; }

  // Runs the event loop on the calling thread until quit(). Fails, without running it, when the
  // application cannot be set up with the system (its name on the session bus refused).
  virtual Expected<void> run(LoopHandler handler) = 0;
  virtual void quit() = 0;
  virtual Expected<std::unique_ptr<NativeWindow>> create_window(
      const WindowSpec& window, const WebViewSpec& webview, WindowHandler& window_handler,
      WebViewHandler& webview_handler) = 0;

  virtual std::vector<MonitorInfo> monitors() const = 0;
  virtual std::optional<MonitorInfo> primary_monitor() const = 0;
  virtual Expected<PointerPosition> cursor_position() const = 0;

  // Shows `bar` as the application menu in every window, present and future, replacing the one
  // shown before. Entries with a standard action carry it out themselves; others report their
  // token to `on_activate`.
  virtual void set_menu_bar(MenuBarView bar, MenuActivation on_activate) = 0;
  // Shows `menu`'s children as a context menu over the window's content area, at `at` (logical
  // pixels from the content area's top-left corner) or at the pointer.
  virtual void popup_menu(NativeWindow& window, MenuEntryView menu,
                          std::optional<PointerPosition> at, MenuActivation on_activate) = 0;

 private:
  MainThread main_thread_{*this};
};

}  // namespace quarnel::platform
