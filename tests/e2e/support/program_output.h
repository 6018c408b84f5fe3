#pragma once
// Reading what the application under test wrote to standard error without what the machine
// adds: the libraries below it warn about the graphics driver, the accessibility bus, themes,
// fonts and the locale, and which of those appear varies from one machine to the next.
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::testing {

// The lines of `standard_error` (without their newlines) that the program itself is answerable
// for: its own diagnostics, anything unrecognised, and the libraries' critical messages and
// errors (a library called the wrong way). Left out: GLib-style warnings, messages, infos and
// debug lines of any domain, and the graphics stack's and accessibility bridge's own lines.
std::vector<std::string> program_lines(std::string_view standard_error);

}  // namespace quarnel::testing
