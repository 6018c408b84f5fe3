#include "shell/app_window.h"

#include "commands/geometry_json.h"
#include "shell/shell.h"

namespace quarnel::shell {

AppWindow::AppWindow(Shell& shell, std::string label, std::string window_origin)
    : shell_(shell), label_(std::move(label)), window_origin_(std::move(window_origin)) {}

AppWindow::~AppWindow() = default;

bool AppWindow::on_close_requested() {
  return shell_.handle_close_request(*this);
}
void AppWindow::on_destroyed() {
  shell_.handle_destroyed(*this);
}
void AppWindow::on_resized(platform::PhysicalSize size) {
  shell_.emit_window_event(*this, bridge::builtin_events::kResize, commands::size_json(size));
}

void AppWindow::on_moved(platform::PhysicalPosition position) {
  shell_.emit_window_event(*this, bridge::builtin_events::kMove, commands::position_json(position));
}

void AppWindow::on_focus_changed(bool focused) {
  shell_.emit_window_event(
      *this, focused ? bridge::builtin_events::kFocus : bridge::builtin_events::kBlur);
}

void AppWindow::on_scale_changed(double scale_factor, platform::PhysicalSize size) {
  // The factor goes out as the window system reports it: one that JSON cannot hold fails the
  // emit, which the shell reports.
  shell_.emit_window_event(
      *this, bridge::builtin_events::kScaleChange,
      boost::json::object{{"scaleFactor", scale_factor}, {"size", commands::size_json(size)}});
}

void AppWindow::on_theme_changed(platform::Theme theme) {
  shell_.emit_window_event(*this, bridge::builtin_events::kThemeChanged,
                           theme == platform::Theme::dark ? "dark" : "light");
}

void AppWindow::on_scheme_request(const std::string& scheme, platform::SchemeRequest request,
                                  platform::SchemeResponder responder) {
  shell_.handle_scheme_request(*this, scheme, std::move(request), std::move(responder));
}

void AppWindow::on_script_message(std::string text, const platform::PageDocument& sender) {
  shell_.handle_script_message(*this, std::move(text), sender);
}
void AppWindow::on_document_committed(const platform::PageDocument& document) {
  shell_.handle_document_committed(*this, document);
}
void AppWindow::on_web_process_terminated() {
  shell_.handle_web_process_terminated(*this);
}
void AppWindow::on_drag(const platform::DragEvent& event) {
  shell_.handle_drag(*this, event);
}
void AppWindow::on_extra_button(const platform::ExtraButtonEvent& event) {
  shell_.handle_extra_button(*this, event);
}

}  // namespace quarnel::shell
