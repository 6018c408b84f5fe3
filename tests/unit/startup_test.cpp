/*
 * Checks the steps before the shell runs: making the invoke key from a random source, building the
 * application definition on a worker thread, and the facts that definition carries. Fake random
 * sources, builders and a fake thread starter force the failures. Paths that end the process are
 * death tests: EXPECT_EXIT runs the statement in a child process and matches its exit code and its
 * error output.
 */
#include <gtest/gtest.h>
#include <pthread.h>

#include "app/definition_worker.h"
#include "app/fatal.h"
#include "bridge/invoke_key.h"
#include "definition/app_definition.h"
#include "shell/shell_settings.h"

namespace quarnel {
namespace {

class FailingRandom final : public platform::RandomSource {
 public:
  Expected<void> fill(std::span<std::uint8_t>) override {
    return fail("the secure random source failed: no entropy");
  }
};

class FixedRandom final : public platform::RandomSource {
 public:
  // Repeatable bytes: index 1 gives 17 (0x11) and index 15 gives 255 (0xFF). From index 16 on the
  // cast wraps, so 272 becomes 16.
  Expected<void> fill(std::span<std::uint8_t> out) override {
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = static_cast<std::uint8_t>(i * 17);
    return {};
  }
};

// Fixes the front-end address, which leaves a function of the asset set alone, the form the worker
// takes as its builder.
Expected<definition::AppDefinition> build_definition(definition::AssetSet assets) {
  return definition::build_app_definition(std::move(assets), "https://app.quarnel.test/");
}

TEST(InvokeKey, WritesFourBigEndianWordsAsZ85) {
  // The Z85 reference vector: 86 4F D2 6F B5 59 F7 5B is "HelloWorld".
  std::array<std::uint8_t, 16> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B,
                                     0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
  // Each four-byte word becomes five characters, so 16 bytes give 20. The zero word gives "00000"
  // and the word of all ones gives "%nSc0".
  EXPECT_EQ(bridge::z85_encode_words(bytes), "HelloWorld00000%nSc0");
  FixedRandom random;
  auto key = bridge::generate_invoke_key(random);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->size(), 20u);
  auto fresh = bridge::generate_invoke_key(platform::system_random());
  ASSERT_TRUE(fresh);
  // Two keys drawn from the system source must differ; an equal pair would mean the random bytes
  // do not reach the key.
  EXPECT_NE(*fresh, *bridge::generate_invoke_key(platform::system_random()));
}

TEST(StartupDeathTest, NoRandomBytesForTheInvokeKeyIsFatal) {
  EXPECT_EXIT(
      {
        FailingRandom random;
        auto settings = shell::ShellSettings::create_default(random);
        if (!settings)
          app::fatal(settings.error());
      },
      ::testing::ExitedWithCode(101),
      "fatal error in thread 'main': the secure random source failed: no entropy");
}

TEST(StartupDeathTest, AWorkerThatCannotStartIsFatal) {
  // Stands in for the thread starter. It returns the error number, as pthread_create does, and
  // never calls the functions it is given, so no worker runs.
  const auto refuse = [](std::size_t, std::function<void()>, std::function<void()>&) {
    return EAGAIN;
  };
  // The expected text is a regular expression, which is why the braces are escaped. EAGAIN is 11
  // on Linux, hence the code in the message.
  EXPECT_EXIT(app::build_definition_on_worker(build_definition, refuse),
              ::testing::ExitedWithCode(101),
              "fatal error in thread 'main': unable to create thread with 8MiB stack: Os \\{ "
              "code: 11, kind: WouldBlock, message: \"Resource temporarily unavailable\" \\}");
}

TEST(StartupDeathTest, AFailingBuilderReportsOnTheWorkerThenExits) {
  const auto failing = [](definition::AssetSet) -> Expected<definition::AppDefinition> {
    return fail("the front-end address is not a web address: x");
  };
  // Two messages are expected in this order: the builder's error under the worker's report name,
  // then the line about the failed creation.
  EXPECT_EXIT(app::build_definition_on_worker(failing), ::testing::ExitedWithCode(101),
              "fatal error in thread 'generated halyx context creation': the front-end address "
              "is not a web address: x\nthe generated Halyx `Context` panicked during creation\n");
}

TEST(Startup, TheWorkerHasItsNameAnEightMebibyteStackAndAnEmptyAssetSet) {
  std::string system_name;
  std::string report_name;
  std::size_t stack = 0;
  // Starts at a value the worker cannot report, so the zero checked below proves that the builder
  // ran and wrote it.
  std::size_t assets = 99;
  // The builder writes the locals by reference from the worker thread. They are read only after
  // this call has returned the definition, which needs the builder's result first.
  auto definition = app::build_definition_on_worker([&](definition::AssetSet set) {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    system_name = name;
    report_name = app::thread_report_name();
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    pthread_attr_destroy(&attributes);
    assets = set.files.size();
    return build_definition(std::move(set));
  });
  // Linux keeps at most 15 characters of a thread name, so the system shows only the start of the
  // 32-character name. The report name stays whole.
  EXPECT_EQ(system_name, "generated halyx");
  EXPECT_EQ(report_name, "generated halyx context creation");
  EXPECT_EQ(app::kWorkerName.size(), 32u);
  EXPECT_EQ(stack, 8u * 1024 * 1024);
  EXPECT_EQ(assets, 0u);
  // The worker's report name belongs to that thread alone; the calling thread still reports as
  // "main".
  EXPECT_EQ(app::thread_report_name(), "main");
  EXPECT_EQ(definition.package.name, "Quarnel");
}

TEST(AppDefinition, CarriesTheCompiledInFacts) {
  auto built = build_definition({});
  ASSERT_TRUE(built);
  const auto& app = *built;
  EXPECT_EQ(app.package.name, "Quarnel");
  EXPECT_EQ(app.package.version.text(), "0.1.0");
  EXPECT_EQ(app.package.authors, "you");
  EXPECT_EQ(app.package.description, "A Halyx App");
  EXPECT_EQ(app.configuration.identifier, "com.ostrel.quarnel");
  EXPECT_EQ(app.configuration.product_name, "Quarnel");
  ASSERT_EQ(app.configuration.app.windows.size(), 1u);
  const auto& window = app.configuration.app.windows.front();
  EXPECT_EQ(window.label, "main");
  EXPECT_EQ(window.title, "Quarnel");
  EXPECT_EQ(window.width, 800.0);
  EXPECT_EQ(window.height, 600.0);
  EXPECT_TRUE(app.assets.files.empty());
  EXPECT_EQ(app.default_window_icon.bytes().size(), 4096u);
  EXPECT_EQ(app.default_window_icon.width(), 32u);
  // The address in use is the one passed to the builder. The development address below is kept in
  // the configuration and does not replace it.
  ASSERT_NE(app.front_end_address(), nullptr);
  EXPECT_EQ(app.front_end_address()->href(), "https://app.quarnel.test/");
  EXPECT_EQ(app.configuration.build.development_address->href(), "http://localhost:3000/");
  EXPECT_EQ(app.configuration.packaging.icons.size(), 5u);
  EXPECT_FALSE(app.configuration.packaging.rights_notice);
  EXPECT_EQ(app.pattern, definition::BridgePattern::brownfield);
  ASSERT_NE(app.access_policy, nullptr);
  EXPECT_FALSE(app.access_policy->has_app_policy());
}

TEST(AppDefinition, RejectsAFrontEndThatIsNotAWebAddress) {
  EXPECT_FALSE(definition::build_app_definition({}, "not an address"));
  // This is a well-formed address, but its scheme is not a web one, so it is refused too.
  EXPECT_FALSE(definition::build_app_definition({}, "ftp://files.test/"));
}

TEST(SemanticVersion, ParsesDottedTriples) {
  EXPECT_EQ(definition::SemanticVersion::parse("0.1.0")->text(), "0.1.0");
  EXPECT_EQ(definition::SemanticVersion::parse("12.0.345")->text(), "12.0.345");
  // Exactly three numbers are accepted. "01.2.3" fails for its leading zero and "1..3" for its
  // empty part.
  for (const char* bad : {"", "1", "1.2", "1.2.3.4", "01.2.3", "a.b.c", "1..3"}) {
    EXPECT_FALSE(definition::SemanticVersion::parse(bad)) << bad;
  }
}

}  // namespace
}  // namespace quarnel
