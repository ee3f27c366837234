#include "engine/functions/ScriptFunctions.h"

namespace ld {

void registerStandardScriptFunctions(ScriptFunctionTable& table) {
  registerArithmeticFunctions(table);
  registerStringFunctions(table);
  registerDateFunctions(table);
  registerValidationFunctions(table);
}

}  // namespace ld
