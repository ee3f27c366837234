// Schedule 391, the Manitoba Neighbourhoods Alive! tax credit: the credit of the year, the credit
// available, the claim against Manitoba tax, the carry-back, the balances by year of origin and the
// earlier-year dates, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

// Enters credits on the two pages of the schedule, places schedule 5 figures with num, and checks
// that the balances on one page agree with the claim on the other. AliveReturn adds both pages and
// the year end, and each case gets a fresh one so that no entry carries over. Opening balances
// typed by year on page 2 feed the credit available on page 1; the claim and carry-back then
// reduce those years on page 2. Dates, print selectors and tab order are checked at the end.
struct AliveReturn : EngineReturn {
  explicit AliveReturn(const char* end = "2013.365") {
    addPage("S391");
    addPage("S391_2");
    values["FYEnd"] = end;
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule391, CreditOfTheYear) {
  struct Case {
    const char *line100, *line105, *a, *c, *line108;
  };
  // 30 % of line 100 less line 105, at most 15,000; a line 105 above amount A leaves a negative credit.
  const Case cases[] = {
      {"60000", "0", "18000", "18000", "15000"},
      {"10000", "1000", "3000", "2000", "2000"},
      {"1000", "500", "300", "-200", "-200"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line100);
    AliveReturn r;
    r.enter("S391", "S391Line100", c.line100);
    r.enter("S391", "S391Line105", c.line105);
    // An opening balance makes amount G differ from amount F, so a mix-up of the two cells would
    // show.
    r.enter("S391_2", "S391bY1", "120");
    EXPECT_EQ(r.number("S391", "S391LineA"), c.a);
    EXPECT_EQ(r.number("S391", "S391LineC"), c.c);
    EXPECT_EQ(r.number("S391", "S391Line108"), c.line108);
    EXPECT_EQ(r.number("S391", "S391LineF"), c.line108);
    // The 120 is added to the year's credit, giving 15,120, 2,120 and -80; the last is not raised
    // to zero. Adding with Decimal gives the expected text the same form as the cell's.
    EXPECT_EQ(r.number("S391", "S391LineG"), (Decimal::parse(c.line108) + Decimal::parse("120")).toString());
  }
}

TEST(Schedule391, ClaimCarryBackAndWhatRemains) {
  struct Case {
    const char *what, *available, *mbTax, *otherCredits, *back901, *line140, *j, *line200;
    bool prints;
  };
  const Case cases[] = {
      {"tax left after the other credits", "10000", "8000", "3000", "0", "5000", "5000", "5000", true},
      {"limited to the credit available", "4000", "8000", "3000", "0", "4000", "4000", "0", true},
      {"other credits above the tax", "10000", "8000", "9000", "0", "0", "0", "10000", true},
      {"with a carry-back", "10000", "4000", "0", "1000", "4000", "5000", "5000", true},
      {"nothing", "0", "0", "0", "0", "0", "0", "0", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    AliveReturn r;
    r.enter("S391_2", "S391bY1", c.available);
    r.enter("S391_2", "S391Line901", c.back901);
    r.num("S5_5", "S5Line230", c.mbTax);
    r.num("S5_5", "s5_5_Line609", c.otherCredits);
    EXPECT_EQ(r.number("S391", "S391LineG"), c.available);
    EXPECT_EQ(r.number("S391", "S391Line140"), c.line140);
    EXPECT_EQ(r.number("S391", "S391LineI"), c.back901);
    EXPECT_EQ(r.number("S391", "S391LineJ"), c.j);
    EXPECT_EQ(r.number("S391", "seeCalc276"), c.j);
    EXPECT_EQ(r.number("S391", "S391Line200"), c.line200);
    // Entered zeros do not make the form print, but a balance without a claim does, as in the
    // third case.
    EXPECT_EQ(r.read("S391", "Print391")->boolValue(), c.prints);
    EXPECT_EQ(r.number("S391_2", "Print391_2"), c.prints ? "1" : "0");
  }
}

// The claim and carry-back use the oldest credits first; the tenth year has expired (line 110).
TEST(Schedule391, BalancesByYearOfOrigin) {
  struct Case {
    const char *what, *y10, *y9, *y8, *y1, *mbTax;
    const char *expired, *g, *left9, *left8, *left1, *left0, *total;
  };
  const Case cases[] = {
      {"claim above the two oldest", "0", "1000", "2000", "0", "3500", "0", "3000", "0", "0", "0", "0", "0"},
      // 500 used: year 9 keeps 500 and year 8 all its 2,000 (never more than the credit of the year).
      {"claim within the oldest", "0", "1000", "2000", "0", "500", "0", "3000", "500", "2000", "0", "0", "2500"},
      {"expired year left out", "700", "300", "0", "400", "100", "700", "700", "200", "0", "400", "0", "600"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    AliveReturn r;
    r.enter("S391_2", "S391bY10", c.y10);
    r.enter("S391_2", "S391bY9", c.y9);
    r.enter("S391_2", "S391bY8", c.y8);
    r.enter("S391_2", "S391bY1", c.y1);
    r.num("S5_5", "S5Line230", c.mbTax);
    EXPECT_EQ(r.number("S391", "S391Line110"), c.expired);
    EXPECT_EQ(r.number("S391", "S391LineG"), c.g);
    EXPECT_EQ(r.number("S391_2", "S391Yr9"), c.left9);
    EXPECT_EQ(r.number("S391_2", "S391Yr8"), c.left8);
    EXPECT_EQ(r.number("S391_2", "S391Yr7"), "0");
    EXPECT_EQ(r.number("S391_2", "S391Yr1"), c.left1);
    EXPECT_EQ(r.number("S391_2", "S391Yr0"), c.left0);
    EXPECT_EQ(r.number("S391_2", "S391YrTot"), c.total);
    EXPECT_EQ(r.number("S391", "S391Line200"), c.total);
    // Nothing remains in year 10, even in the case that enters 700 there.
    EXPECT_EQ(r.number("S391_2", "S391Yr10"), "0");
  }
  AliveReturn r;
  r.enter("S391_2", "S391bY10", "700");
  r.enter("S391_2", "S391bY9", "300");
  EXPECT_EQ(r.number("S391_2", "S391bTot"), "1000");
  EXPECT_EQ(r.number("S391", "seeCalc275"), "1000");
  EXPECT_EQ(r.number("S391", "S391Line120"), "300");
  EXPECT_EQ(r.number("S391", "seeCalc252"), "300");
}

TEST(Schedule391, EarlierYearDates) {
  struct Case {
    const char *end, *one, *two, *three, *ten;
  };
  // Going back one year keeps the calendar day, not the day number: day 60 of 2013 is 1 March,
  // which is day 61 of the leap year 2012. Day 60 is written .06 because the comparison is of text
  // and the cells give no trailing zero.
  const Case cases[] = {
      {"2013.365", "2012.366", "2011.365", "2010.365", "2003.365"},
      {"2013.06", "2012.061", "2011.06", "2010.06", "2003.06"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.end);
    AliveReturn r(c.end);
    for (const char* cell : {"seeCalc256", "seeCalc264"}) EXPECT_EQ(r.number("S391_2", cell), c.one) << cell;
    for (const char* cell : {"seeCalc260", "seeCalc257", "seeCalc262", "seeCalc265"})
      EXPECT_EQ(r.number("S391_2", cell), c.two) << cell;
    for (const char* cell : {"seeCalc261", "seeCalc266"}) EXPECT_EQ(r.number("S391_2", cell), c.three) << cell;
    EXPECT_EQ(r.number("S391_2", "seeCalc273"), c.ten);
    EXPECT_EQ(r.number("S391_2", "seeCalc263"), c.end);
  }
}

TEST(Schedule391, PageRecordsAndTabChain) {
  const auto& p1 = testing::builtPage("S391");
  const auto& p2 = testing::builtPage("S391_2");
  EXPECT_EQ(p1.page.PrintSelector, "Print391");
  EXPECT_EQ(p2.page.PrintSelector, "Print391_2");
  EXPECT_EQ(p1.page.Title, "S391");
  EXPECT_EQ(p1.tabStops(), (std::vector<std::string>{"S391Line100", "S391Line105"}));
  std::vector<std::string> tabs2{"S391Line901", "S391Line902", "S391Line903"};
  // The stops run from year 10 down to year 0 after the three carry-back lines; the comparison
  // covers their order as well as their names.
  for (int n = 10; n >= 0; --n) tabs2.push_back("S391bY" + std::to_string(n));
  EXPECT_EQ(p2.tabStops(), tabs2);
  EXPECT_EQ(p1.fields.size(), 20u);
  EXPECT_EQ(p2.fields.size(), 48u);
}

}  // namespace
}  // namespace ld::provincialtests
