// The GIFI summary, current asset, capital asset, income statement summary and extraordinary
// items pages: where their carried totals jump, what their cells let the user type and the
// cells that count the statements (their lines are checked with every GIFI page).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Reference.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::gifitests {
namespace {

using testing::PageCallRecorder;

const char* const kPages[] = {"G100", "G1599", "G1599_1", "G2008", "G2008_1", "G2008_2", "G2178", "G125", "G140"};

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

bool isAmount(const UserEntryFieldArgs& a) { return a.TaxFormat.rfind("CurrencyFormatter", 0) == 0; }

// The summary pages' carried totals jump to the cells they copy; nothing else jumps.
TEST(GifiSummary, CarriedTotalsJumpToTheirSource) {
  const std::map<std::string, std::map<std::string, std::string>> jumps = {
      {"G100",
       {{"G100_1599", "G1599_1.G1599_1599"}, {"Prior_G100_1599", "G1599_1.Prior_G1599_1599"},
        {"G100_2008", "G2008_2.G2008_2008"}, {"Prior_G100_2008", "G2008_2.Prior_G2008_2008"},
        {"G100_2009", "G2008_2.G2008_2009"}, {"Prior_G100_2009", "G2008_2.Prior_G2008_2009"},
        {"G100_2178", "G2178.G2178_2178"}, {"Prior_G100_2178", "G2178.Prior_G2178_2178"},
        {"G100_2179", "G2178.G2178_2179"}, {"Prior_G100_2179", "G2178.Prior_G2178_2179"},
        {"G100_3139", "G3139.G3139_G3139"}, {"Prior_G100_3139", "G3139.Prior_G3139_G3139"},
        {"G100_3450", "G3450.G3450_G3450"}, {"Prior_G100_3450", "G3450.Prior_G3450_G3450"},
        {"G100_3620", "G3620.G3620_G3620"}, {"Prior_G100_3620", "G3620.Prior_G3620_G3620"},
        {"G100_3849", "G3849.G3849_G3849"}, {"Prior_G100_3849", "G3849.Prior_G3849_G3849"}}},
      {"G125",
       {{"G125_8089", "G8299.G8299_8089"}, {"Prior_G125_8089", "G8299.Prior_G8299_8089"},
        {"G125_8518", "G8518.G8518_8518"}, {"Prior_G125_8518", "G8518.Prior_G8518_8518"},
        {"G125_CostofSales", "G125.G125_8518"}, {"Prior_G125_CostofSales", "G125.Prior_G125_8518"},
        {"G125_9367", "G9367_2.G9367_9367"}, {"Prior_G125_9367", "G9367_2.Prior_G9367_9367"},
        {"G125_8299", "G8299_1.G8299_8299"}, {"Prior_G125_8299", "G8299_1.Prior_G8299_8299"},
        {"G125_Operating", "G125.G125_9367"}, {"Prior_G125_Operating", "G125.Prior_G125_9367"},
        {"G125_9659", "G9659_1.G9659_9659"}, {"Prior_G125_9659", "G9659_1.Prior_G9659_9659"},
        {"G125_9898", "G9898_1.G9898_G9898"}, {"Prior_G125_9898", "G9898_1.Prior_G9898_G9898"},
        {"G125_9998", "G9998.G9998_G9998"}, {"Prior_G125_9998", "G9998.Prior_G9998_G9998"}}},
      {"G140",
       {{"G140_G9970", "G125.G125_9970"}, {"Prior_G140_G9970", "G125.Prior_G125_9970"},
        {"G140_G9998", "G125.G125_9998"}, {"Prior_G140_G9998", "G125.Prior_G125_9998"}}},
  };
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    auto listed = jumps.find(page);
    size_t linked = 0;
    for (const UserEntryFieldArgs& a : built(page).fields) {
      std::string want;
      if (listed != jumps.end() && listed->second.count(a.Name)) want = listed->second.at(a.Name);
      EXPECT_EQ(a.JumpPageName, want) << a.Name;
      linked += !want.empty();
    }
    EXPECT_EQ(linked, listed == jumps.end() ? 0u : listed->second.size());
  }
}

