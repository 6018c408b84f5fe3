// Label patterns, grant resolution on a hand-made catalogue, and the grant lookup.
#include "definition/access_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definition/capability.h"
#include "definition/permission_catalogue.h"

namespace quarnel::definition {
namespace {

// ---- Label patterns -------------------------------------------------------------------------

TEST(LabelPattern, RejectsMalformedPatterns) {
  // A "]" directly after "[", "[!" or "[^" is an ordinary member of the set, so "[]" and "[!]"
  // never close. In "[a\\]" the backslash escapes the bracket that would have closed the set. The
  // last entry is built with an explicit length of 5, because a plain C string would stop at the
  // null byte and pass in just "ma", which is a valid pattern.
  const std::string invalid[] = {
      "[main",     "main\\",     "[]",        "[!]",       "[^]",       "[a\\]",
      "[[:foo:]]", "[[:alpha:]", "[[:alpha:", "a[[=ab=]]", "a[[.xy.]]", std::string("ma\0in", 5),
  };
  for (const std::string& text : invalid) {
    EXPECT_FALSE(LabelPattern::parse(text).has_value()) << text;
  }
  // These are the near neighbours of the rejected patterns. "[]]" closes because its first "]" is
  // a member and its second ends the set, "a\\[" escapes the bracket, and the empty pattern parses
  // as well.
  const std::string valid[] = {
      "main", "", "*", "m?in", "[]]", "[!]]", "[a-z]*", "a\\[", "[[:digit:]]x", "[[=a=]]", "\\\\",
  };
  for (const std::string& text : valid) {
    EXPECT_TRUE(LabelPattern::parse(text).has_value()) << text;
  }
}

TEST(LabelPattern, MatchesWholeLabelCaseSensitively) {
  struct Case {
    const char* pattern;
    // The label is a std::string while the pattern is a C string, so a label can carry a null
    // byte. The last case has six characters, "main", a null and "x", and must not match "main". A
    // comparison that stopped at the null would accept it.
    std::string label;
    bool matches;
  };
  const Case cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "xmain", false},
      {"main*", "main2", true},
      {"m?in", "main", true},
      {"m?in", "mn", false},
      {"*", "", true},
      {"*", "a/b", true},      // "/" is not special
      {"*", ".hidden", true},  // nor is a leading "."
      {"a*c", "a/b/c", true},
      {"[mM]ain", "Main", true},
      {"[!m]ain", "main", false},
      {"[]]x", "]x", true},
      {"\\*", "*", true},
      {"\\*", "x", false},
      {"win-[[:digit:]]", "win-7", true},
      {"win-[[:digit:]]", "win-x", false},
      {"main", std::string("main\0x", 6), false},
  };
  // A match has to cover the whole label. "main" therefore rejects both "main2" and "xmain", and
  // accepting a suffix takes an explicit star, as in "main*".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.label);
    EXPECT_EQ(LabelPattern::parse(c.pattern).value().matches(c.label), c.matches);
  }
}

// ---- Resolution -----------------------------------------------------------------------------

ModulePermissions module_with(std::string key, std::vector<std::string> commands,
                              std::vector<std::string> default_members) {
  // Each command yields a pair of permissions stored under their own identifiers, with underscores
  // turned into hyphens: "a_one" is reached as "allow-a-one" and "deny-a-one". Group members and
  // grants in the tests must use the hyphenated form, while the resulting table keys keep the
  // underscore.
  ModulePermissions module;
  module.key = std::move(key);
  for (const std::string& command : commands) {
    auto allow = allow_permission(command);
    auto deny = deny_permission(command);
    module.permissions.emplace(allow.identifier, allow);
    module.permissions.emplace(deny.identifier, deny);
  }
  // The default group lives in its own member, apart from the named groups, although references
  // reach it with the same "module:name" form, as in "core:alpha:default".
  module.default_group = PermissionGroup{"default", "", std::move(default_members)};
  return module;
}

