#pragma once
// The built-in English and French texts of the personal-return tab and filing dialogs.
namespace ld {
// Registers them with DialogTexts (once; later calls do nothing).
void registerPersonalTexts();
}  // namespace ld
