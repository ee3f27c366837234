/*
 * Does calendar arithmetic on plain year, month and day values, and formats or parses them by a
 * pattern. Instants become dates by way of a day count from 1970-01-01, and that same count gives
 * the length of periods. The parser checks its result against the calendar, so both directions
 * share one set of month and leap-year rules.
 */
#include "foundation/DateFormatter.h"

#include <cstdio>

namespace ld {

bool GregorianCalendar::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int GregorianCalendar::daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Keeps the table index in bounds; the 0 also makes no day valid in such a month.
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

int GregorianCalendar::daysInYear(int y) { return isLeapYear(y) ? 366 : 365; }

bool GregorianCalendar::isValid(const CivilDate& d) {
  return d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= daysInMonth(d.year, d.month);
}

int GregorianCalendar::dayOfYear(const CivilDate& d) {
  int n = d.day;
  // For 2024-03-01 this adds 31 and 29 to 1, giving 61.
  for (int m = 1; m < d.month; ++m) n += daysInMonth(d.year, m);
  return n;
}

long long GregorianCalendar::daysFromCivil(const CivilDate& d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day comes last.
  long long y = d.year - (d.month <= 2 ? 1 : 0);
  // Subtracting 399 makes the division round down for negative years: -1 falls in era -1 with yoe
  // 399.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long mp = (d.month + 9) % 12;
  // Gives the days before month mp, with March as 0: April (1) gives 155 / 5 = 31.
  long long doy = (153 * mp + 2) / 5 + d.day - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. For 1970-01-01, era 4 and doe 135080 sum to 719468, so
  // the result is 0.
  return era * 146097 + doe - 719468;
}

CivilDate GregorianCalendar::civilFromDays(long long z) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  // Taking out the leap days leaves years of 365 days. The last term matters only on day 146096,
  // the final one of an era, which would otherwise give year 400 instead of 399.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  long long d = doy - (153 * mp + 2) / 5 + 1;
  long long m = mp < 10 ? mp + 3 : mp - 9;
  return CivilDate{static_cast<int>(y + (m <= 2 ? 1 : 0)), static_cast<int>(m), static_cast<int>(d)};
}

long long GregorianCalendar::daysInPeriod(const CivilDate& from, const CivilDate& to) {
  long long diff = daysFromCivil(to) - daysFromCivil(from);
  // The count includes both ends and is never 0: equal dates give 1, and one day back gives -2.
  return diff >= 0 ? diff + 1 : diff - 1;
}

CivilDate GregorianCalendar::dateFromTime(std::chrono::system_clock::time_point t) const {
  using namespace std::chrono;
  long long secs = duration_cast<seconds>(t.time_since_epoch()).count() + offset_;
  // Rounds down before 1970 as well: -1 second gives day -1, which is 1969-12-31.
  long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  return civilFromDays(days);
}

std::string CalendarDateFormatter::stringFromDate(const CivilDate& d) const {
  std::string out;
  char buf[16];
  for (std::size_t i = 0; i < format_.size(); ++i) {
    char c = format_[i];
    if (c != '%' || i + 1 >= format_.size()) {
      out += c;
      continue;
    }
    char f = format_[++i];
    switch (f) {
      case 'Y': std::snprintf(buf, sizeof buf, "%04d", d.year); out += buf; break;
      case 'm': std::snprintf(buf, sizeof buf, "%02d", d.month); out += buf; break;
      case 'd': std::snprintf(buf, sizeof buf, "%02d", d.day); out += buf; break;
      case '%': out += '%'; break;
      // An unknown directive is written out unchanged, and dateFromString expects the same two
      // characters.
      default: out += '%'; out += f;
    }
  }
  return out;
}

std::optional<CivilDate> CalendarDateFormatter::dateFromString(std::string_view text) const {
  CivilDate d{1970, 1, 1};
  bool haveYear = false;
  std::size_t p = 0;
  // Takes from one to maxDigits digits, so "2024-3-5" also matches "%Y-%m-%d".
  auto readNumber = [&](std::size_t maxDigits, int& out) {
    std::size_t start = p;
    int v = 0;
    while (p < text.size() && p - start < maxDigits && text[p] >= '0' && text[p] <= '9') v = v * 10 + (text[p++] - '0');
    if (p == start) return false;
    out = v;
    return true;
  };
  for (std::size_t i = 0; i < format_.size(); ++i) {
    char c = format_[i];
    if (c == '%' && i + 1 < format_.size()) {
      char f = format_[++i];
      bool ok = true;
      switch (f) {
        case 'Y': ok = readNumber(4, d.year); haveYear = ok; break;
        case 'm': ok = readNumber(2, d.month); break;
        case 'd': ok = readNumber(2, d.day); break;
        case '%': ok = p < text.size() && text[p++] == '%'; break;
        default: ok = p + 1 < text.size() && text[p] == '%' && text[p + 1] == f; p += 2;
      }
      if (!ok) return std::nullopt;
    } else {
      if (p >= text.size() || text[p] != c) return std::nullopt;
      ++p;
    }
  }
  // Rejects leftover text, a format without a year, and dates such as 2023-02-29.
  if (p != text.size() || !haveYear || !GregorianCalendar::isValid(d)) return std::nullopt;
  return d;
}

}  // namespace ld
