// The prescribed proxy amount: the salary base from part 3 and the specified employees (each capped
// at 2.5 times the year's maximum pensionable earnings for the days employed), the rate of 65 % less
// 5 % for the days after 2012, the project count check. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::sredtests {
namespace {

using testing::PageCallRecorder;

TaxValuePtr num(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }

// A return with the two claim pages and the diagnostics page, elected by default. Each case builds
// a new one, so no entry carries over to the next case.
struct Proxy : testing::EngineReturn {
  Proxy(const char* fiscalYear, const char* days, const char* fyEnd, bool elected = true) {
    // Replaces the whole value map. FYEnd is the year and the day of the year: 2013.181 is day 181
    // of 2013.
    values = {{"FiscalYear", fiscalYear}, {"DaysinFY", days}, {"FYEnd", fyEnd}};
    given("T2_1", "PrintT2", num("1"));
    addPage("T661_4");
    addPage("T661_6");
    addPage("Diags2");
    if (elected) enter("T661_4", "SREDProxy", TaxValue::initBool(true));
  }
  ::testing::AssertionResult is(const std::string& cell, const std::string& want) {
    const std::string got = number("T661_6", cell);
    if (Decimal::parse(got) == Decimal::parse(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cell << " is " << got << ", expected " << want;
  }
};

TEST(ProxyAmount, RecordRowGroupAndTabChain) {
  const PageCallRecorder& rec = testing::builtPage("T661_6");
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.Height, 1138);
  EXPECT_EQ(rec.page.PrnDepth, 1056);
  EXPECT_EQ(rec.page.PrintSelector, "T661_6_132");
  EXPECT_EQ(rec.page.Title, "S32 Proxy Amount");
  ASSERT_EQ(rec.registeredPages, std::vector<std::string>{"T661_6"});
  EXPECT_EQ(rec.registered[0].size(), 1u);
  std::vector<std::string> chain = {"S32Line812"};
  for (int k = 0; k < 5; ++k)
    for (int f = 1; f <= 3; ++f) chain.push_back("T661_6_" + std::to_string(16 + 11 * k + f));
  for (int k = 1; k <= 5; ++k)
    for (const char* c : {"", "Salary", "material", "contract"}) chain.push_back("T661_6_Project" + std::string(c) + std::to_string(k));
  for (const char* c : {"Salary", "material", "contract"}) chain.push_back("T661_6_Project" + std::string(c) + "_total");
  for (int d : {15, 26, 37, 48, 59, 70, 81, 92, 103, 114}) chain.push_back("T661_6_" + std::to_string(d));
  EXPECT_EQ(rec.tabStops(), chain);
  // employee rows are records 5 to 9 of fields 1 to 7, project flags records 4 down to 0
  int members = 0;
  for (const auto& [name, m] : rec.groupArgs) {
    EXPECT_EQ(m.DataGroupName, "S32ProxySecC") << name;
    EXPECT_EQ(m.GroupOrigin, m.FieldIndex == 1) << name;
    ++members;
  }
  EXPECT_EQ(members, 5 * 7 + 5);
}

TEST(ProxyAmount, RateProratedByTheDaysAfterTwentyTwelve) {
  struct Case {
    const char *what, *year, *days, *fyEnd, *line300, *line812, *ppa;
  };
  const Case cases[] = {
      {"2013 calendar year: 60 %", "2013", "365", "2013.365", "200000", "0", "120000"},
      // 65,000 - 5,000 x 181 / 365 = 62,520.547..., rounded to cents
      {"181 days after 2012", "2013", "365", "2013.181", "100000", "0", "62520.55"},
      {"year ending in 2012: 65 %", "2012", "366", "2012.366", "100000", "0", "65000"},
      {"line 812 above line 300", "2013", "365", "2013.365", "1000", "3000", "-1200"},
      {"no days in the year: 65 %", "2013", "0", "2013.365", "100000", "0", "65000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Proxy r(c.year, c.days, c.fyEnd);
    r.enter("T661_4", "S32Line300", c.line300);
    r.enter("T661_6", "S32Line812", c.line812);
    EXPECT_TRUE(r.is("SRED267C", c.ppa));
    // The print cell is on for a positive amount only: 62,520.55 switches it on, -1,200 does not.
    EXPECT_EQ(r.read("T661_6", "T661_6_132")->boolValue(), Decimal::parse(c.ppa) > Decimal());
  }
}

TEST(ProxyAmount, SpecifiedEmployeesCappedByDaysEmployed) {
  struct Case {
    const char *what, *year, *salary, *percent, *days, *product, *cap, *allowed;
    bool outOfRange;
  };
  // The product is salary x percentage, and the smaller of product and cap is allowed. Full year:
  // 150,000 x 1 against 2.5 x 51,100 = 127,750 gives 127,750. The 2010 cap of 118,000 cuts
  // 120,000, while the 2011 cap of 120,750 lets it through.
  const Case cases[] = {
      // 2.5 x 51,100 x 200 / 365 = 70,000
      {"200 days", "2013", "100000", "0.5", "200", "50000", "70000", "50000", false},
      {"full year, all the time", "2013", "150000", "1", "365", "150000", "127750", "127750", true},
      {"exactly 75 %", "2013", "100000", "0.75", "365", "75000", "127750", "75000", false},
      {"above 75 %", "2013", "100000", "0.75001", "365", "75001", "127750", "75001", true},
      // 2.5 x 48,300 x 365 / 365
      {"2011 earnings", "2011", "200000", "0.6", "365", "120000", "120750", "120000", false},
      {"2010 earnings", "2010", "200000", "0.6", "365", "120000", "118000", "118000", false},
      {"no day count", "2013", "100000", "0.5", "0", "50000", "0", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The year end stays at 2013.365 even for 2010 and 2011, so the earnings figure has to follow
    // FiscalYear.
    Proxy r(c.year, "365", "2013.365");
    r.enterText("T661_6", "T661_6_39", "Jane Roe");  // row 3
    r.enter("T661_6", "T661_6_40", c.salary);
    r.enter("T661_6", "T661_6_41", c.percent);
    r.enter("T661_6", "T661_6_37", c.days);
    EXPECT_TRUE(r.read("T661_6", "T661_6_38")->boolValue());
    EXPECT_TRUE(r.is("T661_6_42", c.product));
    EXPECT_TRUE(r.is("T661_6_43", c.cap));
    EXPECT_TRUE(r.is("T661_6_44", c.allowed));
    EXPECT_TRUE(r.is("S32Line816", c.allowed));
    EXPECT_TRUE(r.is("S32Line818", c.allowed));
    // The flag starts strictly above 75 %: 0.75 leaves it off, 0.75001 turns it on. The
    // diagnostics page then carries 1 or 0.
    EXPECT_EQ(r.read("T661_6", "T661_6_47")->boolValue(), c.outOfRange);
    EXPECT_EQ(Decimal::parse(r.number("Diags2", "Diags2_29")), Decimal::parse(c.outOfRange ? "1" : "0"));
  }
}

// Row 1 is filled in but the proxy method is not elected, so the claim lines stay at zero although
// the row works out 1,000 x 0.5 = 500.
TEST(ProxyAmount, TraditionalMethodAndProjectCount) {
  Proxy r("2013", "365", "2013.365", false);
  r.enter("T661_4", "S32Line300", "100000");
  r.enterText("T661_6", "T661_6_17", "Jane Roe");
  r.enter("T661_6", "T661_6_18", "1000");
  r.enter("T661_6", "T661_6_19", "0.5");
  r.enter("T661_6", "T661_6_15", "365");
  for (const char* c : {"T661_6_2", "T661_6_4", "S32Line816", "S32Line818", "SRED267C"}) EXPECT_TRUE(r.is(c, "0"));
  EXPECT_TRUE(r.is("T661_6_22", "500"));  // the rows still compute
  EXPECT_FALSE(r.read("T661_6", "T661_6_132")->boolValue());

  r.given("T661", "S32Line050", num("2"));
  for (int k = 1; k <= 3; ++k) r.enterText("T661_6", "T661_6_Project" + std::to_string(k), "P" + std::to_string(k));
  r.enter("T661_6", "T661_6_ProjectSalary4", "500");  // an amount without a name is no project
  r.enter("T661_6", "T661_6_ProjectSalary1", "1000");
  EXPECT_TRUE(r.read("T661_6", "ProjectCostDiagnostic")->boolValue());
  EXPECT_TRUE(r.is("T661_6_ProjectSalary_total", "1500"));
  r.given("T661", "S32Line050", num("3"));
  // The diagnostic has already been read with a count of 2, so the cells are run again before it
  // is read with 3.
  r.forceExecution();
  EXPECT_FALSE(r.read("T661_6", "ProjectCostDiagnostic")->boolValue());
}

}  // namespace
}  // namespace ld::sredtests
