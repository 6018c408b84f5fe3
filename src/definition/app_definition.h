#pragma once
// The compiled-in description of the application, built once per launch.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/expected.h"
#include "base/url/url.h"
#include "definition/access_policy.h"
#include "definition/window_settings.h"
#include "platform/rgba_image.h"

namespace quarnel::definition {

// Files compiled into the program, keyed by relative path. This program ships none.
struct AssetSet {
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
};

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  static Expected<SemanticVersion> parse(std::string_view text);
  std::string text() const;
};

struct PackageFacts {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string unit_name;
};

struct SecuritySettings {
  std::optional<std::string> content_security_policy;
  std::optional<std::string> dev_content_security_policy;
  bool freeze_prototype = false;
  bool disable_policy_modification = false;
  std::vector<std::string> asset_scope;  // allowed paths of the local-file scheme
  bool asset_protocol_enabled = false;
  bool isolated_pattern = false;  // the page bridge runs without an isolation frame
  std::vector<std::string> capabilities;
  std::optional<std::map<std::string, std::string>> extra_headers;
};

struct AppSettings {
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  bool macos_private_api = false;
  bool global_page_api = false;
  bool desktop_app_id = false;
};

// The production front end: a web address here (a directory or a file list otherwise).
using FrontEnd = std::variant<url::Url, std::string, std::vector<std::string>>;

struct BuildAddresses {
  std::optional<url::Url> development_address;
  std::optional<FrontEnd> production_front_end;
  std::vector<std::string> extra_watched_folders;
  bool strip_unallowed_commands = false;
};

struct PackagingSettings {
  std::vector<std::string> icons;
  std::optional<std::string> rights_notice;
  std::optional<std::string> publisher;
};

struct AppConfiguration {
  std::optional<std::string> schema;
  std::optional<std::string> product_name;
  std::optional<std::string> main_executable_name;
  std::optional<std::string> version;
  std::string identifier;
  AppSettings app;
  BuildAddresses build;
  PackagingSettings packaging;
  std::map<std::string, std::string> extension_settings;
};

enum class BridgePattern { brownfield, isolation };

struct AppDefinition {
  AppConfiguration configuration;
  AssetSet assets;
  platform::RgbaImage default_window_icon;
  std::optional<std::vector<std::uint8_t>> app_icon;
  PackageFacts package;
  BridgePattern pattern = BridgePattern::brownfield;
  std::unique_ptr<AccessPolicy> access_policy;
  std::optional<std::vector<std::string>> extension_scripts;

  // The production front end when it is a web address.
  const url::Url* front_end_address() const;
};

// Builds the definition around the given asset set. `front_end` is the compiled-in address of
// the remote front end. Fails only on compiled-in data that does not parse.
Expected<AppDefinition> build_app_definition(AssetSet assets, std::string_view front_end);

}  // namespace quarnel::definition
