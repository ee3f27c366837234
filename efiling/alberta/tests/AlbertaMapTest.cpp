// The year's Alberta summary map as compiled in: its top groups in page order, the counts and
// shapes of the AT1 return's and schedules 1 to 9's groups, the whole tree's properties, and
// its lines over a return of hand-made pages.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "efiling/alberta/AlbertaRSI.h"
#include "efiling/mapping/tests/TestReturn.h"
#include "efiling/mapping/tests/YearMapFixture.h"
#include "foundation/Log.h"

namespace ld {
namespace {

// The year's Alberta summary map, built for each test.
class AlbertaMapTest : public maptests::YearMapFixture {
protected:
  void SetUp() override { load("AT_RSI_T22013"); }
};

TEST_F(AlbertaMapTest, TopGroupsInSummaryPageOrder) {
  std::vector<std::string> order;
  for (const auto& g : map->definition().topGroups) order.push_back(g.name);
  EXPECT_EQ(order, (std::vector<std::string>{"AT1_1", "AT_S1", "AT_S2", "AT_S4", "AT_S5", "AT_S6", "AT_S7",
                                             "AT_S8", "AT_S9", "AT_S10", "AT_S12", "AT_S13", "AT_S14", "AT_S15",
                                             "AT_S16", "AT_S17", "AT_S18", "AT_S20", "AT_S21"}));
  EXPECT_TRUE(map->definition().pending.empty());
}

// Groups below the top group, loop rows, elements (the form element included), elements with a
// letter code, scripts. Schedule 4 walks every copy of its form: one PostScript more.
TEST_F(AlbertaMapTest, ReturnAndScheduleGroupCounts) {
  const std::vector<MapGroupCounts> expected{
      {"AT1_1", 2, 0, 65, 0, 66},   {"AT_S1", 10, 7, 29, 0, 37},   {"AT_S2", 2, 0, 44, 0, 44},
      {"AT_S4", 9, 8, 41, 0, 50},   {"AT_S5", 3, 0, 99, 0, 100},   {"AT_S6", 2, 0, 58, 0, 60},
      {"AT_S7", 2, 0, 107, 14, 107}, {"AT_S8", 1, 0, 33, 6, 33},   {"AT_S9", 16, 12, 55, 0, 68}};
  expectTopGroups(expected);
  // The whole tree: 1,356 nodes and 1,307 scripts.
  const MapGroupCounts total = totalCounts(countTopGroups(*doc));
  EXPECT_EQ(19 + total.groups + total.elements, 1356);
  EXPECT_EQ(total.scripts, 1307);

  // Every script property names an operation of the class, by the parent's name with "2" written "Two".
  for (const auto& top : doc->docList()) maptests::expectScriptsResolve(*map, *top);
  expectNamedScripts({{"AT1_1", "PreScript", "AT_RSIAT1_1_PreScript:"},
                         {"AT1_1/AT1_2/Line60A", "ProcessScript", "AT1_TwoLine60A_ProcessScript:"},
                         {"AT1_1/AT1_2/Line65Ax", "PreScript", "AT1_TwoLine65Ax_PreScript:"},
                         {"AT_S1/AT2_2", "PostScript", "AT_S1AT2_2_PostScript:"},
                         {"AT_S1/AT2_2/Assoc/Assoc2", "PreScript", "AssocAssoc2_PreScript:"},
                         {"AT_S1/AT2_2/Assoc/Assoc2/AT2_2_63", "ProcessScript",
                               "AssocTwoAT2_2_63_ProcessScript:"},
                         {"AT_S2/AT271/AT271_2", "ProcessScript", "ATTwo71AT271_2_ProcessScript:"},
                         {"AT_S2/AT271_2/AT271_2_2", "ProcessScript", "ATTwo71_TwoAT271_2_2_ProcessScript:"},
                         {"AT_S5/AT176_2/AT176_2/AT176Line140", "ProcessScript",
                               "AT176_TwoAT176Line140_ProcessScript:"},
                         {"AT_S9/AT190_3/S9_Assoc/S9_Assoc12", "PreScript", "S9_AssocS9_Assoc12_PreScript:"}});

  // Nodes in full: a group without properties, a literal line, a mandatory yes/no line, a row.
  ASSERT_TRUE(find("AT1_1/AT1_1"));
  EXPECT_TRUE(properties("AT1_1/AT1_1").empty());
  EXPECT_EQ(properties("AT1_1"), (PropertyDict{{"Jurisdiction", "Alberta"}, {"PreScript", "AT_RSIAT1_1_PreScript:"}}));
  EXPECT_EQ(properties("AT1_1/FORM_AT1"),
            (PropertyDict{{"LineNumber", "000"}, {"LineType", "Integral"}, {"Length", "0"}, {"SegmentType", "FormSegment"}}));
  EXPECT_EQ(properties("AT1_1/AT1_2/Line65Ax"),
            (PropertyDict{{"LineNumber", "065"}, {"LineType", "Text"}, {"Length", "1"}, {"SegmentType", "FieldSegment"},
                          {"LiteralValue", "1"}, {"PreScript", "AT1_TwoLine65Ax_PreScript:"}}));
  EXPECT_EQ(properties("AT_S2/AT271/AT271_2"),
            (PropertyDict{{"LineNumber", "001"}, {"LineType", "YesButton"}, {"Length", "0"}, {"SegmentType", "FieldSegment"},
                          {"MandatoryItem", "True"}, {"ProcessScript", "ATTwo71AT271_2_ProcessScript:"}}));
  EXPECT_EQ(properties("AT_S4/FITC/FITC8"),
            (PropertyDict{{"GroupType", "LoopTableRow"}, {"PreScript", "FITCFITC8_PreScript:"}}));
  EXPECT_EQ(properties("AT_S6/AT4_2"),
            (PropertyDict{{"Jurisdiction", "Alberta"}, {"PreScript", "AT_S6AT4_2_PreScript:"},
                          {"PostScript", "AT_S6AT4_2_PostScript:"}}));
  EXPECT_EQ(properties("AT_S6/AT4_2/RTCCAN2").at("Length"), "9");
  EXPECT_EQ(properties("AT_S6/AT4_2/RTCCAN3").at("Length"), "0");

  // A second build into another document gives the same tree.
  XDocument again(map);
  map->perform("loadMappingInfo:", OpArgs{std::any(&again)});
  EXPECT_EQ(countTopGroups(again), countTopGroups(*doc));
}

// The whole tree's property vocabulary: how many nodes carry each key and value.
TEST_F(AlbertaMapTest, EveryPropertyOfTheTreeIsCounted) {
  std::map<std::string, int> groups, elements;  // "key" and "key=value" for literals
  std::function<void(const XElement&)> walk = [&](const XElement& node) {
    auto& counts = dynamic_cast<const CellElement*>(&node) ? elements : groups;
    for (const auto& [key, prop] : node.xProps().AllProperties()) {
      ++counts[key];
      const std::string text = maptests::propertyText(prop);
      // Line codes are counted when they are letters; the three-digit ones are not listed.
      if (!isScriptKey(key) && (key != "LineNumber" || text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))))
        ++counts[key + "=" + text];
    }
    for (const auto& c : node.xmlElements()) walk(*c);
  };
  for (const auto& top : doc->docList()) walk(*top);
  const std::map<std::string, int> wantGroups{{"PreScript", 62},           {"PostScript", 4},
                                              {"GroupType", 38},           {"GroupType=LoopTableRow", 38},
                                              {"Jurisdiction", 21},        {"Jurisdiction=Alberta", 21}};
  EXPECT_EQ(groups, wantGroups);
  const std::map<std::string, int> want{
      {"ProcessScript", 1239},        {"PreScript", 2},          {"LiteralValue", 1},          {"LiteralValue=1", 1},
      {"SegmentType", 1259},          {"SegmentType=FieldSegment", 1240}, {"SegmentType=FormSegment", 19},
      {"LineNumber", 1259},           {"LineNumber=PITI", 7},    {"LineNumber=ACRA", 7},       {"LineNumber=PCD", 6},
      {"LineType", 1259},        {"LineType=Integral", 1039},  {"LineType=Text", 152},
      {"LineType=Date", 44},          {"LineType=ATPercent", 12}, {"LineType=YesButton", 9},   {"LineType=WithCents", 2},
      {"LineType=FloatDecimal", 1},   {"Length", 1259},          {"Length=0", 1084},           {"Length=1", 11},
      {"Length=2", 14},               {"Length=3", 1},           {"Length=4", 3},              {"Length=5", 7},
      {"Length=6", 11},               {"Length=7", 5},           {"Length=9", 2},              {"Length=10", 6},
      {"Length=13", 11},              {"Length=15", 1},          {"Length=30", 19},            {"Length=60", 2},
      {"Length=80", 24},              {"Length=100", 8},         {"Length=175", 50},           {"MandatoryItem", 190},
      {"MandatoryItem=True", 190},    {"Sequenced", 598},        {"Sequenced=True", 598},      {"AllowNegatives", 58},
      {"AllowNegatives=True", 58}};
  EXPECT_EQ(elements, want);
}

