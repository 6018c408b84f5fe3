/*
 * Checks where website data and cache folders go, how a folder under the old name is moved to the
 * new one, and which permissions the results have. `adopt_legacy_folder` and `make_private_folder`
 * are tested on their own first, then together through `prepare_website_data_folders`. Tests that
 * touch the disk work inside `TemporaryFolder` objects, and the `write` and `read` helpers show
 * whether contents survived.
 */
#include "platform/gtk/website_data_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quarnel::platform {
namespace {

namespace fs = std::filesystem;

// Owns a new, uniquely named folder for one test and removes it with all its contents when it goes
// out of scope, also when an ASSERT leaves the test early.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // `mkdtemp` replaces the X characters in place, so it needs a writable string rather than a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "quarnel-data-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    // The overload taking an error code keeps a failed removal from throwing out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Creates the parent folders first, since opening a stream does not. The temporary stream is
// closed at the end of its statement, so the text is in the file before the test goes on.
void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A missing file reads as an empty string, so the comparison with the expected text fails instead
// of an exception being thrown.
std::string read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WebsiteDataFolders, NamedByTheIdentifierUnderEachBase) {
  const auto folders = website_data_folders("/home/a/.local/share", "/home/a/.cache", "com.x.y");
  EXPECT_EQ(folders.data, fs::path("/home/a/.local/share/com.x.y"));
  EXPECT_EQ(folders.cache, fs::path("/home/a/.cache/com.x.y"));
}

TEST(WebsiteDataFolders, FolderNames) {
  // A valid name is exactly one path component, so separators, "." and ".." are refused. The last
  // row gives its length of 3 explicitly, because a plain literal would end at the zero byte and
  // pass as "a".
  const struct {
    std::string_view name;
    bool valid;
  } cases[] = {{"com.ostrel.quarnel", true},
               {"quarnel", true},
               {"", false},
               {".", false},
               {"..", false},
               {"a/b", false},
               {"/", false},
               {std::string_view("a\0b", 3), false}};
  for (const auto& c : cases) {
    EXPECT_EQ(is_folder_name(c.name), c.valid) << c.name;
  }
}

TEST(WebsiteDataFolders, TheOldFolderMovesAcrossWhole) {
  TemporaryFolder base;
  write(base.path() / "quarnel" / "localstorage" / "one.sqlite3", "stored");
  const fs::path current = base.path() / "com.ostrel.quarnel";
  EXPECT_TRUE(adopt_legacy_folder(base.path() / "quarnel", current));
  EXPECT_EQ(read(current / "localstorage" / "one.sqlite3"), "stored");
  EXPECT_FALSE(fs::exists(base.path() / "quarnel"));
  // Once moved, a second start finds nothing to move.
  EXPECT_FALSE(adopt_legacy_folder(base.path() / "quarnel", current));
  EXPECT_EQ(read(current / "localstorage" / "one.sqlite3"), "stored");
}

// Two levels above the target, "new" and "new/base", do not exist yet. A rename alone would fail
// there, so the move has to create them.
TEST(WebsiteDataFolders, TheMoveCreatesAMissingBaseFolder) {
  TemporaryFolder old_base;
  TemporaryFolder root;
  write(old_base.path() / "quarnel" / "file", "x");
  const fs::path current = root.path() / "new" / "base" / "com.ostrel.quarnel";
  EXPECT_TRUE(adopt_legacy_folder(old_base.path() / "quarnel", current));
  EXPECT_EQ(read(current / "file"), "x");
}

// Existing data wins: when the target is already there, both folders stay as they are and nothing
// is merged.
TEST(WebsiteDataFolders, NothingMovesOntoExistingDataOrFromWhatIsNotAFolder) {
  TemporaryFolder base;
  const fs::path current = base.path() / "com.ostrel.quarnel";
  write(base.path() / "quarnel" / "old", "old");
  write(current / "new", "new");
  EXPECT_FALSE(adopt_legacy_folder(base.path() / "quarnel", current));
  EXPECT_EQ(read(base.path() / "quarnel" / "old"), "old");
  EXPECT_EQ(read(current / "new"), "new");
  EXPECT_FALSE(fs::exists(current / "old"));

  // A plain file, a link to a folder and a missing path are not moved.
  write(base.path() / "file", "f");
  // The link leads to a real folder, so a check that followed links would wrongly accept it as a
  // source.
  fs::create_directory_symlink(base.path() / "quarnel", base.path() / "link");
  for (const char* name : {"file", "link", "missing"}) {
    EXPECT_FALSE(adopt_legacy_folder(base.path() / name, base.path() / "target")) << name;
    // A refused move must not leave an empty target behind, as that would block a later move.
    EXPECT_FALSE(fs::exists(base.path() / "target")) << name;
  }
  // The same path twice is no move.
  EXPECT_FALSE(adopt_legacy_folder(current, current));
  EXPECT_EQ(read(current / "new"), "new");
}

