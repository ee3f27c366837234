// Cell scripts of the GIFI income statement pages from operating expenses to other
// comprehensive income, run through the engine's script host over a small test return. Every
// expected figure is added up by hand from the amounts each case types.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::gifitests {
namespace {

using testing::EngineReturn;

// Serves both directions: in a case's typed list the amount is what gets entered, in its expected
// list it is the figure the cell must show. Amounts stay as text, so a negative figure is written
// with its minus sign, as in "-40".
struct Typed {
  const char* page;
  const char* cell;
  const char* amount;
};

// A case names only the cells and pages it cares about; what it leaves out is not checked,
// although all seven detail pages are present in the return.
struct Case {
  const char* what;
  std::vector<Typed> typed;
  std::vector<Typed> expected;
  // Each page named here needs its row in the selectors table of the loop below, which gives the
  // cell to read for it.
  std::vector<std::pair<const char*, bool>> printed;  // page, its print selector
};

// The pages whose totals depend on each other, in page order. G9998 is left out because its result
// depends on the number of statements and has its own test.
const char* const kDetailPages[] = {"G9367", "G9367_1", "G9367_2", "G9659", "G9659_1", "G9898", "G9898_1"};

// The detail pages of one income statement: group subtotals, page totals that read the
// first page of their group on the same copy, and print selectors.
TEST(GifiExpensesScripts, SubtotalsTotalsAndPrintSelectors) {
  // The three-page case adds 100 + 50 + 250 on G9367, 40 + 10 on G9367_1 and 1,000 + 7 on G9367_2,
  // giving 1,457 on the last page. A total and a print selector are separate results: with 300
  // typed on G9367 alone, G9367_2 shows a total of 300 and still does not print. Prior-year
  // amounts fill only the Prior_ cells and print none of the pages checked.
  const Case cases[] = {
      {"nothing entered",
       {},
       {{"G9367", "G9367_Advertising", "0"}, {"G9367_2", "G9367_9367", "0"}, {"G9659_1", "G9659_9659", "0"},
        {"G9898_1", "G9898_G9898", "0"}},
       {{"G9367", false}, {"G9367_1", false}, {"G9367_2", false}, {"G9659", false}, {"G9659_1", false},
        {"G9898", false}, {"G9898_1", false}}},
      {"operating expenses over three pages",
       {{"G9367", "G9367_8520", "100"}, {"G9367", "G9367_8524", "50"}, {"G9367", "G9367_8790", "250"},
        {"G9367_1", "G9367_8877", "40"}, {"G9367_1", "G9367_9014", "10"}, {"G9367_2", "G9367_9110", "1000"},
        {"G9367_2", "G9367_9286", "7"}},
       {{"G9367", "G9367_Advertising", "150"}, {"G9367_1", "G9367_Professional", "40"},
        {"G9367_1", "G9367_OtherRepair", "10"}, {"G9367_2", "G9367_OtherExpenses", "7"},
        {"G9367_2", "G9367_Salaries", "0"}, {"G9367_2", "G9367_9367", "1457"}, {"G9367_2", "Prior_G9367_9367", "0"}},
       {{"G9367", true}, {"G9367_1", true}, {"G9367_2", true}}},
      {"a single line outside the groups of the first page",
       {{"G9367", "G9367_8570", "300"}},
       {{"G9367", "G9367_Advertising", "0"}, {"G9367_2", "G9367_9367", "300"}},
       {{"G9367", true}, {"G9367_2", false}}},
      {"an amount and its negative leave the page unprinted",
       {{"G9367_2", "G9367_9270", "100"}, {"G9367_2", "G9367_9271", "-100"}},
       {{"G9367_2", "G9367_OtherExpenses", "0"}, {"G9367_2", "G9367_9367", "0"}},
       {{"G9367_2", false}}},
      {"prior-year amounts only",
       {{"G9367", "Prior_G9367_8691", "80"}, {"G9367_1", "Prior_G9367_8810", "20"}, {"G9659", "Prior_G9659_9379", "5"},
        {"G9898_1", "Prior_G9898_G9850", "9"}},
       {{"G9367", "Prior_G9367_Insurance", "80"}, {"G9367", "G9367_Insurance", "0"},
        {"G9367_2", "Prior_G9367_9367", "100"}, {"G9367_2", "G9367_9367", "0"}, {"G9659_1", "Prior_G9659_9659", "5"},
        {"G9898_1", "Prior_G9898_G9898", "9"}},
       {{"G9367", false}, {"G9367_1", false}, {"G9659", false}, {"G9898_1", false}}},
      {"farm revenue over both pages",
       {{"G9659", "G9659_9370", "1000"}, {"G9659", "G9659_9371", "500"}, {"G9659", "G9659_9524", "30"},
        {"G9659_1", "G9659_9540", "100"}, {"G9659_1", "G9659_9541", "50"}, {"G9659_1", "G9659_9650", "20"}},
       {{"G9659", "G9659_Grains", "1500"}, {"G9659", "G9659_OtherCommodities", "30"},
        {"G9659_1", "G9659_ProgramPayment", "150"}, {"G9659_1", "G9659_9659", "1700"}},
       {{"G9659", true}, {"G9659_1", true}}},
      {"a loss on disposal lowers the farm revenue",
       {{"G9659", "G9659_9420", "400"}, {"G9659_1", "G9659_9609", "-600"}},
       {{"G9659_1", "G9659_OtherFarm", "-600"}, {"G9659_1", "G9659_9659", "-200"}},
       {{"G9659", true}, {"G9659_1", false}}},
      {"farm expenses over both pages",
       {{"G9898", "G9898_G9660", "500"}, {"G9898", "G9898_G9661", "200"}, {"G9898", "G9898_G9710", "100"},
        {"G9898_1", "G9898_G9790", "1000"}, {"G9898_1", "G9898_G9836", "250"}},
       {{"G9898", "G9898_Crop", "700"}, {"G9898", "G9898_Livestock", "100"}, {"G9898_1", "G9898_GeneralFarm", "1250"},
        {"G9898_1", "G9898_G9898", "2050"}},
       {{"G9898", false}, {"G9898_1", false}}},
      {"non-farming expenses and a negative inventory adjustment",
       {{"G9898", "G9898_G9765", "1"}, {"G9898_1", "G9898_G9850", "100"}, {"G9898_1", "G9898_G9870", "-40"}},
       {{"G9898", "G9898_Machinery", "1"}, {"G9898_1", "G9898_G9898", "61"}},
       {{"G9898", true}, {"G9898_1", true}}},
      {"an inventory adjustment that cancels the non-farming expenses",
       {{"G9898_1", "G9898_G9850", "100"}, {"G9898_1", "G9898_G9870", "-100"}},
       {{"G9898_1", "G9898_G9898", "0"}},
       {{"G9898_1", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new return for each case, so no amount typed for one case can enter the totals of the
    // next.
    EngineReturn r;
    // All pages go in before any amount, even those the case never names, because a group's last
    // page adds up amounts from its earlier pages.
    for (const char* page : kDetailPages) r.addPage(page);
    for (const Typed& t : c.typed) r.enter(t.page, t.cell, t.amount);
    for (const Typed& e : c.expected) EXPECT_EQ(r.number(e.page, e.cell), e.amount) << e.page << "." << e.cell;
    for (auto& [page, printed] : c.printed) {
      // The selector's name cannot be built from the page's: G9659 has Print9659, without the G,
      // while G9367 has PrintG9367. The table is static, so it is built once and shared by all
      // cases.
      static const std::vector<std::pair<std::string, std::string>> selectors = {
          {"G9367", "PrintG9367"}, {"G9367_1", "PrintG9367_1"}, {"G9367_2", "PrintG9367_2"}, {"G9659", "Print9659"},
          {"G9659_1", "Print9659_1"}, {"G9898", "PrintG9898"}, {"G9898_1", "PrintG9898_1"}};
      // The key is a std::string, so comparing it with the case's page name compares the
      // characters, not two pointers.
      for (auto& [p, cell] : selectors)
        if (p == page) {
          EXPECT_EQ(r.read(page, cell)->boolValue(), printed) << page;
        }
    }
  }
}

// Each copy of the income statement adds up its own pages only.
TEST(GifiExpensesScripts, EachCopyTotalsItsOwnPages) {
  // Copies are numbered from 0, so the last argument of the calls below is 0 for the first
  // statement and 1 for the second.
  EngineReturn r;
  for (const char* page : kDetailPages) r.addPage(page, 2);
  // The same cell gets a different amount in each copy, so a total that read the wrong copy, or
  // both, would show: 250 and 40 must not become 290.
  r.enter("G9367", "G9367_8790", "250", 0);
  r.enter("G9367", "G9367_8790", "40", 1);
  r.enter("G9367_1", "G9367_8810", "5", 1);
  r.enter("G9659", "G9659_9371", "300", 0);
  r.enter("G9898", "G9898_G9760", "70", 1);
  EXPECT_EQ(r.number("G9367_2", "G9367_9367", 0), "250");
  // 40 from the copy's first page plus 5 from its second; the 250 of the other copy stays out.
  EXPECT_EQ(r.number("G9367_2", "G9367_9367", 1), "45");
  EXPECT_EQ(r.number("G9659_1", "G9659_9659", 0), "300");
  // The farm revenue of 300 was typed in the first copy only, so the second must stay at 0; the
  // expense of 70 below checks the opposite direction.
  EXPECT_EQ(r.number("G9659_1", "G9659_9659", 1), "0");
  EXPECT_EQ(r.number("G9898_1", "G9898_G9898", 0), "0");
  EXPECT_EQ(r.number("G9898_1", "G9898_G9898", 1), "70");
  EXPECT_FALSE(r.read("G9898", "PrintG9898", 0)->boolValue());
  EXPECT_TRUE(r.read("G9898", "PrintG9898", 1)->boolValue());
}

// With one income statement the other comprehensive income page carries its own total; with
// several, each copy hands its sums to the G140 summary and its total line holds 0.
TEST(GifiExpensesScripts, ComprehensiveIncomeByStatementCount) {
  // The expected results for one number of statements. The total pair is what the page's own total
  // line shows, the field pair what its G140 cells hold.
  struct Ocv {
    int copies;
    const char* total;
    const char* priorTotal;
    const char* field;
    const char* priorField;
    bool printed;
  };
  // The same amounts are typed both times: 100 - 30 = 70 for the current year and 10 + 5 = 15 for
  // the prior one. With one statement they stand in the total line and the G140 cells hold 0; with
  // two they change places, and the page no longer prints.
  const Ocv cases[] = {{1, "70", "15", "0", "0", true}, {2, "0", "0", "70", "15", false}};
  for (const Ocv& c : cases) {
    SCOPED_TRACE(c.copies);
    EngineReturn r;
    r.addPage("G125", c.copies);
    r.addPage("G9998", c.copies);
    // Only the last copy gets a sequence number, equal to the number of copies. The temporary
    // string lives until the call returns, so its c_str() is valid during the call.
    r.enter("G125", "G125_Sequence", std::to_string(c.copies).c_str(), c.copies - 1);
    // All amounts and checks use the last copy, index 0 with one statement and 1 with two.
    const int copy = c.copies - 1;
    r.enter("G9998", "G9998_G7000", "100", copy);
    r.enter("G9998", "G9998_G7010", "-30", copy);
    r.enter("G9998", "Prior_G9998_G7000", "10", copy);
    r.enter("G9998", "Prior_G9998_G7020", "5", copy);
    // The page must first see the sequence number typed on the G125 page of its own copy.
    EXPECT_EQ(r.number("G9998", "G125_G125SequenceNo", copy), std::to_string(c.copies));
    EXPECT_EQ(r.number("G9998", "G9998_G9998", copy), c.total);
    EXPECT_EQ(r.number("G9998", "Prior_G9998_G9998", copy), c.priorTotal);
    EXPECT_EQ(r.number("G9998", "G140_Field9998", copy), c.field);
    EXPECT_EQ(r.number("G9998", "G140_Prior_Field9998", copy), c.priorField);
    EXPECT_EQ(r.read("G9998", "PrintG9998", copy)->boolValue(), c.printed);
  }
  // A single statement with a loss: the total line keeps its sign, -50, but a negative total does
  // not print the page.
  EngineReturn r;
  r.addPage("G125");
  r.addPage("G9998");
  r.enter("G125", "G125_Sequence", "1");
  r.enter("G9998", "G9998_G7002", "-50");
  EXPECT_EQ(r.number("G9998", "G9998_G9998"), "-50");
  EXPECT_FALSE(r.read("G9998", "PrintG9998")->boolValue());
}

// Every copy's footer shows the forms version, the build and the approval number.
TEST(GifiExpensesScripts, FootersShowTheFormsVersion) {
  // Each page has a footer cell of its own name, so a new page needs its own pair here.
  const std::vector<std::pair<const char*, const char*>> footers = {
      {"G9367", "sanCalc29"}, {"G9367_1", "sanCalc37"}, {"G9367_2", "sanCalc38"}, {"G9659", "sanCalc39"},
      {"G9659_1", "sanCalc40"}, {"G9898", "sanCalc41"}, {"G9898_1", "sanCalc42"}, {"G9998", "sanCalc46"}};
  EngineReturn r;
  // The three texts are joined in this order into one line, with " - " before the build and a
  // space before the approval number.
  r.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "27"}, {"FederalApprovalNo", "KQ58"}};
  for (auto& [page, cell] : footers) {
    r.addPage(page, 2);
    // Both copies must show the same text, since the version belongs to the return and not to one
    // statement.
    for (int copy : {0, 1}) EXPECT_EQ(r.read(page, cell, copy)->stringValue(), "Version: 2013.1 - 27 KQ58") << page;
  }
}

}  // namespace
}  // namespace ld::gifitests
