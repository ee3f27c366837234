#include <gtest/gtest.h>

#include "efiling/mapping/MapFile.h"
#include "engine/formula/TableData.h"
#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"

namespace ld {
namespace {

// The tables made when the project was built are the tables the year's files and its Alberta
// summary map give today (every row, reader and same-copy flag in order), and registering the
// year's maps keeps them.
TEST(FormbankTablesTest, BuiltTablesAreTheTablesDerivedFromTheFiles) {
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
  std::string derived = formula::writeTableData(fresh->references(), readers);
  EXPECT_EQ(formula::writeTableData(lib->references(), readers), derived);
  EXPECT_EQ(std::string(embeddedReferenceTables()), derived);
}

}  // namespace
}  // namespace ld
