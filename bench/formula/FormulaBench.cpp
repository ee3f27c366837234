// Parsing a set of page files and building one copy of each page with a builder that does
// nothing: the cost the formula side adds to loading a return.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/formula/FormLibrary.h"
#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"

namespace {

using namespace ld;
using namespace ld::formula;

// Receives what buildPage emits and only counts it, so the timings hold the cost of walking a page
// and evaluating its arguments, not of creating anything. The two begin methods are left out of
// the count.
struct NoOpBuilder : PageBuilder {
  // Returns a non-empty std::any as the page handle; the value 1 has no meaning to this builder,
  // which ignores the handles it is given.
  std::any beginPage(const std::any&, const PageDocumentArgs&) override { return 1; }
  std::any beginSplitPage(const std::any&, const PageDocumentArgs&) override { return 1; }
  void addGroupedUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs&, const DataGroupArgs&) override { ++calls; }
  void addUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs&) override { ++calls; }
  void addLabel(const std::any&, const std::any&, const LabelArgs&) override { ++calls; }
  void addScriptLabel(const std::any&, const std::any&, const ScriptLabelArgs&) override { ++calls; }
  void addGroupedHiddenCell(const std::any&, const std::any&, const NullDocumentArgs&, const DataGroupArgs&) override { ++calls; }
  void addHiddenCell(const std::any&, const std::any&, const NullDocumentArgs&) override { ++calls; }
  void addGroupedPageFunction(const std::any&, const std::any&, const PageFunctionArgs&, const DataGroupArgs&) override { ++calls; }
  void addPageFunction(const std::any&, const std::any&, const PageFunctionArgs&) override { ++calls; }
  void addGroupedCheckBox(const std::any&, const std::any&, const CheckBoxArgs&, const DataGroupArgs&) override { ++calls; }
  void addCheckBox(const std::any&, const std::any&, const CheckBoxArgs&) override { ++calls; }
  void addGroupedRadioButton(const std::any&, const std::any&, const RadioButtonArgs&, const DataGroupArgs&) override { ++calls; }
  void addRadioButton(const std::any&, const std::any&, const RadioButtonArgs&) override { ++calls; }
  void addGroupedComboBox(const std::any&, const std::any&, const ComboboxArgs&, const DataGroupArgs&) override { ++calls; }
  void addComboBox(const std::any&, const std::any&, const ComboboxArgs&) override { ++calls; }
  void addPdf417(const std::any&, const std::any&, const Pdf417Args&) override { ++calls; }
  void addCaptionedRectangle(const std::any&, const std::any&, const CaptionedRectangleArgs&) override { ++calls; }
  void addRectangle(const std::any&, const std::any&, const RectangleArgs&) override { ++calls; }
  void addLine(const std::any&, const std::any&, const LineArgs&) override { ++calls; }
  void addImage(const std::any&, const std::any&, const ImageArgs&) override { ++calls; }
  void addScriptedDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs&) override { ++calls; }
  void addDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs&) override { ++calls; }
  void addMesh(const std::any&, const std::any&, const MeshArgs&) override { ++calls; }
  void registerPageDiagnostics(const std::any&, const std::string&, const std::vector<DiagnosticInfoArgs>&) override { ++calls; }
  // Nothing resets this, so it adds up for as long as the builder lives. The benchmarks pass it to
  // DoNotOptimize to keep the building work from being optimised away.
  long calls = 0;
};

// A page shaped like a schedule: sixteen rows of twelve cells with scripts, labels, lines.
std::string syntheticPage(int n) {
  // The page name also prefixes the calculated cells, which keeps those apart between pages, while
  // names such as Add1 recur on each page. For n = 3 and k = 2 the cells are P3_36, P3_38 and
  // P3_43. The offsets 0, 2 and 7 are below the step of 18, so rows cannot collide.
  std::string p = "P";
  p += std::to_string(n);
  std::ostringstream s;
  // The ${...} parts are plain text to C++ and are left for the form parser; only p is filled in
  // here. Rows are 18 apart and cells 16 high: for k = 1 the cells start at 118 and the line is
  // drawn at 134, their lower edge.
  s << "page " << p << " w=1056 h=814 sel=Print\ntitle \"Page\" / \"Page\"\n"
    << "default calc fmt=CurrencyFormatter2 zs\ncol c x=10 w=60\nrows h=16 r=100\n"
    << "hidden Print = 1\n"
    << "repeat k=1..16\n"
    << "input Class${k} @10,${100+18*k},60,16 fmt=NumericFormatter15\n"
    << "input UCC${k} @80,${100+18*k},60,16\n"
    << "input Add${k} @150,${100+18*k},60,16\n"
    << "input Proc${k} @220,${100+18*k},60,16\n"
    << "calc " << p << "_${18*k} @290,${100+18*k},60,16 = UCC${k} + Add${k} - Proc${k}\n"
    << "sinput Half${k} @360,${100+18*k},60,16 {\n"
    << "  if Class${k} = 52 { = 0 }\n"
    << "  else { let net = Maximum(0, Add${k} - Proc${k})\n"
    << "         = RoundDD_NN1(net / 2, 0) }\n"
    << "}\n"
    << "calc " << p << "_${18*k+2} @430,${100+18*k},60,16 = " << p << "_${18*k} - Half${k}\n"
    << "check Term${k} @500,${100+18*k},16,16\n"
    << "calc Rate${k} @520,${100+18*k},60,16 = if Class${k} = 1 then 4 else 30\n"
    << "calc " << p << "_${18*k+7} @590,${100+18*k},60,16 = RoundDD_NN1(" << p << "_${18*k+2} * Rate${k} / 100, 0)\n"
    << "label @10,${100+18*k},30,16 \"${k}\"\n"
    << "line @10,${116+18*k},1000,${116+18*k}\n"
    << "end\n";
  return s.str();
}

