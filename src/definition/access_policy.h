#pragma once
// The access policy: resolved allow and deny tables of command grants, and the lookup that
// decides which grants cover one page command.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "base/expected.h"
#include "base/url/url.h"
#include "base/url/url_pattern.h"
#include "definition/permission_catalogue.h"

namespace quarnel::definition {

// A shell-style wildcard pattern over a whole window or web-view label: "*" any run of
// characters, "?" one character, bracket classes, "\" escaping the next character. Matching is
// POSIX fnmatch with flags 0: case-sensitive, and neither "/" nor a leading "." is special.
//
// fnmatch quietly treats malformed patterns as literals or as matching nothing, so parse()
// checks the syntax itself and rejects:
//   - a "\" with nothing after it;
//   - a "[" whose bracket expression is never closed by "]" (a "]" right after "[", "[!" or "[^"
//     is a member, not the end);
//   - inside brackets, a "[:" without ":]" or naming no POSIX class, and a "[=" / "[." that does
//     not hold exactly one character before "=]" / ".]";
//   - a NUL byte (fnmatch would stop reading there).
class LabelPattern {
 public:
  static Expected<LabelPattern> parse(std::string_view text);

  bool matches(std::string_view label) const;
  const std::string& text() const { return text_; }

  friend bool operator==(const LabelPattern&, const LabelPattern&) = default;

 private:
  explicit LabelPattern(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// The calling page as far as the policy is concerned: local, or remote with its own copy of
// the page address.
class PageOrigin {
 public:
  static PageOrigin local() { return PageOrigin(std::nullopt); }
  static PageOrigin remote(url::Url address) { return PageOrigin(std::move(address)); }

  bool is_local() const { return !address_.has_value(); }
  // The page address of a remote origin; nullptr for a local one.
  const url::Url* remote_address() const { return address_ ? &*address_ : nullptr; }

 private:
  explicit PageOrigin(std::optional<url::Url> address) : address_(std::move(address)) {}
  std::optional<url::Url> address_;
};

// Which calling pages a grant covers: local pages, or remote pages whose address a URL pattern
// accepts. The pattern's text is kept for comparison and messages.
class OriginContext {
 public:
  static OriginContext local() { return OriginContext(); }
  // Fails when `pattern` is not a valid URL pattern.
  static Expected<OriginContext> remote(std::string_view pattern);

  bool is_local() const { return !remote_.has_value(); }
  // The remote pattern's text; nullptr for a local context.
  const std::string* remote_pattern() const { return remote_ ? &remote_->text : nullptr; }

  // Local matches local; remote matches a remote page whose address the pattern accepts.
  bool matches(const PageOrigin& page) const;

  friend bool operator==(const OriginContext& a, const OriginContext& b);

 private:
  struct Remote {
    std::string text;
    url::UrlPattern pattern;
  };
  OriginContext() = default;
  explicit OriginContext(Remote remote) : remote_(std::move(remote)) {}
  std::optional<Remote> remote_;
};

// One resolved allowance or denial of one command.
struct CommandGrant {
  OriginContext origin = OriginContext::local();
  std::vector<LabelPattern> windows;   // window label patterns
  std::vector<LabelPattern> webviews;  // web-view label patterns
  std::optional<std::uint64_t> scope;  // key into the command-scope table

  // Whether the web-view label matches a web-view pattern or the window label a window pattern.
  bool covers_labels(std::string_view window_label, std::string_view webview_label) const;

  friend bool operator==(const CommandGrant&, const CommandGrant&) = default;
};

// Allowed and denied scope values of one scope.
struct ScopeValues {
  std::vector<boost::json::value> allow;
  std::vector<boost::json::value> deny;

  friend bool operator==(const ScopeValues&, const ScopeValues&) = default;
};

// The grants one lookup kept. They point into the policy's tables, which never change and live
// as long as the policy.
using GrantList = std::vector<const CommandGrant*>;

// Command key -> grants in resolution order. Keys compare byte for byte.
using GrantTable = std::map<std::string, std::vector<CommandGrant>, std::less<>>;

// The result of resolving the capability grants against the catalogue.
struct PolicyTables {
  GrantTable allow;
  GrantTable deny;
  std::map<std::uint64_t, ScopeValues> command_scopes;
  std::map<std::string, ScopeValues, std::less<>> global_scopes;  // by module name
  // True only when the application declares a permission manifest for its own commands.
  bool has_app_policy = false;
};

// Holds the catalogue and the resolved tables for the life of the process. Nothing is written
// after construction, so lookups from any thread need no lock.
class AccessPolicy {
 public:
  AccessPolicy(PermissionCatalogue catalogue, PolicyTables tables);
  AccessPolicy(const AccessPolicy&) = delete;
  AccessPolicy& operator=(const AccessPolicy&) = delete;

  // The grants that let the page call `command_key` from the given window and web view, in
  // table order; nullopt when the command is refused:
  //   1. a deny entry whose origin matches the page refuses, whatever the labels;
  //   2. otherwise the allow entries under exactly `command_key` whose origin matches and whose
  //      web-view or window patterns match the labels are kept; none kept refuses.
  std::optional<GrantList> lookup_grants(std::string_view command_key,
                                         std::string_view window_label,
                                         std::string_view webview_label,
                                         const PageOrigin& page) const;

  bool has_app_policy() const { return tables_.has_app_policy; }
  const PermissionCatalogue& catalogue() const { return catalogue_; }

 private:
  const PermissionCatalogue catalogue_;
  const PolicyTables tables_;
};

}  // namespace quarnel::definition
