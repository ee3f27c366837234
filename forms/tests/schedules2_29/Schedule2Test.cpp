// Schedule 2 through the engine's script host: the maximum deduction for charitable donations
// (75 % of net income plus 25 % of the gains on gifts of property), the continuities of gifts
// to governments and of certified gifts limited by net income alone, the additional deduction
// for gifts of medicine, the carry-forward worksheet and the list of gifts over several copies.
#include <gtest/gtest.h>

#include <string>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::schedule2tests {
namespace {

using testing::EngineReturn;

TaxValuePtr amount(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

void enterIf(EngineReturn& r, const char* page, const char* cell, const char* v) {
  if (*v) r.enter(page, cell, v);
}

// Net income (T2 line 300) and the deductions of lines 311 to 314 taken before a part's.
void netIncome(EngineReturn& r, const char* line300, const char* l311 = "0", const char* l312 = "0",
               const char* l313 = "0") {
  r.given("T2_3", "Line300", amount(line300));
  r.given("T2_3", "Line311", amount(l311));
  r.given("T2_3", "Line312", amount(l312));
  r.given("T2_3", "Line313", amount(l313));
  r.given("T2_3", "Line314", amount("0"));
}

struct DeductionCase {
  const char* what;
  const char *netIncome, *current, *adjustment, *gainsC, *gainsD, *recapture, *proceedsE, *costF;
  const char *b, *line235, *i, *j, *k, *closing;
  bool included;
};

// B = 75 % of net income rounded to dollars, I = H / 4 rounded, K = least of A, J and the whole
// dollars of net income (never below 0); line 260 is K and line 280 what is left of A.
const DeductionCase kDeductions[] = {
    {"within the limit", "100000", "40000", "", "", "", "", "", "", "75000", "0", "0", "75000", "40000", "0", true},
    {"above 75 % of net income", "100000", "90000", "", "", "", "", "", "", "75000", "0", "0", "75000", "75000", "15000", true},
    // 1,000.60 x 0.75 = 750.45 -> 750.
    {"net income with cents", "1000.60", "5000", "", "", "", "", "", "", "750", "0", "0", "750", "750", "4250", true},
    // 500.60 x 0.75 = 375.45 -> 375; I = 4,000 / 4 = 1,000; J = 1,375; K = 500, the floor of net income.
    {"limited by net income", "500.60", "5000", "", "4000", "", "", "", "", "375", "0", "1000", "1375", "500", "4500", true},
    // Line 235 = lesser of E and F = 20,000; G = lesser of 25,000 and 20,000; H = 1,000 + 2,001 + 20,000
    // = 23,001; I = 5,750.25 -> 5,750; nothing donated, so K = 0.
    {"gains of gifted property", "100000", "", "", "1000", "2001", "25000", "30000", "20000", "75000", "20000", "5750",
     "80750", "0", "0", false},
    {"a loss year", "-5000", "3000", "", "", "", "", "", "", "0", "0", "0", "0", "0", "3000", true},
    // A = 1,000 - 3,000 = -2,000: nothing applied, nothing carried, yet the schedule has content.
    {"adjustment above the donations", "100000", "1000", "3000", "", "", "", "", "", "75000", "0", "0", "75000", "0", "0",
     true},
};

TEST(Schedule2Page1, MaximumDeduction) {
  for (const DeductionCase& c : kDeductions) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("S2");
    netIncome(r, c.netIncome);
    if (*c.current) r.given("S2_S", "CYCharities", amount(c.current));
    enterIf(r, "S2", "S2Line255", c.adjustment);
    enterIf(r, "S2", "S2CGains", c.gainsC);
    enterIf(r, "S2", "S2Line227", c.gainsD);
    enterIf(r, "S2", "S2Line230", c.recapture);
    enterIf(r, "S2", "S2LineL", c.proceedsE);
    enterIf(r, "S2", "S2LineM", c.costF);
    EXPECT_EQ(r.number("S2", "S2_14"), c.b);
    EXPECT_EQ(r.number("S2", "S2Line235"), c.line235);
    EXPECT_EQ(r.number("S2", "S2_23"), c.i);
    EXPECT_EQ(r.number("S2", "S2_24"), c.j);
    EXPECT_EQ(r.number("S2", "S2_25"), c.k);
    EXPECT_EQ(r.number("S2", "Charities"), c.k);
    EXPECT_EQ(r.number("S2", "S2Line280"), c.closing);
    EXPECT_EQ(r.read("S2", "IncludeT2S2")->boolValue(), c.included);
  }
}

TEST(Schedule2Page1, OpeningBalanceTransferAndTypedDeduction) {
  EngineReturn r;
  r.addPage("S2");
  r.addPage("S2_3");
  netIncome(r, "100000");
  r.given("T2_1", "PrintT2", amount("1"));
  r.enter("S2_3", "S2_3_22", "3000");  // donations of the fifth preceding year
  r.enter("S2_3", "S2_3_50", "1000");
  r.enter("S2", "S2Line250", "2500");
  r.given("S2_S", "CYCharities", amount("1500"));
  // 4,000 carried + 2,500 transferred + 1,500 of the year = 8,000, all deductible.
  EXPECT_EQ(r.number("S2", "S2_4"), "4000");
  EXPECT_EQ(r.number("S2", "S2Line240"), "4000");
  EXPECT_EQ(r.number("S2", "S2LineD"), "4000");
  EXPECT_EQ(r.number("S2", "S2_11"), "8000");
  EXPECT_EQ(r.number("S2", "Charities"), "8000");
  // The worksheet's current year takes lines 250 and 210.
  EXPECT_EQ(r.number("S2_3", "S2_3_59"), "4000");
  EXPECT_EQ(r.number("S2_3", "S2_3_65"), "8000");
  // Typing 1,000 over K claims 1,000 and carries 7,000; clearing K gives back the script's.
  r.enter("S2", "S2_25", "1000");
  EXPECT_EQ(r.number("S2", "Charities"), "1000");
  EXPECT_EQ(r.number("S2", "S2Line280"), "7000");
  EXPECT_TRUE(r.read("S2", "PrintT2S2")->boolValue());
  EXPECT_TRUE(r.read("S2", "S2_27")->boolValue());
  EXPECT_EQ(r.included, std::vector<std::string>({"S1"}));
}

struct IncludeCase {
  const char *what, *page, *cell, *value, *printT2;
  bool included, prints;
};

TEST(Schedule2Page1, IncludeAndPrintFlags) {
  const IncludeCase cases[] = {
      {"nothing entered", "", "", "", "1", false, false},
      {"a gift of page 2 only", "S2_2", "S2Line410", "500", "1", true, true},
      {"gifts of medicine only", "S2_3", "S2Line655", "200", "1", true, true},
      {"the return is not printed", "S2_2", "S2Line410", "500", "0", true, false},
      // The charitable-donations column of the worksheet counts through page 1, not page 3.
      {"a donation carried forward", "S2_3", "S2_3_17", "700", "1", true, true},
  };
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    for (const char* p : {"S2", "S2_2", "S2_3"}) r.addPage(p);
    netIncome(r, "100000");
    r.given("T2_1", "PrintT2", amount(c.printT2));
    if (*c.page) r.enter(c.page, c.cell, c.value);
    EXPECT_EQ(r.read("S2", "IncludeT2S2")->boolValue(), c.included);
    EXPECT_EQ(r.read("S2", "PrintT2S2")->boolValue(), c.prints);
    EXPECT_EQ(r.number("S2_2", "S2_2_33"), c.prints ? "1" : "0");
    EXPECT_EQ(r.number("S2_3", "S2_3_164"), c.prints ? "1" : "0");
    EXPECT_FALSE(r.read("S2_3", "IncludeT2S2p3")->boolValue() && std::string(c.cell) == "S2_3_17");
  }
}

