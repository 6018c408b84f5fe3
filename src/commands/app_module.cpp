#include "commands/app_module.h"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include "commands/bundle_marker.h"
#include "commands/command_table.h"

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
using bridge::Invocation;
using Answers = AppModule::Answers;

std::string json_string(std::string_view text) {
  return json::serialize(json::string_view(text.data(), text.size()));
}

Answers answers_of(const AppFacts& facts) {
  const auto type = bundle_type_from_marker(stored_bundle_marker());
  return {json_string(facts.name), json_string(facts.version), json_string(facts.identifier),
          json_string(kShellVersion), type ? json_string(*type) : "null"};
}

// The answer under `text`, a member of the answers.
template <std::string Answers::*text>
bridge::JsonText fact(const Answers& answers, Invocation&) {
  return {answers.*text};
}

json::value supports_multiple_windows(const Answers&, Invocation&) {
  return true;
}

constexpr RunsOn kHere = RunsOn::dispatch_thread;

constexpr Command<const Answers> kCommands[] = {
    {"name", kHere, answered<fact<&Answers::name>>},
    {"version", kHere, answered<fact<&Answers::version>>},
    {"identifier", kHere, answered<fact<&Answers::identifier>>},
    {"halyx_version", kHere, answered<fact<&Answers::shell_version>>},
    {"bundle_type", kHere, answered<fact<&Answers::bundle_type>>},
    {"supports_multiple_windows", kHere, answered<supports_multiple_windows>},
};

}  // namespace

AppModule::AppModule(AppFacts facts) : answers_(answers_of(facts)) {}

bool AppModule::handle(std::string_view command, bridge::Invocation& call) {
  return route(kCommands, command, answers_, call);
}

}  // namespace quarnel::commands
