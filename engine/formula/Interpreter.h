#pragma once
// Running scripts of the formula language. Every cell read, assignment and call goes
// through the script function table; nothing is folded or reordered.
#include <string>
#include <vector>

#include "engine/formula/Ast.h"
#include "engine/runtime/ScriptFunctionTable.h"

namespace ld::formula {

// "RoundDD:NN1:" from "Round" and {DD, NN}; a name alone for no arguments.
std::string composeSelector(const std::string& base, const std::vector<ArgTag>& tags);
const char* tagName(ArgTag t);

// Picks the variant of a base name for the given argument tags: the exact selector, then a
// variadic one on the first tag, then the closest variant where plain numbers and decimals
// stand for each other. Null when none fits.
const ScriptFunctionInfo* resolveFunction(const ScriptFunctionTable& table, const std::string& base,
                                          const std::vector<ArgTag>& tags);

// The tag an expression is known to give before it runs; Other when only the run shows it.
ArgTag staticTag(StaticType t);

// Selectors the interpreter itself calls.
inline constexpr const char* kReadDec = "GetValueSS:SS1:";
inline constexpr const char* kReadStr = "GetValueStrSS:SS1:";
inline constexpr const char* kReadBool = "GetValueBoolSS:SS1:";
inline constexpr const char* kAssignDec = "AssignSS:SS1:NN2:DD3:";
inline constexpr const char* kAssignStr = "AssignSS:SS1:NN2:SS3:";
inline constexpr const char* kAssignBool = "AssignSS:SS1:NN2:BB3:";
inline constexpr const char* kAssignNum = "AssignSS:SS1:NN2:NN3:";
inline constexpr const char* kCurrentMultiple = "CurrentMultiple";
inline constexpr const char* kUserFunction = "GetFunctionValueDoubleSS:";

// Finds in the table, once, the functions of the script's reads, assignments and calls whose
// argument kinds are known before it runs; the others are found at their first run. A name
// the table does not know fails when the script runs, as it would without this.
void bindFunctions(const Script& script, const ScriptFunctionTable& table);

// Runs a script on a context with the shared table. A failure (an unknown function, an
// error raised by a function) is logged with page and cell and ends the script; the cell
// keeps what was assigned before. Answers false after a failure.
bool runScript(const Script& script, ScriptCallContext& ctx);
bool runScript(const Script& script, ScriptCallContext& ctx, const ScriptFunctionTable& table);

}  // namespace ld::formula