struct GiftsCase {
  const char* what;
  const char *netIncome, *line311, *line312, *line313, *canadaOpening, *canada, *canadaAdj, *cultural, *eco;
  const char *app3, *close3, *app4, *close4, *app5, *close5;
};

// Part 3 is limited by net income less line 311, part 4 also less this page's line 360, part 5
// by net income less the T2 return's lines 311 to 313; none by 75 % of net income.
const GiftsCase kGifts[] = {
    {"all within net income", "100000", "0", "10000", "20000", "", "10000", "", "20000", "30000", "10000", "0", "20000",
     "0", "30000", "0"},
    // Part 3: 2,000 + 10,000 - 1,000 = 11,000 available, 5,000 of net income left after line 311.
    {"net income used up", "50000", "45000", "5000", "0", "2000", "10000", "1000", "3000", "4000", "5000", "6000", "0",
     "3000", "0", "4000"},
    {"adjustment above the subtotal", "100000", "0", "0", "0", "", "1000", "3000", "", "", "0", "0", "0", "0", "0", "0"},
    // Line 312 typed over on the T2 return: part 5 deducts it, part 4 this page's 10,000.
    {"line 312 overridden", "100000", "0", "40000", "0", "", "10000", "", "95000", "80000", "10000", "0", "90000", "5000",
     "60000", "20000"},
    // Net income of 60,000 and 50,000 of cultural property: all of it applied, above 75 %.
    {"cultural gift above 75 % of net income", "60000", "0", "0", "0", "", "", "", "50000", "", "0", "0", "50000", "0",
     "0", "0"},
};

