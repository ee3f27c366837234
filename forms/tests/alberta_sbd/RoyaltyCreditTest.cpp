// The Alberta royalty tax credit over hand-worked returns: the Crown royalty shelter, prorated or
// allocated among associated corporations, the quarterly specified rates by the days of the
// taxation year, the credit and what is left after the instalments.
#include <gtest/gtest.h>

#include <string>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertasbd {
namespace {

using albertareturn::AlbertaReturn;

struct Royalty : AlbertaReturn {
  Royalty() {
    addPage("AT1_1");
    addPage("AT1_2");
    addPage("AT4");
  }
};

struct RateCase {
  const char *what, *start, *end, *days, *leap;
  const char *firstRate, *secondRate, *lastRate, *weighted, *credit;
};

// 500,000 of Crown royalty against the shelter of 2,000,000 for a full year: the credit is
// 500,000 x the rate.
TEST(AlbertaRoyaltyCredit, WeightedRateByQuarter) {
  const RateCase cases[] = {
      // The rates end with 2010: nothing for 2013.
      {"2013", "2013.001", "2013.365", "365", "0", "0", "0", "0", "0", "0"},
      {"2005", "2005.001", "2005.365", "365", "0", "0.25", "0.25", "0.25", "0.25", "125000"},
      {"2000", "2000.001", "2000.366", "366", "1", "0.284", "0.25", "0.25", "", ""},
      {"2010", "2010.001", "2010.365", "365", "0", "0.25", "0.25", "0", "", ""},
      // 10 April to 20 May 2005 lies inside the second quarter: its 41 days carry the quarter's
      // rate and no more; the shelter is 2,000,000 x 41 / 365 = 224,658, the credit 56,164.5.
      {"inside one quarter", "2005.100", "2005.140", "41", "0", "0.25", "0.25", "0.25", "0.25", "56165"},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.what);
    Royalty r;
    r.period(c.start, c.end, c.days);
    r.values["bFYisLeap"] = c.leap;
    r.amount("AT196", "AT7Line003", "500000");
    EXPECT_EQ(r.at("AT4", "AT4_15"), c.firstRate);
    EXPECT_EQ(r.at("AT4", "AT4_21"), c.secondRate);
    EXPECT_EQ(r.at("AT4", "AT4_58"), c.lastRate);
    if (*c.weighted) {
      EXPECT_EQ(r.at("AT4", "WARate"), c.weighted);
      EXPECT_EQ(r.at("AT4", "AT6Line10"), c.credit);
      EXPECT_EQ(r.at("AT1_2", "Line83A"), c.credit);
      EXPECT_EQ(r.on("AT4", "AT4_1"), std::string(c.credit) != "0");
    }
  }
  Royalty inside;
  inside.period("2005.100", "2005.140", "41");
  EXPECT_EQ(inside.at("AT4", "AT4_20"), "41");
  EXPECT_EQ(inside.at("AT4", "AT4_63"), "41");
}

// Line 004 from schedule 7, the shelter by days, instalments against the credit, printing.
TEST(AlbertaRoyaltyCredit, RoyaltyShelterAndBalance) {
  Royalty r;
  r.period("2005.001", "2005.100", "100");
  r.amount("AT196", "AT7Line003", "900000");
  r.amount("AT196", "AT7Line033", "100000");
  r.amount("AT196_2", "AT7Line095", "50000");
  r.amount("AT196_2", "AT7Line097", "20000");
  r.flag("AT1_1", "PrintAT1", true);
  EXPECT_EQ(r.at("AT4", "AT6Line004"), "970000");
  EXPECT_EQ(r.at("AT4", "AT4_5"), "100");
  // 2,000,000 x 100 / 365 = 547,945.2
  EXPECT_EQ(r.at("AT4", "AT6Line006"), "547945");
  EXPECT_EQ(r.at("AT4", "AT4_8"), "547945");
  EXPECT_FALSE(r.on("AT4", "AT4_2"));
  EXPECT_TRUE(r.on("AT4", "AT4_3"));
  EXPECT_TRUE(r.on("AT4", "AT4_65"));
  r.enter("AT4", "AT6Line12", "200000");
  // 547,945 x 0.25 = 136,986.25
  EXPECT_EQ(r.at("AT4", "AT6Line10"), "136986");
  EXPECT_EQ(r.at("AT4", "AT4_12"), "-63014");
  EXPECT_EQ(r.at("AT1_2", "AT1_2_43"), "200000");

  Royalty none;
  none.period("2013.001", "2013.365", "366");
  none.flag("AT1_1", "PrintAT1", true);
  EXPECT_EQ(none.at("AT4", "AT6Line006"), "2000000");
  EXPECT_FALSE(none.on("AT4", "AT4_65"));
}