// Two small modules: "core:alpha" whose default group names its own permissions unprefixed and
// nests the default group of "core:beta"; "core:alpha" also has a further group "extra".
PermissionCatalogue small_catalogue() {
  // Every call builds a fresh catalogue, so a test can edit permissions or add groups without
  // affecting the others.
  PermissionCatalogue catalogue;
  auto alpha = module_with("core:alpha", {"a_one", "a_two", "a_three"},
                           {"allow-a-one", "core:beta:default"});
  // One member is written bare and the other with the full module key, so resolving this group
  // covers both spellings. It also mixes an allow and a deny, which must end up in different
  // tables.
  alpha.groups.emplace("extra",
                       PermissionGroup{"extra", "", {"allow-a-two", "core:alpha:deny-a-three"}});
  catalogue.emplace("core:alpha", std::move(alpha));
  catalogue.emplace("core:beta", module_with("core:beta", {"b_one", "b_two"}, {"allow-b-one"}));
  // The "core" module has no commands of its own. Its default group only refers to the other two,
  // and since alpha's default group already nests beta's, beta is reachable by two routes.
  catalogue.emplace("core", module_with("core", {}, {"core:alpha:default", "core:beta:default"}));
  return catalogue;
}

CapabilityGrant grant_for(std::vector<std::string> permissions,
                          std::vector<std::string> windows = {"main"}) {
  // Fields that are not set here keep their defaults. The tests rely on those defaults meaning a
  // local grant with no web-view patterns, no remote addresses and no platform limit.
  CapabilityGrant grant;
  grant.windows = std::move(windows);
  grant.permissions = std::move(permissions);
  return grant;
}

// The keys are returned in the table's own iteration order without sorting, and the expected lists
// are compared in that same order.
std::vector<std::string> keys_of(const GrantTable& table) {
  std::vector<std::string> keys;
  for (const auto& [key, grants] : table) {
    keys.push_back(key);
  }
  return keys;
}

// Origin and label patterns of each grant, e.g. "local w=main v=" or "https://x/* w=* v=panel".
std::string describe(const CommandGrant& grant) {
  // Each pattern is followed by a comma, so an empty list reads "w=" and a list holding main reads
  // "w=main,". This keeps a missing pattern apart from a present one in the expected texts. The
  // remote pattern is dereferenced only for an origin that is not local.
  std::string text = grant.origin.is_local() ? "local" : *grant.origin.remote_pattern();
  text += " w=";
  for (const LabelPattern& pattern : grant.windows) {
    text += pattern.text() + ",";
  }
  text += " v=";
  for (const LabelPattern& pattern : grant.webviews) {
    text += pattern.text() + ",";
  }
  return text;
}

// This overload takes the entries as the tables store them, by value. The one for GrantList below
// takes what a lookup returns.
std::vector<std::string> describe(const std::vector<CommandGrant>& grants) {
  std::vector<std::string> out;
  for (const CommandGrant& grant : grants) {
    out.push_back(describe(grant));
  }
  return out;
}

std::vector<std::string> describe(const GrantList& grants) {
  std::vector<std::string> out;
  // A lookup returns pointers to grants, so the entries they point to must still exist when the
  // texts are built.
  for (const CommandGrant* grant : grants) {
    out.push_back(describe(*grant));
  }
  return out;
}

Expected<PolicyTables> resolve(const PermissionCatalogue& catalogue,
                               const std::vector<CapabilityGrant>& grants,
                               TargetPlatform target = TargetPlatform::macos) {
  // The target defaults to macOS instead of following the machine that runs the tests, so the
  // expected tables are the same on every host. Tests about platform filtering pass another target
  // explicitly.
  return resolve_grants(catalogue, grants, target);
}

// The bare member "allow-a-one" is looked up in the module that owns the group and becomes
// "plugin:alpha|a_one". The nested "core:beta:default" leads on to "plugin:beta|b_one". Table keys
// drop the "core:" part of the module key.
TEST(CapabilityResolution, ExpandsPrefixedUnprefixedAndNestedMembers) {
  const auto tables = resolve(small_catalogue(), {grant_for({"core:alpha:default"})});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ(keys_of(tables->allow),
            (std::vector<std::string>{"plugin:alpha|a_one", "plugin:beta|b_one"}));
  EXPECT_TRUE(tables->deny.empty());

  // The grant names one group, yet its two members are split by kind: a_two lands in the allow
  // table and a_three in the deny table.
  const auto extra = resolve(small_catalogue(), {grant_for({"core:alpha:extra"})});
  ASSERT_TRUE(extra) << extra.error();
  EXPECT_EQ(keys_of(extra->allow), std::vector<std::string>{"plugin:alpha|a_two"});
  EXPECT_EQ(keys_of(extra->deny), std::vector<std::string>{"plugin:alpha|a_three"});
}