TEST(Schedule2Page2, ContinuitiesLimitedByNetIncome) {
  for (const GiftsCase& c : kGifts) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("S2_2");
    r.addPage("S2_3");
    netIncome(r, c.netIncome, c.line311, c.line312, c.line313);
    enterIf(r, "S2_3", "S2_3_25", c.canadaOpening);
    enterIf(r, "S2_2", "S2Line310", c.canada);
    enterIf(r, "S2_2", "S2Line355", c.canadaAdj);
    enterIf(r, "S2_2", "S2Line410", c.cultural);
    enterIf(r, "S2_2", "S2Line510", c.eco);
    EXPECT_EQ(r.number("S2_2", "S2Canada"), c.app3);
    EXPECT_EQ(r.number("S2_2", "S2Line380"), c.close3);
    EXPECT_EQ(r.number("S2_2", "S2Cultural"), c.app4);
    EXPECT_EQ(r.number("S2_2", "S2Line480"), c.close4);
    EXPECT_EQ(r.number("S2_2", "S2Ecological"), c.app5);
    EXPECT_EQ(r.number("S2_2", "S2Line580"), c.close5);
  }
}

TEST(Schedule2Page2, OpeningBalancesAndExpiredOverride) {
  EngineReturn r;
  r.addPage("S2_2");
  r.addPage("S2_3");
  netIncome(r, "100000");
  r.enter("S2_3", "S2_3_79", "600");  // cultural property of the fifth preceding year
  r.enter("S2_3", "S2_3_110", "900");  // ecologically sensitive land of the year before
  EXPECT_EQ(r.number("S2_2", "CulturalCF"), "600");
  EXPECT_EQ(r.number("S2_2", "S2Line440"), "600");
  EXPECT_EQ(r.number("S2_2", "seeCalc22"), "600");
  EXPECT_EQ(r.number("S2_2", "S2Cultural"), "600");
  EXPECT_EQ(r.number("S2_2", "EcoCF"), "900");
  EXPECT_TRUE(r.read("S2_2", "IncludeT2S2p2")->boolValue());
  // An expired amount typed above the opening balance leaves the beginning balance at 0.
  r.enter("S2_2", "S2Line539", "1200");
  EXPECT_EQ(r.number("S2_2", "S2Line540"), "0");
  EXPECT_EQ(r.number("S2_2", "seeCalc23"), "0");
}

struct MedicineCase {
  const char* what;
  const char *proceeds, *cost, *eligible, *transferred, *adjustment, *netIncome, *deductionsBefore;
  const char *step3, *step4, *a, *line610, *line660, *line680, *currentYear;
};

// Line 610 = lesser of cost and half of (proceeds - cost), times eligible amount over proceeds.
const MedicineCase kMedicine[] = {
    {"proceeds above cost", "1000", "400", "800", "", "", "100000", "0", "600", "300", "300", "240", "240", "0", "240"},
    // 250 x 700 / 900 = 194.44 -> 194.
    {"rounded to dollars", "900", "400", "700", "", "", "100000", "0", "500", "250", "250", "194", "194", "0", "194"},
    {"no proceeds", "", "400", "800", "", "", "100000", "0", "0", "0", "0", "0", "0", "0", "0"},
    {"cost above proceeds", "300", "500", "300", "", "", "100000", "0", "0", "0", "0", "0", "0", "0", "0"},
    // Net income of 10,000 all taken by lines 311 to 314: 500 + 240 carried.
    {"no net income left", "1000", "400", "800", "500", "", "10000", "10000", "600", "300", "300", "240", "0", "740",
     "740"},
    {"adjustment above the subtotal", "1000", "400", "800", "", "1000", "100000", "0", "600", "300", "300", "240", "0", "0",
     "-760"},
};

TEST(Schedule2Page3, GiftsOfMedicine) {
  for (const MedicineCase& c : kMedicine) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("S2_3");
    netIncome(r, c.netIncome, c.deductionsBefore);
    enterIf(r, "S2_3", "S2Line602", c.proceeds);
    enterIf(r, "S2_3", "S2Line601", c.cost);
    enterIf(r, "S2_3", "S2Line600", c.eligible);
    enterIf(r, "S2_3", "S2Line650", c.transferred);
    enterIf(r, "S2_3", "S2Line655", c.adjustment);
    EXPECT_EQ(r.number("S2_3", "S2_3_7"), c.step3);
    EXPECT_EQ(r.number("S2_3", "S2_3_8"), c.step4);
    EXPECT_EQ(r.number("S2_3", "seeCalc25"), c.a);
    EXPECT_EQ(r.number("S2_3", "S2Line610"), c.line610);
    EXPECT_EQ(r.number("S2_3", "S2Medicines"), c.line660);
    EXPECT_EQ(r.number("S2_3", "S2Line680"), c.line680);
    EXPECT_EQ(r.number("S2_3", "S2_3_155"), c.currentYear);
  }
}

