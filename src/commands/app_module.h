#pragma once
// The "app" module: facts about the application.
#include <optional>
#include <string>
#include <string_view>

#include "bridge/command_module.h"
#include "definition/app_definition.h"

namespace quarnel::commands {

// The package facts the module reports.
struct AppFacts {
  std::string name;        // "Quarnel"
  std::string version;     // "0.1.0"
  std::string identifier;  // "com.ostrel.quarnel"

  static AppFacts from_definition(const definition::AppDefinition& definition);
};

// The window shell's version that `halyx_version` reports.
inline constexpr std::string_view kShellVersion = "2.11.2";

// The packaging format named by a bundle-type marker: "__HALYX_BUNDLE_TYPE_VAR_" followed by
// DEB, RPM, APP, MSI or NSS gives "deb", "rpm", "appimage", "msi" or "nsis"; anything else
// (the marker as built ends in UNK) gives nullopt.
std::optional<std::string_view> bundle_type_from_marker(std::string_view marker);

// The 27-byte marker as it is stored in this executable (packaging tools overwrite it in
// place), up to its first NUL byte.
std::string stored_bundle_marker();

// Serves name, version, identifier, halyx_version, bundle_type (a string or null) and
// supports_multiple_windows (true); every other name, register_listener and remove_listener
// included, is not served. The answers are JSON texts written once, at construction.
class AppModule final : public bridge::CommandModule {
 public:
  explicit AppModule(AppFacts facts);

  std::string_view name() const override { return "app"; }
  bool handle(std::string_view command, bridge::Invocation& call) override;

  // The answers' JSON texts.
  struct Answers {
    std::string name;
    std::string version;
    std::string identifier;
    std::string shell_version;
    std::string bundle_type;
  };

 private:
  const Answers answers_;
};

}  // namespace quarnel::commands