TEST(CapabilityResolution, PermissionReachedTwiceInOneGrantCountsOnce) {
  // "core:default" reaches beta's default group directly and through alpha's.
  const auto tables = resolve(small_catalogue(), {grant_for({"core:default"})});
  ASSERT_TRUE(tables) << tables.error();
  // Without removing repeats, the two routes would leave two identical entries under this key.
  // Repeats are dropped only within one grant, since separate grants naming the same permission
  // each add an entry, as the next test shows.
  EXPECT_EQ(tables->allow.at("plugin:beta|b_one").size(), 1u);
}

// Two grants deny b_two, so its key holds two entries in the order of the grants, each with the
// windows of its own grant. The third grant lists no windows and still adds an entry, shown as
// "w=" with nothing after it.
TEST(CapabilityResolution, EntriesAccumulatePerKeyAcrossGrants) {
  const auto tables = resolve(
      small_catalogue(),
      {grant_for({"core:beta:deny-b-two", "core:beta:allow-b-one"}, {"main"}),
       grant_for({"core:beta:deny-b-two"}, {"tool-*"}), grant_for({"core:beta:allow-b-one"}, {})});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ(describe(tables->deny.at("plugin:beta|b_two")),
            (std::vector<std::string>{"local w=main, v=", "local w=tool-*, v="}));
  EXPECT_EQ(describe(tables->allow.at("plugin:beta|b_one")),
            (std::vector<std::string>{"local w=main, v=", "local w= v="}));
}

TEST(CapabilityResolution, PlatformFilterDropsPermissionsAndGrants) {
  PermissionCatalogue catalogue = small_catalogue();
  // A permission without a platform list applies everywhere, and one with a list applies only
  // where the target is named. For macOS this drops b_one, listed for Linux alone, and keeps
  // b_two, whose list includes macOS.
  auto& beta = catalogue.at("core:beta").permissions;
  beta.at("allow-b-one").platforms = std::vector{TargetPlatform::linux};
  beta.at("allow-b-two").platforms = std::vector{TargetPlatform::windows, TargetPlatform::macos};

  // A permission filtered out by platform is simply absent from the result. Unlike an unknown
  // reference, it does not make the resolution fail.
  const auto tables =
      resolve(catalogue, {grant_for({"core:beta:allow-b-one", "core:beta:allow-b-two"})});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ(keys_of(tables->allow), std::vector<std::string>{"plugin:beta|b_two"});

  // The same catalogue resolved for Linux brings b_one back, so the filter depends on the target
  // passed in and not on the order or content of the grant.
  const auto on_linux =
      resolve(catalogue, {grant_for({"core:beta:allow-b-one"})}, TargetPlatform::linux);
  ASSERT_TRUE(on_linux) << on_linux.error();
  EXPECT_EQ(keys_of(on_linux->allow), std::vector<std::string>{"plugin:beta|b_one"});

  // Here the limit sits on the grant itself. The permissions of core:alpha would apply on macOS,
  // but the grant is for Windows, so nothing it names reaches the allow table.
  CapabilityGrant windows_only = grant_for({"core:alpha:default"});
  windows_only.platforms = std::vector{TargetPlatform::windows};
  const auto skipped = resolve(catalogue, {windows_only});
  ASSERT_TRUE(skipped) << skipped.error();
  EXPECT_TRUE(skipped->allow.empty());
}

TEST(CapabilityResolution, UnknownReferencesAreErrors) {
  PermissionCatalogue catalogue = small_catalogue();
  // The group itself exists and only its member is unknown. The error must name that member with
  // its module key added, "core:alpha:allow-missing", so a reader can tell where the bare name was
  // looked up.
  catalogue.at("core:alpha")
      .groups.emplace("broken", PermissionGroup{"broken", "", {"allow-missing"}});
  struct Case {
    const char* reference;
    const char* named_in_error;
  };
  const Case cases[] = {
      {"core:alpha:allow-nope", "core:alpha:allow-nope"},
      {"core:gamma:default", "core:gamma:default"},
      {"core:alpha:broken", "core:alpha:allow-missing"},
      {"allow-a-one", "allow-a-one"},  // no module to resolve it in
      {"core:alpha", "core:alpha"},    // a module key alone names nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    const auto tables = resolve(catalogue, {grant_for({c.reference})});
    // The check stops the test when a reference resolves after all, because the next line reads
    // the error, which exists only on failure.
    ASSERT_FALSE(tables);
    EXPECT_NE(tables.error().find(c.named_in_error), std::string::npos) << tables.error();
  }
}

