/*
 * Keeps the preferences of one tax year in a dictionary in memory and offers them through pairs of
 * getters and setters. loadOptions has to run first: it reads the year's entry from the user
 * defaults, moves credentials to their own store and runs getters that fill in defaults. Until
 * then setters have no effect and saveOptions refuses to write. Many getters store the default
 * they answer, so reading an option can change what the next save writes. Apart from
 * setIsStepsMode, setters leave the saving to the caller, and a successful saveOptions announces
 * the change.
 */
#include "options/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "foundation/NotificationCenter.h"
#include "foundation/Paths.h"
#include "options/OptionLists.h"
#include "foundation/Log.h"

namespace ld {

// Formatters shared by all Options objects in the program. Each pointer stays null until its
// getter first needs it; after that the same object is handed to every caller, which is why it is
// const.
std::shared_ptr<const NumberFormatter> numberForm;
std::shared_ptr<const NumberFormatter> numberFormFr;
std::shared_ptr<const NumberFormatter> numberFormWithoutDollar;
std::shared_ptr<const NumberFormatter> numberFormWithoutDollarFr;
std::shared_ptr<const NumberFormatter> numberFormForEdt;
std::shared_ptr<const CalendarDateFormatter> yearMonthDateForm;

namespace {

namespace fs = std::filesystem;

// Both saveOptions and takeOverCredentials walk this list. A key named here is moved out of a
// loaded entry and kept out of a saved one, so its getter and setter must go through credential
// and setCredential.
constexpr const char* kCredentialKeys[] = {optsStr_PreparerPassword, optsStr_QuebecAccessCode};

std::string realText(double d) {
  // Whole numbers are written without a decimal part, so 12.0 becomes "12". The limit of 9e15 lies
  // just below 2^53, about 9.007e15, up to which a double holds every whole number exactly; it
  // also keeps the cast within the range of long long.
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9e15) return std::to_string(static_cast<long long>(d));
  char buf[64];
  // Without a format argument to_chars writes the shortest text that reads back as the same
  // double, so 0.1 stays "0.1". Such a text is far shorter than 64 characters, so the error code
  // is not needed.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  return std::string(buf, r.ptr);
}

// The leading number of a text ("12.5pt" -> 12.5); 0 when there is none.
double floatValueOfText(const std::string& t) {
  // from_chars neither skips blanks nor accepts a leading plus sign, so both are stepped over by
  // hand. It also ignores the locale and knows only the decimal point: "12,5" gives 12.
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i < t.size() && t[i] == '+') ++i;
  double d = 0;
  auto r = std::from_chars(t.data() + i, t.data() + t.size(), d);
  // A text that starts with no number and a number beyond the range of double both end up as 0.
  return r.ec == std::errc() ? d : 0;
}

// The leading integer of a text ("15 min" -> 15); 0 when there is none.
int intValueOfText(const std::string& t) {
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
  if (i < t.size() && t[i] == '+') ++i;
  // Parsing into a wider type lets values just outside the int range be recognised and clamped:
  // "3000000000" fits here and comes out as INT32_MAX.
  long long v = 0;
  auto r = std::from_chars(t.data() + i, t.data() + t.size(), v);
  if (r.ec == std::errc::result_out_of_range) return t.find('-') != std::string::npos ? INT32_MIN : INT32_MAX;
  // The remaining error means that no digits were found at the start, as in "min 15".
  if (r.ec != std::errc()) return 0;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int>(v);
}

std::string sizeText(double size) {
  char buf[64];
  // Six decimals are always written, so 12 becomes "12.000000", which floatValueOfText reads back
  // as 12. In fixed notation a huge value such as 1e300 needs more than 64 characters; to_chars
  // then reports an error and the size is written as zero.
  auto r = std::to_chars(buf, buf + sizeof buf, size, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return "0.000000";
  return std::string(buf, r.ptr);
}

// A stored scalar as text; lists, dictionaries and null read as missing.
std::optional<std::string> scalarText(const PlistValue& v) {
  // The kind is checked before valueAsText is called because that function writes lists and
  // dictionaries as JSON, which would otherwise pass for the text of an option.
  switch (v.kind()) {
    case PlistValue::Kind::String:
    case PlistValue::Kind::Integer:
    case PlistValue::Kind::Real:
    case PlistValue::Kind::Boolean: return Options::valueAsText(v);
    default: return std::nullopt;
  }
}

// Creates a missing folder (without parents); the outcome is not examined.
void ensureFolder(const fs::path& p) {
  // The overloads taking an error_code report failures there instead of throwing, so rootPath and
  // lastYearRootPath still return their path when a folder can't be made.
  std::error_code ec;
  if (!fs::exists(p, ec)) fs::create_directory(p, ec);
}

}  // namespace

// Passing null for either store selects the shared standard one. Nothing is read here; loadOptions
// still has to be called before options can be changed or saved.
Options::Options(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<CredentialStore> credentials, int yearOfReturn)
    : defaults_(defaults ? std::move(defaults) : UserDefaults::standardUserDefaults()),
      credentials_(credentials ? std::move(credentials) : CredentialStore::standardStore()),
      yor_(yearOfReturn) {}

// The key is built from the tax year, so objects for different years work on separate entries of
// the same defaults. snprintf cuts the key at 63 characters, the buffer size less the terminator.
std::string Options::entryKey() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, kOptionsEntryKeyFormat, yor_);
  return buf;
}

// Only a null value gives nullopt. Booleans become "1" or "0", the same forms that setOneZeroFlag
// writes, and kinds without a case of their own are written as JSON.
std::optional<std::string> Options::valueAsText(const PlistValue& v) {
  switch (v.kind()) {
    case PlistValue::Kind::Null: return std::nullopt;
    case PlistValue::Kind::String: return *v.asString();
    case PlistValue::Kind::Integer: return std::to_string(*v.asInteger());
    case PlistValue::Kind::Real: return realText(*v.asReal());
    case PlistValue::Kind::Boolean: return std::string(*v.asBoolean() ? "1" : "0");
    default: {
      std::string j = toJson(v);
      // Drops one closing line break. The test for empty text has to come first, since back() must
      // not be called on an empty string.
      if (!j.empty() && j.back() == '\n') j.pop_back();
      return j;
    }
  }
}

// Before loading, callers get one shared empty dictionary. Afterwards they get a reference to the
// live one, so later changes by setters show through it.
const PlistDict& Options::options() const {
  static const PlistDict kEmpty;
  return opts_ ? *opts_ : kEmpty;
}

