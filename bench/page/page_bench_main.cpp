// Page round trips, start-up and memory of the application next to the floor: the bare
// WebKitGTK responder running the same page. Each program is started fresh for every run; the
// table shows the median of the runs and each ratio next to its goal. A second table sets the
// scheme figures next to a floor that also reads each request's headers through the engine, which
// any bridge that checks them must do, to show how much of the gap that reading is.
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

// Runs the page once in `program` with the pages of `carrier`; empty figures on failure.
Figures run_once(const Program& program, const std::string& carrier) {
  HttpServer server(std::string(QUARNEL_BENCH_PAGES) + "/" + carrier, QUARNEL_BENCH_PORT);
  const double started = epoch_ms();
  ChildProcess app(program.path, program.arguments);
  Figures figures;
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

struct Row {
  const char* figure;
  const char* label;
  const char* unit;
  const char* goal;  // empty when the row is informational
  // Whether the row also goes into the second table, beside the floor that reads the headers.
  bool beside_reading_floor = false;
};

constexpr Row kRows[] = {
    {"scheme.sequential", "invoke over the scheme, one at a time", "µs/call", "1.10", true},
    {"scheme.inFlight32", "invoke over the scheme, 32 in flight", "µs/call", "1.10", true},
    {"channel.sequential", "invoke over the message channel, one at a time", "µs/call", "1.10"},
    {"channel.inFlight32", "invoke over the message channel, 32 in flight", "µs/call", "1.10"},
    {"scheme.raw1MB", "1 MB octet-stream body over the scheme", "µs/call", "1.10", true},
    {"scheme.raw16MB", "16 MB octet-stream body over the scheme", "µs/call", "1.10", true},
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
  std::printf("Page benchmarks, median of %d runs, %s, %s\n\n", runs, date, machine().c_str());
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
  return complete ? 0 : 1;
}