TEST(CapabilityResolution, GroupCycleIsAnError) {
  PermissionCatalogue catalogue = small_catalogue();
  auto& groups = catalogue.at("core:alpha").groups;
  // "pong" is written bare and "core:alpha:ping" in full, so the cycle is found only if both
  // spellings are brought to the same form before they are compared. The error lists the path in
  // the order it was walked and ends with the repeated group.
  groups.emplace("ping", PermissionGroup{"ping", "", {"allow-a-one", "pong"}});
  groups.emplace("pong", PermissionGroup{"pong", "", {"core:alpha:ping"}});
  const auto tables = resolve(catalogue, {grant_for({"core:alpha:ping"})});
  ASSERT_FALSE(tables);
  EXPECT_EQ(tables.error(),
            "permission group cycle: core:alpha:ping -> core:alpha:pong -> core:alpha:ping");
}

TEST(CapabilityResolution, InvalidLabelPatternIsAnError) {
  // The permissions in this grant are all valid, so the label pattern alone causes the failure,
  // and the message has to quote it. The web-view case below checks that the message also says
  // which kind of label was wrong.
  const auto bad_window =
      resolve(small_catalogue(), {grant_for({"core:alpha:default"}, {"[main"})});
  ASSERT_FALSE(bad_window);
  EXPECT_NE(bad_window.error().find("[main"), std::string::npos);

  CapabilityGrant bad_webview = grant_for({"core:alpha:default"});
  bad_webview.webviews = {"panel\\"};
  const auto tables = resolve(small_catalogue(), {bad_webview});
  ASSERT_FALSE(tables);
  EXPECT_NE(tables.error().find("web-view label pattern"), std::string::npos);

  // Validated even when the grant would contribute nothing on this platform.
  CapabilityGrant elsewhere = grant_for({"core:alpha:default"}, {"[x"});
  elsewhere.platforms = std::vector{TargetPlatform::android};
  EXPECT_FALSE(resolve(small_catalogue(), {elsewhere}));
}

TEST(CapabilityResolution, RemoteOriginsFollowTheLocalOne) {
  // A remote address becomes an entry of its own with the same label patterns as the local one, so
  // one permission gives two entries here. The local entry comes first.
  CapabilityGrant grant = grant_for({"core:beta:allow-b-one"});
  grant.remote_urls = {"https://*.example.test/*"};
  const auto tables = resolve(small_catalogue(), {grant});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_EQ(describe(tables->allow.at("plugin:beta|b_one")),
            (std::vector<std::string>{"local w=main, v=", "https://*.example.test/* w=main, v="}));

  // With the local side turned off, the remote entry is the only one left, so the count falls from
  // two to one.
  grant.local = false;
  const auto remote_only = resolve(small_catalogue(), {grant});
  ASSERT_TRUE(remote_only) << remote_only.error();
  EXPECT_EQ(remote_only->allow.at("plugin:beta|b_one").size(), 1u);
}

TEST(CapabilityResolution, ScopedPermissionGetsItsOwnScopeKey) {
  PermissionCatalogue catalogue = small_catalogue();
  auto& permissions = catalogue.at("core:beta").permissions;
  permissions.at("allow-b-one").scope_allow = std::vector<boost::json::value>{"$HOME/*"};
  // A denied scope value does not turn the permission into a deny grant. b_two is still an allow
  // permission and is looked up in the allow table below, while the 42 travels with it as scope
  // data.
  permissions.at("allow-b-two").scope_deny = std::vector<boost::json::value>{42};
  const auto tables =
      resolve(catalogue, {grant_for({"core:beta:allow-b-one", "core:beta:allow-b-two"})});
  ASSERT_TRUE(tables) << tables.error();
  const auto one = tables->allow.at("plugin:beta|b_one").front().scope;
  const auto two = tables->allow.at("plugin:beta|b_two").front().scope;
  // Both optional keys are checked before they are dereferenced. The keys must differ, or the
  // scope values of one command would apply to the other.
  ASSERT_TRUE(one && two);
  EXPECT_NE(*one, *two);
  // ScopeValues holds the allowed values first and the denied ones second, so each permission
  // fills one side and leaves the other empty.
  EXPECT_EQ(tables->command_scopes.at(*one), (ScopeValues{{boost::json::value("$HOME/*")}, {}}));
  EXPECT_EQ(tables->command_scopes.at(*two), (ScopeValues{{}, {boost::json::value(42)}}));
}

