#include "program_output.h"

#include <array>
#include <regex>

namespace quarnel::testing {
namespace {

// "(prog:123): Gtk-WARNING **: 10:00:00.000: ...", "(prog:123): Gtk-Message: ..." and
// "** (prog:123): WARNING **: ...": the levels below critical, which report on the machine
// rather than on the caller.
const std::regex kGlibNotice(
    R"(^(\*\* )?(\([^()]*:\d+\): )?([\w.-]+-)?(WARNING|Message|MESSAGE|INFO|DEBUG)( \*\*)?:)");

// Lines that the graphics stack and the accessibility bridge write without GLib's format.
constexpr std::array<std::string_view, 10> kMachinePrefixes = {
    "MESA",   "Mesa",      "libEGL", "libGL", "EGL", "glx:", "DRI", "failed to load driver",
    "dbind-", "Fontconfig"};

bool from_the_machine(std::string_view line) {
  for (std::string_view prefix : kMachinePrefixes) {
    if (line.substr(0, prefix.size()) == prefix) {
      return true;
    }
  }
  return std::regex_search(line.begin(), line.end(), kGlibNotice);
}

}  // namespace

std::vector<std::string> program_lines(std::string_view standard_error) {
  std::vector<std::string> lines;
  while (!standard_error.empty()) {
    const std::size_t end = standard_error.find('\n');
    const std::string_view line = standard_error.substr(0, end);
    if (!line.empty() && !from_the_machine(line)) {
      lines.emplace_back(line);
    }
    if (end == std::string_view::npos) {
      break;
    }
    standard_error.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace quarnel::testing
