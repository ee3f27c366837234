// The GIFI income statement pages from operating expenses to other comprehensive income: what
// their amount cells let the user type (their lines are checked with every GIFI page).
#include <gtest/gtest.h>

#include <string>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::gifitests {
namespace {

// A minus sign only where amounts may be negative (farming revenue continued, the inventory
// adjustment, other comprehensive income), never a letter, a cent or a thirteenth digit.
TEST(GifiExpensesKeys, InputsRefuseWhatTheirLineDoesNotAllow) {
  const struct {
    const char* page;
    bool negatives;
  } pages[] = {{"G9367", false}, {"G9367_1", false}, {"G9367_2", false}, {"G9659", false},
               {"G9659_1", true}, {"G9898", false},   {"G9898_1", false}, {"G9998", true}};
  struct Typed {
    const char* text;
    bool negativeLine, positiveLine;
  };
  const Typed typed[] = {
      {"1250", true, true},         {"-250", true, false},           {"12a", false, false},
      {"abc", false, false},        {"12.5", false, false},          {"--5", false, false},
      {"123456789012", true, true}, {"1234567890123", false, false},
  };
  FormatContext ctx;
  for (const auto& p : pages) {
    size_t inputs = 0;
    for (const UserEntryFieldArgs& a : testing::builtPage(p.page).fields) {
      if (a.IsCalculated || a.TaxFormat.rfind("CurrencyFormatter", 0) != 0) continue;
      SCOPED_TRACE(std::string(p.page) + "." + a.Name);
      ++inputs;
      const bool negatives = p.negatives || a.Name.find("G9870") != std::string::npos;  // the inventory adjustment
      TaxFormatterPtr fmt = formbankFormatter(a.TaxFormat);
      ASSERT_TRUE(fmt) << a.TaxFormat;
      for (const Typed& t : typed) {
        TextRange selection;
        const bool accepted = fmt->isPartialStringValid(t.text, selection, ctx) == EditCheck::Accepted;
        EXPECT_EQ(accepted, negatives ? t.negativeLine : t.positiveLine) << t.text;
      }
    }
    EXPECT_GT(inputs, 0u) << p.page;
  }
}

}  // namespace
}  // namespace ld::gifitests
