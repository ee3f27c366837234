/*
 * Converts amounts, counts and percentages between typed, stored and displayed form for the cells
 * of a form. Currency and numeric cells share one keystroke check and one rounding helper, and
 * leave pattern display and parsing to NumberPatternFormatter, built for the language of the
 * FormatContext. The keystroke check accepts unfinished text, which objectValueFromEditString may
 * still turn into no value. Percent cells take another path: the stored value is a fraction, which
 * setControlValue multiplies by 100 for the control and taxValueFromControl divides again.
 * Factories that catch exceptions return null, so their callers must test the result.
 */
#include "engine/elements/NumberFormatters.h"

#include <algorithm>
#include <iostream>

#include "engine/elements/FormatterSupport.h"
#include "foundation/Log.h"

namespace ld {

namespace fs = formatter_support;

namespace {

// Must agree with NumberPatternFormatter::decimalSeparator, since parse reads the text that the
// keystroke check lets through with this separator.
char separatorOf(const FormatContext& ctx) { return ctx.isEnglish() ? '.' : ','; }

// Keystroke check of amount fields: digits, the decimal separator when allowed, one leading
// "-" when allowed, at most one separator and at most `decPlaces` digits after it.
EditCheck checkAmountKeystroke(const std::string& proposed, std::int32_t maxChars, bool allowSeparator,
                               bool allowNegative, std::int32_t decPlaces, const FormatContext& ctx) {
  // Length and positions are counted in char32_t units rather than UTF-8 bytes.
  const std::u32string t = fs::toChars(proposed);
  if (t.empty()) return EditCheck::Accepted;
  // A negative limit counts as 0; without the clamp the cast to size_t would make it huge and let
  // text of any length through.
  if (t.size() > static_cast<std::size_t>(std::max(maxChars, 0))) return EditCheck::Refused;
  const char32_t sep = static_cast<char32_t>(separatorOf(ctx));
  int minuses = 0, separators = 0;
  std::size_t sepAt = std::u32string::npos;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    if (fs::isDigit(c)) continue;
    if (c == sep && allowSeparator) {
      ++separators;
      // Only the place of the first separator is kept; a second one is refused after the loop.
      if (sepAt == std::u32string::npos) sepAt = i;
      continue;
    }
    if (c == U'-' && allowNegative) {
      ++minuses;
      // A minus is good only in first place, so 5- is refused while a lone - passes as the start
      // of a negative amount.
      if (i != 0) return EditCheck::Refused;
      continue;
    }
    return EditCheck::Refused;
  }
  if (minuses > 1 || separators > 1) return EditCheck::Refused;
  if (sepAt == std::u32string::npos || t.size() == 1) return EditCheck::Accepted;
  // The difference includes the separator itself, hence the + 1. With decPlaces 2, 12.34 gives 5 -
  // 2 = 3 and passes, while 12.345 gives 4 and is refused. With decPlaces 0, 12. still passes but
  // 12.5 does not.
  return t.size() - sepAt <= static_cast<std::size_t>(std::max(decPlaces, 0)) + 1 ? EditCheck::Accepted
                                                                                   : EditCheck::Refused;
}

// Rounds a number value in place; other kinds stay as they are.
TaxValue& roundNumberValue(TaxValue& value, std::int32_t decPlaces) {
  // At least two decimals survive even when the field displays whole amounts: 12.3412 becomes
  // 12.34 with decPlaces 0 and 12.341 with decPlaces 3.
  if (value.isDouble()) value.setDoubleValue(fs::roundDecimal(value.doubleValue(), std::max(decPlaces, 2)));
  return value;
}

std::string blankForSeparator(std::string s, bool hasPdf, bool isDataEntryCell, const FormatContext& ctx) {
  // In PDF output a cell that is not for data entry gets a blank in place of the decimal
  // separator, so the English 12.50 becomes 12 50. English grouping commas stay.
  if (hasPdf && !isDataEntryCell) return fs::replaceAll(std::move(s), std::string(1, separatorOf(ctx)), " ");
  return s;
}

}  // namespace

// ---- CurrencyFormatter ----

CurrencyFormatter::CurrencyFormatter() {
  setMaxNoOfCharacters(10);
  setTextAlignment(1);
}

