#pragma once
// Everything the program needs of the tax year before the service registry is first used:
// the script functions, the year's classes (pages, diagnostics, references, styles, pick
// lists, groups, constants, packages, the roll-forward map) and the engine's document services.

namespace ld {

// Safe to call more than once; call it before the first ServiceContainer::container().
void registerTaxYear();

}  // namespace ld
