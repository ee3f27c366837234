#pragma once
// The T2 pages' tests use the shared recording page builder.
#include "forms/testing/PageCallRecorder.h"

namespace ld::t2tests {

using testing::Call;
using testing::Kind;
using Recorder = testing::PageCallRecorder;

}  // namespace ld::t2tests