// Replaces whatever is in memory with the stored entry, so changes not yet saved are lost.
// Problems are logged and not passed to the caller. Defaults filled in here stay in memory until
// saveOptions writes them.
void Options::loadOptions() {
  // The dictionary is about to be replaced without going through put, so the cached language
  // answer has to be cleared here.
  english_.reset();
  try {
    // Setting an empty dictionary before anything is read means that a missing or malformed entry
    // still counts as loaded: getters can store their defaults and saveOptions can write them.
    opts_ = PlistDict{};
    if (defaults_->loadFailed()) logger("options").warn("Options couldn't be loaded; using the defaults");
    if (auto entry = defaults_->objectForKey(entryKey())) {
      if (const PlistDict* d = entry->asDictionary()) {
        opts_ = *d;
      } else {
        logger("options").warn("Options couldn't be loaded; using the defaults");
      }
    }
    // Has to come before any save. The entry just read may hold credentials as plain text, and
    // saveOptions erases those keys, so one that had not been moved by then would be lost.
    takeOverCredentials();

    // Read the loading-time options so that those with stored defaults fill the dictionary.
    using Getter = void (*)(Options&);
    // Lambdas without captures convert to plain function pointers, so a simple array can hold
    // them. The answers are thrown away; the calls are made for their side effects. The storing
    // getters put missing defaults in the dictionary, and the two folder getters may also create
    // directories on disk.
    static const Getter kGetters[] = {
        [](Options& o) { (void)o.yor(); },
        [](Options& o) { o.language(); },
        [](Options& o) { o.languageOfCorrespondance(); },
        [](Options& o) { o.preparerProvinceAsDefault(); },
        [](Options& o) { o.zeroSuppress(); },
        [](Options& o) { o.allowOverriding(); },
        [](Options& o) { o.preparerEfileNumber(); },
        [](Options& o) { o.preparerPassword(); },
        [](Options& o) { o.preparerNameOfRepresentative(); },
        [](Options& o) { o.preparerFirmName(); },
        [](Options& o) { o.preparerAddressLine1(); },
        [](Options& o) { o.preparerAddressLine2(); },
        [](Options& o) { o.preparerAddressLine3(); },
        [](Options& o) { o.preparerPostalCode(); },
        [](Options& o) { o.preparerCity(); },
        [](Options& o) { o.preparerPhone(); },
        [](Options& o) { o.preparerPostBoxNo(); },
        [](Options& o) { o.preparerFax(); },
        [](Options& o) { o.preparerEmail(); },
        [](Options& o) { o.preparerPreAssessmentReview(); },
        [](Options& o) { o.preparerTaxpyersNameAsLastYr(); },
        [](Options& o) { o.preparerPostAssessmentReview(); },
        [](Options& o) { o.t1013RepID(); },
        [](Options& o) { o.repFirstName(); },
        [](Options& o) { o.repLastName(); },
        [](Options& o) { o.t1013BussinessNo(); },
        [](Options& o) { o.t1013LevelOfAuth(); },
        [](Options& o) { o.t1013ExpiryDate(); },
        [](Options& o) { o.t1013AuthForAllYrs(); },
        [](Options& o) { o.t1013AuthForSelectiveYrs(); },
        [](Options& o) { o.t1013OnlineAuthorization(); },
        [](Options& o) { o.printBarCode(); },
        [](Options& o) { o.donotShowPDFValidityPage(); },
        [](Options& o) { o.printerNameChosen(); },
        [](Options& o) { o.printHeaderOption(); },
        [](Options& o) { o.printFontForFooter(); },
        [](Options& o) { o.bDisclaimer(); },
        [](Options& o) { o.t2ClientFileFolder(); },
        [](Options& o) { o.cifFileFolder(); },
        [](Options& o) { o.pName(); },
        [](Options& o) { o.paddr1(); },
        [](Options& o) { o.t1013GroupID(); },
    };
    for (Getter g : kGetters) {
      // Each getter has its own try block, so one that throws loses only its own default and the
      // others still run.
      try {
        g(*this);
      } catch (const std::exception&) {
        logger("options").warn("Could not load default options");
      }
    }
  } catch (const std::exception&) {
    logger("options").warn("Options couldn't be loaded");
  }
}

// Writes the credentials first and the dictionary second, then posts the change. The result is
// false when the options were never loaded, when either store can't be written or when an
// exception is caught, and in those cases no notification goes out.
bool Options::saveOptions() {
  if (!opts_) {
    logger("options").warn("Options could not be saved: they were never loaded");
    return false;
  }
  try {
    // Keeps credentials out of the entry written below, however they came to be in the dictionary.
    for (const char* k : kCredentialKeys) opts_->erase(k);
    if (credentialsChanged_) {
      // The credentials must be written before the new entry replaces an old one that may still
      // hold plain copies; in the other order a failure here could lose them. When this write
      // fails, credentialsChanged_ stays true, so the next save tries again.
      if (!credentials_->synchronize()) {
        logger("options").warn("Options could not be saved: the credential file could not be written");
        return false;
      }
      credentialsChanged_ = false;
    }
    // The whole dictionary goes under the year's key as one value. Keys that came with the loaded
    // entry but have no getter here are therefore written back unchanged.
    defaults_->setValue(entryKey(), PlistValue(*opts_));
    if (!defaults_->synchronize()) {
      logger("options").warn("Options could not be saved");
      return false;
    }
  } catch (const std::exception& e) {
    logger("options").warn("Options could not be saved: {}", e.what());
    return false;
  }
  // Posted only after the writes have succeeded, so a listener that reads the stored options finds
  // the new values. It stands outside the try block, so an exception thrown while posting would
  // reach the caller.
  NotificationCenter::defaultCenter().post(kPreferenceChangeEvt, this);
  return true;
}

// Called by loadOptions once opts_ is set, since the dictionary is used here without a check. It
// moves credentials from the loaded entry to the credential store and removes their keys from the
// dictionary.
void Options::takeOverCredentials() {
  for (const char* key : kCredentialKeys) {
    auto it = opts_->find(key);
    if (it == opts_->end()) continue;
    auto plain = valueAsText(it->second);
    auto held = credentials_->secretForKey(key);
    // A non-empty secret already in the store wins over the plain copy, and an empty plain value
    // is never written. The plain copy is used only when the store has nothing, or only an empty
    // text, under this key.
    if (plain && !plain->empty() && (!held || held->empty())) credentials_->setSecret(key, *plain);
    // Erasing comes after the value has been read because it makes the iterator invalid. The flag
    // set next makes the following saveOptions write the credential store, even when the held
    // secret was kept.
    opts_->erase(it);
    credentialsChanged_ = true;
    logger("options").info("Moved the credential \"{}\" out of the plain preferences", key);
  }
}

// ---- stored forms ----

PlistValue* Options::find(const char* key) {
  // A null result covers both options not loaded and a missing key, so callers fall back to their
  // default in either case. Otherwise the pointer leads into the dictionary itself and must not be
  // used once that key is erased or the options are loaded again.
  if (!opts_) return nullptr;
  auto it = opts_->find(key);
  return it == opts_->end() ? nullptr : &it->second;
}

void Options::put(const char* key, PlistValue v) {
  // The key is not examined, so every write drops the cached answer of isEnglish in case it was
  // the language that changed. The cost is one more lookup at the next call.
  english_.reset();
  // Before loading the value is dropped silently. Storing getters still return their default then,
  // but nothing remembers it.
  if (opts_) (*opts_)[key] = std::move(v);
}

// Answers the stored text, or stores the default and answers that. With orEmpty, an empty stored
// text counts as missing too. A list or dictionary found under the key has no scalar text, so it
// is overwritten with the default.
std::string Options::textStoring(const char* key, std::string_view def, bool orEmpty) {
  if (PlistValue* v = find(key)) {
    auto t = scalarText(*v);
    if (t && !(orEmpty && t->empty())) return *t;
  }
  put(key, PlistValue(def));
  return std::string(def);
}

