/*
 * Finds the folder behind a base directory number and resolves a path below it. A number is first
 * checked and turned into a BaseDirectory, then resolve_base_directory asks the FolderSource for
 * the home, temporary or resource folder and adds the fixed levels. resolve_directory builds on
 * that and appends the caller's path. Only text is worked on here: no folder is created or checked
 * for existence.
 */
#include "commands/path/base_directory.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "commands/path/path_text.h"

namespace quarnel::path {
namespace {

// Must match the first and last values of BaseDirectory, which has to stay without gaps: the range
// check is all that guards the cast to the enum.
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
    // append_path lets an absolute text replace what came before, so each level must be relative
    // to stay below home.
    result = append_path(result, level);
  }
  return result;
}

// Rebuilds `path` as a relative path that cannot leave the folder it is appended to.
std::string resource_relative_path(std::string_view path) {
  // "../a/./b" becomes "_up_/a/b" and "/etc/x" becomes "_root_/etc/x". The result never starts
  // with "/", so appending it cannot replace the base folder.
  std::string result;
  for (const auto& component : split_components(path)) {
    switch (component.kind) {
      case ComponentKind::root:
        result = append_path(result, "_root_");
        break;
      case ComponentKind::current:
        break;
      case ComponentKind::parent:
        result = append_path(result, "_up_");
        break;
      case ComponentKind::name:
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
    case BaseDirectory::audio:
      return below_home(folders, {"Music"});
    case BaseDirectory::cache:
      return below_home(folders, {kCaches});
    // These three share one folder. With the home folder "/Users/me" each gives
    // "/Users/me/Library/Application Support".
    case BaseDirectory::config:
    case BaseDirectory::data:
    case BaseDirectory::local_data:
      return below_home(folders, {kApplicationSupport});
    case BaseDirectory::document:
      return below_home(folders, {"Documents"});
    case BaseDirectory::download:
      return below_home(folders, {"Downloads"});
    case BaseDirectory::picture:
      return below_home(folders, {"Pictures"});
    case BaseDirectory::public_:
      return below_home(folders, {"Public"});
    case BaseDirectory::video:
      return below_home(folders, {"Movies"});
    case BaseDirectory::resource:
      return folders.resource_folder();
    case BaseDirectory::temp:
      return folders.temp_folder();
    case BaseDirectory::app_config:
    case BaseDirectory::app_data:
    case BaseDirectory::app_local_data:
      // The identifier is a temporary string seen through a string_view. It lives until the end of
      // this return statement, by which time below_home has built its own string.
      return below_home(folders, {kApplicationSupport, folders.bundle_identifier()});
    case BaseDirectory::app_cache:
      return below_home(folders, {kCaches, folders.bundle_identifier()});
    case BaseDirectory::app_log:
      return below_home(folders, {"Library/Logs", folders.bundle_identifier()});
    case BaseDirectory::desktop:
      return below_home(folders, {"Desktop"});
    case BaseDirectory::font:
      return below_home(folders, {"Library/Fonts"});
    case BaseDirectory::home:
      // No levels, so the home folder comes back unchanged.
      return below_home(folders, {});
    // These kinds have no folder here and share the error below with home-based folders that lack
    // a home.
    case BaseDirectory::executable:
    case BaseDirectory::runtime:
    case BaseDirectory::template_:
      break;
  }
  return fail("unknown path");
}

Expected<std::string> resolve_directory(BaseDirectory directory,
                                        const std::optional<std::string>& path,
                                        const FolderSource& folders) {
  auto base = resolve_base_directory(directory, folders);
  // Must come before `*base` is read: a failure is returned with its own error, and without a path
  // the base folder is the whole answer.
  if (!base || !path) {
    return base;
  }
  // An empty path or "." is rebuilt to empty text, so "/r" comes back as "/r/".
  if (directory == BaseDirectory::resource) {
    return append_path(*base, resource_relative_path(*path));
  }
  // The path is joined as written, without normalizing: "a/../b" below "/h/Music" gives
  // "/h/Music/a/../b".
  return append_path(*base, *path);
}

}  // namespace quarnel::path
