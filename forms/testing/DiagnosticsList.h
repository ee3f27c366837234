#pragma once
// The diagnostics lists of the tax year as the diagnostics class answers them.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/formula/FormLibrary.h"
#include "engine/formula/PageBuilder.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"

namespace ld::testing {

// The year's diagnostics class, with the form-definition files registered.
inline RegisteredClassPtr diagnosticsClass() {
  registerFormbank();
  return ClassRegistry::shared().find(formula::kDiagnosticsClass);
}

// The records a list operation answers (a new list each call); empty, and a test failure,
// when the class does not answer the list.
inline std::vector<DiagnosticInfoArgs> diagnosticsList(const std::string& op) {
  auto cls = diagnosticsClass();
  if (!cls || !cls->respondsTo(op)) {
    ADD_FAILURE() << "no list " << op;
    return {};
  }
  std::any out = cls->perform(op, {});
  auto* list = std::any_cast<std::vector<DiagnosticInfoArgs>>(&out);
  if (!list) {
    ADD_FAILURE() << op << " answered no list";
    return {};
  }
  return *list;
}

}  // namespace ld::testing