std::shared_ptr<CurrencyFormatter>
CurrencyFormatter::initCurrency(
    bool allowNegative, bool allowNegOnly, bool isDataEntryCell, std::int32_t decPlaces, const std::string& pattern,
    double lowerBound, double upperBound, bool showNegativeWithBraces, std::int32_t maxNoOfChars, bool zSuppress) {
  auto f = std::make_shared<CurrencyFormatter>();
  f->allowNegative_ = allowNegative;
  f->allowNegativeOnly_ = allowNegOnly;
  f->isDataEntryCell_ = isDataEntryCell;
  // This is the display precision; roundValue still keeps two decimals when it is 0.
  f->decPlaces_ = decPlaces > 2 ? decPlaces : 0;
  f->strForDisplay_ = pattern;
  f->lbound_ = lowerBound;
  f->ubound_ = upperBound;
  f->showNegativeWithoutBraces_ = showNegativeWithBraces;
  f->setMaxNoOfCharacters(maxNoOfChars);
  f->setTextAlignment(1);
  f->zSuppress_ = zSuppress;
  return f;
}

std::shared_ptr<CurrencyFormatter>
CurrencyFormatter::makeCurrencyFormatter(
    const std::string&, bool allowNegative, bool allowNegativeOnly, bool dataEntry, std::int32_t nDecimals,
    const std::string& pattern, std::int32_t lowerBound, const std::string& upperBound, std::uint32_t,
    const std::string&, std::int32_t maxChars, bool zSuppress) {
  // An upper bound that cannot be parsed becomes 0 instead of stopping the creation of the
  // formatter.
  const auto ub = fs::parseWholeNumber(upperBound);
  return initCurrency(
      allowNegative, allowNegativeOnly, dataEntry, nDecimals, pattern, lowerBound, ub ? ub->toDouble() : 0.0, true,
      maxChars, zSuppress);
}

NumberPatternFormatter CurrencyFormatter::formatter(const FormatContext& ctx) const {
  return NumberPatternFormatter(strForDisplay_, ctx.language);
}

EditCheck CurrencyFormatter::isPartialStringValid(const std::string& proposed, TextRange&,
                                                  const FormatContext& ctx) const {
  return checkAmountKeystroke(proposed, maxNoOfCharacters(), true, allowNegative_, decPlaces_, ctx);
}

ControlValue CurrencyFormatter::objectValueFromEditString(const std::string& text, const FormatContext& ctx) const {
  if (text.empty()) return ControlValue::none();
  // Text that passed the keystroke check may still be no number, such as a lone minus or
  // separator; parse then returns nothing and the result is none.
  const auto n = NumberPatternFormatter::parse(text, ctx.language);
  return n ? ControlValue::number(*n) : ControlValue::none();
}

std::string CurrencyFormatter::formatStringForEditing(const std::string& text, const FormatContext& ctx) const {
  // Outside English the point has to become a comma, because parse accepts only the separator of
  // the language: 1234.5 is edited as 1234,5 and reads back as 1234.5.
  return ctx.isEnglish() ? text : fs::replaceAll(text, ".", ",");
}

std::string CurrencyFormatter::formatStringForDisplayFromNumber(const Decimal& number, const FormatContext& ctx) const {
  // A zero is blanked only if both this formatter and the context ask for it and the value is not
  // overridden. The unrounded number is tested, so 0.3 is not blanked.
  if (!ctx.overridden && number.isZero() && zSuppress_ && ctx.zeroSuppress) return std::string();
  // Rounding happens twice, first to decPlaces_ and then to the decimals of the pattern. With
  // decPlaces_ 0 and the pattern ###0.00, 12.34 shows as 12.00.
  const std::string s = formatter(ctx).format(fs::roundDecimal(number, decPlaces_));
  return blankForSeparator(s, ctx.hasPdf, isDataEntryCell_, ctx);
}

TaxValue& CurrencyFormatter::roundValue(TaxValue& value) const { return roundNumberValue(value, decPlaces_); }

// ---- NumericFormatter ----

NumericFormatter::NumericFormatter() {
  setMaxNoOfCharacters(9);
  setTextAlignment(1);
}

std::shared_ptr<NumericFormatter>
NumericFormatter::initNumeric(
    bool allowNegative, bool allowNegOnly, bool isDataEntryCell, const std::string& pattern, std::int32_t nDecimals,
    std::int32_t, const std::string& upperBound, std::uint32_t) {
  auto f = std::make_shared<NumericFormatter>();
  f->allowNegative_ = allowNegative;
  f->allowNegativeOnly_ = allowNegOnly;
  f->isDataEntryCell_ = isDataEntryCell;
  f->strForDisplay_ = pattern;
  f->decPlaces_ = nDecimals == 20 ? 1 : nDecimals == 6 ? 6 : 0;
  // With the bound "0" the length comes from the raw code, not from decPlaces_: code 6 with
  // negatives allows 6 + 10 + 1 = 17 characters.
  if (upperBound == "0") {
    f->setMaxNoOfCharacters(nDecimals + 10 + (allowNegative ? 1 : 0));
  } else {
    // Only the length of the bound matters here, not its value: 99999 allows 5 characters, and a
    // minus or separator uses up one of them.
    f->setMaxNoOfCharacters(static_cast<std::int32_t>(fs::charCount(upperBound)));
  }
  f->setTextAlignment(1);
  return f;
}

