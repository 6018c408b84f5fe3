// The Url interface beyond the wpt vectors: port and scheme queries, components kept right when
// parts are copied from a base, byte input that is not UTF-8, and linear time on long paths.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/url/url.h"

namespace {

using quarnel::url::same_origin;
using quarnel::url::Url;

// One address and what the Url queries must report for it. port_number is empty both when no port
// is written and when the written port is the scheme's default, while port_or_default then falls
// back to that default. Both are empty where the scheme has no default, as for "file" and "sc".
struct PortCase {
  const char* input;
  bool special;
  bool has_host;
  bool opaque_path;
  std::optional<std::uint16_t> port_number;
  std::optional<std::uint16_t> port_or_default;
  // The text "null" is how an opaque origin is written out; it is a string to compare with, not a
  // null pointer.
  const char* origin;
};

class UrlPortAndSchemeTest : public testing::TestWithParam<PortCase> {};

TEST_P(UrlPortAndSchemeTest, ReportsSchemeHostAndPort) {
  const PortCase& c = GetParam();
  const std::optional<Url> url = Url::parse(c.input);
  // A fatal check, because the lines below dereference the optional.
  ASSERT_TRUE(url) << c.input;
  EXPECT_EQ(url->is_special(), c.special) << c.input;
  EXPECT_EQ(url->has_host(), c.has_host) << c.input;
  EXPECT_EQ(url->has_opaque_path(), c.opaque_path) << c.input;
  EXPECT_EQ(url->port_number(), c.port_number) << c.input;
  EXPECT_EQ(url->port_or_default(), c.port_or_default) << c.input;
  EXPECT_EQ(url->origin(), c.origin) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, UrlPortAndSchemeTest,
    testing::Values(
        PortCase{"https://example.com/", true, true, false, std::nullopt, 443,
                 "https://example.com"},
        PortCase{"https://example.com:443/", true, true, false, std::nullopt, 443,
                 "https://example.com"},
        PortCase{"http://example.com:8080/", true, true, false, 8080, 8080,
                 "http://example.com:8080"},
        PortCase{"http://example.com:0080/", true, true, false, std::nullopt, 80,
                 "http://example.com"},
        PortCase{"ws://example.com/", true, true, false, std::nullopt, 80, "ws://example.com"},
        PortCase{"wss://example.com:80/", true, true, false, 80, 80, "wss://example.com:80"},
        PortCase{"ftp://example.com/", true, true, false, std::nullopt, 21, "ftp://example.com"},
        PortCase{"file:///tmp/x", true, true, false, std::nullopt, std::nullopt, "null"},
        PortCase{"halyx://localhost/index.html", false, true, false, std::nullopt, std::nullopt,
                 "null"},
        PortCase{"sc://host:99/p", false, true, false, 99, 99, "null"},
        PortCase{"sc:/path/only", false, false, false, std::nullopt, std::nullopt, "null"},
        PortCase{"mailto:someone@example.com", false, false, true, std::nullopt, std::nullopt,
                 "null"},
        PortCase{"http://[::1]:8080/", true, true, false, 8080, 8080, "http://[::1]:8080"},
        PortCase{"blob:https://app.example/4f1c", false, false, true, std::nullopt, std::nullopt,
                 "https://app.example"},
        PortCase{"blob:ws://app.example/4f1c", false, false, true, std::nullopt, std::nullopt,
                 "null"}));

// One input resolved against the fixed base of the test below. search and hash carry their leading
// "?" and "#" and are empty when the part is absent. hostname and port have no field here because
// they are the same for every row.
struct RelativeCase {
  const char* input;
  const char* href;
  const char* username;
  const char* password;
  const char* host;
  const char* pathname;
  const char* search;
  const char* hash;
};

class UrlRelativeTest : public testing::TestWithParam<RelativeCase> {};

// Resolving copies whole stretches of the base; every component must still be found where the
// copy put it.
TEST_P(UrlRelativeTest, KeepsComponentsOfTheBase) {
  const RelativeCase& c = GetParam();
  // Every component is filled in, so one that is lost or shifted in the copy shows up. Port 81 is
  // not the http default and therefore stays in the href.
  const std::optional<Url> base = Url::parse("http://user:pw@host.example:81/dir/page?q=1#frag");
  ASSERT_TRUE(base);
  const std::optional<Url> url = Url::parse(c.input, &*base);
  ASSERT_TRUE(url) << c.input;
  EXPECT_EQ(url->href(), c.href);
  EXPECT_EQ(url->username(), c.username);
  EXPECT_EQ(url->password(), c.password);
  EXPECT_EQ(url->host(), c.host);
  // None of the inputs names a host, so hostname here and the port below must come through from
  // the base in each row.
  EXPECT_EQ(url->hostname(), "host.example");
  EXPECT_EQ(url->pathname(), c.pathname);
  EXPECT_EQ(url->search(), c.search);
  EXPECT_EQ(url->hash(), c.hash);
  EXPECT_EQ(url->port_number(), 81);
}

// Each input replaces the base from the first component it gives. The empty input keeps path and
// query but drops the fragment; "other?x" replaces only the last segment, "page". For "../up#h"
// the "page" segment goes first, then ".." removes "dir", which leaves "/up" and no query.
INSTANTIATE_TEST_SUITE_P(
    FromBase, UrlRelativeTest,
    testing::Values(RelativeCase{"", "http://user:pw@host.example:81/dir/page?q=1", "user", "pw",
                                 "host.example:81", "/dir/page", "?q=1", ""},
                    RelativeCase{"#top", "http://user:pw@host.example:81/dir/page?q=1#top", "user",
                                 "pw", "host.example:81", "/dir/page", "?q=1", "#top"},
                    RelativeCase{"?x=2", "http://user:pw@host.example:81/dir/page?x=2", "user",
                                 "pw", "host.example:81", "/dir/page", "?x=2", ""},
                    RelativeCase{"other?x", "http://user:pw@host.example:81/dir/other?x", "user",
                                 "pw", "host.example:81", "/dir/other", "?x", ""},
                    RelativeCase{"../up#h", "http://user:pw@host.example:81/up#h", "user", "pw",
                                 "host.example:81", "/up", "", "#h"},
                    RelativeCase{"/abs", "http://user:pw@host.example:81/abs", "user", "pw",
                                 "host.example:81", "/abs", "", ""}));

TEST(UrlParserTest, HostlessPathKeepsItsMarkerThroughResolution) {
  // Without a host, a path starting with "//" is written behind "/." so that it is not read back
  // as a host; resolution must add or drop the marker as the path changes.
  const std::optional<Url> base = Url::parse("sc:/.//x/y");
  ASSERT_TRUE(base);
  // The "/." marker belongs to the serialization only, so pathname must not show it.
  EXPECT_EQ(base->pathname(), "//x/y");
  // The base path has the segments "", "x" and "y". "z" replaces "y" and gives "//x/z"; "../z"
  // also removes "x" and gives "//z", which still begins with "//" and needs the marker. "/z"
  // replaces the whole path, so the marker has to go.
  const std::pair<const char*, const char*> cases[] = {
      {"z", "sc:/.//x/z"},    {"../z", "sc:/.//z"},   {"/z", "sc:/z"},
      {"?q", "sc:/.//x/y?q"}, {"#f", "sc:/.//x/y#f"},
  };
  for (const auto& [input, href] : cases) {
    const std::optional<Url> url = Url::parse(input, &*base);
    ASSERT_TRUE(url) << input;
    EXPECT_EQ(url->href(), href) << input;
    // Parsing the written form again must give the same text, marker included.
    EXPECT_EQ(Url::parse(url->href())->href(), url->href()) << input;
  }
}

TEST(UrlParserTest, SameOriginComparesTupleOriginsOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // The tuple is scheme, host and port; path, query and fragment do not count. A blob address is
  // compared by the origin of the address inside it. The last row covers text that does not parse,
  // which is not same-origin even with itself.
  const Case cases[] = {
      {"https://app.test/a?x#y", "https://app.test/b", true},
      {"https://app.test:443/", "https://app.test/", true},  // the default port is no port
      {"https://app.test/", "http://app.test/", false},
      {"https://app.test/", "https://app.test:8443/", false},
      {"https://app.test/", "https://sub.app.test/", false},
      {"blob:https://app.test/id", "https://app.test/", true},
      // Opaque origins match nothing, not even the same address.
      {"about:blank", "about:blank", false},
      {"data:text/html,a", "data:text/html,b", false},
      {"file:///a", "file:///a", false},
      {"not an address", "not an address", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_origin(c.a, c.b), c.same) << c.a << " against " << c.b;
    // The order of the arguments must not matter, so each pair is checked both ways.
    EXPECT_EQ(same_origin(c.b, c.a), c.same) << c.b << " against " << c.a;
  }
}

TEST(UrlParserTest, EqualityComparesTheSerialization) {
  // Scheme and host are folded to lower case, the default port 80 is dropped, "." disappears and
  // ".." cancels "b", which leaves "/a/c" on both sides.
  EXPECT_EQ(*Url::parse("HTTP://EXAMPLE.com:80/a/./b/../c"), *Url::parse("http://example.com/a/c"));
  // The fragment is part of the serialization, so it alone makes two addresses differ.
  EXPECT_FALSE(*Url::parse("http://example.com/a") == *Url::parse("http://example.com/a#x"));
}

TEST(UrlParserTest, BytesThatAreNotUtf8) {
  // Outside hosts each stray byte is percent-encoded on its own; in a host it is an error, as
  // the replacement character it stands for is not allowed there.
  const std::optional<Url> url = Url::parse("http://example.com/a\xFF\xC3?q\x80#f\xFE");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->href(), "http://example.com/a%FF%C3?q%80#f%FE");
  EXPECT_FALSE(Url::parse("http://exa\xFFmple.com/"));
  // Percent-encoding in such a host is decoded before the host is checked, so "%FF" fails like the
  // raw byte above.
  EXPECT_FALSE(Url::parse("http://exa%FFmple.com/"));
  EXPECT_FALSE(Url::parse("http://\xED\xA0\x80.example/"));  // an encoded surrogate
  EXPECT_EQ(Url::parse("sc://h\xFF/")->host(), "h%FF");      // opaque hosts encode bytes
}

