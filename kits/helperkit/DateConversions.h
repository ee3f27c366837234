#pragma once
// Conversions between year-day numbers, calendar dates and date texts.
// A year-day number is year + day-of-year / 1000, as a double or an ld::Decimal
// (2013.001 = 1 January 2013, 2013.365 = 31 December 2013). The day part is taken to the
// nearest thousandth, so the double 2013.365 (2013.36499999...) is day 365.
// A number that is no valid date (day 0, day 366 of a common year, year below 1, NaN, ...)
// converts to nothing, to 0, or to the empty text; no operation throws.
#include <optional>
#include <string>
#include <string_view>

#include "decimal/Decimal.h"
#include "helperkit/CivilDate.h"

namespace ld {

class DateConversions {
public:
  static constexpr double kNoDate = 1800.001;
  // YES for 0, 1800.001, anything below them, and NaN: the values date cells treat as "no date".
  static bool isNoDate(double yearDay);

  // Year-day number -> date (the same as yearNoOfDaysToDate).
  static std::optional<CivilDate> getDTFromDouble(double yearDay);
  static std::optional<CivilDate> getDTFromDecimal(const Decimal& yearDay);
  // Date -> year-day number as a double; 0 for an invalid date.
  static double getObjectDateFromDT(const CivilDate& date);
  // The calendar year of a year-day number; 0 when it is no valid date.
  static int getYearFromDate(double yearDay);

  // Today (GMT) as year-day text, "2013.045" on 14 February 2013.
  static std::string julianDateStr();
  // Today (GMT) as year-day number.
  static double todayYearNoOfDays();
  // Date -> year-day number (double); 0 for an invalid date.
  static double dateToYearNoOfDays(const CivilDate& date);
  // Date -> "yyyy/MM/dd" (2013/12/31); the empty text for an invalid date.
  static std::string toYYYYMMDDString(const CivilDate& date);
  // Date -> eight digits "yyyyMMdd" (20131231); the empty text for an invalid date.
  static std::string toYYYYMMDDDigits(const CivilDate& date);

  static std::optional<CivilDate> yearNoOfDaysToDate(double yearDay);
  // Date -> year-day text with three decimals ("2013.001"); the empty text for an invalid date.
  static std::string dateTimeToYYYYNoOfDaysString(const CivilDate& date);
  // Year-day number -> "yyyy/MM/dd"; the empty text when it is no valid date.
  static std::string yearNoOfDaysToYYYYMMDD(double yearDay);
  static std::string yearNoOfDaysToYYYYMMDD(const Decimal& yearDay);
  // "yyyy/MM/dd" (also "yyyyMMdd", surrounding blanks allowed) -> year-day number;
  // 0 for a text that is no calendar date (2013/02/31, 2013/13/01, "abc").
  static double yearMMDDToYearNoOfDays(std::string_view text);
  // Year, month, day -> date; nothing when that day does not exist.
  static std::optional<CivilDate> dateFromYearMonthDay(int year, int month, int day);
};

// Dates written with date patterns of the usual pattern letters:
//   y yyyy (year), yy (two-digit year), M MM (month number), MMM MMMM (month name),
//   d dd (day of month), D DDD (day of year), E EEE EEEE (weekday name),
//   H HH h hh m mm s ss S (time fields; always zero, a date has no time), a ("AM"),
//   'text' (literal, '' for a quote). Any other character is copied unchanged.
// Month and weekday names are English, or French when `french` is set.
class Date {
public:
  // "yyyyMMdd" with 2013.365 gives "20131231"; the empty text when the number is no valid date.
  static std::string formatDate(double yearDay, std::string_view pattern, bool french = false);
  static std::string formatDate(const Decimal& yearDay, std::string_view pattern, bool french = false);
  static std::string formatCivilDate(const CivilDate& date, std::string_view pattern, bool french = false);
};

}  // namespace ld
