// Schedule 400: the Saskatchewan royalty tax rebate from the attributed royalties, the depletion
// adjustment factor and the Saskatchewan tax left after the other credits. Figures by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::westerntests {
namespace {

// One Schedule 400 page is filled in two ways, by typing into its own cells and by giving amounts
// on the T2 and Schedule 5, and its results are read through at. The constructor sets PrintT2 to 1
// and the year start to January 1, 2013, so a test states just what differs from that. The tests
// follow the rebate from the royalties to the carryforward, then the credits that reduce the tax,
// the print selector, and last the page record, which needs no return.
struct RoyaltyReturn : testing::EngineReturn {
  RoyaltyReturn() {
    addPage("S400");
    num("T2_1", "PrintT2", "1");
    values["FYStart"] = "2013.001";
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  // Results come back as text, so a want of "0" or "2.5" has to match the number's written form
  // exactly.
  std::string at(const std::string& cell) { return number("S400", cell); }
};

TEST(Schedule400, RebateByHand) {
  struct Case {
    const char* what;
    // A, B, line 112, D, F, I, J, O, P; taxable income, in Saskatchewan, R, line 624
    const char *a, *b, *l112, *d, *f, *i, *j, *o, *p, *ti, *sk, *r, *s624;
    // C, subtotal, E, G, H, K, adjustment, L, M, N, Q, T, U, V, W
    const char *c, *sub, *e, *g, *h, *k, *adj, *l, *m, *n, *q, *t, *u, *v, *w;
  };
  // The adjustment has two branches. A positive H is taken off whole (H 200 gives -200); a
  // negative H is added back, but no more than I + J allows: with H -500, a carry of 300 gives 300
  // and a carry of 800 gives 500. The cases cover both sides of that limit, then rounding, the
  // floors at zero and a zero divisor.
  const Case cases[] = {
      // C 40,000; 200,000 - 40,000 + 20,000 = 180,000, G 45,000, H 200, K 250; L 20,000 - 200;
      // M 19,800 x 600,000 / 1,000,000 = 11,880; N 11,880 x 60,000 / 600,000 = 1,188; Q 1,688.
      {"positive factor", "30000", "10000", "200000", "20000", "45200", "50", "0", "0", "500", "1000000", "600000",
       "60000", "100", "40000", "160000", "180000", "45000", "200", "250", "-200", "19800", "11880", "1188", "1688",
       "59900", "1688", "58212", "0"},
      // H -500 adds back the 300 carried in; K 0. M 10,300; N 10,300 x 2,000 / 100,000 = 206.
      {"negative factor, small carry", "10000", "0", "12000", "0", "0", "300", "0", "0", "0", "100000", "100000",
       "2000", "0", "10000", "2000", "2000", "500", "-500", "0", "300", "10300", "10300", "206", "206", "2000", "206",
       "1794", "0"},
      // I + J 800: the adjustment is the 500 of H, K 300.
      {"negative factor, large carry", "10000", "0", "12000", "0", "0", "500", "300", "0", "0", "100000", "100000",
       "2000", "0", "10000", "2000", "2000", "500", "-500", "300", "500", "10500", "10500", "210", "210", "2000", "210",
       "1790", "0"},
      // E 10: G is 2.5 rounded to 3.
      {"quarter of ten", "0", "0", "10", "0", "0", "0", "0", "0", "0", "100000", "100000", "0", "0", "0", "10", "10",
       "3", "-3", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      // 5,000 - 8,000 - 250 below zero: L, M and N 0; Q of 1,000 over T of 600 carries 400.
      {"adjusted royalties below zero", "5000", "0", "0", "8000", "1000", "0", "0", "0", "1000", "50000", "50000",
       "600", "0", "5000", "-5000", "3000", "750", "250", "250", "-250", "0", "0", "0", "1000", "600", "600", "0",
       "400"},
      // No taxable income: M and N 0 without a division.
      {"no taxable income", "10000", "0", "0", "0", "0", "0", "0", "0", "300", "0", "0", "600", "0", "10000",
       "-10000", "0", "0", "0", "0", "0", "10000", "0", "0", "300", "600", "300", "300", "0"},
      // Credits above the tax: T, U and V 0, the whole credit carried.
      {"credits above the tax", "0", "0", "0", "0", "0", "0", "0", "200", "500", "100000", "100000", "1000", "1500",
       "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "700", "0", "0", "0", "700"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoyaltyReturn r;
    // These nine cells belong to the schedule itself and are typed; the four amounts after the
    // loop come from other pages and are given. All must be in place before the first result is
    // read.
    const std::pair<const char*, const char*> typed[] = {
        {"S400_15", c.a},     {"S400_16", c.b},     {"S400Line112", c.l112},       {"S400_21", c.d},
        {"S400_23", c.f},     {"S400Line134", c.i}, {"S400Line135", c.j},          {"S400Line178", c.o},
        {"SaskRTRBringForward", c.p}};
    for (auto [cell, v] : typed) r.enter("S400", cell, v);
    r.num("T2_3", "TaxableIncome", c.ti);
    r.num("S5", "SSKTaxableIncome", c.sk);
    r.num("S5", "S5_236", c.r);
    r.num("S5_5", "S5Line624", c.s624);
    // Some letters are wanted in several cells because the form shows an amount again where it is
    // next used: C stands in S400Line101, S400_19 and S400_29, and the taxable income in S400_36
    // and S400_12. A change to one of them must reach its copies.
    const std::pair<const char*, const char*> want[] = {
        {"S400Line101", c.c}, {"S400_19", c.c},    {"S400_20", c.sub},    {"S400_22", c.e},
        {"S400_24", c.g},     {"S400Line123", c.h}, {"SaskDAdjCF", c.k},   {"S400_29", c.c},
        {"S400_30", c.d},     {"S400_32", c.adj},   {"AdjustedSaskRoyalty", c.l}, {"S400_35", c.m},
        {"S400_38", c.n},     {"S400Line167", c.q}, {"S400_43", c.r},      {"S400_44", c.s624},
        {"S400_45", c.t},     {"SaskRTRebate", c.u}, {"S400_47", c.v},     {"SaskRTRCarryForward", c.w},
        {"S400_34", c.sk},    {"S400_36", c.ti},    {"S400_39", c.sk},     {"S400_12", c.ti}};
    // The cell name is added to the message because the trace names just the case, and a case
    // checks two dozen cells in this loop.
    for (auto [cell, v] : want) EXPECT_EQ(r.at(cell), v) << cell;
  }
}

TEST(Schedule400, CreditsOfScheduleFiveExceptTheRebateLine) {
  RoyaltyReturn r;
  const char* lines[] = {"S5Line624", "S5Line625", "S5Line626", "S5Line630", "S5Line631", "S5Line632"};
  const char* amounts[] = {"1", "20", "300", "4000", "50000", "600000"};
  for (int i = 0; i < 6; ++i) r.num("S5_5", lines[i], amounts[i]);
  EXPECT_EQ(r.at("S400_44"), "54321");
}

TEST(Schedule400, StartOfYearAndPrintSelector) {
  // The two dates are neighbours, the last day of 2006 and the first of 2007, so the switch is
  // pinned to the exact day. The first pair is spelled out to give the list its type.
  for (auto [start, before] : {std::pair{"2006.365", true}, {"2007.001", false}}) {
    RoyaltyReturn r;
    // This replaces the constructor's 2013 date and has to come before the first read.
    r.values["FYStart"] = start;
    EXPECT_EQ(r.read("S400", "S400_1")->boolValue(), before) << start;
    EXPECT_EQ(r.at("S400_2"), "1");
    EXPECT_EQ(r.at("S400_3"), "1");
  }
  struct Case {
    const char *what, *cell, *amount, *printT2;
    bool prints;
  };
  // The page prints when there is something to claim or carry and the T2 itself prints. F alone is
  // not enough: 5,000 makes H 5,000 and the adjustment -5,000, so L stops at 0 and no rebate
  // arises. The last two cases differ in PrintT2 alone.
  const Case cases[] = {
      {"nothing", "S400_15", "0", "1", false},
      {"only the information block", "S400_4", "5000", "1", false},
      {"only F: the factor leaves nothing to adjust", "S400_23", "5000", "1", false},
      {"a carryforward", "SaskRTRBringForward", "100", "1", true},
      {"a carryforward, T2 not printed", "SaskRTRBringForward", "100", "0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoyaltyReturn r;
    // Given again over the 1 from the constructor; the last case relies on the later amount
    // winning.
    r.num("T2_1", "PrintT2", c.printT2);
    r.enter("S400", c.cell, c.amount);
    EXPECT_EQ(r.read("S400", "S400_50")->boolValue(), c.prints);
  }
}

TEST(Schedule400, PageRecordAndElements) {
  const auto& p = testing::builtPage("S400");
  // An assertion that stops the test, since the next lines index the first page. The tab stops
  // below are guarded the same way before front and back are called.
  ASSERT_EQ(p.pages.size(), 1u);
  EXPECT_EQ(p.pages[0].Name, "S400");
  EXPECT_EQ(p.pages[0].PrintSelector, "S400_50");
  EXPECT_EQ(p.pages[0].Title, "S400 SASK Royalty");
  EXPECT_EQ(p.pages[0].FTitle, "A400 Redevances SSK");
  EXPECT_EQ(p.fields.size(), 46u);
  EXPECT_EQ(p.nulls.size(), 4u);
  EXPECT_EQ(p.labels.size(), 97u);
  EXPECT_EQ(p.scriptLabels.size(), 3u);
  EXPECT_EQ(p.lines.size(), 5u);
  const auto tabs = p.tabStops();
  ASSERT_EQ(tabs.size(), 18u);
  EXPECT_EQ(tabs.front(), "S400_4");
  EXPECT_EQ(tabs.back(), "SaskRTRBringForward");
  int inputs = 0, negatives = 0;
  for (auto& f : p.fields) {
    SCOPED_TRACE(f.Name);
    // The 18 data entry fields match the 18 tab stops above. A new typed cell has to change both
    // counts, and it is expected to use CurrencyFormatter4.
    if (f.DataEntry) {
      ++inputs;
      EXPECT_EQ(f.TaxFormat, "CurrencyFormatter4");
    }
    negatives += f.TaxFormat == "CurrencyFormatter13";
  }
  EXPECT_EQ(inputs, 18);
  EXPECT_EQ(negatives, 1);
  // The single field with this formatter is the cell of H, which the rebate cases show at -500.
  EXPECT_EQ(p.field("S400Line123")->TaxFormat, "CurrencyFormatter13");
  EXPECT_EQ(p.field("S400_49")->Width, 190);
  EXPECT_EQ(p.field("S400_4")->Width, 81);
  int underlined = 0;
  for (auto& l : p.labels) underlined += l.UnderLine;
  EXPECT_EQ(underlined, 33);
}

}  // namespace
}  // namespace ld::westerntests
