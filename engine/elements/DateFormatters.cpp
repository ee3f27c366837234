/*
 * Converts dates between three forms: the number a cell stores, the bare digits a control holds
 * and the slashed text the user sees. DateFormatter and DateYearMonthFormatter fill a control with
 * eight digits through setControlValue; on the way back taxValueFromControl puts the slashes in,
 * turns the result into a year-day number and passes it through validateValue for the limits.
 * While the user types, notAllowedChar must have let only digits through before validateText looks
 * at year, month and day. DateYearFormatter works on a plain year number instead. Limits, the year
 * of return and user messages come in with the FormatContext on each call.
 */
#include "engine/elements/DateFormatters.h"

#include <iostream>

#include "engine/elements/FormatterSupport.h"
#include "foundation/Log.h"

namespace ld {

namespace fs = formatter_support;

namespace {

// The floor for a configured minimum: a minDate at or below this mark does not by itself switch on
// the limits in DateFormatter::validateValue.
constexpr double kNoDate = 1800.001;

// Value of a run of digits (the keystroke check lets only digits through).
int digitsValue(const std::u32string& t, std::size_t from, std::size_t count) {
  // A run that reaches past the end of the text gives the value of the digits that are there, so
  // callers check the length first. A character that is no digit gives -1, which fails every range
  // test made on the result. With at most four digits asked for, the int cannot overflow.
  int v = 0;
  for (std::size_t i = from; i < from + count && i < t.size(); ++i) {
    if (!fs::isDigit(t[i])) return -1;
    v = v * 10 + static_cast<int>(t[i] - U'0');
  }
  return v;
}

// Checks the year (after 1800) and the month of typed digits "yyyyMM…"; on a bad part,
// selects it and answers NO.
bool validYearAndMonth(const std::u32string& text, TextRange& selection) {
  // Needs at least six characters, which both callers ensure. The year is tested first, so when
  // both parts are bad the year is the one selected. A selection is start and length: {4, 2} marks
  // the month in "20131301".
  if (digitsValue(text, 0, 4) <= 1800) {
    selection = {0, 4};
    return false;
  }
  const int month = digitsValue(text, 4, 2);
  if (month < 1 || month > 12) {
    selection = {4, 2};
    return false;
  }
  return true;
}

// The guard matters because substr throws when the start lies beyond the end; here a missing part
// simply becomes an empty string, which lets the display methods format half-typed dates.
std::string sub(const std::u32string& t, std::size_t from, std::size_t count = std::u32string::npos) {
  if (from >= t.size()) return std::string();
  return fs::toUtf8(t.substr(from, count));
}

// A cell's year-day number as the eight digits yyyyMMdd; empty for no date.
ControlValue eightDigits(const TaxValue& value) {
  // Any number below 1801 counts as no date, which covers both 0 and 1800.001. Otherwise 2013.091
  // becomes "2013/04/01" and then "20130401".
  const Decimal d = value.doubleValue();
  if (d < Decimal(1801)) return ControlValue::text(std::string());
  return ControlValue::text(fs::removeAll(fs::yearDayToSlashed(d.toDouble()), '/'));
}

// Both limits are inclusive. Year-day numbers sort in calendar order, so comparing the plain
// numbers is enough.
bool withinLimits(double x, const FormatContext& ctx) { return x >= ctx.minDate && x <= ctx.maxDate; }

// Outside the limits: a date (not an empty field) is refused with a message; the answer is 0.
double refuseOutside(double x, const FormatContext& ctx) {
  if (x != 0) ctx.message("DateInvalid");
  return 0;
}

}  // namespace

// ---- DateFormatter ----

inline namespace fieldformat {

std::shared_ptr<DateFormatter> DateFormatter::makeDateFormatter(const std::string&,
                                                                std::uint32_t,
                                                                const std::string&) {
  // A failure to build the formatter is logged and answered with null, so callers must check the
  // pointer.
  try {
    return std::make_shared<DateFormatter>();
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in initDateFormatter: {}", e.what());
    return nullptr;
  }
}

bool DateFormatter::notAllowedChar(char32_t c) const { return !fs::isDigit(c); }

bool DateFormatter::validateText(const std::u32string& text, TextRange& selection,
                                 const FormatContext&) const {
  // Fewer than eight digits are accepted so that the user can go on typing; the parts are judged
  // only once the date is complete. The day is held to 1 to 31 whatever the month, so "20130231"
  // passes this check.
  if (text.size() < 8) return true;
  if (!validYearAndMonth(text, selection)) return false;
  const int day = digitsValue(text, 6, 2);
  if (day < 1 || day > 31) {
    selection = {6, 2};
    return false;
  }
  return true;
}

std::string DateFormatter::formatStringForDisplay(const std::string& text, const FormatContext& ctx) const {
  // With kerning the digits go out without slashes. Otherwise the slashes appear as the text
  // grows: "2013" gives "2013/", "20130" gives "2013/0", "201304" gives "2013/04/" and "20130401"
  // gives "2013/04/01".
  if (text.empty() || ctx.hasKerning) return text;
  const std::u32string t = fs::toChars(text);
  if (t.size() < 4) return text;
  if (t.size() == 4) return text + "/";
  if (t.size() == 5) return sub(t, 0, 4) + "/" + sub(t, 4);
  return sub(t, 0, 4) + "/" + sub(t, 4, 2) + "/" + sub(t, 6);
}

double DateFormatter::validateValue(double value, const FormatContext& ctx) const {
  // Limits apply when the minimum is a real date or the maximum lies above the minimum; with both
  // at 0 every value passes. Under limits an empty field's 0 falls outside too, but refuseOutside
  // returns it as 0 without a message.
  const bool limited = ctx.minDate > kNoDate || ctx.maxDate > ctx.minDate;
  if (!limited || withinLimits(value, ctx)) return value;
  return refuseOutside(value, ctx);
}

void DateFormatter::assignFromSaved(const std::optional<std::string>& saved,
                                    TaxValue& target, bool) const {
  try {
    // Missing or unreadable text and numbers below 1801, the 1800.001 mark included, are not taken
    // over as dates. A real date is rounded to three decimals, the width of the day-of-year part.
    const auto d = saved ? fs::parseWholeNumber(*saved) : std::nullopt;
    Decimal v;
    if (d && *d >= Decimal(1801)) v = fs::roundDecimal(*d, 3);
    TaxValue::assignValue(target, *TaxValue::initDouble(v));
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in formatValueFromSaved (the value is not logged)");
    TaxValue::assignValue(target, *TaxValue::initDoubleZero());
  }
}

void DateFormatter::setControlValue(ControlValue& control, const TaxValue& value, bool,
                                    bool, const FormatContext&) const {
  control = eightDigits(value);
}

TaxValuePtr DateFormatter::taxValueFromControl(ControlValue& control,
                                               const TaxValue* original, bool,
                                               const FormatContext& ctx) const {
  try {
    const std::string typed = control.stringValue();
    // The conversion needs the slashes, and formatStringForDisplay leaves them out under kerning,
    // so it gets a copy of the context with kerning off.
    FormatContext plain = ctx;
    plain.hasKerning = false;
    double x = fs::slashedToYearDay(formatStringForDisplay(typed, plain));
    // A typed text that is no calendar date is refused, not dropped without a word.
    if (x == 0 && !typed.empty()) ctx.message("DateInvalid");
    // A text already turned into 0 brings no second message here, since refuseOutside keeps quiet
    // for 0.
    x = validateValue(x, ctx);
    // A refused date is also wiped from the control, so that the field and the stored 0 agree.
    if (x == 0) control = ControlValue::text(std::string());
    // Rounding to three decimals removes the binary remainder of the double, so that an unchanged
    // date compares equal to the original. Null tells the caller that there is nothing to store.
    auto result = TaxValue::initDouble(fs::roundDecimal(Decimal::fromDouble(x), 3));
    if (original && result->isEqual(original)) return nullptr;
    return result;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in taxValueFromControl (the value is not logged)");
    return nullptr;
  }
}

bool DateFormatter::isNilValue(const TaxValue* value, bool overridden) const {
  if (overridden) return false;
  // The base check also catches a null pointer, which makes the dereference below possible. The
  // 1800.001 mark needs its own test because the base treats only zero as an empty number.
  if (DefaultFormatter::isNilValue(value, false)) return true;
  return value->isDouble() && value->doubleValue() == Decimal::parse("1800.001");
}

}  // namespace fieldformat

// ---- DateYearMonthFormatter ----

std::shared_ptr<DateYearMonthFormatter> DateYearMonthFormatter::makeYearMonthFormatter(
    const std::string& name, std::uint32_t hAlign) {
  return makeYearMonthSeparatorFormatter(name, hAlign, std::string());
}

std::shared_ptr<DateYearMonthFormatter> DateYearMonthFormatter::makeYearMonthSeparatorFormatter(
    const std::string& name, std::uint32_t hAlign, const std::string& separator) {
  try {
    auto f = std::make_shared<DateYearMonthFormatter>();
    f->setFormatterName(name);
    f->setTextAlignment(hAlign);
    f->separator_ = separator;
    return f;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in initDateYearMonthFormatterFormatter : {}", e.what());
    return nullptr;
  }
}

bool DateYearMonthFormatter::notAllowedChar(char32_t c) const { return !fs::isDigit(c); }

bool DateYearMonthFormatter::validateText(const std::u32string& text, TextRange& selection,
                                          const FormatContext&) const {
  // Year and month are checked together once six digits are there; shorter input is still being
  // typed.
  if (text.size() <= 5) return true;
  return validYearAndMonth(text, selection);
}

std::string DateYearMonthFormatter::formatStringForEditing(const std::string& text, const FormatContext&) const {
  // The control may hold the eight digits written by setControlValue; the day is cut off for
  // editing, so "20130401" becomes "201304".
  const std::u32string t = fs::toChars(text);
  return t.size() >= 7 ? sub(t, 0, 6) : text;
}

std::string DateYearMonthFormatter::formatStringForDisplay(const std::string& text, const FormatContext& ctx) const {
  const std::u32string t = fs::toChars(text);
  // Both "201304" and "20130401" show as "2013/04", and four digits already bring the slash. For a
  // PDF the slash is left out.
  if (t.size() < 4) return text;
  std::string out = sub(t, 0, 4);
  if (!ctx.hasPdf) out += "/";
  out += t.size() >= 7 ? sub(t, 4, 2) : sub(t, 4);
  return out;
}

double DateYearMonthFormatter::validateValue(double value, const FormatContext& ctx) const {
  // Here both limits must be set, unlike in DateFormatter, where one condition of two is enough;
  // with either at 0 the value passes unchecked.
  const bool limited = ctx.minDate > 0 && ctx.maxDate > 0;
  if (!limited || withinLimits(value, ctx)) return value;
  return refuseOutside(value, ctx);
}

void DateYearMonthFormatter::assignFromSaved(const std::optional<std::string>& saved,
                                             TaxValue& target, bool) const {
  try {
    // The number is taken over as saved, with no lower bound; a value below 1801 shows as empty
    // later, through eightDigits.
    const auto d = saved ? fs::parseWholeNumber(*saved) : std::nullopt;
    TaxValue::assignValue(target, *TaxValue::initDouble(d ? *d : Decimal(0)));
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in formatValueFromSaved (the value is not logged)");
    TaxValue::assignValue(target, *TaxValue::initEmptyString());
  }
}

void DateYearMonthFormatter::setControlValue(ControlValue& control, const TaxValue& value,
                                             bool, bool, const FormatContext&) const {
  control = eightDigits(value);
}

TaxValuePtr DateYearMonthFormatter::taxValueFromControl(ControlValue& control,
                                                        const TaxValue* original, bool,
                                                        const FormatContext& ctx) const {
  try {
    std::u32string t = fs::toChars(control.stringValue());
    // Six typed digits get the first of the month, so "201304" is converted as 1 April 2013. Eight
    // digits, as setControlValue writes them, keep their own day, and any other length, empty
    // included, gives a nil value without a message.
    if (t.size() == 6) t += U"01";
    if (t.size() != 8) return TaxValue::initNil();
    double x = fs::slashedToYearDay(sub(t, 0, 4) + "/" + sub(t, 4, 2) + "/" + sub(t, 6, 2));
    if (x == 0) ctx.message("DateInvalid");
    x = validateValue(x, ctx);
    if (x == 0) control = ControlValue::text(std::string());
    auto result = TaxValue::initDouble(Decimal::fromDouble(x));
    if (original && result->isEqual(original)) return nullptr;
    return result;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in taxValueFromControl (the value is not logged)");
    return nullptr;
  }
}

// ---- DateYearFormatter ----

std::shared_ptr<DateYearFormatter> DateYearFormatter::withAlign(const std::string& name,
                                                                std::uint32_t hAlign) {
  try {
    auto f = std::make_shared<DateYearFormatter>();
    f->setFormatterName(name);
    f->setTextAlignment(hAlign);
    return f;
  } catch (const std::exception& e) {
    logger("elements").warn("Exception thrown in initDateYearFormatterFormatter : {}", e.what());
    return nullptr;
  }
}

bool DateYearFormatter::notAllowedChar(char32_t c) const { return !fs::isDigit(c); }

bool DateYearFormatter::validateText(const std::u32string& text, TextRange& selection,
                                     const FormatContext& ctx) const {
  // Up to three digits are let through as unfinished. A full year must lie from 1801 to the year
  // of return; with 2013 as that year, "2014" is refused and selected for retyping.
  if (text.size() <= 3) return true;
  const int year = digitsValue(text, 0, 4);
  if (text.size() == 4 && year > 1800 && year <= ctx.yearOfReturn) return true;
  selection = {0, 4};
  return false;
}

std::string DateYearFormatter::formatStringForDisplayFromNumber(const Decimal& number, const FormatContext&) const {
  // Decimals are cut, not rounded, so 2013.9 shows as "2013". Zero shows as an empty field.
  const Decimal whole = number.rounded(0, RoundingMode::TowardZero);
  return whole.isZero() ? std::string() : whole.toString();
}

ControlValue DateYearFormatter::objectValueFromEditString(const std::string& text, const FormatContext&) const {
  // Text that is no number becomes 0, which formatStringForDisplayFromNumber then shows as empty.
  const auto d = fs::parseWholeNumber(text);
  return ControlValue::number(d ? d->rounded(0, RoundingMode::TowardZero) : Decimal(0));
}

}  // namespace ld