std::shared_ptr<NumericFormatter>
NumericFormatter::makeNumericFormatter(
    const std::string& name, bool allowNegative, bool allowNegativeOnly, std::int32_t nDecimals,
    const std::string& pattern, std::int32_t lowerBound, const std::string& upperBound, std::uint32_t hAlign) {
  try {
    // The data entry flag is fixed to true, so formatters made here never have their separator
    // blanked for PDF.
    auto f =
        initNumeric(
            allowNegative, allowNegativeOnly, true, pattern, nDecimals, lowerBound, upperBound, hAlign);
    f->setFormatterName(name);
    return f;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in initNumericFormatter :{}", e.what());
    return nullptr;
  }
}

std::shared_ptr<NumericFormatter> NumericFormatter::makeNumericTextFormatter(
    const std::string& name, const std::string& digitPattern, std::uint32_t hAlign) {
  // The digit pattern is passed twice, as the display pattern and as the upper bound, whose length
  // sets the longest text. Zero decimals and no negatives leave digits as the only accepted
  // characters.
  auto f =
      makeNumericFormatter(
          name, false, false, 0, digitPattern, 0, digitPattern, hAlign);
  if (f) f->setIsNumericString(true);
  return f;
}

NumberPatternFormatter NumericFormatter::formatter(const FormatContext& ctx) const {
  return NumberPatternFormatter(strForDisplay_, ctx.language);
}

EditCheck NumericFormatter::isPartialStringValid(const std::string& proposed, TextRange&,
                                                 const FormatContext& ctx) const {
  return checkAmountKeystroke(proposed, maxNoOfCharacters(), decPlaces_ > 0, allowNegative_, decPlaces_, ctx);
}

ControlValue NumericFormatter::objectValueFromEditString(const std::string& text, const FormatContext& ctx) const {
  // Text mode hands on the string itself, so the leading zeros of 00123 survive and empty text
  // stays a text value.
  if (isNumericString_) return ControlValue::text(text);
  const auto n = NumberPatternFormatter::parse(text, ctx.language);
  return n ? ControlValue::number(*n) : ControlValue::none();
}

std::string NumericFormatter::formatStringForEditing(const std::string& text, const FormatContext& ctx) const {
  if (isNumericString_ || ctx.isEnglish()) return text;
  return fs::replaceAll(text, ".", ",");
}

std::string NumericFormatter::formatStringForDisplayFromNumber(const Decimal& number, const FormatContext& ctx) const {
  // Zero suppression hides a value that is zero, not one that only rounds to zero.
  if (ctx.zeroSuppress && number.isZero()) return std::string();
  // Unlike in CurrencyFormatter, the number is not rounded to decPlaces_ first; the pattern alone
  // decides how many decimals appear.
  return blankForSeparator(formatter(ctx).format(number), ctx.hasPdf, isDataEntryCell_, ctx);
}

TaxValue& NumericFormatter::roundValue(TaxValue& value) const {
  if (isNumericString_) return value;
  return roundNumberValue(value, decPlaces_);
}

// ---- PercentFormatter ----

PercentFormatter::PercentFormatter(std::int32_t decPlaces) : decPlaces_(decPlaces) {}

std::shared_ptr<PercentFormatter> PercentFormatter::makePercentFormatter(
    const std::string& name, std::int32_t nDecimals, const std::string&, std::uint32_t hAlign) {
  try {
    auto f = std::make_shared<PercentFormatter>(nDecimals);
    f->setFormatterName(name);
    // The constructor took the count as given; this raises anything below 2 to 2, so 0 gives 2 and
    // 5 stays 5.
    f->decPlaces_ = nDecimals < 3 ? 2 : nDecimals;
    f->setTextAlignment(hAlign);
    return f;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in initPercentFormatter :{}", e.what());
    return nullptr;
  }
}

std::shared_ptr<PercentFormatter>
PercentFormatter::makeUnsignedPercentFormatter(
    const std::string& name, std::int32_t nDecimals, const std::string& pattern, std::uint32_t hAlign) {
  auto f = makePercentFormatter(name, nDecimals, pattern, hAlign);
  if (f) f->setNoSign(true);
  return f;
}

