// Schedule 19 over two copies, through the engine's script host: the row checks, line 300
// carried from copy to copy, the inclusion and print switches and the two error switches
// that the diagnostics read from the last copy.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::scheduletests {
namespace {

using testing::EngineReturn;

const char* P = "S19";

struct Schedule19 : EngineReturn {
  explicit Schedule19(int copies = 2) {
    values["FYEnd"] = "2013.365";
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    addPage(P, copies);
  }
  bool flag(const std::string& cell, int copy) { return read(P, cell, copy)->boolValue(); }
};

TEST(Schedule19, AnEmptyCopyOnlyLacksLine300) {
  Schedule19 r(1);
  EXPECT_FALSE(r.flag("IncludeT2S19", 0));
  EXPECT_FALSE(r.flag("S19_113", 0));
  EXPECT_FALSE(r.flag("S19Invalid", 0));
  EXPECT_TRUE(r.flag("S19BadPercentage", 0));
  EXPECT_FALSE(r.flag("S19_4", 0));
  EXPECT_FALSE(r.flag("S19_7", 0));
  EXPECT_EQ(r.number(P, "S19_1"), "0");
  EXPECT_EQ(r.number(P, "S19Page"), "1");
}

TEST(Schedule19, RowsAndRunningCellsAcrossCopies) {
  Schedule19 r;
  // Copy 1: a class with its percentage, a class without one, and line 300 of 60%.
  r.enterText(P, "NRShareholder1", "Class A common", 0);
  r.enter(P, "NRShare1", "0.123456789", 0);
  r.enterText(P, "NRShareholder2", "B", 0);
  r.enter(P, "S19_105", "0.6", 0);
  // Copy 2: a percentage without its class and line 300 of 40%.
  r.enter(P, "NRShare3", "0.25", 1);
  r.enter(P, "S19_105", "0.4", 1);
  EXPECT_TRUE(r.flag("S19_4", 0));
  EXPECT_EQ(r.number(P, "S19_2", 0), "1");
  EXPECT_EQ(r.number(P, "S19_1", 0), "1");
  EXPECT_FALSE(r.flag("S19_7", 0));
  EXPECT_TRUE(r.flag("S19_12", 0));   // a class without a percentage
  EXPECT_TRUE(r.flag("S19_17", 1));   // a percentage without a class
  EXPECT_FALSE(r.flag("S19_12", 1));  // an empty row
  EXPECT_EQ(r.number(P, "S19_8", 0), "0.12346");
  EXPECT_EQ(r.number(P, "S19Line300", 0), "0.6");
  EXPECT_EQ(r.number(P, "S19Line300", 1), "1");
  EXPECT_EQ(r.number(P, "S19_111", 1), "1");
  EXPECT_TRUE(r.flag("S19_108", 1));
  EXPECT_TRUE(r.flag("IncludeT2S19", 0));
  EXPECT_TRUE(r.flag("IncludeT2S19", 1));
  EXPECT_TRUE(r.flag("S19_113", 1));
  EXPECT_TRUE(r.flag("S19Invalid", 0));
  EXPECT_TRUE(r.flag("S19Invalid", 1));
  EXPECT_FALSE(r.flag("S19BadPercentage", 1));
  EXPECT_EQ(r.number(P, "S19Page", 1), "2");
  // The last copy answers for the form.
  EXPECT_TRUE(r.cellValue(P, "S19Invalid")->boolValue());

  // Both rows completed: no copy is invalid any more.
  r.enter(P, "NRShare2", "0.1", 0);
  r.enterText(P, "NRShareholder3", "Preferred", 1);
  EXPECT_FALSE(r.flag("S19Invalid", 0));
  EXPECT_FALSE(r.flag("S19Invalid", 1));
  // Above 100% on the first copy is an error from that copy on; exactly 100% is not.
  r.enter(P, "S19_105", "1.01", 0);
  EXPECT_TRUE(r.flag("S19BadPercentage", 0));
  EXPECT_TRUE(r.flag("S19BadPercentage", 1));
  r.enter(P, "S19_105", "1", 0);
  EXPECT_FALSE(r.flag("S19BadPercentage", 1));
}

TEST(Schedule19, SharesOnALaterCopyOnlyIncludeFromThere) {
  Schedule19 r;
  r.enterText(P, "NRShareholder1", "Common", 1);
  r.enter(P, "NRShare1", "0.5", 1);
  EXPECT_FALSE(r.flag("IncludeT2S19", 0));
  EXPECT_FALSE(r.flag("S19_113", 0));
  EXPECT_TRUE(r.flag("S19_113", 1));
  // A fiscal year ending before 2010 adds nothing to line 300.
  r.values["FYEnd"] = "2009.365";
  r.enter(P, "S19_105", "0.5", 1);
  EXPECT_EQ(r.number(P, "S19Line300", 1), "0");
  EXPECT_FALSE(r.flag("S19_108", 1));
  EXPECT_TRUE(r.flag("S19BadPercentage", 1));  // line 300 is blank on the first copy
}

}  // namespace
}  // namespace ld::scheduletests