// The associates' agreement: the aggregate by the longest year, the filer's rows by its account
// number, totals running on over copies, and page 1's shelter from the last copy.
TEST(AlbertaRoyaltyCredit, AssociatesShareTheShelter) {
  Royalty r;
  r.addPage("AT4_2", 2);
  r.period("2005.001", "2005.365", "365");
  r.texts["AlbertaCAN"] = "123456789";
  r.texts["CompanyName"] = "Filer Ltd";
  r.amount("AT196", "AT7Line003", "500000");
  r.enter("AT4_2", "AT4_2_2", "2004.366");
  r.enter("AT4_2", "AT4_2_3", "2005.365");
  EXPECT_EQ(r.at("AT4_2", "AT4_2_4"), "365");  // 366 days, capped
  EXPECT_EQ(r.at("AT4_2", "CRSAggregate"), "2000000");
  EXPECT_EQ(r.str("AT4_2", "RTCAssociate1"), "Filer Ltd");
  EXPECT_EQ(r.str("AT4_2", "RTCCAN1"), "123456789");
  EXPECT_EQ(r.str("AT4_2", "RTCAssociate1", 1), "");
  r.enter("AT4_2", "AT4_2_10", "120000");
  r.enterText("AT4_2", "RTCAssociate2", "Sister Ltd");
  r.enterText("AT4_2", "RTCCAN2", "987654321");
  r.enter("AT4_2", "AT4_2_15", "1800000");
  r.enterText("AT4_2", "RTCCAN4", "123456789");
  r.enter("AT4_2", "AT4_2_25", "30000");
  r.enterText("AT4_2", "RTCCAN5", "123 456 789");  // not the same text
  r.enter("AT4_2", "AT4_2_30", "1000");
  r.enter("AT4_2", "AT4_2_35", "500");  // no account number
  r.enter("AT4_2", "AT4_2_10", "50000", 1);
  r.enterText("AT4_2", "RTCCAN1", "123456789", 1);
  r.enterText("AT4_2", "RTCAssociate1", "Filer Ltd", 1);  // page 1 asks the last copy
  EXPECT_EQ(r.at("AT4_2", "AllocatedRTC", 0), "150000");
  EXPECT_EQ(r.at("AT4_2", "AllocatedRTC", 1), "200000");
  EXPECT_EQ(r.at("AT4_2", "AT4_2_68", 0), "1951500");
  EXPECT_EQ(r.at("AT4_2", "AllocatedCRS", 1), "2001500");
  EXPECT_EQ(r.at("AT4_2", "AT4_2_7", 1), "13");
  EXPECT_EQ(r.at("AT4_2", "nCRSPartners", 1), "24");
  EXPECT_TRUE(r.on("AT4", "AT4_2"));
  EXPECT_EQ(r.at("AT4", "AT6Line006"), "200000");
  EXPECT_EQ(r.at("AT4", "AT6Line10"), "50000");

  // Associates named on the first copy only: the empty last copy leaves the corporation
  // associated, its shelter the 120,000 allocated to it.
  Royalty extra;
  extra.addPage("AT4_2", 2);
  extra.period("2005.001", "2005.365", "365");
  extra.texts["AlbertaCAN"] = "123456789";
  extra.texts["CompanyName"] = "Filer Ltd";
  extra.enter("AT4_2", "AT4_2_10", "120000");
  extra.enterText("AT4_2", "RTCAssociate2", "Sister Ltd");
  EXPECT_EQ(extra.str("AT4_2", "RTCAssociate1", 1), "");
  EXPECT_TRUE(extra.on("AT4", "AT4_2"));
  EXPECT_FALSE(extra.on("AT4", "AT4_3"));
  EXPECT_EQ(extra.at("AT4", "AT6Line006"), "120000");

  // Without an Alberta account number no row is the filer's, not even the empty ones.
  Royalty blank;
  blank.addPage("AT4_2");
  blank.enterText("AT4_2", "RTCAssociate2", "Sister Ltd");
  blank.enter("AT4_2", "AT4_2_15", "700");
  EXPECT_EQ(blank.at("AT4_2", "AllocatedRTC"), "0");
}

}  // namespace
}  // namespace ld::albertasbd
