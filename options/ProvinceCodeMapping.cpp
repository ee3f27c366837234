/*
 * Translates between jurisdiction names, abbreviations, numeric codes and image indexes, finds the
 * province of a postal code and supplies lists for choice boxes. Two constant tables hold the
 * facts: kRows, searched by value, and kStates, where the position gives the code. Conversions
 * that go by code turn the text into a number and look that number up again; 0 is in neither table
 * and so ends as an empty text. Functions that answer in the display language ask
 * OptionsMgr::isEnglish() on each call, so they follow a language change at once.
 */
#include "options/ProvinceCodeMapping.h"

#include <span>

#include "options/OptionsMgr.h"

namespace ld {

namespace {

// The look-ups compare different French columns: getOurProvCodeFromProvName uses frAccepted, while
// rowByName and the image look-up use fr. So "Nouvelle Ecosse" yields code 2, but
// getNeutralProvinceName returns it unchanged.
struct Row {
  int code;
  const char* abbr;
  const char* eng;
  const char* fr;
  const char* frAccepted;  // extra French form the code look-up accepts (nullptr: none)
  int image;
};

// A hex escape swallows every hex digit that follows, so a literal is split where the next letter
// is one of a to f: "\xC3\x89" "cosse" keeps the c out of the escape. The codes have gaps, hence a
// search in rowOfCode instead of indexing.
constexpr Row kRows[] = {
    {1, "NL", "Newfoundland and Labrador", "Terre-Neuve-et-Labrador", "Terre-Neuve-et-Labrador", 0},
    {2, "NS", "Nova Scotia", "Nouvelle-\xC3\x89" "cosse", "Nouvelle Ecosse", 1},
    {3, "NB", "New Brunswick", "Nouveau-Brunswick", "Nouveau Brunswick", 2},
    {4, "PE", "Prince Edward Island", "Ile-du-Prince-\xC3\x89" "douard", "Ile-de-Prince-Edouard", 3},
    {5, "ON", "Ontario", "Ontario", nullptr, 4},
    {6, "MB", "Manitoba", "Manitoba", nullptr, 5},
    {7, "SK", "Saskatchewan", "Saskatchewan", nullptr, 6},
    {8, "AB", "Alberta", "Alberta", nullptr, 7},
    {9, "BC", "British Columbia", "Colombie-Britannique", "Columbie-Britannique", 8},
    {10, "YT", "Yukon", "Yukon", nullptr, 9},
    {11, "NT", "Northwest Territories", "Territoires du Nord-Ouest", "Territoires Nord-Ouest", 10},
    {12, "MJ", "Multiple Jurisdiction", "Multiple Jurisdiction", nullptr, 13},
    {13, "QC", "Quebec", "Qu\xC3\xA9" "bec", "Qu\xC3\xA9" "bec", 11},
    {15, "NR", "Non-Resident", "R\xC3\xA9sident \xC3\xA0 l'\xC3\xA9tranger", "R\xC3\xA9sident \xC3\xA0 l'\xC3\xA9tranger", 14},
    {19, "NU", "Nunavut", "Nunavut", nullptr, 12},
    {99, "FE", "Federal", "Federal", nullptr, 14},
};

struct State {
  const char* abbr;
  const char* name;
};

// Codes 101.. in this order.
constexpr State kStates[] = {
    {"AL", "Alabama"}, {"AK", "Alaska"}, {"AS", "American Samoa"}, {"AZ", "Arizona"},
    {"AR", "Arkansas"}, {"CA", "California"}, {"CO", "Colorado"}, {"CT", "Connecticut"},
    {"DC", "District of Columbia"}, {"DE", "Delaware"}, {"FM", "Federated Micronesia"}, {"FL", "Florida"},
    {"GA", "Georgia"}, {"GU", "Guam"}, {"HI", "Hawaii"}, {"ID", "Idaho"},
    {"IL", "Illinois"}, {"IN", "Indiana"}, {"IA", "Iowa"}, {"KS", "Kansas"},
    {"KY", "Kentucky"}, {"LA", "Louisiana"}, {"ME", "Maine"}, {"MH", "Marshall Islands"},
    {"MD", "Maryland"}, {"MA", "Massachusetts"}, {"MI", "Michigan"}, {"MN", "Minnesota"},
    {"MS", "Mississippi"}, {"MO", "Missouri"}, {"MT", "Montana"}, {"NE", "Nebraska"},
    {"NV", "Nevada"}, {"NH", "New Hampshire"}, {"NJ", "New Jersey"}, {"NM", "New Mexico"},
    {"NY", "New York"}, {"NC", "North Carolina"}, {"ND", "North Dakota"}, {"MP", "North Mariana Island"},
    {"OH", "Ohio"}, {"OK", "Oklahoma"}, {"OR", "Oregon"}, {"PA", "Pennsylvania"},
    {"PR", "Puerto Rico"}, {"PW", "Pulau"}, {"RI", "Rhode Island"}, {"SC", "South Carolina"},
    {"SD", "South Dakota"}, {"TN", "Tennessee"}, {"TX", "Texas"}, {"UT", "Utah"},
    {"VT", "Vermont"}, {"VI", "Virgin Islands"}, {"VA", "Virginia"}, {"WA", "Washington"},
    {"WV", "West Virginia"}, {"WI", "Wisconsin"}, {"WY", "Wyoming"},
};
// A state's code is its position plus this number, so new states may only be appended; inserting
// one would shift the codes of those after it.
constexpr int kFirstStateCode = 101;
constexpr int kStateCount = static_cast<int>(std::size(kStates));

const Row* rowOfCode(int code) {
  for (const Row& r : kRows)
    if (r.code == code) return &r;
  return nullptr;
}

const State* stateOfCode(int code) {
  // Code 106 is index 5 (California); 160 is index 59, one past the end, and gives nullptr.
  int i = code - kFirstStateCode;
  return i >= 0 && i < kStateCount ? &kStates[i] : nullptr;
}

// Index of the state whose name or abbreviation is `text`, or -1.
int stateIndex(std::string_view text) {
  for (int i = 0; i < kStateCount; ++i)
    if (text == kStates[i].name || text == kStates[i].abbr) return i;
  return -1;
}

// Row whose English name, abbreviation or French name equals `text`.
const Row* rowByName(std::string_view text) {
  for (const Row& r : kRows)
    if (text == r.eng || text == r.abbr || text == r.fr) return &r;
  return nullptr;
}

}  // namespace

int ProvinceCodeMapping::getOurProvCodeFromProvName(std::string_view text) {
  if (text.empty()) return 0;
  // The null test must come before the comparison, since a string_view cannot be compared with a
  // null pointer; Ontario, for one, has no accepted form.
  for (const Row& r : kRows)
    if (text == r.eng || text == r.abbr || (r.frAccepted && text == r.frAccepted)) return r.code;
  int s = stateIndex(text);
  return s >= 0 ? kFirstStateCode + s : 0;
}

std::string ProvinceCodeMapping::getShortProvNameFromOurCode(int code) {
  if (const Row* r = rowOfCode(code)) return r->abbr;
  if (const State* s = stateOfCode(code)) return s->abbr;
  return "";
}

std::string ProvinceCodeMapping::getFullProvNameFromOurCode(int code) {
  const Row* r = rowOfCode(code);
  const State* s = stateOfCode(code);
  if (OptionsMgr::isEnglish()) {
    if (r) return r->eng;
    return s ? s->name : "";
  }
  if (!r) return "";
  // In French, 13 still gives "Quebec" and 15 "Non-Resident". For 99 both columns hold the same
  // text.
  if (code == 13 || code == 15 || code == 99) return r->eng;
  return r->fr;
}

std::string ProvinceCodeMapping::getProvinceCode(std::string_view text) {
  return getShortProvNameFromOurCode(getOurProvCodeFromProvName(text));
}

std::string ProvinceCodeMapping::getProvinceFullName(std::string_view text) {
  return getFullProvNameFromOurCode(getOurProvCodeFromProvName(text));
}

std::string ProvinceCodeMapping::getNeutralProvinceName(std::string_view text) {
  if (const Row* r = rowByName(text)) return r->eng;
  int s = stateIndex(text);
  if (s >= 0) return kStates[s].name;
  return std::string(text);
}

std::string ProvinceCodeMapping::getEngProvNameFromFrProvName(std::string_view text) {
  return getNeutralProvinceName(text);
}

// Takes the fr column whatever the display language, so "QC" gives "Québec", unlike
// getFullProvNameFromOurCode. States have a single name: "TX" gives "Texas".
std::string ProvinceCodeMapping::getFrProvNameFromEngProvName(std::string_view text) {
  if (const Row* r = rowByName(text)) return r->fr;
  int s = stateIndex(text);
  if (s >= 0) return kStates[s].name;
  return std::string(text);
}

int ProvinceCodeMapping::getImageIndexFromProvince(std::string_view text) {
  for (const Row& r : kRows) {
    // This row answers to its abbreviation alone: "MJ" gives 13, while "Multiple Jurisdiction"
    // matches no row and ends at 14.
    if (r.code == 12) {
      if (text == r.abbr) return r.image;
      continue;
    }
    if (text == r.eng || text == r.abbr || text == r.fr) return r.image;
  }
  // States and unknown texts share this index with the Non-Resident and Federal rows, so 14 alone
  // does not mean that the look-up failed.
  return 14;
}

// The first letter decides, or the first three characters for X; the rest is not checked, so "k"
// alone gives "ON". Leading blanks are not skipped and give "".
std::string ProvinceCodeMapping::postalProvince(std::string_view postalCode) {
  if (postalCode.empty()) return "";
  auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
  int code = 0;
  switch (up(postalCode[0])) {
    case 'A': code = 1; break;
    case 'B': code = 2; break;
    case 'C': code = 4; break;
    case 'E': code = 3; break;
    case 'G': case 'H': case 'J': code = 13; break;
    case 'K': case 'L': case 'M': case 'N': case 'P': code = 5; break;
    case 'R': code = 6; break;
    case 'S': code = 7; break;
    case 'T': code = 8; break;
    case 'V': code = 9; break;
    case 'Y': code = 10; break;
    case 'X': {
      // Nunavut and the Northwest Territories share X; three characters tell them apart.
      if (postalCode.size() < 3) return "";
      std::string first3{up(postalCode[0]), up(postalCode[1]), up(postalCode[2])};
      // "x0b" is raised to "X0B" and gives 19 (NU); "X1A" gives 11 (NT).
      code = (first3 == "X0A" || first3 == "X0B" || first3 == "X0C") ? 19 : 11;
      break;
    }
    default: return "";
  }
  return getShortProvNameFromOurCode(code);
}

// Both lists are built on the first call and live until the program ends, so the returned
// reference stays valid across calls and language changes.
const std::vector<std::string>& ProvinceCodeMapping::provinceList() {
  static const std::vector<std::string> kEnglish = {
      "Alberta", "New Brunswick", "Quebec", "Non-Resident", "Prince Edward Island",
      "Northwest Territories", "Manitoba", "British Columbia", "Yukon", "Nova Scotia",
      "Newfoundland and Labrador", "Nunavut", "Saskatchewan", "Ontario"};
  static const std::vector<std::string> kFrench = kEnglish;
  return OptionsMgr::isEnglish() ? kEnglish : kFrench;
}

// Province lists of choice boxes. The French texts are kept exactly as stored preferences hold them.
namespace {

const std::vector<std::string> kProvincesEn = {
    "Alberta", "British Columbia", "Manitoba", "New Brunswick", "Newfoundland and Labrador",
    "Nova Scotia", "Ontario", "Prince Edward Island", "Quebec", "Saskatchewan"};
const std::vector<std::string> kProvincesFr = {
    "Alberta", "Colombie-Britannique", "Manitoba", "Nouveau-Brunswick", "Terre-Neuve-et-Labrador",
    "Nouvelle-cosse", "Ontario", "Ile-du-Prince-douard", "Qu\xC3\xA9" "bec", "Saskatchewan",
    "R\xC3\xA9sident \xC3\xA0 l'\xC3\xA9tranger"};
// English and French lists differ in order, so a position in one must not be used in the other:
// index 5 is "Northwest Territories" here and "Nouvelle-cosse" in kBothFr.
const std::vector<std::string> kBothEn = {
    "Alberta", "British Columbia", "Manitoba", "New Brunswick", "Newfoundland and Labrador",
    "Northwest Territories", "Nova Scotia", "Nunavut", "Ontario", "Prince Edward Island",
    "Quebec", "Saskatchewan", "Yukon"};
const std::vector<std::string> kBothFr = {
    "Alberta", "Colombie-Britannique", "Manitoba", "Nouveau-Brunswick", "Terre-Neuve-et-Labrador",
    "Nouvelle-cosse", "Ontario", "Ile-du-Prince-douard", "Qu\xC3\xA9" "bec", "Saskatchewan",
    "Territoires du Nord-Ouest", "Nunavut", "Yukon"};

}  // namespace

std::vector<std::string> Province::provinces() { return OptionsMgr::isEnglish() ? kProvincesEn : kProvincesFr; }

std::vector<std::string> Province::territoires() {
  if (OptionsMgr::isEnglish()) return {"Northwest Territories", "Nunavut", "Yukon"};
  return {"Territoires du Nord-Ouest", "Nunavut", "Yukon"};
}

std::vector<std::string> Province::provincesAndTerritories() { return OptionsMgr::isEnglish() ? kBothEn : kBothFr; }

std::vector<std::string> Province::provincesTerritoriesAndNonResident() {
  // This is a copy, so the additions do not reach the shared list. English grows from 13 to 15
  // entries, French from 13 to 14.
  std::vector<std::string> out = provincesAndTerritories();
  if (OptionsMgr::isEnglish()) {
    out.emplace_back("Non-Resident");
    out.emplace_back("Multiple Jurisdiction");
  } else {
    out.emplace_back("Rsident l'tranger");
  }
  return out;
}

std::vector<std::string> Province::provincesAndTerritoriesExceptQuebec() {
  std::vector<std::string> out = provincesAndTerritories();
  // Testing both spellings removes the entry in either language, leaving 12 of 13.
  std::erase_if(out, [](const std::string& s) { return s == "Quebec" || s == "Qu\xC3\xA9" "bec"; });
  return out;
}

// The whole text must match: "QUÉBEC" and "Qc" are true, "Quebec City" and "" are false.
bool Province::isQuebec(std::string_view text) {
  std::string lower;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Lower-case ASCII letters and the upper-case E acute.
    if (c >= 'A' && c <= 'Z') {
      lower += static_cast<char>(c - 'A' + 'a');
    } else if (static_cast<unsigned char>(c) == 0xC3 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) == 0x89) {
      // In UTF-8 the upper-case letter is C3 89 and the lower-case one C3 A9. The bytes are
      // compared as unsigned because plain char may be signed, and the size test keeps a final C3
      // from reading past the end.
      lower += "\xC3\xA9";
      // Skips the second byte, which would otherwise be appended as a stray 89.
      ++i;
    } else {
      lower += c;
    }
  }
  return lower == "quebec" || lower == "qc" || lower == "qu\xC3\xA9" "bec";
}

}  // namespace ld
