#pragma once
// Puts the steps views in the shell's hooks: the section tabs of a return's window in steps mode.
namespace ld {
void installStepsHooks();
}
