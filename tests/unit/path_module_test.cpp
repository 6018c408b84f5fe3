// The "path" module as the page reaches it: every command through the invoke scheme of the
// headless application, with the folders that depend on the machine pinned or measured.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <boost/json/parse.hpp>

#include "support/headless_app.h"

namespace quarnel::testing {
namespace {

namespace json = boost::json;

// Sets an environment variable for the life of the object, then puts the old state back.
class ScopedEnvironment {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer be valid once the variable changes. The last argument of 1 makes setenv overwrite an
  // existing value.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    ::setenv(name, value, 1);
  }
  // A variable that was absent before is removed again rather than left empty, since programs can
  // tell the two apart.
  ~ScopedEnvironment() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly while the first object still needs
  // its value.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the string literals used here
  // do.
  const char* name_;
  // Empty means the variable was not set at construction, which differs from holding an empty
  // string.
  std::optional<std::string> old_;
};

constexpr const char* kHome = "/home/quarnel-test";
// The case for directory 12 spells this path out instead of using a placeholder, so the two must
// change together.
constexpr const char* kTemp = "/var/tmp/quarnel-test";

// Replaces every "{name}" in `text` with `value`.
std::string substitute(std::string text, const std::string& name, const std::string& value) {
  const std::string marker = "{" + name + "}";
  // The search resumes behind the inserted text, so a value that contains the marker itself cannot
  // cause an endless loop. With n as "24", the marker at index 15 of kOneOfText shrinks from three
  // characters to two and the search goes on at 17.
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    text.replace(at, marker.size(), value);
    at += value.size();
  }
  return text;
}

// The accepted numbers run from 1 to 23, so the cases try 0 and 24, the nearest values on either
// side.
constexpr const char* kOneOfText =
    "invalid value: {n}, expected one of: 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
    "17, 18, 19, 20, 21, 22, 23";

