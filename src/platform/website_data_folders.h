#pragma once
// Where the web engine keeps the application's website data, and the one-time move of data that
// earlier builds left in folders named after the program.
#include <filesystem>
#include <string_view>

namespace quarnel::platform {

struct WebsiteDataFolders {
  std::filesystem::path data;   // cookies, local storage, IndexedDB, service workers
  std::filesystem::path cache;  // the HTTP cache
};

// The folders named `name` under the per-user data and cache base folders.
WebsiteDataFolders website_data_folders(const std::filesystem::path& data_base,
                                        const std::filesystem::path& cache_base,
                                        std::string_view name);

// Whether `name` can name a folder directly under a base folder: not empty, not "." or "..",
// without a slash or a NUL.
bool is_folder_name(std::string_view name);

// Moves the folder `legacy` to `current` when `legacy` is a folder (not a link) and nothing
// exists at `current` yet; in every other case both stay as they are. True when it moved.
bool adopt_legacy_folder(const std::filesystem::path& legacy, const std::filesystem::path& current);

}  // namespace quarnel::platform
