/*
 * Checks the date functions, whose dates are numbers of the form year.day, with the day of the
 * year in three decimals: 2013.032 is 1 February 2013. The groups read parts of a date, count
 * days, step through the calendar and test for leap years. Printed results lose trailing zeros, so
 * an expected 2012.06 means day 60 and 2013.2 means day 200.
 */
#include "engine/functions/tests/FunctionTestSupport.h"

namespace ld::fntest {
namespace {

// 1800.001 acts as "no date": month and day are 0 and the formatted text is empty, as it also is
// for 0. The leap day shifts later dates, so day 60 is 29 February in 2012 but 1 March in 2013.
TEST(DateFunctions, YearMonthDayAndText) {
  runCases({
      {"MonthDD:", {D("2013.032")}, "2"},
      {"DayDD:", {D("2013.032")}, "1"},
      {"MonthDD:", {D("1800.001")}, "0"},
      {"DayDD:", {D("1800.001")}, "0"},
      {"YearDD:", {D("2013.365")}, "2013"},
      {"MonthDD:", {D("2012.060")}, "2"},
      {"DayDD:", {D("2012.060")}, "29"},
      {"DayD:", {N(2013.060)}, "1"},
      {"MonthD:", {N(2012.366)}, "12"},
      {"Year:", {N(2013.2)}, "2013"},
      {"FormatDateDD:SS1:", {D("1800.001"), S("yyyy/MM/dd")}, "''"},
      {"FormatDateDD:SS1:", {D("0"), S("yyyy/MM/dd")}, "''"},
      {"FormatDateDD:SS1:", {D("2012.060"), S("yyyy/MM/dd")}, "'2012/02/29'"},
      {"FormatDateD:S1:", {N(2013.032), S("yyyy/MM/dd")}, "'2013/02/01'"},
  });
}

// Both ends count. From 2012.300 to 2013.100 there are 366 - 300 + 1 = 67 days in 2012 and 100 in
// 2013, together 167. A period that runs backwards gives 0. The plain-number variant differs for
// equal dates, where it answers 0 and not 1.
TEST(DateFunctions, DaysInPeriodAreCountedInclusively) {
  runCases({
      {"DaysinPeriodDD:DD1:", {D("2013.001"), D("2013.365")}, "365"},
      {"DaysinPeriodDD:DD1:", {D("2012.001"), D("2012.366")}, "366"},
      {"DaysinPeriodDD:DD1:", {D("2012.300"), D("2013.100")}, "167"},
      {"DaysinPeriodDD:DD1:", {D("2013.100"), D("2013.100")}, "1"},
      {"DaysinPeriodDD:DD1:", {D("2013.101"), D("2013.100")}, "0"},
      {"DaysinPeriodNN:DD1:", {N(2012.001), D("2012.182")}, "182"},
      {"DaysinPeriodDD:NN1:", {D("2013.182"), N(2013.365)}, "184"},
      {"DaysinPeriodNN:NN1:", {N(1800.001), N(1800.365)}, "365"},  // no test for the no-date value
      {"DaysinPeriodDD:DD1:", {D("2013.400"), D("2014.001")}, "0"},  // no calendar day
      {"DaysinPeriodD:D1:", {N(2013.100), N(2013.100)}, "0"},
      {"DaysinPeriodD:D1:", {N(2013.001), N(2013.365)}, "365"},
  });
}

// Year and month steps keep the day of the month or fall back to the last one: 31 January 2013
// plus one month is 28 February, day 59. Fractions of a step are cut towards zero, so -1.5 months
// is one month back, from 31 March 2012 to 29 February, day 60. Day steps cross the year end using
// its real length, which is 366 days for 2012.
TEST(DateFunctions, CalendarStepsKeepDayOrTakeMonthsLast) {
  runCases({
      {"YearMathDD:DD1:", {D("2012.060"), D("1")}, "2013.059"},
      {"YearMathDD:NN1:", {D("2013.100"), N(-1.9)}, "2012.101"},  // 10 April, one year back
      {"YearMathNN:NN1:", {N(2011.182), N(2)}, "2013.182"},
      {"MonthMathDD:NN1:", {D("2013.031"), N(1)}, "2013.059"},
      {"MonthMathDD:NN1:", {D("2012.031"), N(1)}, "2012.06"},
      {"MonthMathDD:NN1:", {D("2010.200"), N(36)}, "2013.2"},
      {"MonthMathDD:DD1:", {D("2012.091"), D("-1.5")}, "2012.06"},
      {"MonthMathDD:NN1:", {D("2013.400"), N(1)}, "<nil>"},  // no value, not zero
      {"DayMathDD:NN1:", {D("2012.365"), N(2)}, "2013.001"},
      {"DayMathDD:DD1:", {D("2013.001"), D("-1")}, "2012.366"},
      {"DayMathDD:NN1:", {D("2013.001"), N(1.9)}, "2013.002"},
      {"DayMathD:D1:", {N(2012.365), N(2)}, "2013.001"},
      {"MonthMathD:D1:", {N(2013.031), N(1)}, "2013.059"},
      {"YearMathD:D1:", {N(2012.060), N(1)}, "2013.059"},
      {"YearMathDD:NN1:", {D("0"), N(1)}, "0"},
  });
}

// The answers are the numbers 1 and 0, not YES and NO. With two dates, the span 2012.100 to
// 2013.099 counts as leap, but a span inside 2012 does not, and neither does one that runs
// backwards.
TEST(DateFunctions, LeapYears) {
  runCases({
      {"IsLeapDD:", {D("2000")}, "1"},
      {"IsLeapDD:", {D("1900")}, "0"},
      {"IsLeapDD:", {D("2012.100")}, "1"},
      {"IsLeapYearD:", {N(2013)}, "0"},
      {"IsLeapDD:DD1:", {D("2012.100"), D("2013.099")}, "1"},
      {"IsLeapDD:DD1:", {D("2012.001"), D("2012.366")}, "0"},  // within one calendar year
      {"IsLeapDD:DD1:", {D("2013.001"), D("2012.001")}, "0"},
      {"IsLeapDD:DD1:", {D("2011.001"), D("2013.001")}, "1"},
      {"IsLeapD:D1:", {N(2013.001), N(2014.100)}, "0"},
  });
}

}  // namespace
}  // namespace ld::fntest
