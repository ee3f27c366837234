// Schedule 342, pages 2 and 3: line 130 spread over the rate periods by the days of the tax
// year in each, line 150 for a short year and the energy efficiency tax credit claimed
// against it. Figures worked out by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::atlantictests {
namespace {

using testing::EngineReturn;

struct LargeCorpTax : EngineReturn {
  LargeCorpTax(const char* start, const char* end, const char* days, const char* language = "0",
               bool page2 = true) {
    if (page2) addPage("S342_2");
    addPage("S342_3");
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
    values["Language"] = language;
    num("T2_1", "PrintT2", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    if (*v) given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  std::string n(const std::string& cell) { return number("S342_2", cell); }
  std::string p3(const std::string& cell) { return number("S342_3", cell); }
};

// Cells of period k (1 to 8): the full-rate French row, English row and the half-rate row.
std::string yesFr(int k, int col) { return "S342_2_" + std::to_string(3 + 7 * (k - 1) + col); }
std::string yesEn(int k, int col) { return "S342_2_" + std::to_string(6 + 7 * (k - 1) + col); }
std::string no(int k, int col) { return "S342_2_" + std::to_string(60 + 4 * (k - 1) + col); }

TEST(Schedule342, TaxByRatePeriods) {
  struct Case {
    const char *what, *start, *end, *days, *capital, *g;
    std::map<int, int> periodDays;            // period -> days of the tax year in it
    std::map<int, const char*> yesTax, noTax;  // period -> tax at the full or half rate
    const char *lineP, *lineY;
  };
  const Case cases[] = {
      // 2,000,000 x 30 x 0.1 % / 365 = 164.38; at half the rate 82.19.
      {"June 2012 to May 2013", "2012.153", "2013.151", "365", "8000000", "2000000", {{8, 30}}, {{8, "164"}}, {}, "164", "0"},
      {"the same at half rates", "2012.153", "2013.151", "365", "10000000", "2000000", {{8, 30}}, {}, {{8, "82"}}, "0", "82"},
      // 1,000,000 x 182 x 0.45 % / 366 = 2,237.70 and x 184 x 0.4 % / 366 = 2,010.93;
      // at half rates 1,118.85 and 1,005.46.
      {"calendar 2008", "2008.001", "2008.366", "366", "9999999.99", "1000000", {{4, 182}, {5, 184}},
       {{4, "2238"}, {5, "2011"}}, {}, "4249", "0"},
      {"calendar 2008, half", "2008.001", "2008.366", "366", "12000000", "1000000", {{4, 182}, {5, 184}}, {},
       {{4, "1119"}, {5, "1005"}}, "0", "2124"},
      // A 371-day year: 3 days, the whole of period 6 (365 days, not 368) and 3 days.
      // 1,000,000 x 3 x 0.4 % / 371 = 32.35; x 365 x 0.3 % / 371 = 2,951.48; x 3 x 0.2 % / 371 = 16.17.
      {"371 days", "2009.179", "2010.184", "371", "5000000", "1000000", {{5, 3}, {6, 365}, {7, 3}},
       {{5, "32"}, {6, "2951"}, {7, "16"}}, {}, "2999", "0"},
      {"after June 2012", "2012.183", "2013.182", "365", "5000000", "1000000", {}, {}, {}, "0", "0"},
      {"ends on the last day", "2011.182", "2012.182", "366", "5000000", "366000", {{8, 366}}, {{8, "366"}}, {},
       "366", "0"},
  };
  for (const char* language : {"0", "1"}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " language " + language);
      LargeCorpTax r(c.start, c.end, c.days, language);
      r.num("S342", "S342AE", c.capital);
      r.num("S342", "S342Line130", c.g);
      const bool french = *language == '1';
      const bool yes = r.read("S342_2", "S342Line135")->boolValue();
      EXPECT_EQ(yes, std::string(c.lineY) == "0");
      EXPECT_EQ(r.read("S342_2", "S342_2_2")->boolValue(), !yes);
      for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        const int d = c.periodDays.count(k) ? c.periodDays.at(k) : 0;
        const std::string days = std::to_string(d);
        const std::string yesTax = c.yesTax.count(k) ? c.yesTax.at(k) : "0";
        const std::string noTax = c.noTax.count(k) ? c.noTax.at(k) : "0";
        const std::string fyDays = d > 0 ? c.days : "0";
        // The full-rate row of the language carries the amounts; the other is 0, but in
        // French the English row's days cell holds the days of the year beneath.
        EXPECT_EQ(r.n(yesFr(k, 1)), french ? days : "0");
        EXPECT_EQ(r.n(yesFr(k, 2)), french ? yesTax : "0");
        EXPECT_EQ(r.n(yesEn(k, 1)), french ? fyDays : days);
        EXPECT_EQ(r.n(yesEn(k, 2)), french ? "0" : yesTax);
        EXPECT_EQ(r.n(yesEn(k, 3)), french ? "0" : fyDays);
        EXPECT_EQ(r.n(french ? yesFr(k, 0) : yesEn(k, 0)), yes && d > 0 ? c.g : "0");
        EXPECT_EQ(r.n(no(k, 1)), days);
        EXPECT_EQ(r.n(no(k, 2)), noTax);
        EXPECT_EQ(r.n(no(k, 3)), fyDays);
        EXPECT_EQ(r.n(no(k, 0)), !yes && d > 0 ? c.g : "0");
      }
      EXPECT_EQ(r.n("S342LineP"), c.lineP);
      EXPECT_EQ(r.n("S342LineY"), c.lineY);
    }
  }
}

