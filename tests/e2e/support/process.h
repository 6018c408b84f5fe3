#pragma once
// Starts a program with arguments and extra environment (entries that replace inherited ones of
// the same name), captures its standard error, and waits for it with a time limit.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarnel::testing {

class ChildProcess {
 public:
  // Whether the process leads a process group of its own, which what it starts joins.
  enum class Group { inherited, own };

  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& extra_environment = {},
               Group group = Group::inherited);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // kills the process if it still runs

  int pid() const { return pid_; }
  void signal(int number);
  // Signals the process group of a process started with Group::own: the process and whatever
  // it started that is still there, even once the process itself has ended.
  void signal_group(int number);
  // The exit status, or nullopt if it did not exit in time (or was killed by a signal: -signal).
  std::optional<int> wait(std::chrono::milliseconds timeout);
  std::string standard_error();

 private:
  int pid_ = -1;
  int stderr_fd_ = -1;
  std::string captured_;
  bool reaped_ = false;
  bool own_group_ = false;
};

// Resident set size of a running process in KiB (VmRSS in /proc/<pid>/status); nullopt when the
// process is gone.
std::optional<long> resident_kib(int pid);

// What a program built with AddressSanitizer, as the tests and the programs are in the
// sanitizer run, keeps resident on the sanitizer's account after a run whose highest resident
// size was `peak_kib`: freed blocks wait in its quarantine (256 MiB unless set otherwise) before
// they are reused, and the shadow of the peak (one byte per eight) stays mapped. Zero in any
// other build. A bound on how much a program's resident size may grow adds this to its own.
long sanitizer_resident_kib(long peak_kib);

// The direct children of a process whose command name (/proc/<pid>/comm, at most 15 characters)
// begins with `name_prefix`.
std::vector<int> child_processes(int pid, std::string_view name_prefix);

// The processes that `pid` started, and those that they started, as far as they still run.
std::vector<int> descendant_processes(int pid);

// Whether a process has ended: it is gone, or it is a zombie that no one has reaped yet.
bool process_ended(int pid);

}  // namespace quarnel::testing
