// Local-page classification, command splitting and the access decision for page commands.
#include "bridge/authorization.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bridge/module_registry.h"
#include "bridge/protocol.h"
#include "definition/capability.h"

namespace quarnel::bridge {
namespace {

using definition::AccessPolicy;

// The front-end address most cases use as their base. It has no explicit port, so the https
// default applies when ports are compared.
constexpr const char* kFrontEnd = "https://app.quarnel.test/";

url::Url parse(std::string_view text) {
  auto address = url::Url::parse(text);
  EXPECT_TRUE(address) << text;
  return address.value();
}

// ---- Local address rule ---------------------------------------------------------------------

TEST(LocalAddress, FollowsSchemeHostAndPortRules) {
  struct Case {
    const char* page;
    const char* base;  // nullptr: no front-end address
    bool local;
  };
  const Case cases[] = {
      // Step 1: the application's own scheme address, whatever path or port.
      {"halyx://localhost", kFrontEnd, true},
      {"halyx://localhost/any/path?q#f", kFrontEnd, true},
      {"halyx://localhost:8080/x", kFrontEnd, true},
      {"halyx://localhost/x", nullptr, true},
      {"halyx://other/", kFrontEnd, false},
      {"halyx:localhost", kFrontEnd, false},
      {"https://localhost/", kFrontEnd, false},
      // Step 2: same scheme, host and port as the base.
      {"https://app.quarnel.test/deep/page?x=1", kFrontEnd, true},
      {"https://example.com:443/x", "https://example.com/", true},
      {"https://example.com/x", "https://example.com:443/y", true},
      {"HTTPS://EXAMPLE.COM/x", "https://example.com/", true},
      {"https://user:pw@example.com/", "https://example.com/", true},
      {"https://example.com:8443/x", "https://example.com/", false},
      {"http://example.com/x", "https://example.com/", false},
      {"https://other.com/x", "https://example.com/", false},
      {"https://sub.example.com/", "https://example.com/", false},
      {"http://example.com:8080/", "http://example.com:8080/base/", true},
      {"http://example.com:8081/", "http://example.com:8080/", false},
      {"halyx://other/page", "halyx://other/", true},
      {"halyx://other/", nullptr, false},
      // A base with an opaque path serves as no base.
      {"mailto:x", "mailto:x", false},
      {"mailto:y", "mailto:x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + " base " + (c.base ? c.base : "(none)"));
    const url::Url page = parse(c.page);
    // The optional is declared outside the condition so that the pointer passed below stays valid.
    // An empty one is passed as a null pointer, meaning there is no front end.
    std::optional<url::Url> base;
    if (c.base) {
      base = parse(c.base);
    }
    EXPECT_EQ(is_local_address(page, base ? &*base : nullptr), c.local);
  }
}

TEST(LocalAddress, RemotePageKeepsItsAddress) {
  const LocalPageRule rule{parse(kFrontEnd)};
  const auto origin = classify_page(parse("https://elsewhere.test/a?b"), rule);
  ASSERT_FALSE(origin.is_local());
  // The remote origin keeps the full address with its path and query, which the policy needs for
  // matching remote patterns.
  EXPECT_EQ(origin.remote_address()->href(), "https://elsewhere.test/a?b");
  EXPECT_TRUE(classify_page(parse("https://app.quarnel.test/x"), rule).is_local());
}

// ---- Command splitting ----------------------------------------------------------------------

TEST(SplitCommand, SplitsModuleCommandsAtTheFirstTwoBars) {
  struct Case {
    const char* command;
    std::optional<std::pair<std::string, std::string>> split;
  };
  // Anything after a second bar is dropped, so "plugin:window|title|x" splits into window and
  // title. A missing bar gives an empty command name, not a failure. Only text that lacks the
  // exact, case-sensitive "plugin:" prefix has no split and is treated as an application command.
  const Case cases[] = {
      {"plugin:window|inner_size", {{"window", "inner_size"}}},
      {"plugin:window", {{"window", ""}}},
      {"plugin:window|", {{"window", ""}}},
      {"plugin:window|title|x", {{"window", "title"}}},
      {"plugin:|x", {{"", "x"}}},
      {"plugin:", {{"", ""}}},
      {"foo", std::nullopt},
      {"Plugin:window|title", std::nullopt},
      {"plugin", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto split = split_command(c.command);
    ASSERT_EQ(split.has_value(), c.split.has_value());
    if (split) {
      EXPECT_EQ(split->module, c.split->first);
      EXPECT_EQ(split->command, c.split->second);
    }
  }
}

// ---- Decision -------------------------------------------------------------------------------

// Stand-ins under the names of the program's modules: the decision reads only which names are
// registered.
class NamedModule final : public CommandModule {
 public:
  // Only a view of the name is kept, so the characters must outlive the module. The names used
  // below are string literals and a protocol constant.
  explicit NamedModule(std::string_view name) : name_(name) {}
  std::string_view name() const override { return name_; }
  bool handle(std::string_view, Invocation&) override { return false; }

 private:
  std::string_view name_;
};

const ModuleRegistry& registered_modules() {
  // The registry is built on first use, shared by all the tests and never deleted, so references
  // to it stay valid until the program ends.
  static const ModuleRegistry* const modules = [] {
    auto* registry = new ModuleRegistry();
    // The literals are wrapped because a braced list in a range loop needs a single element type.
    // "tray" is not in the list, and the tests that expect "plugin tray not found" depend on that.
    for (const std::string_view name :
         {std::string_view("app"), std::string_view("event"), std::string_view("image"),
          std::string_view("menu"), std::string_view("path"), std::string_view("resources"),
          std::string_view("webview"), std::string_view("window"), protocol::kChannelModuleName}) {
      EXPECT_TRUE(registry->add(std::make_unique<NamedModule>(name)));
    }
    return registry;
  }();
  return *modules;
}

// authorize() for a command resolved against those modules, as the carriers resolve it.
Decision decide(const AuthorizationInput& input, const LocalPageRule& rule,
                const AccessPolicy& policy) {
  // The route is looked up before the decision and passed in, so authorize() receives the module
  // that was found, or its absence, along with the policy.
  return authorize(input, registered_modules().route(input.command), rule, policy);
}

// What the page finally receives, with a stand-in for the dispatcher: the modules serve the few
// commands listed here, the application serves none.
std::string page_receives(const Decision& decision) {
  // This map stands for what the modules would answer. It is kept apart from the registry, so a
  // module can be registered and still not know a command.
  static const std::map<std::string, std::set<std::string>> served = {
      {"app", {"version"}},
      {"window", {"title"}},
      {std::string(protocol::kChannelModuleName), {"fetch"}}};
  if (const auto* refused = std::get_if<Refused>(&decision)) {
    return refused->text;
  }
  if (const auto* to_module = std::get_if<ToModule>(&decision)) {
    const auto module = served.find(to_module->module);
    if (module != served.end() && module->second.contains(to_module->command)) {
      return "ran " + to_module->module + "/" + to_module->command;
    }
    // The policy allowed the command and the module exists, but the module does not serve it. This
    // is how "activity_name" ends in "not found" and not in a refusal by the policy.
    return command_not_found_text(to_module->command);
  }
  // With the other two alternatives ruled out, only an application command can remain, and the
  // application serves none here.
  return command_not_found_text(std::get<ToApplication>(decision).command);
}

std::unique_ptr<AccessPolicy> program_policy() {
  auto resolved = definition::resolve_program_grant();
  EXPECT_TRUE(resolved) << resolved.error();
  return std::make_unique<AccessPolicy>(std::move(resolved->catalogue),
                                        std::move(resolved->tables));
}

TEST(Authorization, DecidesEveryEdgeCase) {
  struct Case {
    const char* page;
    const char* window;
    const char* command;
    const char* receives;
    // Most cases leave this out and get the usual front end. An explicit nullopt means no
    // front-end address at all, which is different from omitting the value.
    std::optional<const char*> base = kFrontEnd;
  };
  const char* local = "https://app.quarnel.test/index.html";
  const char* remote = "https://elsewhere.test/";
  // The order of the checks shows in pairs of cases. "plugin:tray|new" from the window "main"
  // passes the policy and then finds no module, while from "main2" it is refused by the policy
  // first. "plugin:window|title|x" is refused because the policy sees the whole text, not the
  // split parts. The channel fetch command passes from any page and window, but only when spelled
  // exactly: one trailing space puts it back under the policy.
  const Case cases[] = {
      {local, "main", "plugin:tray|new", "plugin tray not found"},
      {local, "main", "plugin:window|title", "ran window/title"},
      {local, "main", "plugin:window|set_title",
       "Command plugin:window|set_title not allowed by ACL"},
      {local, "main", "plugin:log|log", "Command plugin:log|log not allowed by ACL"},
      {local, "main", "plugin:window|activity_name", "Command activity_name not found"},
      {local, "main", "plugin:window|scene_identifier", "Command scene_identifier not found"},
      {remote, "main", "plugin:app|version", "Command plugin:app|version not allowed by ACL"},
      {local, "Main", "plugin:app|version", "Command plugin:app|version not allowed by ACL"},
      {local, "main2", "plugin:app|version", "Command plugin:app|version not allowed by ACL"},
      {local, "main2", "plugin:tray|new", "Command plugin:tray|new not allowed by ACL"},
      {local, "main", "foo", "Command foo not found"},
      {remote, "main", "foo", "Command foo not allowed by ACL"},
      {local, "main", "plugin:window", "Command plugin:window not allowed by ACL"},
      {local, "main", "plugin:window|title|x", "Command plugin:window|title|x not allowed by ACL"},
      {local, "main", "plugin:App|version", "Command plugin:App|version not allowed by ACL"},
      {local, "main", "plugin:nothing|x", "Command plugin:nothing|x not allowed by ACL"},
      {local, "main", "plugin:__HALYX_CHANNEL__|fetch", "ran __HALYX_CHANNEL__/fetch"},
      {remote, "main", "plugin:__HALYX_CHANNEL__|fetch", "ran __HALYX_CHANNEL__/fetch"},
      {local, "other", "plugin:__HALYX_CHANNEL__|fetch", "ran __HALYX_CHANNEL__/fetch"},
      {remote, "main", "plugin:__HALYX_CHANNEL__|fetch ",
       "Command plugin:__HALYX_CHANNEL__|fetch  not allowed by ACL"},
      {"halyx://localhost/any/path", "main", "plugin:app|version", "ran app/version"},
      {"halyx://other/", "main", "plugin:app|version",
       "Command plugin:app|version not allowed by ACL"},
      {"halyx://other/", "main", "plugin:app|version",
       "Command plugin:app|version not allowed by ACL", std::nullopt},
      {"halyx://other/", "main", "plugin:app|version", "ran app/version", "halyx://other"},
  };
  const auto policy = program_policy();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " from " + c.page + " in " + c.window);
    LocalPageRule rule{std::nullopt};
    if (c.base) {
      rule.base_address = parse(*c.base);
    }
    const url::Url page = parse(c.page);
    // The same label serves as window and web view, so these cases cannot tell the two apart. That
    // distinction is covered by the tests of the policy lookup.
    const Decision decision =
        decide(AuthorizationInput{c.command, page, c.window, c.window}, rule, *policy);
    EXPECT_EQ(page_receives(decision), c.receives);
  }
}

TEST(Authorization, EveryTrayCommandPassesTheCheckButFindsNoModule) {
  const auto policy = program_policy();
  const LocalPageRule rule{parse(kFrontEnd)};
  const url::Url page = parse(kFrontEnd);
  for (const char* command :
       {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template",
        "set_icon_with_as_template", "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path",
        "set_title", "set_tooltip", "set_visible"}) {
    const std::string whole = std::string("plugin:tray|") + command;
    const Decision decision =
        decide(AuthorizationInput{whole, page, "main", "main"}, rule, *policy);
    // Whole decisions are compared, so both the kind of result and its text must match. A refusal
    // by the policy would have a different text and fail here.
    EXPECT_EQ(decision, Decision(Refused{"plugin tray not found"})) << whole;
  }
}

TEST(Authorization, ModuleReceivesTheBareCommandName) {
  const auto policy = program_policy();
  const LocalPageRule rule{parse(kFrontEnd)};
  const url::Url page = parse(kFrontEnd);
  // The policy is asked about the full "plugin:window|inner_size", but the decision carries the
  // two parts separately, so a module never has to strip the prefix.
  const Decision decision =
      decide(AuthorizationInput{"plugin:window|inner_size", page, "main", "main"}, rule, *policy);
  const auto* to_module = std::get_if<ToModule>(&decision);
  ASSERT_NE(to_module, nullptr);
  EXPECT_EQ(to_module->module, "window");
  EXPECT_EQ(to_module->command, "inner_size");
}

TEST(Authorization, ApplicationManifestSubjectsLocalApplicationCommandsToTheCheck) {
  definition::PolicyTables tables;
  // With this flag off, a local page's application command goes straight to the application, as
  // "foo" does in the table of cases above. With it on, the command needs an allow entry under its
  // bare name.
  tables.has_app_policy = true;
  tables.allow["foo"] = {definition::CommandGrant{definition::OriginContext::local(),
                                                  {definition::LabelPattern::parse("main").value()},
                                                  {},
                                                  std::nullopt}};
  const AccessPolicy policy(definition::PermissionCatalogue{}, std::move(tables));
  const LocalPageRule rule{parse(kFrontEnd)};
  const url::Url page = parse(kFrontEnd);

  const Decision granted = decide(AuthorizationInput{"foo", page, "main", "main"}, rule, policy);
  ASSERT_TRUE(std::holds_alternative<ToApplication>(granted));
  // "bar" differs from "foo" only in having no entry, so the refusal comes from the missing grant
  // and not from the page or the window.
  EXPECT_EQ(decide(AuthorizationInput{"bar", page, "main", "main"}, rule, policy),
            Decision(Refused{"Command bar not allowed by ACL"}));
}

TEST(Authorization, RefusalTexts) {
  EXPECT_EQ(not_allowed_text("plugin:a|b"), "Command plugin:a|b not allowed by ACL");
  EXPECT_EQ(module_not_found_text("tray"), "plugin tray not found");
  EXPECT_EQ(command_not_found_text("activity_name"), "Command activity_name not found");
  // The command text and the channel module's name are separate constants and must stay in step,
  // because the fetch command is recognised by its full text and then routed by the module name
  // inside it.
  EXPECT_EQ(protocol::kFetchChannelCommand, "plugin:__HALYX_CHANNEL__|fetch");
}

}  // namespace
}  // namespace quarnel::bridge
