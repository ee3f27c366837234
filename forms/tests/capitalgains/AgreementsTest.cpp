// Schedules 61 and 62 (forms T1145 and T1146) through the engine's script host: the amounts
// agreed, the parties by business number, the yes/no pairs and what counts as filed.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::capitalgainstests {
namespace {

using testing::EngineReturn;

struct Agreements : EngineReturn {
  Agreements() {
    addPage("S61", 2);
    addPage("S62", 2);
    addPage("S62_2", 2);
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
    texts["BN"] = "123456789RC0001";
  }
  bool flag(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->boolValue();
  }
};

TEST(Agreements, Schedule61AmountsAndTransferee) {
  Agreements a;
  EXPECT_FALSE(a.flag("S61", "IncludeS61"));
  EXPECT_TRUE(a.flag("S61", "S61_6"));  // a new copy answers No to line 025 and 030
  EXPECT_FALSE(a.flag("S61", "S61_7"));
  EXPECT_TRUE(a.flag("S61", "S61_8"));
  a.enter("S61", "S61Line015", "100");
  a.enter("S61", "S61Line020", "-100");
  EXPECT_EQ(a.number("S61", "S61_2"), "0");
  EXPECT_FALSE(a.flag("S61", "IncludeS61"));
  a.enter("S61", "S61Line020", "250");
  EXPECT_EQ(a.number("S61", "S61_2"), "350");
  EXPECT_TRUE(a.flag("S61", "IncludeS61"));
  EXPECT_EQ(a.number("S61", "S61_1"), "1");
  EXPECT_TRUE(a.flag("S61", "S61_35"));
  EXPECT_FALSE(a.flag("S61", "IncludeS61", 1));  // each copy on its own
  a.enter("S61", "S61_10", "2012");
  EXPECT_TRUE(a.flag("S61", "S61_7"));
  EXPECT_FALSE(a.flag("S61", "S61_8"));
  EXPECT_TRUE(a.flag("S61", "S61_6"));  // the other pair stays as it was
  struct Case {
    const char* typed;
    bool transferee;
  };
  for (const Case& c : {Case{"123 456 789 RC 0001", true}, Case{"987654321RC0001", false}, Case{"", false}}) {
    a.enterText("S61", "S61_24", c.typed);
    EXPECT_EQ(a.flag("S61", "S61Transferee"), c.transferee) << c.typed;
  }
  EXPECT_EQ(a.read("S61", "S61_26")->stringValue(), "");
  a.enterText("S61", "S61_13", "123 456 789 RC 0001");
  EXPECT_EQ(a.read("S61", "S61_15")->stringValue(), "123456789RC0001");
}

// The chain of page 2: 114 = 800, ratio 300 / 600 = 0.5, 102 = 800 / 0.5 = 1,600, 104 is the
// smaller of 2,000 and 1,600, 106 the smaller of 1,500 and 1,600; page 1 takes 1,500 as 010
// and 1,500 - 400 = 1,100 as 015.
TEST(Agreements, Schedule62LineChain) {
  Agreements a;
  a.enter("S62_2", "S62_2_2", "1000");
  a.enter("S62_2", "S62_2_3", "200");
  a.enter("S62_2", "S62_2_5", "300");
  a.enter("S62_2", "S62_2_8", "600");
  a.enter("S62_2", "S62_2_1", "2000");
  a.enter("S62_2", "S62Line106Xfer", "1500");
  a.enter("S62", "S62Line020", "400");
  EXPECT_EQ(a.number("S62_2", "S62_2_4"), "800");
  EXPECT_EQ(a.number("S62_2", "S62_2_11"), "0.5");
  EXPECT_EQ(a.number("S62_2", "S62_2_13"), "1600");
  EXPECT_EQ(a.number("S62_2", "S62Line104"), "1600");
  EXPECT_EQ(a.number("S62_2", "S62Line106"), "1500");
  EXPECT_EQ(a.number("S62", "S62Line010"), "1500");
  EXPECT_EQ(a.number("S62", "S62Line015"), "1100");
  EXPECT_TRUE(a.flag("S62", "IncludeS62"));
  EXPECT_EQ(a.number("S62", "S62Line010", 1), "0");  // the second copy reads its own page 2
  // No denominator: no quotient, line 106 at most 0, not filed. Line 020 above 010: 015 is 0.
  a.enter("S62_2", "S62_2_8", "0");
  EXPECT_EQ(a.number("S62_2", "S62_2_11"), "0");
  EXPECT_EQ(a.number("S62_2", "S62Line106"), "0");
  EXPECT_EQ(a.number("S62", "S62Line015"), "0");
  EXPECT_FALSE(a.flag("S62", "IncludeS62"));
  EXPECT_FALSE(a.flag("S62", "S62_35"));
  // Both parties blank and no business number on the return: blank texts are equal.
  a.texts["BN"] = "";
  a.forceExecution();
  EXPECT_TRUE(a.flag("S62", "S62Transferor"));
  EXPECT_TRUE(a.flag("S62", "S62Transferee"));
  a.texts["BN"] = "123456789RC0001";
  a.enterText("S62", "S62_13", "123456789 RC0002");
  EXPECT_TRUE(a.flag("S62", "S62Transferor"));
  EXPECT_FALSE(a.flag("S62", "S62Transferee"));
}

}  // namespace
}  // namespace ld::capitalgainstests
