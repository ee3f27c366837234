/*
 * Passes the caller's function table through every group registration declared in CellSupport.h,
 * so a new group needs both a declaration there and a call here.
 */
#include "engine/functions/DocumentRoles.h"

#include "engine/functions/CellSupport.h"

namespace ld {

void registerDocumentFunctions(ScriptFunctionTable& table) {
  docfn::registerCellFunctions(table);
  docfn::registerAssignFunctions(table);
  docfn::registerInclusionFunctions(table);
  docfn::registerSystemFunctions(table);
  docfn::registerUserFunctions(table);
  docfn::registerLinkedFunctions(table);
  docfn::registerScheduleFunctions(table);
  docfn::registerStepFunctions(table);
}

}  // namespace ld
