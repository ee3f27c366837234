// Schedule 54 (low rate income pool) through the engine's script host: lines 100 to 190, the
// rows of part 2 and their checks, page 2's line 590, and parts 4 to 6 over their copies,
// worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules54_550tests {
namespace {

TaxValuePtr amount(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }

struct Schedule54 : testing::EngineReturn {
  // Only the last three pages are repeated; the first two exist once whatever the number of
  // copies.
  explicit Schedule54(int copies = 1) {
    texts = {{"fFYEnd", "2013 12 31"}};
    given("T2_1", "PrintT2", amount("1"));
    for (const char* p : {"S54", "S54_2"}) addPage(p);
    for (const char* p : {"S54_3", "S54_4", "S54_5"}) addPage(p, copies);
  }
  ::testing::AssertionResult is(const std::string& page, const std::string& cell, const std::string& want,
                                int copy = 0) {
    const std::string got = number(page, cell, copy);
    // Compares as decimals, not as text, so a different number of decimals in the two strings
    // doesn't fail the check. The message shows the text as read.
    if (Decimal::parse(got) == Decimal::parse(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << page << "." << cell << " is " << got << ", expected " << want;
  }
  bool truth(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->boolValue();
  }
};

TEST(Schedule54, LinesOneHundredToOneNinety) {
  struct Case {
    const char *l100, *l120, *l140, *rdtoh, *sub, *l150, *l160, *l190;
  };
  const Case cases[] = {
      {"0", "600", "400", "25", "1000", "800", "100", "900"},
      {"5000", "0", "0", "0", "0", "0", "0", "5000"},
      {"0", "1001", "0", "0", "1001", "801", "0", "801"},  // 800.8 rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.l100) + "/" + c.l120);
    Schedule54 r;
    r.enter("S54", "S54Line100", c.l100);
    r.enter("S54", "S54Line120", c.l120);
    r.enter("S54", "S54Line140", c.l140);
    r.enter("S54", "S54_12", c.rdtoh);
    EXPECT_TRUE(r.is("S54", "S54_10", c.sub));
    EXPECT_TRUE(r.is("S54", "S54Line150", c.l150));
    EXPECT_TRUE(r.is("S54", "S54Line160", c.l160));
    EXPECT_TRUE(r.is("S54", "S54Line190", c.l190));
    EXPECT_TRUE(r.is("S54_2", "S54_2_1", c.l190));
    EXPECT_TRUE(r.truth("S54", "IncludeS54"));
    EXPECT_TRUE(r.truth("S54", "PrintS54"));
  }
}

// Line 190 of 1,000; row 1 dated with 210 = 100, 240 = 300, 270 = 500; row 2 dated with
// 240 = 700 and 270 = 100.
TEST(Schedule54, PartTwoRowsCarryColumn280Down) {
  Schedule54 r;
  r.enter("S54", "S54Line100", "1000");
  r.enter("S54", "S54_16", "2013.100");
  r.enter("S54", "S54_17", "100");
  r.enter("S54", "S54_20", "300");
  r.enter("S54", "S54_64", "500");
  // Row 1: 1,000 + 100 = 1,100, less 300 leaves 800. Column 280 is 500, the smaller of that 800
  // and the 500 in column 270.
  EXPECT_TRUE(r.is("S54", "S54_19", "1100"));
  EXPECT_TRUE(r.is("S54", "S54_63", "800"));
  EXPECT_TRUE(r.is("S54", "S54_65", "500"));
  EXPECT_TRUE(r.is("S54", "S54LineA", "500"));
  EXPECT_TRUE(r.is("S54", "S54_70", "500"));  // row 2 undated: row 1's column 280
  r.enter("S54", "S54_24", "2013.200");
  r.enter("S54", "S54_28", "700");
  r.enter("S54", "S54_68", "100");
  EXPECT_TRUE(r.is("S54", "S54_27", "1000"));
  EXPECT_TRUE(r.is("S54", "S54_29", "500"));
  EXPECT_TRUE(r.is("S54", "S54_67", "-200"));  // not floored below row 1
  EXPECT_TRUE(r.is("S54", "S54_69", "0"));
  EXPECT_TRUE(r.is("S54", "S54LineA", "500"));
  EXPECT_TRUE(r.is("S54", "S54_70", "0"));
  EXPECT_TRUE(r.is("S54", "S54_97", "500"));   // filing copies
  EXPECT_TRUE(r.is("S54", "S54_99", "2013.200"));
  EXPECT_TRUE(r.truth("S54", "S54_88"));
  EXPECT_FALSE(r.truth("S54", "S54_108"));
  // Page 2: 1,000 + 0 less amount A of 500.
  EXPECT_TRUE(r.is("S54_2", "S54Line590", "500"));
  r.enter("S54_2", "S54Line540", "800");
  EXPECT_TRUE(r.is("S54_2", "S54Line590", "0"));  // never negative
  EXPECT_TRUE(r.is("S54", "S54_139", "800"));
  EXPECT_TRUE(r.is("S54", "S54_140", "0"));
}

TEST(Schedule54, RowCheckFlagsAHalfFilledRow) {
  struct Case {
    const char* what;
    const char *date, *cell, *value;
    bool check;
  };
  // The check holds when exactly one of date and amount is filled. An entered 0 counts as blank,
  // for the date as well as for the amounts, and the cases use three different cells to show that
  // more than one column counts as the amount.
  const Case cases[] = {
      {"nothing", "0", "S54_34", "0", false},       {"a date alone", "2013.050", "S54_34", "0", true},
      {"an amount alone", "0", "S54_37", "10", true}, {"both", "2013.050", "S54_72", "10", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule54 r;
    r.enter("S54", "S54_33", c.date);
    r.enter("S54", c.cell, c.value);
    EXPECT_EQ(r.truth("S54", "S54_41"), c.check);
  }
  Schedule54 r;
  r.enter("S54", "S54_21", "50");  // column 250 of row 1 is not tested but counts as data
  EXPECT_FALSE(r.truth("S54", "S54_23"));
  EXPECT_TRUE(r.truth("S54", "IncludeS54"));
  // With no entries the schedule is neither included nor printed, though the year-end date is
  // still filled in.
  Schedule54 empty;
  EXPECT_FALSE(empty.truth("S54", "IncludeS54"));
  EXPECT_FALSE(empty.truth("S54", "PrintS54"));
  EXPECT_TRUE(empty.is("S54", "S54_85", "3"));
  EXPECT_EQ(empty.read("S54", "S54_4")->stringValue(), "20131231");
}

TEST(Schedule54, PartsFourToSixOverTheirCopies) {
  Schedule54 r(3);
  const char* const extra[] = {"100", "200", "300"};
  for (int copy = 0; copy < 3; ++copy) r.enter("S54_4", "S54_4_34", extra[copy], copy);
  // Each copy adds its own amount to the total of the copies before it: 100, 100 + 200, 300 + 300.
  EXPECT_TRUE(r.is("S54_4", "S54LineTPart5", "100", 0));
  EXPECT_TRUE(r.is("S54_4", "S54LineTPart5", "300", 1));
  EXPECT_TRUE(r.is("S54_4", "S54LineTPart5", "600", 2));
  // Changing the first copy must reach the last one: 150 + 200 + 300 = 650.
  r.enter("S54_4", "S54_4_34", "150", 0);
  EXPECT_TRUE(r.is("S54_4", "S54LineTPart5", "650", 2));

  // One copy of part 4: 1,000 + 200 + (500 of additions less 800 of deductions, at least 0),
  // less reductions of 300 and the dividends 400 less (250 - 100).
  r.enter("S54_3", "S54_3_1", "1000");
  r.enter("S54_3", "S54_3_2", "200");
  r.enter("S54_3", "S54_3_3", "500");
  r.enter("S54_3", "S54_3_10", "800");
  r.enter("S54_3", "S54_3_20", "300");
  r.enter("S54_3", "S54_3_24", "400");
  r.enter("S54_3", "S54_3_25", "250");
  r.enter("S54_3", "S54_3_26", "100");
  // The steps in order: 500 - 800 is held at 0; 1,000 + 200 + 0 = 1,200; 250 - 100 = 150; 400 -
  // 150 = 250; 300 + 250 = 550; and 1,200 - 550 = 650.
  EXPECT_TRUE(r.is("S54_3", "S54_3_17", "0"));
  EXPECT_TRUE(r.is("S54_3", "S54_3_19", "1200"));
  EXPECT_TRUE(r.is("S54_3", "S54_3_27", "150"));
  EXPECT_TRUE(r.is("S54_3", "S54_3_29", "250"));
  EXPECT_TRUE(r.is("S54_3", "S54_3_32", "550"));
  EXPECT_TRUE(r.is("S54_3", "S54LineTPart4", "650"));
  EXPECT_TRUE(r.is("S54_3", "S54LineTPart4", "0", 1));  // each copy its own

  // Print selectors: a copy prints only with an entry while schedule 54 prints.
  EXPECT_FALSE(r.truth("S54_3", "S54_3_36"));  // S54 itself holds nothing
  // Any amount on page 1 will do here: it makes Schedule 54 itself print, and the first copy of
  // part 4, filled above, then follows. Copy 2 of that page and the first S54_5 page hold no
  // entries and stay off.
  r.enter("S54", "S54Line120", "10");
  EXPECT_TRUE(r.truth("S54_3", "S54_3_36"));
  EXPECT_FALSE(r.truth("S54_3", "S54_3_36", 1));
  EXPECT_TRUE(r.truth("S54_4", "S54_4_39", 2));
  EXPECT_FALSE(r.truth("S54_5", "S54_5_39"));
}

}  // namespace
}  // namespace ld::schedules54_550tests
