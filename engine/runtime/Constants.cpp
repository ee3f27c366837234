/*
 * Looks up and sets the named values of one return, as numbers or as texts. Constants holds a map
 * of Constant objects, and each of these answers by its type: by running a script through the
 * document, by reading the preference when asked, or from what was stored. When a name is not in
 * the map, systemValue and systemText try it with PEI for PE and then turn to the preferences.
 * Setting a value replaces the map entry.
 */
#include "engine/runtime/Constants.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ServiceContainer.h"
#include "options/OptionNames.h"

namespace ld {

namespace {

// Whether the whole text is one floating-point number (leading blanks allowed, nothing
// after it). Answers the number's text without the blanks.
std::optional<std::string> wholeNumberText(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  const std::string& s = *text;
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  const size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
  }
  // Turns away texts such as "-" or "."; ".5" and "5." pass with one digit.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expStart = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    // An exponent counts only with digits after it. For "5e" the position stays on the e, and the
    // check below refuses the text.
    if (j > expStart) i = j;
  }
  if (i != s.size()) return std::nullopt;
  return s.substr(start);
}

// The number of a text that reads whole as a number; 0 when it does not fit a decimal.
Decimal decimalOfNumberText(const std::string& t) {
  auto n = TaxValue::doubleFromString(t);
  return n;
}

Decimal decimalFromPreferenceText(const std::string& t) {
  auto whole = wholeNumberText(t);
  if (!whole) return Decimal();
  double d = std::strtod(whole->c_str(), nullptr);
  // A text like "1e999" is well formed but overflows to infinity, which counts as 0.
  if (!std::isfinite(d)) return Decimal();
  return Decimal::fromDouble(d);
}

std::string replaceFirst(std::string s, const std::string& from, const std::string& to) {
  auto pos = s.find(from);
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
  return s;
}

// The search goes on after the matched text in s and not in the result, so replacing "PE" by "PEI"
// ends although the new text contains the old. An empty from would never advance.
std::string replaceEvery(const std::string& s, const std::string& from, const std::string& to) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    auto next = s.find(from, pos);
    if (next == std::string::npos) break;
    out.append(s, pos, next - pos);
    out += to;
    pos = next + from.size();
  }
  out.append(s, pos, std::string::npos);
  return out;
}

}  // namespace

// ---- Constant -------------------------------------------------------------------------

Constant::Constant(const std::string& name, int type, const std::optional<std::string>& value)
    : name_(name), type_(type), value_(valueFromText(name, value)), text_(value) {}

Constant::Constant(const std::string& name, const std::string& scriptSelector)
    : name_(name), type_(Script), scrSel_(scriptSelector) {}

// The match is exact, capitals included, and an unknown word gives String.
int Constant::intConstantTypeFromString(const std::string& t) {
  if (t == "Script") return Script;
  if (t == "UserOption") return UserOption;
  if (t == "Application") return Application;
  if (t == "String") return String;
  if (t == "Numeric") return Numeric;
  return String;
}

TaxValuePtr Constant::valueFromText(const std::string& name, const std::optional<std::string>& text) {
  // As a number, an identifier such as "012345678" would lose its leading zero.
  if (name == "SIN" || name == "BN" || name == "RCAccountNumber" || name == "FedCorpNumber")
    return TaxValue::initString(text);
  if (auto whole = wholeNumberText(text)) return TaxValue::initDouble(decimalOfNumberText(*whole));
  return TaxValue::initString(text);
}

std::string Constant::textValue(ScriptDocument* doc) {
  switch (type_) {
    case Script:
      // A script needs the document to run it; without one the text is empty, and value() answers
      // 0.
      return doc ? doc->executeScript("Constant", *this)->stringValue() : std::string();
    case UserOption:
      return RuntimeOptions::appConstantValue(name_);
    case Application:
    case String:
    case Numeric:
      return storedText().value_or(std::string());
    default:
      return std::string();
  }
}

Decimal Constant::value(ScriptDocument* doc) {
  switch (type_) {
    case Script:
      return doc ? doc->executeScript("Constant", *this)->doubleValue() : Decimal();
    case UserOption: {
      // The preference has to read as a number to its last character, so "12%" gives 0 and not 12.
      auto whole = wholeNumberText(RuntimeOptions::appConstantValue(name_));
      return whole ? decimalOfNumberText(*whole) : Decimal();
    }
    case Application:
    case String:
    case Numeric:
      return value_ ? value_->doubleValue() : Decimal();
    default:
      return Decimal();
  }
}

