// The year's Alberta summary map, schedules 10, 12 to 18, 20 and 21: the counts of their top
// groups, and their lines over small returns whose pages hold only the cells the lines read.
#include <gtest/gtest.h>

#include <algorithm>

#include "efiling/alberta/AlbertaRSI.h"
#include "efiling/mapping/MapCounts.h"
#include "efiling/mapping/tests/TestReturn.h"
#include "efiling/mapping/tests/YearMapFixture.h"
#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"

namespace ld {
namespace {

// The sources and the library are built on the first call and kept for the whole run, because
// reading the embedded map files again for each test would be wasted work. The result is null when
// the library has no such class or the class is not a MapClass.
std::shared_ptr<MapClass> albertaMap() {
  static std::vector<formula::SourceFile> sources = [] {
    std::vector<formula::SourceFile> s;
    for (const auto& path : embeddedFormFilesIn("cif/")) s.push_back({path, embeddedFormFile(path)});
    return s;
  }();
  static MapLibrary library(sources);
  return std::dynamic_pointer_cast<MapClass>(library.classFor("AT_RSI_T22013"));
}

std::vector<std::string> cells(const std::string& prefix, std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(prefix + std::to_string(n));
  return out;
}

// Lets a list of generated cell names be joined with names that follow no pattern. The left list
// is taken by value, so the caller's own list is not changed.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs the embedded year map over a return with few cells. A test fills cells, sets startedCodes
// to the pages it expects, and then compares the lines from summaryPages. The same document may be
// mapped many times in one test, with cells changed in between.
class ScheduleLinesTest : public maptest::ReturnFixture {
protected:
  void SetUp() override {
    setUpReturn({{"AT293", {{"AT293", {"AT293_1", "AT293_4", "AT293_5", "AT293Line90", "AT293_7", "AT293_8",
                                       "AT293_9", "AT293_21", "AT293_49", "AT293_51"}}}},
                 {"S4", {{"S4_4", {"S4Line410"}}, {"Sch4_5", {"S4Line510"}}}, false},
                 {"AT13", {{"AT13", cells("AT13_", {5, 14, 15, 16, 38, 39, 42, 70, 71, 72, 94, 95}) +
                                        std::vector<std::string>{"AUCCEnd1", "AUCCEnd3"}}}},
                 {"AT14", {{"AT14", {"AT14_5", "AT14_6"}}, {"AT14_2", {"AT14_2_6"}}}, false},
                 {"AT237",
                  {{"AT237", {"AT237_14"}},
                   {"AT237_2", {}},
                   {"AT237_3", {}},
                   {"AT237_4", {}},
                   {"AT237_5", cells("AT237_5_", {5, 6, 8, 13, 14, 21, 22, 24, 45, 46, 59})},
                   {"AT237_6", cells("AT237_6_", {5, 6, 8})}},
                  false},
                 {"AT238", {{"AT238", {"AT238_13"}}}, false},
                 {"AT173",
                  {{"AT173", {"AT173_5", "AT173_6"}},
                   {"AT173_2", cells("AT173_2_", {57, 59, 62, 66, 68, 75, 77}) +
                                   std::vector<std::string>{"AT21Line1411", "AT21Line1413"}}},
                  false}});
    // The engine finds its map through the shared registry, so the embedded map has to be
    // registered before summaryPages runs.
    ClassRegistry::shared().registerClass(albertaMap());
  }

