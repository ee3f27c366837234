/*
 * Stateless helpers that mostly adapt other parts of the library: random bits become an
 * identifier, year-day numbers pass through DateConversions, and decimal operations that can throw
 * are wrapped so that a DecimalError ends in a fallback value. Failure shows only in the result,
 * as the unchanged input, 0, an empty optional or false.
 */
#include "helperkit/Helperkit.h"

#include <cmath>
#include <cstdio>

#include "helperkit/Random.h"

namespace ld {

std::string Helperkit::UUIDString() {
  // The mask clears the four bits above the lowest twelve and the OR writes 4 there, so the third
  // group begins with 4.
  const std::uint64_t hi = (detail::random64() & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
  // With the top two bits forced to 10, the fourth group begins with 8, 9, A or B.
  const std::uint64_t lo = (detail::random64() & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;  // variant 10
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(hi >> 32),
                static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                static_cast<unsigned>(lo >> 48), static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFULL));
  return buf;
}

Decimal Helperkit::roundedToPlaces(const Decimal& value, int n) {
  try {
    return value.rounded(n, RoundingMode::Plain);
  } catch (const DecimalError&) {
    return value;
  }
}

std::optional<CivilDate> Helperkit::dateFromDecimal(const Decimal& yearDay) {
  return DateConversions::getDTFromDecimal(yearDay);
}

Decimal Helperkit::decimalFromDate(const CivilDate& date) {
  if (!date.isValid()) return Decimal();
  // 31 December 2013 gives 2013 * 1000 + 365 = 2013365; the exponent -3 then makes it 2013.365
  // without passing through a double.
  const auto coef = static_cast<unsigned __int128>(static_cast<unsigned long long>(date.year) * 1000ULL +
                                                   static_cast<unsigned long long>(date.dayOfYear()));
  return Decimal::fromParts(false, coef, -3);
}

double Helperkit::addDaysToYearDay(double yearDay, double days) {
  // The bound also keeps the cast to long long below defined, since NaN, infinity and huge values
  // stop here.
  if (!std::isfinite(days) || std::fabs(days) > 1e7) return 0.0;
  auto d = DateConversions::getDTFromDouble(yearDay);
  if (!d) return 0.0;
  // A plain cast would cut toward zero and turn -1.9 into -1, so floor comes first.
  auto r = d->addDays(static_cast<long long>(std::floor(days)));
  return r ? DateConversions::dateToYearNoOfDays(*r) : 0.0;
}

bool Helperkit::parseBool(std::string_view text, bool& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // The longest accepted word, FALSE, has five characters, so anything longer is refused before a
  // copy is built.
  if (text.size() > 5) return false;
  std::string u;
  for (char c : text) u += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (u == "1" || u == "YES" || u == "TRUE" || u == "Y") {
    out = true;
    return true;
  }
  if (u == "0" || u == "NO" || u == "FALSE" || u == "N") {
    out = false;
    return true;
  }
  return false;
}

int Helperkit::countOccurrences(std::string_view text, std::string_view sought) {
  if (sought.empty()) return 0;
  int n = 0;
  // The search resumes after the whole match, so "aaa" holds "aa" once, not twice.
  for (size_t pos = text.find(sought); pos != std::string_view::npos; pos = text.find(sought, pos + sought.size()))
    ++n;
  return n;
}

bool Helperkit::isLessThan(const Decimal& value, double number) {
  if (std::isnan(number)) return false;
  // An infinity is settled by its sign alone and is not passed to the decimal conversion.
  if (std::isinf(number)) return number > 0;
  try {
    return value < Decimal::fromDouble(number);
  } catch (const DecimalError&) {
    return false;
  }
}

TextAlignment Helperkit::alignment(int code) {
  switch (code) {
    case 2: return TextAlignment::Center;
    case 3: return TextAlignment::Right;
    default: return TextAlignment::Left;
  }
}

}  // namespace ld
