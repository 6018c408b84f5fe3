/*
 * Checks how a folder number, an optional path and the folders of the system turn into one path
 * text. A number first becomes a BaseDirectory value, that value selects a folder from a
 * FolderSource, and the path is then joined to it; the tests cover these steps both apart and
 * chained. A fake source supplies the folders, so the expected paths are literals that don't
 * depend on the machine. Failures arrive as the error side of an Expected and are compared as
 * exact text.
 */
#include "commands/path/base_directory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarnel::path {
namespace {

// The overrides return the public fields, so a test describes a different system by assigning a
// field before it resolves anything.
class FakeFolders final : public FolderSource {
 public:
  std::optional<std::string> home = "/Users/u";
  std::string temp = "/var/tmp-x";
  // Holds either a path or an error; assigning fail(...) makes the resource lookup fail.
  Expected<std::string> resource = std::string("/App/Resources");
  std::string identifier = "com.ostrel.quarnel";

  std::optional<std::string> home_folder() const override { return home; }
  std::string temp_folder() const override { return temp; }
  Expected<std::string> resource_folder() const override { return resource; }
  std::string bundle_identifier() const override { return identifier; }
};

// Starts with the comma because it follows the rejected number directly: 24 gives "invalid value:
// 24, expected one of: 1, 2, ...".
constexpr const char* kOneOf =
    ", expected one of: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, "
    "21, 22, 23";

// Chains both steps for tests that work with numbers. The "bad number: " prefix keeps a failed
// conversion apart from an error of resolve_directory, such as "unknown path".
Expected<std::string> resolve_number(std::int64_t number, const std::optional<std::string>& path,
                                     const FolderSource& folders) {
  auto directory = base_directory_from_number(number);
  if (!directory) {
    return fail("bad number: " + directory.error());
  }
  return resolve_directory(*directory, path, folders);
}

TEST(BaseDirectoryNumber, AcceptsOneToTwentyThree) {
  EXPECT_EQ(*base_directory_from_number(1), BaseDirectory::audio);
  EXPECT_EQ(*base_directory_from_number(11), BaseDirectory::resource);
  EXPECT_EQ(*base_directory_from_number(21), BaseDirectory::home);
  EXPECT_EQ(*base_directory_from_number(23), BaseDirectory::template_);
  for (std::int64_t n = 1; n <= 23; ++n) {
    auto directory = base_directory_from_number(n);
    ASSERT_TRUE(directory.has_value()) << n;
    // The enumerator's own value must equal its number, so inserting or reordering enumerators
    // fails here.
    EXPECT_EQ(static_cast<std::int64_t>(*directory), n);
  }
}

TEST(BaseDirectoryNumber, RejectsOthersWithTheOneOfText) {
  // 0 and 24 lie directly outside the accepted range of 1 to 23.
  for (const std::int64_t n : {0, 24, -1, 1000}) {
    auto directory = base_directory_from_number(n);
    ASSERT_FALSE(directory.has_value()) << n;
    EXPECT_EQ(directory.error(), "invalid value: " + std::to_string(n) + kOneOf);
  }
}

TEST(BaseDirectoryResolve, FollowsTheFolderTable) {
  const FakeFolders folders;
  // An empty optional marks a number that has no folder and must fail. Several numbers share a
  // result on purpose: 3, 4 and 5 give the plain support folder, while 13, 14 and 15 add the
  // bundle identifier to it.
  const std::vector<std::pair<int, std::optional<std::string>>> table = {
      {1, "/Users/u/Music"},
      {2, "/Users/u/Library/Caches"},
      {3, "/Users/u/Library/Application Support"},
      {4, "/Users/u/Library/Application Support"},
      {5, "/Users/u/Library/Application Support"},
      {6, "/Users/u/Documents"},
      {7, "/Users/u/Downloads"},
      {8, "/Users/u/Pictures"},
      {9, "/Users/u/Public"},
      {10, "/Users/u/Movies"},
      {11, "/App/Resources"},
      {12, "/var/tmp-x"},
      {13, "/Users/u/Library/Application Support/com.ostrel.quarnel"},
      {14, "/Users/u/Library/Application Support/com.ostrel.quarnel"},
      {15, "/Users/u/Library/Application Support/com.ostrel.quarnel"},
      {16, "/Users/u/Library/Caches/com.ostrel.quarnel"},
      {17, "/Users/u/Library/Logs/com.ostrel.quarnel"},
      {18, "/Users/u/Desktop"},
      {19, std::nullopt},
      {20, "/Users/u/Library/Fonts"},
      {21, "/Users/u"},
      {22, std::nullopt},
      {23, std::nullopt},
  };
  ASSERT_EQ(table.size(), 23u);
  for (const auto& [number, expected] : table) {
    // Without a path the result is the bare folder, with no slash at its end.
    auto result = resolve_number(number, std::nullopt, folders);
    if (expected) {
      ASSERT_TRUE(result.has_value()) << number << ": " << result.error();
      EXPECT_EQ(*result, *expected) << number;
    } else {
      ASSERT_FALSE(result.has_value()) << number;
      EXPECT_EQ(result.error(), "unknown path") << number;
    }
  }
}

TEST(BaseDirectoryResolve, HomeBasedFoldersNeedAHomeFolder) {
  FakeFolders folders;
  folders.home = std::nullopt;
  for (int number = 1; number <= 23; ++number) {
    auto result = resolve_number(number, std::string("x"), folders);
    // Resource and temp folders come from their own FolderSource calls, so they still resolve when
    // the home folder is absent. The relative path "x" does not rescue the other numbers.
    if (number == 11) {
      EXPECT_EQ(*result, "/App/Resources/x");
    } else if (number == 12) {
      EXPECT_EQ(*result, "/var/tmp-x/x");
    } else {
      ASSERT_FALSE(result.has_value()) << number;
      EXPECT_EQ(result.error(), "unknown path") << number;
    }
  }
}

TEST(BaseDirectoryResolve, HomeEndingInSlashGetsNoSecondSlash) {
  FakeFolders folders;
  // A home of "/" already ends in the separator: joining "Music" must give "/Music", not
  // "//Music", and the home folder itself stays "/".
  folders.home = "/";
  EXPECT_EQ(*resolve_directory(BaseDirectory::audio, std::nullopt, folders), "/Music");
  EXPECT_EQ(*resolve_directory(BaseDirectory::home, std::nullopt, folders), "/");
  EXPECT_EQ(*resolve_directory(BaseDirectory::app_log, std::nullopt, folders),
            "/Library/Logs/com.ostrel.quarnel");
}

TEST(BaseDirectoryResolve, UsesTheGivenIdentifier) {
  FakeFolders folders;
  folders.identifier = "org.example.other";
  EXPECT_EQ(*resolve_directory(BaseDirectory::app_cache, std::nullopt, folders),
            "/Users/u/Library/Caches/org.example.other");
}

TEST(BaseDirectoryResolve, AppendsThePathBelowTheBase) {
  const FakeFolders folders;
  struct Case {
    int number;
    std::string path;
    std::string expected;
  };
  // An absolute path replaces the base, so 21 with "/etc" gives "/etc". An empty path still counts
  // as a path and leaves a closing slash, unlike an absent one. The ".." in "x/../y" is kept as
  // written, not resolved.
  const std::vector<Case> cases = {
      {21, "/etc", "/etc"},
      {21, "", "/Users/u/"},
      {21, "a/b", "/Users/u/a/b"},
      {1, "x/../y", "/Users/u/Music/x/../y"},
      {12, "f", "/var/tmp-x/f"},
      {12, "/abs", "/abs"},
      {13, "settings.json",
       "/Users/u/Library/Application Support/com.ostrel.quarnel/settings.json"},
  };
  for (const auto& c : cases) {
    auto result = resolve_number(c.number, c.path, folders);
    ASSERT_TRUE(result.has_value()) << c.number << " " << c.path << ": " << result.error();
    EXPECT_EQ(*result, c.expected) << c.number << " " << c.path;
  }
}

TEST(BaseDirectoryResolve, KeepsResourcePathsBelowTheResourceFolder) {
  const FakeFolders folders;
  // Resource paths are rewritten piece by piece instead of being joined as they are. A leading
  // slash becomes "_root_", ".." becomes "_up_", and "." and empty pieces vanish. A ".." does not
  // cancel the piece before it: "a/../.." gives "a/_up_/_up_". A backslash is an ordinary
  // character and does not escape the slash after it.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"../a/./b", "/App/Resources/_up_/a/b"},
      {"/etc/x", "/App/Resources/_root_/etc/x"},
      {"/", "/App/Resources/_root_"},
      {"./a", "/App/Resources/a"},
      {"", "/App/Resources/"},
      {".", "/App/Resources/"},
      {"a//b/", "/App/Resources/a/b"},
      {"a/../..", "/App/Resources/a/_up_/_up_"},
      {"a\\/b", "/App/Resources/a\\/b"},
  };
  for (const auto& [path, expected] : cases) {
    auto result = resolve_directory(BaseDirectory::resource, path, folders);
    ASSERT_TRUE(result.has_value()) << path << ": " << result.error();
    EXPECT_EQ(*result, expected) << path;
  }
}

TEST(BaseDirectoryResolve, PassesOnTheResourceFolderFailure) {
  FakeFolders folders;
  // The source's own text must come through unchanged, with or without a path, and not turn into
  // "unknown path".
  folders.resource = fail("No such file or directory");
  for (const std::optional<std::string>& path :
       {std::optional<std::string>(), std::optional<std::string>("a")}) {
    auto result = resolve_directory(BaseDirectory::resource, path, folders);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "No such file or directory");
  }
}

TEST(BaseDirectoryResolve, FolderlessDirectoriesFailEvenWithAPath) {
  const FakeFolders folders;
  for (const auto directory :
       {BaseDirectory::executable, BaseDirectory::runtime, BaseDirectory::template_}) {
    // An absolute path would replace the base of a folder that resolves, so using "/etc" here
    // shows that a missing base fails first.
    auto result = resolve_directory(directory, std::string("/etc"), folders);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "unknown path");
  }
}

}  // namespace
}  // namespace quarnel::path