TEST(PathModule, CommandsThroughThePage) {
  // Both variables are set before the application is created and, as locals are destroyed in
  // reverse order, restored only after it is gone.
  ScopedEnvironment home("HOME", kHome);
  ScopedEnvironment temp("TMPDIR", kTemp);
  // The test program runs from a CMake build tree, so its resource folder is its own folder.
  const std::string resources =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  // Measured at run time because resolve with no paths answers with the working directory, which
  // depends on where the test is started.
  const std::string working = std::filesystem::current_path().string();
  const std::string one_of_0 = substitute(kOneOfText, "n", "0");
  const std::string one_of_24 = substitute(kOneOfText, "n", "24");

  struct Case {
    const char* command;
    const char* payload;  // JSON
    bool ok;
    // Holds the answer on success and the error string on failure, so one comparison serves both
    // outcomes.
    std::string expected;  // JSON, with {home}, {cwd} and {res} filled in
  };
  // Neighbouring cases show where commands differ. Joining "/a" and "/b" gives "/a/b", while
  // resolve starts over at an absolute part, so "x", "/tmp", "y" gives "/tmp/y". Under directory
  // 21 an absolute path replaces the base, but under 11 a leading slash becomes "_root_" and ".."
  // becomes "_up_". A missing or null path gives the bare folder, whereas an empty one adds a
  // trailing slash.
  const Case cases[] = {
      // normalize
      {"normalize", R"({"path":""})", true, R"("")"},
      {"normalize", R"({"path":"."})", true, R"(".")"},
      {"normalize", R"({"path":".."})", true, R"("..")"},
      {"normalize", R"({"path":"a/./b/../c/"})", true, R"("a/c/")"},
      {"normalize", R"({"path":"/"})", true, R"("//")"},
      {"normalize", R"({"path":"../x"})", true, R"("x")"},
      {"normalize", R"({"path":"a\\"})", true, R"("a\\/")"},
      // join
      {"join", R"({"paths":[]})", true, R"(".")"},
      {"join", R"({"paths":["a","","b"]})", true, R"("a/b")"},
      {"join", R"({"paths":["","a"]})", true, R"("/a")"},
      {"join", R"({"paths":["/a","/b"]})", true, R"("/a/b")"},
      {"join", R"({"paths":["a","..",".."]})", true, R"(".")"},
      // resolve
      {"resolve", R"({"paths":[]})", true, R"("{cwd}")"},
      {"resolve", R"({"paths":["x","/tmp","y"]})", true, R"("/tmp/y")"},
      {"resolve", R"({"paths":["/a/b","../../..","c"]})", true, R"("/c")"},
      // resolve_directory
      {"resolve_directory", R"({"directory":21,"path":"/etc"})", true, R"("/etc")"},
      {"resolve_directory", R"({"directory":11,"path":"../a/./b"})", true, R"("{res}/_up_/a/b")"},
      {"resolve_directory", R"({"directory":11,"path":"/x"})", true, R"("{res}/_root_/x")"},
      {"resolve_directory", R"({"directory":11})", true, R"("{res}")"},
      {"resolve_directory", R"({"directory":21,"path":""})", true, R"("{home}/")"},
      {"resolve_directory", R"({"directory":21})", true, R"("{home}")"},
      {"resolve_directory", R"({"directory":21,"path":null})", true, R"("{home}")"},
      {"resolve_directory", R"({"directory":16,"path":"x"})", true,
       R"("{home}/Library/Caches/com.ostrel.quarnel/x")"},
      {"resolve_directory", R"({"directory":12})", true, R"("/var/tmp/quarnel-test")"},
      {"resolve_directory", R"({"directory":19})", false, R"("unknown path")"},
      {"resolve_directory", R"({"directory":23,"path":"a"})", false, R"("unknown path")"},
      {"resolve_directory", R"({"directory":0})", false,
       json::serialize(
           json::value("invalid args `directory` for command `resolve_directory`: " + one_of_0))},
      {"resolve_directory", R"({"directory":24,"path":"a"})", false,
       json::serialize(
           json::value("invalid args `directory` for command `resolve_directory`: " + one_of_24))},
      {"resolve_directory", R"({"directory":"21"})", false,
       R"("invalid args `directory` for command `resolve_directory`: not a number: )"
       R"(expected a 64-bit integer, found the string \"21\"")"},
      {"resolve_directory", R"({"path":"a"})", false,
       R"("invalid args `directory` for command `resolve_directory`: command )"
       R"(resolve_directory missing required key directory")"},
      {"resolve_directory", R"({"directory":21,"path":5})", false,
       R"("invalid args `path` for command `resolve_directory`: value is not a string: )"
       R"(expected a string, found the number 5")"},
      // dirname
      {"dirname", R"({"path":"a"})", true, R"("")"},
      {"dirname", R"({"path":"/a"})", true, R"("/")"},
      {"dirname", R"({"path":"a/b/"})", true, R"("a")"},
      {"dirname", R"({"path":"/"})", false, R"("path does not have a parent")"},
      {"dirname", R"({"path":""})", false, R"("path does not have a parent")"},
      // extname
      {"extname", R"({"path":".bashrc"})", false, R"("path does not have an extension")"},
      {"extname", R"({"path":"file."})", true, R"("")"},
      {"extname", R"({"path":"a/b.tar.gz"})", true, R"("gz")"},
      {"extname", R"({"path":"a/.."})", false, R"("path does not have an extension")"},
      // basename
      {"basename", R"({"path":"dir/file.txt","ext":".txt"})", true, R"("file")"},
      {"basename", R"({"path":"dir/file.txt","ext":"zip"})", true, R"("file.txt")"},
      {"basename", R"({"path":"dir/file.txt","ext":null})", true, R"("file.txt")"},
      {"basename", R"({"path":"/"})", false, R"("path does not have a basename")"},
      {"basename", R"({"path":"a","ext":1})", false,
       R"("invalid args `ext` for command `basename`: value is not a string: expected a )"
       R"(string, found the number 1")"},
      // is_absolute
      {"is_absolute", R"({"path":"/a"})", true, "true"},
      {"is_absolute", R"({"path":"a/b"})", true, "false"},
      {"is_absolute", R"({"path":""})", true, "false"},
      // argument errors shared by the commands
      {"normalize", R"({})", false,
       R"("invalid args `path` for command `normalize`: command normalize missing required )"
       R"(key path")"},
      {"dirname", R"({"path":["a"]})", false,
       R"("invalid args `path` for command `dirname`: value is not a string: expected a )"
       R"(string, found an array")"},
      {"join", R"({"paths":"a"})", false,
       R"("invalid args `paths` for command `join`: value is not an array: expected an array of )"
       R"(strings, found the string \"a\"")"},
  };

  // One application serves every case, so a command that left state behind could affect the cases
  // after it.
  HeadlessApp app;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.payload);
    // The payload is parsed here, so malformed JSON in a case throws and ends the test instead of
    // reaching the command.
    const auto result = app.invoke(std::string("plugin:path|") + c.command, json::parse(c.payload));
    // Folders are inserted as raw text before parsing, without JSON escaping, so a build or
    // working path containing a quote or backslash would break the expected value. Text without
    // placeholders passes through unchanged.
    const std::string expected = substitute(
        substitute(substitute(c.expected, "home", kHome), "cwd", working), "res", resources);
    EXPECT_EQ(result.ok, c.ok) << result.body;
    // Parsed values are compared rather than text, so differences in JSON escaping or spacing do
    // not matter. Both checks are non-fatal, which lets the remaining cases run after a mismatch,
    // and the raw body is printed to help find the cause.
    EXPECT_EQ(result.value, json::parse(expected)) << result.body;
  }
}

}  // namespace
}  // namespace quarnel::testing
