#include "engine/functions/ScriptFunctions.h"

#include "engine/functions/DocumentRoles.h"

namespace ld {

void registerStandardScriptFunctions(ScriptFunctionTable& table) {
  registerArithmeticFunctions(table);
  registerStringFunctions(table);
  registerDateFunctions(table);
  registerValidationFunctions(table);
  registerDocumentFunctions(table);
}

}  // namespace ld
