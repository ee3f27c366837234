// Schedule 390, the Manitoba cooperative development tax credit: the credit available, the part
// used against Manitoba tax, the carry-back, the closing balance, the two kinds of earlier-year
// dates and the print selectors, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"
#include "forms/testing/TypedKeys.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

// Loads the schedule's two pages with a chosen year end, types the credit amounts, supplies the
// schedule 5 tax lines as given cells, and checks the results as text. The pages depend on each
// other: the carry-back typed on page 2 reduces the balance on page 1, and the year end drives the
// dates on page 2. num() forces no recalculation, so the tests give all their inputs before the
// first read. The last test looks at the built page records and typed keys instead of calculated
// amounts.
struct CoopReturn : EngineReturn {
  explicit CoopReturn(const char* end = "2013.365") {
    addPage("S390");
    addPage("S390_2");
    values["FYEnd"] = end;
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule390, CreditUsedCarriedBackAndLeft) {
  struct Case {
    const char *what, *opening, *expired, *earned, *mbTax, *otherCredits, *back901;
    const char *l210, *e, *l220, *g, *h, *l230;
  };
  const Case cases[] = {
      // E = 5,000 + 2,000; 220 = the lesser of 4,000 - 1,500 and E; G = the lesser of 4,500 and 3,000.
      {"part carried back", "2000", "0", "5000", "4000", "1500", "3000", "2000", "7000", "2500", "3000", "5500",
       "1500"},
      // Carry-back asked above what is left: G stops at 7,000 - 2,500.
      {"carry-back above what is left", "2000", "0", "5000", "4000", "1500", "6000", "2000", "7000", "2500",
       "4500", "7000", "0"},
      // Other Manitoba credits above the Manitoba tax: nothing used this year.
      {"credits above the tax", "2000", "0", "5000", "1000", "1500", "0", "2000", "7000", "0", "0", "0", "7000"},
      // More expired than the opening balance: line 210 is 0, not -500.
      {"more expired than held", "1000", "1500", "800", "5000", "0", "0", "0", "800", "800", "0", "800", "0"},
      {"no Manitoba tax", "0", "0", "7000", "0", "0", "3000", "0", "7000", "0", "3000", "3000", "4000"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoopReturn r;
    r.enter("S390", "S390PreCredit", c.opening);
    r.enter("S390", "S390Line205", c.expired);
    r.enter("S390", "S390Line103", c.earned);
    r.enter("S390_2", "S390Line901", c.back901);
    r.num("S5_5", "S5Line230", c.mbTax);
    r.num("S5_5", "S5Line601", c.otherCredits);
    EXPECT_EQ(r.number("S390", "S390Line210"), c.l210);
    EXPECT_EQ(r.number("S390", "S390LineC"), c.l210);
    EXPECT_EQ(r.number("S390", "S390LineD"), c.earned);
    EXPECT_EQ(r.number("S390", "S390LineE"), c.e);
    EXPECT_EQ(r.number("S390", "S390Line220"), c.l220);
    EXPECT_EQ(r.number("S390", "S390LineG"), c.g);
    EXPECT_EQ(r.number("S390", "seeCalc82"), c.h);
    EXPECT_EQ(r.number("S390", "S390LineH"), c.h);
    EXPECT_EQ(r.number("S390", "S390Line230"), c.l230);
  }
}

// Every Manitoba credit that comes before this one on schedule 5 reduces the tax it may use.
TEST(Schedule390, EarlierManitobaCreditsReduceTaxUsed) {
  // The 5,000 of credit exceeds the tax, so the tax left decides: 3,000 - 1,000 = 2,000. A line
  // missing from the deduction would give 3,000, and setting one line at a time lets the trace
  // name it.
  for (const char* line : {"S5Line601", "S5Line605", "S5Line606", "S5Line603", "S5Line607", "S5Line608", "S5Line610"}) {
    SCOPED_TRACE(line);
    CoopReturn r;
    r.enter("S390", "S390Line103", "5000");
    r.num("S5_5", "S5Line230", "3000");
    r.num("S5_5", line, "1000");
    EXPECT_EQ(r.number("S390", "S390Line220"), "2000");
  }
}

TEST(Schedule390, EarlierYearDates) {
  // Dates are a year and a day of the year. 31 December 2013 is day 365 but day 366 in the leap
  // years 2012 and 2008, and 1 March is day 60 in 2013 and day 61 in those years. The table's
  // dates follow that shift and the carry-back dates do not.
  struct Case {
    const char *end, *back1, *back2, *back3, *year1, *year2, *year5;
  };
  // The carry-back dates keep the day number; the table's dates keep the calendar day.
  const Case cases[] = {
      {"2013.365", "2012.365", "2011.365", "2010.365", "2012.366", "2011.365", "2008.366"},
      {"2013.060", "2012.06", "2011.06", "2010.06", "2012.061", "2011.06", "2008.061"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.end);
    CoopReturn r(c.end);
    // Parsing and printing the year end drops a trailing zero, as the calculated cell does:
    // 2013.060 reads 2013.06.
    EXPECT_EQ(r.number("S390", "seeCalc78x"), Decimal::parse(c.end).toString());
    EXPECT_EQ(r.number("S390_2", "seeCalc79x"), c.back1);
    EXPECT_EQ(r.number("S390_2", "seeCalc80x"), c.back2);
    EXPECT_EQ(r.number("S390_2", "seeCalc81x"), c.back3);
    EXPECT_EQ(r.number("S390_2", "S390PrevYr1"), c.year1);
    EXPECT_EQ(r.number("S390_2", "S390PrevYr2"), c.year2);
    EXPECT_EQ(r.number("S390_2", "S390PrevYr5"), c.year5);
  }
}

TEST(Schedule390, BothPagesPrintTogether) {
  struct Case {
    const char *what, *page, *cell, *value;
    bool prints;
  };
  const Case cases[] = {
      {"nothing entered", "S390", "S390Line102", "0", false},
      {"only an opening amount that expired", "S390", "S390PreCredit", "1000", false},
      {"a table amount", "S390_2", "S390Prev10", "100", true},
      {"a carry-back", "S390_2", "S390Line903", "50", true},
      {"a refundable credit", "S390", "S390Line104", "2000", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoopReturn r;
    // The expired 1,000 is entered in every case. It must not make the pages print by itself, nor
    // when it uses up an opening balance of 1,000 exactly.
    r.enter("S390", "S390Line205", "1000");
    r.enter(c.page, c.cell, c.value);
    EXPECT_EQ(r.number("S390", "Print390"), c.prints ? "1" : "0");
    EXPECT_EQ(r.number("S390_2", "Print390_2"), c.prints ? "1" : "0");
  }
  CoopReturn r;
  // Ten different amounts, 100 to 1,000, add up to 5,500, so a row left out or counted twice would
  // change the total.
  for (int n = 1; n <= 10; ++n) r.enter("S390_2", "S390Prev" + std::to_string(n), std::to_string(n * 100).c_str());
  EXPECT_EQ(r.number("S390_2", "S390TotalcarryBk"), "5500");
}

TEST(Schedule390, PageRecordsTabsAndTypedKeys) {
  const auto& p1 = testing::builtPage("S390");
  const auto& p2 = testing::builtPage("S390_2");
  EXPECT_EQ(p1.page.PrintSelector, "Print390");
  EXPECT_EQ(p2.page.PrintSelector, "Print390_2");
  EXPECT_EQ(p1.page.Title, "S390 Manitoba Cooperative Development Tax Credit");
  EXPECT_EQ(p1.tabStops(), (std::vector<std::string>{"S390Line100", "S390Line101", "S390Line102", "S390Line103",
                                                      "S390Line104", "S390PreCredit", "S390Line205"}));
  std::vector<std::string> tabs2{"S390Line901", "S390Line902", "S390Line903"};
  // The tab order runs through the table backwards, from S390Prev10 to S390Prev1.
  for (int n = 10; n >= 1; --n) tabs2.push_back("S390Prev" + std::to_string(n));
  EXPECT_EQ(p2.tabStops(), tabs2);
  EXPECT_EQ(p1.fields.size(), 20u);
  EXPECT_EQ(p2.fields.size(), 29u);

  // Negative amounts and letters are refused. In 20131301 the month would be 13, and that key has
  // its own outcome, RefusedSelect.
  testing::expectTypedKeys({
      {"S390.S390Line103", "-100", EditCheck::Refused},
      {"S390.S390Line104", "12a", EditCheck::Refused},
      {"S390_2.S390Line901", "-1", EditCheck::Refused},
      {"S390_2.S390Prev4", "2500", EditCheck::Accepted},
      {"S390.S390Line101", "20131301", EditCheck::RefusedSelect},
  });
}

}  // namespace
}  // namespace ld::provincialtests
