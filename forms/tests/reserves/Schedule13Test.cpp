// Schedule 13 through the engine's script host: row numbering and filing texts of Part 1,
// the row checks, the totals that run from copy to copy into schedules 1 and 6, and the
// flags that attach, print and bring in schedule 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::reservestests {
namespace {

using testing::EngineReturn;

struct Schedule13 : EngineReturn {
  explicit Schedule13(int copies = 1) {
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    addPage("S13", copies);
  }
  std::string n(const std::string& cell, int copy = 0) { return number("S13", cell, copy); }
  bool flag(const std::string& cell, int copy = 0) { return read("S13", cell, copy)->boolValue(); }
  std::string text(const std::string& cell, int copy = 0) { return read("S13", cell, copy)->stringValue(); }
  bool includedS1() { return std::count(included.begin(), included.end(), "S1") > 0; }
};

std::string chars(char c, size_t n) { return std::string(n, c); }
// 60 a's, 60 b's, 55 c's and then d's: each cut of the filing text shows which part it took.
std::string description(size_t length) {
  std::string s = chars('a', 60) + chars('b', 60) + chars('c', 55) + chars('d', 100);
  return s.substr(0, length);
}

// Schedule 1 line 125 adds the opening other reserves and transfers of every copy, line 413
// deducts their closing balances; schedule 6 takes the Part 1 balances.
// Copy 1: row 1 40,000 - 10,000 = 30,000; row 3 20,000 + 5,000 = 25,000; doubtful accounts
// 12,000 + 3,000 = 15,000; prepaid rent 4,000 + 1,000 - 5,000 = 0.
// Copy 2: row 1 10,000; other tax reserves transfer 2,000 + 6,000 = 8,000.
// Line 125 = (12,000 + 4,000 + 1,000) + 2,000 = 19,000; line 413 = 15,000 + 8,000 = 23,000;
// net income 100,000 + 19,000 - 23,000 = 96,000. Line 880 = 70,000 + 5,000, line 885 = 65,000.
TEST(Schedule13, TwoCopiesIntoSchedules1And6ByHand) {
  Schedule13 r(2);
  r.addPage("S1");
  r.addPage("S6_3");
  r.given("G140", "G140_G9999", TaxValue::initDouble(Decimal(100000)));
  r.enterText("S13", "Property1", "Land sold in 2012");
  r.enter("S13", "RBalance1", "40000");
  r.enter("S13", "RChange1", "-10000");
  r.enterText("S13", "Property3", "Building");
  r.enter("S13", "RBalance3", "20000");
  r.enter("S13", "RTransfer3", "5000");
  r.enter("S13", "S13Line110", "12000");
  r.enter("S13", "RChange8", "3000");
  r.enter("S13", "S13Line150", "4000");
  r.enter("S13", "S13Line155", "1000");
  r.enter("S13", "RChange10", "-5000");
  r.enterText("S13", "Property1", "Shares of Xco", 1);
  r.enter("S13", "RBalance1", "10000", 1);
  r.enter("S13", "S13Line235", "2000", 1);
  r.enter("S13", "RChange14", "6000", 1);

  EXPECT_EQ(r.n("Reserves1"), "30000");
  EXPECT_EQ(r.n("Reserves3"), "25000");
  EXPECT_EQ(r.n("S13Line120"), "15000");
  EXPECT_EQ(r.n("S13Line160"), "0");
  EXPECT_EQ(r.n("S13Line240", 1), "8000");
  // The copy's own totals and net lines.
  EXPECT_EQ(r.n("S13Line008"), "60000");
  EXPECT_EQ(r.n("S13_84"), "-10000");
  EXPECT_EQ(r.n("S13Line010"), "55000");
  EXPECT_EQ(r.n("S13_120"), "-2000");
  EXPECT_EQ(r.n("S13_125"), "17000");
  EXPECT_EQ(r.n("S13_127"), "15000");
  EXPECT_EQ(r.n("S13_132"), "30000");
  EXPECT_EQ(r.n("S13_125", 1), "2000");
  // Running through the copies: the last copy answers for the schedule.
  EXPECT_EQ(r.n("AddOtherReserves", 1), "19000");
  EXPECT_EQ(r.n("LessOtherReserves", 1), "23000");
  EXPECT_EQ(r.number("S1", "S1Line125"), "19000");
  EXPECT_EQ(r.number("S1", "S1Line413"), "23000");
  EXPECT_EQ(r.number("S1", "NetIncome"), "96000");
  EXPECT_EQ(r.number("S6_3", "S6Line880"), "75000");
  EXPECT_EQ(r.number("S6_3", "S6Line885"), "65000");
  // Filing totals stand on the last copy only.
  for (auto c : {"S13_87", "S13_88", "S13_89", "S13_129", "S13_130", "S13_131"}) EXPECT_EQ(r.n(c), "0") << c;
  EXPECT_EQ(r.n("S13_87", 1), "70000");
  EXPECT_EQ(r.n("S13_88", 1), "5000");
  EXPECT_EQ(r.n("S13_89", 1), "65000");
  EXPECT_EQ(r.n("S13_129", 1), "16000");
  EXPECT_EQ(r.n("S13_130", 1), "3000");
  EXPECT_EQ(r.n("S13_131", 1), "23000");
  // Row numbers skip the empty row and go on in the next copy.
  EXPECT_EQ(r.n("S13_9"), "1");
  EXPECT_EQ(r.n("S13_19"), "0");
  EXPECT_EQ(r.n("S13_29"), "2");
  EXPECT_EQ(r.n("nCGR"), "2");
  EXPECT_EQ(r.n("S13_9", 1), "3");
  EXPECT_EQ(r.n("nCGR", 1), "3");
  // Page numbers, count and the filing header.
  EXPECT_EQ(r.n("ReservesPage", 1), "2");
  for (int copy : {0, 1}) EXPECT_EQ(r.n("S13_2", copy), "2");
  EXPECT_EQ(r.n("S13_3"), "1");
  EXPECT_EQ(r.n("S13_3", 1), "0");
  EXPECT_EQ(r.n("S13_4"), "0");
  EXPECT_EQ(r.n("S13_4", 1), "1");
  EXPECT_EQ(r.text("S13_5"), "013*55*1");
  EXPECT_EQ(r.text("S13_5", 1), "");
  EXPECT_TRUE(r.flag("S13_86"));
  EXPECT_FALSE(r.flag("InvalidS13", 1));
  EXPECT_TRUE(r.flag("IncludeT2S13", 1));
  EXPECT_TRUE(r.flag("S13_133"));  // schedule 1 is already in this return
}

// One Part 1 row: its flag, the filing's continuation text and the row check.
TEST(Schedule13, Part1RowCheckAndContinuationText) {
  struct Case {
    std::string desc;
    const char *balance, *change;
    const char* flag;
    bool check;
    std::string continuation;
  };
  const Case cases[] = {
      {"", "", "", "0", false, ""},                                     // empty row
      {"Land", "1000", "", "1", false, ""},                             // complete
      {"", "1000", "", "0", true, ""},                                  // amount without description
      {"", "", "-50", "0", true, ""},                                   // a change alone counts
      {"Land", "", "", "1", true, ""},                                  // description without amount
      {"   ", "", "", "1", true, ""},                                   // blanks count as a description
      {"Land", "0.00000001", "", "1", true, ""},                        // within the tolerance of zero
      {description(60), "5", "", "1", false, ""},
      {description(100), "5", "", "1", false, chars('b', 40)},
      {description(150), "5", "", "1", false, chars('b', 60) + "*" + chars('c', 30)},
      {description(200), "5", "", "1", false, chars('b', 60) + "*" + chars('c', 55)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.desc.substr(0, 8) + "' length " + std::to_string(c.desc.size()));
    Schedule13 r;
    if (!c.desc.empty()) r.enterText("S13", "Property2", c.desc);
    if (*c.balance) r.enter("S13", "RBalance2", c.balance);
    if (*c.change) r.enter("S13", "RChange2", c.change);
    EXPECT_EQ(r.n("S13_18"), c.flag);
    EXPECT_EQ(r.flag("S13_139"), c.check);
    EXPECT_EQ(r.flag("InvalidS13"), c.check);
    EXPECT_EQ(r.text("S13_21"), c.continuation);
    EXPECT_EQ(r.text("S13_27"), c.desc);
  }
}

// An invalid row on the first copy marks every later copy; a complete later copy does not clear it.
TEST(Schedule13, InvalidRowAndInclusionRunOnToLaterCopies) {
  Schedule13 r(3);
  r.enter("S13", "RBalance5", "700");
  r.enterText("S13", "Property1", "Land", 1);
  r.enter("S13", "RBalance1", "100", 1);
  EXPECT_TRUE(r.flag("S13_142"));
  for (int copy : {0, 1, 2}) {
    EXPECT_TRUE(r.flag("InvalidS13", copy)) << copy;
    EXPECT_TRUE(r.flag("IncludeT2S13", copy)) << copy;
    EXPECT_TRUE(r.flag("S13_136", copy)) << copy;  // the empty third copy prints too
  }
  EXPECT_FALSE(r.flag("PrintT2S13", 2));
  EXPECT_FALSE(r.includedS1());  // Part 1 alone does not bring in schedule 1
}

// Whether the schedule counts as attached, prints, and brings in schedule 1.
TEST(Schedule13, AttachPrintAndSchedule1) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> amounts;
    bool print, include, s1;
  };
  const Case cases[] = {
      {"nothing", {}, false, false, false},
      // A reserve fully released: the Part 1 sum is 0 and nothing else is on the page.
      {"released", {{"RBalance1", "1000"}, {"RChange1", "-1000"}}, false, false, false},
      {"part 2 only", {{"S13Line210", "2500"}}, true, true, true},
      // Part 2 released: sums to 0, so nothing prints, and schedule 1 stays out.
      {"part 2 released", {{"S13Line130", "800"}, {"RChange9", "-800"}}, false, false, false},
      {"part 2 below zero", {{"RChange12", "-300"}}, false, true, true},
      {"within tolerance", {{"S13Line110", "0.00000001"}}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule13 r;
    for (auto& [cell, v] : c.amounts) r.enter("S13", cell, v);
    EXPECT_EQ(r.flag("PrintT2S13"), c.print);
    EXPECT_EQ(r.flag("IncludeT2S13"), c.include);
    EXPECT_EQ(r.flag("S13_136"), c.include);
    EXPECT_EQ(r.flag("S13_133"), c.s1);
    EXPECT_EQ(r.includedS1(), c.s1);
  }
  Schedule13 r;
  r.enter("S13", "S13Line210", "2500");
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(0)));
  r.forceExecution();
  EXPECT_FALSE(r.flag("S13_136"));  // printed only with the return
}

}  // namespace
}  // namespace ld::reservestests
