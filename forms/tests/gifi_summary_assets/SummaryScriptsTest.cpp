// Cell scripts of the GIFI summary, current asset, capital asset, income statement summary and
// extraordinary items pages, run through the engine's script host over a small test return.
// Every expected figure is added up by hand from the amounts each case types.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::gifitests {
namespace {

using testing::EngineReturn;

using Cells = std::vector<std::pair<const char*, const char*>>;  // cell, amount

// One row of the table in PagesAlone. The typed amounts go into a return that holds just this
// page, and each expected cell is then compared as text. An expected amount must therefore be
// spelled as the engine prints it: 0.10 and 0.20 typed give "0.3", not "0.30". The description
// appears in the trace when a row fails.
struct Case {
  const char* page;
  const char* what;
  Cells typed;
  Cells expected;  // amounts; a print selector or check cell is 1 when true, 0 when false
};

// Reads a cell as text so that flags and amounts can share one table of expected values. Copies
// are counted from 0, so the default reads the first statement.
std::string numberOf(EngineReturn& r, const std::string& page, const std::string& cell, int copy = 0) {
  TaxValuePtr v = r.read(page, cell, copy);
  // The kind of value is tested before any number is taken, because selectors and checks may hold
  // a true or false. Not every selector is just 0 or 1: Print1599 is expected to reach 2 and 3.
  if (v->isBool()) return v->boolValue() ? "1" : "0";
  return v->doubleValue().toString();
}

// One page alone: its lines, subtotals, totals, check cells and print selector.
TEST(GifiSummaryScripts, PagesAlone) {
  const Case cases[] = {
      {"G1599", "receivables less their allowances, line by line",
       {{"G1599_1060", "1000"}, {"G1599_1061", "100"}, {"G1599_1062", "500"}, {"G1599_1063", "50"},
        {"G1599_1064", "200"}, {"G1599_1065", "20"}, {"G1599_1066", "1"}, {"G1599_1067", "1"}, {"G1599_1068", "1"},
        {"G1599_1069", "1"}, {"G1599_1070", "2"}, {"G1599_1071", "30"}, {"G1599_1072", "3"}, {"G1599_1073", "7"}},
       // 1000 - 100 + 500 - 50 + 200 - 20 + 1 + 1 + 1 + 1 - 2 + 30 - 3 + 7
       {{"G1599_AccountsReceivable", "1566"}, {"S100S_81", "1"}, {"Print1599", "1"}}},
      {"G1599", "allowances above the receivables give no negative subtotal",
       {{"G1599_1060", "1000"}, {"G1599_1061", "1500"}},
       {{"G1599_AccountsReceivable", "0"}, {"S100S_81", "0"}, {"Print1599", "0"}}},
      {"G1599", "a negative receivable is compared by its size",
       {{"G1599_1060", "-2000"}, {"G1599_1061", "1500"}}, {{"G1599_AccountsReceivable", "0"}, {"S100S_81", "1"}}},
      {"G1599", "a negative cash line alone does not print the page",
       {{"G1599_1001", "-300"}}, {{"G1599_CashDeposits", "-300"}, {"Print1599", "0"}}},
      {"G1599", "the print selector counts the positive subtotals",
       {{"G1599_1000", "10"}, {"G1599_1121", "5"}, {"Prior_G1599_1180", "400"}},
       {{"G1599_CashDeposits", "10"}, {"G1599_Inventories", "5"}, {"Prior_G1599_ShortInvestments", "400"},
        {"G1599_ShortInvestments", "0"}, {"Print1599", "2"}}},
      {"G1599", "cents add exactly", {{"G1599_1002", "0.10"}, {"G1599_1003", "0.20"}}, {{"G1599_CashDeposits", "0.3"}}},

      {"G1599_1", "loans and notes enter their subtotal and the total",
       {{"G1599_1240", "500"}, {"G1599_1243", "250"}}, {{"G1599_LoanReceivable", "750"}, {"G1599_1599", "750"},
        {"Print1599_1", "1"}}},
      {"G1599_1", "lines 1360, 1380 and 1460 go straight to the total",
       {{"G1599_1360", "300"}, {"G1599_1380", "200"}, {"G1599_1460", "100"}},
       {{"G1599_DueShareholder", "0"}, {"G1599_DueRelated", "0"}, {"G1599_1599", "600"}}},
      {"G1599_1", "a negative total is shown but not printed",
       {{"G1599_1300", "-500"}}, {{"G1599_DueShareholder", "-500"}, {"G1599_1599", "-500"}, {"Print1599_1", "0"}}},
      {"G1599_1", "the prior year is added apart",
       {{"Prior_G1599_1481", "70"}, {"Prior_G1599_1401", "30"}},
       {{"Prior_G1599_OtherCurrent", "70"}, {"Prior_G1599_DueRelated", "30"}, {"Prior_G1599_1599", "100"},
        {"G1599_1599", "0"}, {"Print1599_1", "0"}}},

      {"G2008", "current subtotals are plain sums per column",
       {{"G2008_1600", "100"}, {"G2008_1601", "50"}, {"G2008_1602", "200"}},
       {{"G2008_Land", "150"}, {"G2008_LandDepreciation", "200"}, {"Prior_G2008_Land", "0"}}},
      {"G2008", "the prior subtotal nets amortization and never goes below 0",
       {{"Prior_G2008_1600", "100"}, {"Prior_G2008_1601", "50"}, {"Prior_G2008_1602", "200"},
        {"Prior_G2008_1624", "80"}, {"Prior_G2008_1625", "30"}},
       {{"Prior_G2008_Land", "0"}, {"Prior_G2008_Depletable", "50"}, {"G2008_Land", "0"}}},
      {"G2008", "the prior land subtotal with a smaller amortization",
       {{"Prior_G2008_1600", "100"}, {"Prior_G2008_1601", "50"}, {"Prior_G2008_1602", "30"}},
       {{"Prior_G2008_Land", "120"}}},
      {"G2008", "depletable amortization above its cost is flagged",
       {{"G2008_1620", "400"}, {"G2008_1621", "500"}},
       {{"G2008_Depletable", "400"}, {"G2008_DepletableDepreciation", "500"}, {"S100S_Field1620", "1"}}},
      {"G2008", "equal amounts are not flagged, nor other depletable pairs",
       {{"G2008_1620", "400"}, {"G2008_1621", "400"}, {"G2008_1622", "100"}, {"G2008_1623", "150"}},
       {{"S100S_Field1620", "0"}, {"G2008_Depletable", "500"}, {"G2008_DepletableDepreciation", "550"}}},

      {"G2008_1", "assets under construction are costs without amortization",
       {{"G2008_1684", "700"}, {"G2008_1782", "300"}}, {{"G2008_Machinery", "1000"}, {"G2008_MachineryDepreciation", "0"}}},
      {"G2008_1", "from line 1783 the cost has the odd code",
       {{"G2008_1783", "1"}, {"G2008_1785", "2"}, {"G2008_1787", "4"}, {"G2008_1784", "8"}, {"G2008_1786", "16"},
        {"G2008_1788", "32"}, {"G2008_1763", "64"}, {"G2008_1764", "128"}},
       {{"G2008_Machinery", "135"}, {"G2008_MachineryDepreciation", "120"}}},
      {"G2008_1", "the prior year is one net amount, never below 0",
       {{"Prior_G2008_1680", "100"}, {"Prior_G2008_1681", "250"}}, {{"Prior_G2008_Machinery", "0"}}},
      {"G2008_1", "the prior net over both kinds of line",
       {{"Prior_G2008_1680", "1000"}, {"Prior_G2008_1681", "250"}, {"Prior_G2008_1787", "300"},
        {"Prior_G2008_1788", "50"}},
       {{"Prior_G2008_Machinery", "1000"}, {"G2008_Machinery", "0"}}},

      {"G2008_2", "other tangible assets and their amortization",
       {{"G2008_1920", "100"}, {"G2008_1921", "50"}, {"G2008_1922", "20"}, {"G2008_1901", "500"}, {"G2008_1900", "400"}},
       {{"G2008_Tangible", "550"}, {"G2008_TangibleDepreciation", "520"}, {"G2008_2008", "550"}, {"G2008_2009", "520"}}},
      {"G2008_2", "the prior totals add the prior lines",
       {{"Prior_G2008_1904", "75"}, {"Prior_G2008_1905", "25"}},
       {{"Prior_G2008_2008", "75"}, {"Prior_G2008_2009", "25"}, {"G2008_2008", "0"}}},

      {"G2178", "intangible assets with more amortization than cost",
       {{"G2178_2010", "1000"}, {"G2178_2011", "1500"}},
       {{"G2178_Intangible", "1000"}, {"G2178_2178", "1000"}, {"G2178_IntangibleDepreciation", "1500"},
        {"G2178_2179", "1500"}, {"S100S_Field2010", "1"}, {"S100S_Field2178", "1"}, {"PrintG2178", "1"}}},
      {"G2178", "goodwill is compared only through the totals",
       {{"G2178_2012", "1000"}, {"G2178_2013", "1500"}}, {{"S100S_Field2010", "0"}, {"S100S_Field2178", "1"}}},
      {"G2178", "totals that cover goodwill clear the checks",
       {{"G2178_2012", "1000"}, {"G2178_2013", "1500"}, {"G2178_2010", "1000"}},
       {{"G2178_2178", "2000"}, {"G2178_2179", "1500"}, {"S100S_Field2010", "0"}, {"S100S_Field2178", "0"}}},
      {"G2178", "resource rights", {{"G2178_2070", "1000"}, {"G2178_2071", "1200"}},
       {{"G2178_Resource", "1000"}, {"G2178_Intangible", "0"}, {"G2178_2178", "1000"}, {"S100S_Field2071", "1"},
        {"PrintG2178", "1"}}},
      {"G2178", "the prior totals add the lines, the prior subtotal nets them",
       {{"Prior_G2178_2010", "1000"}, {"Prior_G2178_2011", "1500"}, {"Prior_G2178_2072", "300"},
        {"Prior_G2178_2073", "100"}},
       {{"Prior_G2178_Intangible", "0"}, {"Prior_G2178_Resource", "200"}, {"Prior_G2178_2178", "1300"},
        {"Prior_G2178_2179", "1600"}, {"PrintG2178", "0"}}},
      {"G2178", "amortization alone does not print the page", {{"G2178_2025", "900"}},
       {{"G2178_2179", "900"}, {"PrintG2178", "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page) + ": " + c.what);
    // A new return for every case keeps amounts typed for one row from leaking into the next,
    // since many rows use the same page.
    EngineReturn r;
    r.addPage(c.page);
    // All amounts are typed before the first read, so the expected figures describe the finished
    // page and do not depend on the order of the typed cells.
    for (auto& [cell, amount] : c.typed) r.enter(c.page, cell, amount);
    for (auto& [cell, amount] : c.expected) EXPECT_EQ(numberOf(r, c.page, cell), amount) << cell;
  }
}

// Checks the texts that come from outside the pages. The nine footers, though their cells have
// different names, must all join the same version, build and approval number into one line.
TEST(GifiSummaryScripts, FootersAndIdentification) {
  EngineReturn r;
  // These are set before any page is added or read. The name has 85 characters, five more than the
  // cell keeps, so a missing cut would show in the comparison.
  r.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "27"}, {"FederalApprovalNo", "KQ58"},
             {"CompanyName", std::string(85, 'N')}};
  // The part after the point is the day of the year: day 365 of 2013 is December 31.
  r.values = {{"FYEnd", "2013.365"}};
  const std::pair<const char*, const char*> footers[] = {
      {"G100", "sanCalc5"},    {"G1599", "sanCalc14"},  {"G1599_1", "sanCalc20"}, {"G2008", "sanCalc21"}, {"G2008_1", "sanCalc22"},
      {"G2008_2", "sanCalc23"}, {"G2178", "sanCalc24"}, {"G125", "sanCalc31"},    {"G140", "sanCalc59"}};
  for (auto& [page, cell] : footers) {
    // Pages are added one by one, so each footer is read while the later pages are still absent.
    // After the loop all nine exist, which the reads of G100 and G125 below rely on.
    r.addPage(page);
    EXPECT_EQ(r.read(page, cell)->stringValue(), "Version: 2013.1 - 27 KQ58") << page;
  }
  // The corporation's name is cut to 80 characters; the year end is the year-day number.
  EXPECT_EQ(r.read("G100", "sanCalc33")->stringValue(), std::string(80, 'N'));
  EXPECT_EQ(r.number("G125", "sanCalc2"), "2013.365");
  EXPECT_EQ(r.read("G100", "S100_2")->stringValue(), "100*55*1");
}

// A balance sheet over every page of the form this lot builds, with long-term assets and
// current liabilities on their own pages.
struct BalanceSheet : EngineReturn {
  // Adds all nine pages before typing, because the summary carries totals from the others. Tests
  // that derive from this fixture's amounts must keep the hand-made sums in step: amortization,
  // for instance, is 40,000 + 15,000 + 2,000 = 57,000.
  BalanceSheet() {
    for (const char* p : {"G100", "G1599", "G1599_1", "G2008", "G2008_1", "G2008_2", "G2178", "G2589", "G3139"}) addPage(p);
    // Each key names the page and the cell, joined by a point. An underscore could not separate
    // them, since page names such as G2008_1 contain one themselves.
    const Cells typed = {
        {"G1599.G1599_1001", "12000"},   {"G1599.G1599_1060", "5000"},     {"G1599.G1599_1061", "500"},
        {"G1599.G1599_1121", "8000"},    {"G1599_1.G1599_1484", "1000"},   {"G2008.G2008_1600", "50000"},
        {"G2008_1.G2008_1680", "200000"}, {"G2008_1.G2008_1681", "40000"}, {"G2008_1.G2008_1740", "60000"},
        {"G2008_1.G2008_1741", "15000"}, {"G2008_2.G2008_1918", "10000"},  {"G2008_2.G2008_1919", "2000"},
        {"G2178.G2178_2012", "30000"},   {"G2178.G2178_2013", "6000"},     {"G2589.G2589_2180", "5000"},
        {"G100.G100_2590", "1000"},      {"G100.G100_3460", "10000"},      {"G100.G100_3470", "2000"},
        {"G3139.G3139_G2620", "8500"},
        // the prior year
        {"G1599.Prior_G1599_1001", "9000"}, {"G2008_1.Prior_G2008_1680", "200000"},
        {"G2008_1.Prior_G2008_1681", "30000"}, {"G2178.Prior_G2178_2012", "30000"},
        {"G2178.Prior_G2178_2013", "3000"}, {"G100.Prior_G100_2590", "500"}};
    for (auto& [at, amount] : typed) {
      // The text is split at its first point: "G2008_1.G2008_1680" gives page "G2008_1" and cell
      // "G2008_1680".
      std::string s(at);
      enter(s.substr(0, s.find('.')), s.substr(s.find('.') + 1), amount);
    }
  }
};

// Follows amounts from the detail pages through their totals to the summary, for both years, then
// changes one amount and checks that the dependent cells move with it.
TEST(GifiSummaryScripts, BalanceSheetTotals) {
  BalanceSheet b;
  const Cells expected = {
      // 12,000 + (5,000 - 500) + 8,000 + 1,000
      {"G1599_1.G1599_1599", "25500"},
      // land 50,000 + buildings and machinery 260,000 + leasehold improvements 10,000
      {"G2008_2.G2008_2008", "320000"},
      {"G2008_2.G2008_2009", "57000"},
      {"G2178.G2178_2178", "30000"},
      {"G2178.G2178_2179", "6000"},
      {"G100.G100_1599", "25500"},
      {"G100.G100_2008", "320000"},
      {"G100.G100_2009", "57000"},
      {"G100.G100_2589", "5000"},
      // 25,500 + 320,000 - 57,000 + 30,000 - 6,000 + 5,000 + 1,000
      {"G100.G100_2599", "318500"},
      {"G100.G100_3139", "8500"},
      // 8,500 + 0 + 10,000 + 2,000
      {"G100.G100_3499", "20500"},
      {"G100.G100_3640", "20500"},
      {"G100.PrintG100", "1"},
      {"G2008.PrintG2008", "1"},
      {"G2008_1.Print2008_1", "1"},
      {"G2008_2.Print2008_2", "1"},
      {"G1599.Print1599", "3"},
      {"G1599_1.Print1599_1", "1"},
      // no amortization above its cost
      {"G2008.S100S_Field1680", "0"},
      {"G2008.S100S_Field1740", "0"},
      {"G2008.S100S_Field2008", "0"},
      // the prior year: 9,000 + 200,000 - 30,000 + 30,000 - 3,000 + 0 + 500
      {"G2008_2.Prior_G2008_2008", "200000"},
      {"G2008_2.Prior_G2008_2009", "30000"},
      {"G2008_1.Prior_G2008_Machinery", "170000"},
      {"G100.Prior_G100_1599", "9000"},
      {"G100.Prior_G100_2599", "206500"},
      {"G100.Prior_G100_3499", "0"},
  };
  for (auto& [at, amount] : expected) {
    std::string s(at);
    EXPECT_EQ(numberOf(b, s.substr(0, s.find('.')), s.substr(s.find('.') + 1)), amount) << at;
  }
  // Machinery amortization above its cost is flagged on page G2008; the totals still hold.
  b.enter("G2008_1", "G2008_1741", "70000");
  EXPECT_EQ(numberOf(b, "G2008", "S100S_Field1740"), "1");
  EXPECT_EQ(numberOf(b, "G2008", "S100S_Field2008"), "0");  // 112,000 against 320,000
  EXPECT_EQ(b.number("G100", "G100_2599"), "263500");     // 55,000 less on line 2599
}

// The three tangible asset pages print according to the summary's totals, not according to their
// own amounts. The test keeps their content fixed and changes only a liability on G100 to switch
// all four selectors.
TEST(GifiSummaryScripts, TangiblePagesPrintWithTheSummary) {
  EngineReturn r;
  for (const char* p : {"G100", "G2008", "G2008_1", "G2008_2"}) r.addPage(p);
  // Amortization of land improvements alone: total assets -500, nothing prints, and the total
  // amortization above the total cost is flagged.
  r.enter("G2008", "G2008_1602", "500");
  // No cost was typed, so the total is 0 - 500. Unlike the subtotals that stop at 0, total assets
  // may go negative.
  EXPECT_EQ(r.number("G100", "G100_2599"), "-500");
  // The first entry spells out its pair type so that the element type of the list can be deduced;
  // the bare braces after it are then converted to that type.
  for (auto [page, cell] : {std::pair{"G100", "PrintG100"}, {"G2008", "PrintG2008"}, {"G2008_1", "Print2008_1"},
                            {"G2008_2", "Print2008_2"}})
    EXPECT_EQ(numberOf(r, page, cell), "0") << page;
  // Amortization of 500 stands against a total cost of 0. The check is raised even though the page
  // itself does not print.
  EXPECT_EQ(numberOf(r, "G2008", "S100S_Field2008"), "1");
  // Subordinated debt makes the liabilities positive: the summary and the three pages print.
  r.enter("G100", "G100_3460", "100");
  // Total assets are still -500 at this point, so the positive liabilities alone are enough to
  // turn the selectors on.
  for (auto [page, cell] : {std::pair{"G100", "PrintG100"}, {"G2008", "PrintG2008"}, {"G2008_1", "Print2008_1"},
                            {"G2008_2", "Print2008_2"}})
    EXPECT_EQ(numberOf(r, page, cell), "1") << page;
}

// Several income statements: each copy of G125 reads the detail pages of its own copy; the
// extraordinary items page adds line 9970 of every copy.
struct Statements : EngineReturn {
  // G125 and G9998 get the same number of copies, since each statement reads the copy of G9998
  // with its own index. G140 exists once and gathers all of them.
  explicit Statements(int copies) {
    addPage("G125", copies);
    addPage("G9998", copies);
    addPage("G140");
  }
  // Places an amount directly in a cell of a detail page that was not added with addPage, so the
  // test can state a page's total without filling in its lines. Nothing is added up on such a
  // page: every cell that G125 reads from it must be given separately. The copy is counted from 0.
  void detail(const std::string& page, const std::string& cell, int copy, const char* amount) {
    addCell(page, cell, copy, false).value = TaxValue::initDouble(Decimal::parse(amount));
    forms.insert(page);
    // Called last, once the value is stored and the page is listed among the forms, so that cells
    // read afterwards take both into account.
    forceExecution();
  }
};

// The three copies play different parts: copy 0 is a named non-farming statement, copy 1 is
// unnamed and has both kinds of income, and copy 2 has a name but no income. Everything is entered
// before the first read, because the number of statements and the totals on G140 depend on all
// copies.
TEST(GifiSummaryScripts, SeveralIncomeStatements) {
  Statements s(3);
  s.detail("G8299", "G8299_8089", 0, "100000");
  s.detail("G8518", "G8518_8518", 0, "40000");
  s.detail("G9367_2", "G9367_9367", 0, "30000");
  s.detail("G8299_1", "G8299_8299", 0, "100000");
  s.detail("G8299_1", "G8299_8299", 1, "20000");
  s.detail("G9367_2", "G9367_9367", 1, "25000");
  s.detail("G9659_1", "G9659_9659", 1, "50000");
  s.detail("G9898_1", "G9898_G9898", 1, "35000");
  // An explicit 0 for farm expenses must behave like no farm activity: the farm flag of copy 2 is
  // expected to stay 0 below.
  s.detail("G9898_1", "G9898_G9898", 2, "0");
  s.enter("G9998", "G9998_G7000", "200", 0);
  s.enter("G9998", "G9998_G7020", "300", 1);
  // Copy 1 is deliberately left without a name, which makes it the one copy that the caution
  // should flag.
  s.enterText("G125", "G125_OperatingName", "Retail", 0);
  s.enterText("G125", "G125_OperatingName", "Wholesale", 2);
  s.enter("G140", "G140_G9975", "1000");
  s.enter("G140", "G140_G9980", "500");
  s.enter("G140", "G140_G9990", "6000");

  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.number("G125", "S125Page", k), std::to_string(k + 1));
    // Copies are indexed from 0 but numbered from 1, so index 2 shows statement 3.
    EXPECT_EQ(s.number("G125", "G125_Sequence", k), std::to_string(k + 1));
    // With several statements lines 9998 and 9999 are 0 on every copy, in both years.
    for (const char* cell : {"G125_9998", "Prior_G125_9998", "sanCalc79", "sanCalc78"})
      EXPECT_EQ(s.number("G125", cell, k), "0") << cell << " " << k;
  }
  // Copy 0: gross profit 100,000 - 40,000; expenses 40,000 + 30,000; net 100,000 - 70,000.
  const Cells first = {{"G125_8519", "60000"},     {"G125_CostofSales", "40000"}, {"G125_9368", "70000"},
                       {"G125_Operating", "70000"}, {"G125_9369", "30000"},        {"G125_9899", "0"},
                       {"G125_9970", "30000"}};
  for (auto& [cell, amount] : first) EXPECT_EQ(s.number("G125", cell, 0), amount) << cell;
  // Copy 1: 20,000 - 25,000 = -5,000 non-farming, 50,000 - 35,000 = 15,000 farming.
  EXPECT_EQ(s.number("G125", "G125_9369", 1), "-5000");
  EXPECT_EQ(s.number("G125", "G125_9899", 1), "15000");
  // Farming and non-farming results are netted within one statement: -5,000 + 15,000.
  EXPECT_EQ(s.number("G125", "G125_9970", 1), "10000");
  EXPECT_EQ(s.number("G125", "G125_9970", 2), "0");
  EXPECT_EQ(numberOf(s, "G125", "PrintG125", 0), "1");
  // A name alone does not make a statement print: copy 2 is called Wholesale, but all its amounts
  // are 0.
  EXPECT_EQ(numberOf(s, "G125", "PrintG125", 2), "0");
  // Each statement's own farm totals decide its farm flag; the caution flags the copy whose
  // operating name is blank.
  const char* farm[] = {"0", "1", "0"};
  const char* unnamed[] = {"0", "1", "0"};
  for (int k = 0; k < 3; ++k) {
    // Only copy 1 has farm amounts, 50,000 of income and 35,000 of expenses. Copy 0 must stay 0
    // even though another statement in the same return is a farm.
    EXPECT_EQ(numberOf(s, "G125", "reportFarming", k), farm[k]) << k;
    EXPECT_EQ(numberOf(s, "G125", "OperatingName", k), unnamed[k]) << k;
  }
  // Schedule 140: 30,000 + 10,000 + 0; 40,000 - 1,000 + 500 - 6,000 + (200 + 300), the other
  // comprehensive income of both statements, which page G9998 keeps off its total lines.
  EXPECT_EQ(s.number("G9998", "G9998_G9998", 0), "0");
  // Expects the number of statements in the return, which here equals the number of copies of
  // G125.
  EXPECT_EQ(s.number("G140", "G125_SequenceNo"), "3");
  EXPECT_EQ(s.number("G140", "G140_G9970"), "40000");
  // The total on G9998 is 0 when there are several statements, so adding up the totals would give
  // 0 here. The 500 has to come from the detail lines of each copy, 200 from copy 0 and 300 from
  // copy 1.
  EXPECT_EQ(s.number("G140", "G140_G9998"), "500");
  EXPECT_EQ(s.number("G140", "G140_G9999"), "34000");
  EXPECT_EQ(numberOf(s, "G140", "PrintG140"), "1");
}

