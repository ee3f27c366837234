// bench_first_open FILE [LATER]: opens a saved return in a fresh process, then LATER times
// more (default 5), and prints the seconds of the tool's start, of the first open and the
// fastest and middle later open, one "name seconds" line each, then the page faults (first
// touches of memory) and the user and system seconds of the first and of the last open, and the
// processor seconds the opening thread ran for the first open and the middle later one (which
// stay near their values on a loaded machine, where wall times do not).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

#include "tools/returntool/ReturnSession.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The processor time of this thread, in user and in system mode.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

struct Usage {
  long faults = 0;
  double user = 0, system = 0;
};

Usage usage() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return {u.ru_minflt, seconds(u.ru_utime), seconds(u.ru_stime)};
}

double timedOpen(const std::string& path, Usage* used = nullptr, double* cpu = nullptr) {
  const Usage before = usage();
  const double cpuStart = threadSeconds();
  auto start = Clock::now();
  ld::returntool::ReturnSession s;
  s.open(path);
  const double t = secondsSince(start);
  if (cpu) *cpu = threadSeconds() - cpuStart;
  if (used) {
    const Usage after = usage();
    *used = {after.faults - before.faults, after.user - before.user, after.system - before.system};
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench_first_open FILE [LATER]\n");
    return 2;
  }
  const std::string path = argv[1];
  const int later = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  ld::returntool::quietEngineLog();
  try {
    auto start = Clock::now();
    ld::returntool::ToolEnvironment env;
    const double environment = secondsSince(start);
    Usage firstUse, lastUse;
    double firstCpu = 0;
    const double first = timedOpen(path, &firstUse, &firstCpu);
    std::vector<double> times, cpus;
    for (int i = 0; i < later; ++i) {
      double cpu = 0;
      times.push_back(timedOpen(path, &lastUse, &cpu));
      cpus.push_back(cpu);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("environment %.6f\nfirst %.6f\nlater_min %.6f\nlater_median %.6f\n", environment, first, times.front(),
                times[times.size() / 2]);
    std::printf("first_page_faults %ld\nlast_page_faults %ld\n", firstUse.faults, lastUse.faults);
    std::printf("first_user %.6f\nfirst_system %.6f\nlast_user %.6f\nlast_system %.6f\n", firstUse.user,
                firstUse.system, lastUse.user, lastUse.system);
    std::printf("first_cpu %.6f\nlater_cpu_median %.6f\n", firstCpu, cpus[cpus.size() / 2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_first_open: %s\n", e.what());
    return 1;
  }
  return 0;
}
