#pragma once
// The preferences the documents tests run with: year 2013, no stored preferences, and the
// language chosen by the test (English unless a test says otherwise).
#include <optional>
#include <string>

#include "engine/runtime/RuntimeOptions.h"

namespace ld::testing {

inline void setTestLanguage(bool english) {
  RuntimeOptions::Hooks h;
  h.yor = [] { return 2013; };
  h.isEnglish = [english] { return english; };
  h.appConstantValue = [](const std::string&) { return std::string(); };
  h.formatNumber = [](const Decimal& n) -> std::optional<std::string> { return n.toString(); };
  RuntimeOptions::setHooks(h);
}

}  // namespace ld::testing
