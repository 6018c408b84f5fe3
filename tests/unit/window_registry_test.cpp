/*
 * Checks WindowRegistry as a lookup of windows by label and as the keeper of resource tables for
 * windows and their web views. The fixture builds real AppWindow objects on collaborators that do
 * nothing, so what a test observes comes from the registry and the windows alone. Ownership passes
 * into the registry through add and back out through remove, while the resources stay behind until
 * clear_resources. Logged resources write to a list as they close, which turns the order of
 * release into something a test can compare.
 */
#include "shell/window_registry.h"

#include <gtest/gtest.h>

#include "bridge/event_bus.h"

namespace quarnel::shell {
namespace {

class NoScripts final : public bridge::ScriptSink {
 public:
  Expected<void> run_script(std::string_view, platform::DocumentId, std::string) override {
    return {};
  }
  std::optional<std::vector<std::string>> live_webviews() const override { return std::nullopt; }
};

class NoSchemes final : public SchemeRequestRouter {
 public:
  void route(AppWindow&, const std::string&, platform::SchemeRequest,
             platform::SchemeResponder) const override {}
};

class NoOwner final : public WindowOwner {
 public:
  void handle_destroyed(AppWindow&) override {}
  void handle_script_message(AppWindow&, std::string, const platform::PageDocument&) override {}
  void handle_document_committed(AppWindow&, const platform::PageDocument&) override {}
  void handle_web_process_terminated(AppWindow&) override {}
  void handle_extra_button(AppWindow&, const platform::ExtraButtonEvent&) override {}
};

// Writes its name to the log when its table lets it go.
class Logged final : public commands::Resource {
 public:
  Logged(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  void close() override { log_.push_back(name_); }

 private:
  std::string name_;
  // Held by reference, so the vector must still exist whenever close() runs; the test empties the
  // registry before its local list goes out of scope.
  std::vector<std::string>& log_;
};

class WindowRegistryTest : public ::testing::Test {
 protected:
  std::unique_ptr<AppWindow> window(std::string label) {
    return std::make_unique<AppWindow>(owner_, schemes_, events_, std::move(label),
                                       "https://a.test");
  }

  // The order of these members matters: events_ is built from scripts_, and registry_ comes last
  // so that its windows are destroyed before the objects they were constructed with.
  NoScripts scripts_;
  bridge::EventBus events_{scripts_};
  NoOwner owner_;
  NoSchemes schemes_;
  WindowRegistry registry_;
};

TEST_F(WindowRegistryTest, KnowsEachWindowByLabelAndRefusesASecondOfOneLabel) {
  EXPECT_TRUE(registry_.empty());
  ASSERT_TRUE(registry_.add(window("main")));
  ASSERT_TRUE(registry_.add(window("side")));
  auto second_main = window("main");
  // Taken before the second add, so the later comparison shows that the refused window did not
  // replace the first one.
  AppWindow* kept = registry_.find("main");
  EXPECT_FALSE(registry_.add(std::move(second_main)));
  EXPECT_EQ(registry_.find("main"), kept);

  EXPECT_EQ(registry_.labels(), (std::vector<std::string>{"main", "side"}));
  EXPECT_EQ(registry_.webview_labels(), (std::vector<std::string>{"main", "side"}));
  const auto webviews = registry_.webviews();
  ASSERT_EQ(webviews.size(), 2u);
  EXPECT_EQ(webviews[1].window_label, "side");
  EXPECT_EQ(webviews[1].label, "side");
  EXPECT_EQ(registry_.window_of_webview("side"), "side");
  EXPECT_EQ(registry_.window_of_webview("gone"), std::nullopt);
  EXPECT_TRUE(registry_.contains("side"));
  EXPECT_EQ(registry_.find("gone"), nullptr);
  EXPECT_EQ(registry_.window_resources("gone"), nullptr);
  EXPECT_EQ(registry_.remove("gone"), nullptr);
}

TEST_F(WindowRegistryTest, AGoneWindowsObjectsStayHeldUntilTheEndAndWindowsGoBeforeWebViews) {
  std::vector<std::string> released;
  ASSERT_TRUE(registry_.add(window("main")));
  ASSERT_TRUE(registry_.add(window("side")));
  for (const std::string label : {"main", "side"}) {
    // For each label the web view's resource goes in before the window's, so plain insertion order
    // could not give the windows-first release expected below.
    ASSERT_TRUE(registry_.webview_resources(label)->add(
        std::make_shared<Logged>(label + " web view", released)));
    ASSERT_TRUE(registry_.window_resources(label)->add(
        std::make_shared<Logged>(label + " window", released)));
  }

  auto removed = registry_.remove("side");
  ASSERT_NE(removed, nullptr);
  removed.reset();
  EXPECT_FALSE(registry_.contains("side"));
  EXPECT_TRUE(released.empty());
  EXPECT_EQ(registry_.resource_count(), 4u);

  registry_.clear_resources();
  EXPECT_EQ(registry_.resource_count(), 0u);
  ASSERT_EQ(released.size(), 4u);
  // Entries 0 and 1 must be windows, 2 and 3 web views; the order of the two labels within each
  // pair is left open.
  for (std::size_t i = 0; i < released.size(); ++i) {
    EXPECT_NE(released[i].find(i < 2 ? "window" : "web view"), std::string::npos) << i;
  }
}

}  // namespace
}  // namespace quarnel::shell
