// Shortcut texts from the page ("CmdOrCtrl+Shift+Z"): the parser, and for every text it takes,
// the three renderings the menus use. A rendering is a description for people, so it is not
// required to parse again.
#include <cstdint>
#include <string_view>

#include "commands/menu/accelerator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quarnel::commands::menu;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto accelerator = parse_accelerator(text);
  if (!accelerator) {
    return 0;
  }
  if (accelerator->key.empty()) {
    __builtin_trap();  // a shortcut always names its key
  }
  (void)key_equivalent(*accelerator);
  (void)keysym_name(*accelerator);
  (void)describe(*accelerator);
  return 0;
}
