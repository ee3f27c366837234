// Qualified SR&ED expenditures for the investment tax credit: the two columns from part 3, the
// proxy amount under the election, the agreements of schedules 61 and 62, the reductions, the pool
// and the total that brings schedule 31 in and reaches its page of SR&ED credits.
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

TaxValuePtr num(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }

struct Qualified : testing::EngineReturn {
  Qualified() {
    given("T2_1", "PrintT2", num("1"));
    addPage("T661_4");
    addPage("T661_5");
  }
  ::testing::AssertionResult is(const std::string& page, const std::string& cell, const std::string& want) {
    const std::string got = number(page, cell);
    if (Decimal::parse(got) == Decimal::parse(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << page << "." << cell << " is " << got << ", expected " << want;
  }
  bool hasSchedule31() const { return std::find(included.begin(), included.end(), "S31") != included.end(); }
};

TEST(QualifiedExpenditures, RecordTabChainAndPageFunction) {
  const PageCallRecorder& rec = testing::builtPage("T661_5");
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.PrintSelector, "T661_5_37");
  EXPECT_EQ(rec.page.Title, "S32 SR&ED ITC");
  EXPECT_EQ(rec.page.FTitle, "A32 RS&DE CII");
  ASSERT_EQ(rec.pageFunctions.size(), 1u);
  EXPECT_EQ(rec.pageFunctions[0].Name, "T661_5_35");
  const std::vector<std::string> chain = {"S32Line500", "S32Line504", "S32Line513", "S32Line514", "S32Line515",
                                          "S32Line516", "S32Line517", "S32Line518", "S32Line520", "S32Line528",
                                          "S32Line529", "S32Line530", "S32Line532", "S32Line533", "S32Line535",
                                          "S32Line542", "S32Line543", "SREDQRepayments"};
  EXPECT_EQ(rec.tabStops(), chain);
  for (const char* shown : {"SREDQCurrent", "S32Line559"}) {
    EXPECT_EQ(rec.field(shown)->TaxFormat, "CurrencyFormatter3") << shown;
    EXPECT_FALSE(rec.field(shown)->ZSuppress) << shown;
  }
}

TEST(QualifiedExpenditures, ColumnsReductionsPoolAndSchedule31) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> part3, typed;  // T661_4 and T661_5 entries
    bool proxy;
    const char *proxyAmount, *current, *capital, *pool, *total;
    bool schedule31;
  };
  const Case cases[] = {
      {"nothing entered", {}, {}, false, "0", "0", "0", "0", "0", false},
      // 200,000 of salaries and 10,000 of materials with the proxy method: 210,000 + a proxy of 110,000
      {"salaries, materials and proxy", {{"S32Line300", "200000"}, {"S32Line320", "10000"}}, {}, true, "110000",
       "320000", "0", "320000", "320000", true},
      // the same proxy amount without the election is left out
      {"proxy not elected", {{"S32Line300", "200000"}}, {}, false, "110000", "200000", "0", "200000", "200000", true},
      // current: 100,000 (line 380, with 30,000 of non-arm's length contracts) + 1,000 of unpaid amounts
      // paid in the year - 2,000 - 3,000 - the 30,000 of contracts = 66,000; capital: 20,000 - 2,000
      {"reductions in both columns", {{"S32Line300", "70000"}, {"S32Line345", "30000"}, {"S32Line390", "20000"}},
       {{"S32Line500", "1000"}, {"S32Line513", "2000"}, {"S32Line542", "3000"}, {"S32Line516", "2000"}}, false, "0",
       "66000", "18000", "84000", "84000", true},
      // reductions above the expenditures leave a negative pool and no schedule 31
      {"reductions too large", {{"S32Line390", "1000"}}, {{"S32Line514", "1500"}}, false, "0", "0", "-500", "-500",
       "-500", false},
      // repayments alone bring schedule 31 in
      {"repayments only", {}, {{"SREDQRepayments", "700"}}, false, "0", "0", "0", "0", "700", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Qualified r;
    r.given("T661_6", "SRED267C", num(c.proxyAmount));
    if (c.proxy) r.enter("T661_4", "SREDProxy", TaxValue::initBool(true));
    for (auto& [cell, a] : c.part3) r.enter("T661_4", cell, a);
    for (auto& [cell, a] : c.typed) r.enter("T661_5", cell, a);
    r.forceExecution();
    EXPECT_TRUE(r.is("T661_5", "S32Line502", c.proxy ? c.proxyAmount : "0"));
    EXPECT_TRUE(r.is("T661_5", "SREDQCurrent", c.current));
    EXPECT_TRUE(r.is("T661_5", "SREDQCapital", c.capital));
    EXPECT_TRUE(r.is("T661_5", "S32Line559", c.pool));
    EXPECT_TRUE(r.is("T661_5", "SREDQExpenditures", c.total));
    EXPECT_EQ(r.read("T661_5", "T661_5_35")->boolValue(), c.schedule31);
    EXPECT_EQ(r.hasSchedule31(), c.schedule31);
  }
}

// Only the last copy of each agreement counts; a copy flagged both ways cancels in each column.
TEST(QualifiedExpenditures, AgreementsOfSchedulesSixtyOneAndSixtyTwo) {
  struct Case {
    const char* what;
    bool transferee, transferor, allocated;
    const char *l508, *l510, *l544, *l546, *l538, *l540, *current, *capital;
  };
  const Case cases[] = {
      {"none", false, false, false, "0", "0", "0", "0", "0", "0", "50000", "10000"},
      {"transferred in", true, false, false, "4000", "1000", "0", "0", "0", "0", "54000", "11000"},
      {"transferred out", false, true, false, "0", "0", "4000", "1000", "0", "0", "46000", "9000"},
      {"both flags", true, true, false, "4000", "1000", "4000", "1000", "0", "0", "50000", "10000"},
      {"assistance allocated", false, false, true, "0", "0", "0", "0", "600", "300", "49400", "9700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Qualified r;
    r.enter("T661_4", "S32Line300", "50000");
    r.enter("T661_4", "S32Line390", "10000");
    r.given("S62", "S62Transferee", TaxValue::initBool(c.transferee));
    r.given("S62", "S62Transferor", TaxValue::initBool(c.transferor));
    r.given("S62", "S62Line015", num("4000"));
    r.given("S62", "S62Line020", num("1000"));
    r.given("S61", "S61Transferee", TaxValue::initBool(c.allocated));
    r.given("S61", "S61Line015", num("600"));
    r.given("S61", "S61Line020", num("300"));
    r.forceExecution();
    EXPECT_TRUE(r.is("T661_5", "S32Line508", c.l508));
    EXPECT_TRUE(r.is("T661_5", "S32Line510", c.l510));
    EXPECT_TRUE(r.is("T661_5", "S32Line544", c.l544));
    EXPECT_TRUE(r.is("T661_5", "S32Line546", c.l546));
    EXPECT_TRUE(r.is("T661_5", "S32Line538", c.l538));
    EXPECT_TRUE(r.is("T661_5", "S32Line540", c.l540));
    EXPECT_TRUE(r.is("T661_5", "SREDQCurrent", c.current));
    EXPECT_TRUE(r.is("T661_5", "SREDQCapital", c.capital));
  }
}

}  // namespace
}  // namespace ld::sredtests
