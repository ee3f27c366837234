// Schedules 461 (Northwest Territories) and 481 (Nunavut): the lower rate of 4 % on the share of
// the small business income that the territory's taxable income carries, the higher rate on
// the rest, amounts kept to the cent. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::westerntests {
namespace {

using testing::EngineReturn;

// Names the page and the cells that differ between the two schedules, so one test body can run on
// both. A cell renamed on one page is changed here and not in the tests.
struct Territory {
  const char *page, *allocation, *sel, *copyE, *copyA, *canada, *copyF, *copyG;
  const char *name, *bn, *date, *footer;
};
const Territory kNwt{"S461", "NWTTaxableIncome", "Print461", "seeCalc222", "seeCalc225", "seeCalc219",
                     "seeCalc230", "seeCalc227", "seeCalc234", "seeCalc235", "seeCalc236", "seeCalc233"};
const Territory kNu{"S481", "NUTaxableIncome", "Print481", "seeCalc214x", "seeCalc215x", "seeCalc216x",
                    "seeCalc217x", "seeCalc218x", "seeCalc209x", "seeCalc211x", "seeCalc212x", "seeCalc213x"};

// A return holding one schedule page plus the province, year end and header texts that the page's
// scripts read. The amounts are left out, so a test gives them through num before it reads a
// result.
struct TerritoryReturn : EngineReturn {
  TerritoryReturn(const Territory& t, const char* province) {
    addPage(t.page);
    values["Province"] = province;
    values["FYEnd"] = "2013.365";
    texts["CompanyName"] = "Arctic Freight Ltd.";
    texts["BN"] = "123456782RC0001";
    texts["FormsVersion"] = "2013.1";
    texts["FormsBuild"] = "7";
    texts["FederalApprovalNo"] = "T2-13";
  }
  // The amount is parsed from decimal text, so a case such as 6666.67 is not first written as a
  // binary floating-point literal.
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
};

// Builds the name of a lettered cell from its page: letter A on S461 gives "S461_A".
std::string cell(const Territory& t, const char* letter) { return std::string(t.page) + "_" + letter; }

TEST(TerritorialTax, BothRatesByHand) {
  struct Case {
    const char *what, *province, *alloc, *canada, *line360, *l400, *l405, *l425;
    const char *a, *e, *f, *g, *h;
    const char *iNwt, *jNwt, *iNu, *jNu;  // 11.5 % and 12 % on G
    bool prints;
  };
  const Case cases[] = {
      // A quarter of the Canadian income in the territory: F = 200,000 x 100,000 / 400,000.
      {"quarter share", "11", "100000", "400000", "0", "200000", "300000", "500000",
       "100000", "200000", "50000", "50000", "2000", "5750", "7750", "6000", "8000", true},
      // F = 20,000 x 10,000 / 30,000 = 6,666.67; G = 3,333.33; H = 266.6668 -> 266.67;
      // 383.33295 -> 383.33 and 399.9996 -> 400.00.
      {"cents kept", "11", "10000", "30000", "0", "20000", "30000", "500000",
       "10000", "20000", "6666.67", "3333.33", "266.67", "383.33", "650", "400", "666.67", true},
      // No allocation: line 360 of the return, all at the higher rate (no Canadian income).
      {"line 360 fallback", "11", "0", "0", "20000", "0", "0", "0",
       "20000", "0", "0", "20000", "0", "2300", "2300", "2400", "2400", true},
      {"non-resident", "15", "0", "0", "20000", "10000", "10000", "10000",
       "0", "10000", "0", "0", "0", "0", "0", "0", "0", false},
      // A negative line 405 is the least: F = -1,000, G = 101,000, H = -40.
      {"negative least", "11", "100000", "100000", "0", "60000", "-1000", "500000",
       "100000", "-1000", "-1000", "101000", "-40", "11615", "11575", "12120", "12080", true},
  };
  for (const Territory* t : {&kNwt, &kNu}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(t->page) + ": " + c.what);
      // A new return for each case, so no amount given or calculated for one case reaches the
      // next.
      TerritoryReturn r(*t, c.province);
      r.num("S5", t->allocation, c.alloc);
      r.num("S5", "CdnTaxableIncome", c.canada);
      r.num("T2_3", "Line360", c.line360);
      r.num("T2_4", "Line400", c.l400);
      r.num("T2_4", "Line405", c.l405);
      r.num("T2_4", "Line425", c.l425);
      // Comparing addresses is enough here because the outer loop walks pointers to these two
      // constants and not copies of them.
      const bool nwt = t == &kNwt;
      // Expected amounts are written without trailing zeros, even where cents were added: 266.67 +
      // 383.33 is expected as "650".
      EXPECT_EQ(r.number(t->page, cell(*t, "A")), c.a);
      EXPECT_EQ(r.number(t->page, cell(*t, "B")), c.l400);
      EXPECT_EQ(r.number(t->page, cell(*t, "C")), c.l405);
      EXPECT_EQ(r.number(t->page, cell(*t, "D")), c.l425);
      EXPECT_EQ(r.number(t->page, cell(*t, "E")), c.e);
      EXPECT_EQ(r.number(t->page, cell(*t, "F")), c.f);
      EXPECT_EQ(r.number(t->page, cell(*t, "G")), c.g);
      EXPECT_EQ(r.number(t->page, cell(*t, "H")), c.h);
      EXPECT_EQ(r.number(t->page, cell(*t, "I")), nwt ? c.iNwt : c.iNu);
      EXPECT_EQ(r.number(t->page, cell(*t, "J")), nwt ? c.jNwt : c.jNu);
      EXPECT_EQ(r.read(t->page, t->sel)->boolValue(), c.prints);
      // The remaining cells repeat amounts from elsewhere on the page or the return, so each must
      // agree with its source and not just look plausible.
      EXPECT_EQ(r.number(t->page, t->copyE), c.e);
      EXPECT_EQ(r.number(t->page, t->copyA), c.a);
      EXPECT_EQ(r.number(t->page, t->canada), c.canada);
      EXPECT_EQ(r.number(t->page, t->copyF), c.f);
      EXPECT_EQ(r.number(t->page, t->copyG), c.g);
    }
  }
}

