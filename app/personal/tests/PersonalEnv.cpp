// Every test binary of the folder runs with its options in a temporary home.
#include "app/testing/AppTestEnvironment.h"

namespace {

const auto* const kHome =
    ::testing::AddGlobalTestEnvironment(new ld::apptest::AppTestEnvironment({"personal_tests"}));

}  // namespace