// The point is the separator in every language here, and neither a minus nor a % counts as
// allowed.
bool PercentFormatter::notAllowedChar(char32_t c) const { return !(c == U'.' || fs::isDigit(c)); }

bool PercentFormatter::validateText(const std::u32string& text, TextRange&,
                                    const FormatContext&) const {
  const std::size_t dot = text.find(U'.');
  if (dot != std::u32string::npos && text.find(U'.', dot + 1) != std::u32string::npos) return false;
  // Without a point, dot is npos and substr takes the whole text, so one path serves both cases.
  // Only this part is compared with 100: 100 passes, 101 does not, and .5 skips the test because
  // nothing stands before the point.
  const std::string before = fs::toUtf8(text.substr(0, dot));
  if (!before.empty()) {
    const auto n = Decimal::tryParse(before);
    if (!n || *n > Decimal(100)) return false;
  }
  // The subtraction leaves out the point: 12.3456 has 7 - 2 - 1 = 4 decimals, just as many as the
  // default allows.
  if (dot != std::u32string::npos && text.size() - dot - 1 > static_cast<std::size_t>(std::max(decPlaces_, 0))) {
    return false;
  }
  return true;
}

std::string PercentFormatter::formatStringForDisplay(const std::string& text, const FormatContext&) const {
  // Empty text stays empty, so a blank rate does not show as a lone %.
  if (text.empty() || noSign_) return text;
  return text + "%";
}

std::string PercentFormatter::formatStringForEditing(const std::string& text, const FormatContext&) const {
  return fs::removeAll(text, '%');
}

void PercentFormatter::assignFromSaved(const std::optional<std::string>& saved,
                                       TaxValue& target, bool) const {
  // The cell keeps the fraction as a number.
  const auto d = saved ? fs::parseWholeNumber(*saved) : std::nullopt;
  // Absent or unreadable text resets a filled target to zero, while a nil target stays nil.
  if (d) {
    TaxValue::assignValue(target, *TaxValue::initDouble(*d));
  } else if (!target.isNil()) {
    TaxValue::assignValue(target, *TaxValue::initDoubleZero());
  }
}

void PercentFormatter::setControlValue(ControlValue& control, const TaxValue& value, bool,
                                       bool, const FormatContext&) const {
  const Decimal v = value.doubleValue();
  if (v.isZero()) {
    control = ControlValue::text(std::string());
  } else {
    // A fraction of 0.125 is written as 12.5, without the sign, which formatStringForDisplay adds.
    // taxValueFromControl compares with the same rounding, so the two must change together.
    control = ControlValue::text(fs::roundDecimal(v * Decimal(100), decPlaces_).toString());
  }
}

TaxValuePtr PercentFormatter::taxValueFromControl(ControlValue& control,
                                                  const TaxValue* original, bool,
                                                  const FormatContext&) const {
  try {
    // Empty or unreadable text counts as 0 percent, so clearing a control that held a rate yields
    // a new value of zero.
    const auto typed = Decimal::tryParse(fs::trim(fs::removeAll(control.stringValue(), '%')));
    const Decimal percent = typed ? *typed : Decimal(0);
    // The control shows the current value rounded; leaving it as shown changes nothing.
    const Decimal current = original ? original->doubleValue() * Decimal(100) : Decimal(0);
    // Null means no change. With 4 decimals, 0.3333333 is shown as 33.3333; if that text is left
    // alone it equals the rounded value, and the digits beyond it are not lost to a new value of
    // 0.333333. Typing 33.34 instead gives 0.3334.
    if (percent == current || percent == fs::roundDecimal(current, decPlaces_)) return nullptr;
    return TaxValue::initDouble(percent / Decimal(100));
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in taxValueFromControl (the value is not logged)");
    // A failure gives the same null as an unchanged value, so a caller cannot tell the two apart.
    return nullptr;
  }
}

// ---- IntegerOnlyFormatter ----

bool IntegerOnlyFormatter::notAllowedChar(char32_t c) const { return !fs::isDigit(c); }

std::string IntegerOnlyFormatter::formatStringForDisplayFromNumber(const Decimal& number, const FormatContext&) const {
  try {
    return std::to_string(number.toInt64());
  } catch (const std::exception&) {
    // Reached when the conversion to 64 bits throws. The fraction is cut off, not rounded up, and
    // the decimal writes its own digits, so the int64 range sets no limit.
    return number.rounded(0, RoundingMode::TowardZero).toString();
  }
}

}  // namespace ld
