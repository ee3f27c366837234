#pragma once
// What the runtime reads from the preferences: the year of return, the interface
// language, a preference by name and the shared whole-amount formatter.
#include <functional>
#include <optional>
#include <string>

#include "decimal/Decimal.h"

namespace ld {

struct RuntimeOptions {
  static int yor();
  static bool isEnglish();
  // The preference stored under the key as text; "" when none.
  static std::string appConstantValue(const std::string& key);
  // The whole-amount formatter of the current language; nullopt when it gives nothing.
  static std::optional<std::string> formatNumber(const Decimal& n);

  // Replacements, for tests and for a build without the options library.
  struct Hooks {
    std::function<int()> yor;
    std::function<bool()> isEnglish;
    std::function<std::string(const std::string&)> appConstantValue;
    std::function<std::optional<std::string>(const Decimal&)> formatNumber;
  };
  static void setHooks(Hooks hooks);
  static void clearHooks();

  // While one stands, isEnglish() answers what it answered as the outermost one began: the
  // language is set only between computations, and computing asks for it at every check of a
  // cell's record of reads.
  class LanguageHeld {
  public:
    LanguageHeld();
    ~LanguageHeld();
    LanguageHeld(const LanguageHeld&) = delete;
    LanguageHeld& operator=(const LanguageHeld&) = delete;
  };
};

}  // namespace ld