  // The sorted lines of each summary page the map starts, by its form code.
  std::map<std::string, std::vector<std::string>> summaryPages() {
    // Each call collects into a new RSIDoc, so sequence numbers start at 001 again and no line of
    // an earlier run remains.
    RSIDoc out;
    MappingEngine engine(doc.get(), &out, 0);
    engine.MapDocuments();
    for (const auto& f : engine.failures()) ADD_FAILURE() << f.node << ": " << f.message;
    std::map<std::string, std::vector<std::string>> pages;
    // Pages carry no code here, so they are paired with startedCodes by position. A wrong count is
    // reported without ending the test, which is why the loop stops at the shorter of the two
    // lists.
    EXPECT_EQ(out.rsiPageList().size(), startedCodes.size());
    for (size_t i = 0; i < out.rsiPageList().size() && i < startedCodes.size(); ++i) {
      out.rsiPageList()[i]->sortRSILines();
      pages[startedCodes[i]] = out.rsiPageList()[i]->rsiSortedLines();
    }
    return pages;
  }
  std::vector<std::string> startedCodes;  // the codes of the pages a run is to start, in order
};

TEST(AlbertaScheduleMapTest, TopGroupsCountsNamesAndProperties) {
  auto map = albertaMap();
  ASSERT_TRUE(map);
  XDocument doc(map);
  // Fills the document with the map's groups and elements; the checks below have nothing to read
  // before this.
  map->perform("loadMappingInfo:", OpArgs{std::any(&doc)});
  // groups below the top group, loop rows, elements, elements giving no record, scripts
  const std::vector<MapGroupCounts> expected{
      {"AT_S10", 1, 0, 41, 0, 41},   {"AT_S12", 2, 0, 66, 0, 66},   {"AT_S13", 13, 11, 122, 0, 134},
      {"AT_S14", 2, 0, 15, 0, 15},   {"AT_S15", 6, 0, 306, 0, 308}, {"AT_S16", 1, 0, 13, 0, 13},
      {"AT_S17", 1, 0, 28, 0, 28},   {"AT_S18", 1, 0, 32, 0, 32},   {"AT_S20", 2, 0, 19, 0, 19},
      {"AT_S21", 2, 0, 86, 0, 86}};
  // The total is the sum of the last column, the scripts: 41 + 66 + 134 + 15 + 308 + 13 + 28 + 32
  // + 19 + 86 = 742. The elements add up to 728, so the two columns must not be confused when a
  // schedule changes.
  EXPECT_EQ(maptests::expectTopGroups(doc, expected), 742);

  // Every script resolves; properties of whole nodes, the script names among them.
  for (const auto& top : doc.docList()) maptests::expectScriptsResolve(*map, *top);
  // Properties common to the field nodes. The helper below lays the extra ones over them, so a key
  // given in both takes the extra value: the FORM_AT237 node becomes a FormSegment but keeps
  // Integral and Length 0.
  const PropertyDict field{{"SegmentType", "FieldSegment"}, {"LineType", "Integral"}, {"Length", "0"}};
  auto with = [&](PropertyDict extra) {
    PropertyDict p = field;
    for (auto& [k, v] : extra) p[k] = v;
    return p;
  };
  const std::vector<std::pair<std::string, PropertyDict>> nodes{
      {"AT_S16", {{"PreScript", "AT_RSIAT_S16_PreScript:"}}},
      {"AT_S15", {{"PreScript", "AT_RSIAT_S15_PreScript:"}, {"Jurisdiction", "Alberta"}}},
      {"AT_S15/FORM_AT237", with({{"SegmentType", "FormSegment"}, {"LineNumber", "015"}})},
      {"AT_S15/AT237_5", {{"PreScript", "AT_S15AT237_5_PreScript:"}}},
      {"AT_S15/AT237_5/AT237_5_6",
       with({{"LineNumber", "241"}, {"LineType", "Text"}, {"Length", "80"}, {"Sequenced", "True"},
             {"ProcessScript", "ATTwo37_5AT237_5_6_ProcessScript:"}})},
      {"AT_S15/AT237_6/AT237_6_13", with({{"LineNumber", "015"}, {"ProcessScript", "ATTwo37_6AT237_6_13_ProcessScript:"}})},
      {"AT_S15/AT237_2/AT237_2_35",
       with({{"LineNumber", "061"}, {"MandatoryItem", "True"}, {"AllowNegatives", "True"},
             {"ProcessScript", "ATTwo37_TwoAT237_2_35_ProcessScript:"}})},
      {"AT_S12/AT112_1/AT112_1_9", with({{"LineNumber", "004"}, {"ProcessScript", "AT11Two_1AT112_1_9_ProcessScript:"}})},
      {"AT_S12/AT112_2/AT12Line056",
       with({{"LineNumber", "056"}, {"MandatoryItem", "True"}, {"ProcessScript", "AT11Two_TwoAT12Line056_ProcessScript:"}})},
      {"AT_S13/AT13", {{"PostScript", "AT_S13AT13_PostScript:"}}},
      {"AT_S13/AT13/AT13_CCA/AT13_CCA11", {{"PreScript", "AT13_CCAAT13_CCA11_PreScript:"}, {"GroupType", "LoopTableRow"}}},
      {"AT_S13/AT13/AT13_CCA/AT13_CCA11/AT13_313",
       with({{"LineNumber", "013"}, {"LineType", "Text"}, {"Length", "6"}, {"Sequenced", "True"},
             {"ProcessScript", "AT13_CCA11AT13_313_ProcessScript:"}})},
      {"AT_S10/AT293/AT293_21",
       with({{"LineNumber", "043"}, {"LineType", "ATPercent"}, {"Length", "7"}, {"ProcessScript", "ATTwo93AT293_21_ProcessScript:"}})},
      {"AT_S14/AT14_2/AT14_2_6", with({{"LineNumber", "042"}, {"ProcessScript", "AT14_TwoAT14_2_6_ProcessScript:"}})},
      {"AT_S16/AT238/S16_Line002",
       with({{"LineNumber", "002"}, {"MandatoryItem", "True"}, {"ProcessScript", "ATTwo38S16_Line002_ProcessScript:"}})},
      {"AT_S20/AT20_2/AT20_Line062",
       with({{"LineNumber", "062"}, {"MandatoryItem", "True"}, {"ProcessScript", "ATTwo0_TwoAT20_Line062_ProcessScript:"}})},
      {"AT_S21/AT173_2/AT21Line1415",
       with({{"LineNumber", "141"}, {"Sequenced", "True"}, {"ProcessScript", "AT173_TwoAT21Line1415_ProcessScript:"}})},
  };
  for (const auto& [path, props] : nodes) {
    // The path names the nodes from the top group downwards. The comparison covers the node's full
    // set of properties, so an additional one fails as well as a missing one.
    const XElement* node = maptests::findNode(doc, path);
    ASSERT_TRUE(node) << path;
    EXPECT_EQ(maptests::properties(*node), props) << path;
  }
}

// A line of schedule 10 either depends on its own cell alone or, for 023 and 025, on a pair of an
// answer and a federal amount. The cells set first stay the same through the cases, and only the
// two pairs change.
TEST_F(ScheduleLinesTest, CarryBackLinesFollowFederalLoss) {
  include("AT293", 1);
  include("S4", 1);
  setNumber("AT293", 0, "AT293_1", "1");
  setNumber("AT293", 0, "AT293_5", "2014.059");
  setNumber("AT293", 0, "AT293Line90", "1");
  setNumber("AT293", 0, "AT293_9", "-50000");
  setNumber("AT293", 0, "AT293_21", "0.4575");
  setNumber("AT293", 0, "AT293_49", "12.34");
  setText("AT293", 0, "AT293_51", "Loss of 2013");
  const std::vector<std::string> always{"##010002001     **50000", "##010040001     1234", "##010043001     .457500",
                                        "##010052001     Loss  of  2013", "##010082001     ",
                                        "##010084001     20140228", "##010090001     1"};
  // Lines 023 and 025 carry the carry-back answers only for a federal loss to carry back.
  struct Case {
    const char *s4Line410, *answer7, *s4Line510, *answer8;
    std::vector<std::string> flagLines;
  };
  // Each flag line needs its amount above zero and its answer 1. In the first case 410 is 100 with
  // answer 1, giving 023, while 510 is 0 and gives no 025. An amount of 0.01 is enough, and -5 is
  // not.
  const Case cases[] = {
      {"100", "1", "0", "1", {"##010023001     1"}},
      {"100", "0", "5", "1", {"##010025001     1"}},
      {"0", "1", "-5", "1", {}},
      {"0.01", "1", "5", "0", {"##010023001     1"}},
  };
  startedCodes = {"010"};
  for (const Case& c : cases) {
    setNumber("S4_4", 0, "S4Line410", c.s4Line410);
    setNumber("AT293", 0, "AT293_7", c.answer7);
    setNumber("Sch4_5", 0, "S4Line510", c.s4Line510);
    setNumber("AT293", 0, "AT293_8", c.answer8);
    std::vector<std::string> expected = always;
    expected.insert(expected.end(), c.flagLines.begin(), c.flagLines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(summaryPages()["010"], expected) << c.s4Line410 << " " << c.s4Line510;
  }
  // The first copy says whether the schedule is filed and gives its lines.
  doc->includeFormCopy("AT293", 1);
  setNumber("AT293", 1, "AT293_9", "7");
  EXPECT_EQ(summaryPages()["010"].front(), "##010002001     **50000");
  setNumber("AT293", 0, "AT293_1", "0");
  setNumber("AT293", 1, "AT293_1", "1");
  startedCodes = {};
  EXPECT_TRUE(summaryPages().empty());
}

TEST_F(ScheduleLinesTest, CapitalCostCopiesShareSequences) {
  include("AT13", 2);
  // Copy 1: rows 1 and 3 in use, row 2 not; copy 2: its row 1. Only the first copy carries the
  // indicator that the Alberta amounts differ.
  setNumber("AT13", 0, "AT13_5", "1");
  setNumber("AT13", 0, "AT13_14", "1");
  setNumber("AT13", 0, "AT13_15", "8");
  setNumber("AT13", 0, "AT13_16", "10000");
  setNumber("AT13", 0, "AUCCEnd1", "9350");
  setNumber("AT13", 0, "AT13_39", "20");
  setNumber("AT13", 0, "AT13_72", "777");  // row 3, line 003
  setNumber("AT13", 0, "AT13_42", "0");
  setNumber("AT13", 0, "AT13_70", "2");
  setNumber("AT13", 0, "AT13_71", "10");
  setText("AT13", 0, "AT13_94", "NA");
  setNumber("AT13", 0, "AT13_95", "99");
  setNumber("AT13", 1, "AT13_14", "3");
  setNumber("AT13", 1, "AT13_15", "12");
  setNumber("AT13", 1, "AT13_16", "4000");
  setNumber("AT13", 1, "AT13_39", "12.5");
  setNumber("AT13", 1, "AT13_70", "0");
  setNumber("AT13", 1, "AT13_71", "55");  // a row not in use gives nothing
  startedCodes = {"013"};
  EXPECT_EQ(summaryPages()["013"],
            (std::vector<std::string>{"##013001001     8", "##013001002     10", "##013001003     12",
                                      "##013003001     10000", "##013003002     777", "##013003003     4000",
                                      "##013013001     20", "##013013002     NA", "##013013003     12.50",
                                      "##013021001     9350"}));
  // A row's percentage of 0 gives no line but keeps its number.
  setNumber("AT13", 0, "AT13_39", "0");
  EXPECT_EQ(summaryPages()["013"][6], "##013013002     NA");
  setNumber("AT13", 0, "AT13_5", "0");
  startedCodes = {};
  EXPECT_TRUE(summaryPages().empty());
}

// Page 5 and page 6 of AT237 each give their lines only when their first row is in use. Page 6 has
// a name and an amount from the start, but its first row's indicator is not set, so the first
// comparison expects neither.
TEST_F(ScheduleLinesTest, ResourcePagesFiveAndSixNeedTheirFirstRow) {
  include("AT237", 1);
  setNumber("AT237_5", 0, "AT237_5_5", "1");
  setText("AT237_5", 0, "AT237_5_6", "Well A");
  setNumber("AT237_5", 0, "AT237_5_8", "100");
  setNumber("AT237_5", 0, "AT237_5_45", "1");
  setNumber("AT237_5", 0, "AT237_5_46", "50");
  setNumber("AT237_5", 0, "AT237_5_13", "0");  // row 2 empty
  setNumber("AT237_5", 0, "AT237_5_21", "2");
  setText("AT237_5", 0, "AT237_5_22", "Well C");
  setNumber("AT237_5", 0, "AT237_5_24", "300");
  setNumber("AT237_5", 0, "AT237_5_59", "2");
  setText("AT237_6", 0, "AT237_6_6", "Well P6");
  setNumber("AT237_6", 0, "AT237_6_8", "600");
  // The mandatory lines of pages 1 to 4: a cell these pages lack reads as 0.
  std::vector<std::string> expected;
  for (const char* line : {"001", "007", "009", "011", "019", "021", "023", "031", "033", "041", "061", "063", "064",
                           "081", "083", "091", "115", "117", "119", "141", "143", "151", "169", "171", "173", "189",
                           "191", "201", "209", "211", "213", "221", "223"})
    expected.push_back(std::string("##015") + line + "001     0");
  // Copied before the lines of page 5 are added, because the second half of the test expects these
  // same mandatory lines.
  const std::vector<std::string> withoutPageFive = expected;
  for (const char* line : {"##015015001     1", "##015015001     2", "##015015001     2", "##015241001     Well  A",
                           "##015241002     Well  C", "##015243001     100", "##015243002     300",
                           "##015251001     50"})
    expected.push_back(line);
  std::sort(expected.begin(), expected.end());
  startedCodes = {"015"};
  EXPECT_EQ(summaryPages()["015"], expected);

  // Page 6 with its first row in use, page 5 without: only page 6's lines.
  setNumber("AT237_5", 0, "AT237_5_5", "0");
  setNumber("AT237_6", 0, "AT237_6_5", "1");
  // Row 3 of page 5 still holds Well C and 300, yet none of it is expected: the first row decides
  // for the whole page.
  expected = withoutPageFive;
  expected.push_back("##015281001     Well  P6");
  expected.push_back("##015283001     600");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(summaryPages()["015"], expected);
}

TEST_F(ScheduleLinesTest, LossBlocksAreNumberedByTheBlocksInUse) {
  include("AT173", 1);
  setNumber("AT173", 0, "AT173_5", "1");
  setNumber("AT173", 0, "AT173_6", "-5000");
  // Blocks 1 and 3 in use, block 2 not.
  setNumber("AT173_2", 0, "AT173_2_57", "1");
  setNumber("AT173_2", 0, "AT173_2_59", "1000");
  setNumber("AT173_2", 0, "AT173_2_62", "200");
  setNumber("AT173_2", 0, "AT21Line1411", "800");
  setNumber("AT173_2", 0, "AT173_2_75", "3");
  setNumber("AT173_2", 0, "AT173_2_77", "500");
  setNumber("AT173_2", 0, "AT21Line1413", "500");
  std::vector<std::string> expected{"##021001001     **5000", "##021133001     1",    "##021133001     1000",
                                    "##021133002     3",      "##021133002     500",  "##021139001     200",
                                    "##021141001     800",    "##021141002     500"};
  // These lines have no cell set and are still expected, each with 0. The line numbers are joined
  // to the form code 021 and the sequence 001.
  for (const char* line : {"017", "021", "031", "033", "037", "041", "049", "051", "057", "069", "071", "073", "077",
                           "087", "091", "093", "097", "107", "111", "115", "117", "125"})
    expected.push_back(std::string("##021") + line + "001     0");
  std::sort(expected.begin(), expected.end());
  startedCodes = {"021"};
  EXPECT_EQ(summaryPages()["021"], expected);
}

// Schedule 16 comes from AT238 and is expected in both runs, while schedule 14 depends on the size
// of AT14_5.
TEST_F(ScheduleLinesTest, SchedulesTakenByFormsAndIndicators) {
  include("AT14", 1);
  setNumber("AT14", 0, "AT14_6", "5");
  setNumber("AT14_2", 0, "AT14_2_6", "9");
  include("AT238", 1);
  setNumber("AT238", 0, "AT238_13", "25");
  // Schedule 14 is filed only when an amount differs from the federal one.
  setNumber("AT14", 0, "AT14_5", "0.00000001");
  // A difference of 0.00000001 counts as none, so schedule 14 starts no page although AT14 is in
  // the return and holds amounts.
  startedCodes = {"016"};
  auto pages = summaryPages();
  EXPECT_EQ(pages["016"], (std::vector<std::string>{"##016002001     0", "##016015001     25", "##016016001     0",
                                                    "##016020001     0", "##016022001     0"}));
  setNumber("AT14", 0, "AT14_5", "1");
  // Page 014 comes before 016 in the map. The order matters here, since summaryPages would
  // otherwise file the lines under the wrong code.
  startedCodes = {"014", "016"};
  EXPECT_EQ(summaryPages()["014"], (std::vector<std::string>{"##014002001     5", "##014024001     0",
                                                             "##014026001     0", "##014042001     9"}));
}

}  // namespace
}  // namespace ld
