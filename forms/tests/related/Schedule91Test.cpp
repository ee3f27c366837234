// Schedule 91 through the engine's script host: the provinces of line 111, the business type
// code of line 112 and its two checks, the revenue total and the inclusion, the customer
// rows, and page 2's property rows, "No" boxes and print switch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::relatedtests {
namespace {

using testing::EngineReturn;

struct Schedule91 : EngineReturn {
  Schedule91() {
    values["Province"] = "15";
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    addPage("S91");
    addPage("S91_2");
  }
  void tick(const std::string& page, const std::string& cell) { enter(page, cell, TaxValue::initBool(true)); }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
  std::string text(const std::string& page, const std::string& cell) { return read(page, cell)->stringValue(); }
};

TEST(Schedule91, ProvincesOfLine111) {
  struct Case {
    std::vector<std::string> ticked;
    const char* line111;
  };
  const Case cases[] = {
      {{}, "MJ"},
      {{"S91_8"}, "AB"},
      {{"S91_5", "S91_8"}, "BC"},  // the upper box of a column wins
      {{"S91_5", "S91_6", "S91_7"}, "BCQCNS"},
      {{"S91_14", "S91_15"}, "MBNU"},
      {{"S91_13"}, "NL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line111);
    Schedule91 r;
    for (auto& t : c.ticked) r.tick("S91", t);
    EXPECT_EQ(r.text("S91", "S91Line111"), c.line111);
    EXPECT_EQ(r.flag("S91", "S91_16"), c.ticked.empty());
  }
}

TEST(Schedule91, BusinessTypeOfLine112) {
  struct Case {
    std::vector<std::string> ticked;
    std::string line113;
    const char *code40, *code41;
    bool other, s106;
  };
  const Case cases[] = {
      {{}, "", "011", "11", true, true},
      {{}, "Mining", "011", "11", true, false},
      {{"S91_27"}, "", "04", "04", false, false},
      {{"S91_33"}, "", "010", "10", false, false},
      {{"S91_24", "S91_28"}, "", "01", "01", false, false},  // one chain: the first wins
      {{"S91_24", "S91_25"}, "", "03", "03", false, false},
      {{"S91_32", "S91_33"}, "", "019", "19", false, false},
      {{"S91_25"}, "Other text", "02", "02", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code40);
    Schedule91 r;
    for (auto& t : c.ticked) r.tick("S91", t);
    if (!c.line113.empty()) r.enterText("S91", "S91Line113", c.line113);
    EXPECT_EQ(r.text("S91", "S91_40"), c.code40);
    EXPECT_EQ(r.text("S91", "S91_41"), c.code41);
    EXPECT_EQ(r.flag("S91", "S91_34"), c.other);
    EXPECT_EQ(r.flag("S91", "S91_106"), c.s106);
    EXPECT_FALSE(r.flag("S91", "S91_205"));  // "Other" is ticked when nothing else is
  }
}

TEST(Schedule91, RevenuesInclusionAndPrinting) {
  Schedule91 r;
  EXPECT_FALSE(r.flag("S91", "IncludeS91"));
  EXPECT_EQ(r.number("S91", "S91Line125"), "0");
  r.enter("S91", "S91Line115", "1000");
  r.enter("S91", "S91Line116", "250");
  r.enter("S91", "S91Line118", "1");
  EXPECT_EQ(r.number("S91", "S91Line125"), "1251");
  EXPECT_TRUE(r.flag("S91", "IncludeS91"));
  EXPECT_TRUE(r.flag("S91", "S91_103"));
  EXPECT_TRUE(r.flag("S91", "PrintS91"));
  EXPECT_EQ(r.number("S91_2", "S91_2_114"), "1");
  EXPECT_EQ(r.number("S91", "S91_1"), "1");
  EXPECT_TRUE(r.flag("S91", "S91_48"));
  r.tick("S91", "S91Line135");
  EXPECT_FALSE(r.flag("S91", "S91_48"));
  // Not a non-resident return: never included or printed.
  r.values["Province"] = "5";
  r.forceExecution();
  EXPECT_FALSE(r.flag("S91", "IncludeS91"));
  EXPECT_FALSE(r.flag("S91", "PrintS91"));
  EXPECT_EQ(r.number("S91_2", "S91_2_114"), "0");
}

TEST(Schedule91, CustomerRows) {
  Schedule91 r;
  r.enterText("S91", "S91Line1551", "Client One");        // a name only
  r.enterText("S91", "S91Line1552", "Client Two");        // a name and both dates
  r.enter("S91", "S91Line1582", "2013.040");
  r.enter("S91", "S91Line1592", "2013.200");
  r.enter("S91", "S91Line1583", "2013.040");              // a date without a name
  r.enterText("S91", "S91_77", "Client Six");             // rows 6 to 10 have no check
  EXPECT_TRUE(r.flag("S91", "S91_55"));
  EXPECT_FALSE(r.flag("S91", "S91_60"));
  EXPECT_TRUE(r.flag("S91", "S91_65"));
  EXPECT_FALSE(r.flag("S91", "S91_70"));
  EXPECT_TRUE(r.flag("S91", "S91_76"));
  EXPECT_TRUE(r.flag("S91", "S91_51"));
  EXPECT_FALSE(r.flag("S91", "S91_71"));
}

TEST(Schedule91, PropertyRowsOnPage2) {
  Schedule91 r;
  EXPECT_EQ(r.number("S91_2", "S91_2_21"), "1");
  EXPECT_EQ(r.number("S91_2", "S91Line200Number"), "10");
  EXPECT_TRUE(r.flag("S91_2", "S91_2_16"));
  EXPECT_TRUE(r.flag("S91_2", "S91_2_18"));
  // Row 1: described, proceeds 1,000 and cost 400; row 2: cost above proceeds; row 3: a
  // description without its cost; row 4: an amount without a description; row 7 unchecked.
  r.enterText("S91_2", "S91_2_22", "Shares of Canco");
  r.enter("S91_2", "S91_2_53", "1000");
  r.enter("S91_2", "S91_2_54", "400");
  r.enterText("S91_2", "S91_2_25", " ");
  r.enter("S91_2", "S91_2_59", "1000");
  r.enter("S91_2", "S91_2_60", "1500");
  r.enterText("S91_2", "S91_2_28", "Land rights");
  r.enter("S91_2", "S91_2_65", "700");
  r.enter("S91_2", "S91_2_72", "-50");
  r.enterText("S91_2", "S91_2_40", "Other");
  r.enter("S91_2", "S91_2_89", "10");
  EXPECT_EQ(r.number("S91_2", "S91_2_55"), "600");
  EXPECT_EQ(r.number("S91_2", "S91_2_61"), "-500");
  EXPECT_EQ(r.number("S91_2", "S91_2_67"), "700");
  EXPECT_EQ(r.number("S91_2", "S91_2_73"), "50");
  EXPECT_EQ(r.number("S91_2", "S91_2_91"), "10");
  EXPECT_FALSE(r.flag("S91_2", "S91_2_56"));
  EXPECT_FALSE(r.flag("S91_2", "S91_2_62"));
  EXPECT_TRUE(r.flag("S91_2", "S91_2_68"));
  EXPECT_TRUE(r.flag("S91_2", "S91_2_74"));
  EXPECT_FALSE(r.flag("S91_2", "S91_2_80"));
  r.tick("S91_2", "S91Line195");
  EXPECT_FALSE(r.flag("S91_2", "S91_2_16"));
  EXPECT_TRUE(r.flag("S91_2", "S91_2_18"));
}

}  // namespace
}  // namespace ld::relatedtests
