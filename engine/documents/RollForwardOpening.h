#pragma once
// The roll-forward command's reading of last year's file into new returns of this year.
#include "engine/documents/Documents.h"
#include "engine/documents/MainUI.h"
#include "engine/documents/ReturnOpener.h"

namespace ld {

class Loadable;

// Reads every return of last year's file through a roll-forward reader. The new returns
// carry no file name (their first save asks for one, so last year's file is never
// overwritten), their e-filing statuses are "NotEligible" and they count as changed. Last
// year's values a cell cannot hold are not stored and are listed in `refused`.
OpenedReturns rollForwardFile(Loadable& lastYear, Documents& documents, const MainUIPtr& mainUI = nullptr);

}  // namespace ld
