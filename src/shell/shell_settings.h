#pragma once
// The shell's settings before it runs, made first at start-up.
#include <string>

#include "base/expected.h"
#include "platform/secure_random.h"

namespace quarnel::shell {

struct ShellSettings {
  // The per-launch key that every bridge request must carry.
  std::string invoke_key;
  // The default application menu is installed when the definition gives no menu.
  bool default_menu = true;

  // The defaults; fails when the random source gives no bytes for the key.
  static Expected<ShellSettings> create_default(platform::RandomSource& random);
};

}  // namespace quarnel::shell
