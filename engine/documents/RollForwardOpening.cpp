/*
 * Reads last year's returns through a local reader in roll-forward mode, then strips the file name
 * and resets the constants and filing statuses on each new document.
 */
#include "engine/documents/RollForwardOpening.h"

#include "engine/documents/RollForwardManager.h"
#include "savefile/SaveFileTypes.h"

namespace ld {

OpenedReturns rollForwardFile(Loadable& lastYear, Documents& documents, const MainUIPtr& mainUI) {
  RollForwardManager reader(lastYear, false);
  OpenedReturns result = openReturnsFromCursor(reader, std::string(), documents, mainUI);
  // Taken once the opening is done, because the reader gathers refusals while the returns are
  // being read through it.
  result.refused = reader.refusedValues();
  for (const auto& doc : result.opened) {
    documents.setFileNameFor(doc->documentID(), std::string());
    documents.updateAppConstantsOf(*doc, false);
    documents.setHeaderValueOf(*doc, thEFileStatus, EFileStatus_NotEligible);
    documents.setHeaderValueOf(*doc, thT1013Status, T1013Status_NotEligible);
    documents.setDirty(*doc);
  }
  return result;
}

}  // namespace ld
