#include "commands/path/path_text.h"

namespace quarnel::path {
namespace {

bool ends_with_separator(std::string_view text) {
  return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

// The name of the last component, if the last component is a name.
std::optional<std::string_view> last_name(std::string_view path) {
  const auto components = split_components(path);
  if (components.empty() || components.back().kind != ComponentKind::name) {
    return std::nullopt;
  }
  return components.back().text;
}

// Removes the last component of a result built by normalize_relative. Such a result is an
// optional root followed by names joined with single "/", so the last component starts after
// the last "/". The root itself is never removed.
void drop_last_component(std::string& result) {
  if (result.empty() || result == "/") {
    return;
  }
  const auto slash = result.rfind('/');
  if (slash == std::string::npos) {
    result.clear();
  } else {
    result.resize(slash == 0 ? 1 : slash);
  }
}

}  // namespace

std::vector<PathComponent> split_components(std::string_view path) {
  std::vector<PathComponent> components;
  std::size_t start = 0;
  if (!path.empty() && path.front() == '/') {
    components.push_back({ComponentKind::root, path.substr(0, 1)});
    start = 1;
  }
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    const auto piece = path.substr(start, end - start);
    if (piece == ".") {
      // Only a "." at the very start of a relative path is a component.
      if (start == 0) {
        components.push_back({ComponentKind::current, piece});
      }
    } else if (piece == "..") {
      components.push_back({ComponentKind::parent, piece});
    } else if (!piece.empty()) {
      components.push_back({ComponentKind::name, piece});
    }
    start = end + 1;
  }
  return components;
}

std::string append_path(std::string_view base, std::string_view text) {
  if (is_absolute(text)) {
    return std::string(text);
  }
  std::string result(base);
  if (!result.empty() && result.back() != '/') {
    result += '/';
  }
  result += text;
  return result;
}

std::string normalize_relative(std::string_view path) {
  std::string result;
  for (const auto& component : split_components(path)) {
    switch (component.kind) {
      case ComponentKind::root:
        result += '/';
        break;
      case ComponentKind::current:
        break;
      case ComponentKind::parent:
        drop_last_component(result);
        break;
      case ComponentKind::name:
        if (!result.empty() && !ends_with_separator(result)) {
          result += '/';
        }
        result += component.text;
        break;
    }
  }
  return result;
}

std::string normalize(std::string_view path) {
  auto result = normalize_relative(path);
  if (result.empty() && (path == ".." || path == ".")) {
    return std::string(path);
  }
  if (ends_with_separator(path)) {
    // A relative path that normalises to nothing ("./", "../", "a/../") names the folder it
    // starts from. Adding only the trailing "/" would turn it into the root folder, so it
    // becomes "./" instead.
    if (result.empty()) {
      return "./";
    }
    result += '/';
  }
  return result;
}

std::string join(const std::vector<std::string>& paths) {
  std::string joined;
  for (const auto& element : paths) {
    joined += element;
    if (!ends_with_separator(element)) {
      joined += '/';
    }
  }
  auto result = normalize_relative(joined);
  return result.empty() ? std::string(".") : result;
}

std::string resolve(const std::vector<std::string>& paths, std::string_view working_folder) {
  std::string combined(working_folder);
  for (const auto& element : paths) {
    combined = append_path(combined, element);
  }
  bool rooted = false;
  std::vector<std::string_view> names;
  for (const auto& component : split_components(combined)) {
    switch (component.kind) {
      case ComponentKind::root:
        rooted = true;
        break;
      case ComponentKind::current:
        break;
      case ComponentKind::parent:
        if (!names.empty()) {
          names.pop_back();
        }
        break;
      case ComponentKind::name:
        names.push_back(component.text);
        break;
    }
  }
  std::string result = rooted ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      result += '/';
    }
    result += names[i];
  }
  return result;
}

Expected<std::string> dirname(std::string_view path) {
  const auto components = split_components(path);
  if (components.empty() || components.back().kind == ComponentKind::root) {
    return fail("path does not have a parent");
  }
  if (components.size() == 1) {
    return std::string();
  }
  // Everything up to the end of the component before the last one, so separators and "."
  // pieces between the two are left out.
  const auto& previous = components[components.size() - 2];
  const auto end =
      static_cast<std::size_t>(previous.text.data() - path.data()) + previous.text.size();
  return std::string(path.substr(0, end));
}

Expected<std::string> extname(std::string_view path) {
  const auto name = last_name(path);
  if (!name) {
    return fail("path does not have an extension");
  }
  const auto dot = name->rfind('.');
  if (dot == std::string_view::npos || dot == 0) {
    return fail("path does not have an extension");
  }
  return std::string(name->substr(dot + 1));
}

Expected<std::string> basename(std::string_view path, const std::optional<std::string>& ext) {
  auto name = last_name(path);
  if (!name) {
    return fail("path does not have a basename");
  }
  if (ext && name->ends_with(*ext)) {
    name->remove_suffix(ext->size());
  }
  return std::string(*name);
}

bool is_absolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

}  // namespace quarnel::path
