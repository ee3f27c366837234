#include <mutex>

#include "efiling/mapping/MapFile.h"
#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"

namespace ld {

void registerYearMaps() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::vector<formula::SourceFile> sources;
    for (const auto& path : embeddedFormFilesIn("cif/")) sources.push_back({path, embeddedFormFile(path)});
    static MapLibrary library(std::move(sources));
    setYearMapLibrary(&library);
    ClassRegistry::shared().addProvider(library.provider());
    // The Alberta summary map's scripts read the Alberta pages: their reference tables list them.
    if (auto alberta = std::dynamic_pointer_cast<MapClass>(library.classFor(kAlbertaMapClass)))
      formbankLibrary()->addExternalReaders(mapScriptReaders(alberta->definition(), kAlbertaMapReaders));
  });
}

}  // namespace ld
