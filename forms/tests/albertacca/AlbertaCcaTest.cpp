// The Alberta CCA work chart: the sixteen class rows restated from schedule 8, the class 13
// row from schedule 8L, the totals, brought-forward and cumulative rows and the page numbers,
// over hand-worked cases; and what its builder hands the page builder.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/tests/cca/CcaReturn.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::albertaccatests {
namespace {

using testing::PageCallRecorder;

TEST(AlbertaCcaLayout, OneInputTheRowGroupAndTheSelector) {
  registerFormbank();
  PageCallRecorder rec;
  auto cls = ClassRegistry::shared().find("CCAWT22013");
  ASSERT_TRUE(cls);
  cls->perform("CCAW_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  EXPECT_EQ(rec.page.Width, 1056);
  EXPECT_EQ(rec.page.Height, 816);
  EXPECT_FALSE(rec.page.Visible);
  EXPECT_EQ(rec.page.PrintSelector, "CCAW_1");
  EXPECT_EQ(rec.tabStops(), std::vector<std::string>{"CCAW_1"});
  EXPECT_EQ(rec.grouped, 224);
  EXPECT_EQ(rec.checks.size(), 18u);
  for (const auto& f : rec.fields) EXPECT_TRUE(f.IsCalculated && !f.DataEntry) << f.Name;
  // Record 5's closing UCC answers to its own spelling only; record k lies at 298 + 16k.
  ASSERT_NE(rec.field("AbUCC6"), nullptr);
  EXPECT_EQ(rec.field("ABUCC6"), nullptr);
  EXPECT_EQ(rec.field("AbUCC6")->Y, 378);
  EXPECT_EQ(rec.field("CCAW_229")->Y, 538);
  EXPECT_EQ(rec.field("CCAW_20"), nullptr);
}

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

// The rates come from the year's tables, as the engine gives them.
struct Chart : ccatests::CcaReturn {
  explicit Chart(const char* days, int copies = 1) {
    addPage("CCAW", copies);
    values["DaysinFY"] = days;
  }
  // Row 1 of a copy of schedule 8: class, opening UCC, additions, adjustments, proceeds,
  // half-year amount.
  void row(const char* cls, const char* ucc, const char* add, const char* adj, const char* proceeds,
           const char* half, bool terminal = false, int copy = 0) {
    const std::pair<const char*, const char*> cells[] = {{"CCAClass1", cls},     {"CCAUCC1", ucc},
                                                         {"CCAAddition1", add},  {"CCAAdjustment1", adj},
                                                         {"CCAProceeds1", proceeds}, {"CCAHalfYear1", half}};
    for (auto [cell, v] : cells) addCell("S8", cell, copy, false).value = num(v);
    addCell("S8", "CCATerminal1", copy, false).value = TaxValue::initBool(terminal);
    forms.insert("S8");
  }
  std::string at(const std::string& cell, int copy = 0) { return number("CCAW", cell, copy); }
};

TEST(AlbertaCcaRows, ClassRulesByHand) {
  struct Case {
    const char* name;
    const char* cls;
    const char* ucc;
    const char* proceeds;
    const char* half;
    bool terminal;
    const char* days;
    // UCC, reduced UCC, rate, recapture, terminal loss, CCA, closing UCC
    std::vector<const char*> want;
  };
  // Class 8: 10,000 + 2,000 - 500 = 11,500; less the half-year 750 = 10,750 at 20 % = 2,150.
  // Class 12 deducts its whole reduced UCC in a short year too; class 10 rounds 300.3 to 300.
  // Proceeds above the rest give recapture, but not in class 10.1; a terminal-loss row gives
  // its UCC as the loss (again not in class 10.1) and no CCA.
  const Case cases[] = {
      {"class 8", "8", "10000", "500", "750", false, "365", {"11500", "10750", "0.2", "0", "0", "2150", "9350"}},
      {"class 12 short", "12", "1000", "0", "0", false, "182", {"3000", "3000", "1", "0", "0", "3000", "0"}},
      {"class 10", "10", "-999", "0", "0", false, "365", {"1001", "1001", "0.3", "0", "0", "300", "701"}},
      {"recapture", "8", "-2000", "1200", "0", false, "365", {"-1200", "0", "0.2", "1200", "0", "0", "0"}},
      {"recapture 10.1", "10.1", "-2000", "1200", "0", false, "365", {"-1200", "0", "0.3", "0", "0", "0", "0"}},
      {"terminal", "8", "1000", "0", "0", true, "365", {"3000", "0", "0.2", "0", "3000", "0", "0"}},
      {"terminal 10.1", "10.1", "1000", "0", "0", true, "365", {"3000", "0", "0.3", "0", "0", "0", "0"}},
      {"blank class", "0", "1000", "0", "0", false, "365", {"3000", "3000", "0", "0", "0", "0", "3000"}},
  };
  const char* cells[] = {"CCAW_12", "CCAW_14", "CCAW_16", "CCAW_17", "CCAW_18", "CCAW_19", "ABUCC1"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Chart chart(c.days);
    chart.row(c.cls, c.ucc, "2000", "0", c.proceeds, c.half, c.terminal);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(chart.at(cells[i]), c.want[i]) << cells[i];
  }
}

TEST(AlbertaCcaRows, ShortYearProratesTheAllowanceAndSaysSo) {
  Chart full("366");
  EXPECT_EQ(full.at("CCAW_5"), "1");
  EXPECT_EQ(full.read("CCAW", "CCAW_4")->stringValue(), "");
  // 182 days: 2,150 x 182 / 365 = 1,072.0547945..., kept with its decimals.
  Chart s("182");
  s.row("8", "10000", "2000", "0", "500", "750");
  EXPECT_EQ(s.at("CCAW_5").substr(0, 14), "0.498630136986");
  EXPECT_EQ(s.at("CCAW_19").substr(0, 16), "1072.05479452054");
  EXPECT_EQ(s.at("ABUCC1").substr(0, 16), "10427.9452054794");
  EXPECT_EQ(s.read("CCAW", "CCAW_4")->stringValue(), "NB: Short year rules applied.");
  s.values["Language"] = "1";
  s.forceExecution();
  EXPECT_EQ(s.read("CCAW", "CCAW_4")->stringValue(), "Note :  Année courte s'applique.");
}

// Schedule 8L through T2_6: opening 5,000, additions 2,000, proceeds 500, adjusted 6,500,
// reduced 5,750, CCA 1,150, carried forward 5,350; schedule 8's half-year amount 750. With the
// class 8 row above, the totals add the two; recapture and terminal loss take no class 13 part.
// The second copy of the chart restates the second copy of schedule 8: class 10 (30 %) opening
// at 5,000, CCA 1,500, closing 3,500.
TEST(AlbertaCcaTotals, ClassThirteenTotalsAndCopies) {
  Chart c("365", 2);
  c.row("8", "10000", "2000", "0", "500", "750");
  c.row("10", "5000", "0", "0", "0", "0", false, 1);
  const std::pair<const char*, const char*> leasehold[] = {
      {"CCA8SUCCBalance", "5000"}, {"CCA8SAdditions", "2000"}, {"CCA8SLesser", "500"}, {"CCA8SUCCAdjusted", "6500"},
      {"CCA8SUCCReduced", "5750"}, {"CCA8SCCA", "1150"},        {"CCA8SUCCForward", "5350"}};
  for (auto [cell, v] : leasehold) c.given("T2_6", cell, num(v));
  c.given("S8", "CCA8A211", num("750"));
  c.given("AT100", "LastAT13PageNo", num("2"));
  c.enter("CCAW", "CCAW_1", TaxValue::initBool(true), 0);
  const std::vector<std::pair<const char*, const char*>> first{
      {"ABC13", "13"},      {"AT13C13Reduced", "5750"}, {"AT13C13HalfYear", "750"}, {"CCAW_241", "15000"},
      {"CCAW_245", "18000"}, {"CCAW_246", "1500"},      {"CCAW_247", "16500"},      {"CCAW_250", "3300"},
      {"CCAW_251", "14700"}, {"CCAW_252", "0"},         {"ABCCA", "3300"},          {"AT13PageNo", "1"},
      {"CCAW_277", "2"},     {"CCAW_3", "1"}};
  for (auto [cell, v] : first) EXPECT_EQ(c.at(cell), v) << cell;
  EXPECT_FALSE(c.read("CCAW", "CCAW_2")->boolValue());
  EXPECT_FALSE(c.read("CCAW", "CCAW_274")->boolValue());
  // The second copy holds the second copy's class alone, neither schedule 8L nor the first
  // copy's half-year amount; the cumulative row counts each class once.
  const std::vector<std::pair<const char*, const char*>> second{
      {"ABC13", "0"},        {"AT13C13Balance", "0"}, {"AT13C13HalfYear", "0"},  {"CCAW_7", "10"},
      {"CCAW_241", "5000"},  {"CCAW_250", "1500"},    {"ABUCC1", "3500"},        {"CCAW_252", "15000"},
      {"ABCCA8UCCBalance", "20000"}, {"CCAW_261", "3300"}, {"ABCCA", "4800"},  {"CCAWLastRow", "17"},
      {"AT13PageNo", "2"},   {"CCAW_3", "0"}};
  for (auto [cell, v] : second) EXPECT_EQ(c.at(cell, 1), v) << cell << " (second copy)";
  EXPECT_TRUE(c.read("CCAW", "CCAW_274", 1)->boolValue());
  EXPECT_TRUE(c.read("CCAW", "CCAW_2", 1)->boolValue());
  EXPECT_FALSE(c.read("CCAW", "CCAW_275")->boolValue());
  c.given("AT1_1", "PrintAT1", TaxValue::initBool(true));
  c.forceExecution();
  EXPECT_TRUE(c.read("CCAW", "CCAW_275")->boolValue());
}

}  // namespace
}  // namespace ld::albertaccatests
