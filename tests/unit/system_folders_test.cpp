/*
 * Checks how the home, temporary, resource and working folders are found from environment
 * variables, the user database and the executable's path. The helper classes change the
 * environment, the disk or the working folder and undo it in their destructors. Those changes
 * affect the whole process, so the tests must not run side by side in one process. Destruction
 * runs in reverse order, so a TempFolder is declared before the ScopedWorkingFolder that enters
 * it: the test leaves the folder before it is deleted.
 */
#include "commands/path/system_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace quarnel::path {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
 public:
  // A null value clears the variable, while "" sets it to empty; the tests need both. Only the
  // pointer to the name is kept, so the name must outlive the object, as a literal does.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // Copied into a string, because the pointer from getenv may become invalid when the variable
      // is changed below.
      old_ = old;
    }
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    // An empty old_ means the variable was not set before, which differs from set to "", so it is
    // removed again.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would put the old value back a second time, possibly over a later change.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A fresh folder under the system temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the X characters in place, so the string must be writable and afterwards
    // holds the real name.
    std::string pattern = (fs::temp_directory_path() / "quarnel-path-XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    // Resolves links in the temporary folder's own path. The tests compare with canonical results,
    // which would differ if that path went through a link.
    path_ = fs::canonical(pattern);
  }
  ~TempFolder() {
    std::error_code ignored;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& path() const { return path_; }

  // Creates an empty file, with its folders.
  fs::path file(const std::string& relative) const {
    const auto full = path_ / relative;
    fs::create_directories(full.parent_path());
    std::ofstream(full).put('\n');
    return full;
  }
  fs::path folder(const std::string& relative) const {
    const auto full = path_ / relative;
    fs::create_directories(full);
    return full;
  }

 private:
  fs::path path_;
};

// Changes the working folder for one test and changes it back afterwards.
class ScopedWorkingFolder {
 public:
  // The old folder is read in the initializer, before the body changes it.
  explicit ScopedWorkingFolder(const fs::path& folder) : old_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedWorkingFolder() { fs::current_path(old_); }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  fs::path old_;
};

// Works out the expected home folder independently of the tested code. The text is copied, because
// getpwuid returns storage that a later call may overwrite.
std::optional<std::string> home_from_getpwuid() {
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0') {
    return std::nullopt;
  }
  return std::string(entry->pw_dir);
}

TEST(SystemFolders, HomeComesFromTheEnvironment) {
  const ScopedEnvironment home("HOME", "/custom/home");
  EXPECT_EQ(SystemFolders("id").home_folder(), "/custom/home");
}

TEST(SystemFolders, EmptyOrMissingHomeFallsBackToTheUserDatabase) {
  const auto expected = home_from_getpwuid();
  EXPECT_EQ(user_database_home(), expected);
  {
    // An empty HOME must act like a missing one. Each block restores the variable at its end, so
    // the cases do not affect each other.
    const ScopedEnvironment home("HOME", "");
    EXPECT_EQ(SystemFolders("id").home_folder(), expected);
  }
  {
    const ScopedEnvironment home("HOME", nullptr);
    EXPECT_EQ(SystemFolders("id").home_folder(), expected);
  }
}

TEST(SystemFolders, TempComesFromTmpdirWhenSetAndNotEmpty) {
  {
    const ScopedEnvironment tmpdir("TMPDIR", "/my/tmp");
    EXPECT_EQ(SystemFolders("id").temp_folder(), "/my/tmp");
  }
  {
    const ScopedEnvironment tmpdir("TMPDIR", "");
    EXPECT_EQ(SystemFolders("id").temp_folder(), "/tmp");
  }
  {
    const ScopedEnvironment tmpdir("TMPDIR", nullptr);
    EXPECT_EQ(SystemFolders("id").temp_folder(), "/tmp");
  }
}

TEST(SystemFolders, KeepsTheBundleIdentifier) {
  EXPECT_EQ(SystemFolders("com.ostrel.quarnel").bundle_identifier(), "com.ostrel.quarnel");
}

