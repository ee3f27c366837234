// Saving and opening a large return against writing and reading its bytes raw.
#include "savefile/AtomicWrite.h"
#include "foundation/TaxYear.h"
#include "savefile/FileStructure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Together 30,000 cells in each walk.
constexpr int kPages = 300;
constexpr int kCells = 100;

// The process id keeps two runs at the same time off each other's files, and the name keeps the
// benchmarks of one run apart.
std::string benchPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string("ld-bench-") + std::to_string(::getpid()) + name))
      .string();
}

// The saving walk of a return with kPages pages of kCells cells.
void walkLargeReturn(ld::FileStructure& f) {
  // Form, instance and page are opened in that order and closed in reverse, with the cells set
  // while their page is open.
  f.startNewReturn();
  f.addEnvironmentValue("YOR", std::to_string(ld::kYearOfReturn));
  f.addEnvironmentValue("FormsVersion", std::string(ld::kFormsVersion));
  f.addEnvironmentValue("BN", "123456789RC0001");
  for (int p = 0; p < kPages; ++p) {
    // Three pages in a row share a form name, each under its own instance: p = 7 gives Form2,
    // instance 1, Page7. The form is opened and closed anew for each page.
    f.startFormDataInTab("Form" + std::to_string(p / 3), true, nullptr);
    f.startFormInstanceData(p % 3);
    f.startPageData("Page" + std::to_string(p));
    for (int c = 0; c < kCells; ++c) {
      const std::string name = "Line" + std::to_string(c);
      // Every value carries markup characters and a letter outside ASCII: c = 2 gives "2469.000000
      // & <é>". The second argument is "1" for each seventh cell, starting with cell 0.
      f.setElementData(name, ld::ElementData(std::to_string(c * 1234.5) + " & <é>", c % 7 ? "0" : "1"));
      // A quarter of the cells, 25 on each page, also get a previous value.
      if (c % 4 == 0) f.setElementDataPrevious(name, std::to_string(c));
    }
    f.endPageData();
    f.endFormInstanceData();
    f.endFormData();
  }
}

void BM_WalkIntoCursor(benchmark::State& state) {
  for (auto _ : state) {
    // Built and destroyed inside the loop, so each walk starts from an empty structure.
    ld::FileStructure f;
    walkLargeReturn(f);
    benchmark::DoNotOptimize(f.listReturns().size());
  }
}
BENCHMARK(BM_WalkIntoCursor)->Unit(benchmark::kMillisecond);

void BM_BuildImage(benchmark::State& state) {
  ld::FileStructure f;
  walkLargeReturn(f);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string image = f.byteRepresentation();
    // The rate below multiplies the last image's size by the passes, which holds because f does
    // not change between them.
    bytes = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BuildImage)->Unit(benchmark::kMillisecond);

void BM_ReadImage(benchmark::State& state) {
  ld::FileStructure f;
  walkLargeReturn(f);
  const std::string image = f.byteRepresentation();
  // Parses from memory, so no disk access is in this figure.
  for (auto _ : state) benchmark::DoNotOptimize(ld::FileStructure::fromPlainImage(image));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_ReadImage)->Unit(benchmark::kMillisecond);

void BM_SaveLargeReturn(benchmark::State& state) {
  ld::FileStructure f;
  walkLargeReturn(f);
  const std::string path = benchPath("-save.t213");
  // From the second pass on, the save meets the file left by the pass before.
  for (auto _ : state)
    if (!f.save(path)) state.SkipWithError("save failed");
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveLargeReturn)->Unit(benchmark::kMillisecond);

void BM_OpenLargeReturn(benchmark::State& state) {
  ld::FileStructure f;
  walkLargeReturn(f);
  const std::string path = benchPath("-open.t213");
  // Skipping before the loop keeps its body from running, so a file that was not written is never
  // opened.
  if (!f.save(path)) state.SkipWithError("save failed");
  for (auto _ : state) benchmark::DoNotOptimize(ld::FileStructure::open(path, true));
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenLargeReturn)->Unit(benchmark::kMillisecond);

// The same bytes written with a plain stream, and with the safe replace.
void BM_WriteRawBytes(benchmark::State& state) {
  ld::FileStructure f;
  walkLargeReturn(f);
  const std::string image = f.byteRepresentation();
  const std::string path = benchPath("-raw.bin");
  for (auto _ : state) {
    if (state.range(0)) {
      if (!ld::writeFileAtomically(path, image)) state.SkipWithError("write failed");
    } else {
      // The stream closes at the end of each pass, so flushing its buffer is timed, but nothing
      // waits for the bytes to reach the disk.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(image.data(), static_cast<std::streamsize>(image.size()));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
  state.SetLabel(state.range(0) ? "temp file + fsync + rename" : "plain stream");
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteRawBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadRawBytes(benchmark::State& state) {
  ld::FileStructure f;
  walkLargeReturn(f);
  const std::string image = f.byteRepresentation();
  const std::string path = benchPath("-rawread.bin");
  { std::ofstream(path, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size())); }
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    // The iterators give no length in advance, so the string grows as it reads, and that growth is
    // part of the raw figure.
    std::string s((std::istreambuf_iterator<char>(in)), {});
    benchmark::DoNotOptimize(s.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadRawBytes)->Unit(benchmark::kMillisecond);

}  // namespace
