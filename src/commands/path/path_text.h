#pragma once
// Path arithmetic on "/"-separated texts for the page's path commands. Nothing here touches the
// file system: every function works on the text alone. "\" is an ordinary character inside a
// name, except that the relative normalisation below does not put a "/" after it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"

namespace quarnel::path {

enum class ComponentKind {
  root,     // the leading "/"
  current,  // a leading "." ("." or "./...")
  parent,   // ".."
  name,     // anything else that is not empty
};

struct PathComponent {
  ComponentKind kind;
  std::string_view text;  // a view into the split path: "/", ".", ".." or the name itself
};

// Splits at "/". Empty pieces (repeated or trailing "/") and "." pieces other than a leading
// one give nothing. The views point into `path`.
std::vector<PathComponent> split_components(std::string_view path);

// Appends `text` below `base`: an absolute `text` replaces the base; otherwise a "/" goes
// between them unless the base is empty or already ends with "/". Appending "" to a non-empty
// base therefore leaves a trailing "/".
std::string append_path(std::string_view base, std::string_view text);

// Normalises without making the path absolute: "." components are dropped, ".." removes the
// last component of the result (never the root, nothing when the result is empty), names are
// appended after a "/" unless the result is empty or ends with "/" or "\". May return "".
std::string normalize_relative(std::string_view path);

// The `normalize` command: the relative normalisation, keeping "." and ".." as they are and
// keeping a trailing "/" or "\" of the input as a trailing "/".
std::string normalize(std::string_view path);

// The `join` command: each element followed by "/" (unless it ends with "/" or "\"),
// concatenated, then normalised relatively; "." when that leaves nothing.
std::string join(const std::vector<std::string>& paths);

// The `resolve` command: every element appended to `working_folder` in order, then normalised
// with "." dropped and ".." removing the last name (nothing above the root).
std::string resolve(const std::vector<std::string>& paths, std::string_view working_folder);

// The `dirname` command: the path without its last component. Fails with
// "path does not have a parent" for "" and for paths that are only a root.
Expected<std::string> dirname(std::string_view path);

// The `extname` command: the text after the last "." of the last component's name. Fails with
// "path does not have an extension" when there is no name, or the name has no "." other than
// its first character.
Expected<std::string> extname(std::string_view path);

// The `basename` command: the last component's name, with `ext` removed once from its end
// when the name ends with it. Fails with "path does not have a basename" when there is no name.
Expected<std::string> basename(std::string_view path, const std::optional<std::string>& ext);

// The `is_absolute` command: whether the path starts with "/".
bool is_absolute(std::string_view path);

}  // namespace quarnel::path
