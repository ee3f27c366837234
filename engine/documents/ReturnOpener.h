#pragma once
// Reads the returns of an opened file (or of the roll-forward reader) into new return
// documents and adds them to the set of open returns.
#include <memory>
#include <string>
#include <vector>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/Documents.h"

namespace ld {

class Loadable;

struct OpenedReturns {
  std::vector<DocumentImplPtr> opened;       // added to the set, in file order
  std::vector<DocumentImplPtr> alreadyOpen;  // read but not added: the return is open already
  std::vector<std::string> failures;         // forms whose values could not be read or loaded
  std::vector<std::string> refused;          // values their cells cannot hold, not stored (a line each)
};

// Every return of the cursor: the saved environment, the forms the province requires and
// the other saved forms the catalogue offers, each with its saved values. Then the returns
// are linked, their application constants set again and the first one recalculated.
OpenedReturns openReturnsFromCursor(Loadable& cursor, const std::string& path, Documents& documents,
                                    const MainUIPtr& mainUI = nullptr);

}  // namespace ld
