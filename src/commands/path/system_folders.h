#pragma once
// The folders of this machine and process, as the path commands see them.
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "commands/path/base_directory.h"

namespace quarnel::path {

// Reads the environment, the user database and the executable's location each time it is
// asked, so it always reflects the process's current state.
class SystemFolders final : public FolderSource {
 public:
  explicit SystemFolders(std::string bundle_identifier);

  // HOME when it is set and not empty, otherwise the current user's entry in the user database.
  std::optional<std::string> home_folder() const override;
  // TMPDIR when it is set and not empty, otherwise "/tmp".
  std::string temp_folder() const override;
  // The resource folder of the running executable (see resource_folder_for).
  Expected<std::string> resource_folder() const override;
  std::string bundle_identifier() const override { return bundle_identifier_; }

 private:
  std::string bundle_identifier_;
};

// The current user's home folder from the user database; nullopt when the user has no entry or
// the entry's home folder is empty.
std::optional<std::string> user_database_home();

// The resource folder for an executable at `executable_path`. A development build keeps its
// resources beside the executable, so when the executable's folder or that folder's parent holds
// a "CMakeCache.txt" file (a CMake build tree), the result is the executable's folder as it is.
// Otherwise it is "<executable folder>/../Resources" made canonical, which must be an existing
// folder; failures give the operating system's error text.
Expected<std::string> resource_folder_for(std::string_view executable_path);

// The process's current working folder. Fails with "failed to read current dir: " followed by
// the operating system's error text.
Expected<std::string> current_working_folder();

}  // namespace quarnel::path
