#pragma once
// Writes a package format into the bundle-type marker of an executable file, in place.
#include <filesystem>
#include <string_view>

#include "base/expected.h"

namespace quarnel::packaging {

// Finds the unset marker in `executable` and overwrites its last three bytes with `code` (DEB,
// RPM, APP, MSI or NSS), touching no other byte. Fails, and changes nothing, when the code is
// not one of those or the file holds the unset marker other than exactly once (a copy that
// was already marked, or a file that is not this program's executable).
Expected<void> write_bundle_code(const std::filesystem::path& executable, std::string_view code);

}  // namespace quarnel::packaging
