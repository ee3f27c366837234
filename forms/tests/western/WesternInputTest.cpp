// What the typed cells of the western schedules accept: whole-dollar amounts, no negative
// amounts and no letters.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::westerntests {
namespace {

// Finds the formatter through each cell's own TaxFormat, so a cell given the wrong format fails
// here even if the formatters themselves behave.
TEST(WesternInputs, BadKeysAreRefusedByTheCellsFormatters) {
  struct Typed {
    const char *page, *cell, *text;
    EditCheck answer;
  };
  // Amount cells refuse a minus sign and letters, including the letter o inside "1o0". S44_9 takes
  // letters, so its rule differs from that of the amounts.
  const Typed typed[] = {
      {"S411", "S411_13", "450000", EditCheck::Accepted}, {"S411", "S411_13", "-5", EditCheck::Refused},
      {"S411", "S411_13", "12a", EditCheck::Refused},     {"S427", "S427_13", "1000", EditCheck::Accepted},
      {"S427", "seeUser1", "-100", EditCheck::Refused},   {"S427", "seeUser1", "abc", EditCheck::Refused},
      {"S443_2", "S443_38", "7000", EditCheck::Accepted}, {"S443_2", "S443_39", "x", EditCheck::Refused},
      {"S44", "S44Date1", "20130531", EditCheck::Accepted}, {"S44", "S44Date1", "2013053x", EditCheck::Refused},
      {"S44", "S44_9", "123456782RC0001", EditCheck::Accepted},
      {"S400", "S400Line112", "250000", EditCheck::Accepted}, {"S400", "S400Line112", "-250", EditCheck::Refused},
      {"S400", "SaskRTRBringForward", "1o0", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    const auto* f = testing::builtPage(t.page).field(t.cell);
    // These two checks stop the test at once: the field is dereferenced next, and a cell that
    // takes no typing would make the answer meaningless.
    ASSERT_TRUE(f) << t.cell;
    ASSERT_TRUE(f->DataEntry) << t.cell;
    // A new selection for each text, so one check cannot affect the next.
    TextRange selection;
    EXPECT_EQ(formbankFormatter(f->TaxFormat)->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::westerntests