TEST(GifiSummaryScripts, OneIncomeStatement) {
  Statements s(1);
  s.detail("G8299_1", "G8299_8299", 0, "50000");
  s.enter("G9998", "G9998_G7004", "700");
  s.enter("G9998", "Prior_G9998_G7004", "40");
  s.enter("G140", "G140_G9990", "10000");
  EXPECT_EQ(s.number("G125", "S125Page"), "1");
  // The same blank name is flagged on copy 1 in the three-statement test, so the caution depends
  // on the number of statements as well as on the name.
  EXPECT_EQ(numberOf(s, "G125", "OperatingName"), "0");  // a blank name is fine for one statement
  EXPECT_EQ(s.number("G140", "G140_G9970"), "50000");
  // 50,000 - 10,000 + 700
  EXPECT_EQ(s.number("G140", "G140_G9999"), "40700");
  EXPECT_EQ(s.number("G125", "G125_9998"), "700");
  EXPECT_EQ(s.number("G125", "sanCalc79"), "40700");
  // The prior year's other comprehensive income of the single statement reaches schedule 140.
  EXPECT_EQ(s.number("G9998", "Prior_G9998_G9998"), "40");
  EXPECT_EQ(s.number("G140", "Prior_G140_G9998"), "40");
  EXPECT_EQ(s.number("G125", "Prior_G125_9998"), "40");
  // No other prior-year amount was typed, so the prior result is 0 + 40. The current year's 700
  // and 10,000 must not reach it.
  EXPECT_EQ(s.number("G125", "sanCalc78"), "40");
}

// The print selector of G140 looks at the current year's items one by one, not at their total. The
// test tries a prior-year amount first, then current items that add up to 0.
TEST(GifiSummaryScripts, ExtraordinaryItemsPrintCurrentYear) {
  Statements s(1);
  s.enter("G140", "Prior_G140_G9990", "100");
  EXPECT_EQ(s.number("G140", "Prior_G140_G9999"), "-100");
  // The prior result of -100 is not zero, yet it must not make the page print.
  EXPECT_EQ(numberOf(s, "G140", "PrintG140"), "0");
  // Items that cancel out still print the page: one of them is not zero.
  s.enter("G140", "G140_G9975", "-250");
  s.enter("G140", "G140_G9980", "-250");
  EXPECT_EQ(s.number("G140", "G140_G9999"), "0");
  EXPECT_EQ(numberOf(s, "G140", "PrintG140"), "1");
}

}  // namespace
}  // namespace ld::gifitests
