/*
 * Stands in for a desktop window system without drawing anything: it records what the program asks
 * of windows, web views and menus, and lets a caller play the user's part through calls such as
 * click_close() and choose(). Work passes through a mutex-guarded task queue, which run(), drain()
 * and drain_until() empty on the calling thread. Delayed tasks wait on a clock that moves only in
 * advance(), which posts the due ones to that queue. Windows enter and leave the system's live
 * list themselves, so the system must outlive them.
 */
#include "platform/headless/headless_window_system.h"

#include <algorithm>
#include <cmath>

namespace quarnel::platform::headless {

HeadlessWebView::HeadlessWebView(const WebViewSpec& spec, WebViewHandler& handler)
    : spec_(spec), handler_(handler), url_(spec.start_url) {}

// Scripts sent before the first commit are held, in order, until commit() flushes them; later ones
// are recorded at once.
void HeadlessWebView::evaluate_script(std::string script) {
  if (!committed_) {
    held_.push_back(std::move(script));
    return;
  }
  scripts_.push_back(std::move(script));
}

// Unlike evaluate_script(), this drops a script whose document is not the showing one, and holds
// nothing for later.
void HeadlessWebView::evaluate_script_in(DocumentId document, std::string script) {
  if (committed_ && document == document_) {
    scripts_.push_back(std::move(script));
  }
}

void HeadlessWebView::commit(bool opaque_origin) {
  committed_ = true;
  ++document_;
  opaque_origin_ = opaque_origin;
  // The held scripts go in before the handler hears of the commit, so scripts it adds in that
  // callback come after them.
  flush();
  handler_.on_document_committed(document());
}

void HeadlessWebView::flush() {
  for (auto& script : std::exchange(held_, {})) {
    scripts_.push_back(std::move(script));
  }
}

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, const WindowSpec& spec,
                               const WebViewSpec& webview_spec, WindowHandler& handler,
                               WebViewHandler& webview_handler)
    : system_(system),
      spec_(spec),
      handler_(handler),
      webview_(std::make_unique<HeadlessWebView>(webview_spec, webview_handler)),
      focused_(spec.focus),
      maximized_(spec.maximized),
      restored_size_{static_cast<std::uint32_t>(std::lround(spec.width)),
                     static_cast<std::uint32_t>(std::lround(spec.height))} {
  // A window that starts maximized fills the work area and keeps its own size for later.
  const auto monitor = maximized_ ? current_monitor() : std::nullopt;
  // Size and position are set directly here, not through resize() and move(), so the handler gets
  // no calls during construction. Without a monitor, a maximized window takes its own size.
  webview_->set_size(monitor ? monitor->work_area_size : restored_size_);
  if (monitor) {
    position_ = monitor->work_area_position;
  }
  system_.live_.push_back(this);
}

HeadlessWindow::~HeadlessWindow() {
  std::erase(system_.live_, this);
}

void HeadlessWindow::resize(PhysicalSize inner) {
  webview_->set_size(inner);
  handler_.on_resized(inner);
}

void HeadlessWindow::move(PhysicalPosition outer) {
  position_ = outer;
  handler_.on_moved(outer);
}

void HeadlessWindow::maximize() {
  if (maximized_) {
    return;
  }
  maximized_ = true;
  // Saved before move() and resize() below overwrite both values. With no monitor the window still
  // counts as maximized but keeps its place and size.
  restored_position_ = position_;
  restored_size_ = webview_->size();
  if (const auto monitor = current_monitor()) {
    move(monitor->work_area_position);
    resize(monitor->work_area_size);
  }
}

void HeadlessWindow::unmaximize() {
  if (!maximized_) {
    return;
  }
  maximized_ = false;
  move(restored_position_);
  resize(restored_size_);
}

void HeadlessWindow::set_focus(bool focused) {
  focused_ = focused;
  handler_.on_focus_changed(focused);
}

void HeadlessWindow::click_close() {
  // A window already closed does not ask its handler again, and a handler that returns false keeps
  // the window open.
  if (destroyed_ || !handler_.on_close_requested()) {
    return;
  }
  destroyed_ = true;
  // Off the list before the handler is told, so window() no longer finds it during on_destroyed().
  // The destructor's own erase then finds nothing to remove.
  std::erase(system_.live_, this);
  handler_.on_destroyed();
}

std::optional<MonitorInfo> HeadlessWindow::current_monitor() const {
  auto monitors = system_.monitors();
  if (monitors.empty()) {
    return std::nullopt;
  }
  // The first monitor is given wherever the window lies.
  return monitors.front();
}

HeadlessWindowSystem::HeadlessWindowSystem() : main_thread_(std::this_thread::get_id()) {
  MonitorInfo monitor;
  monitor.name = "headless";
  monitor.size = {1920, 1080};
  monitor.work_area_size = {1920, 1040};
  monitors_.push_back(monitor);
}

void HeadlessWindowSystem::start(LoopHandler handler) {
  handler_ = std::move(handler);
  // Posted, not called: on_ready runs once the queue is next worked through, after start() has
  // returned.
  post([this] {
    if (handler_.on_ready) {
      handler_.on_ready();
    }
  });
}

// Without `wait` this returns at once, with nothing when the queue is empty. The task is handed
// out for the caller to run after the lock is released, so a task may itself call post().
std::optional<Task> HeadlessWindowSystem::next_task(std::optional<std::chrono::milliseconds> wait) {
  std::unique_lock lock(mutex_);
  if (wait) {
    wake_.wait_for(lock, *wait, [this] { return !tasks_.empty(); });
  }
  if (tasks_.empty()) {
    return std::nullopt;
  }
  auto task = std::move(tasks_.front());
  tasks_.pop_front();
  return task;
}