std::vector<std::string> rsiCells() {
  std::vector<std::string> cells;
  for (int i = 1; i <= 29; ++i) cells.push_back("rsiLine" + std::to_string(i));
  cells.push_back("pageNoOf");
  return cells;
}

// The real map over hand-made pages that hold the cells the scenarios set.
class AlbertaLinesFixture : public maptest::ReturnFixture {
protected:
  void SetUp() override {
    setUpReturn({{"AT1_1", {{"AT1_1", {"Line10A", "AT1_1_18"}}, {"AT1_2", {"Line62A", "Line65A", "Line90A"}}}, false},
                 {"AT271", {{"AT271", {"AT271_1", "AT271_2", "AT271_8"}}}, false},
                 {"AT2", {{"AT2", {"AT1SBD", "AT2_52", "AT2_53", "AT2_54", "AT2_56", "AT2_59"}}}, false},
                 {"AT2_2", {{"AT2_2", {"AlbertaAssociate0", "AlbertaCAN0", "AT2_2_6", "AlbertaAssociate2", "AlbertaCAN2",
                                       "AT2_2_18"}}},
                  true},
                 {"AT201", {{"AT201", {"AT201_1", "AT201_5", "AT201_6", "AT201_14", "AT201_102"}}}, true},
                 {"AT4", {{"AT4", {"AT4_2"}}}, false},
                 {"AT4_2", {{"AT4_2", {"AT4_2_7", "RTCAssociate1", "RTCCAN1", "AT4_2_10"}}}, true},
                 {"AT190", {{"AT190", {"AT190_6"}}, {"AT190_3", {"AT190_3_11", "AT190_3_13", "AT190_3_15", "AT190_3_18",
                                                                 "AT190_3_20", "AT190_3_22"}}},
                  false},
                 {"AT_RSI", {{"AT_RSI", rsiCells()}}, true}});
  }
  // Every line of the summary, copy after copy.
  std::vector<std::string> summary() {
    AT1_RSI rsi(*doc);
    {
      LogCapture quiet;
      rsi.generateRSI();
    }
    std::vector<std::string> out;
    for (int c = 0; c < doc->formInstanceCount("AT_RSI"); ++c)
      for (int i = 1; i <= 29; ++i) {
        auto v = doc->storedCellValue("AT_RSI", c, "rsiLine" + std::to_string(i));
        if (v && !v->stringValue().empty()) out.push_back(v->stringValue());
      }
    return out;
  }
  // The lines of one form code and line code ("##000065").
  std::vector<std::string> lines(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : summary())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(AlbertaLinesFixture, Line65IsFactorOnlyWhenAllocating) {
  include("AT1_1", 1);
  setNumber("AT1_2", 0, "Line65A", "0.4575");
  setNumber("AT1_2", 0, "Line90A", "-2500");
  EXPECT_EQ(lines("##000065"), (std::vector<std::string>{"##000065001     1"}));
  EXPECT_EQ(lines("##000090"), (std::vector<std::string>{"##000090001     **2500"}));
  EXPECT_TRUE(lines("##002").empty());
  include("AT271", 1);
  EXPECT_EQ(lines("##000065"), (std::vector<std::string>{"##000065001     1"}));
  setNumber("AT271", 0, "AT271_1", "1");
  setNumber("AT271", 0, "AT271_8", "1250.5");
  EXPECT_EQ(lines("##000065"), (std::vector<std::string>{"##000065001     .457500"}));
  // Schedule 2's page: the mandatory yes/no line ("2" for no) and the amount rounded.
  EXPECT_EQ(lines("##002"), (std::vector<std::string>{"##002001001     2", "##002002001     1251"}));
}

TEST_F(AlbertaLinesFixture, AssociatedRowsNumberedOverCopies) {
  include("AT2", 1);
  setNumber("AT2", 0, "AT1SBD", "1");
  setNumber("AT2", 0, "AT2_59", "0.5");
  include("AT2_2", 2);
  setText("AT2_2", 0, "AlbertaAssociate0", "North Ltd");
  setText("AT2_2", 0, "AlbertaCAN0", "0123-4");
  setNumber("AT2_2", 0, "AT2_2_6", "300000");
  setText("AT2_2", 0, "AlbertaAssociate2", "East Ltd");
  setText("AT2_2", 1, "AlbertaAssociate0", "West Ltd");
  setNumber("AT2_2", 1, "AT2_2_6", "200000");
  const auto all = lines("##001");
  const std::vector<std::string> rows(all.begin() + 7, all.end());
  EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 7),
            (std::vector<std::string>{"##001001001     0", "##001003001     0", "##001009001     0", "##001015001     0",
                                      "##001021001     .5", "##001041001     North  Ltd", "##001041002     East  Ltd"}));
  // Row 3 of copy 0 has no account number: its line 043 number is used up all the same.
  EXPECT_EQ(rows, (std::vector<std::string>{"##001041003     West  Ltd", "##001043001     123", "##001045001     300000",
                                           "##001045002     0", "##001045003     200000"}));
}