// Checks the header and footer with no amounts given, then the page record itself: size, titles,
// field count and the flags and script names of its fields.
TEST(TerritorialTax, HeaderFooterAndPageRecord) {
  for (const Territory* t : {&kNwt, &kNu}) {
    SCOPED_TRACE(t->page);
    TerritoryReturn r(*t, "11");
    EXPECT_EQ(r.read(t->page, t->name)->stringValue(), "Arctic Freight Ltd.");
    EXPECT_EQ(r.read(t->page, t->bn)->stringValue(), "123456782RC0001");
    EXPECT_EQ(r.number(t->page, t->date), "2013.365");
    EXPECT_EQ(r.read(t->page, t->footer)->stringValue(), "Version: 2013.1 - 7 T2-13");

    const auto& p = testing::builtPage(t->page);
    EXPECT_EQ(p.page.Name, t->page);
    EXPECT_EQ(p.page.Width, 814);
    EXPECT_EQ(p.page.Height, 1054);
    EXPECT_EQ(p.page.PrnDepth, 1056);
    EXPECT_EQ(p.page.PrintSelector, t->sel);
    // The space at the end of "S461 " is part of the expected title, and the tooltip must carry it
    // as well.
    EXPECT_EQ(p.page.Title, t == &kNwt ? "S461 " : "S481");
    EXPECT_EQ(p.page.Tooltip, p.page.Title);
    EXPECT_EQ(p.fields.size(), 19u);
    ASSERT_EQ(p.nulls.size(), 1u);
    // No tab stops are expected because, as the loop below checks, every field is calculated and
    // none takes typed input.
    EXPECT_TRUE(p.tabStops().empty());
    for (auto& f : p.fields) {
      SCOPED_TRACE(f.Name);
      EXPECT_TRUE(f.IsCalculated && f.HasScript && !f.DataEntry);
      // The page name comes before the field name even when the field name already starts with it:
      // S461_A on page S461 gives "S461_S461_A_Script:".
      EXPECT_EQ(f.ScriptSel, std::string(t->page) + "_" + f.Name + "_Script:");
    }
    EXPECT_EQ(p.field(t->date)->Kerning, 8);
  }
}

}  // namespace
}  // namespace ld::westerntests
