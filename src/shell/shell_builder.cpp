/*
 * Makes a builder holding a newly generated invoke key, or passes on the error when no key could
 * be generated.
 */
#include "shell/shell_builder.h"

#include "bridge/invoke_key.h"

namespace quarnel::shell {

Expected<ShellBuilder> ShellBuilder::create_default(platform::RandomSource& random) {
  auto key = bridge::generate_invoke_key(random);
  if (!key) {
    return fail(std::move(key).error());
  }
  ShellBuilder builder;
  builder.invoke_key = std::move(*key);
  return builder;
}

}  // namespace quarnel::shell
