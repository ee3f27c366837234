#pragma once
// Private helpers of the document functions: the script context, the roles of the hosting
// document, and the registration of each group.
#include <cstdio>
#include <iostream>
#include <limits>
#include <string>

#include "engine/functions/DocumentRoles.h"
#include "engine/functions/FunctionSupport.h"
#include "engine/runtime/ScriptHost.h"
#include "foundation/Log.h"

namespace ld::docfn {

using fnsupport::Args;
using fnsupport::OptText;

// The runtime's script context; the document functions have no meaning in another.
inline CurrentContext& context(ScriptCallContext& ctx) {
  if (auto* cc = ctx.runtimeContext()) return *cc;
  throw ScriptError("document function called outside a script context");
}

// A role of the hosting document, or null.
template <class Role>
Role* role(CurrentContext& cc) {
  return dynamic_cast<Role*>(cc.hostingDocument());
}

// One log line for a function whose document lacks the role it needs.
inline void logMissingRole(const char* roleName, const char* selector) {
  logger("functions").warn("Missing {} in the document for {}", roleName, selector);
}

// A text argument, the empty text when absent.
inline std::string str(const Args& a, size_t i) { return fnsupport::text(a, i).value_or(std::string()); }

// A copy code: the copy number written with three digits ("%03d").
inline std::string copyCode(int copy) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", copy);
  return buf;
}

// The whole part of a decimal, saturated to the int range.
inline int wholeOf(const Decimal& d) {
  Decimal w = d.rounded(0, RoundingMode::TowardZero);
  if (w > Decimal(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (w < Decimal(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(w.toInt64());
}

void registerCellFunctions(ScriptFunctionTable& t);
void registerAssignFunctions(ScriptFunctionTable& t);
void registerInclusionFunctions(ScriptFunctionTable& t);
void registerSystemFunctions(ScriptFunctionTable& t);
void registerUserFunctions(ScriptFunctionTable& t);
void registerLinkedFunctions(ScriptFunctionTable& t);
void registerScheduleFunctions(ScriptFunctionTable& t);
void registerStepFunctions(ScriptFunctionTable& t);

}  // namespace ld::docfn
