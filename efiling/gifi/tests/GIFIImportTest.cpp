/*
 * Checks the GIFI import from the code map through to the cells of a return. The first fixture
 * uses a small map and a return with two copies of G100, and compares counts, exact messages and
 * cell values after each import. One test there swaps the runtime hooks and empties the class
 * registry to see what happens with no map. The second fixture imports nothing: it loads the
 * year's own code map and pins its size, a sample of its targets and the totals it must not hold.
 */
#include <gtest/gtest.h>

#include "efiling/gifi/GIFIImport.h"
#include "efiling/mapping/tests/TestReturn.h"

namespace ld {
namespace {

class GIFIImportTest : public maptest::ReturnFixture {
protected:
  // Two copies of G100 let a test see that the second stays empty. G125 is set up but not
  // included, which the "page G125 is not in the return" message depends on.
  void SetUp() override {
    setUpReturn({{"G100", {{"G100", {"G100_1000", "G100_2590"}}}, true},
                 {"G125", {{"G125", {"G125_8000", "G125_OperatingName"}}}, false}});
    maptest::registerMapFile("GIFIMap_.map", "GIFIMap_T22013");
    include("G100", 2);
  }
  // Copies count from 0, so the default is the first copy, the one the import writes to.
  std::string cell(const std::string& name, int copy = 0) {
    return doc->cellValueInCopy("G100", copy, name)->stringValue();
  }
};

TEST_F(GIFIImportTest, TheCodeMapComesFromTheMappingRun) {
  GIFIImport import(doc.get());
  import.LoadGMAP();
  // Keys are text, so "0001" keeps its zeros. 9999 is present although its cell does not exist:
  // the map is not checked against the pages, and the error shows when an amount is set.
  EXPECT_EQ(import.gfiMapD(), (std::map<std::string, std::string>{{"1000", "G100::G100_1000"},
                                                                  {"2590", "G100::G100_2590"},
                                                                  {"8000", "G125::G125_8000"},
                                                                  {"0001", "G125::G125_OperatingName"},
                                                                  {"9999", "G100::G100_Missing"}}));
  EXPECT_EQ(import.pageEleNameForCode("1000"), std::make_pair(std::string("G100"), std::string("G100_1000")));
  // The lookup compares text and does not pad, so "1" does not find "0001".
  EXPECT_EQ(import.pageEleNameForCode("1"), std::nullopt);
}

TEST_F(GIFIImportTest, LinesAreImportedOrSkippedAndCounted) {
  struct Case {
    const char* name;
    std::string text;
    int imported, skipped;
    std::string v1000, v2590;
    std::vector<std::string> messages;
  };
  // Some rules the cases pin: a code may be quoted but an amount may not, and a blank before the
  // quoted code leaves the line without a code. 0001 is reported as code 1 and finds no entry, as
  // the key is "0001". A lone CR ends no line, so "1000,1\r2590,2\r" is one line with too many
  // fields. One bad UTF-8 byte stops the whole text, including the good line before it.
  const Case cases[] = {
      {"good lines, quoted code, CR LF", "1000,250000.00\r\n\"2590\",-12.5\r\n", 2, 0, "250000", "-12.5", {}},
      {"byte-order mark dropped", "\xEF\xBB\xBF" "1000,5\n", 1, 0, "5", "7", {}},
      {"the later line wins", "1000,1\n1000,2\n", 2, 0, "2", "7", {}},
      {"blank lines are no data", "\n\r\n  \n", 0, 0, "9", "7", {}},
      {"bad amounts leave the cell alone",
       "1000,\n2590,\"250\"\n1000, abc\n",
       0,
       3,
       "9",
       "7",
       {"Line 1 skipped: GIFI code 1000: the amount is empty or not a number.",
        "Line 2 skipped: GIFI code 2590: the amount is empty or not a number.",
        "Line 3 skipped: GIFI code 1000: the amount is empty or not a number."}},
      {"lines that name no cell",
       "1000,5,3\n1000\n0001,7\nabc,5\n8000,5\n9999,5\n7777,5\nx\n \"1000\",4\n",
       0,
       9,
       "9",
       "7",
       {"Line 1 skipped: the line has more than two fields.", "Line 2 skipped: the line has no comma.",
        "Line 3 skipped: GIFI code 1 has no cell in the code map.", "Line 4 skipped: the line has no GIFI code.",
        "Line 5 skipped: GIFI code 8000: page G125 is not in the return.",
        "Line 6 skipped: GIFI code 9999: page G100 has no cell G100_Missing.",
        "Line 7 skipped: GIFI code 7777 has no cell in the code map.", "Line 8 skipped: the line is too short.",
        "Line 9 skipped: the line has no GIFI code."}},
      {"lines ending in CR alone make one line", "1000,1\r2590,2\r", 0, 1, "9", "7",
       {"Line 1 skipped: the line has more than two fields."}},
      {"text that is not UTF-8 imports nothing", "1000,5\n\xFF\n", 0, 0, "9", "7",
       {"The file is not UTF-8 text; nothing was imported."}},
  };
  // The cells are set to 9 and 7 before each case, so an expected 9 or 7 means the import left
  // that cell alone. The byte-order mark case, for example, ends with 5 and 7.
  for (const auto& c : cases) {
    setNumber("G100", 0, "G100_1000", "9");
    setNumber("G100", 0, "G100_2590", "7");
    GIFIImport import(doc.get());
    GIFIImportReport r = import.importText(c.text);
    EXPECT_EQ(r.imported, c.imported) << c.name;
    EXPECT_EQ(r.skipped, c.skipped) << c.name;
    // Compares the whole list, so an extra message or a changed order fails too.
    EXPECT_EQ(r.messages, c.messages) << c.name;
    EXPECT_EQ(cell("G100_1000"), c.v1000) << c.name;
    EXPECT_EQ(cell("G100_2590"), c.v2590) << c.name;
  }
}

TEST_F(GIFIImportTest, AmountsLandInTheFirstCopyFromAFile) {
  GIFIImport import(doc.get());
  GIFIImportReport r = import.importFile(std::string(LD_TEST_DATA) + "/sample.gfi");
  EXPECT_TRUE(r.fileRead);
  EXPECT_EQ(r.imported, 2);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(cell("G100_1000"), "250000");
  EXPECT_EQ(cell("G100_2590"), "-12.5");
  // The second copy must still be empty after the first was filled.
  EXPECT_EQ(cell("G100_1000", 1), "");

  // An absent file is reported through fileRead and a single message.
  GIFIImportReport none = GIFIImport(doc.get()).importFile(std::string(LD_TEST_DATA) + "/absent.gfi");
  EXPECT_FALSE(none.fileRead);
  EXPECT_EQ(none.messages, std::vector<std::string>{"There is no file to import."});
}

TEST_F(GIFIImportTest, NoCodeMapSkipsLinesAndSaysSo) {
  // A year the program holds no maps for.
  RuntimeOptions::Hooks h;
  h.yor = [] { return 2014; };
  h.isEnglish = [] { return true; };
  h.appConstantValue = [](const std::string&) { return std::string(); };
  h.formatNumber = [](const Decimal& n) -> std::optional<std::string> { return n.toString(); };
  RuntimeOptions::setHooks(h);
  // Clearing drops the map that SetUp registered, which would otherwise still be found. The G100
  // page is added again afterwards, so the missing map is the one thing under test.
  ClassRegistry::shared().clear();
  maptest::addInputPage("G100", {"G100_1000", "G100_2590"});
  GIFIImport import(doc.get());
  GIFIImportReport r = import.importText("1000,5\n");
  EXPECT_EQ(r.imported, 0);
  EXPECT_EQ(r.skipped, 1);
  // The ASSERT forms stop the test here, before messages[0] or messages[1] would index past the
  // end.
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages[0], "There is no GIFI code map for the year of return.");
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[1], "Line 1 skipped: GIFI code 1000 cannot be placed without a code map.");
}

