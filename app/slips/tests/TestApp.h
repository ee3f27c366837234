#pragma once
// The application world of the test binary (made once, before the first test).
#include "app/testing/AppTestEnvironment.h"

namespace ld::slipstest {

inline const auto* const kAppEnv =
    ::testing::AddGlobalTestEnvironment(new apptest::AppTestEnvironment({"slips_tests"}));

inline QApplication& app() { return apptest::application(); }

}  // namespace ld::slipstest
