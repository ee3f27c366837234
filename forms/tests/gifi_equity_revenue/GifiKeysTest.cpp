// The GIFI statement pages from long-term assets to cost of sales: what their amount cells let
// the user type and where the equity page's retained earnings jump (their lines are checked
// with every GIFI page).
#include <gtest/gtest.h>

#include <string>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::gifitests {
namespace {

using testing::builtPage;

TEST(GifiKeys, RetainedEarningsJumpToTheirSource) {
  const testing::PageCallRecorder& rec = builtPage("G3620");
  ASSERT_TRUE(rec.field("G3620_G3600") && rec.field("Prior_G3620_G3600"));
  EXPECT_EQ(rec.field("G3620_G3600")->JumpPageName, "G3849.G3849_G3849");
  EXPECT_EQ(rec.field("Prior_G3620_G3600")->JumpPageName, "G3849.Prior_G3849_G3849");
  for (auto& a : rec.fields)
    if (a.Name != "G3620_G3600" && a.Name != "Prior_G3620_G3600") {
      EXPECT_TRUE(a.JumpPageName.empty()) << a.Name;
    }
}

// What the input cells accept as the user types: a minus sign only on the pages whose amounts
// may be negative, never a letter, a cent or a thirteenth character.
TEST(GifiKeys, InputsRefuseWhatTheirPageDoesNotAllow) {
  const struct {
    const char* page;
    bool negatives;
  } pages[] = {{"G2589", false}, {"G3139", true}, {"G3450", false}, {"G3620", true},
               {"G3849", true},  {"G8299", true}, {"G8299_1", true}, {"G8518", false}};
  struct Typed {
    const char* text;
    bool negativePage, positivePage;  // accepted on a page allowing negatives / on one that does not
  };
  const Typed typed[] = {
      {"1250", true, true},           {"-250", true, false},          {"12a", false, false},
      {"12.5", false, false},         {"--5", false, false},          {"5-", false, false},
      {"123456789012", true, true},   {"1234567890123", false, false}, {"1,250", false, false},
  };
  FormatContext ctx;
  for (const auto& p : pages) {
    size_t inputs = 0;
    for (const UserEntryFieldArgs& a : builtPage(p.page).fields) {
      if (a.IsCalculated || a.TaxFormat.rfind("CurrencyFormatter", 0) != 0) continue;
      SCOPED_TRACE(std::string(p.page) + "." + a.Name);
      ++inputs;
      TaxFormatterPtr fmt = formbankFormatter(a.TaxFormat);
      ASSERT_TRUE(fmt) << a.TaxFormat;
      for (const Typed& t : typed) {
        TextRange selection;
        const bool accepted = fmt->isPartialStringValid(t.text, selection, ctx) == EditCheck::Accepted;
        EXPECT_EQ(accepted, p.negatives ? t.negativePage : t.positivePage) << t.text;
      }
    }
    EXPECT_GT(inputs, 0u) << p.page;
  }
}

}  // namespace
}  // namespace ld::gifitests
