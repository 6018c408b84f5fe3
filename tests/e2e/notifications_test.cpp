// Web notifications in a real window, with a notification service on the test's private session
// bus: the front end's notification reaches it in the application's name, a click on it brings
// the window forward and reaches the page's handler, the page closing it withdraws it; another
// origin is asked first; and without the service nothing breaks. One program start serves it all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "accessibility_probe.h"
#include "notification_service.h"
#include "page_session.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

class Notifications : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!session_->x11().connected()) {
      GTEST_SKIP() << session_->x11().refusal();
    }
    ASSERT_TRUE(probe_->ready()) << probe_->error();
    ASSERT_TRUE(service_->ready()) << "the notification service did not start";
    ASSERT_TRUE(session_->started());
  }

  PageSession& session() { return *session_; }
  boost::json::value call(const std::string& command) {
    return session().eval("return await __HALYX_INTERNALS__.invoke(\"plugin:" + command + "\");");
  }
  unsigned long window_id() {
    const auto windows = session().x11().windows_titled("Quarnel");
    return windows.empty() ? 0 : windows.front().id;
  }
  // The service's calls named `name`.
  std::vector<boost::json::object> calls(const std::string& name) {
    auto all = service_->calls();
    std::vector<boost::json::object> named;
    std::copy_if(all.begin(), all.end(), std::back_inserter(named),
                 [&](const auto& call) { return call.at("call").as_string() == name; });
    return named;
  }

  void the_front_end_notifies_and_a_click_comes_back();
  void another_origin_is_asked();
  void without_a_service_nothing_breaks();

  std::shared_ptr<AppEnvironment> environment_ = std::make_shared<AppEnvironment>();
  std::unique_ptr<AccessibilityProbe> probe_ = std::make_unique<AccessibilityProbe>(*environment_);
  std::unique_ptr<NotificationService> service_ =
      std::make_unique<NotificationService>(*environment_);
  std::unique_ptr<PageSession> session_ = std::make_unique<PageSession>("comforts", environment_);
};

TEST_F(Notifications, ShownClickedWithdrawnAskedAndDroppedWithoutAService) {
  the_front_end_notifies_and_a_click_comes_back();
  another_origin_is_asked();
  without_a_service_nothing_breaks();
}

void Notifications::the_front_end_notifies_and_a_click_comes_back() {
  SCOPED_TRACE("the front end notifies, and a click comes back");
  EXPECT_EQ(session().eval("return Notification.permission;"), "granted");
  session().eval(R"(
    window.shown = new Notification("Build finished", { body: "All 12 checks passed" });
    return null;)");
  std::vector<boost::json::object> notified;
  ASSERT_TRUE(wait_until([&] { return !(notified = calls("Notify")).empty(); }))
      << "nothing reached the notification service";
  const auto& notify = notified.front();
  EXPECT_EQ(notify.at("summary"), "Build finished");
  EXPECT_EQ(notify.at("body"), "All 12 checks passed");
  // The application's identity: its desktop entry and icon are named by its identifier, the
  // name its window carries as its class.
  const auto window_class = session().x11().wm_class(window_id());
  ASSERT_TRUE(window_class.has_value());
  const auto& hints = notify.at("hints").as_object();
  for (const char* hint : {"desktop-entry", "image-path"}) {
    SCOPED_TRACE(hint);
    ASSERT_TRUE(hints.contains(hint)) << boost::json::serialize(notify);
    EXPECT_EQ(hints.at(hint).as_string(), window_class->first);
  }

  // The page closes it: withdrawn from the desktop.
  session().eval("shown.close(); return null;");
  EXPECT_TRUE(wait_until([&] {
    const auto closed = calls("CloseNotification");
    return !closed.empty() && closed.back().at("id") == notify.at("id");
  })) << "the notification was not withdrawn";

  // Another one clicked while the window is minimized: the window comes forward, the page
  // hears of it.
  session().eval(R"(
    window.clicks = 0;
    new Notification("Review requested").addEventListener("click", () => clicks++);
    return null;)");
  ASSERT_TRUE(wait_until([&] { return calls("Notify").size() == 2; }));
  ASSERT_EQ(std::system(("xdotool windowminimize --sync " + std::to_string(window_id())).c_str()),
            0);
  ASSERT_TRUE(wait_until([&] { return call("window|is_minimized") == true; }));
  service_->click_last();
  EXPECT_EQ(session().eval(R"(return await waitFor(() => clicks === 1, "the click");)"), true);
  EXPECT_TRUE(wait_until([&] { return call("window|is_minimized") == false; }))
      << "the window stayed minimized";
  EXPECT_TRUE(wait_until([&] { return session().x11().has_focus(window_id()); }))
      << "the window did not get the keyboard";
}

