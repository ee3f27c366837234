#include "forms/formbank/Formbank.h"

#include <mutex>

#include "forms/formbank/FormbankIndex.h"

namespace ld {

formula::FormLibraryPtr formbankLibrary() {
  static formula::FormLibraryPtr lib = [] {
    std::vector<formula::SourceFile> sources;
    for (auto& f : embeddedFormFiles())
      sources.push_back(formula::SourceFile{f.path, std::string_view(reinterpret_cast<const char*>(f.data), f.size)});
    return std::make_shared<formula::FormLibrary>(std::move(sources));
  }();
  return lib;
}

void registerFormbank() {
  static std::once_flag once;
  std::call_once(once, [] { ClassRegistry::shared().addProvider(formbankLibrary()->provider()); });
}

}  // namespace ld
