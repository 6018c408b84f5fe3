/*
 * Starts a program by fork and exec with a merged environment, and inspects processes through
 * Linux's /proc. A pipe carries the child's standard error; wait() and standard_error() both drain
 * it into captured_, which keeps growing over the object's life. Once wait() has set reaped_,
 * signal() and the destructor leave the pid alone, since the kernel may reuse it.
 */
#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

extern char** environ;

namespace quarnel::testing {

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& extra_environment, Group group)
    : own_group_(group == Group::own) {
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
    return;
  // An extra entry replaces an inherited one of the same name.
  const auto overridden = [&](std::string_view entry) {
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    for (const auto& extra : extra_environment) {
      if (std::string_view(extra).substr(0, extra.find('=') + 1) == name)
        return true;
    }
    return false;
  };
  // Argument and environment lists are built before the fork, because in a threaded program the
  // child should not allocate memory between fork and exec.
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!overridden(*e))
      env_strings.emplace_back(*e);
  }
  for (const auto& extra : extra_environment)
    env_strings.push_back(extra);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Holds pointers into env_strings, which must not change from here on.
  std::vector<char*> envp;
  for (auto& e : env_strings)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_ = ::fork();
  // Exit status 127 is what wait() reports when execve fails. The copy made by dup2 lacks the
  // close-on-exec flag, so standard error survives the exec.
  if (pid_ == 0) {
    if (own_group_)
      ::setpgid(0, 0);
    ::dup2(pipe_fds[1], STDERR_FILENO);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  if (own_group_ && pid_ > 0)
    ::setpgid(pid_, pid_);  // also here, so that it holds before either side goes on
  ::close(pipe_fds[1]);
  // Made non-blocking so that standard_error() returns what is there instead of waiting for more.
  stderr_fd_ = pipe_fds[0];
  ::fcntl(stderr_fd_, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (stderr_fd_ >= 0)
    ::close(stderr_fd_);
}

void ChildProcess::signal(int number) {
  if (pid_ > 0 && !reaped_)
    ::kill(pid_, number);
}

void ChildProcess::signal_group(int number) {
  if (own_group_ && pid_ > 0)
    ::killpg(pid_, number);
}

// Polls every 20 ms, and checks once even with a zero timeout. A child that exits with 3 gives 3;
// one killed by SIGKILL gives -9. Without the draining, a child could block on a full pipe and
// never exit.
std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!reaped_) {
    standard_error();  // keep the pipe drained
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      // Picks up what the child wrote between the last drain and its end.
      standard_error();
      if (WIFEXITED(status))
        return WEXITSTATUS(status);
      return -WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() >= deadline)
      return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::nullopt;
}

std::string ChildProcess::standard_error() {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(stderr_fd_, buffer, sizeof buffer);
    if (n <= 0)
      break;
    captured_.append(buffer, static_cast<std::size_t>(n));
  }
  return captured_;
}

std::optional<long> resident_kib(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) {
      // The number parser skips the leading blanks and stops before the unit.
      return std::stol(line.substr(6));
    }
  }
  return std::nullopt;
}

long sanitizer_resident_kib(long peak_kib) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool under_address_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  constexpr bool under_address_sanitizer = true;
#else
  constexpr bool under_address_sanitizer = false;
#endif
#else
  constexpr bool under_address_sanitizer = false;
#endif
  if (!under_address_sanitizer)
    return 0;
  // For a peak of 819200 KiB this gives 262144 + 102400 = 364544 KiB.
  return 256 * 1024 + peak_kib / 8;
}

// The kernel lists children per thread, so each task of the process is read. An empty prefix
// matches every name.
std::vector<int> child_processes(int pid, std::string_view name_prefix) {
  std::vector<int> found;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream children(task.path() / "children");
    for (int child = 0; children >> child;) {
      std::ifstream comm("/proc/" + std::to_string(child) + "/comm");
      std::string name;
      std::getline(comm, name);
      if (name.rfind(name_prefix, 0) == 0) {
        found.push_back(child);
      }
    }
  }
  return found;
}

std::vector<int> descendant_processes(int pid) {
  std::vector<int> found = child_processes(pid, "");
  // Goes by index because the loop appends to the list it walks, which may move its storage;
  // children found are thus searched in turn.
  for (std::size_t next = 0; next < found.size(); ++next) {
    for (const int child : child_processes(found[next], "")) {
      found.push_back(child);
    }
  }
  return found;
}

bool process_ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) {
    return true;
  }
  // "pid (command) state ...": the command may hold spaces and parentheses, the state follows
  // the last ')'.
  const auto name_end = line.rfind(')');
  if (name_end == std::string::npos || name_end + 2 >= line.size()) {
    return true;
  }
  // In "42 (a) b) S 1" the last ')' is followed by a space, then the state S.
  const char state = line[name_end + 2];
  return state == 'Z' || state == 'X';
}

}  // namespace quarnel::testing