// Does nothing when the constant has no selector or no script class is available.
void Constant::execute(CurrentContext& ctx) {
  if (!scrSel_) return;
  if (auto cls = ServiceContainer::constantScriptClass()) performScriptOperation(*cls, *scrSel_, ctx);
}

// ---- Constants ------------------------------------------------------------------------

Constants::Constants(ConstantCollectionLoader* loader, ScriptDocument* doc) : taxDocument_(doc) {
  if (loader) loader->loadConstantCollection(constants_);
}

ConstantPtr Constants::find(const std::string& name) const {
  auto it = constants_.find(name);
  return it == constants_.end() ? nullptr : it->second;
}

// The exact name wins over the PEI spelling. With everyOccurrence, "PEtoPE" is tried as
// "PEItoPEI", otherwise as "PEItoPE".
ConstantPtr Constants::lookUpWithPEI(const std::string& name, bool everyOccurrence) const {
  if (auto c = find(name)) return c;
  if (everyOccurrence) return find(replaceEvery(name, "PE", "PEI"));
  if (name.find("PE") == std::string::npos) return nullptr;
  return find(replaceFirst(name, "PE", "PEI"));
}

Decimal Constants::systemValue(const std::string& name) {
  if (name == "Language") return RuntimeOptions::isEnglish() ? Decimal(0) : Decimal(1);
  // A constant that is found decides the result even when it is 0. systemText differs: an empty
  // text there falls through to the preferences.
  if (auto c = lookUpWithPEI(name, false)) return c->value(taxDocument_);
  try {
    return decimalFromPreferenceText(RuntimeOptions::appConstantValue(name));
  } catch (const std::exception&) {
    return Decimal();
  }
}

std::string Constants::systemText(const std::string& name) {
  if (name == "Language") return RuntimeOptions::isEnglish() ? "0" : "1";
  if (auto c = lookUpWithPEI(name, true)) {
    std::string t = c->textValue(taxDocument_);
    if (!t.empty()) return t;
  }
  try {
    return RuntimeOptions::appConstantValue(name);
  } catch (const std::exception&) {
    return std::string();
  }
}

// Takes the exact name only, with neither the PEI spelling nor the preferences behind it.
Decimal Constants::systemValueOr(const std::string& name, const Decimal& def) {
  if (auto c = find(name)) return c->value(taxDocument_);
  return def;
}

std::string Constants::systemTextOr(const std::string& name, const std::string& def) {
  if (auto c = find(name)) {
    std::string t = c->textValue(taxDocument_);
    if (!t.empty()) return t;
  }
  return def;
}

// A new name may be set, a script or preference constant may not, and others only when the text
// differs. Texts are compared, not numbers, so "7" over "007" is a change. An absent text counts
// as empty.
bool Constants::isValidToSet(const std::string& name, const std::optional<std::string>& text) {
  auto c = find(name);
  if (!c) return true;
  if (c->type() == Constant::Script || c->type() == Constant::UserOption) return false;
  return text.value_or(std::string()) != c->textValue(taxDocument_);
}

void Constants::setSystemValue(const std::string& name, const std::optional<std::string>& text) {
  if (!isValidToSet(name, text)) return;
  // Puts a new object in the map, so a pointer obtained earlier from find keeps the old value. The
  // Application type is what makes constantsToSave include it.
  constants_[name] = std::make_shared<Constant>(name, Constant::Application, text.value_or(std::string()));
}

void Constants::setSystemText(const std::string& name, const std::optional<std::string>& text) {
  if (!isValidToSet(name, text)) return;
  // A String constant still gets a number if its text reads as one, but constantsToSave passes
  // over it.
  constants_[name] = std::make_shared<Constant>(name, Constant::String, text.value_or(std::string()));
}

bool Constants::isCredential(const std::string& name) {
  return name == optsStr_PreparerPassword || name == optsStr_QuebecAccessCode;
}

std::map<std::string, std::string> Constants::constantsToSave() {
  std::map<std::string, std::string> out;
  for (auto& [name, c] : constants_) {
    if (c->type() != Constant::Application || !c->storedValue()) continue;
    if (isCredential(name)) continue;  // credentials live in the credential store, never in a return file
    // Saves the text as it was given, so "007" is not written as "7".
    if (auto t = c->storedText()) out[name] = *t;
  }
  return out;
}

}  // namespace ld
