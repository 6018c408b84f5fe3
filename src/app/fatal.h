#pragma once
// Fatal errors: a report on standard error naming the thread, then exit status 101.
#include <string>
#include <string_view>

namespace quarnel::app {

inline constexpr int kFatalStatus = 101;

// The name that fatal-error reports give the calling thread ("main" unless set).
void set_thread_report_name(std::string name);
const std::string& thread_report_name();

// Writes "fatal error in thread '<name>': <message>" to standard error.
void write_fatal_report(std::string_view message);

// Writes the report and ends the process with status 101.
[[noreturn]] void fatal(std::string_view message);

}  // namespace quarnel::app
