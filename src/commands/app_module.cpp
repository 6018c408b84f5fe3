#include "commands/app_module.h"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "commands/bundle_marker.h"

// The bundle-type marker. Packaging tools find the text in the executable and overwrite the
// last three bytes, so it must stay in the data as one array: `used` keeps it from being
// dropped, and reading it through a volatile pointer keeps the compiler from folding the
// comparison into the text as built.
extern "C" __attribute__((used)) volatile const char quarnel_bundle_type_marker[28] =
    "__HALYX_BUNDLE_TYPE_VAR_UNK";

static_assert(sizeof quarnel_bundle_type_marker == quarnel::commands::kBundleMarkerSize + 1);

namespace quarnel::commands {

AppFacts AppFacts::from_definition(const definition::AppDefinition& definition) {
  return {definition.package.name, definition.package.version.text(),
          definition.configuration.identifier};
}

std::optional<std::string_view> bundle_type_from_marker(std::string_view marker) {
  if (marker.size() != kBundleMarkerSize || !marker.starts_with(kBundleMarkerPrefix)) {
    return std::nullopt;
  }
  const std::string_view code = marker.substr(kBundleMarkerPrefix.size());
  for (const BundleFormat& format : kBundleFormats) {
    if (format.code == code) {
      return format.type;
    }
  }
  return std::nullopt;
}

std::string stored_bundle_marker() {
  const volatile char* stored = quarnel_bundle_type_marker;
  std::string marker;
  marker.reserve(sizeof quarnel_bundle_type_marker);
  for (std::size_t i = 0; i < sizeof quarnel_bundle_type_marker; ++i) {
    const char c = stored[i];
    if (c == '\0') {
      break;
    }
    marker.push_back(c);
  }
  return marker;
}

namespace {

namespace json = boost::json;

std::string json_string(std::string_view text) {
  return json::serialize(json::string_view(text.data(), text.size()));
}

}  // namespace

AppModule::AppModule(AppFacts facts)
    : name_json_(json_string(facts.name)),
      version_json_(json_string(facts.version)),
      identifier_json_(json_string(facts.identifier)),
      shell_version_json_(json_string(kShellVersion)) {
  const auto type = bundle_type_from_marker(stored_bundle_marker());
  bundle_type_json_ = type ? json_string(*type) : "null";
}

bool AppModule::handle(std::string_view command, bridge::Invocation& call) {
  const std::string* result = nullptr;
  if (command == "name") {
    result = &name_json_;
  } else if (command == "version") {
    result = &version_json_;
  } else if (command == "identifier") {
    result = &identifier_json_;
  } else if (command == "halyx_version") {
    result = &shell_version_json_;
  } else if (command == "bundle_type") {
    result = &bundle_type_json_;
  } else if (command == "supports_multiple_windows") {
    call.responder.respond(bridge::BridgeResponse::json_text("true"));
    return true;
  } else {
    return false;
  }
  call.responder.respond(bridge::BridgeResponse::json_text(*result));
  return true;
}

}  // namespace quarnel::commands
