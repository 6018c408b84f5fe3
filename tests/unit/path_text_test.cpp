/*
 * Runs the path functions on plain strings and compares the results with tables of cases.
 * Splitting comes first, because its four kinds of component (root, current, parent, name) are the
 * terms in which the later tables are easiest to read; describe flattens them into one comparable
 * string. Operations that can fail go through expect_result, which checks either the value or the
 * error text. The separator is "/" and a backslash belongs to the name, although normalize and
 * join treat a name ending in a backslash specially.
 */
#include "commands/path/path_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quarnel::path {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

// The input holds separate path elements in the order they are passed, so an empty list and a list
// with one empty string are different cases.
struct ListCase {
  std::vector<std::string> input;
  std::string expected;
};

// Expected string result, or nullopt when the operation must fail.
struct FallibleCase {
  std::string input;
  std::optional<std::string> expected;
};

// The ASSERT lines guard the reads after them, since *actual needs a value and actual.error()
// needs an error. Their messages read the opposite side, which works because gtest evaluates a
// streamed message only on failure. A failed ASSERT leaves this helper but not the calling test,
// so the remaining cases still run.
void expect_result(const Expected<std::string>& actual, const std::optional<std::string>& expected,
                   const std::string& failure_text, const std::string& input) {
  if (expected) {
    ASSERT_TRUE(actual.has_value()) << "input: " << input << ", error: " << actual.error();
    EXPECT_EQ(*actual, *expected) << "input: " << input;
  } else {
    ASSERT_FALSE(actual.has_value()) << "input: " << input << ", value: " << *actual;
    EXPECT_EQ(actual.error(), failure_text) << "input: " << input;
  }
}

std::string describe(const std::vector<PathComponent>& components) {
  std::string text;
  for (const auto& component : components) {
    switch (component.kind) {
      case ComponentKind::root:
        text += "[root]";
        break;
      case ComponentKind::current:
        text += "[cur]";
        break;
      case ComponentKind::parent:
        text += "[up]";
        break;
      case ComponentKind::name:
        // Brackets keep the boundaries visible, so "a/b" gives "[a][b]" and can't be confused with
        // one name "ab". The text is converted first because a string literal can't be added to a
        // string view.
        text += "[" + std::string(component.text) + "]";
        break;
    }
  }
  return text;
}

// Repeated and trailing separators vanish, and "." survives only at the start of a relative path:
// "./a" keeps it, "a/./b" and "/./a" do not. ".." is reported as it stands and cancels nothing, so
// "/./a/../" still holds both a and the parent step.
TEST(PathTextComponents, SplitsIntoRootCurrentParentAndNames) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {"/", "[root]"},
      {"//", "[root]"},
      {"/.", "[root]"},
      {".", "[cur]"},
      {"./", "[cur]"},
      {"./.", "[cur]"},
      {"./a", "[cur][a]"},
      {"a/.", "[a]"},
      {"a/./b", "[a][b]"},
      {"..", "[up]"},
      {"../..", "[up][up]"},
      {"/a//b/", "[root][a][b]"},
      {"a\\b/c\\", "[a\\b][c\\]"},
      {".a/..b/...", "[.a][..b][...]"},
      {"/./a/../", "[root][a][up]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(split_components(c.input)), c.expected) << "input: " << c.input;
  }
}

// Components borrow from the input, so the string must outlive them. In "/x/./yy" the root starts
// at offset 0 and "yy" at offset 5, after the skipped "." at offset 3.
TEST(PathTextComponents, ViewsPointIntoTheInput) {
  const std::string path = "/x/./yy";
  const auto components = split_components(path);
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[0].text.data(), path.data());
  EXPECT_EQ(components[2].text.data(), path.data() + 5);
  EXPECT_EQ(components[2].text, "yy");
}

