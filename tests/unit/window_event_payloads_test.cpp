/*
 * Builds window events with the window_events functions and compares each name and serialized
 * payload with fixed text. It needs no window or page, so a failure here points at the event's own
 * encoding and not at its delivery.
 */
#include "shell/window_events.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

namespace quarnel::shell {
namespace {

// Each built-in window event's name and payload, as the page's listeners receive them.
TEST(WindowEvents, NameWhatEachEventCarries) {
  // All four drags are given a path, but just enter and drop may pass it on. Over keeps the
  // position alone and leave has a null payload, so "/ignored" showing up in either one fails the
  // test.
  platform::DragEvent enter{platform::DragEvent::Kind::enter, {"/home/a.txt", "/b c"}, {1.5, 2}};
  platform::DragEvent over{platform::DragEvent::Kind::over, {"/ignored"}, {3, 4}};
  platform::DragEvent drop{platform::DragEvent::Kind::drop, {"/x"}, {5, 6.25}};
  platform::DragEvent leave{platform::DragEvent::Kind::leave, {"/ignored"}, {7, 8}};
  struct Case {
    WindowEvent event;
    std::string_view name;
    std::string payload;
  } cases[] = {
      {window_events::resized({800, 600}), "halyx://resize", R"({"width":800,"height":600})"},
      {window_events::moved({-20, 35}), "halyx://move", R"({"x":-20,"y":35})"},
      {window_events::focus_changed(true), "halyx://focus", "null"},
      {window_events::focus_changed(false), "halyx://blur", "null"},
      {window_events::scale_changed(2, {1600, 1200}), "halyx://scale-change",
       R"({"scaleFactor":2E0,"size":{"width":1600,"height":1200}})"},
      {window_events::theme_changed(platform::Theme::dark), "halyx://theme-changed", R"("dark")"},
      {window_events::theme_changed(platform::Theme::light), "halyx://theme-changed", R"("light")"},
      {window_events::drag(enter), "halyx://drag-enter",
       R"({"paths":["/home/a.txt","/b c"],"position":{"x":1.5E0,"y":2E0}})"},
      {window_events::drag(over), "halyx://drag-over", R"({"position":{"x":3E0,"y":4E0}})"},
      {window_events::drag(drop), "halyx://drag-drop",
       R"({"paths":["/x"],"position":{"x":5E0,"y":6.25E0}})"},
      {window_events::drag(leave), "halyx://drag-leave", "null"},
      {window_events::close_requested(), "halyx://close-requested", "null"},
      {window_events::destroyed(), "halyx://destroyed", "null"},
      {window_events::window_created("main"), "halyx://window-created", R"({"label":"main"})"},
      {window_events::webview_created("side"), "halyx://webview-created", R"({"label":"side"})"},
  };
  // Comparing text rather than JSON values also fixes the key order and the number form: a scale
  // factor of 2 is a double and is written 2E0, while a width of 800 stays an integer.
  for (const Case& c : cases) {
    EXPECT_EQ(c.event.name, c.name);
    EXPECT_EQ(boost::json::serialize(c.event.payload), c.payload) << c.name;
  }
}

}  // namespace
}  // namespace quarnel::shell
