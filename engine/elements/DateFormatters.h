#pragma once
// Date formatters. A date cell holds a year-day number: the year plus the day of the year
// divided by 1000 (2013.091 is 1 April 2013); 0 and 1800.001 mean no date.
#include <memory>
#include <string>

#include "engine/elements/DefaultFormatter.h"

namespace ld {

// The foundation kit also declares an ld::DateFormatter (a calendar-date pattern formatter).
// This one lives in an inline namespace so the two never share symbols; where both headers are
// included, name this one ld::fieldformat::DateFormatter.
inline namespace fieldformat {

// A full date typed as eight digits yyyyMMdd, shown yyyy/MM/dd.
class DateFormatter : public DefaultFormatter {
public:
  // The arguments are not used.
  static std::shared_ptr<DateFormatter> makeDateFormatter(const std::string& name,
                                                          std::uint32_t hAlign,
                                                          const std::string& separator);
  const std::string& separator() const { return separator_; }

  bool isStringFormatter() const override { return true; }
  std::string placeholderString() const override { return "yyyyMMdd"; }
  int validLength() const override { return 8; }
  bool notAllowedChar(char32_t c) const override;
  bool validateText(const std::u32string& text, TextRange& selection,
                    const FormatContext& ctx) const override;
  std::string formatStringForDisplay(const std::string& text, const FormatContext& ctx) const override;
  double validateValue(double value, const FormatContext& ctx) const override;
  void assignFromSaved(const std::optional<std::string>& saved, TaxValue& target,
                       bool isBoolean) const override;
  void setControlValue(ControlValue& control, const TaxValue& value, bool displayZero,
                       bool isBoolean, const FormatContext& ctx) const override;
  TaxValuePtr taxValueFromControl(ControlValue& control, const TaxValue* original,
                                  bool isBoolean, const FormatContext& ctx) const override;
  bool isNilValue(const TaxValue* value, bool overridden) const override;

private:
  std::string separator_;
};

}  // namespace fieldformat

// A year and month typed as six digits yyyyMM; stored as the first day of the month.
class DateYearMonthFormatter : public DefaultFormatter {
public:
  static std::shared_ptr<DateYearMonthFormatter> makeYearMonthFormatter(const std::string& name,
                                                                        std::uint32_t hAlign);
  static std::shared_ptr<DateYearMonthFormatter> makeYearMonthSeparatorFormatter(
      const std::string& name, std::uint32_t hAlign, const std::string& separator);
  const std::string& separator() const { return separator_; }

  bool isStringFormatter() const override { return true; }
  std::string placeholderString() const override { return "yyyyMM"; }
  int validLength() const override { return 6; }
  bool notAllowedChar(char32_t c) const override;
  bool validateText(const std::u32string& text, TextRange& selection,
                    const FormatContext& ctx) const override;
  std::string formatStringForEditing(const std::string& text, const FormatContext& ctx) const override;
  std::string formatStringForDisplay(const std::string& text, const FormatContext& ctx) const override;
  double validateValue(double value, const FormatContext& ctx) const override;
  void assignFromSaved(const std::optional<std::string>& saved, TaxValue& target,
                       bool isBoolean) const override;
  void setControlValue(ControlValue& control, const TaxValue& value, bool displayZero,
                       bool isBoolean, const FormatContext& ctx) const override;
  TaxValuePtr taxValueFromControl(ControlValue& control, const TaxValue* original,
                                  bool isBoolean, const FormatContext& ctx) const override;

private:
  std::string separator_;
};

// A four-digit year, no later than the year of return.
class DateYearFormatter : public DefaultFormatter {
public:
  static std::shared_ptr<DateYearFormatter> withAlign(const std::string& name,
                                                      std::uint32_t hAlign);

  std::string placeholderString() const override { return "yyyy"; }
  int validLength() const override { return 4; }
  bool notAllowedChar(char32_t c) const override;
  bool validateText(const std::u32string& text, TextRange& selection,
                    const FormatContext& ctx) const override;
  std::string formatStringForDisplayFromNumber(const Decimal& number, const FormatContext& ctx) const override;
  ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const override;
};

}  // namespace ld
