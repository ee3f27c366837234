// Ontario schedule 525 through the engine's script host: the credit on the contributions
// available, capped at 18,600, at the Ontario basic rate and limited to the Ontario tax left,
// and the contributions it uses and carries forward.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/ClassRegistry.h"
#include "forms/testing/EngineReturn.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::politicaltests {
namespace {

using testing::EngineReturn;
using testing::PageCallRecorder;

struct CreditCase {
  const char* what;
  const char *carried, *expired, *made, *rate, *taxLeft;
  const char *available, *capped, *credit, *used, *forward;
  bool prints;
};

// Contributions used = credit / (rate / 100), rounded; what is left carries forward.
const CreditCase kCases[] = {
    // 1,000 x 11.5 % = 115, limited to 50 of tax; 50 / 0.115 = 434.78 -> 435; 1,000 - 435.
    {"limited by the tax left", "", "", "1000", "11.5", "50", "1000", "1000", "50", "435", "565", true},
    // 20,000 capped at 18,600: 2,139 of credit uses 18,600; 1,400 carries forward.
    {"above the cap", "", "", "20000", "11.5", "100000", "20000", "18600", "2139", "18600", "1400", true},
    // Expired contributions above those carried give line 110 of 0, not less.
    {"expired above carried", "300", "500", "200", "11.5", "100000", "200", "200", "23", "200", "0", true},
    {"no basic rate", "", "", "1000", "0", "100000", "1000", "1000", "0", "0", "1000", false},
    {"no Ontario tax left", "", "", "1000", "11.5", "0", "1000", "1000", "0", "0", "1000", false},
};

TEST(Schedule525, Credit) {
  for (const CreditCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("S525");
    r.given("S500", "ONBasicRate", TaxValue::initDouble(Decimal::parse(c.rate)));
    r.given("S5_4", "S5ONTaxPrePTC", TaxValue::initDouble(Decimal::parse(c.taxLeft)));
    if (*c.carried) r.enter("S525", "S525_5", c.carried);
    if (*c.expired) r.enter("S525", "S525_6", c.expired);
    r.enter("S525", "S525Line120", c.made);
    EXPECT_EQ(r.number("S525", "S525_10"), c.available);
    EXPECT_EQ(r.number("S525", "S525_14"), c.capped);
    EXPECT_EQ(r.number("S525", "S525LineL"), c.credit);
    EXPECT_EQ(r.number("S525", "S525_11"), c.used);
    EXPECT_EQ(r.number("S525", "S525_12"), c.forward);
    EXPECT_EQ(r.read("S525", "Print525")->boolValue(), c.prints);
  }
}

}  // namespace
}  // namespace ld::politicaltests