// Unlike textStoring this leaves the dictionary alone, so the default is chosen afresh on each
// call and never gets into the saved entry through a read. A stored empty text is answered as it
// is.
std::string Options::textAnswering(const char* key, std::string_view def) {
  if (PlistValue* v = find(key))
    if (auto t = scalarText(*v)) return *t;
  return std::string(def);
}

// Lets callers tell an option that was never set from one set to empty text.
std::optional<std::string> Options::textOrNil(const char* key) {
  if (PlistValue* v = find(key)) return scalarText(*v);
  return std::nullopt;
}

// A missing value is stored as whenMissing instead of being ignored, so passing nullopt resets the
// option.
void Options::setText(const char* key, const std::optional<std::string>& value, std::string_view whenMissing) {
  put(key, PlistValue(value ? std::string_view(*value) : whenMissing));
}

// In contrast to setText, nullopt leaves the stored value as it was.
void Options::setTextIfGiven(const char* key, const std::optional<std::string>& value) {
  if (value) put(key, PlistValue(*value));
}

bool Options::yesNoFlag(const char* key) {
  if (PlistValue* v = find(key)) {
    // Only the exact text "YES" counts as true. Other texts, such as "yes" or "1", read as false
    // and stay stored as they are.
    if (const std::string* s = v->asString()) return *s == "YES";
    if (auto i = v->asInteger()) return *i == 1;  // a flag written as a number
  }
  // Reached when the key is missing or its value reads neither as text nor as an integer; the
  // default then takes its place.
  put(key, PlistValue("NO"));
  return false;
}

void Options::setYesNoFlag(const char* key, bool value) { put(key, PlistValue(value ? "YES" : "NO")); }

// def is the answer when nothing readable is stored, and storeDefault decides whether it also
// enters the dictionary and so the next save. printHeaderOption has its default stored, while
// printFooterOption leaves the dictionary untouched.
bool Options::oneZeroFlag(const char* key, bool def, bool storeDefault) {
  if (PlistValue* v = find(key)) {
    if (const std::string* s = v->asString()) return *s == "1";
    if (auto i = v->asInteger()) return *i == 1;  // a flag written as a number
  }
  if (storeDefault) put(key, PlistValue(def ? "1" : "0"));
  return def;
}

void Options::setOneZeroFlag(const char* key, bool value) { put(key, PlistValue(value ? "1" : "0")); }

// An integer is tried first, then the leading integer of a text, so 1, "1" and "1 x" are true
// while "10" is false. A missing flag reads as false and is not stored.
bool Options::numberFlag(const char* key) {
  if (PlistValue* v = find(key)) {
    if (auto i = v->asInteger()) return *i == 1;
    if (const std::string* s = v->asString()) return intValueOfText(*s) == 1;  // a flag written as text
  }
  return false;
}

// Stores an integer where setOneZeroFlag stores text; both numberFlag and oneZeroFlag accept
// either form when reading.
void Options::setNumberFlag(const char* key, bool value) { put(key, PlistValue(value ? 1 : 0)); }

// The first read of a missing date stores 0, so callers can't tell a date that was never set from
// a stored 0.
double Options::dateValue(const char* key) {
  if (PlistValue* v = find(key))
    if (auto d = v->asReal()) return *d;
  put(key, PlistValue(0.0));
  return 0;
}

// nullopt keeps the old date; going back to the unset state takes an explicit 0.
void Options::setDateValue(const char* key, std::optional<double> value) {
  if (value) put(key, PlistValue(*value));
}

// A stored text that can't be read as a colour is treated like a missing one and gets replaced by
// the default.
Color Options::colorValue(const char* key, const Color& def) {
  if (PlistValue* v = find(key))
    if (const std::string* s = v->asString())
      if (auto c = Color::nsColorFromHexadecimalValue(*s)) return *c;
  // Store the default in its text form and answer what that text reads back as.
  std::string hex = def.hexadecimalValueOfAnNSColor().value_or("#000000");
  put(key, PlistValue(hex));
  // Reading the text back makes this first answer equal to the later ones, even where the text
  // form is less precise than def.
  return Color::nsColorFromHexadecimalValue(hex).value_or(def);
}

// The old colour stays in place both when none is given and when the given one has no hexadecimal
// form.
void Options::setColorValue(const char* key, const std::optional<Color>& value) {
  if (!value) return;
  if (auto hex = value->hexadecimalValueOfAnNSColor()) put(key, PlistValue(*hex));
}

// Name and size are held under two keys, and a font is answered only when both are scalars. A size
// of "9.500000" gives 9.5, and a size text without a number gives 0. Nothing is stored, so a
// missing font stays missing.
std::optional<FontDescription> Options::fontValue(const char* nameKey, const char* sizeKey) {
  PlistValue* n = find(nameKey);
  PlistValue* s = find(sizeKey);
  if (!n || !s) return std::nullopt;
  auto name = scalarText(*n);
  auto size = scalarText(*s);
  if (!name || !size) return std::nullopt;
  return FontDescription{*name, floatValueOfText(*size)};
}

// Both keys are written in one call because fontValue needs the pair. The size is stored as text,
// 9.5 as "9.500000".
void Options::setFontValue(const char* nameKey, const char* sizeKey, const std::optional<FontDescription>& value) {
  if (!value) return;
  put(nameKey, PlistValue(value->name));
  put(sizeKey, PlistValue(sizeText(value->pointSize)));
}

// Reads the credential store and not the dictionary, so it also answers before loadOptions has
// run. A secret that isn't held reads as empty text.
std::string Options::credential(const char* key) { return credentials_->secretForKey(key).value_or(""); }

// Passes the change to the credential store at once but leaves its synchronize call to the next
// saveOptions, which is what credentialsChanged_ asks for. nullopt and empty text both remove the
// secret. Before loading nothing is changed, because saveOptions would refuse to write it.
void Options::setCredential(const char* key, const std::optional<std::string>& value) {
  if (!opts_) return;
  if (!value || value->empty()) {
    if (credentials_->secretForKey(key)) credentials_->removeSecretForKey(key);
  } else {
    credentials_->setSecret(key, *value);
  }
  // Removes any plain copy, so that options() doesn't show an outdated credential next to the one
  // in the store.
  opts_->erase(key);
  credentialsChanged_ = true;
}

// ---- options with their own rules ----

void Options::setIsStepsMode(bool value) {
  put(kStepsModeKey, PlistValue(value ? 1 : 0));
  // No other setter in this class saves by itself. The save covers the whole dictionary, so
  // waiting changes from other setters are written too and the change notification goes out. A
  // failure is logged but not reported to the caller.
  saveOptions();
}

int Options::autoSaveAfter() {
  // The value is read by way of its text, so a stored number 15 and a stored "15" both give 15. A
  // missing option gives 0 without being stored.
  if (PlistValue* v = find(optsStr_AutoSaveFileAfterEvery))
    if (auto t = scalarText(*v)) return intValueOfText(*t);
  return 0;
}

