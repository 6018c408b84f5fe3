/*
 * Gives each thread its own report name and uses it when a fatal report is written, so a thread
 * must set its name before it fails. The report is assembled first and handed to stderr in one
 * call.
 */
#include "app/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace quarnel::app {
namespace {

std::string& name_slot() {
  thread_local std::string name = "main";
  return name;
}

}  // namespace

void set_thread_report_name(std::string name) {
  name_slot() = std::move(name);
}
const std::string& thread_report_name() {
  return name_slot();
}

void write_fatal_report(std::string_view message) {
  std::string report = "fatal error in thread '" + thread_report_name() + "': ";
  report.append(message);
  report.push_back('\n');
  std::fwrite(report.data(), 1, report.size(), stderr);
  std::fflush(stderr);
}

void fatal(std::string_view message) {
  write_fatal_report(message);
  std::exit(kFatalStatus);
}

}  // namespace quarnel::app
