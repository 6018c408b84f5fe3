// Writing the package format into an executable's bundle-type marker, as the packaging step
// does to the staged copy.
#include "bundle_marker_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quarnel::packaging {
namespace {

namespace fs = std::filesystem;

const std::string kUnset = std::string("__HALYX_BUNDLE_TYPE_VAR_") + "UNK";

// A file under the system temporary folder with the given bytes, removed at the end.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    std::string pattern = (fs::temp_directory_path() / "quarnel-marker-XXXXXX").string();
    // mkstemp creates the file and overwrites the six X characters in place, which is why the
    // pattern is a writable string and path_ is taken from it afterwards.
    const int fd = ::mkstemp(pattern.data());
    EXPECT_GE(fd, 0);
    ::close(fd);
    path_ = pattern;
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are in
    // the file before a test opens it.
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() {
    // The error_code overload keeps the destructor from throwing if the file is already gone.
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const fs::path& path() const { return path_; }
  std::string bytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  fs::path path_;
};

std::string around(const std::string& middle) {
  // The literal is split after \x7f because the E of ELF is a hex digit and would be read as part
  // of the escape.
  std::string bytes = std::string(
                          "\x7f"
                          "ELF\0\0",
                          6) +
                      "some code" + std::string(3, '\0');
  bytes += middle;
  // A bare marker prefix with no code after it follows the middle part. It must not be counted as
  // a marker, as the "0 times" and "2 times" cases show.
  bytes += std::string("\0__HALYX_BUNDLE_TYPE_VAR_\0rest", 30);
  return bytes;
}

TEST(BundleMarkerFile, WritesEachKnownCodeOverTheUnsetMarkerOnly) {
  for (const char* code : {"DEB", "RPM", "APP", "MSI", "NSS"}) {
    SCOPED_TRACE(code);
    const std::string before = around(kUnset + '\0');
    TempFile file(before);
    const Expected<void> written = write_bundle_code(file.path(), code);
    ASSERT_TRUE(written.has_value()) << written.error();
    const std::string after = file.bytes();
    ASSERT_EQ(after.size(), before.size());
    std::string expected = before;
    // The prefix is 24 characters long, so the code fills the three bytes after it. Here the
    // marker starts at 18 and the code at 42; the file size and every other byte stay the same.
    expected.replace(expected.find(kUnset) + 24, 3, code);
    EXPECT_EQ(after, expected);
  }
}

TEST(BundleMarkerFile, RefusesAndChangesNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* code;
    const char* error_part;
  };
  // A marker that already holds a code counts as 0, so writing DEB a second time is refused. The
  // last three cases contain one valid unset marker, so their refusal can only come from the code,
  // which must match a known one exactly in case and length.
  const Case cases[] = {
      {"no marker", around("nothing here"), "DEB", "0 times"},
      {"already marked", around("__HALYX_BUNDLE_TYPE_VAR_DEB"), "DEB", "0 times"},
      {"two markers", around(kUnset + std::string(2, '\0') + kUnset), "DEB", "2 times"},
      {"unknown code", around(kUnset), "XYZ", "unknown package format code \"XYZ\""},
      {"lower-case code", around(kUnset), "deb", "unknown package format code \"deb\""},
      {"longer code", around(kUnset), "DEBS", "unknown package format code \"DEBS\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFile file(c.bytes);
    const Expected<void> written = write_bundle_code(file.path(), c.code);
    ASSERT_FALSE(written.has_value());
    EXPECT_NE(written.error().find(c.error_part), std::string::npos) << written.error();
    EXPECT_EQ(file.bytes(), c.bytes);
  }
}

TEST(BundleMarkerFile, RefusesAMissingFile) {
  const Expected<void> written = write_bundle_code("/nonexistent/quarnel", "DEB");
  ASSERT_FALSE(written.has_value());
  // The message has to name the path, so a failed packaging step shows which file was meant.
  EXPECT_NE(written.error().find("/nonexistent/quarnel"), std::string::npos) << written.error();
}

}  // namespace
}  // namespace quarnel::packaging