// The forty pages, P0 to P39, are generated on the first call and the same vector is returned
// afterwards. The benchmarks reach it through sources() before their timed loops, so generating
// the text is not measured.
std::vector<std::string>& texts() {
  static std::vector<std::string> t = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 40; ++i) v.push_back(syntheticPage(i));
    return v;
  }();
  return t;
}

// Returns a fresh list on each call: the synthetic pages under made-up paths pages/P0.form to
// pages/P39.form, followed by the sources of the formbank library.
std::vector<SourceFile> sources() {
  std::vector<SourceFile> s;
  for (size_t i = 0; i < texts().size(); ++i) {
    std::string path = "pages/P";
    path += std::to_string(i);
    path += ".form";
    s.push_back(SourceFile{path, texts()[i]});
  }
  for (auto& f : formbankLibrary()->sources()) s.push_back(f);
  return s;
}

void BM_ParseAndBuildEveryPage(benchmark::State& state) {
  auto src = sources();
  for (auto _ : state) {
    // A new library per iteration, so no page parsed in an earlier round can be reused. Its
    // construction is part of the measured time.
    auto lib = std::make_shared<FormLibrary>(src);
    NoOpBuilder b;
    // The page pointer is dereferenced unchecked, so each name from pageNames() has to yield a
    // page.
    for (auto& name : lib->pageNames()) buildPage(*lib->page(name), b, std::any());
    benchmark::DoNotOptimize(b.calls);
  }
  // An item is a source file, not a page or a builder call, so the reported rate is files per
  // second.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(src.size()));
}
BENCHMARK(BM_ParseAndBuildEveryPage)->Unit(benchmark::kMillisecond);

void BM_BuildParsedPages(benchmark::State& state) {
  auto lib = std::make_shared<FormLibrary>(sources());
  std::vector<PageDefPtr> pages;
  // The pages are fetched before the timed loop, so only buildPage is measured. Set against the
  // benchmark above, this shows how much of the time goes into parsing.
  for (auto& name : lib->pageNames()) pages.push_back(lib->page(name));
  // One builder serves all iterations, so its count is a running total, unlike the fresh one per
  // iteration above.
  NoOpBuilder b;
  for (auto _ : state)
    for (auto& p : pages) buildPage(*p, b, std::any());
  benchmark::DoNotOptimize(b.calls);
}
BENCHMARK(BM_BuildParsedPages)->Unit(benchmark::kMicrosecond);

void BM_DeriveReferences(benchmark::State& state) {
  auto src = sources();
  for (auto _ : state) {
    // References are asked of a new library each time, so a result held by the previous one cannot
    // shorten the next round. The time therefore includes constructing the library.
    auto lib = std::make_shared<FormLibrary>(src);
    benchmark::DoNotOptimize(lib->references().size());
  }
}
BENCHMARK(BM_DeriveReferences)->Unit(benchmark::kMillisecond);

// Every page of the year parsed from its text, against decoded from the records built with the
// program (what a process does instead of parsing).
void BM_YearPagesParsedOrDecoded(benchmark::State& state) {
  // The argument picks the path: 0 parses the page texts, 1 uses the records. Both runs share the
  // rest of the code, so their times can be compared directly.
  const bool decode = state.range(0) != 0;
  const auto& src = formbankLibrary()->sources();
  // Read once, outside the timed loop and in both runs, so the decoded timing does not include
  // reading the record table itself.
  const ParsedPages records = ParsedPages::read(embeddedParsedPages());
  size_t pages = 0;
  for (auto _ : state) {
    auto lib = std::make_shared<FormLibrary>(src);
    // Handed over before any page is requested from this library.
    if (decode) lib->useParsedPages(records);
    // Reset per iteration, so the counter shows the pages of one round and not a sum over all
    // rounds.
    pages = 0;
    // Adds 1 for each name that yields a page. A page that one path fails to deliver would show as
    // a lower "pages" counter in that run.
    for (auto& name : lib->pageNames()) pages += lib->page(name) != nullptr;
  }
  state.SetLabel(decode ? "decoded" : "parsed");
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_YearPagesParsedOrDecoded)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