TEST(UrlParserTest, LongInputsStayLinear) {
  // Each ".." removes the segment before it; a quadratic implementation would crawl here.
  std::string input = "http://example.com/";
  // Each round adds a segment and removes it again, so after 2.2 million bytes the path is back at
  // "/" and only "end" remains.
  for (int i = 0; i < 200000; ++i)
    input += "segment/../";
  input += "end";
  std::optional<Url> url = Url::parse(input);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->href(), "http://example.com/end");

  // The first ".." removes the one huge segment; the other 99,999 find the path already at its
  // root and must leave it there.
  input = "http://example.com/" + std::string(1 << 20, 'a');
  for (int i = 0; i < 100000; ++i)
    input += "/..";
  url = Url::parse(input);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->href(), "http://example.com/");

  // A single label of 1 MiB: the host has to come through whole, with no DNS length limit applied.
  // ".example" adds the 8 bytes in the size check below.
  input = "http://" + std::string(1 << 20, 'b') + ".example/";
  url = Url::parse(input);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->hostname().size(), (1u << 20) + 8);
}

TEST(UrlParserTest, InternationalHostsAreConvertedOnce) {
  // The literal is split after "\xBC" because the "c" of "cher" is a hex digit and would otherwise
  // be read as part of the escape. The same goes for the "b" after "\x83" further down.
  const std::optional<Url> url = Url::parse(
      "https://B\xC3\xBC"
      "cher.EXAMPLE/");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->host(), "xn--bcher-kva.example");
  EXPECT_FALSE(Url::parse("https://xn--a.example/"));  // invalid punycode
  // A valid label that is already in its "xn--" form must pass through unchanged, not be encoded a
  // second time.
  EXPECT_EQ(Url::parse("https://xn--ls8h.example/")->host(), "xn--ls8h.example");
  EXPECT_FALSE(
      Url::parse("https://a\xEF\xBC\x83"
                 "b/"));  // full-width '#' maps to a forbidden '#'
}

}  // namespace
