// The bonds and other-property work charts through the engine's script host: row gains,
// the copy's totals, running totals over copies into schedule 6, page numbers, the page
// function and the print selector. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::investmentincometests {
namespace {

using testing::EngineReturn;

// The names one chart uses for the same roles.
struct Chart {
  const char* page;
  int rows;
  const char* totals[4];
  const char* running[4];
  const char* counter;
  const char* of;
  const char* pageFunction;
  const char* selector;
  const char* box;
  const char* schedule6[3];
};
const Chart kCharts[] = {
    {"S6W3", 30, {"S6W3_183", "S6W3_184", "S6W3_185", "S6W3_186"},
     {"BondProceeds", "BondBase", "BondExpense", "BondGains"}, "BondsPage", "S6W3_2", "S6W3_191", "S6W3_192",
     "S6W3_193", {"BondProceeds6", "BondBase6", "BondExpenses6"}},
    {"S6W4", 34, {"S6W4_207", "S6W4_208", "S6W4_209", "S6W4_210"},
     {"OtherProceeds", "OtherBase", "OtherExpense", "OtherGains"}, "CGOtherPage", "S6W4_2", "S6W4_215",
     "S6W4_216", "S6W4_217", {"OtherProceeds6", "OtherBase6", "OtherExpenses6"}},
};

struct WorkChart : EngineReturn {
  WorkChart(const Chart& c, int copies) : chart(c) {
    addPage(c.page, copies);
    addPage("S6_2");
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  }
  std::string cell(int n) const { return std::string(chart.page) + "_" + std::to_string(n); }
  // Row r (from 1): proceeds, adjusted cost and expenses are cells 6r-1 to 6r+1.
  void row(int copy, int r, const char* proceeds, const char* base, const char* outlays) {
    enter(chart.page, cell(6 * r - 1), proceeds, copy);
    enter(chart.page, cell(6 * r), base, copy);
    enter(chart.page, cell(6 * r + 1), outlays, copy);
  }
  std::string n(const std::string& name, int copy) { return number(chart.page, name, copy); }
  bool flag(const std::string& name, int copy) { return read(chart.page, name, copy)->boolValue(); }
  const Chart& chart;
};

// Copy 1: 1,000 - (600 + 50) = 350 in row 1. Copy 2: 200 - 300 = -100 in its last row.
// Running totals on copy 2: 1,200 / 900 / 50 / 250, which schedule 6 takes.
TEST(WorkCharts, RowsTotalsAndRunningTotalsOverCopies) {
  for (const auto& c : kCharts) {
    SCOPED_TRACE(c.page);
    WorkChart w(c, 2);
    w.row(0, 1, "1000", "600", "50");
    w.row(1, c.rows, "200", "300", "0");
    EXPECT_EQ(w.n(w.cell(8), 0), "350");
    EXPECT_EQ(w.n(w.cell(6 * c.rows + 2), 1), "-100");
    const char* copy1[] = {"1000", "600", "50", "350"};
    const char* copy2[] = {"200", "300", "0", "-100"};
    const char* through2[] = {"1200", "900", "50", "250"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(w.n(c.totals[i], 0), copy1[i]);
      EXPECT_EQ(w.n(c.running[i], 0), copy1[i]);
      EXPECT_EQ(w.n(c.totals[i], 1), copy2[i]);
      EXPECT_EQ(w.n(c.running[i], 1), through2[i]);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.number("S6_2", c.schedule6[i]), through2[i]);
    EXPECT_EQ(w.n(c.counter, 0), "1");
    EXPECT_EQ(w.n(c.of, 0), "1");
    EXPECT_EQ(w.n(c.counter, 1), "2");
    EXPECT_EQ(w.n(c.of, 1), "2");
    // A change on copy 1 reaches copy 2's running totals and schedule 6.
    w.enter(c.page, w.cell(5), "1500", 0);
    EXPECT_EQ(w.n(c.running[0], 1), "1700");
    EXPECT_EQ(w.n(c.running[3], 1), "750");
    EXPECT_EQ(w.number("S6_2", c.schedule6[0]), "1700");
    // A figure typed over a row's gain reaches no total; one typed over a total flows on.
    w.enter(c.page, w.cell(8), "99", 0);
    EXPECT_EQ(w.n(c.totals[3], 0), "850");
    w.enter(c.page, c.totals[0], "2000", 0);
    EXPECT_EQ(w.n(c.running[0], 1), "2200");
  }
}

// The page function brings schedule 6 in while the copy's running proceeds are not zero and
// never takes it out; the print selector needs the box, running proceeds and the T2 print flag.
TEST(WorkCharts, ScheduleSixInclusionAndPrinting) {
  for (const auto& c : kCharts) {
    SCOPED_TRACE(c.page);
    WorkChart w(c, 2);
    w.enter(c.page, c.box, TaxValue::initBool(true), 0);
    EXPECT_FALSE(w.flag(c.pageFunction, 0));
    EXPECT_FALSE(w.flag(c.selector, 0));  // box ticked, nothing sold
    EXPECT_TRUE(w.included.empty());
    w.row(0, 1, "100", "0", "0");
    w.row(1, 1, "-100", "0", "0");  // cancels on the second copy
    EXPECT_TRUE(w.flag(c.pageFunction, 0));
    EXPECT_FALSE(w.flag(c.pageFunction, 1));
    ASSERT_FALSE(w.included.empty());
    EXPECT_EQ(w.included.front(), "S6");
    EXPECT_TRUE(w.flag(c.selector, 0));
    EXPECT_FALSE(w.flag(c.selector, 1));
    w.enter(c.page, w.cell(5), "0.00000005", 1);  // running proceeds 100.00000005 on copy 2
    w.enter(c.page, w.cell(5), "0", 0);
    EXPECT_FALSE(w.flag(c.pageFunction, 0));
    EXPECT_FALSE(w.flag(c.pageFunction, 1));  // 0.00000005 counts as nothing
    // An empty copy after one with proceeds prints when its box is ticked.
    w.enter(c.page, w.cell(5), "100", 0);
    w.enter(c.page, w.cell(5), "0", 1);
    EXPECT_FALSE(w.flag(c.selector, 1));
    w.enter(c.page, c.box, TaxValue::initBool(true), 1);
    EXPECT_TRUE(w.flag(c.selector, 1));
    w.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("0")));
    w.forceExecution();
    EXPECT_FALSE(w.flag(c.selector, 0));
  }
}

// The header labels and the footer take the return's system values.
TEST(WorkCharts, HeaderLabelsAndFooter) {
  WorkChart w(kCharts[0], 1);
  w.texts = {{"CompanyName", "Maple Ltd"}, {"FormsVersion", "1.0"}, {"FormsBuild", "7"}, {"FederalApprovalNo", "T2-13"}};
  w.forceExecution();
  EXPECT_EQ(w.read("S6W3", "S6W3_194")->stringValue(), "Version: 1.0 - 7 T2-13");
}

}  // namespace
}  // namespace ld::investmentincometests
