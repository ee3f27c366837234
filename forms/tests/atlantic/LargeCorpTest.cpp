// Schedule 342, the Nova Scotia tax on large corporations, run through the engine's script
// host with figures worked out by hand: the capital deduction, the Nova Scotia allocation
// and line 130 in both languages.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::atlantictests {
namespace {

using testing::EngineReturn;

struct LargeCorp : EngineReturn {
  explicit LargeCorp(const char* language = "0") {
    addPage("S342");
    values["Language"] = language;
    values["FYEnd"] = "2013.365";
    num("T2_1", "PrintT2", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    if (*v) given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

// Line 120 is 5,000,000, the allocation of schedule 343 when there is one, or nothing from
// 10,000,000 of capital (the associated corporations' total when there is one); C never
// goes below 0. Without schedule 5 amounts line 130 is C.
TEST(Schedule342, CapitalDeduction) {
  struct Case {
    const char *a, *associates, *allocated, *line120, *c;
  };
  const Case cases[] = {
      {"8000000", "", "", "5000000", "3000000"},
      {"10000000", "", "", "0", "10000000"},
      {"9999999.99", "", "", "5000000", "4999999.99"},
      {"3000000", "12000000", "", "0", "3000000"},
      {"3000000", "6000000", "2000000", "2000000", "1000000"},
      {"3000000", "", "0", "5000000", "0"},
      {"3000000", "", "-1000000", "-1000000", "4000000"},
      {"4000000", "", "", "5000000", "0"},
  };
  for (const char* language : {"0", "1"}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.a) + "/" + c.associates + "/" + c.allocated + " language " + language);
      LargeCorp r(language);
      r.num("SCH33_2", "S33Line500", c.a);
      r.num("AssociateWorkchart", "Associate_CumCapital", c.associates);
      r.num("S343", "S343Deduction", c.allocated);
      const bool french = *language == '1';
      EXPECT_EQ(r.number("S342", "S342AE"), c.a);
      EXPECT_EQ(r.number("S342", "S342Line120E"), c.line120);
      EXPECT_EQ(r.number("S342", "S342AF"), french ? c.a : "0");
      EXPECT_EQ(r.number("S342", "S342Line120F"), french ? c.line120 : "0");
      EXPECT_EQ(r.number("S342", "S342_12"), french ? "0" : c.c);
      EXPECT_EQ(r.number("S342", "S342_14"), french ? c.c : "0");
      EXPECT_EQ(r.number("S342", "S342_29"), c.c);
      EXPECT_EQ(r.number("S342", "S342Line130"), std::string(c.c) == "4999999.99" ? "5000000" : c.c);
    }
  }
}

// D and E from schedule 5 without the row "Outside"; F their average when both are above 0,
// else their sum; line 130 is C x F to the dollar.
TEST(Schedule342, AllocationToNovaScotia) {
  struct Case {
    const char *what, *w107, *w108, *w127, *w129, *r147, *r148, *r167, *r169;
    const char *d, *e, *f, *g;
  };
  const Case cases[] = {
      // D = 400 / 800, E = 600 / 1,000; F = 0.55; 3,000,000 x 0.55.
      {"both", "300", "100", "200", "1000", "600", "", "", "1000", "0.5", "0.6", "0.55", "1650000"},
      // E = 0: F is D, not half of it.
      {"wages only", "600", "", "", "1000", "", "", "", "1000", "0.6", "0", "0.6", "1800000"},
      // D = 1 / 3: F to six places, 0.333333; 3,000,000 x 0.333333 = 999,999.
      {"a third", "100", "", "", "300", "", "", "", "", "0.3333333333", "0", "0.333333", "999999"},
      {"no schedule 5", "", "", "", "", "", "", "", "", "0", "0", "0", "3000000"},
  };
  for (const char* language : {"0", "1"}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " language " + language);
      LargeCorp r(language);
      r.num("SCH33_2", "S33Line500", "8000000");
      r.num("S5", "S5Line107", c.w107);
      r.num("S5", "S5Line108", c.w108);
      r.num("S5", "S5Line127", c.w127);
      r.num("S5", "S5Line129", c.w129);
      r.num("S5", "S5Line147", c.r147);
      r.num("S5", "S5Line148", c.r148);
      r.num("S5", "S5Line167", c.r167);
      r.num("S5", "S5Line169", c.r169);
      const bool french = *language == '1';
      // D keeps every digit of the division (a third is 0.333…, not rounded).
      const std::string dGot = r.number("S342", french ? "S342_18" : "S342_16");
      if (std::string(c.d) == "0") EXPECT_EQ(dGot, "0");
      else EXPECT_EQ(dGot.rfind(c.d, 0), 0u) << dGot;
      EXPECT_EQ(r.number("S342", french ? "S342_16" : "S342_18"), "0");
      EXPECT_EQ(r.number("S342", french ? "S342_23" : "S342_21"), c.e);
      EXPECT_EQ(r.number("S342", french ? "S342_28" : "S342_26"), c.f);
      EXPECT_EQ(r.number("S342", french ? "S342_26" : "S342_28"), "0");
      EXPECT_EQ(r.number("S342", "S342_30"), c.f);
      EXPECT_EQ(r.number("S342", "S342Line130"), c.g);
    }
  }
}

// Line 150 of page 3 above 0 includes the schedule, brings in schedule 1 (page id 10) and
// prints the page with the return.
TEST(Schedule342, InclusionAndPrinting) {
  struct Case {
    const char *line150, *printT2;
    bool included, prints;
  };
  const Case cases[] = {{"100", "1", true, true}, {"100", "0", true, false}, {"0", "1", false, false},
                        {"-5", "1", false, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.line150);
    LargeCorp r;
    r.num("S342_3", "S342Line150", c.line150);
    r.num("T2_1", "PrintT2", c.printT2);
    EXPECT_EQ(r.read("S342", "IncludeS342")->boolValue(), c.included);
    EXPECT_EQ(r.read("S342", "S342_34")->boolValue(), c.prints);
    EXPECT_EQ(r.read("S342", "S342_32")->boolValue(), c.included);
    EXPECT_EQ(r.included.size(), c.included ? 1u : 0u);
    if (c.included && !r.included.empty()) {
      EXPECT_EQ(r.included[0], "S1");
    }
  }
  LargeCorp r;
  for (const char* marker : {"S342_1", "S342_2", "S342_3"}) EXPECT_EQ(r.number("S342", marker), "1");
  const auto& p = testing::builtPage("S342");
  EXPECT_EQ(p.page.PrintSelector, "S342_34");
  EXPECT_TRUE(p.tabStops().empty());
}

}  // namespace
}  // namespace ld::atlantictests
