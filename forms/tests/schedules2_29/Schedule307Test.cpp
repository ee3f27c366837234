// Schedule 307 through the engine's script host: Newfoundland and Labrador tax at 4 % on the
// income in the proportion of the small business lines to taxable income earned in Canada and
// 14 % on the rest, and the offshore area's share of it.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedule307tests {
namespace {

using testing::EngineReturn;

struct TaxCase {
  const char* what;
  const char *nfd, *offshore, *canada, *province, *line360, *line400, *line405, *line425;
  const char *a, *e, *f, *g, *h, *i, *j, *k, *l;
  bool prints;
};

// F = E x A / Cdn rounded to cents; H = F x 4 %, I = G x 14 %, K = J x offshore / (Nfd + offshore),
// each rounded to cents; J and L are exact.
const TaxCase kCases[] = {
    {"one province", "100000", "0", "100000", "1", "100000", "80000", "100000", "500000", "100000", "80000", "80000",
     "20000", "3200", "2800", "6000", "0", "6000", true},
    // 50,000 x 60,000 / 90,000 = 33,333.333 -> 33,333.33; 26,666.67 x 14 % = 3,733.3338 -> 3,733.33.
    {"a proportion with cents", "60000", "0", "90000", "1", "90000", "50000", "90000", "500000", "60000", "50000",
     "33333.33", "26666.67", "1333.33", "3733.33", "5066.66", "0", "5066.66", true},
    {"offshore only", "0", "40000", "40000", "1", "40000", "0", "40000", "500000", "40000", "0", "0", "40000", "0", "5600",
     "5600", "5600", "0", true},
    // 5,600 x 10,000 / 40,000 = 1,400 of offshore tax.
    {"an offshore share", "30000", "10000", "40000", "1", "40000", "0", "40000", "500000", "40000", "0", "0", "40000", "0",
     "5600", "5600", "1400", "4200", true},
    {"no allocation: line 360", "0", "0", "20000", "1", "20000", "20000", "20000", "500000", "20000", "20000", "20000", "0",
     "800", "0", "800", "0", "800", true},
    {"non-resident", "0", "0", "20000", "15", "20000", "20000", "20000", "500000", "0", "20000", "0", "0", "0", "0", "0",
     "0", "0", false},
    {"no taxable income earned in Canada", "10000", "0", "0", "1", "10000", "5000", "10000", "500000", "10000", "5000", "0",
     "10000", "0", "1400", "1400", "0", "1400", true},
};

TaxValuePtr amount(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

TEST(Schedule307, Tax) {
  for (const TaxCase& c : kCases) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("S307");
    r.values["Province"] = c.province;
    r.given("S5", "NfdTaxableIncome", amount(c.nfd));
    r.given("S5", "XOTaxableIncome", amount(c.offshore));
    r.given("S5", "CdnTaxableIncome", amount(c.canada));
    r.given("T2_3", "Line360", amount(c.line360));
    r.given("T2_4", "Line400", amount(c.line400));
    r.given("T2_4", "Line405", amount(c.line405));
    r.given("T2_4", "Line425", amount(c.line425));
    EXPECT_EQ(r.number("S307", "S307_A"), c.a);
    EXPECT_EQ(r.number("S307", "S307_E"), c.e);
    EXPECT_EQ(r.number("S307", "S307_F"), c.f);
    EXPECT_EQ(r.number("S307", "S307_G"), c.g);
    EXPECT_EQ(r.number("S307", "S307_H"), c.h);
    EXPECT_EQ(r.number("S307", "S307_I"), c.i);
    EXPECT_EQ(r.number("S307", "S307_J"), c.j);
    EXPECT_EQ(r.number("S307", "S307_K"), c.k);
    EXPECT_EQ(r.number("S307", "S307_L"), c.l);
    EXPECT_EQ(r.read("S307", "Print307")->boolValue(), c.prints);
  }
}

}  // namespace
}  // namespace ld::schedule307tests
