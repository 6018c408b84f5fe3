#pragma once
// The events the shell sends to pages about their windows: each one's name, and what it carries,
// in one place. An event's payload is null when it carries nothing.
#include <string>
#include <string_view>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "platform/geometry.h"
#include "platform/window_system.h"

namespace quarnel::shell {

struct WindowEvent {
  std::string_view name;
  boost::json::value payload;
};

namespace window_events {

inline constexpr std::string_view kResize = "halyx://resize";
inline constexpr std::string_view kMove = "halyx://move";
inline constexpr std::string_view kCloseRequested = "halyx://close-requested";
inline constexpr std::string_view kDestroyed = "halyx://destroyed";
inline constexpr std::string_view kFocus = "halyx://focus";
inline constexpr std::string_view kBlur = "halyx://blur";
inline constexpr std::string_view kScaleChange = "halyx://scale-change";
inline constexpr std::string_view kThemeChanged = "halyx://theme-changed";
inline constexpr std::string_view kDragEnter = "halyx://drag-enter";
inline constexpr std::string_view kDragOver = "halyx://drag-over";
inline constexpr std::string_view kDragDrop = "halyx://drag-drop";
inline constexpr std::string_view kDragLeave = "halyx://drag-leave";
inline constexpr std::string_view kWindowCreated = "halyx://window-created";
inline constexpr std::string_view kWebviewCreated = "halyx://webview-created";

// {"width","height"}: the new inner size.
WindowEvent resized(platform::PhysicalSize inner_size);
// {"x","y"}: the new outer position.
WindowEvent moved(platform::PhysicalPosition position);
// Focus or blur, carrying nothing.
WindowEvent focus_changed(bool focused);
// {"scaleFactor","size"}. The factor goes out as the window system reports it: one that JSON
// cannot hold fails the emit, which the shell reports.
WindowEvent scale_changed(double scale_factor, platform::PhysicalSize inner_size);
// "dark" or "light".
WindowEvent theme_changed(platform::Theme theme);
// Enter and drop carry {"paths","position"}, over {"position"}, leave nothing.
WindowEvent drag(const platform::DragEvent& event);
// Carry nothing.
WindowEvent close_requested();
WindowEvent destroyed();
// {"label"}: a window and its web view were made; both events carry the same label.
WindowEvent window_created(const std::string& label);
WindowEvent webview_created(const std::string& label);

}  // namespace window_events

// A built-in event that could not be delivered is reported with one line on standard error; the
// window and the other events go on.
void report_undelivered(std::string_view event, const Expected<void>& delivered);

}  // namespace quarnel::shell
