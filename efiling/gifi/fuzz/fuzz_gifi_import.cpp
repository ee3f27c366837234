// libFuzzer target for the GIFI import: the input is the text of an import file. A small
// return (G100 with two copies; G125 not in the return) and a small code map stand in for
// the year's. Malformed text must be skipped with a message, never crash or hang.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "efiling/gifi/GIFIImport.h"
#include "efiling/mapping/MapFile.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/tests/DocumentFixture.h"
#include "engine/documents/tests/TestOptions.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/ServiceContainer.h"

namespace {

// The entries cover the outcomes a line can meet. Codes 1000 and 2590 lead to real cells, 8000 and
// 0001 to a page the return lacks, 9999 to a cell that G100 does not have, and 7777 and 6666 carry
// a missing and an empty CellName.
constexpr const char* kCodeMap =
    "map prefix=GIFI\n"
    "group GIFIMap\n"
    "  cell G1000 LineNumber=1000 PageName=G100 CellName=G100_1000\n"
    "  cell G2590 LineNumber=2590 PageName=G100 CellName=G100_2590\n"
    "  cell G8000 LineNumber=8000 PageName=G125 CellName=G125_8000\n"
    "  cell G0001 LineNumber=0001 PageName=G125 CellName=G125_OperatingName\n"
    "  cell G9999 LineNumber=9999 PageName=G100 CellName=G100_Missing\n"
    "  cell GNoCell LineNumber=7777 PageName=G100\n"
    "  cell GNoSep LineNumber=6666 PageName=G100 CellName=\n"
    "end\n";

// Aborting makes libFuzzer report the input as a crash, and unlike assert it still works when
// NDEBUG is defined.
void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
  }
}

std::shared_ptr<ld::DocumentImpl> makeReturn() {
  using namespace ld;
  testing::setTestLanguage(true);
  registerStandardScriptFunctions(ScriptFunctionTable::shared());
  auto loader = std::make_shared<testing::OntarioLoader>();
  const std::pair<const char*, std::vector<std::string>> forms[] = {
      {"G100", {"G100_1000", "G100_2590"}}, {"G125", {"G125_8000", "G125_OperatingName"}}};
  for (const auto& [name, cells] : forms) {
    auto e = std::make_shared<PackageFormEntry>();
    e->name = name;
    e->pages.push_back(name);
    e->province = "Ontario";
    e->allowMultipleInstances = true;
    e->title = name;
    testing::addInputPage(name, cells);
    loader->forms[name] = e;
  }
  // The lambda holds its own shared_ptr, so the loader outlives this function.
  ServiceContainer::registerFactory("PackageDataLoader", [loader] { return loader; });
  registerDocumentServices();
  static const std::string mapText = kCodeMap;
  ClassRegistry::shared().registerClass(
      std::make_shared<MapClass>("GIFIMap_T22013", parseMapFile("GIFIMap_.map", mapText)));
  auto doc = std::make_shared<DocumentImpl>();
  doc->setSystemValue("ProvinceText", "Ontario");
  // G125 is registered above but not included here, so its codes meet a known form that is not in
  // the return.
  doc->includeForm("G100");
  doc->includeFormCopy("G100", 1);
  return doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and reused for later ones, so amounts set by one input are still in
  // the first copy for the next. Checks must not assume that copy starts empty.
  static std::shared_ptr<ld::DocumentImpl> doc = makeReturn();
  // Built from pointer and size, so zero bytes inside the input are kept.
  const std::string text(reinterpret_cast<const char*>(data), size);
  ld::GIFIImport import(doc.get());
  const ld::GIFIImportReport r = import.importText(text);
  check(r.fileRead, "text read");
  check(r.imported >= 0 && r.skipped >= 0, "counts");
  // Starts at 1 for a last line without a newline. "1000,5\n" gives 2 although one line is
  // handled, and blank lines are not counted by the import, so this is an upper bound.
  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  check(static_cast<size_t>(r.imported + r.skipped) <= lines, "no more lines handled than the text holds");
  size_t lineMessages = 0;
  // With position 0, rfind is a prefix test. Messages about the whole file, such as the one for
  // text that is not UTF-8, do not count as lines.
  for (const auto& m : r.messages) lineMessages += m.rfind("Line ", 0) == 0;
  check(lineMessages == static_cast<size_t>(r.skipped), "every skipped line has its message");
  // The second copy is never written.
  check(doc->cellValueInCopy("G100", 1, "G100_1000")->stringValue().empty(), "first copy only");
  return 0;
}
