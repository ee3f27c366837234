/*
 * Declares the cell formatters for amounts, plain numbers, percentages and short whole numbers,
 * each replacing part of the behaviour of DefaultFormatter. Static factories fill in the settings
 * and return shared pointers. The formatting methods are const and receive a FormatContext, so one
 * object can serve several languages. CurrencyFormatter works on numbers, PercentFormatter on
 * text, and NumericFormatter on either, depending on a mode flag.
 */
#pragma once
// Formatters of amounts, counts, rates and percentages.
#include <memory>
#include <string>

#include "engine/elements/DefaultFormatter.h"
#include "engine/elements/NumberPatternFormatter.h"

namespace ld {

// Dollar amounts.
class CurrencyFormatter : public DefaultFormatter {
public:
  CurrencyFormatter();  // init

  // decPlaces keeps the given decimals only above 2 (0, 1 and 2 give whole amounts).
  static std::shared_ptr<CurrencyFormatter>
  initCurrency(
      bool allowNegative, bool allowNegOnly, bool isDataEntryCell, std::int32_t decPlaces, const std::string& pattern,
      double lowerBound, double upperBound, bool showNegativeWithBraces, std::int32_t maxNoOfChars, bool zSuppress);
  // The page builder's form: the kind name, HAlign and Separator are not used; the upper bound
  // is text.
  static std::shared_ptr<CurrencyFormatter>
  makeCurrencyFormatter(
      const std::string& name, bool allowNegative, bool allowNegativeOnly, bool dataEntry, std::int32_t nDecimals,
      const std::string& pattern, std::int32_t lowerBound, const std::string& upperBound, std::uint32_t hAlign,
      const std::string& separator, std::int32_t maxChars, bool zSuppress);

  bool allowNegative() const { return allowNegative_; }
  bool allowNegativeOnly() const { return allowNegativeOnly_; }
  bool isDataEntryCell() const { return isDataEntryCell_; }
  // Either 0 or more than 2 once initCurrency has set it. It limits both typed and displayed
  // decimals.
  std::int32_t decPlaces() const { return decPlaces_; }
  const std::string& strForDisplay() const { return strForDisplay_; }
  double lbound() const { return lbound_; }
  double ubound() const { return ubound_; }
  bool showNegativeWithoutBraces() const { return showNegativeWithoutBraces_; }
  bool zSuppress() const { return zSuppress_; }
  // Builds a new pattern formatter on each call, because the language belongs to the context and
  // not to this object.
  NumberPatternFormatter formatter(const FormatContext& ctx) const;

  EditCheck isPartialStringValid(const std::string& proposed, TextRange& proposedSelection,
                                 const FormatContext& ctx) const override;
  ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const override;
  std::string formatStringForEditing(const std::string& text, const FormatContext& ctx) const override;
  std::string formatStringForDisplayFromNumber(const Decimal& number, const FormatContext& ctx) const override;
  TaxValue& roundValue(TaxValue& value) const override;

private:
  // The defaults of this and the following fields matter only for an object built directly by the
  // constructor; initCurrency sets every one of them.
  bool allowNegative_ = true;
  bool allowNegativeOnly_ = false;
  bool isDataEntryCell_ = true;
  std::int32_t decPlaces_ = 0;
  // The part after the semicolon is for negatives: -5 shows as -5, 1234 as 1234 without grouping,
  // and 0 as 0.
  std::string strForDisplay_ = "###0;-###0";
  double lbound_ = 0;
  double ubound_ = 999999999;
  bool showNegativeWithoutBraces_ = false;
  // Takes effect only together with zeroSuppress in the context; alone it blanks nothing.
  bool zSuppress_ = false;
};

// Plain numbers; in text mode fixed-width digit strings kept as typed.
class NumericFormatter : public DefaultFormatter {
public:
  NumericFormatter();  // init

  // decPlaces: 1 for the code 20, 6 for 6, else 0. The longest text: the code + 10 (+1 with
  // negatives) when the upper bound is "0", else the upper bound's length.
  static std::shared_ptr<NumericFormatter>
  initNumeric(
      bool allowNegative, bool allowNegOnly, bool isDataEntryCell, const std::string& pattern, std::int32_t nDecimals,
      std::int32_t lowerBound, const std::string& upperBound, std::uint32_t hAlign);
  static std::shared_ptr<NumericFormatter>
  makeNumericFormatter(
      const std::string& name, bool allowNegative, bool allowNegativeOnly, std::int32_t nDecimals,
      const std::string& pattern, std::int32_t lowerBound, const std::string& upperBound, std::uint32_t hAlign);
  // Digits only, kept as text, at most as many as the pattern (such as "9999999999") has.
  static std::shared_ptr<NumericFormatter> makeNumericTextFormatter(
      const std::string& name, const std::string& digitPattern, std::uint32_t hAlign);

