#pragma once
// CivilDate: a calendar day in the proleptic Gregorian calendar, no time of day, no time zone.
// It is the "point in time" of the helper library: every date made from a year-day number lies
// at the start of its day (00:00 GMT), so two dates differ by whole days of 86,400 seconds.
//
// Year-day numbers: year + day-of-year / 1000 (2013.001 = 1 January 2013, 2012.366 = 31 December
// 2012). The value 1800.001 is the "no date" of date cells; it still converts to 1 January 1800.
#include <compare>
#include <optional>

namespace ld {

bool isLeapYear(int year);           // divisible by 4 and not by 100, or by 400
int daysInYear(int year);            // 365 or 366
int daysInMonth(int year, int month);  // 28..31; 0 for a month outside 1..12

struct CivilDate {
  static constexpr int kMinYear = 1;
  static constexpr int kMaxYear = 9999;

  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..daysInMonth

  auto operator<=>(const CivilDate&) const = default;

  // Year within kMinYear..kMaxYear, month 1..12, day within the month.
  bool isValid() const;
  // The date when valid, else nothing (31 February, month 13, year 0, ...).
  static std::optional<CivilDate> make(int year, int month, int day);
  // From a year and a day of the year (1..365 or 366); nothing when out of range.
  static std::optional<CivilDate> fromYearAndDayOfYear(int year, int dayOfYear);

  int dayOfYear() const;  // 1..366
  // Days since 1 January 1970 (negative before); exact for every valid date.
  long long dayNumber() const;
  static std::optional<CivilDate> fromDayNumber(long long days);
  // Seconds since 1970-01-01 00:00 GMT of the start of the day.
  long long secondsSinceEpoch() const { return dayNumber() * 86400LL; }
  int weekday() const;  // 0 = Sunday .. 6 = Saturday

  // Calendar arithmetic. A month or year step that lands on a day the target month lacks gives
  // its last day (31 January + 1 month = 28/29 February; 29 February 2012 + 1 year = 28 February
  // 2013). Nothing when the date is invalid or the result leaves kMinYear..kMaxYear.
  std::optional<CivilDate> addDays(long long days) const;
  std::optional<CivilDate> addMonths(long long months) const;
  std::optional<CivilDate> addYears(long long years) const;

  // Today in GMT.
  static CivilDate today();
};

// b minus a in whole days (positive when b is later).
inline long long daysBetween(const CivilDate& a, const CivilDate& b) { return b.dayNumber() - a.dayNumber(); }

}  // namespace ld
