#pragma once
// Settings read from the environment: each is named CORVANE_<NAME>; the name the program had
// before, LEDGERDESK_<NAME>, is still read when the new one holds no value, so that a user's
// set-up keeps working.
#include <cstdlib>
#include <string>

namespace ld {

// The value of CORVANE_<name>, else of LEDGERDESK_<name>; null when neither holds a value.
inline const char* environmentSetting(const std::string& name) {
  for (const char* prefix : {"CORVANE_", "LEDGERDESK_"})
    if (const char* v = std::getenv((prefix + name).c_str()); v && *v) return v;
  return nullptr;
}

// Whether the setting is switched on (its value is 1).
inline bool environmentSwitch(const std::string& name) {
  const char* v = environmentSetting(name);
  return v && std::string(v) == "1";
}

}  // namespace ld
