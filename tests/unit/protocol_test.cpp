// The wire names the pages and the native side agree on, and the fixed slot values the page
// scripts receive.
#include "bridge/protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace quarnel::bridge::protocol {
namespace {

// Pairs a constant with its literal spelling; the first field only labels a failure.
struct NameCase {
  std::string_view what;
  std::string_view name;
  std::string_view wire;
};

// The literals are typed out rather than built from other constants, so a changed constant fails
// here even if the constants derived from it change along with it. The fetch command, for
// instance, contains the channel module's name, and the callback opening contains the name of the
// internals global.
TEST(Protocol, WireNames) {
  const std::vector<NameCase> cases = {
      {"asset scheme", kAssetScheme, "halyx"},
      {"invoke scheme", kInvokeScheme, "ipc"},
      {"message handler", kMessageHandler, "ipc"},
      {"local origin", kLocalOrigin, "halyx://localhost"},
      {"invoke key header", kInvokeKeyHeader, "Halyx-Invoke-Key"},
      {"callback header", kCallbackHeader, "Halyx-Callback"},
      {"error header", kErrorHeader, "Halyx-Error"},
      {"channel id header", kChannelIdHeader, "Halyx-Channel-Id"},
      {"response header", kResponseHeader, "Halyx-Response"},
      {"invoke key member", kInvokeKeyMember, "__HALYX_INVOKE_KEY__"},
      {"channel argument prefix", kChannelArgPrefix, "__CHANNEL__:"},
      {"channel module", kChannelModuleName, "__HALYX_CHANNEL__"},
      {"fetch channel command", kFetchChannelCommand, "plugin:__HALYX_CHANNEL__|fetch"},
      {"internals global", kInternalsGlobal, "__HALYX_INTERNALS__"},
      {"run callback opening", kRunCallbackOpening, "window.__HALYX_INTERNALS__.runCallback("},
      {"listeners object", kListenersObjectName, "__internal_unstable_listeners_object_id__"},
      {"listeners function", kListenersFunctionName, "__internal_unstable_listeners_function_id__"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.name, c.wire) << c.what;
  }
}

// Each value is JSON text, so strings keep their double quotes: the scheme ipc is held as "ipc"
// with the quotes included. A value without them would land in a script as a bare identifier.
TEST(Protocol, SlotValuesAreTheJsonOfTheProtocolValues) {
  const std::vector<std::pair<std::string_view, std::string>> expected = {
      {"os_name", R"("macos")"},
      {"pattern", R"({"pattern":"brownfield"})"},
      {"path_separator", R"("/")"},
      {"path_delimiter", R"(":")"},
      {"fetch_channel_command", R"("plugin:__HALYX_CHANNEL__|fetch")"},
      {"listeners_function_name", R"("__internal_unstable_listeners_function_id__")"},
      {"listeners_object_name", R"("__internal_unstable_listeners_object_id__")"},
      {"invoke_scheme", R"("ipc")"},
      {"invoke_key_header", R"("Halyx-Invoke-Key")"},
      {"callback_header", R"("Halyx-Callback")"},
      {"error_header", R"("Halyx-Error")"},
      {"response_header", R"("Halyx-Response")"},
      {"byte_array_content_type", R"("application/x-byte-array")"},
      {"invoke_key_member", R"("__HALYX_INVOKE_KEY__")"},
  };
  // Collected into a vector rather than a map, so the order of the slots is checked too, and a
  // duplicate or additional slot makes the comparison fail.
  std::vector<std::pair<std::string_view, std::string>> slots;
  for (const SlotValue& slot : protocol_slots()) {
    slots.emplace_back(slot.name, slot.json);
  }
  EXPECT_EQ(slots, expected);
}

}  // namespace
}  // namespace quarnel::bridge::protocol
