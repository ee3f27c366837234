// Schedule 8 and the leasehold work chart: the Tab key through the inputs of every row and
// the formatters that refuse bad keys (their layout is checked with every page).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"

namespace ld::ccatests {
namespace {

using testing::PageCallRecorder;

const PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

// Row by row, each row's inputs from left to right, after schedule 8's box of line 101; of
// schedule 8's boxes only the one answering line 101 is calculated.
TEST(CcaRows, TabKeyRunsThroughEveryRow) {
  const auto& s8 = build("S8");
  std::vector<std::string> want{"S8Line101"};
  for (int k = 1; k <= 16; ++k) {
    const std::string n = std::to_string(k);
    for (const char* c : {"CCAClass", "CCAUCC", "CCAAddition", "CCAAdjustment", "CCAProceeds", "CCAHalfYear",
         "CCATerminal", "CCARate"})
      want.push_back(c + n);
    want.push_back("S8_" + std::to_string(25 + 18 * (k - 1)));
  }
  EXPECT_EQ(s8.tabStops(), want);
  for (const auto& c : s8.checks) {
    const bool calculated = c.Name == "S8_4";
    EXPECT_EQ(c.IsCalculated, calculated) << c.Name;
    EXPECT_EQ(c.DataEntry, !calculated) << c.Name;
    EXPECT_EQ(c.TaxFormat, "DefaultFormatter1") << c.Name;
  }

  const auto& s8l = build("S8L");
  want.clear();
  for (int k = 1; k <= 7; ++k) {
    const std::string n = std::to_string(k);
    auto num = [&](int base) { return "S8L_" + std::to_string(base + 17 * (k - 1)); };
    want.insert(want.end(), {"LeaseHold" + n, "LeaseDate" + n, "LeaseCost" + n, "LeaseTerm" + n, num(10),
                "LeaseAdditions" + n, num(12), num(13), num(16), num(17)});
  }
  EXPECT_EQ(s8l.tabStops(), want);
}

// What each kind of cell accepts: the row cells' formatters refuse what the form does not
// allow (negative amounts but in the adjustments columns, letters, too many decimals).
TEST(CcaRows, BadKeysAreRefusedByTheFormatters) {
  testing::expectTypedKeys({
      {"S8.CCAUCC1", "-500", EditCheck::Refused},        {"S8.CCAAdjustment1", "-500", EditCheck::Accepted},
      {"S8.CCAProceeds3", "12a", EditCheck::Refused},    {"S8.CCAAddition1", "100.5", EditCheck::Refused},
      {"S8.CCAAddition10", "100.5", EditCheck::Accepted}, {"S8.CCAClass1", "10.1", EditCheck::Accepted},
      {"S8.CCAClass1", "10.12", EditCheck::Refused},     {"S8.CCAClass10", "10.123456", EditCheck::Accepted},
      {"S8.CCAHalfYear2", "-1", EditCheck::Refused},     {"S8.S8_25", "-1", EditCheck::Refused},
      {"S8L.S8L_10", "-1", EditCheck::Refused},          {"S8L.S8L_12", "-1", EditCheck::Accepted},
      {"S8L.S8L_17", "0.333333", EditCheck::Accepted},   {"S8L.S8L_17", "-0.5", EditCheck::Refused},
      {"S8L.LeaseTerm1", "12.5", EditCheck::Refused},    {"S8L.LeaseCost1", "abc", EditCheck::Refused},
      {"S8L.LeaseDate1", "20130315", EditCheck::Accepted}, {"S8L.LeaseDate1", "20131301", EditCheck::RefusedSelect},
      {"S8L.LeaseDate1", "2013a", EditCheck::Refused},
  });
}

}  // namespace
}  // namespace ld::ccatests
