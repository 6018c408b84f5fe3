#pragma once
// Where the web engine keeps the application's website data, the one-time move of data that
// earlier builds left in folders of a fixed older name, and the private modes of those folders.
#include <filesystem>
#include <string_view>

namespace quarnel::platform {

struct WebsiteDataFolders {
  std::filesystem::path data;   // cookies, local storage, IndexedDB, service workers
  std::filesystem::path cache;  // the HTTP cache
};

// The name under both base folders where earlier builds kept the website data. It is fixed, not
// taken from the running program, so that a renamed or another program never moves a folder
// that is not this application's.
inline constexpr std::string_view kLegacyFolderName = "quarnel";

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

// Makes `folder` and every missing folder above it, each created with mode 0700, and sets
// `folder` itself (when it is a folder, not a link) to 0700: what the application writes there
// is the user's alone. False when `folder` is not a folder afterwards.
bool make_private_folder(const std::filesystem::path& folder);

// The application's folders named `name` under the two bases: the data of the legacy folders
// under the same bases moved in (once), then both made private. What the engine is given.
WebsiteDataFolders prepare_website_data_folders(const std::filesystem::path& data_base,
                                                const std::filesystem::path& cache_base,
                                                std::string_view name);

}  // namespace quarnel::platform
