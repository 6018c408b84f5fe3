/*
 * Feeds addresses to the handler of the halyx scheme and to the helpers around it, and compares
 * exact results. An address is reduced to a path, percent-decoded, and looked up in the asset
 * files of an application definition, with fallbacks ending at the root index page. The later
 * tests check the decoder on its own, then how a window's start address is resolved against the
 * front-end address and how that address is turned into an origin. The tests share no state, as
 * each builds its own definition or base address.
 */
#include "shell/asset_scheme.h"

#include <gtest/gtest.h>

#include "base/text/percent_decode.h"
#include "shell/start_address.h"

namespace quarnel::shell {
namespace {

definition::AppDefinition app_with(
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> files) {
  // A default definition is built first and only its asset files are replaced, so the tests depend
  // on nothing else in it. The check is an EXPECT because a gtest ASSERT cannot be used in a
  // function that returns a value.
  auto app = definition::build_app_definition({}, "https://app.quarnel.test/");
  EXPECT_TRUE(app.has_value());
  app->assets.files = std::move(files);
  return std::move(*app);
}

std::string body_of(const platform::SchemeResponse& response) {
  return {response.body.begin(), response.body.end()};
}

TEST(AssetScheme, EmptyAssetSetAnswersNotFoundForEveryAddress) {
  const auto app = app_with({});
  struct Case {
    const char* address;
    const char* body;
  };
  const Case cases[] = {
      {"halyx://localhost", "asset not found: index.html"},
      {"halyx://localhost/", "asset not found: index.html"},
      {"halyx://localhost/app.js", "asset not found: app.js"},
      {"halyx://localhost/a%20b/", "asset not found: a b"},
      {"halyx://localhost/x.js?v=1#top", "asset not found: x.js"},
      {"halyx://localhost/%FFz", "asset not found: \xEF\xBF\xBDz"},
      {"halyx://other/app.js", "asset not found: index.html"},
      {"halyx://localhostx/app.js", "asset not found: x/app.js"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const auto response = serve_local_asset(c.address, "https://app.quarnel.test", app);
    // A missing asset is answered with status 500, not 404, so callers have to go by this status
    // or by the body.
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(body_of(response), c.body);
    // The name is in lower case here and capitalised in the next test, so header lookup must
    // ignore case.
    EXPECT_EQ(response.headers.find("content-type"), "text/plain");
    EXPECT_EQ(response.headers.find("Access-Control-Allow-Origin"), "https://app.quarnel.test");
    EXPECT_EQ(response.headers.find("X-Content-Type-Options"), "nosniff");
  }
}

TEST(AssetScheme, LooksUpThePathThenHtmlThenIndexThenTheRootIndex) {
  const auto bytes = [](std::string_view s) {
    return std::vector<std::uint8_t>(s.begin(), s.end());
  };
  const auto app = app_with({{"about.html", bytes("<p>about")},
                             {"docs/index.html", bytes("<p>docs")},
                             {"app.js", bytes("let x")},
                             {"index.html", bytes("<p>home")}});
  struct Case {
    const char* address;
    const char* body;
    const char* type;
  };
  // "about" is found as about.html and "docs/" as docs/index.html. "missing" matches none of the
  // candidates and gets the root index with status 200, so once a root index exists an unknown
  // path is no longer reported as an error.
  const Case cases[] = {
      {"halyx://localhost/app.js", "let x", "text/javascript"},
      {"halyx://localhost/about", "<p>about", "text/html"},
      {"halyx://localhost/docs/", "<p>docs", "text/html"},
      {"halyx://localhost/missing", "<p>home", "text/html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const auto response = serve_local_asset(c.address, "null", app);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(body_of(response), c.body);
    EXPECT_EQ(response.headers.find("Content-Type"), c.type);
    EXPECT_EQ(response.headers.find("X-Content-Type-Options"), "nosniff");
  }
}

TEST(PercentDecode, ReplacesEachMaximalInvalidSubpart) {
  // An escape without two hex digits is copied through unchanged, and decoding carries on after
  // it.
  EXPECT_EQ(text::percent_decode_lossy("a%20b%2"), "a b%2");
  EXPECT_EQ(text::percent_decode_lossy("%zz%41"), "%zzA");
  EXPECT_EQ(text::percent_decode_lossy("%C3%A9"), "\xC3\xA9");
  // A truncated three-byte sequence is one replacement; a stray continuation byte is another.
  EXPECT_EQ(text::percent_decode_lossy("%E2%82%80"), "\xE2\x82\x80");
  EXPECT_EQ(text::percent_decode_lossy("%E2%82x%80"), "\xEF\xBF\xBDx\xEF\xBF\xBD");
  // ED may be followed only by 80 to 9F, because higher values would encode a surrogate. A0
  // therefore cannot continue it, and each of the three bytes is replaced separately.
  EXPECT_EQ(text::percent_decode_lossy("%ED%A0%80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(StartAddress, ResolvesEachKindOfWindowAddress) {
  const auto base = *url::Url::parse("https://app.quarnel.test/");
  using definition::RelativePath;
  // The index page maps to the base address itself, without a file name. Other relative paths are
  // appended, and complete addresses are returned unchanged whatever the base is.
  EXPECT_EQ(resolve_start_address(RelativePath{"index.html"}, base)->href(),
            "https://app.quarnel.test/");
  EXPECT_EQ(resolve_start_address(RelativePath{"sub/page.html"}, base)->href(),
            "https://app.quarnel.test/sub/page.html");
  const auto web = *url::Url::parse("http://127.0.0.1:3000/x");
  EXPECT_EQ(resolve_start_address(definition::WebAddress{web}, base)->href(), web.href());
  const auto custom = *url::Url::parse("halyx://localhost/a");
  EXPECT_EQ(resolve_start_address(definition::CustomSchemeAddress{custom}, base)->href(),
            custom.href());
}

TEST(StartAddress, WindowOriginNamesThePortOnlyWhenGiven) {
  const auto origin = [](const char* text) { return window_origin(*url::Url::parse(text)); };
  EXPECT_EQ(origin("https://app.quarnel.test/a/b?c"), "https://app.quarnel.test");
  EXPECT_EQ(origin("http://127.0.0.1:47613/"), "http://127.0.0.1:47613");
  // 443 is the default port for https, so it is left out even when written, whereas 47613 above is
  // kept. Addresses without a usable host, such as data and file ones, give "null".
  EXPECT_EQ(origin("https://app.quarnel.test:443/"), "https://app.quarnel.test");
  EXPECT_EQ(origin("data:text/html,hi"), "null");
  EXPECT_EQ(origin("file:///tmp/x"), "null");
  EXPECT_EQ(origin("halyx://localhost/"), "halyx://localhost");
}

}  // namespace
}  // namespace quarnel::shell