TEST(SystemFolders, ResourceFolderIsTheCanonicalResourcesBesideTheExecutableFolder) {
  const TempFolder temp;
  temp.file("Bundle.app/Contents/MacOS/quarnel");
  const auto resources = temp.folder("Bundle.app/Contents/Resources");
  fs::create_directory_symlink(temp.path() / "Bundle.app/Contents", temp.path() / "link");

  auto direct = resource_folder_for((temp.path() / "Bundle.app/Contents/MacOS/quarnel").string());
  ASSERT_TRUE(direct.has_value()) << direct.error();
  EXPECT_EQ(*direct, resources.string());

  // The path goes through a link, yet the answer must be the real folder, equal to the direct one.
  auto through_link = resource_folder_for((temp.path() / "link/MacOS/quarnel").string());
  ASSERT_TRUE(through_link.has_value()) << through_link.error();
  EXPECT_EQ(*through_link, resources.string());
}

TEST(SystemFolders, MissingResourceFolderGivesTheSystemErrorText) {
  const TempFolder temp;
  const auto executable = temp.file("Bundle.app/Contents/MacOS/quarnel");
  auto missing = resource_folder_for(executable.string());
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), "No such file or directory");

  // A plain file now takes the name of the wanted folder, so the lookup finds something but fails
  // with the other system error.
  temp.file("Bundle.app/Contents/Resources");
  auto not_a_folder = resource_folder_for(executable.string());
  ASSERT_FALSE(not_a_folder.has_value());
  EXPECT_EQ(not_a_folder.error(), "Not a directory");
}

TEST(SystemFolders, DevelopmentBuildUsesTheExecutableFolder) {
  const TempFolder temp;
  // This file marks a CMake build tree, which switches the lookup from the bundle layout to the
  // executable's own folder.
  temp.file("build/CMakeCache.txt");
  temp.folder("Resources");  // would be picked for a bundle layout; a build tree ignores it
  temp.file("build/quarnel");
  temp.file("build/tests/quarnel_unit_tests");
  const auto build = temp.path() / "build";

  auto top = resource_folder_for((build / "quarnel").string());
  ASSERT_TRUE(top.has_value()) << top.error();
  EXPECT_EQ(*top, build.string());

  // The marker is one level up here. It only shows that this is a build tree: the result is
  // build/tests, not build.
  auto nested = resource_folder_for((build / "tests/quarnel_unit_tests").string());
  ASSERT_TRUE(nested.has_value()) << nested.error();
  EXPECT_EQ(*nested, (build / "tests").string());
}

TEST(SystemFolders, BuildMarkerMustBeAFileAtMostOneLevelUp) {
  const TempFolder temp;
  temp.folder("a/CMakeCache.txt");  // a folder, not a file
  temp.file("b/CMakeCache.txt");    // two levels above the executable's folder
  auto marker_folder = resource_folder_for((temp.path() / "a/quarnel").string());
  ASSERT_FALSE(marker_folder.has_value());
  // The executable's folder is b/x/y; one level up is b/x, but the marker is in b. The bundle
  // layout is tried instead, and it has no Resources folder.
  auto too_far = resource_folder_for((temp.path() / "b/x/y/quarnel").string());
  ASSERT_FALSE(too_far.has_value());
  EXPECT_EQ(too_far.error(), "No such file or directory");
}

TEST(SystemFolders, RunningTestBinaryIsInADevelopmentBuild) {
  // The test binary sits in the tests/ folder of a CMake build tree.
  const auto executable_folder = fs::read_symlink("/proc/self/exe").parent_path();
  auto resources = SystemFolders("id").resource_folder();
  ASSERT_TRUE(resources.has_value()) << resources.error();
  EXPECT_EQ(*resources, executable_folder.string());
}

TEST(SystemFolders, WorkingFolderIsTheCurrentFolder) {
  const TempFolder temp;
  const ScopedWorkingFolder inside(temp.path());
  auto folder = current_working_folder();
  ASSERT_TRUE(folder.has_value()) << folder.error();
  // The system reports the working folder with links resolved, so this relies on TempFolder's
  // canonical path.
  EXPECT_EQ(*folder, temp.path().string());
}

TEST(SystemFolders, RemovedWorkingFolderFailsWithTheSystemErrorText) {
  const TempFolder temp;
  const auto doomed = temp.folder("doomed");
  const ScopedWorkingFolder inside(doomed);
  // Linux allows the removal of an empty folder that is still some process's working folder;
  // asking for its path then fails.
  fs::remove(doomed);
  auto folder = current_working_folder();
  ASSERT_FALSE(folder.has_value());
  EXPECT_EQ(folder.error(), "failed to read current dir: No such file or directory");
}

}  // namespace
}  // namespace quarnel::path
