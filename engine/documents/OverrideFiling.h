#pragma once
// Which cells the return's override registries hold: computed cells a user typed over.
#include "engine/elements/CellElements.h"

namespace ld {

// Whether the cell is kept in an override registry, and in which one.
inline bool filesOverride(BaseDocElement& cell, bool* legitimate) {
  if (auto* input = dynamic_cast<UserEntryDocElement*>(&cell)) {
    if (!input->isCalculated() && !input->isScriptedUserEntryField()) return false;
    *legitimate = input->registersAsLegitimate();
    return true;
  }
  if (auto* box = dynamic_cast<BoolDocElement*>(&cell)) {
    if (!box->isCalculated() || box->dataEntry()) return false;
    *legitimate = box->legit();
    return true;
  }
  return false;
}

}  // namespace ld
