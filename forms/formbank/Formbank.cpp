/*
 * Builds the form library from the compiled-in files and hands its provider to the shared class
 * registry. The prebuilt tables and parsed pages are optional: if one is rejected with a
 * FormError, a warning is logged and the library is still returned.
 */
#include "forms/formbank/Formbank.h"

#include <mutex>

#include "forms/formbank/FormbankIndex.h"
#include "foundation/Log.h"

namespace ld {

formula::FormLibraryPtr makeFormbankLibrary() {
  std::vector<formula::SourceFile> sources;
  for (auto& f : embeddedFormFiles())
    sources.push_back(formula::SourceFile{f.path, std::string_view(reinterpret_cast<const char*>(f.data), f.size)});
  auto library = std::make_shared<formula::FormLibrary>(std::move(sources));
  try {
    library->useTables(formula::readTableData("reference-tables", embeddedReferenceTables()));
  } catch (const formula::FormError& e) {
    logger("formula").warn("Built reference tables not used: {}", e.what());  // derived instead
  }
  // A separate try block, so rejected tables do not keep the parsed pages from being used.
  try {
    library->useParsedPages(formula::ParsedPages::read(embeddedParsedPages()));
  } catch (const formula::FormError& e) {
    logger("formula").warn("Built parsed pages not used: {}", e.what());  // parsed instead
  }
  return library;
}

formula::FormLibraryPtr formbankLibrary() {
  static formula::FormLibraryPtr lib = makeFormbankLibrary();
  return lib;
}

void registerFormbank() {
  static std::once_flag once;
  // If this step throws, call_once leaves the flag unset and the next call tries again.
  std::call_once(once, [] { ClassRegistry::shared().addProvider(formbankLibrary()->provider()); });
}

}  // namespace ld
