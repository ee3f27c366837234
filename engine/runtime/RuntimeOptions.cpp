#include "engine/runtime/RuntimeOptions.h"

#include "foundation/TaxYear.h"
#ifdef LD_HAVE_OPTIONS
#include "options/OptionsMgr.h"
#endif

namespace ld {

namespace {

RuntimeOptions::Hooks& hooks() {
  static RuntimeOptions::Hooks h;
  return h;
}

// Whether a language hook is set: the language is asked for on every kept record's check, and
// this flag, set with the hooks, spares those asks the hooks' look-up.
bool languageHooked = false;

#ifndef LD_HAVE_OPTIONS
// Whole amounts, thousands grouped for positive amounts, a leading minus and no grouping
// for negative ones.
std::string wholeAmount(const Decimal& n, const std::string& separator) {
  std::string digits = n.abs().rounded(0, RoundingMode::Bankers).toString();
  if (n.isNegative() && digits != "0") return "-" + digits;
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(0, separator);
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}
#endif

}  // namespace

void RuntimeOptions::setHooks(Hooks h) {
  hooks() = std::move(h);
  languageHooked = static_cast<bool>(hooks().isEnglish);
}
void RuntimeOptions::clearHooks() {
  hooks() = Hooks();
  languageHooked = false;
}

int RuntimeOptions::yor() {
  if (hooks().yor) return hooks().yor();
#ifdef LD_HAVE_OPTIONS
  return OptionsMgr::yor();
#else
  return kYearOfReturn;
#endif
}

namespace {

// The language held, and how many holds stand, on this thread.
[[gnu::tls_model("initial-exec")]] thread_local int languageHolds = 0;
[[gnu::tls_model("initial-exec")]] thread_local bool heldEnglish = true;

bool languageNow() {
  if (languageHooked) return hooks().isEnglish();
#ifdef LD_HAVE_OPTIONS
  return OptionsMgr::isEnglish();
#else
  return true;
#endif
}

}  // namespace

bool RuntimeOptions::isEnglish() { return languageHolds ? heldEnglish : languageNow(); }

RuntimeOptions::LanguageHeld::LanguageHeld() {
  if (languageHolds == 0) heldEnglish = languageNow();
  ++languageHolds;
}

RuntimeOptions::LanguageHeld::~LanguageHeld() { --languageHolds; }

std::string RuntimeOptions::appConstantValue(const std::string& key) {
  if (hooks().appConstantValue) return hooks().appConstantValue(key);
#ifdef LD_HAVE_OPTIONS
  return OptionsMgr::appConstantValue(key);
#else
  (void)key;
  return std::string();
#endif
}

std::optional<std::string> RuntimeOptions::formatNumber(const Decimal& n) {
  if (hooks().formatNumber) return hooks().formatNumber(n);
#ifdef LD_HAVE_OPTIONS
  auto formatter = OptionsMgr::numberFormatter();
  if (!formatter) return std::nullopt;
  std::string text = formatter->stringFromDecimalText(n.toString());
  if (text.empty()) return std::nullopt;
  return text;
#else
  return wholeAmount(n, isEnglish() ? "," : "\u00a0");
#endif
}

}  // namespace ld
