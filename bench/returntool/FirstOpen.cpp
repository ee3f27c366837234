// bench_first_open FILE [LATER]: opens a saved return in a fresh process, then LATER times
// more (default 5), and prints the seconds of the tool's start, of the first open and the
// fastest and middle later open, one "name seconds" line each, then the page faults (first
// touches of memory) and the user and system seconds of the first and of the last open.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "tools/returntool/ReturnSession.h"

namespace {

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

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

double timedOpen(const std::string& path, Usage* used = nullptr) {
  const Usage before = usage();
  auto start = Clock::now();
  ld::returntool::ReturnSession s;
  s.open(path);
  const double t = secondsSince(start);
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
    const double first = timedOpen(path, &firstUse);
    std::vector<double> times;
    for (int i = 0; i < later; ++i) times.push_back(timedOpen(path, &lastUse));
    std::sort(times.begin(), times.end());
    std::printf("environment %.6f\nfirst %.6f\nlater_min %.6f\nlater_median %.6f\n", environment, first, times.front(),
                times[times.size() / 2]);
    std::printf("first_page_faults %ld\nlast_page_faults %ld\n", firstUse.faults, lastUse.faults);
    std::printf("first_user %.6f\nfirst_system %.6f\nlast_user %.6f\nlast_system %.6f\n", firstUse.user,
                firstUse.system, lastUse.user, lastUse.system);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_first_open: %s\n", e.what());
    return 1;
  }
  return 0;
}