// Tasks posted by the tasks it runs are run and counted too, since the loop ends only on an empty
// queue.
int HeadlessWindowSystem::drain() {
  int ran = 0;
  while (auto task = next_task(std::nullopt)) {
    (*task)();
    ++ran;
  }
  return ran;
}

bool HeadlessWindowSystem::drain_until(const std::function<bool()>& done,
                                       std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    drain();
    if (done()) {
      return true;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      return false;
    }
    // Waits at most 50 ms at a time, so that done() is asked again even when its condition changes
    // without a task being posted. With 20 ms left, the wait is at most 20 ms.
    if (auto task = next_task(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::min<std::chrono::steady_clock::duration>(deadline - now,
                                                          std::chrono::milliseconds(50))))) {
      (*task)();
    }
  }
}

void HeadlessWindowSystem::terminate() {
  if (handler_.on_terminate) {
    handler_.on_terminate();
  }
}

HeadlessWindow* HeadlessWindowSystem::window(const std::string& label) {
  for (auto* window : live_) {
    if (window->spec().label == label) {
      return window;
    }
  }
  return nullptr;
}

// Moves the clock the whole way first, then posts due tasks, earliest first, without running them.
// With tasks due at 100 and 250 ms, advancing from 0 by 200 posts the first and leaves the second
// with a pending delay of 50.
void HeadlessWindowSystem::advance(std::chrono::milliseconds by) {
  clock_ += by;
  while (!timed_.empty() && timed_.begin()->first <= clock_) {
    post(std::move(timed_.begin()->second));
    timed_.erase(timed_.begin());
  }
}

std::vector<std::chrono::milliseconds> HeadlessWindowSystem::pending_delays() const {
  std::vector<std::chrono::milliseconds> delays;
  for (const auto& [due, task] : timed_) {
    delays.push_back(due - clock_);
  }
  return delays;
}

void HeadlessWindowSystem::post_after(std::chrono::milliseconds delay, Task task) {
  timed_.emplace(clock_ + delay, std::move(task));
}

Expected<void> HeadlessWindowSystem::run(LoopHandler handler) {
  if (run_failure) {
    return fail(*run_failure);
  }
  start(std::move(handler));
  while (!quit_) {
    // The wait is bounded because quit() adds no task to end it: an idle loop looks at quit_ again
    // after 100 ms at the latest.
    if (auto task = next_task(std::chrono::milliseconds(100))) {
      (*task)();
    }
  }
  return {};
}

void HeadlessWindowSystem::quit() {
  std::lock_guard lock(mutex_);
  quit_ = true;
  wake_.notify_all();
}

void HeadlessWindowSystem::post(Task task) {
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  wake_.notify_all();
}

bool HeadlessWindowSystem::is_main_thread() const {
  return std::this_thread::get_id() == main_thread_;
}

Expected<std::unique_ptr<NativeWindow>> HeadlessWindowSystem::create_window(
    const WindowSpec& window, const WebViewSpec& webview, WindowHandler& window_handler,
    WebViewHandler& webview_handler) {
  std::unique_ptr<NativeWindow> native =
      std::make_unique<HeadlessWindow>(*this, window, webview, window_handler, webview_handler);
  return native;
}

void HeadlessWindowSystem::set_menu_bar(MenuBarView bar, MenuActivation on_activate) {
  menu_bar_ = std::move(bar);
  menu_activation_ = std::move(on_activate);
}

void HeadlessWindowSystem::popup_menu(NativeWindow& window, MenuEntryView menu,
                                      std::optional<PointerPosition> at,
                                      MenuActivation on_activate) {
  // The menu is only recorded, with its callback, for a caller to inspect; a window of another
  // type is recorded under an empty label.
  auto* headless = dynamic_cast<HeadlessWindow*>(&window);
  popups_.push_back({headless != nullptr ? headless->spec().label : std::string(), std::move(menu),
                     at, std::move(on_activate)});
}

namespace {

// Searches depth first, each entry before its children. Separators never match, whatever their
// token.
const MenuEntryView* find_entry(const std::vector<MenuEntryView>& entries, std::uint64_t token) {
  for (const auto& entry : entries) {
    if (entry.kind != MenuEntryView::Kind::separator && entry.token == token) {
      return &entry;
    }
    if (const MenuEntryView* found = find_entry(entry.children, token)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

bool HeadlessWindowSystem::choose(std::uint64_t token) {
  const MenuEntryView* entry = menu_bar_ ? find_entry(menu_bar_->entries, token) : nullptr;
  if (entry == nullptr || !entry->enabled) {
    return false;
  }
  // A standard action is recorded and does not reach the menu callback; quit also calls
  // terminate(), which leaves ending the loop to the on_terminate handler.
  if (entry->action != StandardAction::none) {
    actions_.push_back(entry->action);
    if (entry->action == StandardAction::quit) {
      terminate();
    }
    return true;
  }
  if (menu_activation_) {
    menu_activation_(token);
  }
  return true;
}

std::optional<MonitorInfo> HeadlessWindowSystem::primary_monitor() const {
  if (monitors_.empty()) {
    return std::nullopt;
  }
  return monitors_.front();
}

}  // namespace quarnel::platform::headless
