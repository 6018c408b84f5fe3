#include "platform/website_data_folders.h"

#include <system_error>

namespace quarnel::platform {

WebsiteDataFolders website_data_folders(const std::filesystem::path& data_base,
                                        const std::filesystem::path& cache_base,
                                        std::string_view name) {
  return {data_base / name, cache_base / name};
}

bool is_folder_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool adopt_legacy_folder(const std::filesystem::path& legacy,
                         const std::filesystem::path& current) {
  std::error_code error;
  if (legacy == current ||
      !std::filesystem::is_directory(std::filesystem::symlink_status(legacy, error))) {
    return false;
  }
  // Once moved, or when the new folder was made first, the old one is left alone: data is
  // never merged or overwritten.
  if (std::filesystem::exists(std::filesystem::symlink_status(current, error))) {
    return false;
  }
  std::filesystem::create_directories(current.parent_path(), error);
  error.clear();
  // A rename within one base folder: the data moves whole or not at all.
  std::filesystem::rename(legacy, current, error);
  return !error;
}

}  // namespace quarnel::platform