TEST(CapabilityResolution, ApplicationManifestSetsAppPolicyWithBareKeys) {
  PermissionCatalogue catalogue = small_catalogue();
  // This is the baseline: with neither the application module nor any grant, the flag is off.
  EXPECT_FALSE(resolve(catalogue, {})->has_app_policy);

  const std::string app_key(kApplicationModuleKey);
  catalogue.emplace(app_key, module_with(app_key, {"do_thing"}, {}));
  const auto tables = resolve(catalogue, {grant_for({app_key + ":allow-do-thing"})});
  ASSERT_TRUE(tables) << tables.error();
  EXPECT_TRUE(tables->has_app_policy);
  // Commands of the application module are stored under the bare command name. Commands of other
  // modules get the "plugin:module|" form.
  EXPECT_EQ(keys_of(tables->allow), std::vector<std::string>{"do_thing"});
}

// ---- Lookup ---------------------------------------------------------------------------------

CommandGrant grant_entry(OriginContext origin, std::vector<std::string> windows,
                         std::vector<std::string> webviews = {}) {
  // The entry starts with no label patterns and no scope, and the loops then add the parsed
  // patterns. Building entries directly lets the lookup tests control the order and content of the
  // tables without going through resolution.
  CommandGrant grant{std::move(origin), {}, {}, std::nullopt};
  for (const std::string& w : windows) {
    grant.windows.push_back(LabelPattern::parse(w).value());
  }
  for (const std::string& v : webviews) {
    grant.webviews.push_back(LabelPattern::parse(v).value());
  }
  return grant;
}

OriginContext remote(const char* pattern) {
  return OriginContext::remote(pattern).value();
}

PageOrigin remote_page(const char* address) {
  return PageOrigin::remote(url::Url::parse(address).value());
}

// A policy exercising every rule of the lookup:
//   plugin:app|version    local, window "main"
//   plugin:window|title   local "main", then remote trusted.test for any window
//   plugin:webview|peek   local, window "main" or web view "panel-*"
//   plugin:menu|new       local "main" and remote trusted.test; denied for trusted.test
//   plugin:path|join      local "tool-?"; denied remotely only
std::unique_ptr<AccessPolicy> sample_policy() {
  PolicyTables tables;
  tables.allow["plugin:app|version"] = {grant_entry(OriginContext::local(), {"main"})};
  tables.allow["plugin:window|title"] = {
      grant_entry(OriginContext::local(), {"main"}),
      grant_entry(remote("https://trusted.test/*"), {"*"}),
  };
  tables.allow["plugin:webview|peek"] = {
      grant_entry(OriginContext::local(), {"main"}, {"panel-*"})};
  tables.allow["plugin:menu|new"] = {
      grant_entry(OriginContext::local(), {"main"}),
      grant_entry(remote("https://trusted.test/*"), {"main"}),
  };
  // No case uses a window called "nobody". The deny entry still refuses the page from
  // trusted.test, which shows that a deny is matched by origin alone and its labels are not
  // consulted.
  tables.deny["plugin:menu|new"] = {grant_entry(remote("https://trusted.test/*"), {"nobody"})};
  tables.allow["plugin:path|join"] = {grant_entry(OriginContext::local(), {"tool-?"})};
  tables.deny["plugin:path|join"] = {grant_entry(remote("https://*/*"), {"tool-?"})};
  // The lookup answers from the tables, so an empty catalogue is enough here.
  return std::make_unique<AccessPolicy>(PermissionCatalogue{}, std::move(tables));
}

