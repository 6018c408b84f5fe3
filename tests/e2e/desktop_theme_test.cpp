// The desktop's theme in a real window: an XSETTINGS manager (xsettingsd) switches the theme
// between light and dark, and the page hears halyx://theme-changed and reads the same theme.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "page_session.h"
#include "promised_screen.h"
#include "wait.h"

namespace quarnel::testing {
namespace {

using namespace std::chrono_literals;
using boost::json::parse;

class DesktopTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!probe_.connected()) {
      GTEST_SKIP() << "no X display; run the tests through ./quarnel.sh test";
    }
    if (probe_.has_settings_manager()) {
      // The private test screen starts without one; anywhere else the test cannot switch the
      // theme, and says so.
      ASSERT_FALSE(private_screen_promised())
          << "the private screen already has a settings manager";
      GTEST_SKIP() << "this display already has a settings manager";
    }
    ASSERT_TRUE(environment_->ready()) << environment_->error();
    write_theme("Adwaita");
    manager_ = std::make_unique<ChildProcess>("/usr/bin/xsettingsd",
                                              std::vector<std::string>{"-c", config_.string()});
    ASSERT_TRUE(wait_until([&] { return probe_.has_settings_manager(); }))
        << "xsettingsd never became the display's settings manager: " << manager_->standard_error();
  }

  void TearDown() override {
    if (manager_) {
      manager_->signal(SIGTERM);
      manager_->wait(5s);
    }
  }

  // Replaces the manager's file whole: a read of it never finds a file half written (which the
  // manager takes for one without settings).
  void write_theme(const std::string& theme) {
    const auto next = std::filesystem::path(config_).concat(".next");
    std::ofstream(next) << "Net/ThemeName \"" << theme << "\"\n";
    std::filesystem::rename(next, config_);
  }
  // The manager's reads of its file so far: it says "Loaded N settings from ..." after each.
  std::size_t loads() {
    const std::string said = manager_->standard_error();
    std::size_t count = 0;
    for (auto at = said.find("Loaded "); at != std::string::npos;
         at = said.find("Loaded ", at + 1)) {
      ++count;
    }
    return count;
  }
  // Switches the desktop's theme: the manager reads its file again on SIGHUP. Waits until it
  // has: a SIGHUP that comes while it still reads for the one before can be lost.
  void switch_theme(const std::string& theme) {
    const std::size_t before = loads();
    write_theme(theme);
    manager_->signal(SIGHUP);
    EXPECT_TRUE(wait_until([&] { return loads() > before; }))
        << "xsettingsd did not read its file again: " << manager_->standard_error();
  }

  X11Probe probe_;
  std::shared_ptr<AppEnvironment> environment_ = std::make_shared<AppEnvironment>();
  std::filesystem::path config_ = environment_->home() / "xsettingsd.conf";
  std::unique_ptr<ChildProcess> manager_;
};

TEST_F(DesktopTheme, ASwitchBetweenLightAndDarkReachesThePageAndTheThemeCommand) {
  PageSession session("events", environment_);
  ASSERT_TRUE(session.started());
  EXPECT_EQ(session.eval(R"(
    await listen("halyx://theme-changed", { kind: "Window", label: "main" }, "theme");
    return await __HALYX_INTERNALS__.invoke("plugin:window|theme");)"),
            "light");

  // What the page heard once it heard `count` events, and what the command answers then.
  const auto after = [&](int count) {
    const std::string wanted = std::to_string(count);
    return session.eval("await waitFor(() => heard.theme.length >= " + wanted + ", () => `" +
                        wanted + R"( theme events; the page heard ${JSON.stringify(heard.theme)}`);
      return [heard.theme.map((e) => e.payload),
              await __HALYX_INTERNALS__.invoke("plugin:window|theme")];)");
  };
  switch_theme("Adwaita-dark");
  EXPECT_EQ(after(1), parse(R"([["dark"], "dark"])"));
  switch_theme("Adwaita");
  EXPECT_EQ(after(2), parse(R"([["dark", "light"], "light"])"));
  // A change that keeps the window light sends nothing; the next switch is the third event.
  switch_theme("HighContrast");
  switch_theme("Adwaita-dark");
  EXPECT_EQ(after(3), parse(R"([["dark", "light", "dark"], "dark"])"));
}

}  // namespace
}  // namespace quarnel::testing