  bool allowNegative() const { return allowNegative_; }
  bool isDataEntryCell() const { return isDataEntryCell_; }
  std::int32_t decPlaces() const { return decPlaces_; }
  const std::string& strForDisplay() const { return strForDisplay_; }
  bool isNumericString() const { return isNumericString_; }
  // Switching to text mode changes the value read from the edit text from a number to a string,
  // and turns off separator swapping and rounding.
  void setIsNumericString(bool v) { isNumericString_ = v; }
  NumberPatternFormatter formatter(const FormatContext& ctx) const;

  // Follows the mode, so the answer depends on the object and not on the class.
  bool isStringFormatter() const override { return isNumericString_; }
  // The separator is accepted only if decPlaces_ is above 0, so a whole-number field refuses 12.
  // at once, where a currency field accepts it.
  EditCheck isPartialStringValid(const std::string& proposed, TextRange& proposedSelection,
                                 const FormatContext& ctx) const override;
  ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const override;
  std::string formatStringForEditing(const std::string& text, const FormatContext& ctx) const override;
  std::string formatStringForDisplayFromNumber(const Decimal& number, const FormatContext& ctx) const override;
  TaxValue& roundValue(TaxValue& value) const override;

private:
  bool allowNegative_ = true;
  bool allowNegativeOnly_ = false;
  bool isDataEntryCell_ = true;
  // Is 0, 1 or 6 after initNumeric. It limits typed decimals, while display goes by the pattern.
  std::int32_t decPlaces_ = 0;
  // Empty unless initNumeric sets it; an empty pattern writes the number without rounding or
  // grouping.
  std::string strForDisplay_;
  bool isNumericString_ = false;
};

// A rate kept as a fraction and shown as a percentage (0.125 shows 12.5%).
class PercentFormatter : public DefaultFormatter {
public:
  PercentFormatter() = default;                      // init: 4 decimals
  // Takes the count as it is, without the minimum of 2 that makePercentFormatter applies.
  explicit PercentFormatter(std::int32_t decPlaces);

  // decPlaces: at least 2.
  static std::shared_ptr<PercentFormatter> makePercentFormatter(
      const std::string& name, std::int32_t nDecimals, const std::string& pattern, std::uint32_t hAlign);
  // Differs from makePercentFormatter only in leaving out the % on display, and passes on its
  // null. The pattern has no effect in either.
  static std::shared_ptr<PercentFormatter> makeUnsignedPercentFormatter(
      const std::string& name, std::int32_t nDecimals, const std::string& pattern, std::uint32_t hAlign);

  std::int32_t decPlaces() const { return decPlaces_; }
  void setDecPlaces(std::int32_t n) { decPlaces_ = n; }
  bool noSign() const { return noSign_; }
  void setNoSign(bool v) { noSign_ = v; }

  bool isStringFormatter() const override { return true; }
  // Counts two whole digits, the point and the decimals: 7 with 4 decimals, as in 12.3456.
  int validLength() const override { return decPlaces_ + 3; }
  bool notAllowedChar(char32_t c) const override;
  // Judges the text as a whole and returns true for text that may stay, including empty text and a
  // half-typed 12. with nothing after the point.
  bool validateText(const std::u32string& text, TextRange& selection,
                    const FormatContext& ctx) const override;
  std::string formatStringForDisplay(const std::string& text, const FormatContext& ctx) const override;
  std::string formatStringForEditing(const std::string& text, const FormatContext& ctx) const override;
  // The saved text is a fraction, not a percentage: 0.125 stands for 12.5%.
  void assignFromSaved(const std::optional<std::string>& saved, TaxValue& target,
                       bool isBoolean) const override;
  // A zero value gives empty text whatever displayZero says.
  void setControlValue(ControlValue& control, const TaxValue& value, bool displayZero,
                       bool isBoolean, const FormatContext& ctx) const override;
  // Gives a new value only if the typed percentage differs from the original, else null. A null
  // original counts as 0.
  TaxValuePtr taxValueFromControl(ControlValue& control, const TaxValue* original,
                                  bool isBoolean, const FormatContext& ctx) const override;

private:
  std::int32_t decPlaces_ = 4;
  // Affects display only; the checks on typed text and the conversion to a fraction are the same
  // either way.
  bool noSign_ = false;
};

// A two-digit whole number.
class IntegerOnlyFormatter : public DefaultFormatter {
public:
  // Two digits without a sign give the range 0 to 99. The display method does not apply this
  // limit, so a larger number is written in full.
  int validLength() const override { return 2; }
  bool notAllowedChar(char32_t c) const override;
  std::string formatStringForDisplayFromNumber(const Decimal& number, const FormatContext& ctx) const override;
};

}  // namespace ld