TEST(AccessPolicyLookup, AppliesDenyOriginAndLabelRules) {
  struct Case {
    const char* name;
    std::string key;
    const char* window;
    const char* webview;
    PageOrigin page;
    std::optional<std::vector<std::string>> expected;  // described grants; nullopt = refused
  };
  // This is the text for a grant with one window pattern and no web-view patterns. Several cases
  // expect it, including those where a second, remote entry under the same key must be left out.
  const std::vector<std::string> local_main = {"local w=main, v="};
  const Case cases[] = {
      {"granted", "plugin:app|version", "main", "main", PageOrigin::local(), local_main},
      {"capitalised window", "plugin:app|version", "Main", "Main", PageOrigin::local(),
       std::nullopt},
      {"longer window label", "plugin:app|version", "main2", "main", PageOrigin::local(),
       std::nullopt},
      {"web-view label alone does not count", "plugin:app|version", "other", "main",
       PageOrigin::local(), std::nullopt},
      {"local grant, remote page", "plugin:app|version", "main", "main",
       remote_page("https://app.example/"), std::nullopt},
      {"capitalised module", "plugin:App|version", "main", "main", PageOrigin::local(),
       std::nullopt},
      {"trailing space", "plugin:app|version ", "main", "main", PageOrigin::local(), std::nullopt},
      {"unknown key", "plugin:app|name", "main", "main", PageOrigin::local(), std::nullopt},
      {"only the local entry is kept", "plugin:window|title", "main", "main", PageOrigin::local(),
       local_main},
      {"remote pattern accepts", "plugin:window|title", "any", "any",
       remote_page("https://trusted.test/page"),
       std::vector<std::string>{"https://trusted.test/* w=*, v="}},
      {"remote pattern rejects", "plugin:window|title", "main", "main",
       remote_page("https://untrusted.test/page"), std::nullopt},
      {"web-view pattern widens", "plugin:webview|peek", "other", "panel-left", PageOrigin::local(),
       std::vector<std::string>{"local w=main, v=panel-*,"}},
      {"neither label matches", "plugin:webview|peek", "other", "side", PageOrigin::local(),
       std::nullopt},
      {"deny refuses whatever the labels", "plugin:menu|new", "main", "main",
       remote_page("https://trusted.test/x"), std::nullopt},
      {"deny for another origin is ignored", "plugin:menu|new", "main", "main", PageOrigin::local(),
       local_main},
      {"window wildcard", "plugin:path|join", "tool-7", "x", PageOrigin::local(),
       std::vector<std::string>{"local w=tool-?, v="}},
      {"window wildcard, one character only", "plugin:path|join", "tool-77", "x",
       PageOrigin::local(), std::nullopt},
  };
  const auto policy = sample_policy();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window label comes before the web-view label. Either one can satisfy an entry, but each
    // is compared only with its own patterns: "panel-left" satisfies "panel-*" in the window
    // "other", while a web view called "main" does not satisfy the window pattern "main".
    const auto grants = policy->lookup_grants(c.key, c.window, c.webview, c.page);
    // Agreement on whether there is a result is required first, since the comparison below
    // dereferences both optionals.
    ASSERT_EQ(grants.has_value(), c.expected.has_value());
    if (grants) {
      EXPECT_EQ(describe(*grants), *c.expected);
    }
  }
}

TEST(AccessPolicyLookup, KeepsMatchingEntriesInTableOrder) {
  PolicyTables tables;
  tables.allow["plugin:x|y"] = {
      grant_entry(OriginContext::local(), {"other"}),
      grant_entry(OriginContext::local(), {"m*"}),
      grant_entry(remote("https://a.test/*"), {"*"}),
      grant_entry(OriginContext::local(), {"*"}, {"v"}),
  };
  const AccessPolicy policy(PermissionCatalogue{}, std::move(tables));
  // Of the four entries, the first fails on its window and the third on its origin. The second
  // matches through "m*" and the fourth through "*", even though its web-view pattern "v" does not
  // match "w". The two that remain keep their order from the table.
  const auto grants = policy.lookup_grants("plugin:x|y", "main", "w", PageOrigin::local());
  ASSERT_TRUE(grants);
  EXPECT_EQ(describe(*grants), (std::vector<std::string>{"local w=m*, v=", "local w=*, v=v,"}));
}

TEST(AccessPolicyLookup, ProgramPolicyGrantsOnlyTheMainWindowLocally) {
  auto resolved = resolve_program_grant();
  ASSERT_TRUE(resolved) << resolved.error();
  // The catalogue and the tables are moved out of the result, so the resolved value must not be
  // read after this point.
  const AccessPolicy policy(std::move(resolved->catalogue), std::move(resolved->tables));
  EXPECT_FALSE(policy.has_app_policy());
  // The count is exact, so adding a module to the program's catalogue or removing one means
  // updating this number.
  EXPECT_EQ(policy.catalogue().size(), 11u);
  EXPECT_TRUE(
      policy.lookup_grants("plugin:window|inner_size", "main", "main", PageOrigin::local()));
  EXPECT_FALSE(
      policy.lookup_grants("plugin:window|set_title", "main", "main", PageOrigin::local()));
  EXPECT_FALSE(policy.lookup_grants("plugin:window|inner_size", "main", "main",
                                    remote_page("https://app.quarnel.test/")));
}

}  // namespace
}  // namespace quarnel::definition
