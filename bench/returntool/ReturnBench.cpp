// A return as returntool makes it: the forms Ontario requires, identification values and a
// few amounts on the T2 pages. Also: edits against a full recalculation (on it and on the return
// holding every form), a multi-copy form at 100 and 1,000 copies, allocations per script run,
// and opening a return that holds every form offered for its province, in this process and as
// the first open of a fresh one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/documents/FormCatalogue.h"
#include "engine/runtime/ServiceContainer.h"
#include "savefile/FileStructure.h"
#include "tools/returntool/ReturnSession.h"
#include "bench/returntool/AllocationCount.h"

namespace {

using namespace ld::returntool;

// The engine's log lines (pages not built yet) would swamp the report.
ToolEnvironment& environment() {
  static bool once = [] {
    quietEngineLog();
    return true;
  }();
  (void)once;
  static ToolEnvironment env;
  return env;
}

std::unique_ptr<ReturnSession> newReturn() {
  environment();
  auto s = std::make_unique<ReturnSession>();
  Identification id;
  id.companyType = 1;
  id.fyStart = "2013-01-01";
  id.fyEnd = "2013-12-31";
  s->createNew(id);
  for (const char* v : {"T2_3.Line340=1000", "T2_3.Line350=500", "T2_3.Line300=100000", "T2_3.Line370=2000"})
    s->set(parseAssignment(v));
  return s;
}

std::string tempFile() {
  return (std::filesystem::temp_directory_path() / ("bench-returntool-" + std::to_string(getpid()) + ".t213")).string();
}

void BM_FullRecalculation(benchmark::State& state) {
  auto s = newReturn();
  for (auto _ : state) s->recalculate();
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond);

void BM_RecalculationAfterOneEdit(benchmark::State& state) {
  auto s = newReturn();
  const CellAddress income = parseCellAddress("T2_3.TaxableIncome");
  int n = 0;
  for (auto _ : state) {
    s->set(parseAssignment("T2_3.Line340=" + std::to_string(1000 + (n++ % 100))));
    benchmark::DoNotOptimize(s->get(income));
  }
}
BENCHMARK(BM_RecalculationAfterOneEdit)->Unit(benchmark::kMicrosecond);

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// An edit typed over a cell, then every stale cell read (what views of all pages would read),
// against a full recalculation. The edit alternates between two amounts.
void editAgainstFull(benchmark::State& state, ReturnSession& s, const char* cell, const char* a, const char* b) {
  auto& host = s.document().engine();
  const CellAssignment first = parseAssignment(std::string(cell) + "=" + a);
  const CellAssignment second = parseAssignment(std::string(cell) + "=" + b);
  const auto target = s.typingTarget(first);
  s.recalculate();
  // The full recalculation is timed several times and its median taken: one sample would let a
  // single stall of the machine set the ratio either way.
  std::vector<double> fulls;
  long long fullPasses = 0;
  for (int i = 0; i < 5; ++i) {
    const auto t = Clock::now();
    const long long before = host.passCount();
    s.recalculate();
    fulls.push_back(secondsSince(t));
    fullPasses = host.passCount() - before;
  }
  std::nth_element(fulls.begin(), fulls.begin() + 2, fulls.end());
  const double full = fulls[2];
  const double fullRuns = static_cast<double>(fullPasses);
  long long runs = 0;
  double edits = 0;
  int n = 0;
  for (auto _ : state) {
    const long long p = host.passCount();
    const auto start = Clock::now();
    s.type(n++ % 2 ? second : first, target);
    s.computeStaleCells();
    edits += secondsSince(start);
    runs += host.passCount() - p;
  }
  const double k = static_cast<double>(state.iterations());
  state.counters["scripts_per_edit"] = static_cast<double>(runs) / k;
  state.counters["scripts_per_full"] = fullRuns;
  state.counters["edit_vs_full"] = full > 0 ? edits / k / full : 0;
}

const std::string& everyFormFile();

// The return the edit benches type into: argument 0 the new return, 1 the one holding every
// form offered for its province; then the values given.
std::unique_ptr<ReturnSession> editedReturn(benchmark::State& state, std::initializer_list<const char*> values) {
  std::unique_ptr<ReturnSession> s;
  if (state.range(0)) {
    const std::string& file = everyFormFile();  // sets the tool's environment up first
    s = std::make_unique<ReturnSession>();
    s->open(file);
  } else {
    s = newReturn();
  }
  for (const char* v : values) s->set(parseAssignment(v));
  state.SetLabel(state.range(0) ? "every form" : "required forms");
  return s;
}

void BM_EditLine300VsFull(benchmark::State& state) {
  auto s = editedReturn(state, {});
  editAgainstFull(state, *s, "T2_3.Line300", "120000", "100000");
}
BENCHMARK(BM_EditLine300VsFull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EditLine340VsFull(benchmark::State& state) {
  auto s = editedReturn(state, {});
  editAgainstFull(state, *s, "T2_3.Line340", "1200", "1000");
}
BENCHMARK(BM_EditLine340VsFull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A schedule 8 class amount: the additions of the return's one class line (class 8, its
// opening balance given).
void BM_EditClassAdditionsVsFull(benchmark::State& state) {
  auto s = editedReturn(state, {"S8.CCAClass1=8", "S8.CCAUCC1=50000", "S8.CCAAddition1=10000"});
  editAgainstFull(state, *s, "S8.CCAAddition1", "12000", "10000");
}
BENCHMARK(BM_EditClassAdditionsVsFull)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Allocations of a full recalculation divided by the scripts it ran.
void BM_AllocationsPerScript(benchmark::State& state) {
  auto s = newReturn();
  auto& host = s->document().engine();
  s->recalculate();
  long long allocs = 0, runs = 0;
  for (auto _ : state) {
    const long long a = ld::bench::allocationCount(), p = host.passCount();
    s->recalculate();
    allocs += ld::bench::allocationCount() - a;
    runs += host.passCount() - p;
  }
  state.counters["allocations_per_script"] = runs ? static_cast<double>(allocs) / static_cast<double>(runs) : 0;
}
BENCHMARK(BM_AllocationsPerScript)->Unit(benchmark::kMillisecond);

// The associated corporations work chart, a multi-copy form whose copies sum over all copies.
const char* kCopyCell = "AssociateWorkchart.Associate_TaxableCapital";

std::unique_ptr<ReturnSession> withCopies(int copies) {
  auto s = newReturn();
  s->set(parseAssignment(std::string(kCopyCell) + "#" + std::to_string(copies) + "=1000"));
  return s;
}

void BM_RecalculationWithCopies(benchmark::State& state) {
  auto s = withCopies(static_cast<int>(state.range(0)));
  for (auto _ : state) s->recalculate();
}
BENCHMARK(BM_RecalculationWithCopies)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Adding the 1,000th copy (the views of a user would then read what it made stale; here the
// copy is added and removed again, outside the timing, each round).
void BM_AddThousandthCopy(benchmark::State& state) {
  auto s = withCopies(999);
  s->recalculate();
  auto& doc = s->document();
  for (auto _ : state) {
    doc.includeCopy("AssociateWorkchart", 999);
    state.PauseTiming();
    doc.removeFormCopy("AssociateWorkchart", 999);
    s->computeStaleCells();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AddThousandthCopy)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  auto s = newReturn();
  const std::string path = tempFile();
  for (auto _ : state) s->save(path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// The return with every form the catalogue offers for its province, saved once per process.
const std::string& everyFormFile() {
  static const std::string path = [] {
    auto s = newReturn();
    auto cat = ld::ServiceContainer::container().service<ld::SuiteCatalogue>("FormsManager");
    auto& doc = s->document();
    for (auto& f : cat->allFormsForProvince(doc.province(), doc.nonResiProvince())) {
      try {
        s->addForm(FormRequest{f->name()});
      } catch (const ToolError&) {
        // a form with no definition in this build
      }
    }
    const std::string p = tempFile() + ".every.t213";
    s->save(p);
    return p;
  }();
  // Registered once the path is made, so that it runs before the path is destroyed.
  static const bool removedAtExit = std::atexit([] { std::filesystem::remove(everyFormFile()); }) == 0;
  (void)removedAtExit;
  return path;
}

std::string fileOf(benchmark::State& state) {
  if (state.range(0)) return everyFormFile();
  const std::string path = tempFile();
  newReturn()->save(path);  // closed again before the file is opened
  return path;
}

void setFileLabel(benchmark::State& state, const std::string& path) {
  state.SetLabel(state.range(0) ? "every form" : "required forms");
  state.counters["file_kb"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
}

// What opening costs at least: reading and parsing the bytes of the file.
void BM_ReadAndParseFile(benchmark::State& state) {
  const std::string path = fileOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(ld::FileStructure::open(path, true));
  setFileLabel(state, path);
  if (!state.range(0)) std::filesystem::remove(path);
}
BENCHMARK(BM_ReadAndParseFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
  const std::string path = fileOf(state);
  long long allocs = 0;
  for (auto _ : state) {
    const long long a = ld::bench::allocationCount();
    {
      ReturnSession s;
      s.open(path);
    }
    allocs += ld::bench::allocationCount() - a;
  }
  setFileLabel(state, path);
  // Made and destroyed with the session, per open.
  state.counters["allocations_per_open"] =
      static_cast<double>(allocs) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  if (!state.range(0)) std::filesystem::remove(path);
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Open against reading and parsing the same bytes, measured side by side. The parse timed is
// the second after a session's end: the first pays for the allocator's clean-up of the blocks
// the session freed, which is the session's cost, not the parse's (open_vs_first_parse shows
// the ratio counting that first parse instead). The open is timed up to the return being
// ready, as the first-open helper times it; closing the session is timed apart
// (close_vs_parse), and open_and_close_vs_parse counts both.
void BM_OpenVsReadAndParse(benchmark::State& state) {
  const std::string path = fileOf(state);
  double open = 0, parse = 0, firstParse = 0, close = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    benchmark::DoNotOptimize(ld::FileStructure::open(path, true));
    firstParse += secondsSince(start);
    start = Clock::now();
    benchmark::DoNotOptimize(ld::FileStructure::open(path, true));
    parse += secondsSince(start);
    {
      start = Clock::now();
      ReturnSession s;
      s.open(path);
      open += secondsSince(start);
      start = Clock::now();
    }
    close += secondsSince(start);
  }
  setFileLabel(state, path);
  state.counters["open_vs_parse"] = parse > 0 ? open / parse : 0;
  state.counters["open_vs_first_parse"] = firstParse > 0 ? open / firstParse : 0;
  state.counters["close_vs_parse"] = parse > 0 ? close / parse : 0;
  state.counters["open_and_close_vs_parse"] = parse > 0 ? (open + close) / parse : 0;
  if (!state.range(0)) std::filesystem::remove(path);
}
BENCHMARK(BM_OpenVsReadAndParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first open in a fresh process against later opens in it, by the helper program (its own
// start, the tool's environment, is timed apart and not counted).
void BM_FirstOpenVsLater(benchmark::State& state) {
  const std::string path = fileOf(state);
  double env = 0, first = 0, later = 0, faults = 0;
  for (auto _ : state) {
    const std::string cmd = std::string("'") + LD_BENCH_FIRST_OPEN + "' '" + path + "' 5";
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) {
      state.SkipWithError("the helper program did not start");
      break;
    }
    std::map<std::string, double> got;
    char name[32];
    double v = 0;
    while (std::fscanf(out, "%31s %lf", name, &v) == 2) got[name] = v;
    if (pclose(out) != 0 || !got.count("first") || !got.count("later_median")) {
      state.SkipWithError("the helper program failed");
      break;
    }
    env += got["environment"];
    first += got["first"];
    later += got["later_median"];
    faults += got["first_page_faults"];
  }
  const double k = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  setFileLabel(state, path);
  state.counters["environment_ms"] = env / k * 1000;
  state.counters["first_ms"] = first / k * 1000;
  state.counters["later_ms"] = later / k * 1000;
  state.counters["first_vs_later"] = later > 0 ? first / later : 0;
  state.counters["first_page_faults"] = faults / k;
  if (!state.range(0)) std::filesystem::remove(path);
}
BENCHMARK(BM_FirstOpenVsLater)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
