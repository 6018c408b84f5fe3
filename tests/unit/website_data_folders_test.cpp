/*
 * Pins down how the data and cache folders of the web views are named and how a folder from an
 * earlier place is moved to its current one. The naming tests only compute paths and check
 * strings, while the move tests build real trees in temporary folders, call adopt_legacy_folder
 * and then look at the disk. Each move test checks the returned bool together with the files, so a
 * true without a move, or a move reported as false, fails.
 */
#include "platform/website_data_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quarnel::platform {
namespace {

namespace fs = std::filesystem;

class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp overwrites the six X characters in place and creates the folder, so the pattern must
    // be a writable string and end in them.
    std::string pattern = (fs::temp_directory_path() / "quarnel-data-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    // The error_code overload reports a failed removal through its argument; a filesystem
    // exception leaving a destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is on disk before a
  // caller moves or reads the file.
  std::ofstream(file) << text;
}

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
  // The row with a NUL inside passes its length, 3; built from the bare literal, the view would
  // stop at the NUL and hold just "a".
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

TEST(WebsiteDataFolders, TheMoveCreatesAMissingBaseFolder) {
  TemporaryFolder old_base;
  TemporaryFolder root;
  write(old_base.path() / "quarnel" / "file", "x");
  // Neither "new" nor "new/base" exists, so the move has to create two levels of parents before it
  // can put the folder there.
  const fs::path current = root.path() / "new" / "base" / "com.ostrel.quarnel";
  EXPECT_TRUE(adopt_legacy_folder(old_base.path() / "quarnel", current));
  EXPECT_EQ(read(current / "file"), "x");
}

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
  fs::create_directory_symlink(base.path() / "quarnel", base.path() / "link");
  // "target" must stay absent through the loop; if one round created it, the later refusals could
  // come from the existing target instead of from the source.
  for (const char* name : {"file", "link", "missing"}) {
    EXPECT_FALSE(adopt_legacy_folder(base.path() / name, base.path() / "target")) << name;
    EXPECT_FALSE(fs::exists(base.path() / "target")) << name;
  }
  // The same path twice is no move.
  EXPECT_FALSE(adopt_legacy_folder(current, current));
  EXPECT_EQ(read(current / "new"), "new");
}

}  // namespace
}  // namespace quarnel::platform
