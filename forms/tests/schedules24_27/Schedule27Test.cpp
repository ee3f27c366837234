// Schedule 27: the pages' calculations over hand-worked figures.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules24_27 {
namespace {

using testing::EngineReturn;

TaxValuePtr amount(const char* a) { return TaxValue::initDouble(Decimal::parse(a)); }

// Adjusted business income 100,000; capital 40,000; salaries 10,000 and other payments 2,000.
struct Page5 : EngineReturn {
  explicit Page5(bool eligible = true) {
    given("S27", "MPPDEligible", amount(eligible ? "1" : "0"));
    given("S27", "PrintMPPD", amount("1"));
    given("S27_2", "ADJUBI", amount("100000"));
    given("S27_2", "Capital", amount("40000"));
    given("S27_3", "SalariesWages", amount("10000"));
    given("S27_3", "OtherPayments", amount("2000"));
    given("S27_3", "Labour", amount("12000"));
    addPage("S27_5");
  }
};

TEST(Schedule27Page5, SharesOfCapitalAndLabour) {
  struct Case {
    const char* what;
    bool eligible;
    const char *capital, *salaries;  // typed, or null for the default
    bool on;
    const char *line205, *labour, *line206, *profits;
  };
  const Case cases[] = {
      {"nothing typed", true, nullptr, nullptr, false, "0", "12000", "0", "0"},
      {"the full capital typed", true, "40000", nullptr, false, "0", "12000", "0", "0"},
      // 40,000 / 0.85 = 47,058.82; 12,000 / 0.75 = 16,000; 100,000 x 63,059 / 52,000 = 121,267.31
      {"capital above the full cost", true, "50000", nullptr, true, "47059", "12000", "16000", "121267"},
      // 9,500 / 0.75 = 12,666.67; 100,000 x 59,726 / 52,000 = 114,857.69
      {"salaries 7,500", true, nullptr, "7500", true, "47059", "9500", "12667", "114858"},
      {"salaries 7,500, not eligible", false, nullptr, "7500", false, "0", "9500", "0", "0"},
      // -20,000 + 2,000 is below 0; 100,000 x 47,059 / 52,000 = 90,498.08
      {"negative salaries", true, nullptr, "-20000", true, "47059", "0", "0", "90498"},
      // 100,000 x 16,000 / 52,000 = 30,769.23
      {"negative capital", true, "-100", nullptr, true, "0", "12000", "16000", "30769"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page5 p(c.eligible);
    if (c.capital) p.enter("S27_5", "S27_5_10", c.capital);
    if (c.salaries) p.enter("S27_5", "S27_5_13", c.salaries);
    EXPECT_EQ(p.number("S27_5", "S27_5_10"), c.capital ? c.capital : "40000");
    EXPECT_EQ(p.read("S27_5", "MPElectrical")->boolValue(), c.on);
    EXPECT_EQ(p.read("S27_5", "S27_5_24")->boolValue(), c.on);
    EXPECT_EQ(p.number("S27_5", "S27Line205"), c.line205);
    EXPECT_EQ(p.number("S27_5", "S27_5_17"), c.labour);
    EXPECT_EQ(p.number("S27_5", "S27Line206"), c.line206);
    EXPECT_EQ(p.number("S27_5", "S27_5_19"), c.line206);
    EXPECT_EQ(p.number("S27_5", "MPAProfits"), c.profits);
  }
}

TEST(Schedule27Page5, NoCostsNoDivision) {
  Page5 p;
  p.enter("S27_2", "Capital", "0");
  p.enter("S27_3", "Labour", "0");
  p.enter("S27_5", "S27_5_13", "7500");
  EXPECT_EQ(p.number("S27_5", "S27Line206"), "12667");
  EXPECT_EQ(p.number("S27_5", "MPAProfits"), "0");
}

}  // namespace
}  // namespace ld::schedules24_27