// An absolute text replaces the base. Otherwise one "/" goes between them, unless the base is
// empty or already ends in "/". Appending "" to "/h" therefore gives "/h/", and ".." stays in the
// result because appending does not normalise.
TEST(PathTextAppend, FollowsTheAppendingRule) {
  struct Case {
    std::string base, text, expected;
  };
  const std::vector<Case> cases = {
      {"/h", "x", "/h/x"},     {"/h/", "x", "/h/x"},    {"/h", "", "/h/"},
      {"/h/", "", "/h/"},      {"/h", "/etc", "/etc"},  {"/h", "x/../y", "/h/x/../y"},
      {"/h\\", "x", "/h\\/x"}, {"", "x", "x"},          {"", "/x", "/x"},
      {"/", "a", "/a"},        {"/h", "./a", "/h/./a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(append_path(c.base, c.text), c.expected) << c.base << " + " << c.text;
  }
}

// A trailing separator is put back after the components are rebuilt: "a/./b/../c/" drops b,
// becomes "a/c" and then "a/c/", while "/" becomes "//". Leading ".." steps of a relative path are
// dropped, except that ".." alone comes back unchanged. In "a\/b/.." the glued text "a\b" is
// removed as one name, which leaves nothing.
TEST(PathTextNormalize, NormalisesWithoutClimbingAboveTheStart) {
  const std::vector<TextCase> cases = {
      {"", ""},
      {".", "."},
      {"..", ".."},
      {"a/./b/../c/", "a/c/"},
      {"/", "//"},
      {"../x", "x"},
      {"../../a/b", "a/b"},
      {"./a", "a"},
      {"a/b/..", "a"},
      {"a/..", ""},
      {"/a/../..", "/"},
      {"/..", "/"},
      {"//a//b//", "/a/b/"},
      {"/./", "//"},
      {".a/..b/c", ".a/..b/c"},
      // "\" is part of a name, but a name after one ending in "\" is glued on without "/".
      {"a\\", "a\\/"},
      {"\\", "\\/"},
      {"a/b\\", "a/b\\/"},
      {"a\\/b", "a\\b"},
      {"a\\b/../c", "c"},
      {"a\\/b/..", ""},
      // A relative path that normalises to nothing but ends with a separator stays relative.
      {"./", "./"},
      {"../", "./"},
      {"a/../", "./"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normalize(c.input), c.expected) << "input: " << c.input;
  }
}

// Unlike normalize, this form gives "" for "." and "..", and it drops the trailing separator. An
// absolute input still keeps its root.
TEST(PathTextNormalize, RelativeNormalisationCanBeEmpty) {
  EXPECT_EQ(normalize_relative("."), "");
  EXPECT_EQ(normalize_relative(".."), "");
  EXPECT_EQ(normalize_relative("a/b/../../.."), "");
  EXPECT_EQ(normalize_relative("/a/b/"), "/a/b");
}

// A later element starting with "/" does not restart the path, so "/a" and "/b" give "/a/b". An
// empty first element still contributes a separator, which makes {"", "a"} absolute, and an empty
// result is reported as ".".
TEST(PathTextJoin, JoinsAndNormalises) {
  const std::vector<ListCase> cases = {
      {{}, "."},
      {{"a", "", "b"}, "a/b"},
      {{"", "a"}, "/a"},
      {{"/a", "/b"}, "/a/b"},
      {{"a", "..", ".."}, "."},
      {{""}, "/"},
      {{"a/", "b/"}, "a/b"},
      {{"./a", "b"}, "a/b"},
      {{"/", ".."}, "/"},
      {{"a", "/"}, "a"},
      {{"..", "a"}, "a"},
      {{"a", "b/../c"}, "a/c"},
      {{"a\\", "b"}, "a\\b"},
      {{"a\\", "b", ".."}, "."},
      {{"x", "y", "z"}, "x/y/z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(join(c.input), c.expected) << "elements: " << c.input.size();
  }
}

// Elements are appended in turn, so an absolute one discards what came before: "x", "/tmp", "y"
// goes through "/work/dir/x" and "/tmp" to "/tmp/y". Surplus ".." steps stop at "/", and no
// trailing separator remains.
TEST(PathTextResolve, AppendsToTheWorkingFolderAndNormalises) {
  const std::string cwd = "/work/dir";
  const std::vector<ListCase> cases = {
      {{}, "/work/dir"},
      {{"x", "/tmp", "y"}, "/tmp/y"},
      {{""}, "/work/dir"},
      {{"a", "../b"}, "/work/dir/b"},
      {{"..", "..", "..", ".."}, "/"},
      {{"./a/./b/"}, "/work/dir/a/b"},
      {{"//x//y"}, "/x/y"},
      // Unlike join, resolve always separates names with "/".
      {{"a\\", "b"}, "/work/dir/a\\/b"},
      {{"a\\b/.."}, "/work/dir"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolve(c.input, cwd), c.expected) << "elements: " << c.input.size();
  }
}

// The working folder is normalised together with the elements, so "/w/./v/../" gives "/w" even
// with no elements.
TEST(PathTextResolve, UsesTheGivenWorkingFolderAsIs) {
  EXPECT_EQ(resolve({"a"}, "/"), "/a");
  EXPECT_EQ(resolve({"a"}, "/w/"), "/w/a");
  EXPECT_EQ(resolve({"..", "a"}, "/"), "/a");
  EXPECT_EQ(resolve({}, "/w/./v/../"), "/w");
}

// An empty parent is a success: "a" gives "", while an empty path or a bare root fails. A final
// ".." is removed like a name rather than resolved, so "a/.." gives "a".
TEST(PathTextDirname, RemovesTheLastComponent) {
  const std::vector<FallibleCase> cases = {
      {"a", ""},          {"/a", "/"},          {"a/b/", "a"},
      {"/a/b/c", "/a/b"}, {"a//b", "a"},        {"a/./b", "a"},
      {"a/b/.", "a"},     {"//a", "/"},         {"./a", "."},
      {".", ""},          {"..", ""},           {"a/..", "a"},
      {"/..", "/"},       {"a\\b", ""},         {"/", std::nullopt},
      {"", std::nullopt}, {"//", std::nullopt}, {"/.", std::nullopt},
  };
  for (const auto& c : cases) {
    expect_result(dirname(c.input), c.expected, "path does not have a parent", c.input);
  }
}

// A dot at the very start of the last name does not begin an extension, so ".bashrc" fails, but
// "..a" gives "a" because its last dot is the second character. A final dot gives an empty
// extension, not a failure.
TEST(PathTextExtname, TakesTheTextAfterTheLastDot) {
  const std::vector<FallibleCase> cases = {
      {"a.tar.gz", "gz"},
      {"dir/file.txt", "txt"},
      {"a.", ""},
      {"a...", ""},
      {"..a", "a"},
      {"x/.a.b", "b"},
      {"file.txt/", "txt"},
      {"file.txt/.", "txt"},
      {"a.b\\c", "b\\c"},
      {".bashrc", std::nullopt},
      {"dir/.bashrc", std::nullopt},
      {"a", std::nullopt},
      {"a.b/c", std::nullopt},
      {"/", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"a/..", std::nullopt},
  };
  for (const auto& c : cases) {
    expect_result(extname(c.input), c.expected, "path does not have an extension", c.input);
  }
}

// The suffix is matched as plain text and removed once, with no dot implied: "txt" leaves "file."
// and ".txt" turns "a.txt.txt" into "a.txt". A suffix longer than the name can't match, even if
// the whole path ends with it.
TEST(PathTextBasename, ReturnsTheLastNameWithoutTheGivenSuffix) {
  struct Case {
    std::string path;
    std::optional<std::string> ext;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"dir/file.txt", ".txt", "file"},
      {"dir/file.txt", "zip", "file.txt"},
      {"dir/file.txt", std::nullopt, "file.txt"},
      {"dir/file.txt", "txt", "file."},
      {"dir/file.txt", "file.txt", ""},
      {"dir/file.txt", "", "file.txt"},
      {"dir/file.txt", "x/file.txt", "file.txt"},
      {"a.txt.txt", ".txt", "a.txt"},
      {"dir/", std::nullopt, "dir"},
      {"dir/.", std::nullopt, "dir"},
      {"a\\b", std::nullopt, "a\\b"},
      {"/", std::nullopt, std::nullopt},
      {"", ".txt", std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"a/..", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    expect_result(basename(c.path, c.ext), c.expected, "path does not have a basename", c.path);
  }
}

TEST(PathTextIsAbsolute, StartsWithSlash) {
  EXPECT_TRUE(is_absolute("/"));
  EXPECT_TRUE(is_absolute("/a"));
  EXPECT_TRUE(is_absolute("//a"));
  EXPECT_FALSE(is_absolute(""));
  EXPECT_FALSE(is_absolute("a/b"));
  EXPECT_FALSE(is_absolute("./a"));
  EXPECT_FALSE(is_absolute("\\a"));
}

}  // namespace
}  // namespace quarnel::path
