// Schedule 362, the agreement among related corporations: rows numbered on over the copies, the
// running totals of the allocations, the corporation's own deduction capped at 5,000,000 and the
// flags that schedule 361, the diagnostics and printing read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

// Sets up two copies of the agreement, with 3,000,000 and 1,500,000 allocated on the first and
// 1,000,000 on the second, and follows the totals from copy to copy. The constructor takes the
// business number and the capital, because the first helps decide which rows are the corporation's
// own and the second whether it gets a deduction. One test has no work chart, and the next adds
// one so that rows get names and numbers. The last checks the amended box, the shortened name and
// the tab order.
struct AgreementReturn : EngineReturn {
  AgreementReturn(const char* bn, const char* capital) {
    addPage("S362", 2);
    values["FYEnd"] = "2013.365";
    values["FiscalYear"] = "2013";
    texts["BN"] = bn;
    given("SCH33_2", "S33Line500", TaxValue::initDouble(Decimal::parse(capital)));
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
    enter("S362", "S362_14", "3000000", 0);
    enter("S362", "S362_25", "1500000", 0);
    enter("S362", "S362_14", "1000000", 1);
  }
};

TEST(Schedule362, TotalsOverTwoCopies) {
  struct Case {
    const char *what, *bn, *capital, *own1, *own2, *deduction1, *deduction2;
  };
  // Without a work chart no row is the corporation's own unless its business number is blank.
  const Case cases[] = {
      {"business number with digits", "123456789RC0001", "8000000", "0", "0", "0", "0"},
      {"no business number", "", "8000000", "4500000", "1000000", "4500000", "5000000"},
      {"capital at 10,000,000", "", "10000000", "4500000", "1000000", "0", "0"},
      {"capital just below", "", "9999999.99", "4500000", "1000000", "4500000", "5000000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    AgreementReturn r(c.bn, c.capital);
    EXPECT_EQ(r.number("S362", "S362_10", 0), "1");
    EXPECT_EQ(r.number("S362", "S362_21", 0), "2");
    EXPECT_EQ(r.number("S362", "nNBCorps", 0), "10");
    // Each copy has ten rows, so the second begins at 11 and ends at 20.
    EXPECT_EQ(r.number("S362", "S362_10", 1), "11");
    EXPECT_EQ(r.number("S362", "nNBCorps", 1), "20");
    EXPECT_EQ(r.number("S362", "S362_120", 0), "4500000");
    EXPECT_EQ(r.number("S362", "S362Roll", 0), "4500000");
    EXPECT_EQ(r.number("S362", "S362_120", 1), "1000000");
    // S362Roll carries on from the copy before, 4,500,000 + 1,000,000, where S362_120 holds its
    // own copy's total.
    EXPECT_EQ(r.number("S362", "S362Roll", 1), "5500000");
    EXPECT_TRUE(r.read("S362", "S362Included", 1)->boolValue());
    // Capital does not change these: at 10,000,000 the own allocations stand and the deduction
    // alone falls to 0.
    EXPECT_EQ(r.number("S362", "S362_122", 0), c.own1);
    EXPECT_EQ(r.number("S362", "S362_122", 1), c.own2);
    EXPECT_EQ(r.number("S362", "S362Deduction", 0), c.deduction1);
    EXPECT_EQ(r.number("S362", "S362Deduction", 1), c.deduction2);
    EXPECT_FALSE(r.read("S362", "InvalidS362", 1)->boolValue());
    EXPECT_FALSE(r.read("S362", "S362_9", 0)->boolValue());
    EXPECT_EQ(r.number("S362", "S362_18", 0), "0");
    EXPECT_TRUE(r.read("S362", "S362_126", 0)->boolValue());
    EXPECT_EQ(r.number("S362", "S362Line30", 0), "2013");
  }
}

TEST(Schedule362, RowsTakeTheWorkChartCorporations) {
  // Row n is work chart copy n: row 1 the filer, row 2 a sister corporation, row 3 a name
  // without a business number; the second copy's rows (11 to 20) have no chart copy.
  AgreementReturn r("123456789", "8000000");
  // The return's number has nine digits and the chart's has RC0001 after them; row 1 is still
  // taken as the filer's own.
  r.addPage("AssociateWorkchart", 3);
  const char* W = "AssociateWorkchart";
  r.enterText(W, "Associate_CorpName", "Own Corp", 0);
  r.enterText(W, "Associate_FedBN", "123456789RC0001", 0);
  r.enterText(W, "Associate_CorpName", "Sister Ltd", 1);
  r.enterText(W, "Associate_FedBN", "888888888RC0001", 1);
  r.enterText(W, "Associate_CorpName", "Cousin Inc", 2);
  r.forceExecution();
  EXPECT_EQ(r.read("S362", "S362_11", 0)->stringValue(), "Own Corp");
  EXPECT_EQ(r.read("S362", "S362_22", 0)->stringValue(), "Sister Ltd");
  EXPECT_EQ(r.read("S362", "S362_12", 0)->stringValue(), "123456789RC0001");
  EXPECT_TRUE(r.read("S362", "S362_9", 0)->boolValue());
  EXPECT_EQ(r.number("S362", "S362_16", 0), "3000000");
  // The 1,500,000 of row 2 belongs to the sister corporation, so only the 3,000,000 of row 1
  // counts.
  EXPECT_EQ(r.number("S362", "S362_27", 0), "0");
  EXPECT_EQ(r.number("S362", "S362_122", 0), "3000000");
  // The 1,000,000 on the second copy matches no chart corporation, so the deduction there is just
  // the 3,000,000 brought forward.
  EXPECT_EQ(r.number("S362", "S362_122", 1), "0");
  EXPECT_EQ(r.number("S362", "S362Deduction", 1), "3000000");
  EXPECT_EQ(r.read("S362", "S362_11", 1)->stringValue(), "");
  // Both copies read true here, whereas without a chart the second reads false.
  EXPECT_TRUE(r.read("S362", "InvalidS362", 0)->boolValue());
  EXPECT_TRUE(r.read("S362", "InvalidS362", 1)->boolValue());
}

TEST(Schedule362, AmendedAgreementBoxesNameAndPageRecord) {
  AgreementReturn r("", "8000000");
  EXPECT_TRUE(r.read("S362", "S362_6", 0)->boolValue());
  r.enter("S362", "S362Line20", TaxValue::initBool(true), 0);
  EXPECT_FALSE(r.read("S362", "S362_6", 0)->boolValue());
  // One character over the limit: the first 60 are kept and an ellipsis follows. The text is
  // changed after cells have been read, so forceExecution comes before the next read.
  r.texts["CompanyName"] = std::string(61, 'C');
  r.forceExecution();
  EXPECT_EQ(r.read("S362", "S362_1", 0)->stringValue(), std::string(60, 'C') + "…");

  const auto& p = testing::builtPage("S362");
  EXPECT_EQ(p.page.PrintSelector, "S362_126");
  std::vector<std::string> tabs{"S362Line20"};
  for (const char* f : {"S362_14", "S362_15", "S362_25", "S362_26"}) tabs.push_back(f);
  // Held in one vector so that the iterators below belong to the same object.
  const auto stops = p.tabStops();
  ASSERT_EQ(stops.size(), 21u);
  EXPECT_EQ(std::vector<std::string>(stops.begin(), stops.begin() + 5), tabs);
}

}  // namespace
}  // namespace ld::provincialtests
