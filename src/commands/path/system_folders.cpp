/*
 * Finds the folders of this process by asking the system: environment variables, the user
 * database, the /proc/self/exe link and the working folder. SystemFolders::resource_folder first
 * finds the executable and then hands its path to resource_folder_for, which works from the path
 * it is given. Calls whose answer may not fit start with a guessed buffer size and double it until
 * it does. Nothing is cached; a missing home folder comes back as nullopt, while the other
 * failures carry the system's error text.
 */
#include "commands/path/system_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "commands/path/path_text.h"

namespace quarnel::path {
namespace {

// strerror_r comes in two shapes (XSI returns int, GNU returns the text); accept either.
[[maybe_unused]] std::string error_text_from(int result, const char* buffer) {
  return result == 0 ? std::string(buffer) : "Unknown error";
}
[[maybe_unused]] std::string error_text_from(const char* text, const char*) {
  return text;
}

// The return type of strerror_r picks the overload, so a build calls just one of the two. The GNU
// form may return a text that is not in `buffer`, so its returned pointer is what counts.
std::string error_text(int error) {
  char buffer[256] = {};
  return error_text_from(strerror_r(error, buffer, sizeof buffer), buffer);
}

// An environment variable that is set to a non-empty text.
std::optional<std::string> non_empty_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

// stat follows symbolic links, so a link to a regular file counts; a path that cannot be examined
// gives false, not an error.
bool is_regular_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder part of an absolute path ("/" for an entry directly in the root), by its text.
std::string folder_of(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    return ".";
  }
  // "/opt/app" gives "/opt". For "/app" the slash is at 0, so one character is kept and the result
  // is "/" instead of "".
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

Expected<std::string> executable_path() {
  std::vector<char> buffer(256);
  for (;;) {
    const auto length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) {
      return fail(error_text(errno));
    }
    // readlink cuts a long target without an error and adds no terminator. A length of 256 in a
    // 256-byte buffer may therefore be a cut path and is read again with 512; only a shorter
    // length proves the path is whole.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};

}  // namespace

SystemFolders::SystemFolders(std::string bundle_identifier)
    : bundle_identifier_(std::move(bundle_identifier)) {}

std::optional<std::string> SystemFolders::home_folder() const {
  if (auto home = non_empty_environment("HOME")) {
    return home;
  }
  return user_database_home();
}

std::string SystemFolders::temp_folder() const {
  // An empty TMPDIR names no folder, so it counts as unset. "/tmp" is the system's temporary
  // folder on Linux; there is no per-user one.
  return non_empty_environment("TMPDIR").value_or("/tmp");
}

Expected<std::string> SystemFolders::resource_folder() const {
  auto executable = executable_path();
  if (!executable) {
    return executable;
  }
  return resource_folder_for(*executable);
}

std::optional<std::string> user_database_home() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when there is no fixed limit. Either size is only a first guess, since ERANGE
  // below doubles it.
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
  passwd entry{};
  passwd* found = nullptr;
  for (;;) {
    const int result = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (result == ERANGE) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (result != 0 || found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
      return std::nullopt;
    }
    // The texts of `entry` lie inside `buffer`, so the folder is copied out before the buffer goes
    // away.
    return std::string(found->pw_dir);
  }
}

Expected<std::string> resource_folder_for(std::string_view executable_path) {
  auto folder = folder_of(executable_path);
  // For "/opt/x/bin/app" this looks for "/opt/x/bin/CMakeCache.txt" and then
  // "/opt/x/CMakeCache.txt"; with neither, "/opt/x/bin/../Resources" becomes "/opt/x/Resources".
  if (is_regular_file(append_path(folder, "CMakeCache.txt")) ||
      is_regular_file(append_path(folder_of(folder), "CMakeCache.txt"))) {
    return folder;
  }
  const auto resources = append_path(folder, "../Resources");
  // With a null second argument realpath allocates the result with malloc, hence FreeDeleter. It
  // fails when the path does not exist.
  std::unique_ptr<char, FreeDeleter> canonical(::realpath(resources.c_str(), nullptr));
  if (!canonical) {
    return fail(error_text(errno));
  }
  struct stat info {};
  if (::stat(canonical.get(), &info) != 0) {
    return fail(error_text(errno));
  }
  // stat has succeeded here, so errno holds no reason and the error is named directly.
  if (!S_ISDIR(info.st_mode)) {
    return fail(error_text(ENOTDIR));
  }
  return std::string(canonical.get());
}

Expected<std::string> current_working_folder() {
  std::vector<char> buffer(256);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      return std::string(buffer.data());
    }
    if (errno != ERANGE) {
      return fail("failed to read current dir: " + error_text(errno));
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace quarnel::path
