// Form T1135 through the engine's script host: the print selector counts the cost ranges, the
// regions and a positive income, never the dates or the box at the head; the tax year.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::holdingstests {
namespace {

using testing::EngineReturn;

// An income of nullptr means that the cell is never entered, which is a different case from a
// typed "0".
struct PrintCase {
  const char* what;
  std::vector<const char*> ticked;
  const char* income;
  bool prints;
};

// Either a ticked box or a positive income is enough to print. The last row shows that an income
// of 0 does not hold back a page with ticked boxes.
const PrintCase kPrint[] = {
    {"nothing entered", {}, nullptr, false},
    {"an income of 0", {}, "0", false},
    {"a positive income", {}, "1", true},
    {"one cost range", {"T1135_56"}, nullptr, true},
    {"one region", {"T1135_57"}, nullptr, true},
    {"a range and a region", {"T1135_16", "T1135_62"}, "0", true},
};

TEST(ForeignHoldings, PrintSelector) {
  for (const PrintCase& c : kPrint) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("T1135");
    // The dates are entered in every case, also in those that expect no printing, so a selector
    // that counted them would fail on the first row.
    r.enter("T1135", "seeUser2", "2013.100");
    r.enter("T1135", "seeUser3", "2013.200");
    for (const char* cell : c.ticked) r.enter("T1135", cell, TaxValue::initBool(true));
    if (c.income) r.enter("T1135", "T1135_63", c.income);
    EXPECT_EQ(r.read("T1135", "PrintT1135")->boolValue(), c.prints);
    // T1135_1 reads 1 in every case, whether or not the page prints, so the selector cannot depend
    // on it.
    EXPECT_EQ(r.number("T1135", "T1135_1"), "1");
  }
}

TEST(ForeignHoldings, TaxYearAndIdentification) {
  EngineReturn r;
  r.addPage("T1135");
  // Without a year end the tax year is an empty text, not "0".
  EXPECT_EQ(r.read("T1135", "T1135_13")->stringValue(), "");
  r.values["FYEnd"] = "2013.273";
  r.texts = {{"CompanyName", "Maple Ltd"}, {"PPhone", "6135550100"}, {"Prov", "ON"}};
  r.given("T2_1", "RCTSub", TaxValue::initString("0001"));
  // The sources changed after the first read, so the scripts are run again before the cells are
  // compared.
  r.forceExecution();
  // The tax year is the part of FYEnd before the point: 2013.273 gives "2013".
  EXPECT_EQ(r.read("T1135", "T1135_13")->stringValue(), "2013");
  EXPECT_EQ(r.read("T1135", "T1135_2")->stringValue(), "Maple Ltd");
  EXPECT_EQ(r.read("T1135", "T1135_9")->stringValue(), "ON");
  EXPECT_EQ(r.read("T1135", "seeCalc292")->stringValue(), "6135550100");
  EXPECT_EQ(r.read("T1135", "seeCalc67x")->stringValue(), "0001");
  EXPECT_EQ(r.read("T1135", "seeCalc253")->stringValue(), "");
}

}  // namespace
}  // namespace ld::holdingstests
