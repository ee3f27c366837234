#pragma once
// Sets the shell's hooks that the personal-return dialogs carry out (the filing information
// dialog). Called once at start-up.
namespace ld {

void installPersonalHooks();

}  // namespace ld
