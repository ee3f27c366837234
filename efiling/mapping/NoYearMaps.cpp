#include "efiling/mapping/MapFile.h"

namespace ld {

// A build without the form bank has no compiled-in maps.
void registerYearMaps() {}

}  // namespace ld
