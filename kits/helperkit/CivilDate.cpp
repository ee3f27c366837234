/*
 * Converts between calendar dates and a count of days from 1 January 1970, and builds the date
 * arithmetic on that count. Day steps go through the day number, while month and year steps work
 * on a count of months and then shorten the day to fit. Range checks come before the arithmetic,
 * so large arguments give no date instead of overflowing.
 */
#include "helperkit/CivilDate.h"

#include <chrono>

namespace ld {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(long long y, int m, int d) {
  // Years are counted from March, which puts the leap day last. For 1 January 1970, y becomes
  // 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, long long& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  // Takes out the leap days counted so far, so that dividing by 365 cannot run into the next year.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months since March: 0 is March, while 10 and 11 are January and February of the following
  // calendar year, hence the correction to y below.
  const long long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y += m <= 2;
}

constexpr long long kMinDay = -719162;   // 0001-01-01
constexpr long long kMaxDay = 2932896;   // 9999-12-31

}  // namespace

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInYear(int y) { return isLeapYear(y) ? 366 : 365; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

bool CivilDate::isValid() const {
  return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

std::optional<CivilDate> CivilDate::make(int y, int m, int d) {
  CivilDate c{y, m, d};
  if (!c.isValid()) return std::nullopt;
  return c;
}

std::optional<CivilDate> CivilDate::fromYearAndDayOfYear(int y, int doy) {
  if (y < kMinYear || y > kMaxYear || doy < 1 || doy > daysInYear(y)) return std::nullopt;
  // Day 60 gives 29 February in 2012 but 1 March in 2013.
  return fromDayNumber(daysFromCivil(y, 1, 1) + doy - 1);
}

int CivilDate::dayOfYear() const {
  return static_cast<int>(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1)) + 1;
}

long long CivilDate::dayNumber() const { return daysFromCivil(year, month, day); }

std::optional<CivilDate> CivilDate::fromDayNumber(long long days) {
  if (days < kMinDay || days > kMaxDay) return std::nullopt;
  long long y = 0;
  int m = 0;
  int d = 0;
  civilFromDays(days, y, m, d);
  return CivilDate{static_cast<int>(y), m, d};
}

int CivilDate::weekday() const {
  const long long z = dayNumber();
  // Day 0 was a Thursday, hence + 4. The second branch keeps the remainder from spoiling earlier
  // days: -5 gives 0 + 6, a Saturday.
  return static_cast<int>(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6);
}

std::optional<CivilDate> CivilDate::addDays(long long days) const {
  // No valid step is longer than the whole range, so this bound also keeps the sum below from
  // overflowing.
  if (!isValid() || days > kMaxDay - kMinDay || days < kMinDay - kMaxDay) return std::nullopt;
  return fromDayNumber(dayNumber() + days);
}

std::optional<CivilDate> CivilDate::addMonths(long long months) const {
  if (!isValid() || months > 12LL * kMaxYear || months < -12LL * kMaxYear) return std::nullopt;
  // Months since January of year 0. For 31 January 2012 plus one month this is 24145, giving year
  // 2012, m0 = 1, and the day cut to 29.
  const long long total = static_cast<long long>(year) * 12 + (month - 1) + months;
  long long y = total / 12;
  long long m0 = total % 12;
  // The remainder of a negative total is negative, so a year is borrowed.
  if (m0 < 0) { m0 += 12; --y; }
  if (y < kMinYear || y > kMaxYear) return std::nullopt;
  const int ny = static_cast<int>(y);
  const int nm = static_cast<int>(m0) + 1;
  const int dim = daysInMonth(ny, nm);
  return CivilDate{ny, nm, day > dim ? dim : day};
}

std::optional<CivilDate> CivilDate::addYears(long long years) const {
  // Must precede the multiplication by 12, which could overflow.
  if (years > kMaxYear || years < -kMaxYear) return std::nullopt;
  return addMonths(years * 12);
}

CivilDate CivilDate::today() {
  using namespace std::chrono;
  const long long days = duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
  auto c = fromDayNumber(days);
  return c ? *c : CivilDate{};
}

}  // namespace ld
