// The Alberta loss carry-back application over hand-worked returns: losses carried back to the
// three earlier years from the federal requests, retyped amounts counted as differences, the
// restricted farm and listed personal property losses on their copies, running totals read by
// the Alberta loss continuity pages, the capital loss rates, and what the page files and prints.
#include <gtest/gtest.h>

#include <string>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertasbd {
namespace {

using albertareturn::AlbertaReturn;

struct CarryBack : AlbertaReturn {
  explicit CarryBack(int copies = 1) {
    addPage("AT293", copies);
    period("2013.001", "2013.365", "365");
  }
};

// A non-capital loss of 50,000 of which 20,000 goes back to the first previous year and 5,000 of
// it against Part IV dividends to the third; the continuity page takes the total carried back.
TEST(AlbertaLossCarryBack, NonCapitalLossToEarlierYears) {
  CarryBack r;
  r.addPage("AT173");
  r.amount("S4", "S4Line110", "50000");
  r.amount("SCH4_2", "S4Line901", "20000");
  r.amount("SCH4_2", "S4Line913", "5000");
  EXPECT_EQ(r.at("AT293", "AT293_9"), "50000");
  EXPECT_EQ(r.at("AT293", "AT293_16"), "20000");
  EXPECT_EQ(r.at("AT293", "AT293_26"), "0");
  EXPECT_EQ(r.at("AT293", "AT293_36"), "5000");
  EXPECT_EQ(r.at("AT293", "AT293_43"), "25000");
  EXPECT_EQ(r.at("AT293", "AT293_47"), "25000");
  EXPECT_EQ(r.at("AT293", "ABNCLCB"), "25000");
  EXPECT_EQ(r.at("AT173", "AT173_45"), "25000");
  EXPECT_TRUE(r.on("AT293", "AT293_1"));
  EXPECT_EQ(r.at("AT293", "ABLCBDiffer"), "0");
  // The previous years end one, two and three years before 31 December 2013.
  r.values["FYEnd"] = "2013.365";
  EXPECT_EQ(r.at("AT293", "AT293_5"), "2013.365");
  EXPECT_EQ(r.at("AT293", "AT293_14"), "2012.366");
  EXPECT_EQ(r.at("AT293", "AT293_24"), "2011.365");
  EXPECT_EQ(r.at("AT293", "AT293_34"), "2010.365");
  // Retyping the federal figure counts nothing; another figure counts, and may exceed the loss.
  r.enter("AT293", "AT293_16", "20000");
  EXPECT_EQ(r.at("AT293", "ABLCBDiffer"), "0");
  r.enter("AT293", "AT293_26", "50000");
  EXPECT_TRUE(r.on("AT293", "AT293_90"));
  EXPECT_EQ(r.at("AT293", "AT293_94"), "1");
  EXPECT_EQ(r.at("AT293", "ABLCBDiffer"), "1");
  EXPECT_EQ(r.at("AT293", "AT293_47"), "-25000");
}

// Both a restricted farm loss and a listed personal property loss: one on each copy, each
// with its own running total.
TEST(AlbertaLossCarryBack, FarmAndPersonalPropertyCopies) {
  CarryBack r(3);
  r.amount("S4_4", "S4Line410", "8000");
  r.amount("Sch4_5", "S4Line510", "3000");
  r.amount("Sch4_5", "S4Line941", "2000");
  r.amount("Sch4_5", "S4Line962", "700");
  r.amount("S4_4", "S4Line921", "400");
  r.flag("AT1_1", "PrintAT1", true);
  EXPECT_EQ(r.at("AT293", "AT1S10PageNo", 0), "1");
  EXPECT_TRUE(r.on("AT293", "AT293_7", 0));
  EXPECT_FALSE(r.on("AT293", "AT293_8", 0));
  EXPECT_EQ(r.at("AT293", "AT293_11", 0), "8000");
  EXPECT_EQ(r.at("AT293", "AT293_18", 0), "2000");
  EXPECT_EQ(r.at("AT293", "AT293_28", 0), "0");
  EXPECT_EQ(r.at("AT293", "AT1S10PageNo", 1), "2");
  EXPECT_FALSE(r.on("AT293", "AT293_7", 1));
  EXPECT_TRUE(r.on("AT293", "AT293_8", 1));
  EXPECT_EQ(r.at("AT293", "AT293_11", 1), "3000");
  EXPECT_EQ(r.at("AT293", "AT293_28", 1), "700");
  EXPECT_EQ(r.at("AT293", "AT293_17", 1), "400");
  // Each copy adds its own: the farm loss of 400 is requested on every copy.
  EXPECT_EQ(r.at("AT293", "ABRFLCB", 2), "2000");
  EXPECT_EQ(r.at("AT293", "ABLPPCB", 2), "1400");
  EXPECT_EQ(r.at("AT293", "ABFLCB", 2), "1200");
  EXPECT_TRUE(r.on("AT293", "AT293_69", 0));
  EXPECT_TRUE(r.on("AT293", "AT293_69", 1));
  EXPECT_FALSE(r.on("AT293", "AT293_69", 2));  // only the first two copies print
}

struct CapitalCase {
  const char* what;
  bool continuity;
  const char *yearLoss, *rate, *current, *rateFiled, *applied;
};

// The capital loss: the year's Alberta loss from the continuity page when it is in the return,
// at most the 10,000 - (4,000 + 0 + 1,000) = 5,000 left (earlier years' losses are not the
// year's), else the federal line 210; 2,000 carried back.
TEST(AlbertaLossCarryBack, CapitalLossAndRates) {
  const CapitalCase cases[] = {
      {"continuity page", true, "3000", "0.5", "3000", "0.5", "1000"},
      {"year's loss above what is left", true, "8000", "0.5", "5000", "0.5", "1000"},
      {"federal line", false, "", "0.5", "9000", "0.5", "1000"},
      {"rate above 1", true, "3000", "1.5", "3000", "1", "3000"},
      {"no rate", false, "", "", "9000", "0", "0"},
  };
  for (const CapitalCase& c : cases) {
    SCOPED_TRACE(c.what);
    CarryBack r;
    r.amount("SCH4_2", "S4Line210", "9000");
    r.amount("SCH4_3", "S4Line951", "2000");
    if (c.continuity) {
      r.amount("AT173", "AT173_34", "10000");
      r.amount("AT173", "AT173_29", c.yearLoss);
      r.amount("AT173", "AT21Line061", "4000");
      r.amount("AT173", "AT173_40", "1000");
    }
    if (*c.rate) r.enter("AT293", "AT293_19", c.rate);
    EXPECT_EQ(r.at("AT293", "AT293_12"), c.current);
    EXPECT_EQ(r.at("AT293", "AT293_20"), "2000");
    EXPECT_EQ(r.at("AT293", "AT293_21"), c.rateFiled);
    EXPECT_EQ(r.at("AT293", "AT293_22"), c.applied);
    EXPECT_EQ(r.at("AT293", "ABCLCB"), "2000");
  }
  CarryBack spent;  // more applied than available leaves nothing
  spent.amount("AT173", "AT173_34", "3000");
  spent.amount("AT173", "AT173_29", "3000");
  spent.amount("AT173", "AT21Line061", "4000");
  EXPECT_EQ(spent.at("AT293", "AT293_12"), "0");
}

// Line 090, the contact and address from AT1 page 1, and the missing-information flag.
TEST(AlbertaLossCarryBack, CurrencyContactAndMandatoryItems) {
  CarryBack r;
  EXPECT_FALSE(r.on("AT293", "At1Line90Yes"));
  EXPECT_TRUE(r.on("AT293", "At1Line90No"));
  EXPECT_EQ(r.at("AT293", "AT293Line90"), "2");
  EXPECT_TRUE(r.on("AT293", "ABS10Mandatories"));
  r.amount("AT1_1", "Line041A", "2");
  r.text("AT1_1", "Line025A", "Pat Doe");
  r.text("AT1_1", "APhone", "(403) 555-1212");
  r.text("AT1_1", "Line012A", "1 Main St");
  r.text("AT1_1", "Line014A", "Calgary");
  r.text("AT1_1", "Line015A", "AB Alberta");
  r.text("AT1_1", "Line017A", "T2P1A1");
  r.forceExecution();
  EXPECT_TRUE(r.on("AT293", "At1Line90Yes"));
  EXPECT_EQ(r.at("AT293", "AT293Line90"), "1");
  EXPECT_EQ(r.str("AT293", "AT293_51"), "Pat Doe");
  EXPECT_EQ(r.str("AT293", "AT293_53"), "4035551212");
  EXPECT_EQ(r.str("AT293", "AT293_58"), "1 Main St");
  EXPECT_EQ(r.str("AT293", "AT293_62"), "AB");
  EXPECT_FALSE(r.on("AT293", "ABS10Mandatories"));
  // Another address on AT1 page 1 replaces all six lines, the empty ones too.
  r.text("AT1_1", "AAA2", "PO Box 9");
  r.forceExecution();
  EXPECT_EQ(r.str("AT293", "AT293_58"), "PO Box 9");
  EXPECT_EQ(r.str("AT293", "AT293_60"), "");
  EXPECT_TRUE(r.on("AT293", "ABS10Mandatories"));
}

}  // namespace
}  // namespace ld::albertasbd
