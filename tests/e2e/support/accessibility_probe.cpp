/*
 * Reads the accessibility tree by running a Python script with the test environment's variables
 * and parsing the JSON it prints. The constructor first asks for the bus address and puts it both
 * in the caller's environment and in the probe's own copy, so the probe must be built before the
 * program under test starts. accessible_objects then searches a tree that was read; a failed read
 * is a null value, in which it finds nothing.
 */
#include "accessibility_probe.h"

#include <cstdio>

namespace quarnel::testing {
namespace {

// Makes a shell word that stands for the text as it is: each single quote closes the quoting, adds
// an escaped quote and opens it again, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

// Takes a parent before its children and goes on below a match, so nested matches are found too.
// Each match is copied with its whole subtree.
void collect(const boost::json::value& value, const AccessibleMatch& match,
             std::vector<boost::json::object>& found) {
  if (value.is_array()) {
    for (const auto& each : value.as_array()) {
      collect(each, match, found);
    }
    return;
  }
  if (!value.is_object()) {
    return;
  }
  const auto& object = value.as_object();
  if (match(object)) {
    found.push_back(object);
  }
  if (const auto* children = object.if_contains("children")) {
    collect(*children, match, found);
  }
}

}  // namespace

AccessibilityProbe::AccessibilityProbe(AppEnvironment& environment)
    : environment_(environment.variables()) {
  int status = 0;
  std::string address = run("address", status);
  while (!address.empty() && (address.back() == '\n' || address.back() == ' ')) {
    address.pop_back();
  }
  if (status != 0 || address.empty()) {
    error_ = "no accessibility bus on the private session bus: " + address;
    return;
  }
  const std::string entry = "AT_SPI_BUS_ADDRESS=" + address;
  environment.add_variable(entry);
  environment_.push_back(entry);
}

std::string AccessibilityProbe::run(const std::string& command, int& status) {
  std::string line = "env";
  for (const auto& entry : environment_) {
    line += " " + quoted(entry);
  }
  line += " /usr/bin/python3 " + quoted(QUARNEL_ATSPI_PROBE) + " " + command + " 2>/dev/null";
  std::string output;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) {
    status = -1;
    return output;
  }
  char buffer[65536];
  std::size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output.append(buffer, read);
  }
  // The output is read to its end first, because pclose waits for the child, which could be stuck
  // on a full pipe.
  status = ::pclose(pipe);
  return output;
}

boost::json::value AccessibilityProbe::tree() {
  int status = 0;
  const std::string output = run("tree", status);
  boost::system::error_code error;
  auto value = boost::json::parse(output, error);
  if (status != 0 || error) {
    return nullptr;
  }
  return value;
}

std::vector<boost::json::object> accessible_objects(const boost::json::value& tree,
                                                    const AccessibleMatch& match) {
  std::vector<boost::json::object> found;
  collect(tree, match, found);
  return found;
}

bool has_state(const boost::json::object& object, const std::string& state) {
  const auto* states = object.if_contains("states");
  if (states == nullptr || !states->is_array()) {
    return false;
  }
  for (const auto& each : states->as_array()) {
    if (each.is_string() && each.as_string() == state) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> child_names(const boost::json::object& object) {
  std::vector<std::string> names;
  if (const auto* children = object.if_contains("children"); children && children->is_array()) {
    for (const auto& child : children->as_array()) {
      // Children without a name are skipped, so positions can differ from the array's: a, unnamed,
      // b gives two entries.
      if (child.is_object() && child.as_object().contains("name")) {
        names.emplace_back(child.as_object().at("name").as_string());
      }
    }
  }
  return names;
}

}  // namespace quarnel::testing
