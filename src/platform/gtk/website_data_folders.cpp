#include "platform/gtk/website_data_folders.h"

#include <sys/stat.h>

#include <cerrno>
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

bool make_private_folder(const std::filesystem::path& folder) {
  // One level at a time, so that every folder made here gets the mode (create_directories would
  // give the ones above the default mode).
  std::filesystem::path made;
  for (const auto& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
  }
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
    return false;
  }
  // A folder made by an earlier build (or moved in) may be open to others.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, error);
  return !error;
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
  make_private_folder(current.parent_path());
  // A rename within one base folder: the data moves whole or not at all.
  std::filesystem::rename(legacy, current, error);
  return !error;
}

WebsiteDataFolders prepare_website_data_folders(const std::filesystem::path& data_base,
                                                const std::filesystem::path& cache_base,
                                                std::string_view name) {
  const WebsiteDataFolders folders = website_data_folders(data_base, cache_base, name);
  adopt_legacy_folder(data_base / kLegacyFolderName, folders.data);
  adopt_legacy_folder(cache_base / kLegacyFolderName, folders.cache);
  // The engine makes what it needs below these with its own modes; the folders themselves keep
  // everyone else out of all of it.
  make_private_folder(folders.data);
  make_private_folder(folders.cache);
  return folders;
}

}  // namespace quarnel::platform
