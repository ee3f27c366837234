// Calendar dates: a Gregorian calendar with a fixed offset from GMT and a strict
// pattern-based date formatter ("%Y/%m", "%Y-%m-%d", ...).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "helperkit/CivilDate.h"

namespace ld {

class GregorianCalendar {
 public:
  explicit GregorianCalendar(int secondsFromGMT = 0) : offset_(secondsFromGMT) {}

  int secondsFromGMT() const { return offset_; }
  void setSecondsFromGMT(int s) { offset_ = s; }

  static bool isLeapYear(int year);
  static int daysInMonth(int year, int month);  // 0 for a month outside 1..12
  static int daysInYear(int year);
  static bool isValid(const CivilDate& d);
  static int dayOfYear(const CivilDate& d);       // 1-based
  static long long daysFromCivil(const CivilDate& d);  // days since 1970-01-01
  static CivilDate civilFromDays(long long days);
  // Inclusive count of days from `from` to `to` (1 when equal; negative when to < from).
  static long long daysInPeriod(const CivilDate& from, const CivilDate& to);

  // The calendar date of an instant in this calendar's time zone.
  CivilDate dateFromTime(std::chrono::system_clock::time_point t) const;
  CivilDate today() const { return dateFromTime(std::chrono::system_clock::now()); }

 private:
  int offset_;
};

class CalendarDateFormatter {
 public:
  // Directives: %Y four-digit year, %m two-digit month, %d two-digit day, %% a percent sign;
  // every other character stands for itself.
  explicit CalendarDateFormatter(std::string format = "%Y-%m-%d") : format_(std::move(format)) {}

  void setDateFormat(std::string format) { format_ = std::move(format); }
  const std::string& dateFormat() const { return format_; }
  // Natural-language parsing is not offered; the flag is kept for callers that set it.
  void setAllowsNaturalLanguage(bool on) { natural_ = on; }
  bool allowsNaturalLanguage() const { return natural_; }

  std::string stringFromDate(const CivilDate& d) const;
  // Strict: the whole text must follow the format; a missing day reads as 1, a missing month
  // as 1; an impossible date gives nullopt.
  std::optional<CivilDate> dateFromString(std::string_view text) const;

 private:
  std::string format_;
  bool natural_ = false;
};

}  // namespace ld
