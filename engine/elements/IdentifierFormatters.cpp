/*
 * Converts identifiers and restricted free texts between what is typed, what is stored and what is
 * shown. isValidCharAt and notAllowedChar judge single characters, with positions counted from 1,
 * while validateText judges a text as a whole, lets an incomplete one pass and selects all of a
 * refused one. objectValueFromEditString and stripInvalidCharacters bring an entry to its stored
 * form, and formatStringForDisplay adds the separators that storage leaves out. Character work is
 * done on UTF-32 so that an accented letter counts as one. The static makers return null when
 * construction throws a standard exception.
 */
#include "engine/elements/IdentifierFormatters.h"

#include <iostream>

#include "engine/elements/FormatterSupport.h"
#include "foundation/Log.h"

namespace ld {

namespace fs = formatter_support;

namespace {

// Shared by the makers of all kinds that can be constructed without arguments. T must offer a
// default constructor and the two setters; what a kind needs beyond that, such as a separator, is
// set by its own maker afterwards.
template <class T>
std::shared_ptr<T> make(const std::string& name, std::uint32_t hAlign, const char* failure) {
  try {
    auto f = std::make_shared<T>();
    f->setFormatterName(name);
    f->setTextAlignment(hAlign);
    return f;
  } catch (const std::exception& e) {
    // A failure ends here as a warning and a null pointer, so one bad formatter does not stop its
    // caller with an exception. The failure text names the kind and already ends in its own
    // punctuation.
    logger("elements").warn("{}{}", failure, e.what());
    return nullptr;
  }
}

// The result is always false, so a check can be written as "valid || selectAllAndRefuse(...)": the
// selection changes only when the check has failed. The range covers the whole text, ready to be
// typed over.
bool selectAllAndRefuse(const std::u32string& text, TextRange& selection) {
  selection = {0, text.size()};
  return false;
}

}  // namespace

// ---- DigitsFormatter ----

bool DigitsFormatter::notAllowedChar(char32_t c) const { return !fs::isDigit(c); }

bool DigitsFormatter::validateText(const std::u32string& text, TextRange& selection,
                                   const FormatContext&) const {
  // Any other length passes, because the user may still be typing. For a SIN of nine digits, eight
  // are accepted unchecked and the ninth brings in validComplete.
  if (text.size() != static_cast<std::size_t>(length())) return true;
  return validComplete(fs::toUtf8(text)) || selectAllAndRefuse(text, selection);
}

// ---- CanadianPostalCodeFormatter ----

CanadianPostalCodeFormatter::CanadianPostalCodeFormatter() { setMaxNoOfCharacters(6); }

std::shared_ptr<CanadianPostalCodeFormatter>
CanadianPostalCodeFormatter::makePostalCodeFormatter(const std::string& name,
                                                     std::uint32_t hAlign,
                                                     const std::string& separator) {
  // The separator is set only on success, as make may return null.
  auto f = make<CanadianPostalCodeFormatter>(name, hAlign,
                                             "Exception thrown in initCanadianPostalCodeFormatterFormatter : ");
  if (f) f->separator_ = separator;
  return f;
}

bool CanadianPostalCodeFormatter::isValidCharAt(char32_t c, int position, const std::u32string&,
                                                const FormatContext&) const {
  if (position > 6) return false;
  // Letters belong at the odd positions and digits at the even ones, so K1A0B1 is accepted and
  // 1KA0B1 is refused at its first character. Lower case passes here and is raised when the text
  // is converted.
  return position % 2 == 1 ? fs::isAsciiLetter(c) : fs::isDigit(c);
}

bool CanadianPostalCodeFormatter::validateText(const std::u32string& text, TextRange& selection,
                                               const FormatContext&) const {
  // A code of fewer than six characters is left alone while it is being typed; from six on the
  // whole code has to be valid.
  if (text.size() < 6) return true;
  return fs::validatePostalCode(fs::toUtf8(text)) || selectAllAndRefuse(text, selection);
}

// The editor gets the code without its blank, so the positions isValidCharAt counts are those of
// the six stored characters.
std::string CanadianPostalCodeFormatter::formatStringForEditing(const std::string& text, const FormatContext&) const {
  return fs::upper(fs::removeBlanks(text));
}

std::string CanadianPostalCodeFormatter::formatStringForDisplay(const std::string& text,
                                                                const FormatContext& ctx) const {
  std::u32string t = fs::toChars(text);
  // A blank goes in after the third character, so K1A0B1 is shown as K1A 0B1, while K1A alone
  // stays as it is. The text is expected in its stored form, without a blank. With kerning no
  // blank is added.
  if (!ctx.hasKerning && t.size() > 3) t.insert(3, 1, U' ');
  return fs::upper(fs::toUtf8(t));
}

// An entry of fewer than six characters, such as K1A0B, is dropped as a whole.
std::string CanadianPostalCodeFormatter::stripInvalidCharacters(const std::string& text) const {
  // Stored as a saved code loads: six characters in upper case.
  return fs::charCount(text) < 6 ? std::string() : fs::upper(fs::removeBlanks(text));
}

void CanadianPostalCodeFormatter::assignFromSaved(const std::optional<std::string>& saved,
                                                  TaxValue& target, bool) const {
  // A missing saved value is read as empty text. Blanks are removed and letters raised as for an
  // entry, so a code saved as "k1a 0b1" loads as K1A0B1 and compares equal to the same code typed
  // again. The target is assigned in place and stays the caller's object.
  TaxValue::assignValue(target, *TaxValue::initString(fs::upper(fs::removeBlanks(saved.value_or("")))));
}

// ---- FederalBusinessNumberFormatter ----

std::shared_ptr<FederalBusinessNumberFormatter>
FederalBusinessNumberFormatter::makeFederalBusinessNumberFormatter(const std::string& name,
                                                                   std::uint32_t hAlign) {
  return make<FederalBusinessNumberFormatter>(name, hAlign,
                                              "Exception thrown in initFederalBusinessNumberFormatter : ");
}

// This is the coarse filter that knows no position; which of these characters fits where is
// decided by isValidCharAt.
bool FederalBusinessNumberFormatter::notAllowedChar(char32_t c) const {
  return !(fs::isAsciiLetter(c) || fs::isDigit(c) || c == U' ');
}

bool FederalBusinessNumberFormatter::isValidCharAt(char32_t c, int position,
                                                   const std::u32string& text,
                                                   const FormatContext&) const {
  if (position > 15) return false;
  // The first character decides between the two forms: N leads to "NR" and anything else to a full
  // number.
  const bool startsN = !text.empty() && (text[0] == U'N' || text[0] == U'n');
  if (position == 1 && (c == U'N' || c == U'n')) return true;
  // "N" only begins "NR", and "R" in second place only follows it.
  if (position == 2 && startsN) return c == U'R' || c == U'r';
  // This has to come before the tests by position, which would otherwise accept letters at 10 and
  // 11 and digits elsewhere after "NR".
  if (position >= 3 && startsN) return false;  // nothing follows "NR"
  // In 123456789RC0001 the letters stand at positions 10 and 11. Any two letters pass here, and
  // the other positions take a digit or a blank.
  if (position == 10 || position == 11) return fs::isAsciiLetter(c);
  return fs::isDigit(c) || c == U' ';
}

std::string FederalBusinessNumberFormatter::formatStringForDisplay(const std::string& text,
                                                                   const FormatContext& ctx) const {
  // With kerning or for a PDF the text goes out as stored, without dashes and without a change of
  // case.
  if (text.empty() || ctx.hasKerning || ctx.hasPdf) return text;
  const std::u32string t = fs::toChars(fs::upper(text));
  // The start is held to the length of the text because substr throws when it begins past the end.
  const auto part = [&t](std::size_t from, std::size_t n = std::u32string::npos) {
    return fs::toUtf8(t.substr(std::min(from, t.size()), n));
  };
  // 123456789RC0001 is shown as 12345-6789-RC0001. Nine digits alone give 12345-6789- with the
  // dash already in place, five give 12345-, and a shorter text such as NR has no dash.
  if (t.size() >= 9) return part(0, 5) + "-" + part(5, 4) + "-" + part(9);
  if (t.size() >= 5) return part(0, 5) + "-" + part(5);
  return fs::toUtf8(t);
}

// Lower-case letters are accepted while typing and stored in upper case.
ControlValue FederalBusinessNumberFormatter::objectValueFromEditString(const std::string& text,
                                                                       const FormatContext&) const {
  return ControlValue::text(fs::upper(text));
}

// ---- SIN, PIN, Quebec enterprise numbers, account numbers ----

std::shared_ptr<SINFormatter> SINFormatter::withAlign(const std::string& name,
                                                      std::uint32_t hAlign) {
  return make<SINFormatter>(name, hAlign, "Exception thrown in initSINFormatterFormatter : ");
}

// DigitsFormatter::validateText calls this only for a text of exactly nine characters.
bool SINFormatter::validComplete(const std::string& text) const { return fs::validateSIN(text); }

std::shared_ptr<PINFormatter> PINFormatter::withAlign(const std::string& name,
                                                      std::uint32_t hAlign) {
  return make<PINFormatter>(name, hAlign, "Exception thrown in initPINFormatterFormatter: ");
}

// Reached only with eight characters, as for the SIN with nine.
bool PINFormatter::validComplete(const std::string& text) const { return fs::validatePIN(text); }

std::shared_ptr<NEQBusinessNumberFormatter>
NEQBusinessNumberFormatter::makeNeqBusinessNumberFormatter(const std::string& name,
                                                           std::uint32_t hAlign) {
  return make<NEQBusinessNumberFormatter>(name, hAlign,
                                          "Exception thrown in initNEQBusinessNumberFormatterFormatter : ");
}

bool NEQBusinessNumberFormatter::notAllowedChar(char32_t c) const { return !(fs::isAsciiLetter(c) || fs::isDigit(c)); }

bool NEQBusinessNumberFormatter::isValidCharAt(char32_t c, int position, const std::u32string&,
                                               const FormatContext&) const {
  // Two letters come first and digits follow. No upper limit is tested here; the length is given
  // by validLength.
  return position <= 2 ? fs::isAsciiLetter(c) : fs::isDigit(c);
}

bool NEQBusinessNumberFormatter::validateText(const std::u32string& text, TextRange& selection,
                                              const FormatContext&) const {
  // The number is checked only once it has its ten characters, and shorter entries pass as
  // unfinished.
  if (text.size() != 10) return true;
  return fs::validateNEQBusinessNumber(fs::toUtf8(text)) || selectAllAndRefuse(text, selection);
}

std::shared_ptr<NEQBusinessNumber8Formatter>
NEQBusinessNumber8Formatter::makeNeq8BusinessNumberFormatter(const std::string& name,
                                                             std::uint32_t hAlign) {
  return make<NEQBusinessNumber8Formatter>(name, hAlign,
                                           "Exception thrown in initNEQBusinessNumber8FormatterFormatter : ");
}

// The eight-digit form goes to the same check as the ten-character one, so that check has to tell
// the two apart by itself.
bool NEQBusinessNumber8Formatter::validComplete(const std::string& text) const {
  return fs::validateNEQBusinessNumber(text);
}

std::shared_ptr<RCAccountFormatter> RCAccountFormatter::withAlign(const std::string& name,
                                                                  std::uint32_t hAlign) {
  return make<RCAccountFormatter>(name, hAlign, "Exception thrown in initRCAccountFormatter : ");
}

std::shared_ptr<EfileNumberFormatter> EfileNumberFormatter::withAlign(const std::string& name,
                                                                      std::uint32_t hAlign) {
  return make<EfileNumberFormatter>(name, hAlign, "Exception thrown in initEfileNumberFormatter : ");
}

bool EfileNumberFormatter::isValidCharAt(char32_t c, int position, const std::u32string&,
                                         const FormatContext&) const {
  // A123 followed by 4 is complete, and a sixth character is refused whatever it is.
  if (position > 5) return false;
  return position == 1 ? fs::isAsciiLetter(c) : fs::isDigit(c);
}

// ---- TelePhoneFormatter ----

std::shared_ptr<TelePhoneFormatter> TelePhoneFormatter::withAlign(const std::string& name,
                                                                                              std::uint32_t hAlign) {
  // The short maker is the full one with an empty separator.
  return makeTelephoneFormatter(name, hAlign, std::string());
}

std::shared_ptr<TelePhoneFormatter> TelePhoneFormatter::makeTelephoneFormatter(
    const std::string& name, std::uint32_t hAlign, const std::string& separator) {
  auto f = make<TelePhoneFormatter>(name, hAlign, "Exception thrown in initTelephoneFormatterFormatter: ");
  if (f) f->separator_ = separator;
  return f;
}

bool TelePhoneFormatter::notAllowedChar(char32_t c) const { return !fs::isDigit(c); }

// The dashes appear as the number grows: 61 stays as it is, 613 gives 613-, 61355 gives 613-55,
// 613555 gives 613-555- and 6135550123 gives 613-555-0123. They are only shown and never become
// part of the value.
std::string TelePhoneFormatter::formatStringForDisplay(const std::string& text, const FormatContext&) const {
  const std::u32string t = fs::toChars(text);
  const auto part = [&t](std::size_t from, std::size_t n = std::u32string::npos) {
    return fs::toUtf8(t.substr(std::min(from, t.size()), n));
  };
  if (t.size() < 3) return text;
  if (t.size() == 3) return text + "-";
  if (t.size() <= 5) return part(0, 3) + "-" + part(3);
  return part(0, 3) + "-" + part(3, 3) + "-" + part(6);
}

ControlValue TelePhoneFormatter::objectValueFromEditString(const std::string& text, const FormatContext&) const {
  // A number that does not have ten characters, or that begins with 000, is read as empty text,
  // which taxValueFromControl turns into nil. A half-typed number is therefore not kept.
  if (fs::charCount(text) != 10 || text.rfind("000", 0) == 0) return ControlValue::text(std::string());
  return ControlValue::text(text);
}

TaxValuePtr TelePhoneFormatter::taxValueFromControl(ControlValue& control,
                                                    const TaxValue* original, bool,
                                                    const FormatContext&) const {
  const std::string x = control.stringValue();
  // Empty is tested before the comparison, so clearing the field always yields a nil value. The
  // null pointer returned below means something else: leave the original alone.
  if (x.empty()) return TaxValue::initNil();
  // The same number again is no change (the return is not marked changed by a visit).
  if (original && original->isString() && original->stringValue() == x) return nullptr;
  return TaxValue::initString(x);
}

// ---- Free-text kinds ----

std::shared_ptr<NameFormatter> NameFormatter::withAlign(const std::string& name,
                                                        std::uint32_t hAlign) {
  return make<NameFormatter>(name, hAlign, "Exception thrown in initNameFormatterFormatter : ");
}

bool NameFormatter::isValidCharAt(char32_t c, int position, const std::u32string&,
                                  const FormatContext&) const {
  // A name may contain a period but not begin with one; the field rule decides about everything
  // else.
  if (position == 1 && c == U'.') return false;
  return fs::isValidForNameField(c);
}

std::string NameFormatter::stripInvalidCharacters(const std::string& text) const {
  return fs::removeAllInvalidFromName(text);
}

std::shared_ptr<StreetFormatter> StreetFormatter::withAlign(const std::string& name,
                                                            std::uint32_t hAlign) {
  return make<StreetFormatter>(name, hAlign, "Exception thrown in initStreetFormatterFormatter : ");
}

bool StreetFormatter::isValidCharAt(char32_t c, int, const std::u32string&,
                                    const FormatContext&) const {
  return fs::isValidForStreetField(c);
}

std::string StreetFormatter::stripInvalidCharacters(const std::string& text) const {
  return fs::removeAllInvalidFromStreet(text);
}

std::shared_ptr<CityFormatter> CityFormatter::withAlign(const std::string& name,
                                                        std::uint32_t hAlign) {
  return make<CityFormatter>(name, hAlign, "Exception thrown in initCityFormatterFormatter: ");
}

bool CityFormatter::isValidCharAt(char32_t c, int, const std::u32string&, const FormatContext&) const {
  return fs::isValidForCityField(c);
}

std::string CityFormatter::stripInvalidCharacters(const std::string& text) const {
  return fs::removeAllInvalidFromStreet(text);
}

std::shared_ptr<ProvinceFormatter> ProvinceFormatter::withAlign(const std::string& name,
                                                                std::uint32_t hAlign) {
  return make<ProvinceFormatter>(name, hAlign, "Exception thrown in initProvinceFormatterFormatter: ");
}

bool ProvinceFormatter::isValidCharAt(char32_t c, int, const std::u32string&,
                                      const FormatContext&) const {
  return fs::isValidForProvinceField(c);
}

std::shared_ptr<BussPartnerFormatter> BussPartnerFormatter::withAlign(
    const std::string& name, std::uint32_t hAlign) {
  return make<BussPartnerFormatter>(name, hAlign, "Exception thrown in initBussPartnerFormatterFormatter: ");
}

bool BussPartnerFormatter::isValidCharAt(char32_t c, int, const std::u32string&,
                                         const FormatContext&) const {
  return fs::isValidForBussField(c);
}

bool AddressFormatter::isValidCharAt(char32_t c, int, const std::u32string&,
                                     const FormatContext&) const {
  return fs::isValidForAddressField(c);
}

// Only the end of the text is cleaned, and the first acceptable character from the right stops the
// loop: "12 Main St.," becomes "12 Main St". A text with no acceptable character becomes empty.
std::string AddressFormatter::stripInvalidCharacters(const std::string& text) const {
  std::u32string t = fs::toChars(text);
  while (!t.empty()) {
    const char32_t c = t.back();
    // Accented letters are tested apart because isAsciiLetter does not cover them; without that
    // test a final é would be cut off.
    if (c == U' ' || fs::isDigit(c) || fs::isAsciiLetter(c) || fs::isAccent(c)) break;
    t.pop_back();
  }
  return fs::toUtf8(t);
}

bool CareOfFormatter::isValidCharAt(char32_t c, int, const std::u32string&,
                                    const FormatContext&) const {
  return fs::isValidForCareOfField(c);
}

// Cleaning takes place at the beginning of the text when the entry is read, whereas an address is
// cleaned at its end.
ControlValue CareOfFormatter::objectValueFromEditString(const std::string& text, const FormatContext&) const {
  return ControlValue::text(fs::removeFirstInvalidCharactersFromCareOf(text));
}

// ---- TextFormatter ----

TextFormatter::TextFormatter(const std::string&, std::uint32_t textAlignment, std::int32_t maxNoOfChars) {
  setTextAlignment(textAlignment);
  setMaxNoOfCharacters(maxNoOfChars);
}

// The template make cannot be used here because the length goes through the constructor, so the
// same handling of exceptions is repeated.
std::shared_ptr<TextFormatter> TextFormatter::makeTextFormatter(
    const std::string& name, const std::optional<std::string>& formatString, std::uint32_t hAlign) {
  try {
    // The format text serves only for its length, counted in characters and not in bytes. An empty
    // one is treated like a missing one, since a limit of 0 would leave no room for text.
    const std::int32_t longest =
        formatString && !formatString->empty() ? static_cast<std::int32_t>(fs::charCount(*formatString)) : 999999;
    auto f = std::make_shared<TextFormatter>(std::string(), hAlign, longest);
    f->setFormatterName(name);
    f->setTextAlignment(hAlign);
    return f;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in initTextFormatter : {}", e.what());
    return nullptr;
  }
}

// Text is sanitized on its way into the editor and again when it is read back, so malformed UTF-8
// from either side does not get through.
std::string TextFormatter::formatStringForEditing(const std::string& text, const FormatContext&) const {
  return fs::sanitizeUtf8(text);
}

ControlValue TextFormatter::objectValueFromEditString(const std::string& text, const FormatContext&) const {
  return ControlValue::text(fs::sanitizeUtf8(text));
}

}  // namespace ld
