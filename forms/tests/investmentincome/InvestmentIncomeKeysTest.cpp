// The bonds and other-property work charts and schedule 7: the formatters that refuse bad keys
// (their layout is checked with every page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::investmentincometests {
namespace {

const testing::PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

// What each kind of cell accepts: proceeds and expenses refuse a minus sign, adjusted cost
// takes one, amounts and years refuse letters, a description stops at 256 characters.
TEST(InvestmentIncomeKeys, BadKeysAreRefusedByTheFormatters) {
  std::map<std::string, std::string> format;
  for (const char* page : {"S6W3", "S6W4", "S7", "S7_2", "S7_3"})
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    std::string text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S6W3.S6W3_5", "-100", EditCheck::Refused},     {"S6W3.S6W3_6", "-100", EditCheck::Accepted},
      {"S6W3.S6W3_7", "-1", EditCheck::Refused},       {"S6W3.S6W3_179", "12a", EditCheck::Refused},
      {"S6W3.S6W3_4", "20x3", EditCheck::Refused},     {"S6W4.S6W4_203", "-5", EditCheck::Refused},
      {"S6W4.S6W4_204", "-5", EditCheck::Accepted},    {"S6W4.S6W4_3", std::string(256, 'a'), EditCheck::Accepted},
      {"S6W4.S6W4_3", std::string(257, 'a'), EditCheck::Refused},
      {"S7.S7Line082", "-5", EditCheck::Refused},      {"S7.S7Line072", "-5", EditCheck::Accepted},
      {"S7_2.S7Line001", "abc", EditCheck::Refused},   {"S7_2.S7Line059", "-5", EditCheck::Accepted},
      {"S7_2.S7_2_9", "-5", EditCheck::Accepted},      {"S7_2.S7_2_38", "1x", EditCheck::Refused},
      {"S7_3.ForeignIncome", "-5", EditCheck::Accepted}, {"S7_3.PFYStart1", "20131301", EditCheck::RefusedSelect},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text.size();
  }
}

}  // namespace
}  // namespace ld::investmentincometests
