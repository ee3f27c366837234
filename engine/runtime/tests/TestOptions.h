#pragma once
// The preferences the runtime tests run with: year 2013, English, no preferences stored,
// and a formatter that marks its text, so no test reads the user's own settings.
#include <string>

#include "engine/runtime/RuntimeOptions.h"

namespace ld::testing {

inline RuntimeOptions::Hooks testOptionHooks() {
  RuntimeOptions::Hooks h;
  h.yor = [] { return 2013; };
  h.isEnglish = [] { return true; };
  h.appConstantValue = [](const std::string&) { return std::string(); };
  h.formatNumber = [](const Decimal& n) -> std::optional<std::string> { return "fmt:" + n.toString(); };
  return h;
}

inline void restoreTestOptions() { RuntimeOptions::setHooks(testOptionHooks()); }

}  // namespace ld::testing
