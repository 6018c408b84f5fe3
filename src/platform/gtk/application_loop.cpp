#include "platform/gtk/application_loop.h"

namespace quarnel::platform::gtk {

ApplicationLoop::ApplicationLoop(const std::string& application_id)
    : application_(GObjectPtr<GtkApplication>::adopt(gtk_application_new(
          g_application_id_is_valid(application_id.c_str()) ? application_id.c_str() : nullptr,
          G_APPLICATION_DEFAULT_FLAGS))) {
  g_signal_connect(application_.get(), "activate", G_CALLBACK(&ApplicationLoop::on_activate), this);
}

ApplicationLoop::~ApplicationLoop() {
  g_signal_handlers_disconnect_by_data(application_.get(), this);
}

Expected<void> ApplicationLoop::run(Handlers handlers) {
  handlers_ = std::move(handlers);
  GApplication* application = G_APPLICATION(application_.get());
  // Registered first, so that a failure is this program's to report. Without a session bus
  // GLib registers a local application, which succeeds.
  GErrorPtr error;
  if (!g_application_register(application, nullptr, error.out())) {
    return fail(std::string("cannot register the application on the session bus: ") +
                error.message());
  }
  running_ = true;
  // Emits "activate" here, or, when another process holds the name, has that process emit it
  // and returns. The program reads no arguments, so none are passed.
  g_application_run(application, 0, nullptr);
  running_ = false;
  return {};
}

void ApplicationLoop::quit() {
  if (running_) {
    g_application_quit(G_APPLICATION(application_.get()));
  }
}

void ApplicationLoop::on_activate(GApplication* application, gpointer data) {
  auto* self = static_cast<ApplicationLoop*>(data);
  if (!self->launched_) {
    self->launched_ = true;
    // The loop runs until quit(), whatever windows come and go.
    g_application_hold(application);
    if (self->handlers_.on_launched) {
      self->handlers_.on_launched();
    }
    return;
  }
  if (self->handlers_.on_reopen) {
    self->handlers_.on_reopen();
  }
}

}  // namespace quarnel::platform::gtk
