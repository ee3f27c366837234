#pragma once
// Pages 4 to 8's tests use the shared recording page builder.
#include "forms/testing/PageCallRecorder.h"

namespace ld::t2test {

using PageRecorder = testing::PageCallRecorder;

}  // namespace ld::t2test
