#pragma once
// The access decision for one page command: classify the calling page, look the command up in
// the access policy, and refuse it or name who serves it.
//
// Where this sits on a request's road: the dispatcher compares the request's invoke key first (a
// request with a wrong key is dropped there, unanswered); then authorize() decides; then the
// dispatcher hands the request to the module or the application handler, or answers
// the refusal text as the call's error.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/url/url.h"
#include "bridge/command_route.h"
#include "definition/access_policy.h"

namespace quarnel::bridge {

// Whether `page` counts as local. Tried in order:
//   1. scheme "halyx" with the domain "localhost" (the domain of "halyx://localhost");
//   2. same scheme, host and port as `base_address` (a default port written or omitted compares
//      equal), whatever the path; nullptr stands for "halyx://localhost"; a base with an opaque
//      path fails this test.
bool is_local_address(const url::Url& page, const url::Url* base_address);

// What makes a page local for this application.
struct LocalPageRule {
  // The production front-end address when the definition gives the front end as an address;
  // nullopt otherwise (then "halyx://localhost" serves as the base).
  std::optional<url::Url> base_address;
};

// Local, or remote with a copy of the page address.
definition::PageOrigin classify_page(const url::Url& page, const LocalPageRule& rule);

// A module command split into its module name and command name.
struct ModuleCommand {
  std::string_view module;
  std::string_view command;  // empty when the string has no "|"
};

// "plugin:<module>|<command>[|ignored...]" gives the first two "|"-separated pieces after the
// "plugin:" prefix; any other string is an application command (nullopt).
std::optional<ModuleCommand> split_command(std::string_view command);

// Page-facing refusal texts.
std::string not_allowed_text(std::string_view whole_command);  // "Command X not allowed by ACL"
std::string module_not_found_text(std::string_view module);    // "plugin X not found"
std::string command_not_found_text(std::string_view command);  // "Command X not found"

// One request as the dispatcher hands it on after testing its invoke key.
struct AuthorizationInput {
  std::string_view command;  // the whole command string as sent
  const url::Url& page_address;
  std::string_view window_label;   // label of the window holding the web view, read now
  std::string_view webview_label;  // label of the web view that received the request
};

struct Refused {
  std::string text;
  friend bool operator==(const Refused&, const Refused&) = default;
};

// To the module `module`, with the bare command name. If the module does not serve `command`,
// the dispatcher answers command_not_found_text(command).
struct ToModule {
  std::string module;
  std::string command;
  friend bool operator==(const ToModule&, const ToModule&) = default;
};

// To the application's own command handler, with the whole command string. This program serves
// no application commands, so the handler answers command_not_found_text(command).
struct ToApplication {
  std::string command;
  friend bool operator==(const ToApplication&, const ToApplication&) = default;
};

using Decision = std::variant<Refused, ToModule, ToApplication>;

// Decides one request, whose command key `route` resolved (ModuleRegistry::route):
//   1. classify the page (local or remote);
//   2. the check applies to module commands, to remote pages and when the policy has an
//      application manifest, but never to protocol::kFetchChannelCommand; if it applies and the
//      policy has no grant for the whole command string with the window and web-view labels,
//      refuse with not_allowed_text;
//   3. a module command goes to its module if one of that name is registered, else is refused
//      with module_not_found_text; any other command goes to the application.
Decision authorize(const AuthorizationInput& input, const CommandRoute& route,
                   const LocalPageRule& rule, const definition::AccessPolicy& policy);

}  // namespace quarnel::bridge
