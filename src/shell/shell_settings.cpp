/*
 * Makes settings that keep the member defaults except for a newly generated invoke key; a failed
 * generation returns its error.
 */
#include "shell/shell_settings.h"

#include "bridge/invoke_key.h"

namespace quarnel::shell {

Expected<ShellSettings> ShellSettings::create_default(platform::RandomSource& random) {
  auto key = bridge::generate_invoke_key(random);
  if (!key) {
    return fail(std::move(key).error());
  }
  ShellSettings settings;
  settings.invoke_key = std::move(*key);
  return settings;
}

}  // namespace quarnel::shell