TEST(Schedule2Page3, WorksheetYearsAndTotals) {
  EngineReturn r;
  r.addPage("S2_3");
  r.values["FYEnd"] = "2013.365";
  // The six year ends before 31 December 2013, the earliest first; 2012 and 2008 are leap years.
  const char* years[] = {"2007.365", "2008.366", "2009.365", "2010.365", "2011.365", "2012.366", "2013.365"};
  const char* cells[] = {"S2_3_16", "S2_3_21", "S2_3_28", "S2_3_35", "S2_3_42", "S2_3_49", "S2_3_58"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(r.number("S2_3", cells[i]), years[i]) << cells[i];
  r.enter("S2_3", "S2_3_17", "100");
  r.enter("S2_3", "S2_3_50", "250");
  r.enter("S2_3", "S2_3_131", "40");
  r.enter("S2_3", "S2_3_150", "60");
  r.enter("S2_3", "S2Line650", "5");
  EXPECT_EQ(r.number("S2_3", "S2Part1CF"), "350");
  EXPECT_EQ(r.number("S2_3", "S2Part6CF"), "100");
  EXPECT_EQ(r.number("S2_3", "S2_3_1"), "100");
  EXPECT_EQ(r.number("S2_3", "S2_3_158"), "105");
  EXPECT_TRUE(r.read("S2_3", "IncludeT2S2p3")->boolValue());
}

// Three copies with subtotals of 100, 0 and 250: running totals, page numbers, print flags and
// the running total of small donations; the last copy's total is schedule 2's line 210.
TEST(Schedule2List, CopiesCarryTheirTotals) {
  EngineReturn r;
  r.addPage("S2_S", 3);
  r.addPage("S2");
  r.given("T2_1", "PrintT2", amount("1"));
  r.enter("S2_S", "S2Gift1", "60", 0);
  r.enter("S2_S", "S2_S_136", "30", 0);  // row 45
  r.enter("S2_S", "S2GiftL100", "10", 0);
  r.enterText("S2_S", "S2Name1", "A name without an amount", 1);
  r.enter("S2_S", "S2_S_34", "220", 2);  // row 11
  r.enter("S2_S", "S2GiftL100", "30", 2);
  const char* sub[] = {"100", "0", "250"};
  const char* total[] = {"100", "100", "350"};
  const char* small[] = {"10", "10", "40"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.number("S2_S", "S2_S_139", i), sub[i]);
    EXPECT_EQ(r.number("S2_S", "CYCharities", i), total[i]);
    EXPECT_EQ(r.number("S2_S", "S2GiftG100", i), small[i]);
    EXPECT_EQ(r.number("S2_S", "S2ListPageNo", i), std::to_string(i + 1));
    EXPECT_EQ(r.read("S2_S", "S2_S_142", i)->boolValue(), i != 1);
  }
  EXPECT_EQ(r.number("S2", "S2Line210"), "350");
}

// A copy with gifts on any row brings schedule 2 in; an empty copy does not.
TEST(Schedule2List, GiftsBringScheduleTwoIn) {
  for (const char* cell : {"S2Gift1", "S2_S_58", "S2GiftL100", ""}) {
    SCOPED_TRACE(cell);
    EngineReturn r;
    r.addPage("S2_S");
    if (*cell) r.enter("S2_S", cell, "500");
    EXPECT_EQ(r.read("S2_S", "S2_S_141")->boolValue(), *cell != 0);
    EXPECT_EQ(r.included, *cell ? std::vector<std::string>({"S2"}) : std::vector<std::string>());
  }
}

// What the entry cells let the user type: amounts refuse a minus sign, letters and a 13th
// character; names and registration numbers take any text.
TEST(Schedule2Pages, EntryCellsRefuseBadKeys) {
  struct Typed {
    const char *page, *cell, *text;
    bool accepted;
  };
  const Typed typed[] = {
      {"S2", "S2Line250", "5000", true},           {"S2", "S2Line250", "-5000", false},
      {"S2", "S2CGains", "12a", false},            {"S2_2", "S2Line410", "1234567890123", false},
      {"S2_3", "S2_3_17", "999999999999", true},   {"S2_S", "S2Gift1", "-1", false},
      {"S2_S", "S2Name1", "Food bank - 2013", true}, {"S2_S", "S2RN1", "10810 8000 RR0001", true},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    const UserEntryFieldArgs* f = testing::builtPage(t.page).field(t.cell);
    ASSERT_NE(f, nullptr) << t.cell;
    EXPECT_TRUE(f->DataEntry && f->TabStop) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(f->TaxFormat)->isPartialStringValid(t.text, selection, ctx) == EditCheck::Accepted,
              t.accepted)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::schedule2tests
