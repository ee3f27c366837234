// Ontario schedule 524 through the engine's script host: line 100 from the buttons set, the
// non-resident and no-choice buttons, the filing cells and the two diagnostic conditions.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::politicaltests {
namespace {

using testing::EngineReturn;

struct Types : EngineReturn {
  Types(bool harmonized, bool nonresident) {
    addPage("S524");
    values["Province"] = nonresident ? "15" : "5";
    given("T2_1", "ONHarmonized", TaxValue::initBool(harmonized));
    given("T2_1", "PrintT2", TaxValue::initTrue());
    given("ID", "Nonresident", TaxValue::initBool(nonresident));
  }
  std::string line() { return read("S524", "S524Line100")->stringValue(); }
  bool flag(const char* cell) { return read("S524", cell)->boolValue(); }
};

TEST(Schedule524, LineAndDiagnostics) {
  {
    Types t(true, false);  // nothing set: "99", filed, no diagnostic
    EXPECT_TRUE(t.flag("S524_49"));
    EXPECT_EQ(t.line(), "99");
    EXPECT_EQ(t.number("S524", "S524_1"), "1");
    EXPECT_EQ(t.read("S524", "S524_2")->stringValue(), "524*55*1");
    EXPECT_TRUE(t.flag("PrintT2S524"));
    EXPECT_FALSE(t.flag("S524_55"));
    EXPECT_FALSE(t.flag("S524_56"));
    t.enter("S524", "S524_9", TaxValue::initTrue());
    EXPECT_EQ(t.line(), "01");
    EXPECT_FALSE(t.flag("S524_49"));
    EXPECT_EQ(t.read("S524", "S524_7")->stringValue(), "");
  }
  {
    Types t(true, true);  // non-resident: "22"; with the first button set too, "0122"
    EXPECT_EQ(t.line(), "22");
    t.enter("S524", "S524_9", TaxValue::initTrue());
    EXPECT_EQ(t.line(), "0122");
  }
  {
    Types t(false, false);  // not harmonized: the notice and the "completed" diagnostic
    EXPECT_TRUE(t.flag("S524_56"));
    EXPECT_EQ(t.read("S524", "S524_7")->stringValue(), "Not used for fiscal years ending before 2009");
  }
  {
    Types t(true, false);  // no button reads true (the no-choice one cleared): blank line 100
    t.enter("S524", "S524_49", TaxValue::initFalse());
    EXPECT_EQ(t.line(), "");
    EXPECT_FALSE(t.flag("IncludeT2S524"));
    EXPECT_EQ(t.read("S524", "S524_2")->stringValue(), "");
    EXPECT_TRUE(t.flag("S524_55"));
  }
}

}  // namespace
}  // namespace ld::politicaltests
