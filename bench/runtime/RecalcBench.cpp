// Recalculation of 20,000 computed cells (20 pages of 1,000) whose scripts each read three
// cells (two inputs and the cell before, in chains of 16) and do two operations: a full
// pass, and one edit's dirty walk with the recalculation of the cells it made stale.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/runtime/tests/FakeDocument.h"
#include "engine/runtime/tests/TestOptions.h"

using namespace ld;
using namespace ld::testing;

namespace {

constexpr int kPages = 20;
constexpr int kPerPage = 1000;
constexpr int kCells = kPages * kPerPage;
constexpr int kInputs = 1000;

std::string named(const char* prefix, int n) {
  std::string s = prefix;
  s += std::to_string(n);
  return s;
}
std::string pageOf(int i) { return named("B", i / kPerPage); }
std::string cellOf(int i) { return named("C", i); }
std::string inputOf(int k) { return named("In", k); }

struct Model {
  FakeDocument doc;
  std::map<std::string, ReferenceTablePtr> tables;
  std::vector<std::pair<std::string, std::string>> computed;  // page, cell

  Model() {
    restoreTestOptions();  // never the user's own preferences
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    for (int k = 0; k < kInputs; ++k) doc.addCell("IN", inputOf(k), 0, false).value = TaxValue::initDouble(k);
    auto depend = [this](const std::string& page, const std::string& cell, int reader) {
      auto& t = tables[page];
      if (!t) t = std::make_shared<ReferenceTable>();
      ReferenceList list = t->find(cell) ? *t->find(cell) : ReferenceList{};
      list.push_back(Reference{pageOf(reader), cellOf(reader)});
      t->set(cell, std::move(list));
    };
    for (int i = 0; i < kCells; ++i) {
      const std::string page = pageOf(i);
      doc.addCell(page, cellOf(i));
      computed.emplace_back(page, cellOf(i));
      const std::string a = inputOf(i % kInputs);
      const std::string b = inputOf((i * 7 + 3) % kInputs);
      // The third read is the cell before on its page (chains of 16 cells) or an input.
      const bool chained = i % 16 != 0;
      const std::string cPage = chained ? pageOf(i - 1) : "IN";
      const std::string c = chained ? cellOf(i - 1) : inputOf((i * 13) % kInputs);
      addScript(page, cellOf(i), [a, b, cPage, c](CurrentContext& ctx) {
        assign(ctx, readNumber(ctx, "IN", a) + readNumber(ctx, "IN", b) - readNumber(ctx, cPage, c));
      });
      depend("IN", a, i);
      depend("IN", b, i);
      depend(cPage, c, i);
    }
    auto refs = ServiceContainer::container().referenceManager();
    for (auto& [page, t] : tables) refs->setPageRefs(page, t);
  }

  void readAll() {
    for (const auto& [page, cell] : computed)
      benchmark::DoNotOptimize(doc.cellValueInCopy(page, 0, cell));
  }
  int computedRuns() const {
    int runs = 0;
    for (auto& [page, copies] : doc.pages)
      for (auto& [name, cell] : copies[0]) runs += cell->runs;
    return runs;
  }
};

Model& model() {
  static Model m;
  return m;
}

void BM_FullRecalculation(benchmark::State& state) {
  Model& m = model();
  m.readAll();
  for (auto _ : state) {
    m.doc.forceExecution();
    m.readAll();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
  state.SetLabel("items = cells computed");
}
BENCHMARK(BM_FullRecalculation)->Unit(benchmark::kMillisecond);

void BM_EditDirtyWalkAndRecalculation(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  Model& m = model();
  // One full pass, to set the cost of an edit against.
  auto start = Clock::now();
  m.doc.forceExecution();
  m.readAll();
  const double fullPass = std::chrono::duration<double>(Clock::now() - start).count();

  int k = 0;
  const int before = m.computedRuns();
  double edits = 0;
  for (auto _ : state) {
    start = Clock::now();
    const std::string input = inputOf(k++ % kInputs);
    m.doc.staled.clear();
    m.doc.edit("IN", input, TaxValue::initDouble(k));
    for (FakeCell* c : m.doc.staled) benchmark::DoNotOptimize(c->read());  // what a view would read
    edits += std::chrono::duration<double>(Clock::now() - start).count();
    m.doc.pageFunctionRuns.clear();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cells_recomputed_per_edit"] = static_cast<double>(m.computedRuns() - before) / n;
  state.counters["edit_vs_full_pass"] = fullPass > 0 ? edits / n / fullPass : 0;
}
BENCHMARK(BM_EditDirtyWalkAndRecalculation)->Unit(benchmark::kMillisecond);

}  // namespace
