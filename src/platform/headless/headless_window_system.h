#pragma once
// An in-memory window system driven by tests: windows and web views are plain records, the
// main thread is a queue that the test drains, and the test plays both the person at the window
// and the page (scheme requests, channel messages, the scripts run in the page).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/window_system.h"

namespace quarnel::platform::headless {

class HeadlessWebView final : public NativeWebView {
 public:
  HeadlessWebView(const WebViewSpec& spec, WebViewHandler& handler);

  // What the layer above asked of the page.
  const std::vector<std::string>& scripts_run() const { return scripts_; }
  const WebViewSpec& spec() const { return spec_; }
  int reloads() const { return reloads_; }
  WebViewHandler& handler() { return handler_; }
  // A same-document navigation: the showing document's address changes.
  void set_url(std::string url) { url_ = std::move(url); }
  // A new document commits at the current address (scripts requested before the first commit
  // are held until it, as in a real engine); navigate() commits one at `url`, sandboxed (with an
  // opaque origin) when asked. The layer above hears of each.
  void commit(bool opaque_origin = false);
  void navigate(std::string url, bool opaque_origin = false) {
    url_ = std::move(url);
    commit(opaque_origin);
  }

  void evaluate_script(std::string script) override;
  void evaluate_script_in(DocumentId document, std::string script) override;
  PageDocument document() const override { return {document_, url_, opaque_origin_}; }
  std::string url() const override { return url_; }
  void reload() override { ++reloads_; }
  void load(const std::string& url) override { loads_.push_back(url); }
  const std::vector<std::string>& loads() const { return loads_; }
  PhysicalPosition position() const override { return {0, 0}; }
  PhysicalSize size() const override { return size_; }
  void set_size(PhysicalSize size) { size_ = size; }

 private:
  void flush();
  WebViewSpec spec_;
  WebViewHandler& handler_;
  std::string url_;
  PhysicalSize size_;
  bool committed_ = false;
  DocumentId document_ = 0;
  bool opaque_origin_ = false;
  std::vector<std::string> held_;
  std::vector<std::string> scripts_;
  int reloads_ = 0;
  std::vector<std::string> loads_;
};

class HeadlessWindowSystem;

class HeadlessWindow final : public NativeWindow {
 public:
  HeadlessWindow(HeadlessWindowSystem& system, const WindowSpec& spec,
                 const WebViewSpec& webview_spec, WindowHandler& handler,
                 WebViewHandler& webview_handler);
  ~HeadlessWindow() override;

  // Test controls, playing the window system.
  void resize(PhysicalSize inner);
  void move(PhysicalPosition outer);
  void set_focus(bool focused);
  // The close button: the handler decides; a close that goes ahead destroys the window.
  void click_close();
  bool destroyed() const { return destroyed_; }
  HeadlessWebView& headless_webview() { return *webview_; }
  const WindowSpec& spec() const { return spec_; }

  NativeWebView& webview() override { return *webview_; }
  double scale_factor() const override { return scale_; }
  PhysicalPosition inner_position() const override { return position_; }
  PhysicalPosition outer_position() const override { return position_; }
  PhysicalSize inner_size() const override { return webview_->size(); }
  PhysicalSize outer_size() const override { return webview_->size(); }
  bool is_fullscreen() const override { return spec_.fullscreen; }
  bool is_minimized() const override { return false; }
  bool is_maximized() const override { return maximized_; }
  bool is_focused() const override { return focused_; }
  bool is_decorated() const override { return spec_.decorations; }
  bool is_resizable() const override { return spec_.resizable; }
  bool is_maximizable() const override { return spec_.maximizable; }
  bool is_minimizable() const override { return spec_.minimizable; }
  bool is_closable() const override { return spec_.closable; }
  bool is_visible() const override { return spec_.visible; }
  bool is_enabled() const override { return true; }
  bool is_always_on_top() const override { return spec_.always_on_top; }
  std::string title() const override { return spec_.title; }
  Theme theme() const override { return Theme::light; }
  std::optional<MonitorInfo> current_monitor() const override;

