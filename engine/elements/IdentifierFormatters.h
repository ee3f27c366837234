/*
 * Gives each kind of identifier or restricted text its own formatter by overriding a few hooks of
 * DefaultFormatter. TextValuedFormatter marks the values as strings, and DigitsFormatter adds a
 * check of the complete number for kinds that consist of a fixed count of digits. Other kinds
 * decide character by character in isValidCharAt and convert the text when it is read or shown.
 * The hooks are const and receive the text being edited as an argument, so a formatter holds
 * settings but no entry in progress.
 */
#pragma once
// Text-valued formatters of identifiers (postal code, business numbers, SIN, PIN, telephone,
// account numbers) and of free texts restricted to the characters the tax authority accepts.
#include <memory>
#include <string>

#include "engine/elements/DefaultFormatter.h"

namespace ld {

// Base of the text-valued kinds.
class TextValuedFormatter : public DefaultFormatter {
public:
  // No kind below overrides this. Values made only of digits are strings too, which keeps leading
  // zeros that a number would lose.
  bool isStringFormatter() const override { return true; }
};

// A fixed number of digits, checked as a whole once complete (when a check is given).
class DigitsFormatter : public TextValuedFormatter {
public:
  // It follows length(), so a derived kind states its number of digits once and both the limit and
  // the moment of the check agree.
  int validLength() const override { return length(); }
  bool notAllowedChar(char32_t c) const override;
  bool validateText(const std::u32string& text, TextRange& selection,
                    const FormatContext& ctx) const override;

protected:
  // The exact number of digits. validateText compares the text with it and calls validComplete
  // only when the two are equal.
  virtual int length() const = 0;
  // Without an override any number of the right length is accepted. An override can rely on
  // getting a text of exactly length() characters.
  virtual bool validComplete(const std::string&) const { return true; }
};

// A Canadian postal code such as K1A 0B1, kept as six characters without the blank.
class CanadianPostalCodeFormatter : public TextValuedFormatter {
public:
  // Sets the limit of six characters, which has to agree with validLength; the blank of the usual
  // spelling is not counted.
  CanadianPostalCodeFormatter();
  static std::shared_ptr<CanadianPostalCodeFormatter> makePostalCodeFormatter(
      const std::string& name, std::uint32_t hAlign, const std::string& separator);
  const std::string& separator() const { return separator_; }

  int validLength() const override { return 6; }
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  bool validateText(const std::u32string& text, TextRange& selection,
                    const FormatContext& ctx) const override;
  std::string formatStringForEditing(const std::string& text, const FormatContext& ctx) const override;
  std::string formatStringForDisplay(const std::string& text, const FormatContext& ctx) const override;
  // Gives an entry the same form that assignFromSaved gives a saved code: upper case without
  // blanks.
  std::string stripInvalidCharacters(const std::string& text) const override;
  void assignFromSaved(const std::optional<std::string>& saved, TaxValue& target,
                       bool isBoolean) const override;

private:
  std::string separator_;
};

// A federal business number: nine digits, RC and four digits (123456789RC0001), or "NR".
class FederalBusinessNumberFormatter : public TextValuedFormatter {
public:
  static std::shared_ptr<FederalBusinessNumberFormatter> makeFederalBusinessNumberFormatter(
      const std::string& name, std::uint32_t hAlign);

  // Nine digits, two letters and four digits make 15. "NR" is shorter and ends through
  // isValidCharAt, which lets nothing follow it.
  int validLength() const override { return 15; }
  bool notAllowedChar(char32_t c) const override;
  // It needs the text as well as the position, because the first character decides whether a
  // number or "NR" is being typed.
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  std::string formatStringForDisplay(const std::string& text, const FormatContext& ctx) const override;
  // Changes letters to upper case when the entry is read, since either case may be typed.
  ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const override;
};

// Nine digits, checked as a SIN once all nine are there; the filter for digits and the timing of
// the check come from DigitsFormatter.
class SINFormatter : public DigitsFormatter {
public:
  static std::shared_ptr<SINFormatter> withAlign(const std::string& name, std::uint32_t hAlign);

protected:
  int length() const override { return 9; }
  bool validComplete(const std::string& text) const override;
};

// Works like SINFormatter with eight digits and the check for a PIN.
class PINFormatter : public DigitsFormatter {
public:
  static std::shared_ptr<PINFormatter> withAlign(const std::string& name, std::uint32_t hAlign);

protected:
  int length() const override { return 8; }
  bool validComplete(const std::string& text) const override;
};

// Quebec enterprise number, two letters and eight digits.
class NEQBusinessNumberFormatter : public TextValuedFormatter {
public:
  static std::shared_ptr<NEQBusinessNumberFormatter> makeNeqBusinessNumberFormatter(
      const std::string& name, std::uint32_t hAlign);

