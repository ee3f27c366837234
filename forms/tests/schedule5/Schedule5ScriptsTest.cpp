// Cell scripts of schedule 5 and schedule 569 run through the engine's script host, with
// figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::schedule5tests {
namespace {

Decimal d(const char* s) { return Decimal::parse(s); }

// The seven pages of schedule 5 over a return of one province and a taxable income.
struct Schedule5 : testing::EngineReturn {
  explicit Schedule5(const char* province = "12", const char* taxableIncome = "100000") {
    for (const char* page : {"S5", "S5_2", "S5_3", "S5_4", "S5_5", "S5_6", "S5_7"}) addPage(page);
    values["Province"] = province;
    calendarYear("2013");
    given("T2_3", "TaxableIncome", TaxValue::initDouble(d(taxableIncome)));
    given("T2_1", "PrintT2", TaxValue::initDouble(d("1")));
  }
  void calendarYear(const std::string& year) {
    values["FYStart"] = year + ".001";
    values["FYEnd"] = year + (year == "2008" ? ".366" : ".365");
    values["DaysinFY"] = year == "2008" ? "366" : "365";
  }
  Decimal value(const std::string& page, const std::string& cell) { return read(page, cell)->doubleValue(); }
  Decimal cents(const std::string& page, const std::string& cell) { return value(page, cell).rounded(2); }
};

// Ontario has 60% of the salaries and 40% of the revenue, Quebec the rest; taxable income
// 100,000, so columns C and E are 60,000 and 40,000 for Ontario, 40,000 and 60,000 for Quebec.
TEST(Schedule5Scripts, AllocationFollowsTheRegulation) {
  struct Case {
    const char* regulation;
    const char *ontario, *quebec;
  };
  const Case cases[] = {
      {"402", "50000", "50000"},           {"406(2)", "50000", "50000"},       {"413", "50000", "50000"},
      {"404", "46666.67", "53333.33"},     {"407", "45000", "55000"},          {"412", "60000", "40000"},
      {"403", "40000", "60000"},           {"405", "40000", "60000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regulation);
    Schedule5 r;
    r.enter("S5", "S5Line113", "60");
    r.enter("S5", "S5Line153", "40");
    r.enter("S5", "S5Line111", "40");
    r.enter("S5", "S5Line151", "60");
    r.enterText("S5", "S5Line100", c.regulation);
    EXPECT_EQ(r.value("S5", "S5_184"), d("60000"));
    EXPECT_EQ(r.value("S5", "S5_186"), d("40000"));
    EXPECT_EQ(r.cents("S5", "ONTaxableIncome"), d(c.ontario));
    EXPECT_EQ(r.cents("S5", "S5_178"), d(c.quebec));
    EXPECT_EQ(r.value("S5", "AllocIncome"), d("100000"));
    EXPECT_EQ(r.value("S5", "MultipleAlloc"), d("2"));
    EXPECT_TRUE(r.read("S5", "S5Line013")->boolValue());
    EXPECT_FALSE(r.read("S5", "S5Line015")->boolValue());
  }
  Schedule5 r;
  r.enterText("S5", "S5Line100", "406(1)");
  EXPECT_EQ(r.value("S5", "S5_393"), d("4061"));
  EXPECT_EQ(r.value("S5", "S5Line100N"), d("406"));
  EXPECT_EQ(r.read("S5", "S5Line100report")->stringValue(), "406(1)");
}

// Without amounts the province of the return takes the whole taxable income, but
// Newfoundland and Labrador and Manitoba, whose schedules fall back on the T2 return.
TEST(Schedule5Scripts, ProvinceOfTheReturnWithoutAmounts) {
  struct Case {
    const char* province;
    const char* cell;
    const char* income;
  };
  const Case cases[] = {{"4", "PEITaxableIncome", "250000"}, {"13", "QUETaxableIncome", "250000"},
                        {"5", "ONTaxableIncome", "250000"},  {"8", "AlbTaxableIncome", "250000"},
                        {"3", "NBTaxableIncome", "250000"},  {"1", "NfdTaxableIncome", "0"},
                        {"6", "ManTaxableIncome", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.province);
    Schedule5 r(c.province, "250000");
    EXPECT_EQ(r.value("S5", c.cell), d(c.income));
    EXPECT_EQ(r.value("S5", "CdnTaxableIncome"), d("250000"));
    EXPECT_EQ(r.value("S5", "MultipleAlloc"), d("0"));
    EXPECT_FALSE(r.read("S5", "IncludeT2S5")->boolValue());
  }
  // Prince Edward Island keeps the whole income while Nova Scotia takes its share too.
  Schedule5 pei("4", "100000");
  pei.enter("S5", "S5Line147", "1000");
  EXPECT_EQ(pei.value("S5", "NSTaxableIncome"), d("100000"));
  EXPECT_EQ(pei.value("S5", "PEITaxableIncome"), d("100000"));
  EXPECT_EQ(pei.value("S5", "AllocIncome"), d("200000"));
  EXPECT_TRUE(pei.read("S5", "IncludeT2S5")->boolValue());
  // Income earned outside Canada only is no Canadian taxable income.
  Schedule5 outside("15", "100000");
  outside.enter("S5", "S5Line127", "500");
  outside.enter("S5", "S5Line167", "900");
  EXPECT_EQ(outside.value("S5", "ForeignTaxableIncome"), d("100000"));
  EXPECT_EQ(outside.value("S5", "CdnTaxableIncome"), d("0"));
}

// The lower and higher rate amounts of a jurisdiction and the day-weighted rates.
TEST(Schedule5Scripts, TaxBeforeCreditsAndRates) {
  Schedule5 nl("12", "600000");
  nl.given("T2_4", "SBDBasis", TaxValue::initDouble(d("500000")));
  nl.enter("S5", "S5Line103", "1000");
  EXPECT_EQ(nl.value("S5", "S5_23"), d("1"));
  EXPECT_EQ(nl.value("S5", "S5_24"), d("500000"));
  EXPECT_EQ(nl.value("S5", "S5_25"), d("0.04"));
  EXPECT_EQ(nl.value("S5", "S5_26"), d("20000"));
  EXPECT_EQ(nl.value("S5", "S5_35"), d("100000"));
  EXPECT_EQ(nl.value("S5", "S5_37"), d("14000"));
  EXPECT_EQ(nl.value("S5", "NfdTaxableIncome"), d("600000"));
  EXPECT_EQ(nl.value("S5", "ProvTax"), d("34000"));

  // 2013: the last period of every rate; no provincial schedule gives its rates or days.
  struct Rate {
    const char* year;
    const char* cell;
    const char* rate;
  };
  const Rate rates[] = {{"2013", "S5_82", "0.01"},    {"2013", "S5_210", "0.01"},  {"2013", "ManRate", "0.12"},
                        {"2013", "SaskRate", "0.12"}, {"2013", "NBRate", "0.12"},  {"2013", "BCRate", "0.1"},
                        // 90 days at 5% and 275 at 4%: 15.5 / 365 = 0.0424657...
                        {"2010", "S5_25", "0.042466"},
                        // 2008 (366 days): 182 days at 14% and 184 at 13%: 49.4 / 366 = 0.134972...
                        {"2008", "ManRate", "0.134973"}};
  for (const Rate& r : rates) {
    SCOPED_TRACE(std::string(r.year) + " " + r.cell);
    Schedule5 s;
    s.calendarYear(r.year);
    EXPECT_EQ(s.value("S5", r.cell), d(r.rate));
  }
  // Schedule 427's days for 2013: 90 at 10% and 275 at 11%, not rounded.
  Schedule5 bc;
  bc.given("S427_2", "S427_3_10", TaxValue::initDouble(d("90")));
  bc.given("S427_2", "S427_3_14", TaxValue::initDouble(d("275")));
  EXPECT_EQ(bc.value("S5", "BCRate").rounded(10), d("0.1075342466"));
}

// The political contribution credits of the credit pages, band by band.
TEST(Schedule5Scripts, PoliticalContributionCredits) {
  struct Case {
    const char *page, *input, *credit, *contributions, *expected;
  };
  const Case cases[] = {
      {"S5_2", "S5Line891", "S5Line500", "99", "74.25"},    {"S5_2", "S5Line891", "S5Line500", "550", "300"},
      {"S5_2", "S5Line891", "S5Line500", "1000", "450"},    {"S5_2", "S5Line891", "S5Line500", "5000", "500"},
      {"S5_2", "S5Line892", "S5Line525", "100", "75"},      {"S5_3", "S5Line893", "S5Line550", "101", "75.5"},
      {"S5_3", "S5Line894", "S5Line575", "1150", "500"},    {"S5_5", "S5Line890", "S5Line624", "525", "362.5"},
      {"S5_5", "S5Line890", "S5Line624", "750", "550"},     {"S5_5", "S5Line890", "S5Line624", "1000", "633.33"},
      {"S5_5", "S5Line890", "S5Line624", "2000", "650"},    {"S5_6", "S5Line896", "S5Line653", "333", "191.5"},
      {"S5_6", "S5Line896", "S5Line653", "700", "350"},     {"S5_7", "S5Line897", "S5Line675", "99", "74"},
      {"S5_7", "S5Line897", "S5Line675", "701", "350.33"},  {"S5_7", "S5Line898", "S5Line700", "60", "60"},
      {"S5_7", "S5Line898", "S5Line700", "300", "200"},     {"S5_7", "S5Line899", "S5Line725", "900", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " " + c.contributions);
    Schedule5 r;
    r.enter(c.page, c.input, c.contributions);
    EXPECT_EQ(r.value(c.page, c.credit), d(c.expected));
  }
}

// Credits larger than the tax leave a refundable credit; line 255 adds the six pages.
TEST(Schedule5Scripts, NetTaxAndLine255) {
  Schedule5 r;
  r.given("S307", "S307_L", TaxValue::initDouble(d("1000")));
  r.given("S322", "S322_L", TaxValue::initDouble(d("300")));
  r.enter("S5_2", "S5Line892", "100");
  r.enter("S5_2", "S5Line520", "1500");
  EXPECT_EQ(r.value("S5_2", "S5LineD1"), d("1000"));
  EXPECT_EQ(r.value("S5_2", "S5Line209"), d("-500"));
  EXPECT_EQ(r.value("S5_2", "PEFTCLimit"), d("225"));
  EXPECT_EQ(r.value("S5_2", "S5Line214"), d("225"));
  EXPECT_EQ(r.value("S5_2", "ProvTaxa"), d("-275"));
  EXPECT_FALSE(r.read("S5_2", "S5_2_39")->boolValue());
  r.enter("S5_6", "S5Line886", "1001");
  EXPECT_EQ(r.value("S5_6", "S5Line665"), d("901"));
  EXPECT_EQ(r.value("S5_6", "S5Line244"), d("-901"));
  EXPECT_TRUE(r.read("S5_6", "IncludeBCS5")->boolValue());
  EXPECT_EQ(r.value("S5", "S5Line255"), d("-1176"));
  EXPECT_EQ(r.value("S5_7", "S5_7_38"), d("-1176"));
  EXPECT_TRUE(r.read("S5", "S5_469")->boolValue());
  EXPECT_TRUE(r.read("S5", "IncludeT2S5")->boolValue());

  // Ontario: a return that is not a harmonized Ontario return keeps only lines 277 and 415.
  Schedule5 on;
  on.given("T2_1", "ONHarmonized", TaxValue::initFalse());
  on.given("S500", "ONTax500", TaxValue::initDouble(d("11500")));
  on.given("S508_4", "S508LineOO", TaxValue::initDouble(d("200")));
  on.given("S525", "S525LineL", TaxValue::initDouble(d("50")));
  EXPECT_EQ(on.value("S5_4", "S5Line270"), d("0"));
  EXPECT_EQ(on.value("S5_4", "S5LineC6"), d("200"));
  EXPECT_EQ(on.value("S5_4", "S5Line290"), d("150"));
  on.given("T2_1", "ONHarmonized", TaxValue::initTrue());
  on.given("S500_2", "OSBD", TaxValue::initDouble(d("4500.40")));
  on.forceExecution();
  EXPECT_EQ(on.value("S5_4", "S5Line402"), d("4500"));
  EXPECT_EQ(on.value("S5_4", "S5Line290"), d("7150"));
  EXPECT_EQ(on.value("S5_4", "ProvTaxc"), d("7150"));
}

// The page functions ask for the provincial schedules by page id and never remove one.
TEST(Schedule5Scripts, JurisdictionsIncludeTheirSchedules) {
  Schedule5 r;
  r.enter("S5", "S5Line147", "1000");
  r.enter("S5", "S5Line121", "1000");
  for (const char* fn : {"S5_392", "S5_395", "S5_404", "S5_408", "S5_396", "S5_410"}) r.read("S5", fn);
  EXPECT_EQ(r.included, (std::vector<std::string>{"S346", "S5_3", "S5_6", "S427"}));
  EXPECT_TRUE(r.read("S5", "S5_392")->boolValue());
  EXPECT_FALSE(r.read("S5", "S5_396")->boolValue());
}

// Copies of schedule 569 number themselves and carry the total of line 310.
TEST(Schedule5Scripts, Schedule569CopiesChain) {
  testing::EngineReturn r;
  r.addPage("S569", 3);
  r.addPage("S569_2", 3);
  r.values["DaysinFY"] = "365";
  r.given("T2_1", "ONHarmonized", TaxValue::initTrue());
  r.given("T2_1", "PrintT2", TaxValue::initDouble(d("1")));
  const char* amounts[] = {"100", "200", "300"};
  for (int i = 0; i < 3; ++i) {
    r.enter("S569_2", "S569Line300", amounts[i], i);
    r.enter("S569_2", "S569Line305", "365", i);
  }
  // Copy 2: 10,000 at a 25% share for 100 of 365 days: 2,500 x 100 / 365 = 684.93 -> 685.
  r.enter("S569_2", "S569Line300", "10000", 1);
  r.enter("S569_2", "S569Line305", "100", 1);
  r.enter("S569", "S569Line150", "0.25", 1);
  const char* pages[] = {"1", "2", "3"};
  const char* totals[] = {"100", "785", "1085"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(r.number("S569", "S569Page", i), pages[i]);
    EXPECT_EQ(r.number("S569_2", "S569LineB", i), totals[i]);
  }
  EXPECT_EQ(r.number("S569_2", "S569_2_19", 1), "2500");
  EXPECT_EQ(r.number("S569_2", "S569Line310", 1), "685");
  // Six conditions answered yes out of seven: ineligible; every condition of the copy's own
  // page counts.
  for (const char* line : {"200", "205", "210", "215", "220", "225"})
    r.enter("S569_2", std::string("S569Line") + line, TaxValue::initTrue(), 0);
  EXPECT_TRUE(r.read("S569", "S569_47", 0)->boolValue());
  r.enter("S569_2", "S569Line230", TaxValue::initTrue(), 0);
  EXPECT_FALSE(r.read("S569", "S569_47", 0)->boolValue());
  EXPECT_TRUE(r.read("S569", "S569_47", 1)->boolValue());
  // ERI codes: listed ones pass, others and letters raise the caution.
  struct Code {
    const char* code;
    bool caution;
  };
  for (const Code& c : {Code{"105", false}, Code{"631", false}, Code{"122", true}, Code{"abc", true}}) {
    r.enterText("S569", "S569Line115", c.code, 0);
    EXPECT_EQ(r.read("S569", "S569_50", 0)->boolValue(), c.caution) << c.code;
  }
  // A contract date before 10 August 2007 needs line 125 or 130; no date, no such error.
  r.enter("S569", "S569Line120", "2007.100", 0);
  EXPECT_TRUE(r.read("S569", "S569_20", 0)->boolValue());
  EXPECT_EQ(r.number("S569", "S569_21", 0), "2");
  EXPECT_TRUE(r.read("S569", "S569_45", 0)->boolValue());
  r.enter("S569", "S569Line120", "0", 0);
  EXPECT_FALSE(r.read("S569", "S569_45", 0)->boolValue());
  // Before harmonization the first copy alone raises its error and nothing prints.
  r.given("T2_1", "ONHarmonized", TaxValue::initFalse());
  r.forceExecution();
  EXPECT_TRUE(r.read("S569", "S569_42", 0)->boolValue());
  EXPECT_FALSE(r.read("S569", "S569_42", 1)->boolValue());
  EXPECT_FALSE(r.read("S569", "PrintS569", 0)->boolValue());
  EXPECT_FALSE(r.read("S569_2", "S569_2_25", 2)->boolValue());
}

}  // namespace
}  // namespace ld::schedule5tests
