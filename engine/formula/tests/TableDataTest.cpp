#include <gtest/gtest.h>

#include "engine/formula/FormLibrary.h"
#include "engine/formula/Parser.h"
#include "engine/formula/TableData.h"

namespace ld::testing {
namespace {

using namespace formula;

std::string rows(const DerivedTables& all) {
  std::string out;
  for (auto& [page, t] : all) {
    out += "[" + page + "]";
    for (auto& [key, list] : t.rows()) {
      out += " " + key + ":";
      for (auto& r : list) out += " " + r.pageName + "." + r.elementName + (r.sameCopy ? "=" : "");
    }
  }
  return out;
}

static const std::string kF = "page F w=1 h=1\ninput F_1\ninput F_2\nhidden F_3 = F_1 + F_2\n";
static const std::string kG = "page G w=1 h=1\nhidden G_1 = F.F_2\ninput G_2\n";

ExternalReaders mapReaders(const char* script, const char* name = "Z_Process") {
  ExternalReaders ext;
  ext.push_back({Reference{"AT_RSI_Map", name}, parseScriptText("m", script, "AT_RSI_Map", name, "z:")});
  return ext;
}

std::shared_ptr<FormLibrary> library(std::vector<SourceFile> extra = {}) {
  std::vector<SourceFile> s{{"pages/F.form", kF}, {"pages/G.form", kG}};
  for (auto& e : extra) s.push_back(e);
  return std::make_shared<FormLibrary>(s);
}

// Derived tables written and read back are the same tables: rows in table order, readers of
// their own copy flagged, an empty table kept, outside readers named.
TEST(TableDataTest, WrittenTablesReadBackTheSame) {
  auto lib = library();
  lib->addExternalReaders(mapReaders("= G.G_2"));
  DerivedTables derived = lib->references();
  derived["Empty"];
  std::string text = writeTableData(derived, mapReaders("= G.G_2"));
  TableData back = readTableData("t", text);
  EXPECT_EQ(rows(back.tables), rows(derived));
  EXPECT_EQ(rows(back.tables), "[Empty][F] F_1: F.F_3= F_2: F.F_3= G.G_1[G] G_2: AT_RSI_Map.Z_Process");
  EXPECT_EQ(back.readers, (std::vector<std::string>{"AT_RSI_Map.Z_Process"}));
  EXPECT_EQ(writeTableData(back.tables, mapReaders("= G.G_2")), text);
}

TEST(TableDataTest, DamagedDataIsRefusedWithItsLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "t:0:1: not reference table data"},
      {"# reference tables 2\ntable F\n", "t:2:1: not reference table data"},
      {"# reference tables 1\nF_1\tF.F_3\n", "t:2:1: a row before the first table line"},
      {"# reference tables 1\ntable F\nF_1 F.F_3\n", "t:3:1: expected a key, a tab and its readers"},
      {"# reference tables 1\ntable F\nF_1\tF_3\n", "t:3:1: expected Page.Element, got 'F_3'"},
  };
  for (auto& c : cases) {
    try {
      readTableData("t", c.text);
      ADD_FAILURE() << c.text;
    } catch (const FormError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

// Handed-over tables are answered as they stand: no page is parsed for them (a page that does
// not parse is not even noticed); the readers they include add nothing, other readers make the
// library derive its own tables again.
TEST(TableDataTest, LibraryAnswersHandedOverTablesUntilOtherReadersCome) {
  static const std::string broken = "page H w=1 h=1\ninput\n";
  auto built = library();
  built->addExternalReaders(mapReaders("= G.G_2"));
  std::string text = writeTableData(built->references(), mapReaders("= G.G_2"));

  auto lib = library({{"pages/H.form", broken}});
  lib->useTables(readTableData("t", text));
  EXPECT_TRUE(lib->usesBuiltTables());
  EXPECT_EQ(rows(lib->references()), rows(built->references()));
  lib->addExternalReaders(mapReaders("= G.G_2"));
  EXPECT_TRUE(lib->usesBuiltTables());
  EXPECT_EQ(rows(lib->references()), rows(built->references()));
  ASSERT_NE(lib->referenceTable("G"), nullptr);

  auto other = library();
  other->useTables(readTableData("t", text));
  other->addExternalReaders(mapReaders("= F.F_1", "Y_Process"));
  EXPECT_FALSE(other->usesBuiltTables());
  EXPECT_EQ(rows(other->references()), "[F] F_1: AT_RSI_Map.Y_Process F.F_3= F_2: F.F_3= G.G_1");
}

}  // namespace
}  // namespace ld::testing