// A return with two copies of schedule 4: the first copy takes the schedule, the countries of
// both copies are carried.
TEST_F(AlbertaLinesFixture, ForeignIncomeRowsOfEveryCopyAreCarried) {
  include("AT201", 2);
  setNumber("AT201", 0, "AT201_1", "1");
  setText("AT201", 0, "AT201_5", "US");
  setNumber("AT201", 0, "AT201_6", "1000");
  setNumber("AT201", 0, "AT201_14", "150");
  setText("AT201", 1, "AT201_5", "GB");
  setNumber("AT201", 1, "AT201_6", "400");
  EXPECT_EQ(lines("##004"), (std::vector<std::string>{"##004002001     US", "##004002002     GB", "##004004001     1000",
                                                      "##004004002     400", "##004012001     150"}));
  setNumber("AT201", 0, "AT201_1", "0");
  EXPECT_TRUE(lines("##004").empty());
}

// Page 2 of schedule 6 is walked once a copy, each pass reading its own copy; a row number and
// the name share line 030, only the name is sequenced.
TEST_F(AlbertaLinesFixture, RoyaltyCreditAllocationIsReadCopyByCopy) {
  include("AT4", 1);
  include("AT4_2", 2);
  setNumber("AT4_2", 0, "AT4_2_7", "1");
  setText("AT4_2", 0, "RTCAssociate1", "Alpha");
  setText("AT4_2", 0, "RTCCAN1", "0456");
  setNumber("AT4_2", 0, "AT4_2_10", "700");
  setNumber("AT4_2", 1, "AT4_2_7", "13");
  setText("AT4_2", 1, "RTCAssociate1", "Beta");
  setNumber("AT4_2", 1, "AT4_2_10", "300");
  EXPECT_EQ(lines("##006030"), (std::vector<std::string>{"##006030001     1", "##006030001     Alpha",
                                                         "##006030002     13", "##006030002     Beta"}));
  EXPECT_EQ(lines("##006032"), (std::vector<std::string>{"##006032001     456"}));
  EXPECT_EQ(lines("##006034"), (std::vector<std::string>{"##006034001     700", "##006034002     300"}));
  EXPECT_EQ(lines("##006002"), (std::vector<std::string>{"##006002001     2"}));
}

// Schedule 9's table: a row is taken by its name; a taken row's empty line 230 still uses up
// its number, and its line 240 is written even when 0.
TEST_F(AlbertaLinesFixture, ResearchCreditRowsKeepNumbersAligned) {
  include("AT190", 1);
  setNumber("AT190", 0, "AT190_6", "1");
  setText("AT190_3", 0, "AT190_3_11", "Assoc A");
  setNumber("AT190_3", 0, "AT190_3_15", "5000");
  setText("AT190_3", 0, "AT190_3_18", "Assoc B");
  setText("AT190_3", 0, "AT190_3_20", "0789");
  EXPECT_EQ(lines("##009220"), (std::vector<std::string>{"##009220001     Assoc  A", "##009220002     Assoc  B"}));
  EXPECT_EQ(lines("##009230"), (std::vector<std::string>{"##009230002     789"}));
  EXPECT_EQ(lines("##009240"), (std::vector<std::string>{"##009240001     5000", "##009240002     0"}));
  setNumber("AT190", 0, "AT190_6", "0");
  EXPECT_TRUE(lines("##009").empty());
}

}  // namespace
}  // namespace ld
