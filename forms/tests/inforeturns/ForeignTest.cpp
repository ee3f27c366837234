// Form T106 through the engine's script host: the "No" boxes of both pages, the gross revenue
// default, the slips numbered over the copies and counted on the summary, and the print flag
// carried from the T2 return to each slip.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::foreigntests {
namespace {

using testing::EngineReturn;

TEST(NonArmsLengthReturn, NoBoxesShowTheOppositeOfYes) {
  struct Pair {
    const char *page, *yes, *no;
  };
  const Pair pairs[] = {{"T106", "T106_6", "T106_7"},       {"T106", "T106_8", "T106_9"},
                        {"T106", "T106_10", "T106_11"},     {"T106", "T106_12", "T106_13"},
                        {"T106", "T106_14", "T106_15"},     {"T106", "T106_18", "T106_19"},
                        {"T106_2", "T106_2_22", "T106_2_23"}, {"T106_2", "T106_2_67", "T106_2_68"},
                        {"T106_2", "T106_2_69", "T106_2_70"}};
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.yes);
    EngineReturn r;
    r.addPage("T106", 2);
    r.addPage("T106_2", 2);
    EXPECT_TRUE(r.read(p.page, p.no, 0)->boolValue());
    r.enter(p.page, p.yes, TaxValue::initBool(true), 1);
    EXPECT_TRUE(r.read(p.page, p.no, 0)->boolValue());  // the other copy keeps its own answer
    EXPECT_FALSE(r.read(p.page, p.no, 1)->boolValue());
    r.enter(p.page, p.yes, TaxValue::initBool(false), 1);
    EXPECT_TRUE(r.read(p.page, p.no, 1)->boolValue());
  }
}

// Three slips: numbered 1 to 3, each summary counts 3; the gross revenue typed on one copy
// replaces schedule 1's on that copy only; the T2 return's print flag reaches every slip.
TEST(NonArmsLengthReturn, SlipsOverCopies) {
  EngineReturn r;
  r.addPage("T106", 3);
  r.addPage("T106_2", 3);
  r.given("S1", "GrossRevenue", TaxValue::initDouble(Decimal::parse("1250000")));
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  r.enter("T106", "T106_1", "900000", 1);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.number("T106_2", "T106Pages", i), std::to_string(i + 1));
    EXPECT_EQ(r.number("T106", "T106_21", i), "3");
    EXPECT_EQ(r.number("T106", "T106_1", i), i == 1 ? "900000" : "1250000");
    EXPECT_EQ(r.number("T106", "PrintT106", i), "1");
    EXPECT_EQ(r.number("T106_2", "T106_2_74", i), "1");
  }
}

// With the T2 return's print flag off no slip is selected for printing.
TEST(NonArmsLengthReturn, PrintFlagOff) {
  EngineReturn r;
  r.addPage("T106");
  r.addPage("T106_2");
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("0")));
  EXPECT_EQ(r.number("T106_2", "T106_2_74"), "0");
}

}  // namespace
}  // namespace ld::foreigntests
