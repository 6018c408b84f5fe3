#include "process_cpu.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string_view>

#include "process.h"

namespace quarnel::bench {
namespace {

// utime + stime of /proc/<pid>/stat in milliseconds; 0 when the process is gone.
double cpu_ms(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) {
    return 0;
  }
  // "pid (command) state ppid ...": the command may hold spaces and parentheses; utime and stime
  // are the 12th and 13th fields after it.
  const auto name_end = line.rfind(')');
  if (name_end == std::string::npos) {
    return 0;
  }
  std::istringstream fields(line.substr(name_end + 2));
  std::string skipped;
  for (int field = 0; field < 11; ++field) {
    fields >> skipped;
  }
  unsigned long long user = 0;
  unsigned long long system = 0;
  if (!(fields >> user >> system)) {
    return 0;
  }
  return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double children_cpu_ms(int pid, std::string_view name_prefix) {
  double sum = 0;
  for (const int child : testing::child_processes(pid, name_prefix)) {
    sum += cpu_ms(child);
  }
  return sum;
}

}  // namespace

std::map<std::string, double> cpu_ms_by_process(int program_pid) {
  // /proc/<pid>/comm holds at most 15 characters.
  return {{"program", cpu_ms(program_pid)},
          {"web", children_cpu_ms(program_pid, "WebKitWebProces")},
          {"network", children_cpu_ms(program_pid, "WebKitNetworkPr")}};
}

}  // namespace quarnel::bench