// The year's own code map: every code of the GIFI pages, totals left out.
class YearCodeMapTest : public maptest::ReturnFixture {
protected:
  // Registers no map, unlike the fixture above, so the test sees the year's own.
  void SetUp() override { setUpReturn({{"G100", {{"G100", {"G100_2590"}}}, false}}); }
};

TEST_F(YearCodeMapTest, EveryDetailCodeHasItsPageAndCell) {
  GIFIImport import(doc.get());
  import.LoadGMAP();
  const auto& map = import.gfiMapD();
  // Adding or removing a code in the year's map means changing this number.
  EXPECT_EQ(map.size(), 708u);
  // Cell names follow no single pattern: 1000 lands in G1599_1000 but 2600 in G3139_G2600. A
  // target therefore has to be looked up and cannot be built from the code.
  const std::pair<const char*, const char*> placed[] = {
      {"1000", "G1599::G1599_1000"},     {"1486", "G1599_1::G1599_1486"},   {"2600", "G3139::G3139_G2600"},
      {"3580", "G3620::G3620_G3580"},   {"7020", "G9998::G9998_G7020"},   {"8000", "G8299::G8299_8000"},
      {"8810", "G9367_1::G9367_8810"},  {"9286", "G9367_2::G9367_9286"},  {"9524", "G9659::G9659_9524"},
      {"9650", "G9659_1::G9659_9650"},  {"9765", "G9898::G9898_G9765"},   {"9790", "G9898_1::G9898_G9790"},
      {"9870", "G9898_1::G9898_G9870"}, {"9975", "G140::G140_G9975"},     {"0001", "G125::G125_OperatingName"},
      {"0002", "G125::G125_Description"}};
  for (auto& [code, target] : placed) {
    auto it = map.find(code);
    ASSERT_NE(it, map.end()) << code;
    EXPECT_EQ(it->second, target) << code;
  }
  // Codes left out of the map have no cell, so an imported line that carries one of these totals
  // is skipped.
  for (const char* total : {"1008", "1500", "1599", "2599", "3499", "3600", "8299", "8518", "9367", "9659", "9898", "9970",
                            "9998", "9999"})
    EXPECT_EQ(map.count(total), 0u) << total;
}

}  // namespace
}  // namespace ld
