/*
 * Puts the fixed test options in place before the first test, through a GoogleTest environment
 * registered during static initialisation.
 */
#include <gtest/gtest.h>

#include "TestOptions.h"

namespace {

struct OptionsEnvironment : ::testing::Environment {
  void SetUp() override { ld::testing::restoreTestOptions(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new OptionsEnvironment);

}  // namespace
