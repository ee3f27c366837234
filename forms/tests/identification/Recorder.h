#pragma once
// The identification page's tests use the shared recording page builder.
#include "forms/testing/PageCallRecorder.h"

namespace ld::idtests {

using testing::Call;
using testing::Kind;
using Recorder = testing::PageCallRecorder;

}  // namespace ld::idtests
