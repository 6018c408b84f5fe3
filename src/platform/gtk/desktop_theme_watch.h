#pragma once
// Follows the desktop's appearance: the toolkit's theme name and dark preference, which an
// XSETTINGS manager or the toolkit's settings file set.
#include <gtk/gtk.h>

#include <functional>

#include "platform/geometry.h"

namespace quarnel::platform::gtk {

class DesktopThemeWatch {
 public:
  // `on_change` runs on the main thread with the new theme each time a settings change turns
  // the desktop from light to dark or back; changes that keep it as it was are not reported.
  explicit DesktopThemeWatch(std::function<void(Theme)> on_change);
  DesktopThemeWatch(const DesktopThemeWatch&) = delete;
  DesktopThemeWatch& operator=(const DesktopThemeWatch&) = delete;
  ~DesktopThemeWatch();

 private:
  static void on_setting_changed(GObject*, GParamSpec*, gpointer self);
  GtkSettings* settings_ = nullptr;  // the default screen's, alive for the whole run
  Theme theme_;
  std::function<void(Theme)> on_change_;
};

}  // namespace quarnel::platform::gtk
