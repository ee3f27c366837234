// The cost of ".cor" generation: a map of 60 top groups with 100 cells each over a return
// whose cells are plain stored values.
#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <string>

#include "efiling/mapping/MapFile.h"
#include "efiling/mapping/T2CIFData.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptFunctionTable.h"

namespace {

using namespace ld;

// Answers the engine from a flat map keyed "page.cell", with no calculation of its own, so the
// benchmark's time goes to the map and its scripts rather than to working out cells. Each form and
// page counts as included, with one copy.
class BenchReturn : public ScriptDocument, public FormInclusion {
public:
  std::map<std::string, TaxValuePtr> cells;
  TaxValuePtr cellValue(const std::string& p, const std::string& e) override {
    return cellValueInCopy(p, 0, e);
  }
  // The copy index is ignored, so every copy reads the same value, and a key that was never stored
  // gives nil instead of failing. cellValue and storedCellValue both end here.
  TaxValuePtr cellValueInCopy(const std::string& p, int, const std::string& e) override {
    auto it = cells.find(p + "." + e);
    return it == cells.end() ? TaxValue::initNil() : it->second;
  }
  TaxValuePtr storedCellValue(const std::string& p, int i, const std::string& e) override {
    return cellValueInCopy(p, i, e);
  }
  int pageInstanceCount(const std::string&) override { return 1; }
  bool setElementDirty(const std::string&, const std::string&, bool) override { return false; }
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                          std::vector<std::string>*) override {}
  double currentExecutionID() override { return 1; }
  void forceExecution() override {}
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host_.executeWithCycles(name, element, 0);
  }
  bool ifForm(const std::string&) override { return true; }
  bool includePage(const std::string&) override { return true; }
  bool includeCopies(const std::string&, int) override { return true; }
  int formInstanceCount(const std::string&) override { return 1; }

private:
  ScriptHostImpl host_{this};
};

// Writes the map and fills ret.cells in the same loops, so that each cell script finds the value
// it names. For g = 2 and c = 5 it stores 2005 under "P2.C5" and writes the cell P2_C5 with
// LineNumber 1005 and a script reading P2.C5; the group's form cell P2_F gets LineNumber 102. Line
// numbers 1000 to 1099 come back in each group, while cell names stay distinct through the page
// prefix.
std::string mapText(BenchReturn& ret) {
  std::ostringstream text;
  text << "map prefix=CIF\ndefault cell LineType=Integral Length=0 SegmentType=FieldSegment\n";
  for (int g = 0; g < 60; ++g) {
    std::string page("P");
    page += std::to_string(g);
    text << "group " << page << " PreScript{ = IfForm(\"" << page << "\") }\n";
    text << "  cell " << page << "_F LineNumber=" << 100 + g << " SegmentType=FormSegment ProcessScript{ =:n 1 }\n";
    for (int c = 0; c < 100; ++c) {
      ret.cells[page + ".C" + std::to_string(c)] = TaxValue::initDouble(Decimal(g * 1000 + c));
      text << "  cell " << page << "_C" << c << " LineNumber=" << 1000 + c << " ProcessScript{ = " << page << ".C" << c
           << " }\n";
    }
    text << "end\n";
  }
  return text.str();
}

void BM_CorText(benchmark::State& state) {
  RuntimeOptions::Hooks h;
  h.yor = [] { return 2013; };
  h.isEnglish = [] { return true; };
  h.appConstantValue = [](const std::string&) { return std::string(); };
  h.formatNumber = [](const Decimal& n) -> std::optional<std::string> { return n.toString(); };
  RuntimeOptions::setHooks(h);
  registerStandardScriptFunctions(ScriptFunctionTable::shared());
  // Both statics outlive one run, as the library may call this function several times while it
  // settles the iteration count. ret must come first, because making the text also fills its
  // cells.
  static BenchReturn ret;
  static const std::string text = mapText(ret);
  // Parsing the map happens here, outside the timing.
  ClassRegistry::shared().registerClass(std::make_shared<MapClass>("T2CIFT22013", parseMapFile("bench.map", text)));
  for (auto _ : state) {
    // A new T2CIFData each pass keeps one pass from reusing what another built; making and
    // destroying it is therefore part of the time.
    T2CIFData cor(&ret);
    benchmark::DoNotOptimize(cor.dotCorString());
  }
}
BENCHMARK(BM_CorText)->Unit(benchmark::kMillisecond);

}  // namespace