// What the amount cells accept as the user types: a minus sign only where the line may be
// negative, never a letter, a cent or a thirteenth character.
TEST(GifiSummary, InputsRefuseWhatTheirLineDisallows) {
  // The lines whose inputs take a negative amount; every other input refuses one.
  const std::set<std::string> negative = {"G100_3460", "G100_3470", "G140_G9975", "G140_G9980", "G140_G9990"};
  auto allowsNegative = [&](const std::string& page, const std::string& cell) {
    const std::string current = cell.rfind("Prior_", 0) == 0 ? cell.substr(6) : cell;
    if (page == "G1599") return cell != "G1599_1005";  // only the current cell of line 1005 refuses
    if (page == "G1599_1") return true;
    return negative.count(current) > 0;
  };
  FormatContext ctx;
  size_t checked = 0;
  for (const char* page : kPages) {
    for (const UserEntryFieldArgs& a : built(page).fields) {
      if (!isAmount(a) || a.IsCalculated) continue;
      SCOPED_TRACE(std::string(page) + "." + a.Name);
      TaxFormatterPtr fmt = formbankFormatter(a.TaxFormat);
      ASSERT_TRUE(fmt) << a.TaxFormat;
      auto accepts = [&](const char* text) {
        TextRange selection;
        return fmt->isPartialStringValid(text, selection, ctx) == EditCheck::Accepted;
      };
      EXPECT_TRUE(accepts("1250"));
      EXPECT_TRUE(accepts("123456789012"));
      EXPECT_EQ(accepts("-250"), allowsNegative(page, a.Name));
      EXPECT_FALSE(accepts("12a"));
      EXPECT_FALSE(accepts("12.50"));
      EXPECT_FALSE(accepts("1234567890123"));
      EXPECT_FALSE(accepts("5-"));
      ++checked;
    }
  }
  EXPECT_EQ(checked, 380u);
}

// The identification lines of the income statement summary: two text inputs in the tab chain,
// the statement's number beside them, calculated.
TEST(GifiSummary, IncomeStatementIdentification) {
  const PageCallRecorder& rec = built("G125");
  std::vector<std::string> tabs = rec.tabStops();
  EXPECT_EQ(tabs, (std::vector<std::string>{"G125_OperatingName", "G125_Description"}));
  for (const char* name : {"G125_OperatingName", "G125_Description"}) {
    const UserEntryFieldArgs* a = rec.field(name);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->TaxFormat, "TextFormatter3");
    EXPECT_FALSE(a->IsCalculated);
  }
  const UserEntryFieldArgs* seq = rec.field("G125_Sequence");
  ASSERT_TRUE(seq);
  EXPECT_TRUE(seq->IsCalculated);
  EXPECT_EQ(seq->TaxFormat, "NumericFormatter3");
  EXPECT_EQ(rec.cellOrder().front(), "S125Page");
  EXPECT_TRUE(rec.hiddenCell("OperatingName") && rec.hiddenCell("reportFarming"));
}

// Adding or removing a statement walks the first entry of the statement pages' tables: it
// lists every cell that counts the statements, so that the page counts and the headings of
// the copies already there follow at once.
TEST(GifiSummary, StatementCountersFollowEachCopy) {
  registerFormbank();
  auto cls = ClassRegistry::shared().find("G125T22013");
  ASSERT_TRUE(cls);
  auto table = std::any_cast<ReferenceTablePtr>(cls->perform("G125_References", {}));
  ASSERT_TRUE(table && !table->empty());
  const ReferenceList& first = table->rows().front().second;
  for (const Reference& r : {Reference{"G125", "seeScrLabel11"}, Reference{"G125", "OperatingName"},
       Reference{"G140", "seeScrLabel23"}, Reference{"G140", "seeScrLabel24"},
       Reference{"G140", "seeScrLabel25"}})
    EXPECT_NE(std::find(first.begin(), first.end(), r), first.end()) << r.pageName << "." << r.elementName;
}

}  // namespace
}  // namespace ld::gifitests
