// Window records in their JSON text form: any text through the record reader.
#include <cstdint>
#include <string_view>

#include "definition/window_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto settings = quarnel::definition::parse_window_settings(text);
  if (!settings && settings.error().empty()) {
    __builtin_trap();  // a refusal always says what was wrong
  }
  return 0;
}
