// The pages as their builders lay them out: record, print selector, titles, how many cells
// of each kind, the calculated cells' flags and the first stops of the tab chains.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::inforeturns {
namespace {

using testing::builtPage;
using testing::Kind;

struct PageCase {
  const char *page, *selector, *title, *frTitle;
  int width, height, depth;
  size_t fields, hidden, checks, radios, combos, scriptLabels, functions;
};

// T106 builds its item-1 caption through the script-label call, without a script.
const PageCase kPages[] = {
    {"T1044", "NPOName", "NPO Return", "NPO", 816, 1121, 1056, 36, 0, 2, 0, 0, 6, 0},
    {"T1044_2", "T1044_2_1", "NPO Return-2", "NPO", 816, 1056, 1056, 25, 0, 4, 0, 0, 2, 0},
    {"T106", "PrintT106", "Foreign", "Etrangers", 816, 1056, 1056, 6, 1, 12, 0, 4, 8, 0},
    {"T106_2", "T106_2_74", "Foreign-2", "Etrangers-2", 816, 1056, 1056, 40, 2, 10, 0, 23, 3, 0},
    {"T1263", "T1263_67", "T1263 3rd party payments", "T1263 Paiements à une tierce", 816, 1056, 1056, 25, 19, 10, 0,
     2, 0, 1},
    {"T183", "T183_1", "T183", "Consentiment TED", 816, 1056, 1056, 24, 0, 0, 0, 0, 0, 0},
    {"T2002", "T2002_1", "CCPC Election", "Choix SPCC", 816, 1056, 1056, 5, 0, 0, 4, 0, 4, 0},
    {"T1135", "PrintT1135", "Holdings", "Biens tenus", 816, 1056, 1056, 19, 1, 7, 36, 0, 1, 0},
    {"SCH6A", "SCH6A_172", "S6 Addresses", "A6 Adresses", 816, 1056, 1056, 43, 107, 0, 0, 14, 3, 0},
    {"Sum", "PrintSum", "Summary", "Sommaire", 816, 1056, 1056, 18, 1, 0, 0, 0, 4, 0},
    {"Sched", "Sched_1", "Schedule", "Annexe", 816, 1056, 1056, 160, 0, 0, 0, 0, 3, 0},
};

TEST(InformationReturnPages, RecordAndCells) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.page);
    const auto& rec = builtPage(c.page);
    EXPECT_EQ(rec.page.PrintSelector, c.selector);
    EXPECT_EQ(rec.page.Title, c.title);
    EXPECT_EQ(rec.page.FTitle, c.frTitle);
    EXPECT_EQ(rec.page.Width, c.width);
    EXPECT_EQ(rec.page.Height, c.height);
    EXPECT_EQ(rec.page.PrnDepth, c.depth);
    EXPECT_EQ(rec.count(Kind::Field), c.fields);
    EXPECT_EQ(rec.count(Kind::Null), c.hidden);
    EXPECT_EQ(rec.count(Kind::Check), c.checks);
    EXPECT_EQ(rec.count(Kind::Radio), c.radios);
    EXPECT_EQ(rec.count(Kind::Combo), c.combos);
    EXPECT_EQ(rec.count(Kind::ScriptLabel), c.scriptLabels);
    EXPECT_EQ(rec.count(Kind::PageFunction), c.functions);
    // A calculated field or box has its script and is no tab stop; an entry field is one.
    testing::expectCalculatedFieldsUntyped(rec);
    for (auto& k : rec.checks) EXPECT_EQ(k.IsCalculated, !k.TabStop) << k.Name;
  }
}

// The tab chains, first stops in order (pick lists and radio buttons are always stops).
TEST(InformationReturnPages, TabChains) {
  struct Chain {
    const char* page;
    std::vector<std::string> first;
  };
  const Chain chains[] = {
      {"T1044", {"NPOName", "sanUser37", "NPOType", "T1044_6", "T1044_7"}},
      {"T1044_2", {"T1044_2_1", "T1044_2_2", "T1044_2_3", "T1044_2_5", "T1044_2_6", "T1044_2_7", "ELine1", "ELine4",
                   "ELine2", "ELine3", "ELine5", "T1044_2_13", "ELine6"}},
      {"T106", {"T106_1", "T106_2", "T106_3", "T106_4", "T106_5", "T106_6", "T106_8", "T106_10", "T106_12", "T106_14",
                "T106_16", "T106_17", "T106_18", "T106_20"}},
      {"T106_2", {"T106_2_2", "T106_2_3", "T106_2_4", "T106_2_5", "T106_2_6", "T106_2_7", "T106_2_8", "T106_2_9",
                  "T106_2_10"}},
      {"T1263", {"T1263_7", "T1263_11", "S32Line702City", "S32line702Prov", "S32Line702Country", "S32Line702PC",
                 "S32Line704", "S32Line7061", "S32Line7064"}},
      {"T183", {}},
      {"T1135", {"seeUser2", "seeUser3", "T1135_16", "T1135_17", "T1135_18"}},
      {"Sum", {}},
      {"SCH6A", {"S6A1Line1", "S6A1Line2", "S6A1City", "S6A1Province", "S6A1PCode", "S6A1Country", "S6A2Line1"}},
      {"Sched", {"Sched_1", "Sched_2", "Sched_3", "Sched_4", "Sched_5"}},
  };
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.page);
    const auto& rec = builtPage(c.page);
    std::vector<std::string> stops;
    for (auto& call : rec.calls) {
      bool tab = false;
      if (auto* f = rec.field(call.name); f && call.kind == Kind::Field) tab = f->TabStop;
      if (auto* k = rec.check(call.name); k && call.kind == Kind::Check) tab = k->TabStop;
      if (call.kind == Kind::Combo || call.kind == Kind::Radio) tab = true;
      if (tab && stops.size() < c.first.size()) stops.push_back(call.name);
      if (tab && c.first.empty()) stops.push_back(call.name);
    }
    EXPECT_EQ(stops, c.first);
  }
}

// Form T1263 registers its page function and the diagnostics list of unnamed copies.
TEST(InformationReturnPages, ThirdPartyDiagnostics) {
  const auto& rec = builtPage("T1263");
  ASSERT_EQ(rec.diags.size(), 1u);
  EXPECT_EQ(rec.diags[0].Identifier, "T1263_70");
  EXPECT_EQ(rec.diags[0].Severity, "Error");
  EXPECT_EQ(rec.diagsPage, "T1263");
  ASSERT_EQ(rec.pageFunctions.size(), 1u);
  EXPECT_EQ(rec.pageFunctions[0].Name, "T1263_71");
  EXPECT_TRUE(rec.pageFunctions[0].Register);
}

// Row groups: the annex's seven address records of 13 fields; T1263's six texts of line 706
// and three each of lines 736, 738 and 740.
TEST(InformationReturnPages, RowGroups) {
  EXPECT_EQ(builtPage("SCH6A").grouped, 91);
  EXPECT_EQ(builtPage("T1263").grouped, 15);
}

}  // namespace
}  // namespace ld::inforeturns
