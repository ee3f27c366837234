// The leasehold improvements work chart over hand-worked leases, its totals across copies
// and their way through page 6 of the T2 return to the leasehold row of schedule 8.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/tests/cca/CcaReturn.h"

namespace ld::ccatests {
namespace {

struct Leasehold : CcaReturn {
  explicit Leasehold(int copies = 1) {
    addPage("S8L", copies);
    values["DaysinFY"] = "365";
    values["FYStart"] = "2013.001";
  }
  std::string at(const std::string& cell, int copy = 0) { return number("S8L", cell, copy); }
  // Lease k's numbered cell: its number in lease 1 plus 17(k-1).
  static std::string cell(int base, int k) { return "S8L_" + std::to_string(base + 17 * (k - 1)); }
};

TEST(Leasehold, LeaseTermInWholeYearsBetweenFiveAndForty) {
  Leasehold l;
  const std::pair<const char*, const char*> terms[] = {{"59", "5"},   {"60", "5"},  {"119", "9"},
                                                        {"480", "40"}, {"481", "40"}, {"600", "40"}};
  for (int k = 1; k <= 6; ++k) l.enter("S8L", "LeaseTerm" + std::to_string(k), terms[k - 1].first);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(l.at(Leasehold::cell(7, k)), terms[k - 1].second) << terms[k - 1].first;
  EXPECT_EQ(l.at("S8L_109"), "5");  // lease 7 left blank
}

TEST(Leasehold, AllowanceByHand) {
  struct Case {
    const char *what, *cost, *term, *opening, *additions, *proceeds;
    bool terminal;
    const char* rate;  // typed, or empty
    // UCC, reduced UCC, CCA, closing UCC
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"straight line on the original cost", "50000", "120", "30000", "", "", false, "",
       {"30000", "30000", "5000", "25000"}},
      {"straight line capped by the reduced UCC", "50000", "120", "3000", "", "", false, "",
       {"3000", "3000", "3000", "0"}},
      // additions 10,000, half off: 5,000 reduced; 10,000 over 5 years
      {"half-year rule on additions", "10000", "60", "", "10000", "", false, "",
       {"10000", "5000", "2000", "8000"}},
      {"terminal loss takes the reduced UCC", "50000", "120", "12345", "", "", true, "",
       {"12345", "12345", "12345", "0"}},
      {"proceeds above the balance", "", "120", "1000", "", "3000", false, "",
       {"-2000", "-2000", "-2000", "0"}},
      {"typed rate", "", "120", "8000", "", "", false, "0.25", {"8000", "8000", "2000", "6000"}},
      {"a typed rate counts at most 100 %", "", "120", "8000", "", "", false, "5", {"8000", "8000", "8000", "0"}},
  };
  for (const auto& c : cases) {
    Leasehold l;
    const std::pair<std::string, const char*> cells[] = {{"LeaseCost1", c.cost},     {"LeaseTerm1", c.term},
                                                         {"S8L_10", c.opening},      {"LeaseAdditions1", c.additions},
                                                         {"S8L_13", c.proceeds},     {"S8L_17", c.rate}};
    for (auto& [cell, v] : cells)
      if (*v) l.enter("S8L", cell, v);
    if (c.terminal) l.enter("S8L", "S8L_16", TaxValue::initTrue());
    EXPECT_EQ((std::vector<std::string>{l.at("S8L_14"), l.at("S8L_15"), l.at("S8L_18"), l.at("UCClease1")}), c.want)
        << c.what;
  }
}

// A lease begun 100 days before the fiscal period: its first started year has elapsed,
// whichever row holds it. Without an original cost the rate is 1 over the remaining term.
TEST(Leasehold, RemainingTermAndRateAreTheSameInEveryRow) {
  Leasehold l;
  for (int k : {1, 6, 7}) {
    const std::string n = std::to_string(k);
    l.enter("S8L", "LeaseDate" + n, "2012.267");
    l.enter("S8L", "LeaseTerm" + n, "120");
    l.enter("S8L", "LeaseAdditions" + n, "9000");
  }
  for (int k : {1, 6, 7}) {
    EXPECT_EQ(l.at(Leasehold::cell(9, k)), "9") << k;
    EXPECT_EQ(l.at(Leasehold::cell(17, k)), "0.111111") << k;
    EXPECT_EQ(l.at(Leasehold::cell(18, k)), "500") << k;  // 4,500 x 0.111111 = 499.9995
  }
  l.enter("S8L", "LeaseDate2", "2013.001");  // begun on the first day: nothing elapsed
  l.enter("S8L", "LeaseTerm2", "120");
  l.enter("S8L", "S8L_27", "1000");          // an opening balance adds half a year
  EXPECT_TRUE(l.at("S8L_26") == "10" || l.at("S8L_26") == "11");
}

TEST(Leasehold, ShortYearAndAdjustments) {
  Leasehold l;
  l.values["DaysinFY"] = "182";
  l.enter("S8L", "LeaseCost1", "50000");
  l.enter("S8L", "LeaseTerm1", "120");
  l.enter("S8L", "S8L_10", "30000");
  l.enter("S8L", "S8L_12", "-500");
  EXPECT_EQ(l.at("S8L_18"), "2493");  // 5,000 x 182 / 365 = 2,493.15
  EXPECT_EQ(l.at("S8L_14"), "30000");  // adjustments reach only the totals
  EXPECT_EQ(l.at("S8L_124"), "-500");
  EXPECT_EQ(l.at("CCA8S5"), "-500");
  EXPECT_EQ(l.read("S8L", "S8L_1")->stringValue(), "NB: Short year rules applied.");
}

TEST(Leasehold, CopyTotalsIncludeSchedule8AndPrint) {
  Leasehold l(3);
  l.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  for (int copy : {0, 2}) {
    l.enter("S8L", "LeaseCost1", "50000", copy);
    l.enter("S8L", "LeaseTerm1", "120", copy);
    l.enter("S8L", "S8L_10", copy == 0 ? "30000" : "500", copy);
  }
  EXPECT_EQ(l.at("CCA8S12", 0), "5000");
  EXPECT_EQ(l.at("S8L_136", 1), "5000");
  EXPECT_EQ(l.at("CCA8S12", 1), "5000");
  EXPECT_EQ(l.at("CCA8S12", 2), "5500");
  EXPECT_EQ(l.at("CCA8S3", 2), "30500");
  EXPECT_EQ(l.at("CCA8S13", 2), "25000");
  EXPECT_TRUE(l.read("S8L", "S8L_148", 1)->boolValue());  // it carries the first copy's total
  EXPECT_TRUE(l.read("S8L", "S8L_146", 2)->boolValue());
  EXPECT_NE(std::find(l.included.begin(), l.included.end(), "S8"), l.included.end());

  Leasehold none;
  none.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  EXPECT_FALSE(none.read("S8L", "S8L_146")->boolValue());
  EXPECT_FALSE(none.read("S8L", "S8L_148")->boolValue());
  EXPECT_TRUE(none.included.empty());
}

// The work chart's grand totals reach schedule 8's first copy through page 6 of the T2 return.
TEST(Leasehold, TotalsFeedClass13OnSchedule8) {
  Leasehold l(2);
  l.addPage("T2_6");
  l.addPage("S8", 2);
  l.enter("S8L", "LeaseCost1", "10000");
  l.enter("S8L", "LeaseTerm1", "120");
  l.enter("S8L", "S8L_10", "2000");
  l.enter("S8L", "LeaseAdditions1", "1000");
  l.enter("S8L", "S8L_13", "200");
  l.enter("S8", "CCAClass1", "8");
  l.enter("S8", "CCAUCC1", "1000");
  // 2,800 less half of 800; 10,000 over 10 years, within the reduced 2,400
  const std::vector<std::string> want{"13", "2000", "1000", "200", "2800", "400", "2400", "NA", "1000", "1800"};
  auto s8 = [&](const char* c, int copy = 0) { return l.read("S8", c, copy)->stringValue(); };
  EXPECT_EQ((std::vector<std::string>{s8("CCA8A200"), l.number("S8", "CCA8A201"), l.number("S8", "CCA8A203"),
                                      l.number("S8", "CCA8A207"), l.number("S8", "S8_305"),
                                      l.number("S8", "CCA8A211"), l.number("S8", "S8_307"), s8("seeCalc10"),
                                      l.number("S8", "CCA8A217"), l.number("S8", "CCA8A220")}),
            want);
  EXPECT_TRUE(l.read("S8", "S8_298")->boolValue());
  EXPECT_FALSE(l.read("S8", "S8_297")->boolValue());
  EXPECT_EQ(l.number("S8", "S8_311"), "1000");
  EXPECT_EQ(l.number("S8", "CCA", 1), "1200");  // 1,000 of leasehold and 200 of class 8
  EXPECT_EQ(l.number("S8", "CCA8A217", 1), "0");
  EXPECT_EQ(s8("CCA8A200", 1), "");
}

}  // namespace
}  // namespace ld::ccatests