void Options::setAutoSaveAfter(int value) { put(optsStr_AutoSaveFileAfterEvery, PlistValue(std::to_string(value))); }

std::string Options::quePreAssessmentCode() {
  // The dictionary holds the code while callers see a text in the current language: a stored "2"
  // is answered with the second text of the assessment list. A missing code is stored as "1".
  std::string neutral = textStoring(optsStr_QuebecPreAssessmentCode, "1", false);
  return AssessmentOptionsMapping::languageSpecificValue(neutral);
}

void Options::setQuePreAssessmentCode(const std::optional<std::string>& shownText) {
  // An empty choice leaves the option as it was. Without this test it would match no text in the
  // list and be stored as "1".
  if (!shownText || shownText->empty()) return;
  put(optsStr_QuebecPreAssessmentCode, PlistValue(AssessmentOptionsMapping::assessmentOptionNeutralValue(*shownText)));
}

std::string Options::mr69Authorization() {
  // Maps the stored code to a text as quePreAssessmentCode does, but a missing code is answered
  // with the default text and not stored.
  if (auto t = textOrNil(optsStr_MR69Authorization)) return MR69OptionsMapping::languageSpecificValue(*t);
  return MR69OptionsMapping::defaultValue();
}

void Options::setMr69Authorization(const std::optional<std::string>& shownText) {
  if (!shownText || shownText->empty()) return;
  put(optsStr_MR69Authorization, PlistValue(MR69OptionsMapping::assessmentOptionNeutralValue(*shownText)));
}

std::string Options::mr69AuthType() {
  // A code that the list doesn't know, such as "5", is answered with the same text as a missing
  // one, since both fall back to the first entry.
  if (auto t = textOrNil(optsStr_MR69AuthOrPowerOfAttorney))
    return MR69AuthOrPowerMapping::languageSpecificValue(*t);
  return MR69AuthOrPowerMapping::defaultValue();
}

void Options::setMr69AuthType(const std::optional<std::string>& shownText) {
  // Empty input is ignored, but a non-empty text that isn't in the list still changes the option:
  // it is stored as "1".
  if (!shownText || shownText->empty()) return;
  put(optsStr_MR69AuthOrPowerOfAttorney,
      PlistValue(MR69AuthOrPowerMapping::mr69AuthOrPowerOfAttNeutralValue(*shownText)));
}

// ---- formatters ----

std::shared_ptr<const NumberFormatter> Options::numberFormatter() {
  // The language is read on each call, so a change of language selects the other formatter at the
  // next call without clearing anything. Any language text other than exactly "English" selects
  // the French one.
  if (language() == "English") {
    if (!numberForm) numberForm = std::make_shared<NumberFormatter>("###,##0;-#####0", NumberLocale::EnglishCanada);
    return numberForm;
  }
  if (!numberFormFr) numberFormFr = std::make_shared<NumberFormatter>("###,##0;-#####0", NumberLocale::FrenchCanada);
  return numberFormFr;
}

// Keeps one formatter for each language, as numberFormatter does. The two share a pattern and
// differ only in their locale.
std::shared_ptr<const NumberFormatter> Options::numberFormatterWithoutDollar() {
  if (language() == "English") {
    if (!numberFormWithoutDollar)
      numberFormWithoutDollar =
          std::make_shared<NumberFormatter>("#####0.00;(#####0.00)", NumberLocale::EnglishCanada);
    return numberFormWithoutDollar;
  }
  if (!numberFormWithoutDollarFr)
    numberFormWithoutDollarFr = std::make_shared<NumberFormatter>("#####0.00;(#####0.00)", NumberLocale::FrenchCanada);
  return numberFormWithoutDollarFr;
}

// One formatter with the neutral locale serves both languages, so switching the language option
// doesn't change the form of its numbers.
std::shared_ptr<const NumberFormatter> Options::numberFormatterForEditing() {
  if (!numberFormForEdt) numberFormForEdt = std::make_shared<NumberFormatter>("#####0.00", NumberLocale::Neutral);
  return numberFormForEdt;
}

std::shared_ptr<const CalendarDateFormatter> Options::yearMonthDateFormatter() {
  if (!yearMonthDateForm) {
    // The formatter is set up through a pointer to a non-const object, because yearMonthDateForm
    // points to a const one and would not allow the call below. It is shared only once it is
    // complete.
    auto f = std::make_shared<CalendarDateFormatter>("%Y/%m");
    f->setAllowsNaturalLanguage(false);
    yearMonthDateForm = f;
  }
  return yearMonthDateForm;
}

// ---- years and folders ----

std::string Options::currentYear() const { return std::to_string(yor_); }
// For a return year of 2015 this gives "2014".
std::string Options::lastYear() const { return std::to_string(yor_ - 1); }

// Answers the folder for the current year below the documents folder, creating it on the way. An
// empty result means that there is no documents folder.
std::string Options::rootPath() {
  fs::path docs = documentsFolder();
  if (docs.empty()) return "";
  fs::path corvane = docs / "Corvane";
  // ensureFolder makes a single level only, so the parent has to be handled before the year folder
  // inside it.
  ensureFolder(corvane);
  fs::path year = corvane / currentYear();
  ensureFolder(year);
  return year.string();
}

// Works like rootPath for the year before. Calling it can create folders, which is why
// lastYrFileFolder does so only when it needs a default.
std::string Options::lastYearRootPath() {
  fs::path docs = documentsFolder();
  if (docs.empty()) return "";
  fs::path corvane = docs / "Corvane";
  ensureFolder(corvane);
  fs::path year = corvane / lastYear();
  ensureFolder(year);
  return year.string();
}

// Finds the path for a folder option and tries to make sure that the folder exists. The stored
// path is preferred, and makeDefault supplies one otherwise. It is passed as a function because
// working out a default can itself create folders. logLine is used only in the warning about a
// failed creation.
std::string Options::folder(const char* key, const std::function<std::string()>& makeDefault, const char* logLine) {
  std::string path;
  if (PlistValue* v = find(key))
    if (auto t = scalarText(*v)) path = *t;
  // An empty stored text counts as missing. The default is not put in the dictionary, so it is
  // worked out again on each call until a path is set.
  if (path.empty()) path = makeDefault();
  // No documents folder: no default folder either.
  if (path.empty()) return "";
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // Creates missing parents as well, which ensureFolder does not. The path is returned even when
    // this fails, so a non-empty answer does not prove that the folder exists.
    fs::create_directories(path, ec);
    if (ec) logger("options").warn("{} ({})", logLine, ec.message());
  }
  return path;
}

namespace {
// An empty root has to stay empty so that folder can stop there. Plain joining would turn it into
// something like "/T2_2015", a folder at the top of the file system.
std::string under(const std::string& root, const std::string& rest) { return root.empty() ? "" : root + rest; }
}  // namespace

