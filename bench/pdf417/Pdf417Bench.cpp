// Cost of encoding barcode data like a return's records: one symbol, and a Macro PDF417
// sequence of many symbols with their images.
#include <benchmark/benchmark.h>

#include <string>

#include "efiling/pdf417/PDF417Barcode.h"

namespace {

std::string records(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "T2" + std::to_string(100 + i % 900) + " " + std::to_string(1000003 * i % 99999999) + " MAPLE LEAF INC.\n\x1d";
  return s;
}

void BM_OneSymbol(benchmark::State& state) {
  const std::string text = records(20);
  for (auto _ : state) {
    ld::PDF417Barcode bc;
    benchmark::DoNotOptimize(bc.GetPDF417BarcodeFromString(text));
  }
}
BENCHMARK(BM_OneSymbol);

void BM_MacroSequence(benchmark::State& state) {
  const std::string text = records(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ld::PDF417Barcode bc;
    bc.setMacroDCBFileID("T2AB123");
    benchmark::DoNotOptimize(bc.GetPDF417BarcodeFromString(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_MacroSequence)->Arg(400)->Arg(2000);

}  // namespace
