/*
 * Listens to two GtkSettings properties and reports the light or dark theme only when it differs
 * from the last one seen.
 */
#include "platform/gtk/desktop_theme_watch.h"

#include "platform/gtk/gtk_screens.h"

namespace quarnel::platform::gtk {

DesktopThemeWatch::DesktopThemeWatch(std::function<void(Theme)> on_change)
    : settings_(gtk_settings_get_default()),
      theme_(desktop_theme()),
      on_change_(std::move(on_change)) {
  // GTK has no settings object without a default screen; the callback then never runs.
  if (settings_ == nullptr) {
    return;
  }
  for (const char* signal :
       {"notify::gtk-theme-name", "notify::gtk-application-prefer-dark-theme"}) {
    g_signal_connect(settings_, signal, G_CALLBACK(&DesktopThemeWatch::on_setting_changed), this);
  }
}

DesktopThemeWatch::~DesktopThemeWatch() {
  if (settings_ != nullptr) {
    g_signal_handlers_disconnect_by_data(settings_, this);
  }
}

void DesktopThemeWatch::on_setting_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<DesktopThemeWatch*>(data);
  const Theme now = desktop_theme();
  if (now == self->theme_) {
    return;
  }
  // Stored before the callback, so a settings change made inside it is compared with the new
  // theme.
  self->theme_ = now;
  if (self->on_change_) {
    self->on_change_(now);
  }
}

}  // namespace quarnel::platform::gtk
