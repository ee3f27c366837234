/*
 * Serves pick lists from stored XML files. A fixed catalogue decides which language set holds a
 * list and which file answers for it. Requests for raw text return that file's content in the
 * language the caller names. Look-ups between code and text use pairs derived from the file and
 * kept in a cache shared by the whole process, and they ask for the current language on every
 * call, so a switch takes effect at the next look-up.
 */
#include "forms/loaders/CombItemLoaderExT22013.h"

#include <iostream>
#include <memory>
#include <mutex>

#include "engine/runtime/RuntimeOptions.h"
#include "forms/loaders/LoaderFiles.h"
#include "forms/loaders/PickListText.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// How one list is served in each language. ResidencyCode exists only in the French set and
// TechCodes only in the English one, while Company_Type answers its ".en.xml" file in both. The
// last flag matters only when french is true.
struct ListEntry {
  const char* name;
  bool english;       // the English set holds it
  bool french;        // the French set holds it
  bool frenchIsEnglish;  // the French set answers the English text
};

// The catalogue, in the order the loader compares names.
constexpr ListEntry kCatalogue[] = {
    {"Refund_Code", true, true, false},
    {"TPM_T106", true, true, false},
    {"Relationships", true, true, false},
    {"Regulation", true, true, false},
    {"COMBO_2216", true, true, false},
    {"COMBO_2214", true, true, false},
    {"COMBO_2212", true, true, false},
    {"COMBO_2210", true, true, false},
    {"COMBO_2208", true, true, false},
    {"COMBO_2206", true, true, false},
    {"COMBO_2204", true, true, false},
    {"COMBO_2202", true, true, false},
    {"COMBO_2200", true, true, false},
    {"Association_Code", true, true, false},
    {"ResidencyCode", false, true, false},
    {"NAICS", true, true, false},
    {"Farm_NAICS", true, true, false},
    {"FarmingCodes", true, true, false},
    {"FishingCodes", true, true, false},
    {"NISA_Method", true, true, false},
    {"Provinces", true, true, false},
    {"ProvincesAndStates", true, true, false},
    {"ProvincesAndStatesWC", true, false, false},
    {"Prov_Abbrev", true, true, false},
    {"Countries", true, true, false},
    {"COMBO_5002", true, true, false},
    {"Company_Type", true, true, true},
    {"TechCodes", true, false, false},
};

// The data file of a list in a set, or "" when the set lacks the list.
std::string fileOf(const std::string& name, bool english) {
  for (const auto& e : kCatalogue) {
    if (name != e.name) continue;
    // "Provinces" gives "Provinces.en.xml" here and "Provinces.fr.xml" for French.
    if (english) return e.english ? std::string(e.name) + ".en.xml" : std::string();
    if (!e.french) return {};
    return std::string(e.name) + (e.frenchIsEnglish ? ".en.xml" : ".fr.xml");
  }
  return {};
}

using Pairs = std::vector<picklist::LookupPair>;

// The look-up pairs of a list, derived once per list and set.
const Pairs* pairsOf(const std::string& name, bool english) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<Pairs>> cache;
  const std::string file = fileOf(name, english);
  if (file.empty()) return nullptr;
  std::lock_guard<std::mutex> lock(mutex);
  // Keyed by file rather than by name and language, so Company_Type has one entry for both sets.
  auto& slot = cache[file];
  // Derived under the lock, so two threads asking for a new list do not both build it. If this
  // throws, the slot stays null and the next call tries again.
  if (!slot) slot = std::make_unique<Pairs>(picklist::lookupPairs(formbankLoaderFile(file)));
  // The pointer remains usable after the lock is released, because entries are neither removed nor
  // replaced and each vector sits behind its own unique_ptr.
  return slot.get();
}

}  // namespace

CombItemLoaderExT22013::CombItemLoaderExT22013(LanguageSource language) : language_(std::move(language)) {}

std::string CombItemLoaderExT22013::language() const {
  if (language_) return language_();
  return RuntimeOptions::isEnglish() ? "English" : "French";
}

std::string_view CombItemLoaderExT22013::comboText(const std::string& name, const std::string& lang) {
  const std::string file = fileOf(name, lang == "English");
  if (file.empty()) return {};
  std::string_view text = formbankLoaderFile(file);
  // An unknown name has already returned quietly above, so this warning concerns only files the
  // catalogue promises.
  if (text.empty()) logger("loaders").warn("Pick-list file {} is missing", file);
  return text;
}

std::vector<std::string> CombItemLoaderExT22013::listNames(bool english) {
  std::vector<std::string> names;
  for (const auto& e : kCatalogue)
    if (english ? e.english : e.french) names.emplace_back(e.name);
  return names;
}

std::string CombItemLoaderExT22013::comboXml(const std::string& name, const std::string& lang) {
  // Copies the text for callers that need their own string; comboText gives the stored text
  // without a copy.
  return std::string(comboText(name, lang));
}

std::string CombItemLoaderExT22013::codeForItem(const std::string& name, const std::string& text) {
  const Pairs* pairs = pairsOf(name, language() == "English");
  if (!pairs) return {};
  for (const auto& p : *pairs)
    if (p.text == text) return p.code;
  return {};
}

std::string CombItemLoaderExT22013::itemForCode(const std::string& name,
                                                const std::string& code) {
  const Pairs* pairs = pairsOf(name, language() == "English");
  if (!pairs) return {};
  for (const auto& p : *pairs)
    if (p.code == code) return p.text;
  return {};
}

std::optional<std::map<std::string, std::string>> CombItemLoaderExT22013::itemsofCombo(const std::string& name) {
  const Pairs* pairs = pairsOf(name, language() == "English");
  if (!pairs || pairs->empty()) return std::nullopt;
  std::map<std::string, std::string> items;
  // For a repeated code the last text stays here, while itemForCode returns the first, so the two
  // can differ for such a list.
  for (const auto& p : *pairs) items[p.code] = p.text;
  return items;
}

bool CombItemLoaderExT22013::isValidCais(double, double, const std::string&) { return false; }

std::string CombItemLoaderExT22013::CAISText(const std::string&) { return {}; }

}  // namespace ld
