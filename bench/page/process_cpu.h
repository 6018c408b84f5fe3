#pragma once
// CPU time (user + system) that a program and the engine processes it started have spent, read
// from /proc/<pid>/stat. Threads and processes that ended are counted by the kernel in their
// process's figure, or not at all once a child process itself is gone.
#include <map>
#include <string>

namespace quarnel::bench {

// The processes one run of a page measures, by name: "program" is the program itself, "web"
// its web-content processes (WebKitWebProcess), "network" its network processes
// (WebKitNetworkProcess); several processes of one kind are added up.
inline constexpr const char* kProcessKinds[] = {"program", "web", "network"};

// Milliseconds of CPU time so far, by process kind; a kind with no running process is 0.
std::map<std::string, double> cpu_ms_by_process(int program_pid);

}  // namespace quarnel::bench
