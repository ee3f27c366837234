/*
 * Holds the fixed order of the sections and finds a section's neighbours in it, and turns shell
 * states and whole numbers into stored text and back.
 */
#include "engine/steps/StepTypes.h"

#include <charconv>

namespace ld {

std::vector<std::string> SectionNames::sections() {
  return {steps::Identification, steps::Income,  steps::RRSPs,       steps::Deductions,
          steps::Provincials,    steps::Review,  steps::PrintAndFile};
}

std::string SectionNames::nextSection(const std::string& name) {
  const auto all = sections();
  // Stopping one short keeps all[i + 1] in range. "Review" gives "Print & File", which finds no
  // match and gives the empty text.
  for (size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == name) return all[i + 1];
  return {};
}

std::string SectionNames::previousSection(const std::string& name) {
  const auto all = sections();
  for (size_t i = 1; i < all.size(); ++i)
    if (all[i] == name) return all[i - 1];
  return {};
}

namespace {
// The texts stored files hold ("Childeren" as stored).
const char* const kStateTexts[] = {"None", "Current", "Childeren", "Done", "Skipped"};
}

std::string StepEnumConversions::eCurrentStateToString(int state) {
  // A state outside the table, such as 7 or -1, is written as "None".
  return state >= 1 && state <= 4 ? kStateTexts[state] : kStateTexts[0];
}

// The match is exact, so state 2 is read back only from the stored spelling; unknown text gives 0.
int StepEnumConversions::stringToeCurrentState(const std::string& text) {
  for (int i = 0; i <= 4; ++i)
    if (text == kStateTexts[i]) return i;
  return 0;
}

std::string intText(int v) { return std::to_string(v); }

int textInt(const std::string& text, int def) {
  int v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  auto [p, ec] = std::from_chars(b, e, v);
  // "12a" stops before the end, and an overflowing number sets ec; both give def.
  if (ec != std::errc() || p != e || text.empty()) return def;
  return v;
}

}  // namespace ld