void Notifications::another_origin_is_asked() {
  SCOPED_TRACE("another origin is asked");
  const std::string origin = "http://localhost:" + std::to_string(QUARNEL_E2E_PORT);
  // The other origin's page is the same, in the same place; only the front end may ask where.
  const auto button = session().eval("return await pointOn(\"ask\");");
  ASSERT_TRUE(button.is_array());
  const std::string before = session().server().latest_page();
  session().eval("location.href = \"" + origin + "/index.html\"; return null;");
  ASSERT_TRUE(wait_until([&] { return session().server().latest_page() != before; }));
  ASSERT_EQ(session().eval("return location.hostname;"), "localhost");
  EXPECT_EQ(session().eval("return Notification.permission;"), "default");
  // The window on top, and the pointer coming in from elsewhere, so that the new document sees
  // it over the button before the click (it may already rest there from the page before).
  const std::string move = "xdotool windowactivate --sync " + std::to_string(window_id()) +
                           " mousemove --sync 0 0 mousemove --sync " +
                           std::to_string(button.as_array()[0].as_int64()) + " " +
                           std::to_string(button.as_array()[1].as_int64());
  ASSERT_EQ(std::system(move.c_str()), 0) << move;
  ASSERT_EQ(session().eval(R"(return await waitFor(
      () => document.getElementById("ask").matches(":hover"), "the pointer over the button");)"),
            true);
  ASSERT_EQ(std::system("xdotool click 1"), 0);
  ASSERT_EQ(session().eval(R"(return await waitFor(() => answer !== null, "the click");)"), true);
  const std::string question = "Allow " + origin + " to show notifications?";
  ASSERT_TRUE(wait_until([&] {
    return !accessible_objects(probe_->tree(), [&](const boost::json::object& o) {
              return o.at("name").as_string() == question && has_state(o, "showing");
            }).empty();
  })) << "no one asked: "
      << question;
  ASSERT_EQ(std::system("xdotool key --delay 100 alt+a"), 0);
  EXPECT_EQ(session().eval("return await answer;"), "granted");
  session().eval(R"(new Notification("From elsewhere"); return null;)");
  EXPECT_TRUE(wait_until([&] {
    const auto notified = calls("Notify");
    return notified.back().at("summary") == "From elsewhere";
  }));
}

void Notifications::without_a_service_nothing_breaks() {
  SCOPED_TRACE("without a notification service nothing breaks");
  service_->stop();
  const std::size_t before = session().app().standard_error().size();
  session().eval(R"(for (const title of ["One", "Two", "Three"]) new Notification(title);
                    return null;)");
  // The program goes on: the page still answers, and shows another.
  EXPECT_EQ(session().eval(R"(new Notification("Four"); return Notification.permission;)"),
            "granted");
  EXPECT_FALSE(session().app().wait(std::chrono::milliseconds(0)).has_value());
  std::istringstream logged(session().app().standard_error().substr(before));
  int lines = 0;
  for (std::string line; std::getline(logged, line);) {
    lines += line.find("otification") != std::string::npos ? 1 : 0;
  }
  EXPECT_LE(lines, 1) << session().app().standard_error().substr(before);
}

}  // namespace
}  // namespace quarnel::testing
