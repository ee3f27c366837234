#pragma once
// The tax year's content: every form-definition file of forms/2013, compiled in.
#include "engine/formula/FormLibrary.h"

namespace ld {

// Adds the provider of the year's classes ("<Page>T22013", "ReferenceDataT22013",
// "TaxDiagnosticsT22013", which also answers the lists of diagnostics/*.diag) to
// ClassRegistry::shared(). Safe to call more than once.
void registerFormbank();

// The library over the compiled-in files (one per process).
formula::FormLibraryPtr formbankLibrary();
// A new library like it: the compiled-in files with the reference tables, diagnostics index
// and parsed pages built with them.
formula::FormLibraryPtr makeFormbankLibrary();

}  // namespace ld