// Looks at the path itself without following a link. The mask keeps the user, group and other bits
// and drops special ones such as set-group-ID, which a new folder can inherit from its parent.
fs::perms mode_of(const fs::path& path) {
  return fs::symlink_status(path).permissions() & fs::perms::all;
}

TEST(WebsiteDataFolders, FoldersAreMadeForTheUserAlone) {
  TemporaryFolder root;
  // Made here: the folder and the missing ones above it. Already there but open to others (an
  // earlier build's): the folder itself is closed, the folder above is not this program's.
  const fs::path made = root.path() / "new-base" / "below" / "com.ostrel.quarnel";
  const fs::path open_base = root.path() / "open-base";
  fs::create_directories(open_base / "com.ostrel.quarnel");
  // Both existing folders are set to 0755 explicitly, so the starting point does not depend on the
  // umask in force when they were created.
  fs::permissions(open_base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(open_base / "com.ostrel.quarnel",
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec);
  ::umask(022);
  // With a umask of 022, an ordinary new folder would get 0755. The 0700 expected below therefore
  // has to come from `make_private_folder`.
  EXPECT_TRUE(make_private_folder(made));
  EXPECT_TRUE(make_private_folder(open_base / "com.ostrel.quarnel"));
  // The first three are the levels created for `made`: the folder, "below" and "new-base". The
  // fourth existed before and had to be tightened.
  for (const fs::path& folder : {made, made.parent_path(), made.parent_path().parent_path(),
                                 open_base / "com.ostrel.quarnel"}) {
    EXPECT_EQ(mode_of(folder), fs::perms::owner_all) << folder;
  }
  EXPECT_NE(mode_of(open_base), fs::perms::owner_all);

  // A file or a link where the folder should be is not made private and is not a folder.
  write(root.path() / "file", "f");
  fs::create_directory_symlink(made, root.path() / "link");
  EXPECT_FALSE(make_private_folder(root.path() / "file"));
  EXPECT_FALSE(make_private_folder(root.path() / "link"));
  // A plain file stands in the middle of this path, so no folder can be created beneath it.
  EXPECT_FALSE(make_private_folder(root.path() / "file" / "below"));
}

TEST(WebsiteDataFolders, PreparingMovesOnlyTheFixedOldNameAndClosesBothFolders) {
  TemporaryFolder data;
  TemporaryFolder cache;
  // What earlier builds left under the fixed name, and a folder of another program (named like
  // whatever file name this program might be started under).
  write(data.path() / "quarnel" / "localstorage" / "one.sqlite3", "stored");
  write(cache.path() / "quarnel" / "http" / "entry", "cached");
  write(data.path() / "quarnel_unit_tests" / "theirs", "theirs");
  write(data.path() / "renamed-quarnel" / "theirs", "theirs");

  // Both bases hold a "quarnel" folder, so one call has to move two trees, each within its own
  // base. The two folders with similar names must stay where they are.
  const auto folders = prepare_website_data_folders(data.path(), cache.path(), "com.x.y");
  EXPECT_EQ(folders.data, data.path() / "com.x.y");
  EXPECT_EQ(folders.cache, cache.path() / "com.x.y");
  EXPECT_EQ(read(folders.data / "localstorage" / "one.sqlite3"), "stored");
  EXPECT_EQ(read(folders.cache / "http" / "entry"), "cached");
  EXPECT_FALSE(fs::exists(data.path() / "quarnel"));
  EXPECT_EQ(read(data.path() / "quarnel_unit_tests" / "theirs"), "theirs");
  EXPECT_EQ(read(data.path() / "renamed-quarnel" / "theirs"), "theirs");
  EXPECT_EQ(mode_of(folders.data), fs::perms::owner_all);
  EXPECT_EQ(mode_of(folders.cache), fs::perms::owner_all);

  // With nothing to move the folders are made, private.
  TemporaryFolder fresh;
  // Neither "d" nor "c" exists, so the base folders are created as well, and "d" is checked to be
  // private like the folder inside it.
  const auto made = prepare_website_data_folders(fresh.path() / "d", fresh.path() / "c", "com.x.y");
  EXPECT_EQ(mode_of(made.data), fs::perms::owner_all);
  EXPECT_EQ(mode_of(made.cache), fs::perms::owner_all);
  EXPECT_EQ(mode_of(fresh.path() / "d"), fs::perms::owner_all);
}

}  // namespace
}  // namespace quarnel::platform
