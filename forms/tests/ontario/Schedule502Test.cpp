// Schedule 502 run through the engine's script host, with figures worked out by hand: the
// adjusted profits, the least of the three amounts scaled to Ontario, the two rate shares
// rounded each, Parts 3 and 4, and the print switch.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariotests {
namespace {

using testing::EngineReturn;

struct ManufacturingCredit : EngineReturn {
  ManufacturingCredit(const char* start = "2013.001", const char* end = "2013.365") {
    for (auto p : {"S502", "S502_2", "S502_3"}) addPage(p);
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = "365";
    num("T2_1", "ONHarmonized", "1");
    num("T2_1", "PrintT2", "1");
    // A corporation that is not a small manufacturer: adjusted business income 500,000, of
    // which 400,000 are federal M&P profits; taxable income 1,000,000, 800,000 of it in Ontario.
    num("S27_2", "ADJUBI", "500000");
    num("S27_4", "S27Line200", "400000");
    num("T2_3", "Line360", "1000000");
    num("T2_3", "TaxableIncome", "1000000");
    num("S5", "CdnTaxableIncome", "1000000");
    num("S500", "S500LineB", "800000");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

// Line 050 = 500,000; line 075 = 400,000 (no Part 3 or 4); no small business income, so B =
// 400,000 and C = 1,000,000; the least is 400,000, x 0.8 = 320,000 (D); 1.5 % = 4,800.
TEST(Schedule502, CreditOfAYearAfterJune2011) {
  ManufacturingCredit r;
  EXPECT_EQ(r.number("S502", "S502Line025"), "500000");
  EXPECT_EQ(r.number("S502", "S502Line050"), "500000");
  EXPECT_EQ(r.number("S502_2", "S502Line075"), "400000");
  EXPECT_EQ(r.number("S502_2", "S502_2_8"), "400000");
  EXPECT_EQ(r.number("S502_2", "S502_2_18"), "1000000");
  EXPECT_EQ(r.number("S502_2", "S502_2_19"), "400000");
  EXPECT_EQ(r.number("S502_2", "S502_2_20"), "0.8");
  EXPECT_EQ(r.number("S502_2", "S502_2_23"), "320000");
  EXPECT_EQ(r.number("S502_2", "S502_2_25"), "0");
  EXPECT_EQ(r.number("S502_2", "S502_2_28"), "4800");
  EXPECT_EQ(r.number("S502_2", "S502LineH"), "4800");
  EXPECT_TRUE(r.read("S502", "PrintS502")->boolValue());
  EXPECT_EQ(r.number("S502_3", "S502_3_19"), "1");
  EXPECT_EQ(r.read("S502", "S502_2")->stringValue(), "502*55*1");
  EXPECT_EQ(r.read("S502", "S502_6")->stringValue(), "");

  // Small business income of 150,000, aggregate investment income of 100,000 and 100,000 of
  // taxable income earned outside Canada: B = 250,000; C = 1,000,000 - (150,000 + 100,000 +
  // 100,000) = 650,000; the least is 250,000, D = 200,000, credit 3,000.
  r.num("S500_2", "S500_3_15", "150000");
  r.num("T2_6", "Line440", "100000");
  r.num("S5", "CdnTaxableIncome", "900000");
  r.num("S500", "S500LineB", "720000");
  r.forceExecution();
  EXPECT_EQ(r.number("S502_2", "S502_2_12"), "100000");
  EXPECT_EQ(r.number("S502_2", "S502_2_17"), "650000");
  EXPECT_EQ(r.number("S502_2", "S502_2_19"), "250000");
  EXPECT_EQ(r.number("S502_2", "S502_2_23"), "200000");
  EXPECT_EQ(r.number("S502_2", "S502LineH"), "3000");
}

// A 2011 year: 2 % x 181 / 365 x 320,000 = 3,173.70 -> 3,174 and 1.5 % x 184 / 365 x 320,000 =
// 2,419.73 -> 2,420, 5,594 in all. A year ending before July 2011 takes the 2 % share alone.
TEST(Schedule502, SharesOfAYearSpanningJuly2011) {
  ManufacturingCredit r("2011.001", "2011.365");
  EXPECT_EQ(r.number("S502_2", "S502_2_24"), "181");
  EXPECT_EQ(r.number("S502_2", "S502_2_27"), "184");
  EXPECT_EQ(r.number("S502_2", "S502_2_25"), "3174");
  EXPECT_EQ(r.number("S502_2", "S502_2_28"), "2420");
  EXPECT_EQ(r.number("S502_2", "S502LineH"), "5594");
  ManufacturingCredit e("2010.182", "2011.181");
  EXPECT_EQ(e.number("S502_2", "S502LineH"), "6400");
}

// A small manufacturer takes line 050 whatever the federal profits; resources above the
// profits leave line 050 at 0; an unharmonized return shows the note and files nothing.
TEST(Schedule502, SmallManufacturerResourcesAndSwitch) {
  ManufacturingCredit r;
  r.num("S27", "MPPDSmallEligible", "1");
  r.num("S27", "S27Line100", "200000");
  r.num("S27_2", "ADJUBI", "0");
  r.num("S504", "S504Line100", "10000");
  r.forceExecution();
  EXPECT_EQ(r.number("S502", "S502_9"), "210000");
  EXPECT_EQ(r.number("S502_2", "S502Line075"), "210000");
  r.num("S504", "S504Line105", "250000");
  r.forceExecution();
  EXPECT_EQ(r.number("S502", "S502Line050"), "0");
  EXPECT_EQ(r.number("S502_2", "S502LineH"), "0");
  EXPECT_FALSE(r.read("S502", "PrintS502")->boolValue());

  for (const char* language : {"0", "1"}) {
    ManufacturingCredit off;
    off.values["Language"] = language;
    off.num("T2_1", "ONHarmonized", "0");
    EXPECT_EQ(off.read("S502", "S502_6")->stringValue(), std::string(language) == "0"
                                                             ? "Not used for fiscal years ending before 2009"
                                                             : "Non utilisé pour les exercices se terminant avant 2009");
    EXPECT_EQ(off.number("S502", "S502_1"), "0");
    EXPECT_EQ(off.read("S502", "S502_2")->stringValue(), "");
    EXPECT_FALSE(off.read("S502", "PrintS502")->boolValue());
  }
}

// Part 3: 300,000 x (60,000 + 40,000) / (100,000 + 100,000) = 150,000; nothing at 250,000 or
// with no capital and labour. Part 4 counts line 175 only while it applies.
TEST(Schedule502, PartsThreeAndFour) {
  ManufacturingCredit r;
  r.num("S27_2", "ADJUBI", "300000");
  r.num("S27_2", "Capital", "100000");
  r.num("S27_2", "MPCapital", "60000");
  r.num("S27_3", "Labour", "100000");
  r.num("S27_3", "MPLabour", "40000");
  r.enter("S502_3", "S502Line175", "5000");
  EXPECT_EQ(r.number("S502_3", "S502Line150"), "0");
  EXPECT_EQ(r.number("S502_3", "S502LineI"), "0");
  EXPECT_EQ(r.number("S502_3", "S502_3_10"), "0");
  r.enter("S502_3", "S502_3_1", TaxValue::initTrue());
  EXPECT_EQ(r.number("S502_3", "S502Line100"), "300000");
  EXPECT_EQ(r.number("S502_3", "S502Line150"), "150000");
  EXPECT_EQ(r.number("S502_2", "S502_2_3"), "150000");
  EXPECT_EQ(r.number("S502_2", "S502Line075"), "550000");
  r.enter("S502_3", "S502Mining", TaxValue::initTrue());
  EXPECT_EQ(r.number("S502_3", "S502_3_10"), "5000");
  EXPECT_EQ(r.number("S502_3", "S502LineI"), "155000");

  r.num("S27_2", "ADJUBI", "250000");
  r.forceExecution();
  EXPECT_EQ(r.number("S502_3", "S502Line100"), "0");
  EXPECT_EQ(r.number("S502_3", "S502Line110"), "100000");
  EXPECT_EQ(r.number("S502_3", "S502Line150"), "0");
}

}  // namespace
}  // namespace ld::ontariotests
