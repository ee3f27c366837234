// Part 3 of the SR&ED claim: the allowable expenditures, the pool of deductible expenditures, the
// deduction claimed and the balance carried forward, the election of the method and the inclusion
// of the claim form; figures worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::sredtests {
namespace {

using testing::PageCallRecorder;

// Needed where a TaxValue is asked for, as in given; the figures typed with enter go in as plain
// text.
TaxValuePtr money(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }

// A return with the expenditures page and the three pages that take over its results. PrintT2 is
// given as 1 so that printing depends only on whether the claim is included; a test about printing
// has to change it. The constructor calculates nothing by itself, so a test types its entries
// first and then runs or reads the return.
struct Expenditures : testing::EngineReturn {
  Expenditures() {
    given("T2_1", "PrintT2", money("1"));
    addPage("T661_4");
    addPage("S1");
    addPage("S1_2");
    addPage("T2_2");
  }
  ::testing::AssertionResult is(const std::string& page, const std::string& cell, const std::string& want) {
    // Compares as decimals and not as text, so "1800" and "1800.00" agree. The failure message
    // names the page and cell, since many checks share one line of the test.
    const std::string got = number(page, cell);
    if (Decimal::parse(got) == Decimal::parse(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << page << "." << cell << " is " << got << ", expected " << want;
  }
};

// Checks the page as built, without a return: the titles, the single page function, the typed
// cells in tab order and the display formats.
TEST(ExpendituresPage, RecordTabChainAndPageFunction) {
  const PageCallRecorder& rec = testing::builtPage("T661_4");
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.PrintSelector, "PrintSRED");
  EXPECT_EQ(rec.page.Title, "S32 Expenditures");
  EXPECT_EQ(rec.page.FTitle, "A32 Dépenses");
  ASSERT_EQ(rec.pageFunctions.size(), 1u);
  EXPECT_EQ(rec.pageFunctions[0].Name, "T661_4_43");
  EXPECT_TRUE(rec.registered.empty());
  const std::vector<std::string> chain = {
      "SREDProxy",  "S32Line300", "S32Line305", "S32Line307", "S32Line309", "S32Line310", "S32Line315",
      "S32Line320", "S32Line325", "S32Line340", "S32Line345", "S32Line350", "S32Line355", "S32Line360",
      "S32Line390", "S32Line429", "S32Line431", "S32Line432", "S32Line435", "S32Line440", "S32Line445",
      "S32Line450", "S32Line452", "S32Line453", "S32Line460"};
  EXPECT_EQ(rec.tabStops(), chain);
  const UserEntryFieldArgs* l460 = rec.field("S32Line460");
  ASSERT_NE(l460, nullptr);
  EXPECT_TRUE(l460->HasScript && !l460->IsCalculated && l460->Legitimate && l460->DataEntry);
  EXPECT_EQ(rec.field("S32Line315")->Width, 91);
  EXPECT_LT(rec.field("S32Line315")->X, rec.field("S32Line310")->X);
  // Calculated and typed amounts differ only in their formatter. T661_4_40 does not follow the
  // pattern and is skipped.
  for (auto& f : rec.fields)
    if (f.Name != "T661_4_40") {
      EXPECT_EQ(f.TaxFormat, f.IsCalculated ? "CurrencyFormatter2" : "CurrencyFormatter1") << f.Name;
      EXPECT_TRUE(f.ZSuppress) << f.Name;
    }
}

TEST(ExpendituresPage, TotalsPoolDeductionAndBalance) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> typed;
    const char *l306, *l380, *l400, *l442, *pool, *l455, *l460, *l470, *s1_411, *s1_231;
    bool included;
  };
  const Case cases[] = {
      {"nothing entered", {}, "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", false},
      // 1,000 + 500 = 1,500; + 200 = 1,700 (line 315 left out); + 100 capital = 1,800
      {"step 1 lines",
       {{"S32Line300", "1000"}, {"S32Line305", "500"}, {"S32Line307", "200"}, {"S32Line315", "400"}, {"S32Line390", "100"}},
       "1500", "1700", "1800", "1800", "1800", "1800", "1800", "0", "1800", "0", true},
      // 1,000 less 1,500 of deductions: the pool is -500, added to income on schedule 1
      {"negative pool",
       {{"S32Line300", "1000"}, {"S32Line429", "400"}, {"S32Line431", "300"}, {"S32Line432", "200"}, {"S32Line435", "350"},
        {"S32Line440", "250"}},
       "1000", "1000", "1000", "-500", "-500", "0", "0", "0", "0", "500", true},
      // every current line once: 11 lines of 100 on top of line 306
      {"every current line",
       {{"S32Line300", "100"}, {"S32Line305", "100"}, {"S32Line307", "100"}, {"S32Line309", "100"}, {"S32Line310", "100"},
        {"S32Line320", "100"}, {"S32Line325", "100"}, {"S32Line340", "100"}, {"S32Line345", "100"}, {"S32Line350", "100"},
        {"S32Line355", "100"}, {"S32Line360", "100"}, {"S32Line445", "10"}, {"S32Line450", "20"}, {"S32Line452", "30"},
        {"S32Line453", "40"}},
       "200", "1200", "1200", "1200", "1300", "1300", "1300", "0", "1300", "0", true},
      // a claim of 3,000 out of a pool of 5,000 carries 2,000 forward; schedule 1 takes the claim
      {"part of the pool claimed", {{"S32Line390", "5000"}, {"S32Line460", "3000"}},
       "0", "0", "5000", "5000", "5000", "5000", "3000", "2000", "3000", "0", true},
      // more than the pool typed: nothing carried forward, schedule 1 limited to the pool
      {"claim above the pool", {{"S32Line390", "5000"}, {"S32Line460", "6000"}},
       "0", "0", "5000", "5000", "5000", "5000", "6000", "0", "5000", "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each case, so that a claim typed in one cannot stay behind in the next.
    Expenditures r;
    for (auto& [cell, a] : c.typed) r.enter("T661_4", cell, a);
    r.forceExecution();
    EXPECT_TRUE(r.is("T661_4", "T661_4_6", c.l306));
    EXPECT_TRUE(r.is("T661_4", "S32Line380", c.l380));
    EXPECT_TRUE(r.is("T661_4", "S32Line400", c.l400));
    EXPECT_TRUE(r.is("T661_4", "T661_4_23", c.l400));
    EXPECT_TRUE(r.is("T661_4", "T661_4_29", c.l442));
    EXPECT_TRUE(r.is("T661_4", "T661_4_35", c.pool));
    EXPECT_TRUE(r.is("T661_4", "S32Line455", c.l455));
    EXPECT_TRUE(r.is("T661_4", "S32Line460", c.l460));
    EXPECT_TRUE(r.is("T661_4", "UnclaimedSRED", c.l470));
    EXPECT_TRUE(r.is("S1", "S1Line411", c.s1_411));
    // The three flags agree here only because PrintT2 is 1. Inclusion and printing are told apart
    // in MethodPrintingThirdPartyAndClaim.
    EXPECT_EQ(r.read("T661_4", "IncludeT2S32")->boolValue(), c.included);
    EXPECT_EQ(r.read("T2_2", "Line232")->boolValue(), c.included);
    EXPECT_EQ(r.read("T661_4", "PrintSRED")->boolValue(), c.included);
    // True in every case because SREDProxy is never ticked here.
    EXPECT_EQ(r.read("T661_4", "S32Line162")->boolValue(), true);
    EXPECT_TRUE(r.is("S1_2", "S1Line231", c.s1_231));
  }
}

TEST(ExpendituresPage, TypedClaimStaysWhenThePoolChanges) {
  Expenditures r;
  r.enter("T661_4", "S32Line390", "5000");
  r.enter("T661_4", "S32Line460", "3000");
  r.enter("T661_4", "S32Line390", "8000");
  EXPECT_TRUE(r.is("T661_4", "S32Line455", "8000"));
  EXPECT_TRUE(r.is("T661_4", "S32Line460", "3000"));
  EXPECT_TRUE(r.is("T661_4", "UnclaimedSRED", "5000"));
}

TEST(ExpendituresPage, MethodPrintingThirdPartyAndClaim) {
  Expenditures r;
  r.enter("T661_4", "SREDProxy", TaxValue::initBool(true));
  EXPECT_FALSE(r.read("T661_4", "S32Line162")->boolValue());
  r.enter("T661_4", "SREDProxy", TaxValue::initBool(false));
  EXPECT_TRUE(r.read("T661_4", "S32Line162")->boolValue());

  // T1263 keeps a running total over its copies; the last copy's total (100 + 250) is line 370
  r.given("T1263", "ThirdPPayments", money("350"));
  r.forceExecution();
  EXPECT_TRUE(r.is("T661_4", "S32Line370", "350"));
  EXPECT_TRUE(r.is("T661_4", "S32Line400", "350"));

  // included, but neither the return nor the RSI is chosen for printing
  r.given("T2_1", "PrintT2", money("0"));
  r.forceExecution();
  EXPECT_FALSE(r.read("T661_4", "PrintSRED")->boolValue());
  // PrintT2 is still 0, so the RSI alone has to turn printing on. Either of the two is enough,
  // provided the claim is included.
  r.values["bRSIChosen"] = "1";
  r.forceExecution();
  EXPECT_TRUE(r.read("T661_4", "PrintSRED")->boolValue());

  // The page function's cell and its effect are checked together: the flag is on, and claim form
  // T661 is in the list of pages brought in.
  EXPECT_TRUE(r.read("T661_4", "T661_4_43")->boolValue());
  EXPECT_NE(std::find(r.included.begin(), r.included.end(), "T661"), r.included.end());
}

}  // namespace
}  // namespace ld::sredtests
