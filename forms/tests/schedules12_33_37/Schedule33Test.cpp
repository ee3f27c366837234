// Schedule 33: capital, investment allowance, taxable capital employed in Canada and the
// amount for the small business deduction, over hand-worked figures.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules12_33_37 {
namespace {

using testing::EngineReturn;

// Capital, allowance and taxable capital are followed through the three pages of schedule 33. Page
// 1's net capital passes to page 2, which deducts the allowance and prorates the rest by income
// earned in Canada; page 3 takes that result once its box is ticked. The fixture therefore adds
// all three pages to one return, with residence and province set first. Computed lines work
// whether or not the schedule is filed, but filing values need it included. Values given from
// other forms are followed by an entry or by forceExecution before the cells are read.
TaxValuePtr amount(const char* a) { return TaxValue::initDouble(Decimal::parse(a)); }

struct Capital : EngineReturn {
  // Defaults describe a resident corporation in the province the cases below call Ontario, which
  // brings in neither schedule 342 nor schedule 361.
  explicit Capital(bool nonResident = false, const char* province = "5") {
    values = {{"Province", province}};
    given("ID", "Nonresident", TaxValue::initBool(nonResident));
    addPage("SCH33");
    addPage("SCH33_2");
    addPage("SCH33_3");
  }
  // Including schedule 342 is enough to have schedule 33 filed. The flag belongs to another form,
  // so the pages are run again here and callers can read filing values at once.
  void include() {
    given("S342", "IncludeS342", TaxValue::initBool(true));
    forceExecution();
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

TEST(Schedule33Page1, CapitalForTheYear) {
  Capital c;
  c.given("G3620", "G3620_G3600", amount("250000"));
  c.enter("SCH33", "S33Line103", "1000000");
  c.enter("SCH33", "S33Line112", "50000");
  c.enter("SCH33", "S33Line121", "20000");
  c.enter("SCH33", "S33Line124", "30000");
  // Nobody typed this line: retained earnings arrive from the G3620 form as its default.
  EXPECT_EQ(c.number("SCH33", "S33Line104"), "250000");
  EXPECT_EQ(c.number("SCH33", "S33Line101"), "0");  // the GIFI look-up gives no default
  EXPECT_EQ(c.number("SCH33", "seeCalc148"), "1300000");
  EXPECT_EQ(c.number("SCH33", "S33LineA"), "1300000");
  EXPECT_EQ(c.number("SCH33", "seeCalc149"), "50000");
  EXPECT_EQ(c.number("SCH33", "S33LineB"), "50000");
  EXPECT_EQ(c.number("SCH33", "S33Line190"), "1250000");
  // Page 2 picks up page 1's result without any entry of its own.
  EXPECT_EQ(c.number("SCH33_2", "T2147Line902"), "1250000");
  // Not filed: the filing values stay 0 while the lines compute.
  EXPECT_EQ(c.number("SCH33", "SCH33_1"), "0");
  EXPECT_EQ(c.number("SCH33", "SCH33_10"), "0");
  EXPECT_EQ(c.number("SCH33", "SCH33_39"), "0");
  c.include();
  EXPECT_EQ(c.number("SCH33", "SCH33_1"), "1");
  EXPECT_EQ(c.number("SCH33", "SCH33_3"), "1");
  EXPECT_EQ(c.number("SCH33", "SCH33_8"), "1000000");
  EXPECT_EQ(c.number("SCH33", "SCH33_10"), "250000");
  EXPECT_EQ(c.number("SCH33", "SCH33_35"), "30000");
  EXPECT_EQ(c.number("SCH33", "SCH33_38"), "1250000");
  // B above A: line 190 stops at 0; a deficit gives no retained earnings.
  c.enter("SCH33", "S33Line122", "5000000");
  c.given("G3620", "G3620_G3600", amount("-400"));
  // With the retained earnings gone, A is 1,050,000 against a B of 5,050,000, so the difference
  // would be negative.
  c.forceExecution();
  EXPECT_EQ(c.number("SCH33", "S33Line104"), "0");
  EXPECT_EQ(c.number("SCH33", "S33Line190"), "0");
}

// For a non-resident the 250,000 of retained earnings is not taken as a default, so A holds the
// typed 700 alone. Page 1's filing values stay 0 even though the schedule is included.
TEST(Schedule33Page1, NonResidentDefaultsAndFilingValues) {
  Capital c(true);
  c.include();
  c.given("G3620", "G3620_G3600", amount("250000"));
  c.enter("SCH33", "S33Line101", "700");
  c.forceExecution();
  EXPECT_FALSE(c.flag("SCH33", "SCH33_4"));
  EXPECT_EQ(c.number("SCH33", "S33Line104"), "0");
  EXPECT_EQ(c.number("SCH33", "S33LineA"), "700");
  EXPECT_EQ(c.number("SCH33", "SCH33_6"), "0");
  EXPECT_EQ(c.number("SCH33", "SCH33_38"), "0");
}

// Schedule 342 needs both capital and a link to Nova Scotia, through the province itself or
// through an amount on schedule 5. A capital of 1 is enough.
TEST(Schedule33Page1, Schedule342Included) {
  struct Case {
    const char* what;
    const char* province;
    const char* line103;
    const char* s5;  // schedule 5 cell with an amount, or null
    bool included;
  };
  const Case cases[] = {
      {"Nova Scotia", "2", "1", nullptr, true},
      {"Nova Scotia without capital", "2", nullptr, nullptr, false},
      {"gross revenue in Nova Scotia offshore", "5", "1000", "S5Line148", true},
      {"salaries in Nova Scotia", "5", "1000", "S5Line107", true},
      {"Ontario alone", "5", "1000", nullptr, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Capital c(false, k.province);
    if (k.s5) c.given("S5", k.s5, amount("10"));
    if (k.line103) c.enter("SCH33", "S33Line103", k.line103);
    EXPECT_EQ(c.flag("SCH33", "SCH33_41"), k.included);
    // The list is compared whole, so an included case fails if another schedule was brought in as
    // well.
    EXPECT_EQ(c.included == std::vector<std::string>{"S342"}, k.included);
  }
}

// Line 690: line 500 in the proportion of taxable income earned in Canada to taxable income.
TEST(Schedule33Page2, TaxableCapitalEmployedInCanada) {
  struct Case {
    const char* what;
    const char *capital, *allowance, *taxable, *foreign;
    const char *line500, *line610, *denominator, *line690;
  };
  const Case cases[] = {
      {"no taxable income", "12000000", "0", "0", "0", "12000000", "1000", "1000", "12000000"},
      {"a quarter outside Canada", "12000000", "0", "200000", "50000", "12000000", "150000", "200000", "9000000"},
      {"Canadian income of 1,000 or less", "12000000", "0", "2000", "1500", "12000000", "1000", "1000", "12000000"},
      {"negative foreign income", "12000000", "0", "100000", "-5000", "12000000", "100000", "100000", "12000000"},
      // 10,000,001 x 200,000 / 300,000 = 6,666,667.33
      {"rounded to whole dollars", "10000001", "0", "300000", "100000", "10000001", "200000", "300000", "6666667"},
      {"allowance above capital", "1000000", "3000000", "200000", "0", "0", "200000", "200000", "0"},
      {"allowance deducted", "16000000", "1000000", "0", "0", "15000000", "1000", "1000", "15000000"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Capital c;
    c.given("T2_3", "TaxableIncome", amount(k.taxable));
    c.given("S5", "ForeignTaxableIncome", amount(k.foreign));
    c.enter("SCH33", "S33Line103", k.capital);
    c.enter("SCH33_2", "S33Line407", k.allowance);
    // With one allowance typed, the total and the figure carried to the summary both equal it,
    // even when it exceeds the capital.
    EXPECT_EQ(c.number("SCH33_2", "S33Line490"), k.allowance);
    EXPECT_EQ(c.number("SCH33_2", "T2147Line903"), k.allowance);
    EXPECT_EQ(c.number("SCH33_2", "S33Line500"), k.line500);
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_21"), k.line500);
    EXPECT_EQ(c.number("SCH33_2", "S33Line610"), k.line610);
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_24"), k.denominator);
    EXPECT_EQ(c.number("SCH33_2", "S33Line690"), k.line690);
    EXPECT_EQ(c.number("SCH33_2", "S33Line790"), "0");
  }
}

TEST(Schedule33Page2, NonResidentAssetsAndFiledCopies) {
  for (bool nonResident : {true, false}) {
    SCOPED_TRACE(nonResident);
    Capital c(nonResident);
    c.include();
    c.given("T2_3", "TaxableIncome", amount("100000"));
    c.enter("SCH33", "S33Line103", "3000000");
    c.enter("SCH33_2", "S33Line401", "100");
    c.enter("SCH33_2", "S33Line701", "5000000");
    c.enter("SCH33_2", "S33Line711", "1000000");
    c.enter("SCH33_2", "S33Line713", "500000");
    EXPECT_EQ(c.flag("SCH33_2", "T2147NR"), nonResident);
    EXPECT_EQ(c.number("SCH33_2", "seeCalc150"), "1500000");
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_36"), "1500000");
    EXPECT_EQ(c.number("SCH33_2", "S33Line790"), nonResident ? "3500000" : "0");
    EXPECT_EQ(c.number("SCH33_2", "S33Line610"), nonResident ? "0" : "100000");
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_24"), nonResident ? "0" : "100000");
    EXPECT_EQ(c.number("SCH33_2", "S33Line690"), nonResident ? "0" : "2999900");
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_2"), "100");
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_20"), "2999900");
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_29"), nonResident ? "5000000" : "0");
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_38"), nonResident ? "3500000" : "0");
    EXPECT_EQ(c.number("SCH33_3", "SCH33_3_2"), "0");  // the box is not ticked
    c.enter("SCH33_3", "SCH33_3_1", TaxValue::initBool(true));
    EXPECT_EQ(c.number("SCH33_3", "SCH33_3_2"), nonResident ? "3500000" : "2999900");
  }
}

// The limit is strict: exactly 5,000,000 does not include schedule 361, one dollar more does. The
// last case shows that capital alone is not enough in another province.
TEST(Schedule33Page2, Schedule361AboveFiveMillionInNB) {
  struct Case {
    const char *province, *capital;
    bool included;
  };
  for (const Case& k : {Case{"3", "5000000", false}, Case{"3", "5000001", true}, Case{"5", "9000000", false}}) {
    SCOPED_TRACE(k.capital);
    Capital c(false, k.province);
    c.enter("SCH33", "S33Line103", k.capital);
    EXPECT_EQ(c.flag("SCH33_2", "SCH33_2_42"), k.included);
    EXPECT_EQ(c.included == std::vector<std::string>{"S361"}, k.included);
  }
}

TEST(Schedule33Page3, AmountForTheSmallBusinessDeduction) {
  struct Case {
    const char *line103, *f, *h, *i;
  };
  const Case cases[] = {
      {"12000000", "12000000", "2000000", "4500"},
      {"11000000", "11000000", "1000000", "2250"},
      {"10000000", "10000000", "0", "0"},
      {"9000000", "9000000", "0", "0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.line103);
    Capital c;
    c.enter("SCH33", "S33Line103", k.line103);
    c.enter("SCH33_3", "SCH33_3_1", TaxValue::initBool(true));
    EXPECT_EQ(c.number("SCH33_3", "SCH33_3_2"), k.f);
    EXPECT_EQ(c.number("SCH33_3", "SCH33_3_3"), "10000000");
    EXPECT_EQ(c.number("SCH33_3", "SCH33_3_4"), k.h);
    EXPECT_EQ(c.number("SCH33_3", "S33Part10"), k.i);
  }
}

// Either schedule 342 or 361 includes schedule 33, but printing also needs the return itself to be
// printed. The last two cells on pages 1 and 2 follow the print flag, as the final case shows:
// included, not printed, 0.
TEST(Schedule33Page3, IncludeAndPrintFlags) {
  struct Case {
    bool s342, s361, printT2, include, print;
  };
  const Case cases[] = {
      {false, false, true, false, false},
      {true, false, true, true, true},
      {false, true, true, true, true},
      {true, true, false, true, false},
  };
  for (const auto& k : cases) {
    Capital c;
    c.given("S342", "IncludeS342", TaxValue::initBool(k.s342));
    c.given("S361", "IncludeS361", TaxValue::initBool(k.s361));
    c.given("T2_1", "PrintT2", TaxValue::initBool(k.printT2));
    c.forceExecution();
    EXPECT_EQ(c.flag("SCH33_3", "IncludeT2S33"), k.include);
    EXPECT_EQ(c.flag("SCH33_3", "PrintT2147"), k.print);
    EXPECT_EQ(c.number("SCH33", "SCH33_39"), k.print ? "1" : "0");
    EXPECT_EQ(c.number("SCH33_2", "SCH33_2_41"), k.print ? "1" : "0");
  }
}

}  // namespace
}  // namespace ld::schedules12_33_37
