// Date operations on year-day numbers (year + day-of-year / 1000; 1800.001 is no date):
// year, month and day, dates as text, days in a period, calendar steps and leap years.
// A number that is no calendar date answers the operation's neutral value.
#include <cmath>
#include <stdexcept>

#include "engine/functions/FunctionSupport.h"
#include "helperkit/CivilDate.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Helperkit.h"

namespace ld {

namespace {

using namespace fnsupport;

constexpr double kNoDate = 1800.001;

// A date that is no calendar day ends the operation with its neutral value.
struct NotADate : std::exception {
  const char* what() const noexcept override { return "not a date"; }
};

CivilDate dateOf(double yearDay) {
  auto d = DateConversions::getDTFromDouble(yearDay);
  if (!d) throw NotADate();
  return *d;
}
CivilDate dateOf(const Decimal& yearDay) {
  auto d = Helperkit::dateFromDecimal(yearDay);
  if (!d) throw NotADate();
  return *d;
}
CivilDate valid(const std::optional<CivilDate>& d) {
  if (!d) throw NotADate();
  return *d;
}
Decimal decimalOf(const CivilDate& d) { return Helperkit::decimalFromDate(d); }
double doubleOf(const CivilDate& d) { return DateConversions::getObjectDateFromDT(d); }

// Runs body; a date that is no calendar day gives the neutral value quietly, any other
// failure of the general kind is logged (when a format is given) and gives it too.
template <class Body, class Neutral>
TaxValuePtr dateGuard(const char* log, Body&& body, Neutral&& neutral) {
  try {
    return body();
  } catch (const NotADate&) {
    return neutral();
  } catch (const std::exception& e) {
    if (log) logFailure(log, e.what());
    return neutral();
  }
}

TaxValuePtr decZero() { return decResult(Decimal()); }
TaxValuePtr plainZero() { return plainResult(0); }

int yearPart(double x) { return scriptmath::wholeNumber(x); }

double monthOf(double x) { return x < 1801 ? 0 : dateOf(x).month; }
double dayOf(double x) { return x < 1801 ? 0 : dateOf(x).day; }

// Days from start to end, both included: 0 when the start is later.
Decimal daysInPeriod(const Decimal& start, const Decimal& end) {
  if (start > end) return Decimal();
  long long t = daysBetween(dateOf(start), dateOf(end));
  if (t > 0) return Decimal(t + 1);
  if (t == 0) return Decimal::one();
  return Decimal();
}

// YES when a year from the start's year up to, not including, the end's year is a leap year.
bool leapInPeriod(const CivilDate& start, const CivilDate& end) {
  if (start > end) return false;
  for (int y = start.year; y < end.year; ++y)
    if (isLeapYear(y)) return true;
  return false;
}

std::string formatDate(double x, const OptText& pattern) {
  if (!(x > kNoDate)) return std::string();
  CivilDate d = dateOf(x);
  return Date::formatCivilDate(d, pattern.value_or(std::string()));
}

}  // namespace

#define LD_FN [](ScriptCallContext&, const Args& a) -> TaxValuePtr

void registerDateFunctions(ScriptFunctionTable& t) {
  reg(t, "YearDD:", LD_FN { return decResult(Decimal(yearPart(num(a, 0)))); });
  reg(t, "YearD:", LD_FN { return plainResult(yearPart(num(a, 0))); });
  reg(t, "Year:", LD_FN { return plainResult(DateConversions::getYearFromDate(num(a, 0))); });
  auto month = LD_FN {
    return dateGuard("Exception thrown at Argument function call of MonthD:%@",
                     [&] { return plainResult(monthOf(num(a, 0))); }, plainZero);
  };
  reg(t, "MonthDD:", month);
  reg(t, "MonthD:", month);
  auto day = LD_FN {
    return dateGuard("Exception thrown at Argument function call of DayD:%@",
                     [&] { return plainResult(dayOf(num(a, 0))); }, plainZero);
  };
  reg(t, "DayDD:", day);
  reg(t, "DayD:", day);

  auto format = LD_FN {
    return dateGuard(nullptr, [&] { return textResult(formatDate(num(a, 0), text(a, 1))); },
                     [] { return textResult(std::string()); });
  };
  reg(t, "FormatDateDD:SS1:", format);
  reg(t, "FormatDateD:S1:", format);

  auto period = [](bool startPlain, bool endPlain) {
    return [startPlain, endPlain](ScriptCallContext&, const Args& a) -> TaxValuePtr {
      return dateGuard("Exception in DaysinPeriodDD.", [&] {
        Decimal s = startPlain ? numDec(a, 0) : dec(a, 0);
        Decimal e = endPlain ? numDec(a, 1) : dec(a, 1);
        return decResult(daysInPeriod(s, e));
      }, decZero);
    };
  };
  reg(t, "DaysinPeriodDD:DD1:", period(false, false));
  reg(t, "DaysinPeriodNN:DD1:", period(true, false));
  reg(t, "DaysinPeriodDD:NN1:", period(false, true));
  reg(t, "DaysinPeriodNN:NN1:", period(true, true));
  reg(t, "DaysinPeriodD:D1:", LD_FN {
    return dateGuard(nullptr, [&] {
      double s = num(a, 0), e = num(a, 1);
      if (s > e) return plainZero();
      long long days = daysBetween(dateOf(s), dateOf(e));
      return plainResult(days > 0 ? static_cast<double>(days + 1) : 0.0);
    }, plainZero);
  });

  // Calendar steps: the count's whole part; a month or year step onto a day the target
  // month lacks gives its last day.
  auto dayMath = [](bool plainCount) {
    return [plainCount](ScriptCallContext&, const Args& a) -> TaxValuePtr {
      return dateGuard("Exception thrown in DayMathD:%@", [&] {
        Decimal count = plainCount ? numDec(a, 1) : dec(a, 1);
        long long n = count.rounded(0, RoundingMode::TowardZero).toInt64();
        return decResult(decimalOf(valid(dateOf(dec(a, 0)).addDays(n))));
      }, decZero);
    };
  };
  reg(t, "DayMathDD:DD1:", dayMath(false));
  reg(t, "DayMathDD:NN1:", dayMath(true));
  auto monthMath = [](bool plainCount) {
    return [plainCount](ScriptCallContext&, const Args& a) -> TaxValuePtr {
      return dateGuard("Exception thrown in MonthMathDD:%@", [&] {
        Decimal count = plainCount ? numDec(a, 1) : dec(a, 1);
        long long n = count.rounded(0, RoundingMode::TowardZero).toInt64();
        return decResult(decimalOf(valid(dateOf(dec(a, 0)).addMonths(n))));
      }, [] { return TaxValue::initNil(); });
    };
  };
  reg(t, "MonthMathDD:DD1:", monthMath(false));
  reg(t, "MonthMathDD:NN1:", monthMath(true));
  auto yearMath = [](bool plainDate) {
    return [plainDate](ScriptCallContext&, const Args& a) -> TaxValuePtr {
      return dateGuard("Exception thrown in YearMathDD:%@", [&] {
        Decimal date = plainDate ? numDec(a, 0) : dec(a, 0);
        return decResult(decimalOf(valid(dateOf(date).addYears(whole(a, 1)))));
      }, decZero);
    };
  };
  reg(t, "YearMathDD:NN1:", yearMath(false));
  reg(t, "YearMathDD:DD1:", yearMath(false));
  reg(t, "YearMathNN:NN1:", yearMath(true));
  reg(t, "DayMathD:D1:", LD_FN {
    return dateGuard("Exception thrown in DayMathD:%@",
                     [&] { return plainResult(Helperkit::addDaysToYearDay(num(a, 0), num(a, 1))); }, plainZero);
  });
  reg(t, "MonthMathD:D1:", LD_FN {
    return dateGuard("Exception thrown in DayMathD:%@",
                     [&] { return plainResult(doubleOf(valid(dateOf(num(a, 0)).addMonths(whole(a, 1))))); },
                     plainZero);
  });
  reg(t, "YearMathD:D1:", LD_FN {
    return dateGuard("Exception thrown in YearMathD:%@",
                     [&] { return plainResult(doubleOf(valid(dateOf(num(a, 0)).addYears(whole(a, 1))))); },
                     plainZero);
  });

  // Leap years: of the whole part of a number, and within a period.
  auto isLeap = LD_FN { return decResult(Decimal(isLeapYear(yearPart(num(a, 0))) ? 1 : 0)); };
  for (const char* sel : {"IsLeapDD:", "IsLeapYearDD:", "IsLeapD:", "IsLeapYearD:"}) reg(t, sel, isLeap);
  reg(t, "IsLeapDD:DD1:", LD_FN {
    return dateGuard("Exception thrown in IsLeapD:%@", [&] {
      return decResult(Decimal(leapInPeriod(dateOf(dec(a, 0)), dateOf(dec(a, 1))) ? 1 : 0));
    }, decZero);
  });
  reg(t, "IsLeapD:D1:", LD_FN {
    return dateGuard("Exception thrown in IsLeapD:%@", [&] {
      return plainResult(leapInPeriod(dateOf(num(a, 0)), dateOf(num(a, 1))) ? 1 : 0);
    }, plainZero);
  });
}

#undef LD_FN

}  // namespace ld