// Has the same default path as t2ClientFileFolder but its own key, so the two differ only once one
// of them has been set.
std::string Options::clientFileFolder() {
  return folder(optsStr_ClientFileFolder, [this] { return under(userDataPath(), "/T2_" + currentYear()); },
                "Could n't create directory for Client FileFolder");
}
std::string Options::t2ClientFileFolder() {
  return folder(optsStr_T2ClientFileFolder, [this] { return under(userDataPath(), "/T2_" + currentYear()); },
                "Could n't create directory for t2ClientFileFolder");
}
// For a return year of 2015 the default ends in "/2014/T2_2014". lastYearRootPath creates the
// levels above it, and folder adds the last one.
std::string Options::lastYrFileFolder() {
  return folder(optsStr_LastYearFileFolder, [this] { return under(lastYearRootPath(), "/T2_" + lastYear()); },
                "Could n't create directory for Last Year FileFolder");
}
std::string Options::pdfFileFolder() {
  return folder(optsStr_PDFFileFolder, [this] { return under(userDataPath(), "/T2_PDf"); },
                "Could n't create directory for pdfFileFolder");
}
std::string Options::dotTaxFilesFolder() {
  return folder(optsStr_DotTaxFilesFolder, [this] { return under(userDataPath(), "/DotTax"); },
                "Could n't create directory for Dot Tax FileFolder");
}
std::string Options::cifFileFolder() {
  return folder(optsStr_CIFFileFolder, [this] { return under(userDataPath(), "/CIF"); },
                "Could n't create directory for cifFileFolder");
}
std::string Options::efileDataBaseFolder() {
  return folder(optsStr_efileDataBaseFolder, [this] { return under(userDataPath(), "/EFile"); },
                "Could n't create directory for Efile DataBase Folder");
}
std::string Options::mrqDataBaseFolder() {
  return folder(optsStr_mrqDBFolder, [this] { return under(userDataPath(), "/MRQFile"); },
                "Could n't create directory for MRQ DataBase FileFolder");
}

// For the folder options nullopt is stored as empty text, which folder reads as missing, so this
// brings the default back. The setters don't touch the disk; a new folder is created when its
// getter is next called.
void Options::setClientFileFolder(const std::optional<std::string>& v) { setText(optsStr_ClientFileFolder, v, ""); }
void Options::setT2ClientFileFolder(const std::optional<std::string>& v) { setText(optsStr_T2ClientFileFolder, v, ""); }
void Options::setLastYrFileFolder(const std::optional<std::string>& v) { setText(optsStr_LastYearFileFolder, v, ""); }
void Options::setPdfFileFolder(const std::optional<std::string>& v) { setText(optsStr_PDFFileFolder, v, ""); }
void Options::setDotTaxFilesFolder(const std::optional<std::string>& v) { setText(optsStr_DotTaxFilesFolder, v, ""); }
void Options::setCifFileFolder(const std::optional<std::string>& v) { setText(optsStr_CIFFileFolder, v, ""); }

// ---- options of the tax year ----

