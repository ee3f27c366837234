// Schedule 8's cell scripts run the way the engine runs them, over hand-worked cases: the
// class rows, the class rules, the totals carried across copies and the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/tests/cca/CcaReturn.h"

namespace ld::ccatests {
namespace {

struct Schedule8 : CcaReturn {
  explicit Schedule8(int copies = 1, const char* days = "365") {
    addPage("S8", copies);
    values["DaysinFY"] = days;
  }
  // A class row: class, opening UCC, additions, adjustments, proceeds (empty: not typed).
  void row(int k, const char* cls, const char* ucc, const char* add = "", const char* adj = "",
           const char* proceeds = "", int copy = 0) {
    const std::string n = std::to_string(k);
    const std::pair<const char*, const char*> cells[] = {
        {"CCAClass", cls}, {"CCAUCC", ucc}, {"CCAAddition", add}, {"CCAAdjustment", adj}, {"CCAProceeds", proceeds}};
    for (auto& [cell, v] : cells)
      if (*v) enter("S8", cell + n, v, copy);
  }
  std::string at(const std::string& cell, int copy = 0) { return number("S8", cell, copy); }
  std::string text(const std::string& cell, int copy = 0) { return read("S8", cell, copy)->stringValue(); }
  bool flag(const std::string& cell, int copy = 0) { return read("S8", cell, copy)->boolValue(); }
};

// Row 1's cells: balance, half-year, reduced, rate, recapture, terminal loss, CCA, closing.
std::vector<std::string> row1(Schedule8& s) {
  return {s.at("S8_18"), s.at("CCAHalfYear1"), s.at("S8_20"), s.text("CCARate1"),
          s.at("S8_23"), s.at("S8_24"),        s.at("S8_25"), s.at("UCC1")};
}

TEST(Schedule8, ClassRowsByHand) {
  struct Case {
    const char *what, *cls, *ucc, *add, *adj, *proceeds;
    bool terminal;
    const char* days;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      // 40,000 + 20,000; half of the addition off: 30 % of 50,000.
      {"class 10 with additions", "10", "40000", "20000", "", "", false, "365",
       {"60000", "10000", "50000", "30", "0", "0", "15000", "45000"}},
      {"class 8 with proceeds below cost: recapture", "8", "2000", "", "", "6000", false, "365",
       {"-4000", "0", "0", "20", "4000", "0", "0", "0"}},
      {"last asset sold below the balance: terminal loss", "8", "5000", "", "", "1000", true, "365",
       {"4000", "0", "0", "20", "0", "4000", "0", "0"}},
      // 10,000 x 20 % x 181 / 365 = 991.78
      {"short year prorates the allowance", "8", "10000", "", "", "", false, "181",
       {"10000", "0", "10000", "20", "0", "0", "992", "9008"}},
      {"adjustments enter the balance but not the half-year rule", "8", "10000", "", "4000", "", false, "365",
       {"14000", "0", "14000", "20", "0", "0", "2800", "11200"}},
      {"class 12 takes its whole reduced balance", "12", "", "6000", "", "", false, "365",
       {"6000", "3000", "3000", "100", "0", "0", "3000", "3000"}},
      {"class 52 has no half-year rule", "52", "", "6000", "", "", false, "365",
       {"6000", "0", "6000", "100", "0", "0", "6000", "0"}},
      // The disposal of a class 10.1 car: half of 30 % of the opening balance, no recapture.
      {"class 10.1 disposal", "10.1", "20000", "1000", "", "15000", false, "365",
       {"20000", "10000", "10000", "30", "0", "0", "3000", "0"}},
      {"class 10.1 negative balance gives no recapture", "10.1", "1000", "", "-6000", "", false, "365",
       {"-5000", "0", "0", "30", "0", "0", "0", "0"}},
      {"class 13 has no rate", "13", "5000", "", "", "", false, "365",
       {"5000", "0", "5000", "NA", "0", "0", "0", "5000"}},
  };
  for (const auto& c : cases) {
    Schedule8 s(1, c.days);
    s.row(1, c.cls, c.ucc, c.add, c.adj, c.proceeds);
    if (c.terminal) s.enter("S8", "CCATerminal1", TaxValue::initTrue());
    EXPECT_EQ(row1(s), c.want) << c.what;
  }
}

TEST(Schedule8, RateOfEachClass) {
  const std::pair<const char*, const char*> rates[] = {
      {"1", "4"},   {"8", "20"},  {"8.5", "20"}, {"10.1", "30"}, {"14", "NA"}, {"47", "30"}, {"51", "55"},
      {"52", "100"}, {"52.5", "NA"}, {"53", "NA"}, {"0.5", "NA"}, {"-3", "NA"}, {"0", ""}};
  Schedule8 s;
  for (int k = 1; k <= 13; ++k) s.enter("S8", "CCAClass" + std::to_string(k), rates[k - 1].first);
  for (int k = 1; k <= 13; ++k)
    EXPECT_EQ(s.text("CCARate" + std::to_string(k)), rates[k - 1].second) << rates[k - 1].first;
}

// Typed values stand in place of the scripts; a typed rate counts between 0 and 100 %.
TEST(Schedule8, TypedAllowanceHalfYearAndRate) {
  Schedule8 s;
  s.row(1, "8", "10000");
  s.enter("S8", "S8_25", "1500");
  EXPECT_EQ(s.at("UCC1"), "8500");
  s.enter("S8", "S8_25", "12000");
  EXPECT_EQ(s.at("UCC1"), "0");
  EXPECT_EQ(s.at("CCA"), "12000");

  s.row(2, "8", "10000");
  s.enterText("S8", "CCARate2", "150");
  EXPECT_EQ(s.at("S8_43"), "10000");
  s.enterText("S8", "CCARate2", "-20");
  EXPECT_EQ(s.at("S8_43"), "0");
  s.enterText("S8", "CCARate2", "N/A");
  EXPECT_EQ(s.at("S8_43"), "0");

  s.row(3, "8", "1000");
  s.enter("S8", "CCAHalfYear3", "5000");
  EXPECT_EQ(s.at("S8_56"), "0");  // the reduced balance never falls below 0
}

TEST(Schedule8, ClassRulesAndTheirCounts) {
  Schedule8 s(2);
  s.row(1, "10.1", "", "30000");
  s.row(2, "10.1", "", "29999.99");
  s.row(3, "10.1", "", "", "", "5000");  // disposal, no balance: no allowance
  s.row(4, "13", "4000");
  s.row(5, "12", "", "3000");            // half of 3,000 stays
  s.row(6, "10", "", "45000");
  s.row(1, "12", "", "1000", "", "", 1);  // the second copy counts on top of the first
  EXPECT_TRUE(s.flag("S8_348"));
  EXPECT_FALSE(s.flag("S8_349"));
  EXPECT_TRUE(s.flag("S8_361"));
  EXPECT_TRUE(s.flag("S8_371") && s.flag("S8_372"));
  EXPECT_EQ(s.at("UCC3"), "0");
  EXPECT_TRUE(s.flag("S8_382"));  // row 4, class 13 without an allowance
  EXPECT_FALSE(s.flag("S8_396") || s.flag("S8_397") || s.flag("S8_398"));
  EXPECT_EQ(s.at("Diagnostic1011"), "1");
  EXPECT_EQ(s.at("Diagnostic1012"), "1");
  EXPECT_EQ(s.at("Diagnostic1013"), "1");
  EXPECT_EQ(s.at("Diagnostic1314"), "1");
  EXPECT_EQ(s.at("Diagnostic12", 0), "1");
  EXPECT_EQ(s.at("Diagnostic12", 1), "2");
  EXPECT_EQ(s.at("Diagnostic1011", 1), "1");
  s.enter("S8", "S8_79", "1200");  // an allowance typed on the class 13 row
  EXPECT_FALSE(s.flag("S8_382"));
  EXPECT_EQ(s.at("Diagnostic1314", 1), "0");
}

TEST(Schedule8, RowChecks) {
  Schedule8 s(2);
  s.enter("S8", "CCAUCC1", "1000");           // data without a class
  s.enter("S8", "CCAClass2", "8");            // a class and nothing else
  s.enter("S8", "CCAHalfYear3", "500");       // half-year without additions
  s.enter("S8", "CCAClass4", "8");
  s.enter("S8", "CCAAdjustment4", "-200");
  s.enter("S8", "CCAHalfYear4", "100");       // a negative adjustment is no entry
  s.enter("S8", "CCATerminal5", TaxValue::initTrue());
  EXPECT_TRUE(s.flag("S8_9"));
  EXPECT_FALSE(s.flag("S8_10"));
  EXPECT_TRUE(s.flag("S8_28"));
  EXPECT_FALSE(s.flag("S8_27"));
  EXPECT_TRUE(s.flag("S8_9_Error3") && s.flag("S8_9_Error4"));
  EXPECT_TRUE(s.flag("S8_81"));  // row 5: only the terminal-loss box
  EXPECT_TRUE(s.flag("S8_009_Error"));
  EXPECT_FALSE(s.flag("S8_009_Error", 1));  // each copy answers for itself
  EXPECT_TRUE(s.flag("InvalidCCA", 1));     // carried to the last copy
  EXPECT_FALSE(s.flag("S8_9", 1));
}

TEST(Schedule8, CopiesCarryPageNumbersAndTotals) {
  Schedule8 s(3);
  s.row(1, "8", "1000");
  s.row(2, "10", "500");
  s.row(1, "8", "1000", "", "", "", 1);
  s.row(2, "10", "500", "", "", "", 1);
  const std::vector<std::string> pages{s.at("T2S8PageNo", 0), s.at("T2S8PageNo", 1), s.at("T2S8PageNo", 2)};
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(s.at("S8_12", 2), "33");
  EXPECT_EQ(s.at("RowID8", 2), "48");
  EXPECT_EQ(s.at("S8_310"), "1500");
  EXPECT_EQ(s.at("S8_321", 1), "1500");
  EXPECT_EQ(s.at("CCA8UCCBalance", 1), "3000");
  EXPECT_EQ(s.at("CCA8UCCBalance", 2), "3000");
  // 200 + 150 on each of two copies
  EXPECT_EQ(s.at("CCA", 2), "700");
  EXPECT_EQ(s.at("UCCForward", 2), "2300");
  EXPECT_TRUE(s.flag("IncludeT2S8", 2));
  EXPECT_TRUE(s.flag("PrintS8", 2));
  EXPECT_TRUE(s.flag("S8_1", 0));
  EXPECT_EQ(s.text("S8_2", 0), "008*55*1");
  EXPECT_FALSE(s.flag("S8_1", 1));
  EXPECT_EQ(s.text("S8_2", 1), "");
  EXPECT_EQ(s.at("S8_5", 0), "2");
  EXPECT_EQ(s.at("S8_5", 1), "0");
  EXPECT_TRUE(s.flag("S8_4", 0));
  s.enter("S8", "S8Line101", TaxValue::initTrue(), 1);
  EXPECT_EQ(s.at("S8_5", 1), "1");
  EXPECT_FALSE(s.flag("S8_4", 1));
  // The allowance brings schedule 1 in.
  s.read("S8", "S8_343", 2);
  EXPECT_NE(std::find(s.included.begin(), s.included.end(), "S1"), s.included.end());
}

// Many copies: numbering and totals run through the whole chain.
TEST(Schedule8, ManyCopies) {
  const int copies = 60;
  Schedule8 s(copies);
  for (int c = 0; c < copies; ++c) s.row(1, "8", "100", "", "", "", c);
  // The last copy is read first: its running values rest on every copy before it.
  EXPECT_EQ(s.at("T2S8PageNo", copies - 1), "60");
  EXPECT_EQ(s.at("RowID8", copies - 1), "960");
  EXPECT_EQ(s.at("CCA", copies - 1), "1200");
  EXPECT_EQ(s.at("UCCForward", copies - 1), "4800");
}

// The schedule is included as soon as any cumulative amount is not 0, even when they add
// up to 0 (an opening balance taken out again by an adjustment).
TEST(Schedule8, InclusionFollowsAnyAmount) {
  Schedule8 empty(2);
  EXPECT_FALSE(empty.flag("IncludeT2S8", 1));
  EXPECT_FALSE(empty.flag("PrintS8", 0));
  Schedule8 s(2);
  s.row(1, "8", "100", "", "-100");
  EXPECT_TRUE(s.flag("IncludeT2S8", 0));
  Schedule8 later(2);
  later.row(1, "8", "100", "", "", "", 1);
  EXPECT_FALSE(later.flag("IncludeT2S8", 0));
  EXPECT_TRUE(later.flag("IncludeT2S8", 1));
}

TEST(Schedule8, ShortYearNoteAndFooter) {
  Schedule8 s(1, "181");
  s.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "27"}, {"FederalApprovalNo", "KQ58"}};
  EXPECT_EQ(s.text("S8_7"), "NB: Short year rules applied.");
  EXPECT_EQ(s.text("S8_356"), "Version: 2013.1 - 27 KQ58");
  EXPECT_EQ(s.at("S8_358"), "1");
  Schedule8 full(1, "366");
  EXPECT_EQ(full.text("S8_7"), "");
}

}  // namespace
}  // namespace ld::ccatests
