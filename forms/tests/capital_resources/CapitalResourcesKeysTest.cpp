// What the cells of schedules 10, 11, 12 and 101 let the user type (their layout is checked
// with every page).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::capitalresourcestests {
namespace {

const char* const kPages[] = {"S10", "S101S", "S11", "S12", "S12_2", "S12_3", "S12_4"};

const testing::PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

// Amount cells refuse negative amounts and letters.
TEST(CapitalResourcesKeys, BadKeysAreRefusedByTheFormatters) {
  std::map<std::string, std::string> format;
  for (const char* page : kPages)
    for (const auto& f : build(page).fields) format[std::string(page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    const char* text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S10.S10Line222", "100000", EditCheck::Accepted},
      {"S10.S10Line222", "-5", EditCheck::Refused},
      {"S10.ECDisposed", "12a", EditCheck::Refused},
      {"S101S.S101L1061", "-500", EditCheck::Accepted},
      {"S101S.S101L1000", "1x", EditCheck::Refused},
      {"S11.S11_8", "-1", EditCheck::Refused},
      {"S11.S11_7", "a", EditCheck::Refused},
      {"S12.S12Line170", "-100", EditCheck::Refused},
      {"S12_3.S12Line300", "5000", EditCheck::Accepted},
      {"S12_4.S12Line400", "x", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    TextRange selection;
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::capitalresourcestests