std::string Options::language() { return textStoring(optsStr_Language, "English", false); }
bool Options::isEnglish() {
  if (!english_) {
    // language() may store its default through put, which clears english_. The answer is therefore
    // worked out completely before it is cached.
    const bool english = language() == "English";
    english_ = english;
  }
  return *english_;
}
// Any text is accepted as it is, and everything except exactly "English" makes isEnglish false.
// The cached answer is cleared by put, so the next call sees the new language.
void Options::setLanguage(const std::optional<std::string>& value) { setTextIfGiven(optsStr_Language, value); }
std::string Options::languageOfCorrespondance() { return textStoring(optsStr_LanguageOfCorrespondance, "English", false); }
void Options::setLanguageOfCorrespondance(const std::optional<std::string>& value) { setTextIfGiven(optsStr_LanguageOfCorrespondance, value); }
bool Options::zeroSuppress() { return yesNoFlag(optsStr_ZSuppress); }
void Options::setZeroSuppress(bool value) { setYesNoFlag(optsStr_ZSuppress, value); }
bool Options::allowOverriding() { return yesNoFlag(optsStr_AllowOverriding); }
void Options::setAllowOverriding(bool value) { setYesNoFlag(optsStr_AllowOverriding, value); }
Color Options::mainBackColor() { return colorValue(optsStr_MainBackColor, Color::calibratedRGB(0.8, 1, 1, 1)); }
void Options::setMainBackColor(const std::optional<Color>& value) { setColorValue(optsStr_MainBackColor, value); }
Color Options::spouseBackColor() { return colorValue(optsStr_SpouseBackColor, Color::whiteColor()); }
void Options::setSpouseBackColor(const std::optional<Color>& value) { setColorValue(optsStr_SpouseBackColor, value); }
Color Options::dataEntryCellBackColor() { return colorValue(optsStr_DataEntryCellBackColor, Color::lightGrayColor()); }
void Options::setDataEntryCellBackColor(const std::optional<Color>& value) { setColorValue(optsStr_DataEntryCellBackColor, value); }
Color Options::calculatedCellBackColor() { return colorValue(optsStr_CalculatedCellBackColor, Color::yellowColor()); }
void Options::setCalculatedCellBackColor(const std::optional<Color>& value) { setColorValue(optsStr_CalculatedCellBackColor, value); }
Color Options::legitimateOverriddenBackColor() { return colorValue(optsStr_LegitimateOverriddenBackColor, Color::greenColor()); }
void Options::setLegitimateOverriddenBackColor(const std::optional<Color>& value) { setColorValue(optsStr_LegitimateOverriddenBackColor, value); }
Color Options::illegitimateOverriddenBackColor() { return colorValue(optsStr_IllegitimateOverriddenBackColor, Color::redColor()); }
void Options::setIllegitimateOverriddenBackColor(const std::optional<Color>& value) { setColorValue(optsStr_IllegitimateOverriddenBackColor, value); }
std::string Options::preparerEfileNumber() { return textStoring(optsStr_PreparerEfileNumber, "", true); }
void Options::setPreparerEfileNumber(const std::optional<std::string>& value) { setText(optsStr_PreparerEfileNumber, value, ""); }
// Works on the credential store. The key also has to stay in kCredentialKeys, so that a plain copy
// in a loaded entry is moved there.
std::string Options::preparerPassword() { return credential(optsStr_PreparerPassword); }
void Options::setPreparerPassword(const std::optional<std::string>& value) { setCredential(optsStr_PreparerPassword, value); }
std::string Options::preparerNameOfRepresentative() { return textStoring(optsStr_PreparerRepresentativeName, "", true); }
void Options::setPreparerNameOfRepresentative(const std::optional<std::string>& value) { setText(optsStr_PreparerRepresentativeName, value, ""); }
// Uses the same key as preparerNameOfRepresentative, so a change made through either setter is
// seen by both getters.
std::string Options::pName() { return textStoring(optsStr_PreparerRepresentativeName, "", false); }
void Options::setPName(const std::optional<std::string>& value) { setText(optsStr_PreparerRepresentativeName, value, ""); }
std::string Options::preparerFirmName() { return textStoring(optsStr_PreparerFirmName, "", true); }
void Options::setPreparerFirmName(const std::optional<std::string>& value) { setText(optsStr_PreparerFirmName, value, ""); }
std::string Options::preparerAddressLine1() { return textStoring(optsStr_PreparerAddress1, "", true); }
void Options::setPreparerAddressLine1(const std::optional<std::string>& value) { setText(optsStr_PreparerAddress1, value, ""); }
// A second way to the option behind preparerAddressLine1: both pairs work on one key.
std::string Options::paddr1() { return textStoring(optsStr_PreparerAddress1, "", false); }
void Options::setPaddr1(const std::optional<std::string>& value) { setText(optsStr_PreparerAddress1, value, ""); }
std::string Options::preparerAddressLine2() { return textStoring(optsStr_PreparerAddress2, "", true); }
void Options::setPreparerAddressLine2(const std::optional<std::string>& value) { setText(optsStr_PreparerAddress2, value, ""); }
std::string Options::preparerAddressLine3() { return textStoring(optsStr_PreparerAddress3, "", true); }
void Options::setPreparerAddressLine3(const std::optional<std::string>& value) { setText(optsStr_PreparerAddress3, value, ""); }
std::string Options::preparerPostalCode() { return textStoring(optsStr_PreparerPostalCode, "", true); }
void Options::setPreparerPostalCode(const std::optional<std::string>& value) { setText(optsStr_PreparerPostalCode, value, ""); }
std::string Options::preparerCity() { return textStoring(optsStr_PreparerCity, "", false); }
void Options::setPreparerCity(const std::optional<std::string>& value) { setText(optsStr_PreparerCity, value, ""); }
// nullopt is answered only until the option is first set. The setter stores nullopt as empty text,
// which then reads back as empty text.
std::optional<std::string> Options::preparerProvince() { return textOrNil(optsStr_PreparerProvince); }
void Options::setPreparerProvince(const std::optional<std::string>& value) { setText(optsStr_PreparerProvince, value, ""); }
std::string Options::preparerPhone() { return textStoring(optsStr_PreparerPhone, "", false); }
void Options::setPreparerPhone(const std::optional<std::string>& value) { setText(optsStr_PreparerPhone, value, ""); }
std::string Options::preparerPostBoxNo() { return textStoring(optsStr_PreparerPostOfficeBOx, "", false); }
void Options::setPreparerPostBoxNo(const std::optional<std::string>& value) { setText(optsStr_PreparerPostOfficeBOx, value, ""); }
std::string Options::preparerFax() { return textStoring(optsStr_PreparerFax, "", false); }
void Options::setPreparerFax(const std::optional<std::string>& value) { setText(optsStr_PreparerFax, value, ""); }
std::string Options::preparerEmail() { return textStoring(optsStr_PreparerFirmEmail, "", false); }
void Options::setPreparerEmail(const std::optional<std::string>& value) { setText(optsStr_PreparerFirmEmail, value, ""); }
bool Options::preparerProvinceAsDefault() { return yesNoFlag(optsStr_PreparerPovinceAsDefault); }
void Options::setPreparerProvinceAsDefault(bool value) { setYesNoFlag(optsStr_PreparerPovinceAsDefault, value); }
// Passed on as text and not as a bool, so callers get "NO" when nothing is stored and have to
// compare the text themselves.
std::string Options::preparerTaxpyersNameAsLastYr() { return textStoring(optsStr_TaxpayersSameName, "NO", false); }
void Options::setPreparerTaxpyersNameAsLastYr(const std::optional<std::string>& value) { setTextIfGiven(optsStr_TaxpayersSameName, value); }
// The default depends on the current language, so it is answered without being stored and follows
// a later language change. A stored text comes back as it was set, without translation.
std::string Options::preparerModeOfDelivery() { return textAnswering(optsStr_PreparerDefaultDelMode, ModeOfDelivery::defaultValue()); }
void Options::setPreparerModeOfDelivery(const std::optional<std::string>& value) { setTextIfGiven(optsStr_PreparerDefaultDelMode, value); }
std::string Options::preparerNoticeOfAssAndTaxRefundOption() { return textAnswering(optsStr_NoticeOfAssAndTaxRefundOption, "0"); }
// nullopt stores "0", the code that the getter also answers when nothing is stored.
void Options::setPreparerNoticeOfAssAndTaxRefundOption(const std::optional<std::string>& value) { setText(optsStr_NoticeOfAssAndTaxRefundOption, value, "0"); }
std::string Options::preparerPreAssessmentReview() { return textStoring(optsStr_PreAssessmentOption, "1", false); }
// nullopt resets this option to "1", while setPreparerPostAssessmentReview ignores nullopt and
// keeps the old code.
void Options::setPreparerPreAssessmentReview(const std::optional<std::string>& value) { setText(optsStr_PreAssessmentOption, value, "1"); }
std::string Options::preparerPostAssessmentReview() { return textStoring(optsStr_PostAssessmentOption, "1", false); }
void Options::setPreparerPostAssessmentReview(const std::optional<std::string>& value) { setTextIfGiven(optsStr_PostAssessmentOption, value); }
std::string Options::t1013RepID() { return textStoring(optsStr_T1013RepID, "", false); }
void Options::setT1013RepID(const std::optional<std::string>& value) { setText(optsStr_T1013RepID, value, ""); }
std::string Options::repFirstName() { return textStoring(optsStr_RepFirstName, "", false); }
void Options::setRepFirstName(const std::optional<std::string>& value) { setText(optsStr_RepFirstName, value, ""); }
std::string Options::repLastName() { return textStoring(optsStr_RepLastName, "", false); }
void Options::setRepLastName(const std::optional<std::string>& value) { setText(optsStr_RepLastName, value, ""); }
std::string Options::t1013BussinessNo() { return textStoring(optsStr_T1013BussinessNo, "", false); }
void Options::setT1013BussinessNo(const std::optional<std::string>& value) { setText(optsStr_T1013BussinessNo, value, ""); }
std::string Options::t1013LevelOfAuth() { return textStoring(optsStr_T1013LevelOfAuthorization, "1", false); }
void Options::setT1013LevelOfAuth(const std::optional<std::string>& value) { setTextIfGiven(optsStr_T1013LevelOfAuthorization, value); }
double Options::t1013ExpiryDate() { return dateValue(optsStr_T1013ConsentED); }
void Options::setT1013ExpiryDate(std::optional<double> value) { setDateValue(optsStr_T1013ConsentED, value); }
bool Options::t1013AuthForAllYrs() { return oneZeroFlag(optsStr_T1013AllYears, false, true); }
void Options::setT1013AuthForAllYrs(bool value) { setOneZeroFlag(optsStr_T1013AllYears, value); }
bool Options::t1013AuthForSelectiveYrs() { return oneZeroFlag(optsStr_T1013SelectiveYears, false, true); }
void Options::setT1013AuthForSelectiveYrs(bool value) { setOneZeroFlag(optsStr_T1013SelectiveYears, value); }
bool Options::t1013OnlineAuthorization() { return oneZeroFlag(optsStr_T1013OnlineAuthorization, false, true); }
void Options::setT1013OnlineAuthorization(bool value) { setOneZeroFlag(optsStr_T1013OnlineAuthorization, value); }
std::string Options::t1013GroupID() { return textStoring(optsStr_PreparerT1013GroupID, "", false); }
void Options::setT1013GroupID(const std::optional<std::string>& value) { setText(optsStr_PreparerT1013GroupID, value, ""); }
// loadOptions doesn't run the T183 getters, so the defaults of this date and of the two flags
// below enter the dictionary only when they are first read.
double Options::t183AuthorizationExpiryDate() { return dateValue(optsStr_T183AuthorisationExpiryDate); }
void Options::setT183AuthorizationExpiryDate(std::optional<double> value) { setDateValue(optsStr_T183AuthorisationExpiryDate, value); }
bool Options::t183AuthorizationforAll() { return oneZeroFlag(optsStr_T183AuthorisationForAll, false, true); }
void Options::setT183AuthorizationforAll(bool value) { setOneZeroFlag(optsStr_T183AuthorisationForAll, value); }
bool Options::t183AuthorizationForCurrClient() { return oneZeroFlag(optsStr_T183AuthorisationForCurrClient, false, true); }
void Options::setT183AuthorizationForCurrClient(bool value) { setOneZeroFlag(optsStr_T183AuthorisationForCurrClient, value); }
// No other flag in this class defaults to true. loadOptions runs this getter, so a missing value
// is soon stored as "1".
bool Options::printBarCode() { return oneZeroFlag(optsStr_PrintBarCode, true, true); }
void Options::setPrintBarCode(bool value) { setOneZeroFlag(optsStr_PrintBarCode, value); }
bool Options::donotShowPDFValidityPage() { return oneZeroFlag(optsStr_DonotShowPDFValidityPage, false, true); }
void Options::setDonotShowPDFValidityPage(bool value) { setOneZeroFlag(optsStr_DonotShowPDFValidityPage, value); }
std::string Options::printerNameChosen() { return textStoring(optsStr_PrinterNameChosen, "", false); }
void Options::setPrinterNameChosen(const std::optional<std::string>& value) { setText(optsStr_PrinterNameChosen, value, ""); }
bool Options::printHeaderOption() { return oneZeroFlag(optsStr_PrintHeaderOption, false, true); }
void Options::setPrintHeaderOption(bool value) { setOneZeroFlag(optsStr_PrintHeaderOption, value); }
// Answers false for a missing flag without storing it, unlike printHeaderOption.
bool Options::printFooterOption() { return oneZeroFlag(optsStr_PrintFooterOption, false, false); }
void Options::setPrintFooterOption(bool value) { setOneZeroFlag(optsStr_PrintFooterOption, value); }
bool Options::printWaterMark() { return oneZeroFlag(optsStr_PrintWaterMarkText, false, false); }
void Options::setPrintWaterMark(bool value) { setOneZeroFlag(optsStr_PrintWaterMarkText, value); }
std::optional<std::string> Options::printHeaderUserHeader() { return textOrNil(optsStr_PrintHeaderUserHeader); }
void Options::setPrintHeaderUserHeader(const std::optional<std::string>& value) { setText(optsStr_PrintHeaderUserHeader, value, ""); }
std::optional<FontDescription> Options::printFontForHeader() { return fontValue(optsStr_HeaderFontName, optsStr_HeaderFontSize); }
void Options::setPrintFontForHeader(const std::optional<FontDescription>& value) { setFontValue(optsStr_HeaderFontName, optsStr_HeaderFontSize, value); }
std::optional<FontDescription> Options::printFontForFooter() { return fontValue(optsStr_FooterFontName, optsStr_FooterFontSize); }
void Options::setPrintFontForFooter(const std::optional<FontDescription>& value) { setFontValue(optsStr_FooterFontName, optsStr_FooterFontSize, value); }
std::string Options::printFormatsSelected() { return textAnswering(optsStr_PrintFormatsSelected, ""); }
void Options::setPrintFormatsSelected(const std::optional<std::string>& value) { setText(optsStr_PrintFormatsSelected, value, ""); }
bool Options::bDisclaimer() { return yesNoFlag(optsStr_bDisclaimer); }
void Options::setBDisclaimer(bool value) { setYesNoFlag(optsStr_bDisclaimer, value); }
// Since empty text counts as missing here, storing nullopt or empty text through the setter makes
// the next read put the default disclaimer back and return it.
std::string Options::disclaimerTxt() { return textStoring(optsStr_DisclaimerTxt, optsStr_DefaultDisclaimerTxt, true); }
void Options::setDisclaimerTxt(const std::optional<std::string>& value) { setText(optsStr_DisclaimerTxt, value, ""); }
bool Options::pwdProtectionEnabled() { return oneZeroFlag(optsStr_PasswordProtection, false, false); }
void Options::setPwdProtectionEnabled(bool value) { setOneZeroFlag(optsStr_PasswordProtection, value); }
// The discounter getters answer a missing option without storing anything, so reading them adds
// nothing to the saved entry. Their text setters store nullopt as empty text, which reads the same
// as never set.
std::string Options::discFirmName() { return textAnswering(optsStr_DiscounterFirmName, ""); }
void Options::setDiscFirmName(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmName, value, ""); }
std::string Options::discSuiteNumber() { return textAnswering(optsStr_DiscounterFirmSuiteNo, ""); }
void Options::setDiscSuiteNumber(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmSuiteNo, value, ""); }
std::string Options::discStreet() { return textAnswering(optsStr_DiscounterFirmStreet, ""); }
void Options::setDiscStreet(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmStreet, value, ""); }
std::string Options::discPostBoxNo() { return textAnswering(optsStr_DiscounterFirmPOBoxNo, ""); }
void Options::setDiscPostBoxNo(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmPOBoxNo, value, ""); }
std::string Options::discCity() { return textAnswering(optsStr_DiscounterFirmCity, ""); }
void Options::setDiscCity(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmCity, value, ""); }
std::string Options::discProvince() { return textAnswering(optsStr_DiscounterFirmProvince, ""); }
void Options::setDiscProvince(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmProvince, value, ""); }
std::string Options::discPostalCode() { return textAnswering(optsStr_DiscounterFirmPostalCode, ""); }
void Options::setDiscPostalCode(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmPostalCode, value, ""); }
std::string Options::discTelephone() { return textAnswering(optsStr_DiscounterFirmPhone, ""); }
void Options::setDiscTelephone(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmPhone, value, ""); }
std::string Options::discFaxNumber() { return textAnswering(optsStr_DiscounterFirmFax, ""); }
void Options::setDiscFaxNumber(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmFax, value, ""); }
std::string Options::discEmail() { return textAnswering(optsStr_DiscounterFirmEmail, ""); }
void Options::setDiscEmail(const std::optional<std::string>& value) { setText(optsStr_DiscounterFirmEmail, value, ""); }
std::string Options::discDiscounterNumber() { return textAnswering(optsStr_DiscounterRegNo, ""); }
void Options::setDiscDiscounterNumber(const std::optional<std::string>& value) { setText(optsStr_DiscounterRegNo, value, ""); }
std::string Options::discNameOfRep() { return textAnswering(optsStr_DiscounterName, ""); }
void Options::setDiscNameOfRep(const std::optional<std::string>& value) { setText(optsStr_DiscounterName, value, ""); }
bool Options::discSelAllForDisc() { return numberFlag(optsStr_SelectAllRetForDiscounting); }
void Options::setDiscSelAllForDisc(bool value) { setNumberFlag(optsStr_SelectAllRetForDiscounting, value); }
std::string Options::queEntpNumber() { return textAnswering(optsStr_PreparerQuebecEntNo, ""); }
void Options::setQueEntpNumber(const std::optional<std::string>& value) { setText(optsStr_PreparerQuebecEntNo, value, ""); }
std::string Options::quePreparerNumber() { return textAnswering(optsStr_QuebecPreparerNumber, ""); }
void Options::setQuePreparerNumber(const std::optional<std::string>& value) { setText(optsStr_QuebecPreparerNumber, value, ""); }
// Handled like preparerPassword: nullopt or empty text given to the setter removes the secret, and
// the change reaches the disk with the next saveOptions.
std::string Options::queAccessNumber() { return credential(optsStr_QuebecAccessCode); }
void Options::setQueAccessNumber(const std::optional<std::string>& value) { setCredential(optsStr_QuebecAccessCode, value); }
// The flags from here to the end are written as the integers 1 and 0, and a missing one reads as
// false without being stored.
bool Options::mr69AuthForAllFiles() { return numberFlag(optsStr_MR69ForAllFilesOfMinOfRev); }
void Options::setMr69AuthForAllFiles(bool value) { setNumberFlag(optsStr_MR69ForAllFilesOfMinOfRev, value); }
// Unlike the flags around it, this getter does store its default, so the first read of a missing
// date puts 0 in the dictionary.
double Options::mr69AuthExpiryDate() { return dateValue(optsStr_MR69AuthorizationExpiryDate); }
void Options::setMr69AuthExpiryDate(std::optional<double> value) { setDateValue(optsStr_MR69AuthorizationExpiryDate, value); }
bool Options::tp1000AuthForAllClients() { return numberFlag(optsStr_TP1000AuthorizationForAll); }
void Options::setTp1000AuthForAllClients(bool value) { setNumberFlag(optsStr_TP1000AuthorizationForAll, value); }
bool Options::tp1000AuthForElecFiler() { return numberFlag(optsStr_TP1000AuthorizationToFiler); }
void Options::setTp1000AuthForElecFiler(bool value) { setNumberFlag(optsStr_TP1000AuthorizationToFiler, value); }
bool Options::qSolidarityTaxCredit() { return numberFlag(optsStr_QSolidarityTaxCredit); }
void Options::setQSolidarityTaxCredit(bool value) { setNumberFlag(optsStr_QSolidarityTaxCredit, value); }
bool Options::qRegForGSTAndQSTetc() { return numberFlag(optsStr_QRegForGSTAndQSTetc); }
void Options::setQRegForGSTAndQSTetc(bool value) { setNumberFlag(optsStr_QRegForGSTAndQSTetc, value); }
bool Options::qSalesRecModule() { return numberFlag(optsStr_QSalesRecModule); }
void Options::setQSalesRecModule(bool value) { setNumberFlag(optsStr_QSalesRecModule, value); }
// The setters of these authorisation flags each change one flag and check no other, so any rule
// about combinations is up to the caller.
bool Options::mrqAuthOfPersonalTaxReturns() { return numberFlag(optsStr_MRQAuthOfPersonalTaxReturns); }
void Options::setMrqAuthOfPersonalTaxReturns(bool value) { setNumberFlag(optsStr_MRQAuthOfPersonalTaxReturns, value); }
bool Options::mrqAuthOfCorpTaxReturns() { return numberFlag(optsStr_MRQAuthOfCorpTaxReturns); }
void Options::setMrqAuthOfCorpTaxReturns(bool value) { setNumberFlag(optsStr_MRQAuthOfCorpTaxReturns, value); }
bool Options::mrqAuthOfTrustTaxReturns() { return numberFlag(optsStr_MRQAuthOfTrustTaxReturns); }
void Options::setMrqAuthOfTrustTaxReturns(bool value) { setNumberFlag(optsStr_MRQAuthOfTrustTaxReturns, value); }
bool Options::mrqAuthOfAdvPymtOfCredit() { return numberFlag(optsStr_MRQAuthOfAdvPymtOfCredit); }
void Options::setMrqAuthOfAdvPymtOfCredit(bool value) { setNumberFlag(optsStr_MRQAuthOfAdvPymtOfCredit, value); }
bool Options::mrqAuthOfShelterAllwnc() { return numberFlag(optsStr_MRQAuthOfShelterAllwnc); }
void Options::setMrqAuthOfShelterAllwnc(bool value) { setNumberFlag(optsStr_MRQAuthOfShelterAllwnc, value); }
bool Options::mrqAuthOfLicRelatedTaxReturns() { return numberFlag(optsStr_MRQAuthOfLicRelatedTaxReturns); }
void Options::setMrqAuthOfLicRelatedTaxReturns(bool value) { setNumberFlag(optsStr_MRQAuthOfLicRelatedTaxReturns, value); }
bool Options::mrqAuthOfQSTAndGSTTaxReturns() { return numberFlag(optsStr_MRQAuthOfQSTAndGSTTaxReturns); }
void Options::setMrqAuthOfQSTAndGSTTaxReturns(bool value) { setNumberFlag(optsStr_MRQAuthOfQSTAndGSTTaxReturns, value); }
bool Options::mrqAuthOfFuelTaxReturns() { return numberFlag(optsStr_MRQAuthOfFuelTaxReturns); }
void Options::setMrqAuthOfFuelTaxReturns(bool value) { setNumberFlag(optsStr_MRQAuthOfFuelTaxReturns, value); }
bool Options::mrqAuthOfTobaccoTaxReturns() { return numberFlag(optsStr_MRQAuthOfTobaccoTaxReturns); }
void Options::setMrqAuthOfTobaccoTaxReturns(bool value) { setNumberFlag(optsStr_MRQAuthOfTobaccoTaxReturns, value); }
bool Options::mrqAuthOfSrcDedAndEmpCont() { return numberFlag(optsStr_MRQAuthOfSrcDedAndEmpCont); }
void Options::setMrqAuthOfSrcDedAndEmpCont(bool value) { setNumberFlag(optsStr_MRQAuthOfSrcDedAndEmpCont, value); }
bool Options::mrqAuthOfSupportPymnts() { return numberFlag(optsStr_MRQAuthOfSupportPymnts); }
void Options::setMrqAuthOfSupportPymnts(bool value) { setNumberFlag(optsStr_MRQAuthOfSupportPymnts, value); }
bool Options::mrqFollowingInfoOrDocs() { return numberFlag(optsStr_MRQFollowingInfoOrDocs); }
void Options::setMrqFollowingInfoOrDocs(bool value) { setNumberFlag(optsStr_MRQFollowingInfoOrDocs, value); }
bool Options::mrqInfoApplOrEnforceExcsAct() { return numberFlag(optsStr_MRQInfoApplOrEnforceExcsAct); }
// As with the other flag setters, the new value waits in memory until saveOptions runs and is lost
// if loadOptions is called first.
void Options::setMrqInfoApplOrEnforceExcsAct(bool value) { setNumberFlag(optsStr_MRQInfoApplOrEnforceExcsAct, value); }

}  // namespace ld
