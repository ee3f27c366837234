#pragma once
// Gives every return created from now on its step document.

namespace ld {
void registerStepsSupport();
}  // namespace ld
