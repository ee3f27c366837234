// What the entry cells of the Ontario schedules let the user type (their layout is checked with
// every page).
#include <gtest/gtest.h>

#include <string>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::ontariotests {
namespace {

using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

// Bad keys on the entry cells are refused by their formatters: negative amounts but at line
// 205, letters, a rate above 100 %.
TEST(OntarioKeys, BadKeysAreRefusedByTheFormatters) {
  struct Typed {
    const char *page, *cell, *text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S508", "S508Line100", "-500", EditCheck::Refused},   {"S508", "S508Line100", "12a", EditCheck::Refused},
      {"S508", "S508Line100", "125000", EditCheck::Accepted}, {"S508", "S508Line205", "-500", EditCheck::Accepted},
      {"S508_2", "S508LineU", "-1", EditCheck::Refused},      {"S508_4", "S508_4_8", "10", EditCheck::Accepted},
      {"S508_4", "S508_4_8", "150", EditCheck::Refused},      {"S508_4", "S508_4_8", "-5", EditCheck::Refused},
      {"S502_3", "S502Line175", "-1", EditCheck::Refused},    {"S504", "S504Line105", "abc", EditCheck::Refused},
      {"S504_2", "S504_2_15", "-1", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    const UserEntryFieldArgs* f = built(t.page).field(t.cell);
    ASSERT_NE(f, nullptr) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(f->TaxFormat)->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::ontariotests
