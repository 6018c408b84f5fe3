#include "commands/path/base_directory.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "commands/path/path_text.h"

namespace quarnel::path {
namespace {

constexpr std::int64_t kFirstNumber = 1;
constexpr std::int64_t kLastNumber = 23;

constexpr std::string_view kApplicationSupport = "Library/Application Support";
constexpr std::string_view kCaches = "Library/Caches";

// A folder below the home folder, or "unknown path" without one.
Expected<std::string> below_home(const FolderSource& folders,
                                 std::initializer_list<std::string_view> levels) {
  auto home = folders.home_folder();
  if (!home) {
    return fail("unknown path");
  }
  std::string result = std::move(*home);
  for (const auto level : levels) {
    result = append_path(result, level);
  }
  return result;
}

// Rebuilds `path` as a relative path that cannot leave the folder it is appended to.
std::string resource_relative_path(std::string_view path) {
  std::string result;
  for (const auto& component : split_components(path)) {
    switch (component.kind) {
      case ComponentKind::kRoot:
        result = append_path(result, "_root_");
        break;
      case ComponentKind::kCurrent:
        break;
      case ComponentKind::kParent:
        result = append_path(result, "_up_");
        break;
      case ComponentKind::kName:
        result = append_path(result, component.text);
        break;
    }
  }
  return result;
}

}  // namespace

Expected<BaseDirectory> base_directory_from_number(std::int64_t number) {
  if (number < kFirstNumber || number > kLastNumber) {
    std::string message = "invalid value: " + std::to_string(number) + ", expected one of: ";
    for (auto n = kFirstNumber; n <= kLastNumber; ++n) {
      if (n > kFirstNumber) {
        message += ", ";
      }
      message += std::to_string(n);
    }
    return fail(std::move(message));
  }
  return static_cast<BaseDirectory>(number);
}

Expected<std::string> resolve_base_directory(BaseDirectory directory, const FolderSource& folders) {
  switch (directory) {
    case BaseDirectory::kAudio:
      return below_home(folders, {"Music"});
    case BaseDirectory::kCache:
      return below_home(folders, {kCaches});
    case BaseDirectory::kConfig:
    case BaseDirectory::kData:
    case BaseDirectory::kLocalData:
      return below_home(folders, {kApplicationSupport});
    case BaseDirectory::kDocument:
      return below_home(folders, {"Documents"});
    case BaseDirectory::kDownload:
      return below_home(folders, {"Downloads"});
    case BaseDirectory::kPicture:
      return below_home(folders, {"Pictures"});
    case BaseDirectory::kPublic:
      return below_home(folders, {"Public"});
    case BaseDirectory::kVideo:
      return below_home(folders, {"Movies"});
    case BaseDirectory::kResource:
      return folders.resource_folder();
    case BaseDirectory::kTemp:
      return folders.temp_folder();
    case BaseDirectory::kAppConfig:
    case BaseDirectory::kAppData:
    case BaseDirectory::kAppLocalData:
      return below_home(folders, {kApplicationSupport, folders.bundle_identifier()});
    case BaseDirectory::kAppCache:
      return below_home(folders, {kCaches, folders.bundle_identifier()});
    case BaseDirectory::kAppLog:
      return below_home(folders, {"Library/Logs", folders.bundle_identifier()});
    case BaseDirectory::kDesktop:
      return below_home(folders, {"Desktop"});
    case BaseDirectory::kFont:
      return below_home(folders, {"Library/Fonts"});
    case BaseDirectory::kHome:
      return below_home(folders, {});
    case BaseDirectory::kExecutable:
    case BaseDirectory::kRuntime:
    case BaseDirectory::kTemplate:
      break;
  }
  return fail("unknown path");
}

Expected<std::string> resolve_directory(BaseDirectory directory,
                                        const std::optional<std::string>& path,
                                        const FolderSource& folders) {
  auto base = resolve_base_directory(directory, folders);
  if (!base || !path) {
    return base;
  }
  if (directory == BaseDirectory::kResource) {
    return append_path(*base, resource_relative_path(*path));
  }
  return append_path(*base, *path);
}

}  // namespace quarnel::path
