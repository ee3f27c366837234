// Schedule 381, pages 2 and 3: the credit of the year from the property of every copy of page 1,
// the part used against Manitoba tax, the refundable part, the carry-back, the closing balance
// and the earlier-year dates, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

struct AccountReturn : EngineReturn {
  // `property` amounts on row 1 of each copy of page 1 (none: the form is absent).
  explicit AccountReturn(std::initializer_list<const char*> property, const char* end = "2013.365") {
    values["FYEnd"] = end;
    // An empty list adds no copy of page 1 and leaves LastS381Page unset; pages 2 and 3 are added
    // either way.
    if (property.size()) {
      addPage("S381", static_cast<int>(property.size()));
      // This count must match the number of copies just added, so the two change together.
      given("T2_2", "LastS381Page", TaxValue::initDouble(Decimal::parse(std::to_string(property.size()))));
      int copy = 0;
      for (const char* amount : property) {
        enter("S381", "S381_16", "1", copy);
        enter("S381", "S381_19", "2013.100", copy);
        // The index moves on only in this last call, so the three cells of row 1 land on the same
        // copy.
        enter("S381", "S381_23", amount, copy++);
      }
    }
    addPage("S381_2");
    addPage("S381_3");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

TEST(Schedule381Account, CreditUsedRefundedAndLeft) {
  struct Case {
    const char *what, *propertyA, *propertyB, *line110, *mbTax, *taxAfterCredits;
    const char *line120, *available, *line160, *left, *seventy, *line125, *line200;
  };
  const Case cases[] = {
      // 12,345.67 x 10 % = 1,234.567, kept; x 70 % = 864.1969 -> 864. No Manitoba tax.
      {"no Manitoba tax", "12345.67", nullptr, "0", "0", "0", "1234.567", "1234.567", "0", "1234.567", "864", "864",
       "370.567"},
      // Two copies: 1,000 + 2,000 of property gives 300, all used against a tax of 1,000.
      {"tax above the credit", "1000", "2000", "0", "1000", "700", "300", "300", "300", "0", "210", "0", "0"},
      // Tax of 100: 100 used, the refund takes only the 200 left (not 70 % of 300 = 210).
      {"tax below the credit", "3000", nullptr, "0", "100", "0", "300", "300", "100", "200", "210", "200", "0"},
      {"line 110 only", nullptr, nullptr, "500", "0", "0", "0", "500", "0", "500", "0", "0", "500"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An initializer_list does not own its elements, and the choice on the next line copies only
    // the list object. These named lists keep the arrays alive while the constructor reads them.
    std::initializer_list<const char*> none{}, one{c.propertyA}, two{c.propertyA, c.propertyB};
    AccountReturn r(c.propertyB ? two : c.propertyA ? one : none);
    r.enter("S381_2", "S381Line110", c.line110);
    r.num("S5_5", "S5Line230", c.mbTax);
    r.num("S5_5", "S5LineC7", c.taxAfterCredits);
    EXPECT_EQ(r.number("S381_2", "S381Line120"), c.line120);
    EXPECT_EQ(r.number("S381_2", "S381_2_16"), c.available);
    EXPECT_EQ(r.number("S381_2", "S381Line160"), c.line160);
    EXPECT_EQ(r.number("S381_2", "seeCalc73"), c.taxAfterCredits);
    EXPECT_EQ(r.number("S381_2", "seeCalc74"), c.left);
    EXPECT_EQ(r.number("S381_2", "seeCalc75"), c.seventy);
    EXPECT_EQ(r.number("S381_2", "S381Line125"), c.line125);
    EXPECT_EQ(r.number("S381_2", "S381Line200"), c.line200);
    const bool property = c.propertyA != nullptr;
    EXPECT_EQ(r.number("S381_2", "S381_2_113"), property ? "1" : "0");
    EXPECT_EQ(r.number("S381_3", "S381_3Print"), property ? "1" : "0");
  }
}

TEST(Schedule381Account, BalanceForwardOtherLinesCarryBack) {
  AccountReturn r({"1000"});
  r.enter("S381_2", "S381_2_3", "900");
  r.enter("S381_2", "S381Line104", "150");
  r.enter("S381_2", "S381Line130", "40");
  r.enter("S381_2", "S381Line140", "60");
  r.enter("S381_2", "S381Line150", "20");
  EXPECT_FALSE(r.read("S381_2", "S381_2_23")->boolValue());
  r.enter("S381_3", "S381Line902", "50");
  r.num("S5_5", "S5Line230", "500");
  r.num("S5_5", "S5Line610", "200");
  // 105 = 750; additions 100 + 40 + 60 - 20 = 180; available 930; 160 = 500 - 200 = 300;
  // refund the lesser of 630 and 180 x 70 % = 126; closing 930 - 300 - 126 - 50.
  EXPECT_EQ(r.number("S381_2", "S381Line105"), "750");
  EXPECT_EQ(r.number("S381_2", "S381_2_14"), "200");
  EXPECT_EQ(r.number("S381_2", "S381_2_15"), "180");
  EXPECT_EQ(r.number("S381_2", "S381_2_16"), "930");
  EXPECT_EQ(r.number("S381_2", "S381Line160"), "300");
  EXPECT_EQ(r.number("S381_2", "S381Line125"), "126");
  EXPECT_TRUE(r.read("S381_2", "S381_2_23")->boolValue());
  EXPECT_EQ(r.number("S381_2", "S381_2_19"), "50");
  EXPECT_EQ(r.number("S381_2", "S381_2_21"), "476");
  EXPECT_EQ(r.number("S381_2", "S381Line200"), "454");
}

TEST(Schedule381Account, EarlierYearDatesAndBalancesByYear) {
  struct Case {
    const char *end, *back1, *back2, *back3, *year1, *year10;
  };
  // The two sets of dates differ in a leap year: from 2013.365 the first carry-back date keeps day
  // 365 of 2012, while the balance table gives day 366. Day 59 comes before any 29 February, so
  // both agree in the second case.
  const Case cases[] = {
      {"2013.365", "2012.365", "2011.365", "2010.365", "2012.366", "2003.365"},
      {"2013.059", "2012.059", "2011.059", "2010.059", "2012.059", "2003.059"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.end);
    AccountReturn r({}, c.end);
    EXPECT_EQ(r.number("S381_3", "S381_2_25"), c.back1);
    EXPECT_EQ(r.number("S381_3", "S381_2_31"), c.back2);
    EXPECT_EQ(r.number("S381_3", "S381_2_37"), c.back3);
    EXPECT_EQ(r.number("S381_3", "S381_2_98"), c.year1);
    EXPECT_EQ(r.number("S381_3", "S381_2_44"), c.year10);
    EXPECT_EQ(r.number("S381_3", "S381_2_104"), c.end);
  }
  AccountReturn r({});
  // The ten balances add up to 55, and the 45 in S381CY brings the total to 100.
  for (int n = 1; n <= 10; ++n) r.enter("S381_3", "S381" + std::to_string(n) + "CF", std::to_string(n).c_str());
  r.enter("S381_3", "S381CY", "45");
  EXPECT_EQ(r.number("S381_3", "S381_2_109"), "100");
  const auto& p3 = testing::builtPage("S381_3");
  EXPECT_EQ(p3.page.PrintSelector, "S381_3Print");
  EXPECT_EQ(p3.page.Title, "S381 Manitoba MITC, page 3");
  EXPECT_EQ(p3.tabStops().size(), 14u);
  EXPECT_EQ(testing::builtPage("S381_2").tabStops(),
            (std::vector<std::string>{"S381_2_3", "S381Line104", "S381Line110", "S381Line130", "S381Line140",
                                      "S381Line150"}));
}

}  // namespace
}  // namespace ld::provincialtests
