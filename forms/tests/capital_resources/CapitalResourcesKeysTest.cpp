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
#include "forms/testing/TypedKeys.h"

namespace ld::capitalresourcestests {
namespace {

// Amount cells refuse negative amounts and letters.
TEST(CapitalResourcesKeys, BadKeysAreRefusedByTheFormatters) {
  testing::expectTypedKeys({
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
  });
}

}  // namespace
}  // namespace ld::capitalresourcestests
