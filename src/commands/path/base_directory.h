#pragma once
// The well-known folders that the page's `resolve_directory` command names by number, and how
// a path is resolved below them. The folder names follow the macOS layout under the home folder.
#include <cstdint>
#include <optional>
#include <string>

#include "base/expected.h"

namespace quarnel::path {

enum class BaseDirectory : std::uint8_t {
  audio = 1,
  cache = 2,
  config = 3,
  data = 4,
  local_data = 5,
  document = 6,
  download = 7,
  picture = 8,
  public_ = 9,
  video = 10,
  resource = 11,
  temp = 12,
  app_config = 13,
  app_data = 14,
  app_local_data = 15,
  app_cache = 16,
  app_log = 17,
  desktop = 18,
  executable = 19,
  font = 20,
  home = 21,
  runtime = 22,
  template_ = 23,
};

// Reads a base directory from its number. Anything outside 1..23 fails with
// "invalid value: <n>, expected one of: 1, 2, ..., 23" (the cause of an argument error).
Expected<BaseDirectory> base_directory_from_number(std::int64_t number);

// Where the folders come from. The system implementation lives in system_folders.h; tests
// supply their own.
class FolderSource {
 public:
  virtual ~FolderSource() = default;
  // The user's home folder, nullopt when there is none.
  virtual std::optional<std::string> home_folder() const = 0;
  // The temporary folder.
  virtual std::string temp_folder() const = 0;
  // The application's resource folder; the error is the operating system's error text.
  virtual Expected<std::string> resource_folder() const = 0;
  // The application's bundle identifier, the last level of the per-application folders.
  virtual std::string bundle_identifier() const = 0;
};

// The folder of a base directory alone. Fails with "unknown path" for executable, runtime and
// template, and for home-based folders when there is no home folder; the resource folder's
// failure is passed on as it is.
Expected<std::string> resolve_base_directory(BaseDirectory directory, const FolderSource& folders);

// The `resolve_directory` command. With `path`, the base folder gets `path` appended
// (an absolute `path` replaces it); for the resource folder, `path` is first rebuilt so that it
// stays below it: the root becomes "_root_", ".." becomes "_up_" and leading "." is dropped.
Expected<std::string> resolve_directory(BaseDirectory directory,
                                        const std::optional<std::string>& path,
                                        const FolderSource& folders);

}  // namespace quarnel::path