  // The two letters and eight digits together; validateText waits for exactly this many
  // characters.
  int validLength() const override { return 10; }
  bool notAllowedChar(char32_t c) const override;
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  bool validateText(const std::u32string& text, TextRange& selection,
                    const FormatContext& ctx) const override;
};

// Quebec enterprise number of eight digits.
class NEQBusinessNumber8Formatter : public DigitsFormatter {
public:
  static std::shared_ptr<NEQBusinessNumber8Formatter> makeNeq8BusinessNumberFormatter(
      const std::string& name, std::uint32_t hAlign);

protected:
  int length() const override { return 8; }
  // Uses the same check as the ten-character form, so a change to that check affects both kinds.
  bool validComplete(const std::string& text) const override;
};

// Five digits without a check of their own: validComplete is not overridden, so every complete
// number passes.
class RCAccountFormatter : public DigitsFormatter {
public:
  static std::shared_ptr<RCAccountFormatter> withAlign(const std::string& name,
                                                       std::uint32_t hAlign);

protected:
  int length() const override { return 5; }
};

// An EFILE number: a letter and four digits.
class EfileNumberFormatter : public TextValuedFormatter {
public:
  // The limit of five matches isValidCharAt, which refuses any position beyond it.
  EfileNumberFormatter() { setMaxNoOfCharacters(5); }
  static std::shared_ptr<EfileNumberFormatter> withAlign(const std::string& name,
                                                         std::uint32_t hAlign);
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
};

// Ten digits shown 613-555-0123.
class TelePhoneFormatter : public TextValuedFormatter {
public:
  // The limit counts digits only. The dashes of the shown form come on top and are not part of the
  // text.
  TelePhoneFormatter() { setMaxNoOfCharacters(10); }
  static std::shared_ptr<TelePhoneFormatter> withAlign(const std::string& name,
                                                       std::uint32_t hAlign);
  static std::shared_ptr<TelePhoneFormatter> makeTelephoneFormatter(
      const std::string& name, std::uint32_t hAlign, const std::string& separator);
  const std::string& separator() const { return separator_; }

  int validLength() const override { return 10; }
  bool notAllowedChar(char32_t c) const override;
  std::string formatStringForDisplay(const std::string& text, const FormatContext& ctx) const override;
  // Yields empty text unless the entry is a complete number that does not begin with 000.
  ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const override;
  // Has three outcomes: a nil value for an empty entry, a null pointer when the number equals the
  // original, and a new string value otherwise. Callers must not take the null pointer for a
  // cleared field.
  TaxValuePtr taxValueFromControl(ControlValue& control, const TaxValue* original,
                                  bool isBoolean, const FormatContext& ctx) const override;

private:
  std::string separator_;
};

// Free texts whose characters pass a field rule; the text is cleaned when it is read back.
class NameFormatter : public TextValuedFormatter {
public:
  static std::shared_ptr<NameFormatter> withAlign(const std::string& name,
                                                  std::uint32_t hAlign);
  // The limit is whatever was set on the object, so it can differ from one field to another. Set
  // the maximum before relying on this.
  int validLength() const override { return maxNoOfCharacters(); }
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  std::string stripInvalidCharacters(const std::string& text) const override;
};

// Built like NameFormatter, with the rule for street characters and no special case for the first
// position.
class StreetFormatter : public TextValuedFormatter {
public:
  static std::shared_ptr<StreetFormatter> withAlign(const std::string& name,
                                                    std::uint32_t hAlign);
  int validLength() const override { return maxNoOfCharacters(); }
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  std::string stripInvalidCharacters(const std::string& text) const override;
};

class CityFormatter : public TextValuedFormatter {
public:
  // The same 256 is returned by validLength, so both have to be changed together.
  CityFormatter() { setMaxNoOfCharacters(256); }
  static std::shared_ptr<CityFormatter> withAlign(const std::string& name,
                                                  std::uint32_t hAlign);
  int validLength() const override { return 256; }
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  std::string stripInvalidCharacters(const std::string& text) const override;
};

// Restricts typing only. It sets no length and does no cleaning of its own, so both come from
// DefaultFormatter.
class ProvinceFormatter : public TextValuedFormatter {
public:
  static std::shared_ptr<ProvinceFormatter> withAlign(const std::string& name,
                                                      std::uint32_t hAlign);
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
};

// Business-partner names.
class BussPartnerFormatter : public TextValuedFormatter {
public:
  // Limits the text to ten characters; validLength is not overridden here.
  BussPartnerFormatter() { setMaxNoOfCharacters(10); }
  static std::shared_ptr<BussPartnerFormatter> withAlign(const std::string& name,
                                                         std::uint32_t hAlign);
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
};

// Typing is held to the address characters, and the end of the text is cleaned when it is read
// back. It has no static maker, so the alignment can be given to the constructor.
class AddressFormatter : public TextValuedFormatter {
public:
  AddressFormatter() = default;
  explicit AddressFormatter(std::uint32_t alignment) { setTextAlignment(alignment); }
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  // Trailing characters other than a blank, a digit or a letter are removed.
  std::string stripInvalidCharacters(const std::string& text) const override;
};

class CareOfFormatter : public TextValuedFormatter {
public:
  bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                     const FormatContext& ctx) const override;
  // Removes unsuitable characters from the beginning of the text, which isValidCharAt does not
  // single out because it ignores the position.
  ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const override;
};

// Sets only the length of 14; the rules for characters and the conversions are those of
// DefaultFormatter.
class AlbertaBusinessNumberFormatter : public TextValuedFormatter {
public:
  int validLength() const override { return 14; }
};

// Free text of at most maxNoOfCharacters characters.
class TextFormatter : public TextValuedFormatter {
public:
  TextFormatter() = default;
  // The first argument is not used.
  TextFormatter(const std::string& props, std::uint32_t textAlignment, std::int32_t maxNoOfChars);
  // Longest text: the length of the format text ("&&&&" gives 4), 999999 without one.
  static std::shared_ptr<TextFormatter> makeTextFormatter(
      const std::string& name, const std::optional<std::string>& formatString, std::uint32_t hAlign);

  // Follows the maximum given to the constructor. makeTextFormatter derives that from the format
  // text, so a format of four characters allows four.
  int validLength() const override { return maxNoOfCharacters(); }
  std::string formatStringForEditing(const std::string& text, const FormatContext& ctx) const override;
  ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const override;
};

}  // namespace ld
