#pragma once
// A page's builder calls, recorded once per page and test binary.
#include <string>

#include "forms/testing/BuiltPage.h"

namespace ld::schedules24_27 {

inline const testing::PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

}  // namespace ld::schedules24_27
