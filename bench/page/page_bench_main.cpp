// Page round trips, start-up and memory of the application next to the floor: the bare
// WebKitGTK responder running the same page. Each program is started fresh for every run; the
// table shows the median of the runs and each ratio next to its goal. A second table sets the
// scheme figures next to a floor that also reads each request's headers through the engine, which
// any bridge that checks them must do, to show how much of the gap that reading is. A third sets
// out the CPU time (user + system) that the program, its web-content process and its network
// process spend per call over the same batches of calls, with the spread over the runs, and a
// fourth how far each figure moved between runs, wall clock next to CPU time.
//
//   quarnel_page_bench [RUNS] [scheme|channel]
//                                  (needs an X display; `./quarnel.sh bench` provides one; a
//                                   carrier named runs that carrier's page alone)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "http_server.h"
#include "process.h"
#include "process_cpu.h"

namespace {

using namespace std::chrono_literals;
using quarnel::testing::ChildProcess;
using quarnel::testing::HttpServer;
namespace json = boost::json;

struct Program {
  std::string name;
  std::string path;
  std::vector<std::string> arguments;
};

// What one run of one program gave, by figure name.
using Figures = std::map<std::string, double>;

double epoch_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A "Vm..." line of /proc/<pid>/status, in MiB.
std::optional<double> status_mib(int pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
  }
  return std::nullopt;
}

// The figure of the CPU time per call that `process` ("program", "web", "network" or "all")
// spent on the batch of wall-clock figure `figure`.
std::string cpu_figure(const std::string& figure, const std::string& process) {
  return "cpu." + figure + "." + process;
}