// The associated corporations' capital decides line 135 when it is not zero.
TEST(Schedule342, Line135) {
  struct Case {
    const char *capital, *associates;
    bool yes;
  };
  const Case cases[] = {{"10000000", "", false}, {"9999999.99", "", true}, {"1000", "10000000", false},
                        {"20000000", "-1", true}, {"20000000", "0.00000001", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.capital) + "/" + c.associates);
    LargeCorpTax r("2013.001", "2013.365", "365");
    r.num("S342", "S342AE", c.capital);
    r.num("AssociateWorkchart", "Associate_CumCapital", c.associates);
    EXPECT_EQ(r.read("S342_2", "S342Line135")->boolValue(), c.yes);
  }
}

// Line 150 is the tax of page 2, prorated for a year of fewer than 357 days.
TEST(Schedule342, Line150) {
  struct Case {
    const char *days, *lineP, *lineY, *line150;
  };
  const Case cases[] = {{"365", "3650", "", "3650"}, {"357", "", "3650", "3650"}, {"356", "3650", "", "3560"},
                        {"73", "1000", "", "200"}, {"0", "1000", "", "0"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.days);
    LargeCorpTax r("2013.001", "2013.365", c.days, "0", false);
    r.num("S342_2", "S342LineP", c.lineP);
    r.num("S342_2", "S342LineY", c.lineY);
    EXPECT_EQ(r.p3("S342Line150"), c.line150);
  }
}

// A Part 3 total of 1,000 earns 250 of credit; the claim is at most half of line 150 and
// what the balance allows, and never raises the tax.
TEST(Schedule342, EnergyEfficiencyCredit) {
  struct Case {
    const char *what, *part3, *opening, *line250, *typed260;
    const char *line260, *deducted, *line370, *line300;
  };
  const Case cases[] = {
      {"proposed claim", "1000", "", "", "", "250", "250", "750", "0"},
      {"half of line 150", "1000", "4000", "", "", "500", "500", "500", "3750"},
      {"typed above the limits", "1000", "", "", "600", "600", "250", "750", "0"},
      {"typed below", "1000", "", "", "100", "100", "100", "900", "150"},
      {"more taken off than available", "1000", "", "400", "", "0", "0", "1000", "0"},
      {"no credit", "", "", "", "", "0", "0", "1000", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    LargeCorpTax r("2013.001", "2013.365", "365", "0", false);
    r.num("S342_2", "S342LineP", "1000");
    if (*c.part3) r.enter("S342_3", "S342_3_13", c.part3);
    if (*c.opening) r.enter("S342_3", "S342_3_40", c.opening);
    if (*c.line250) r.enter("S342_3", "S342Line250", c.line250);
    if (*c.typed260) r.enter("S342_3", "S342Line260", c.typed260);
    EXPECT_EQ(r.p3("S342Line222"), *c.part3 ? "250" : "0");
    EXPECT_EQ(r.p3("S342Line260"), c.line260);
    EXPECT_EQ(r.p3("S342_3_4"), c.deducted);
    EXPECT_EQ(r.p3("S342Line370"), c.line370);
    EXPECT_EQ(r.p3("S342Line300"), c.line300);
  }
}

// The Part 3 rows and the page's diagnostic conditions.
TEST(Schedule342, Part3RowsAndChecks) {
  LargeCorpTax r("2013.001", "2013.365", "365");
  r.texts["S5Line100"] = "";
  r.given("S5", "S5Line100", TaxValue::initString("402"));
  EXPECT_TRUE(r.read("S342_3", "S342_3_97")->boolValue());
  EXPECT_FALSE(r.read("S342_3", "S342_3_96")->boolValue());
  EXPECT_EQ(r.p3("S342_3_95"), "1");
  r.enter("S342_3", "S342_3_13", "800");  // an amount without a text takes the regulation
  EXPECT_EQ(r.read("S342_3", "S342_3_9")->stringValue(), "402");
  EXPECT_FALSE(r.read("S342_3", "S342_3_16")->boolValue());
  r.enterText("S342_3", "S342_3_8", "Heat pump");
  r.enter("S342_3", "S342_3_11", "2013.100");
  EXPECT_EQ(r.read("S342_3", "S342_3_14")->stringValue(), "Heat pump");
  EXPECT_TRUE(r.read("S342_3", "S342_3_16")->boolValue());
  EXPECT_TRUE(r.read("S342_3", "S342_3_98")->boolValue());
  r.enterText("S342_3", "S342_3_18", "Windows");  // a text and no amount: not used
  EXPECT_EQ(r.read("S342_3", "S342_3_19")->stringValue(), "");
  // 800 x 25 % = 200 carried forward without a tax to claim it against; Part 6 must agree.
  EXPECT_EQ(r.p3("S342Line300"), "200");
  EXPECT_TRUE(r.read("S342_3", "S342_3_96")->boolValue());
  r.enter("S342_3", "S342_3_61", "200");
  EXPECT_FALSE(r.read("S342_3", "S342_3_96")->boolValue());
  EXPECT_FALSE(r.read("S342_3", "S342_3_97")->boolValue());
}

}  // namespace
}  // namespace ld::atlantictests