  // As a window manager does: maximizing fills the monitor's work area and remembers the place
  // and size before, which unmaximizing gives back; each change is reported as a move and a
  // resize.
  void maximize() override;
  void unmaximize() override;
  void set_resizable(bool resizable) override { spec_.resizable = resizable; }
  void request_close() override { click_close(); }

 private:
  HeadlessWindowSystem& system_;
  WindowSpec spec_;
  WindowHandler& handler_;
  std::unique_ptr<HeadlessWebView> webview_;
  PhysicalPosition position_;
  double scale_ = 1.0;
  bool focused_ = true;
  bool maximized_ = false;
  PhysicalPosition restored_position_;
  PhysicalSize restored_size_;
  bool destroyed_ = false;
};

class HeadlessWindowSystem final : public WindowSystem {
 public:
  HeadlessWindowSystem();

  // Test controls.
  // Starts the loop without blocking: queues `on_ready` for the next drain.
  void start(LoopHandler handler);
  // Runs queued main-thread tasks until none is left. Returns how many ran.
  int drain();
  // Drains, waiting up to `timeout` for tasks from other threads, until `done()` holds.
  bool drain_until(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));
  void terminate();  // the system's terminate request
  // Moves the clock of post_after on by `by`: the tasks whose time has come are queued, in the
  // order of their times, for the next drain.
  void advance(std::chrono::milliseconds by);
  // The delays of the tasks handed to post_after that have not come due, soonest first.
  std::vector<std::chrono::milliseconds> pending_delays() const;
  // What run() fails with, when set.
  std::optional<std::string> run_failure;
  bool quit_requested() const { return quit_; }
  // A live window by label, or nullptr.
  HeadlessWindow* window(const std::string& label);
  const std::vector<HeadlessWindow*>& live_windows() const { return live_; }
  std::vector<MonitorInfo>& monitor_list() { return monitors_; }
  // The menu bar every window shows, and the context menus shown, newest last.
  const std::optional<MenuBarView>& menu_bar() const { return menu_bar_; }
  struct Popup {
    std::string window_label;
    MenuEntryView menu;
    std::optional<PointerPosition> at;
    MenuActivation on_activate;
  };
  const std::vector<Popup>& popups() const { return popups_; }
  // The person chooses the menu-bar entry with `token`: entries with a standard action are
  // recorded (and Quit asks to terminate); the others report their token. False when no entry
  // of the bar has that token.
  bool choose(std::uint64_t token);
  const std::vector<StandardAction>& actions_performed() const { return actions_; }

  Expected<void> run(LoopHandler handler) override;
  void quit() override;
  void post_after(std::chrono::milliseconds delay, Task task) override;
  void post(Task task) override;
  bool is_main_thread() const override;
  Expected<std::unique_ptr<NativeWindow>> create_window(const WindowSpec& window,
                                                        const WebViewSpec& webview,
                                                        WindowHandler& window_handler,
                                                        WebViewHandler& webview_handler) override;
  std::vector<MonitorInfo> monitors() const override { return monitors_; }
  std::optional<MonitorInfo> primary_monitor() const override;
  Expected<PointerPosition> cursor_position() const override { return PointerPosition{10, 20}; }
  void set_menu_bar(MenuBarView bar, MenuActivation on_activate) override;
  void popup_menu(NativeWindow& window, MenuEntryView menu, std::optional<PointerPosition> at,
                  MenuActivation on_activate) override;

 private:
  std::optional<Task> next_task(std::optional<std::chrono::milliseconds> wait);

  std::thread::id main_thread_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::chrono::milliseconds clock_{0};
  std::multimap<std::chrono::milliseconds, Task> timed_;
  LoopHandler handler_;
  std::atomic<bool> quit_ = false;
  friend class HeadlessWindow;
  std::vector<HeadlessWindow*> live_;  // not owned: the layer above owns its windows
  std::vector<MonitorInfo> monitors_;
  std::optional<MenuBarView> menu_bar_;
  MenuActivation menu_activation_;
  std::vector<Popup> popups_;
  std::vector<StandardAction> actions_;
};

}  // namespace quarnel::platform::headless