// Runs the page once in `program` with the pages of `carrier`; empty figures on failure.
Figures run_once(const Program& program, const std::string& carrier) {
  HttpServer server(std::string(QUARNEL_BENCH_PAGES) + "/" + carrier, QUARNEL_BENCH_PORT);
  const double started = epoch_ms();
  ChildProcess app(program.path, program.arguments);
  Figures figures;
  // CPU time by process at the start of each measured batch, by batch name.
  std::map<std::string, std::map<std::string, double>> cpu_at_start;
  for (;;) {
    // The large-value rounds take long on a busy machine.
    const auto text = server.wait_for_report(300s);
    if (!text) {
      std::fprintf(stderr, "%s (%s): no report from the page\n%s\n", program.name.c_str(),
                   carrier.c_str(), app.standard_error().c_str());
      return {};
    }
    const json::object report = json::parse(*text).as_object();
    const std::string kind(report.at("kind").as_string());
    if (kind == "startup") {
      figures["startup.first-script"] = report.at("firstScriptAt").to_number<double>() - started;
      figures["startup.first-invoke"] = report.at("firstInvokeAt").to_number<double>() - started;
    } else if (kind == "round-trips") {
      for (const auto& [name, value] : report.at("figures").as_object()) {
        figures[carrier + "." + std::string(name)] = value.to_number<double>();
      }
    } else if (kind == "memory") {
      const auto calls = report.at("calls").to_number<std::int64_t>();
      if (auto rss = status_mib(app.pid(), "VmRSS")) {
        figures["memory.rss-after-" + std::to_string(calls)] = *rss;
      }
    } else if (kind == "peak") {
      if (auto peak = status_mib(app.pid(), "VmHWM")) {
        figures["memory.peak"] = *peak;
      }
    } else if (kind == "cpu-start") {
      // The page waits with its batch until its held request is answered, after this reading.
      cpu_at_start[std::string(report.at("name").as_string())] =
          quarnel::bench::cpu_ms_by_process(app.pid());
      if (!server.wait_for_held(60s)) {
        std::fprintf(stderr, "%s (%s): the page did not wait for the CPU reading\n",
                     program.name.c_str(), carrier.c_str());
        return {};
      }
      server.release_held();
    } else if (kind == "cpu-end") {
      const auto at_end = quarnel::bench::cpu_ms_by_process(app.pid());
      const std::string name(report.at("name").as_string());
      const auto calls = report.at("calls").to_number<double>();
      double all = 0;
      for (const auto& [process, ms] : at_end) {
        // Microseconds per call.
        const double per_call = (ms - cpu_at_start[name][process]) * 1000.0 / calls;
        figures[cpu_figure(carrier + "." + name, process)] = per_call;
        all += per_call;
      }
      figures[cpu_figure(carrier + "." + name, "all")] = all;
    } else if (kind == "done") {
      break;
    } else {
      std::fprintf(stderr, "%s (%s): %s\n", program.name.c_str(), carrier.c_str(), text->c_str());
      return {};
    }
  }
  app.signal(SIGTERM);
  app.wait(10s);
  return figures;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Samples by program name, then by figure name.
using Samples = std::map<std::string, std::map<std::string, std::vector<double>>>;

struct Medians {
  double ours;
  double theirs;
};

// The application's median of `figure` and that of the program named `theirs`; nothing when
// either has no samples.
std::optional<Medians> medians(const Samples& samples, const std::string& theirs,
                               const std::string& figure) {
  const auto samples_of = [&](const std::string& program) -> const std::vector<double>* {
    const auto by_program = samples.find(program);
    if (by_program == samples.end()) {
      return nullptr;
    }
    const auto by_figure = by_program->second.find(figure);
    return by_figure == by_program->second.end() ? nullptr : &by_figure->second;
  };
  const std::vector<double>* a = samples_of("quarnel");
  const std::vector<double>* b = samples_of(theirs);
  if (a == nullptr || b == nullptr || a->empty() || b->empty()) {
    return std::nullopt;
  }
  return Medians{median(*a), median(*b)};
}

// The samples of `figure` of `program`; nullptr when there are none.
const std::vector<double>* samples_of(const Samples& samples, const std::string& program,
                                      const std::string& figure) {
  const auto by_program = samples.find(program);
  if (by_program == samples.end()) {
    return nullptr;
  }
  const auto by_figure = by_program->second.find(figure);
  return by_figure == by_program->second.end() || by_figure->second.empty() ? nullptr
                                                                            : &by_figure->second;
}

struct Spread {
  double median;
  double min;
  double max;
  // (max - min) / median: how far the runs moved.
  double relative() const { return median == 0 ? 0 : (max - min) / median; }
};

Spread spread_of(const std::vector<double>& values) {
  return {median(values), *std::min_element(values.begin(), values.end()),
          *std::max_element(values.begin(), values.end())};
}

// The application's figure over that of the program named `theirs`, run by run; nothing unless
// both have a sample from every run (runs alternate, so the n-th samples are neighbours).
std::optional<Spread> ratio_spread(const Samples& samples, const std::string& theirs,
                                   const std::string& figure) {
  const std::vector<double>* a = samples_of(samples, "quarnel", figure);
  const std::vector<double>* b = samples_of(samples, theirs, figure);
  if (a == nullptr || b == nullptr || a->size() != b->size()) {
    return std::nullopt;
  }
  std::vector<double> ratios;
  for (std::size_t run = 0; run < a->size(); ++run) {
    if ((*b)[run] <= 0) {
      return std::nullopt;
    }
    ratios.push_back((*a)[run] / (*b)[run]);
  }
  return spread_of(ratios);
}

std::string load_average() {
  std::ifstream loadavg("/proc/loadavg");
  std::string one;
  std::string five;
  std::string fifteen;
  loadavg >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

struct Row {
  const char* figure;
  const char* label;
  const char* unit;
  const char* goal;  // empty when the row is informational
  // Whether the row also goes into the second table, beside the floor that reads the headers.
  bool beside_reading_floor = false;
  // Whether the page measures the CPU time of the row's batch of calls.
  bool cpu = false;
};

constexpr Row kRows[] = {
    {"scheme.sequential", "invoke over the scheme, one at a time", "µs/call", "1.10", true, true},
    {"scheme.inFlight32", "invoke over the scheme, 32 in flight", "µs/call", "1.10", true, true},
    {"channel.sequential", "invoke over the message channel, one at a time", "µs/call", "1.10",
     false, true},
    {"channel.inFlight32", "invoke over the message channel, 32 in flight", "µs/call", "1.10",
     false, true},
    {"scheme.raw1MB", "1 MB octet-stream body over the scheme", "µs/call", "1.10", true, true},
    {"scheme.raw16MB", "16 MB octet-stream body over the scheme", "µs/call", "1.10", true, true},
    {"startup.first-script", "process start to the page's first script", "ms", "1.10"},
    {"startup.first-invoke", "process start to the first invoke answered", "ms", "1.10"},
    {"memory.rss-after-10000", "resident size after 10,000 calls", "MiB", "1.05"},
    {"memory.rss-after-100000", "resident size after 100,000 calls", "MiB", ""},
    {"memory.peak", "peak resident size after 100,000 calls", "MiB", ""},
    {"scheme.imageNew64KiB", "image new, 64 KiB rgba array (floor: keeps the same JSON)", "ms", ""},
    {"scheme.imageRgba64KiB", "image rgba, 64 KiB (floor: hands the kept JSON back)", "ms", ""},
    {"scheme.imageNewRgbaClose64KiB",
     "image new + rgba + close, 64 KiB (floor: echoes the same JSON)", "ms", "1.50"},
    {"scheme.imageNew1MiB", "image new, 1 MiB rgba array (floor: keeps the same JSON)", "ms", ""},
    {"scheme.imageRgba1MiB", "image rgba, 1 MiB (floor: hands the kept JSON back)", "ms", ""},
    {"scheme.imageNewRgbaClose1MiB",
     "image new + rgba + close, 1 MiB (floor: echoes the same JSON)", "ms", "1.50"},
    {"scheme.imageNew16MiB", "image new, 16 MiB rgba array (floor: keeps the same JSON)", "ms", ""},
    {"scheme.imageRgba16MiB", "image rgba, 16 MiB (floor: hands the kept JSON back)", "ms", ""},
    {"scheme.imageNewRgbaClose16MiB",
     "image new + rgba + close, 16 MiB (floor: echoes the same JSON)", "ms", "1.50"},
    {"scheme.pathJoin1MiB", "path join of 80,000 names, 1.1 MB of JSON (floor: echoes it)", "ms",
     "1.50"},
};

// The processes of the CPU table, "all" being the three together.
constexpr const char* kCpuProcesses[] = {"program", "web", "network", "all"};

std::string with_spread(const Spread& spread, const char* format) {
  char text[96];
  const std::string three = std::string(format) + " (" + format + "–" + format + ")";
  std::snprintf(text, sizeof text, three.c_str(), spread.median, spread.min, spread.max);
  return text;
}

// CPU time per call by process, Quarnel next to the floor, and how far the runs moved.
void print_cpu_tables(const Samples& samples, int runs) {
  std::printf(
      "\nCPU time (user + system) per call by process, median of %d runs (min–max)\n\n"
      "| figure | process | quarnel | floor | ratio |\n|---|---|---|---|---|\n",
      runs);
  for (const Row& row : kRows) {
    if (!row.cpu) {
      continue;
    }
    for (const char* process : kCpuProcesses) {
      const std::string figure = cpu_figure(row.figure, process);
      const auto* ours = samples_of(samples, "quarnel", figure);
      const auto* theirs = samples_of(samples, "floor", figure);
      if (ours == nullptr || theirs == nullptr) {
        std::printf("| %s | %s | missing | missing | |\n", row.label, process);
        continue;
      }
      const Spread a = spread_of(*ours);
      const Spread b = spread_of(*theirs);
      // The ratio of the medians, with the spread of the runs' own ratios.
      const auto ratios = ratio_spread(samples, "floor", figure);
      char ratio[96] = "";
      if (ratios && b.median > 0) {
        std::snprintf(ratio, sizeof ratio, "%.2f (%.2f–%.2f)", a.median / b.median, ratios->min,
                      ratios->max);
      } else if (b.median > 0) {
        std::snprintf(ratio, sizeof ratio, "%.2f", a.median / b.median);
      }
      std::printf("| %s | %s | %s µs | %s µs | %s |\n", row.label, process,
                  with_spread(a, "%.0f").c_str(), with_spread(b, "%.0f").c_str(), ratio);
    }
  }

  std::printf(
      "\nHow far the figures moved between runs: (max − min) / median, wall clock next to the CPU "
      "time of all three processes\n\n"
      "| figure | wall: quarnel | wall: floor | wall: ratio | CPU: quarnel | CPU: floor | "
      "CPU: ratio |\n|---|---|---|---|---|---|---|\n");
  const auto percent = [](const std::optional<Spread>& spread) {
    return spread ? std::to_string(static_cast<int>(spread->relative() * 100 + 0.5)) + " %"
                  : std::string("missing");
  };
  const auto spread_of_program = [&](const char* program, const std::string& figure) {
    const auto* values = samples_of(samples, program, figure);
    return values != nullptr ? std::optional<Spread>(spread_of(*values)) : std::nullopt;
  };
  for (const Row& row : kRows) {
    if (!row.cpu) {
      continue;
    }
    const std::string cpu = cpu_figure(row.figure, "all");
    std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", row.label,
                percent(spread_of_program("quarnel", row.figure)).c_str(),
                percent(spread_of_program("floor", row.figure)).c_str(),
                percent(ratio_spread(samples, "floor", row.figure)).c_str(),
                percent(spread_of_program("quarnel", cpu)).c_str(),
                percent(spread_of_program("floor", cpu)).c_str(),
                percent(ratio_spread(samples, "floor", cpu)).c_str());
  }
}

std::string machine() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string model = "unknown CPU";
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  return model + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores";
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string only = argc > 2 ? argv[2] : "";
  if (!only.empty() && only != "scheme" && only != "channel") {
    std::fprintf(stderr, "usage: %s [RUNS] [scheme|channel]\n", argv[0]);
    return 2;
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(QUARNEL_BENCH_PORT) + "/";
  const Program application{"quarnel", QUARNEL_BENCH_APP, {}};
  const Program floor{"floor", QUARNEL_BENCH_FLOOR, {url}};
  const Program reading_floor{"reading-floor", QUARNEL_BENCH_FLOOR, {"--read-headers", url}};

  // Runs alternate between the two programs so that a noisy moment hurts both alike.
  const std::string load_before = load_average();
  Samples samples;
  for (int run = 0; run < runs; ++run) {
    for (const char* carrier : {"scheme", "channel"}) {
      if (!only.empty() && only != carrier) {
        continue;
      }
      for (const Program* program : {&application, &floor, &reading_floor}) {
        if (program == &reading_floor && std::string(carrier) != "scheme") {
          continue;
        }
        for (const auto& [name, value] : run_once(*program, carrier)) {
          // Start-up is measured on the scheme page only: the other one starts with a fallback.
          if (name.rfind("startup.", 0) == 0 && std::string(carrier) != "scheme") {
            continue;
          }
          samples[program->name][name].push_back(value);
        }
      }
    }
  }

  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
  std::printf("Page benchmarks, median of %d runs, %s, %s; load average %s before, %s after\n\n",
              runs, date, machine().c_str(), load_before.c_str(), load_average().c_str());
  std::printf("| figure | quarnel | floor | ratio | goal |\n|---|---|---|---|---|\n");
  bool complete = true;
  for (const Row& row : kRows) {
    const auto figures = medians(samples, "floor", row.figure);
    if (!figures) {
      std::printf("| %s | missing | missing | | |\n", row.label);
      complete = false;
      continue;
    }
    std::printf("| %s | %.1f %s | %.1f %s | %.2f | %s |\n", row.label, figures->ours, row.unit,
                figures->theirs, row.unit, figures->ours / figures->theirs,
                *row.goal ? (std::string("≤ ") + row.goal).c_str() : "");
  }

  std::printf(
      "\nThe scheme next to a floor that also reads every request's headers through the "
      "engine\n\n| figure | quarnel | floor reading headers | ratio |\n|---|---|---|---|\n");
  for (const Row& row : kRows) {
    const auto figures = medians(samples, "reading-floor", row.figure);
    if (!row.beside_reading_floor || !figures) {
      continue;
    }
    std::printf("| %s | %.1f %s | %.1f %s | %.2f |\n", row.label, figures->ours, row.unit,
                figures->theirs, row.unit, figures->ours / figures->theirs);
  }

  print_cpu_tables(samples, runs);

  // Every sample behind the medians, so that a figure can be traced to its runs.
  std::printf("\nSamples, run by run (quarnel / floor / floor reading headers)\n\n");
  for (const Row& row : kRows) {
    std::printf("- %s:", row.figure);
    for (const char* program : {"quarnel", "floor", "reading-floor"}) {
      std::printf(" %s", program == std::string("quarnel") ? "" : "/");
      const auto by_program = samples.find(program);
      if (by_program == samples.end()) {
        continue;
      }
      const auto by_figure = by_program->second.find(row.figure);
      if (by_figure == by_program->second.end()) {
        continue;
      }
      for (const double value : by_figure->second) {
        std::printf(" %.1f", value);
      }
    }
    std::printf("\n");
  }
  for (const Row& row : kRows) {
    for (const char* process : kCpuProcesses) {
      if (!row.cpu) {
        continue;
      }
      const std::string figure = cpu_figure(row.figure, process);
      std::printf("- %s:", figure.c_str());
      for (const char* program : {"quarnel", "floor"}) {
        std::printf(" %s", program == std::string("quarnel") ? "" : "/");
        if (const auto* values = samples_of(samples, program, figure)) {
          for (const double value : *values) {
            std::printf(" %.1f", value);
          }
        }
      }
      std::printf("\n");
    }
  }
  return complete ? 0 : 1;
}
