/*
 * Converts dates between year-day numbers, slash or digit texts and CivilDate, and formats them by
 * pattern in English or French. CivilDate is the meeting point: each input is first turned into an
 * optional date, and each output is produced from a valid one. Input that is no date does not
 * throw; it ends as no value, 0, 0.0 or an empty text, depending on the return type. The formatter
 * walks its pattern once, treating each run of the same letter as one field.
 */
#include "helperkit/DateConversions.h"

#include <cmath>
#include <cstdio>

namespace ld {

namespace {

// Width is a minimum, so longer numbers are not cut. The sign goes before the zeros: -5 at width 3
// gives -005.
std::string pad(long long v, int width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool allDigits(std::string_view s) {
  // An empty part is refused here, which is how a text such as 2013//5 fails.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Expects digits only and does not watch for overflow; the caller limits each part to four digits.
int toInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// The month tables are indexed by month - 1, the day tables by weekday(), where 0 is Sunday.
const char* const kMonthsEn[] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsEnShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthsFr[] = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                                 "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
const char* const kMonthsFrShort[] = {"janv.", "févr.", "mars", "avr.", "mai",  "juin",
                                      "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
const char* const kDaysEn[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDaysEnShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kDaysFr[] = {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"};
const char* const kDaysFrShort[] = {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."};

// First character (UTF-8) of a name, for the narrow forms.
std::string firstChar(const char* s) {
  std::string out;
  const unsigned char b = static_cast<unsigned char>(s[0]);
  // The lead byte tells how many bytes the character takes, so an accented letter is not split.
  // The loop also stops at the terminator.
  size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
  for (size_t i = 0; i < len && s[i]; ++i) out += s[i];
  return out;
}

}  // namespace

// The limit lies half a day above 1800.001, which absorbs rounding while 1800.002 still counts as
// a date. The negated comparison makes NaN a "no date" too.
bool DateConversions::isNoDate(double x) { return !(x > 1800.0015); }

std::optional<CivilDate> DateConversions::getDTFromDouble(double x) {
  // The finiteness test is needed because NaN would pass both range comparisons. The range keeps
  // the casts below within int.
  if (!std::isfinite(x) || x < CivilDate::kMinYear || x >= CivilDate::kMaxYear + 1) return std::nullopt;
  const double y = std::floor(x);
  // The fraction of a double is seldom exact, so it is rounded: truncating a value just under 1
  // would turn 1 January into day 0. 2013.000 and 2013.366 both give nothing, as 2013 has days 1
  // to 365.
  const long doy = std::lround((x - y) * 1000.0);
  return CivilDate::fromYearAndDayOfYear(static_cast<int>(y), static_cast<int>(doy));
}

std::optional<CivilDate> DateConversions::getDTFromDecimal(const Decimal& x) {
  try {
    // Checked before the conversions to integers, so only values with a year in 1..9999 reach
    // them.
    if (x < Decimal(CivilDate::kMinYear) || x >= Decimal(CivilDate::kMaxYear + 1)) return std::nullopt;
    const Decimal y = x.rounded(0, RoundingMode::Down);
    const Decimal doy = ((x - y) * Decimal(1000)).rounded(0, RoundingMode::Plain);
    return CivilDate::fromYearAndDayOfYear(static_cast<int>(y.toInt64()), static_cast<int>(doy.toInt64()));
  } catch (const DecimalError&) {
    // A failure in the decimal arithmetic is reported like any other value that is no date.
    return std::nullopt;
  }
}

double DateConversions::getObjectDateFromDT(const CivilDate& d) { return dateToYearNoOfDays(d); }

int DateConversions::getYearFromDate(double x) {
  auto d = getDTFromDouble(x);
  // 0 cannot be confused with a real year, since valid years start at 1.
  return d ? d->year : 0;
}

double DateConversions::todayYearNoOfDays() { return dateToYearNoOfDays(CivilDate::today()); }

std::string DateConversions::julianDateStr() { return dateTimeToYYYYNoOfDaysString(CivilDate::today()); }

double DateConversions::dateToYearNoOfDays(const CivilDate& d) {
  // 0.0 lies below the limit in isNoDate, so an invalid date reads back as "no date".
  if (!d.isValid()) return 0.0;
  // Dividing the whole count by 1000 gives the double nearest to the exact year-day value.
  return static_cast<double>(static_cast<long long>(d.year) * 1000 + d.dayOfYear()) / 1000.0;
}

std::string DateConversions::toYYYYMMDDString(const CivilDate& d) {
  if (!d.isValid()) return {};
  return pad(d.year, 4) + "/" + pad(d.month, 2) + "/" + pad(d.day, 2);
}

std::string DateConversions::toYYYYMMDDDigits(const CivilDate& d) {
  if (!d.isValid()) return {};
  return pad(d.year, 4) + pad(d.month, 2) + pad(d.day, 2);
}

std::optional<CivilDate> DateConversions::yearNoOfDaysToDate(double x) { return getDTFromDouble(x); }

std::string DateConversions::dateTimeToYYYYNoOfDaysString(const CivilDate& d) {
  if (!d.isValid()) return {};
  // The day needs all three digits: day 10 must read .010, because .10 would stand for day 100.
  return std::to_string(d.year) + "." + pad(d.dayOfYear(), 3);
}

std::string DateConversions::yearNoOfDaysToYYYYMMDD(double x) {
  auto d = getDTFromDouble(x);
  return d ? toYYYYMMDDString(*d) : std::string();
}

std::string DateConversions::yearNoOfDaysToYYYYMMDD(const Decimal& x) {
  auto d = getDTFromDecimal(x);
  return d ? toYYYYMMDDString(*d) : std::string();
}

// Accepts 20130205 as well as 2013/2/5, both giving 2013.036 (31 days of January plus 5). Blanks
// and tabs around the text are ignored.
double DateConversions::yearMMDDToYearNoOfDays(std::string_view text) {
  const std::string_view s = trimBlanks(text);
  std::string_view ys, ms, ds;
  const size_t a = s.find('/');
  if (a == std::string_view::npos) {
    if (s.size() != 8 || !allDigits(s)) return 0.0;
    ys = s.substr(0, 4);
    ms = s.substr(4, 2);
    ds = s.substr(6, 2);
  } else {
    const size_t b = s.find('/', a + 1);
    // Exactly two slashes are required; a third one makes the text no date.
    if (b == std::string_view::npos || s.find('/', b + 1) != std::string_view::npos) return 0.0;
    ys = s.substr(0, a);
    ms = s.substr(a + 1, b - a - 1);
    ds = s.substr(b + 1);
  }
  // The length limits also keep toInt within range.
  if (!allDigits(ys) || !allDigits(ms) || !allDigits(ds) || ys.size() > 4 || ms.size() > 2 || ds.size() > 2)
    return 0.0;
  // make() refuses days that do not exist, such as 2013/02/30, and year 0.
  auto d = CivilDate::make(toInt(ys), toInt(ms), toInt(ds));
  return d ? dateToYearNoOfDays(*d) : 0.0;
}

std::optional<CivilDate> DateConversions::dateFromYearMonthDay(int y, int m, int d) {
  return CivilDate::make(y, m, d);
}

std::string Date::formatDate(double yearDay, std::string_view pattern, bool french) {
  auto d = DateConversions::getDTFromDouble(yearDay);
  return d ? formatCivilDate(*d, pattern, french) : std::string();
}

std::string Date::formatDate(const Decimal& yearDay, std::string_view pattern, bool french) {
  auto d = DateConversions::getDTFromDecimal(yearDay);
  return d ? formatCivilDate(*d, pattern, french) : std::string();
}

// With "d MMMM yyyy", 5 February 2013 becomes "5 February 2013", or "5 février 2013" in French.
std::string Date::formatCivilDate(const CivilDate& d, std::string_view p, bool french) {
  if (!d.isValid()) return {};
  std::string out;
  size_t i = 0;
  while (i < p.size()) {
    const char c = p[i];
    if (c == '\'') {
      // Two quotes in a row stand for one apostrophe, both here and inside quoted text, so
      // 'o''clock' prints o'clock.
      if (i + 1 < p.size() && p[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      size_t j = i + 1;
      while (j < p.size()) {
        if (p[j] == '\'') {
          if (j + 1 < p.size() && p[j + 1] == '\'') {
            out += '\'';
            j += 2;
            continue;
          }
          break;
        }
        out += p[j++];
      }
      // Steps past the closing quote. If there is none, the rest of the pattern has been taken as
      // literal text.
      i = j < p.size() ? j + 1 : j;
      continue;
    }
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      out += c;
      ++i;
      continue;
    }
    size_t j = i;
    while (j < p.size() && p[j] == c) ++j;
    // The run length selects the form: for February, M gives 2, MM 02, MMM Feb, MMMM February and
    // MMMMM F.
    const int n = static_cast<int>(j - i);
    i = j;
    switch (c) {
      case 'y':
      case 'Y':
      case 'u':
        // Only a run of exactly two shortens the year, 2013 to 13; other lengths print it in full,
        // padded to at least n digits.
        out += n == 2 ? pad(d.year % 100, 2) : pad(d.year, n);
        break;
      case 'M':
      case 'L':
        if (n <= 2) out += pad(d.month, n);
        else if (n == 3) out += (french ? kMonthsFrShort : kMonthsEnShort)[d.month - 1];
        else if (n == 4) out += (french ? kMonthsFr : kMonthsEn)[d.month - 1];
        else out += firstChar((french ? kMonthsFr : kMonthsEn)[d.month - 1]);
        break;
      case 'd':
        out += pad(d.day, n);
        break;
      case 'D':
        out += pad(d.dayOfYear(), n);
        break;
      case 'E':
        if (n <= 3) out += (french ? kDaysFrShort : kDaysEnShort)[d.weekday()];
        else if (n == 4) out += (french ? kDaysFr : kDaysEn)[d.weekday()];
        else out += firstChar((french ? kDaysFr : kDaysEn)[d.weekday()]);
        break;
      case 'H':
      case 'K':
      case 'm':
      case 's':
      case 'S':
        // A CivilDate has no time of day, so time fields show midnight: 0 here, 12 on the
        // twelve-hour clock and 24 where hours run from 1 to 24.
        out += pad(0, n);
        break;
      case 'h':
        out += pad(12, n);
        break;
      case 'k':
        out += pad(24, n);
        break;
      case 'a':
        out += "AM";
        break;
      case 'G':
        // Valid years start at 1, so no other era can occur.
        out += "AD";
        break;
      default:
        // Letters without a meaning here are copied as they stand, the whole run at once.
        out.append(static_cast<size_t>(n), c);
        break;
    }
  }
  return out;
}

}  // namespace ld
