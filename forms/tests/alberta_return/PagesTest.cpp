// The ten pages as their layout builders build them: page records, how many elements of each
// kind, the tab chains, the print selectors and the registered diagnostics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::albertareturn {
namespace {

using testing::builtPage;
using testing::Kind;

// The rows of the table fill these members by position. The eight counts share one type, so two
// swapped figures still compile and show up only as a failing test; a new member has to be added
// to each row in the same place.
struct PageCase {
  const char *page, *selector, *title, *frTitle;
  int width, height;
  size_t fields, hidden, functions, checks, radios, combos, scriptLabels, labels;
  // The beginning of the tab chain, not necessarily the whole of it.
  std::vector<std::string> firstTabs;
};

// Adding or removing an element on a page changes its count here, and a new input near the top
// also shifts the tab list. AT192 is the one page with its own size, 814 by 1054.
const PageCase kPages[] = {
    {"AT1_1", "PrintAT1", "Alberta 1", "Alberta 1", 816, 1056, 30, 19, 0, 21, 4, 2, 1, 105,
     {"AT1_1_18", "AT1_1_20", "AAA1", "AAA2", "AT1_1_28", "AT1_1_29", "AT1_1_30", "AT1_1_31", "AAA3"}},
    {"AT1_2", "AT1", "Alberta 2", "Alberta 2", 816, 1056, 42, 4, 4, 5, 0, 0, 2, 127,
     {"Line60A", "Line61A", "Line71A", "AT1_2_35", "AT1_2_37", "AT1_2_41", "AT1_2_44", "AT1_2_45", "AT1_2_46",
      "Line91A", "AT1_2_50", "AT1_2_52", "Line097A", "Line098A", "Line099A"}},
    {"AT1_D", "AT1_D_34", "Diagnostics", "Diagnostiques", 816, 1056, 0, 0, 0, 33, 0, 0, 2, 40, {"AT1_D_23", "AT1_D_34"}},
    {"AT201", "AT201_125", "Foreign ITC", "CII étranger", 816, 1056, 69, 48, 0, 0, 0, 0, 2, 76, {}},
    {"AT20", "PrintAT1S20", "Charities", "Dons", 816, 1056, 22, 11, 0, 1, 0, 0, 0, 41,
     {"AT20_6", "AT20_7", "AT20_9", "AT20_10", "AT20_14", "AT20_15", "AT20_19", "AT20_20", "AT20_21", "AT20_22", "AT20_23"}},
    {"AT20_2", "PrintAT1S202", "Charities 2", "Dons 2", 816, 1056, 11, 2, 0, 0, 0, 0, 0, 22,
     {"AT20Line062", "AT20_2_6", "AT20_2_8", "AT20_2_9", "AT20_2_12"}},
    {"AT190", "PrintAT190", "Alberta SR&ED Tax Credit", "Cr d'Impôt RS&DE de l'Alberta", 816, 1056, 11, 2, 0, 0, 0, 0,
     0, 23, {"AT190_17", "AT190Line040"}},
    {"AT192", "PrintAT192", "Alberta SR&ED Tax Credit", "Cr d'Impôt RS&DE de l'Alberta", 814, 1054, 20, 1, 0, 0, 0, 0,
     0, 41, {"A192Line400", "A192Line402", "A192LineA", "A192LineC", "A192Line426"}},
    {"AT196", "PrintAT196", "RTC Supplemental", "CIR Supplémentaire", 816, 1056, 21, 2, 1, 0, 0, 0, 2, 61,
     {"AT7Line003", "AT196_3", "AT196_4", "AT196_5", "AT196_6", "AT196_7", "AT196_8", "AT196_9", "AT196_10",
      "AT196_11", "AT196_13", "AT196_14", "AT196_15"}},
    {"AT196_2", "AT196_2_106", "RTC Supplemental 2", "CIR Supplémentaire 2", 816, 1056, 91, 15, 0, 0, 0, 0, 2, 78,
     {"Line071A1", "Line073A1", "AT196_2_4", "AT196_2_5", "AT196_2_6", "AT196_2_7", "Line071A2"}},
};

// Checks are non-fatal, so one run reports every difference on every page, each under its page
// name.
TEST(AlbertaReturnPages, RecordsAndElements) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.page);
    const auto& rec = builtPage(c.page);
    EXPECT_EQ(rec.page.PrintSelector, c.selector);
    EXPECT_EQ(rec.page.Title, c.title);
    EXPECT_EQ(rec.page.FTitle, c.frTitle);
    EXPECT_EQ(rec.page.Width, c.width);
    EXPECT_EQ(rec.page.Height, c.height);
    EXPECT_EQ(rec.count(Kind::Field), c.fields);
    EXPECT_EQ(rec.count(Kind::Null), c.hidden);
    EXPECT_EQ(rec.count(Kind::PageFunction), c.functions);
    EXPECT_EQ(rec.count(Kind::Check), c.checks);
    EXPECT_EQ(rec.count(Kind::Radio), c.radios);
    EXPECT_EQ(rec.count(Kind::Combo), c.combos);
    EXPECT_EQ(rec.count(Kind::ScriptLabel), c.scriptLabels);
    EXPECT_EQ(rec.count(Kind::Label), c.labels);
    // The print selector is a cell of the page.
    EXPECT_TRUE(rec.hiddenCell(c.selector) || rec.check(c.selector)) << c.selector;
    testing::expectCalculatedFieldsUntyped(rec);
    auto stops = rec.tabStops();
    // Cuts a longer chain to the listed length: AT1_2 is compared on its first 15 stops. A chain
    // shorter than the list is left as it is and so fails the comparison.
    if (stops.size() > c.firstTabs.size()) stops.resize(c.firstTabs.size());
    EXPECT_EQ(stops, c.firstTabs);
  }
}

// The diagnostics page registers its 32 records once, at the end, under its own name; every
// record reads the box of its name, which the page holds.
TEST(AlbertaReturnPages, DiagnosticsPageRegistersItsList) {
  const auto& rec = builtPage("AT1_D");
  // Stops here unless there is exactly one registration, since the checks below describe that one.
  ASSERT_EQ(rec.registered.size(), 1u);
  EXPECT_EQ(rec.diagsPage, "AT1_D");
  // The last recorded call has to be the registration, so a layout call added after it breaks this
  // line.
  EXPECT_EQ(rec.calls.back().kind, Kind::Diags);
  // The page holds 33 boxes, so at least one of them has no record.
  ASSERT_EQ(rec.diags.size(), 32u);
  int errors = 0, cautions = 0, infos = 0;
  for (auto& d : rec.diags) {
    // Looks the box up by the record's identifier; renaming a box without its record fails here.
    EXPECT_TRUE(rec.check(d.Identifier)) << d.Identifier;
    // Each comparison adds 0 or 1. The expected 15, 16 and 1 make up all 32 records, so a record
    // with any other severity text would leave a total short.
    errors += d.Severity == "Error";
    cautions += d.Severity == "Caution";
    infos += d.Severity == "Information";
  }
  EXPECT_EQ(errors, 15);
  EXPECT_EQ(cautions, 16);
  EXPECT_EQ(infos, 1);
  // Only the two input boxes take the user's tick; every other box has its script.
  for (auto& k : rec.checks) EXPECT_EQ(k.DataEntry, k.Name == "AT1_D_23" || k.Name == "AT1_D_34") << k.Name;
}

}  // namespace
}  // namespace ld::albertareturn
