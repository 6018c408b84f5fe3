/*
 * Passes the callbacks of one native window and its web view on to three collaborators. Window
 * changes and drags become events on the bus, scheme requests go to the router, and the rest goes
 * to the owner. Each call to the router or owner carries this object, so that one receiver can
 * serve several windows and tell them apart.
 */
#include "shell/app_window.h"

#include "shell/window_events.h"

namespace quarnel::shell {

AppWindow::AppWindow(WindowOwner& owner, const SchemeRequestRouter& schemes,
                     bridge::EventBus& events, std::string label, std::string window_origin)
    : owner_(owner),
      schemes_(schemes),
      events_(events),
      label_(std::move(label)),
      window_origin_(std::move(window_origin)) {}

AppWindow::~AppWindow() = default;

// The window system's callbacks have no way to return a delivery failure, so the result of the
// send is handed to report_undelivered() here.
void AppWindow::emit(const WindowEvent& event) {
  report_undelivered(event.name, events_.emit_to_window(label_, event.name, event.payload));
}

bool AppWindow::on_close_requested() {
  // A page listening for this window's close request keeps it open; the event goes out either
  // way.
  const bool keep_open = events_.has_window_listener(label_, window_events::kCloseRequested);
  // The answer was taken before this send, so a listener added or removed in response to the event
  // cannot change it.
  emit(window_events::close_requested());
  return !keep_open;
}

void AppWindow::on_destroyed() {
  owner_.handle_destroyed(*this);
}

void AppWindow::on_resized(platform::PhysicalSize size) {
  emit(window_events::resized(size));
}

void AppWindow::on_moved(platform::PhysicalPosition position) {
  emit(window_events::moved(position));
}

void AppWindow::on_focus_changed(bool focused) {
  emit(window_events::focus_changed(focused));
}

void AppWindow::on_scale_changed(double scale_factor, platform::PhysicalSize size) {
  emit(window_events::scale_changed(scale_factor, size));
}

void AppWindow::on_theme_changed(platform::Theme theme) {
  emit(window_events::theme_changed(theme));
}

void AppWindow::on_drag(const platform::DragEvent& event) {
  // The web view is its window's whole content, so the drag is addressed to every target that
  // carries the window's label.
  const WindowEvent drag = window_events::drag(event);
  // This bypasses emit(), which addresses the window alone.
  report_undelivered(
      drag.name, events_.emit_to(bridge::EventTarget::any_label(label_), drag.name, drag.payload));
}

void AppWindow::on_scheme_request(const std::string& scheme, platform::SchemeRequest request,
                                  platform::SchemeResponder responder) {
  // The responder is moved along with the request, so answering is now up to the router.
  schemes_.route(*this, scheme, std::move(request), std::move(responder));
}

// The sender is passed on as given, because the web view may already show another document than
// the one that posted the text.
void AppWindow::on_script_message(std::string text, const platform::PageDocument& sender) {
  owner_.handle_script_message(*this, std::move(text), sender);
}

void AppWindow::on_document_committed(const platform::PageDocument& document) {
  owner_.handle_document_committed(*this, document);
}

void AppWindow::on_web_process_terminated() {
  owner_.handle_web_process_terminated(*this);
}

void AppWindow::on_extra_button(const platform::ExtraButtonEvent& event) {
  owner_.handle_extra_button(*this, event);
}

}  // namespace quarnel::shell
