// A return as returntool makes it: the forms Ontario requires, identification values and a
// few amounts on the T2 pages.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>

#include <unistd.h>

#include "tools/returntool/ReturnSession.h"

namespace {

using namespace ld::returntool;

class NullBuffer : public std::streambuf {
protected:
  int overflow(int c) override { return traits_type::not_eof(c); }
};

// The engine's log lines (pages not built yet) would swamp the report.
ToolEnvironment& environment() {
  static bool once = [] {
    const char* log = std::getenv("LEDGERDESK_RETURNTOOL_LOG");
    // Never freed: std::cerr may still be written to while the process ends.
    if (!(log && std::string(log) == "1")) std::cerr.rdbuf(new NullBuffer);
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

void BM_Save(benchmark::State& state) {
  auto s = newReturn();
  const std::string path = tempFile();
  for (auto _ : state) s->save(path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state) {
  const std::string path = tempFile();
  newReturn()->save(path);  // closed again before the file is opened
  for (auto _ : state) {
    ReturnSession s;
    s.open(path);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

}  // namespace
