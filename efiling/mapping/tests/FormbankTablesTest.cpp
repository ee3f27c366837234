#include <gtest/gtest.h>

#include "efiling/mapping/MapFile.h"
#include "engine/formula/TableData.h"
#include "engine/runtime/Reference.h"
#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"

namespace ld {
namespace {

// The tables and diagnostics index made when the project was built are those the year's files
// and its Alberta summary map give today (every row, reader and same-copy flag in order, every
// list and condition in the file that holds it), and registering the year's maps keeps them.
TEST(FormbankTablesTest, BuiltTablesEqualTablesFromFiles) {
  auto lib = formbankLibrary();
  ASSERT_TRUE(lib->usesBuiltTables());
  registerYearMaps();
  ASSERT_TRUE(lib->usesBuiltTables());

  std::vector<formula::SourceFile> maps;
  for (auto& s : lib->sources())
    if (s.path.rfind("cif/", 0) == 0) maps.push_back(s);
  MapLibrary library(maps);
  auto alberta = std::dynamic_pointer_cast<MapClass>(library.classFor(kAlbertaMapClass));
  ASSERT_TRUE(alberta);
  formula::ExternalReaders readers = mapScriptReaders(alberta->definition(), kAlbertaMapReaders);
  ASSERT_FALSE(readers.empty());

  auto fresh = std::make_shared<formula::FormLibrary>(lib->sources());
  fresh->addExternalReaders(readers);
  EXPECT_FALSE(fresh->usesBuiltTables());
  std::string derived = formula::writeTableData(fresh->references(), readers, &fresh->diagnosticsIndex());
  EXPECT_EQ(formula::writeTableData(lib->references(), readers, &lib->diagnosticsIndex()), derived);
  EXPECT_EQ(std::string(embeddedReferenceTables()), derived);
  EXPECT_GT(fresh->diagnosticsIndex().lists.size(), 40u);
}

// A process that asks which tables, diagnostics lists and conditions exist, and for every
// table, parses no page file or diagnostics file; nor does one that performs a list and builds
// a page (they are decoded from the parsed pages).
TEST(FormbankTablesTest, TablesAndIndexAnsweredWithoutParsing) {
  auto lib = makeFormbankLibrary();
  auto refs = lib->classFor(formula::kReferenceDataClass);
  auto diags = lib->classFor(formula::kDiagnosticsClass);
  ASSERT_TRUE(refs && diags);
  for (auto& [page, _] : lib->references()) {
    ASSERT_TRUE(refs->respondsTo(page + "_References")) << page;
    ASSERT_TRUE(std::any_cast<ReferenceTablePtr>(refs->perform(page + "_References", {}))) << page;
  }
  const formula::DiagnosticsIndex& index = lib->diagnosticsIndex();
  for (auto& [op, _] : index.lists) ASSERT_TRUE(diags->respondsTo(op)) << op;
  for (auto& [op, _] : index.scripts) ASSERT_TRUE(diags->respondsTo(op)) << op;
  EXPECT_FALSE(diags->respondsTo("Diags_NoSuchPage"));
  EXPECT_EQ(lib->filesParsed(), 0u);

  ASSERT_EQ(index.lists.count("Diags_Amendment"), 1u);
  ASSERT_EQ(index.lists.at("Diags_Amendment"), "pages/Amendment.form");
  auto list = std::any_cast<std::vector<DiagnosticInfoArgs>>(diags->perform("Diags_Amendment", {}));
  EXPECT_FALSE(list.empty());
  ASSERT_TRUE(lib->classFor("T2_1T22013"));
  EXPECT_EQ(lib->filesParsed(), 0u);
}

// The parsed pages built with the program holds every page file and diagnostics file of the year
// that parses, as the parser gives it today, and the builder calls of every page.
TEST(FormbankTablesTest, BuiltParsedPagesAreTheParsedFiles) {
  auto built = makeFormbankLibrary();
  auto fresh = std::make_shared<formula::FormLibrary>(built->sources());
  EXPECT_TRUE(std::string(embeddedParsedPages()) == fresh->writeParsedPages());  // 9 MB: not printed
  formula::ParsedPages data = formula::ParsedPages::read(embeddedParsedPages());
  EXPECT_EQ(data.size(), fresh->pageNames().size() + fresh->diagnosticsFileNames().size());
  for (auto& path : data.paths())
    ASSERT_EQ(formula::writePageRecord(*data.page(path)), data.record(path)) << path;
  // Every page's builder calls decode to those its page makes.
  for (auto& name : fresh->pageNames())
    ASSERT_TRUE(formula::readPageCalls(name, data.callsRecord(name)) == formula::pageCalls(*fresh->page(name)))
        << name;
}

}  // namespace
}  // namespace ld
