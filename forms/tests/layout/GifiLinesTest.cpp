// The lines of every GIFI statement page: a right-aligned amount for the current year with its
// prior-year twin of the same kind and format further right on its row, the Tab key taking each input line
// current year first, and the line's code in a box on its row.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "forms/formbank/FormbankIndex.h"
#include "forms/testing/BuiltPage.h"

namespace ld::layouttests {
namespace {

using testing::builtPage;
using testing::PageCallRecorder;

std::vector<std::string> gifiPages() {
  std::vector<std::string> pages;
  for (const std::string& path : embeddedFormFilesIn("pages/G")) {
    if (path.size() < 13) continue;  // "pages/G" + at least one digit + ".form"
    const std::string name = path.substr(6, path.size() - 6 - 5);
    if (path.compare(path.size() - 5, 5, ".form") == 0 && std::isdigit(static_cast<unsigned char>(name[1])))
      pages.push_back(name);
  }
  return pages;
}

bool isAmount(const UserEntryFieldArgs& a) { return a.TaxFormat.rfind("CurrencyFormatter", 0) == 0; }
bool isPrior(const std::string& cell) { return cell.rfind("Prior_", 0) == 0; }

// The GIFI code of a line's current cell: its last four characters when they are digits.
std::string codeOf(const std::string& cell) {
  if (cell.size() < 4) return {};
  std::string code = cell.substr(cell.size() - 4);
  for (char c : code)
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  return code;
}

// The prior-year twin of a current cell; line 3210 keeps the name last year's files use.
std::string priorOf(const std::string& cell) {
  return cell == "G3450_G3210" ? "Prior_G3450_G3201" : "Prior_" + cell;
}

// Current-year cells without a prior-year twin of that name: the accumulated amortization
// subtotals of the three-column pages, and line 9999 of the income statement summary, whose
// twin is sanCalc78.
const std::set<std::string> kNoTwin = {"G2008_LandDepreciation", "G2008_DepletableDepreciation",
                                       "G2008_MachineryDepreciation", "G2008_TangibleDepreciation", "G2008_Tangible",
                                       "G2178_IntangibleDepreciation", "G2178_ResourceDepreciation", "sanCalc79",
                                       "sanCalc78"};

TEST(GifiLines, EveryStatementPageIsChecked) { EXPECT_EQ(gifiPages().size(), 25u); }

TEST(GifiLines, CurrentAmountsHaveTheirPriorTwin) {
  for (const std::string& page : gifiPages()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    for (const UserEntryFieldArgs& a : rec.fields) {
      if (!isAmount(a)) continue;
      EXPECT_EQ(a.HAlign, 3) << a.Name;
      if (isPrior(a.Name) || kNoTwin.count(a.Name)) continue;
      const UserEntryFieldArgs* b = rec.field(priorOf(a.Name));
      ASSERT_TRUE(b) << a.Name << " has no twin";
      EXPECT_EQ(b->IsCalculated, a.IsCalculated) << a.Name;
      // Line 1005's current amount alone refuses a negative this year.
      if (codeOf(a.Name) != "1005") {
        EXPECT_EQ(b->TaxFormat, a.TaxFormat) << a.Name;
      }
      EXPECT_LE(std::abs(b->Y - a.Y), 1) << a.Name;
      EXPECT_LT(a.X, b->X) << a.Name;
    }
  }
}

TEST(GifiLines, TabTakesCurrentThenPriorYear) {
  for (const std::string& page : gifiPages()) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    std::vector<const UserEntryFieldArgs*> amounts;
    for (const std::string& t : rec.tabStops())
      if (const UserEntryFieldArgs* a = rec.field(t); a && isAmount(*a)) amounts.push_back(a);
    ASSERT_EQ(amounts.size() % 2, 0u);
    for (size_t i = 0; i + 1 < amounts.size(); i += 2) {
      const UserEntryFieldArgs& a = *amounts[i];
      SCOPED_TRACE(a.Name);
      EXPECT_EQ(amounts[i + 1]->Name, priorOf(a.Name));
      if (i + 2 < amounts.size()) {
        EXPECT_LT(a.Y, amounts[i + 2]->Y) << "the next line lies lower";
      }
      const std::string code = codeOf(a.Name);
      ASSERT_FALSE(code.empty());
      bool boxed = false;
      for (const LabelArgs& l : rec.labels)
        boxed = boxed || (l.Inverted && l.Text == code && l.FrText == code && std::abs(l.Y - a.Y) <= 1);
      EXPECT_TRUE(boxed) << "no code box " << code << " on its row";
    }
  }
}

}  // namespace
}  // namespace ld::layouttests
