// bench_first_open FILE [LATER]: opens a saved return in a fresh process, then LATER times
// more (default 5), and prints the seconds of the tool's start, of the first open and the
// fastest and middle later open, one "name seconds" line each, then the page faults (first
// touches of memory) of the first and of the last open.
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

long minorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

double timedOpen(const std::string& path, long* faults = nullptr) {
  const long f = minorFaults();
  auto start = Clock::now();
  ld::returntool::ReturnSession s;
  s.open(path);
  const double t = secondsSince(start);
  if (faults) *faults = minorFaults() - f;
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
    long firstFaults = 0, laterFaults = 0;
    const double first = timedOpen(path, &firstFaults);
    std::vector<double> times;
    for (int i = 0; i < later; ++i) times.push_back(timedOpen(path, &laterFaults));
    std::sort(times.begin(), times.end());
    std::printf("environment %.6f\nfirst %.6f\nlater_min %.6f\nlater_median %.6f\n", environment, first, times.front(),
                times[times.size() / 2]);
    std::printf("first_page_faults %ld\nlast_page_faults %ld\n", firstFaults, laterFaults);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_first_open: %s\n", e.what());
    return 1;
  }
  return 0;
}
