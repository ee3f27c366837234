/*
 * Tests the date side of the helper library: year-day numbers, their texts, calendar arithmetic
 * and date patterns. A year-day number holds the year before the point and the day of the year as
 * thousandths after it, so 2013.365 is 31 December 2013. Most tests walk a table of cases and
 * print the failing input. The tests share no changing state, and apart from the one for today's
 * date their results don't depend on the clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "helperkit/Helperkit.h"

namespace ld {
namespace {

struct YearDayCase {
  const char* text;  // the year-day number as written in a script
  int year, month, day;
};

// Pairs chosen around leap years: day 60 is 29 February in 2012 (31 + 29) but 1 March in 2013 (31
// + 28 + 1). The rows also cover both ends of the year range, 1 and 9999.
const YearDayCase kRoundTrips[] = {
    {"2013.001", 2013, 1, 1},  {"2012.060", 2012, 2, 29}, {"2013.060", 2013, 3, 1},
    {"2013.365", 2013, 12, 31}, {"2012.366", 2012, 12, 31}, {"2000.060", 2000, 2, 29},
    {"2013.091", 2013, 4, 1},  {"1800.001", 1800, 1, 1},  {"2013.032", 2013, 2, 1},
    {"1.001", 1, 1, 1},        {"9999.365", 9999, 12, 31},
};

TEST(DateConversions, YearDayRoundTripsAsDoubleAndDecimal) {
  for (const auto& c : kRoundTrips) {
    const CivilDate expected{c.year, c.month, c.day};
    // The text is the common source for the double and the decimal. The doubles are compared
    // exactly, so a conversion has to produce the same double as parsing the written number, not
    // just a close one.
    const double asDouble = std::stod(c.text);
    const Decimal asDecimal = Decimal::parse(c.text);

    auto fromDouble = DateConversions::getDTFromDouble(asDouble);
    // ASSERT stops the test here, because the next line reads the optional's value.
    ASSERT_TRUE(fromDouble) << c.text;
    EXPECT_EQ(*fromDouble, expected) << c.text;
    EXPECT_EQ(DateConversions::getObjectDateFromDT(expected), asDouble) << c.text;
    EXPECT_EQ(DateConversions::dateToYearNoOfDays(expected), asDouble) << c.text;
    // The day is written with three digits but the year without padding, as the row "1.001" shows.
    EXPECT_EQ(DateConversions::dateTimeToYYYYNoOfDaysString(expected), c.text);
    EXPECT_EQ(DateConversions::getYearFromDate(asDouble), c.year);

    auto fromDecimal = Helperkit::dateFromDecimal(asDecimal);
    ASSERT_TRUE(fromDecimal) << c.text;
    EXPECT_EQ(*fromDecimal, expected) << c.text;
    EXPECT_EQ(Helperkit::decimalFromDate(expected), asDecimal) << c.text;
  }
}

TEST(DateConversions, NumbersThatAreNoDate) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 2013 and 1900 have no day 366, 2013.000 has no day at all, and 0.001 falls in year zero. Each
  // reader has its own answer for such a number: an empty optional, an empty text or 0.
  for (double x : {2013.366, 1900.366, 2013.000, 2013.9999, 0.0, 0.001, -5.001, 1e9, nan, inf, -inf}) {
    EXPECT_FALSE(DateConversions::getDTFromDouble(x)) << x;
    EXPECT_EQ(DateConversions::yearNoOfDaysToYYYYMMDD(x), "") << x;
    EXPECT_EQ(DateConversions::getYearFromDate(x), 0) << x;
    EXPECT_EQ(Date::formatDate(x, "yyyyMMdd"), "") << x;
  }
  // "2013.0004" is no whole number of thousandths and must be refused, not rounded to a day.
  // "99999.001" has a year beyond 9999.
  for (const char* t : {"2013.366", "2013", "0", "-2013.001", "99999.001", "1e100", "2013.0004"})
    EXPECT_FALSE(Helperkit::dateFromDecimal(Decimal::parse(t))) << t;
  // The opposite direction: a civil date that does not exist gives zero or the empty text.
  EXPECT_EQ(Helperkit::decimalFromDate(CivilDate{2013, 2, 30}), Decimal());
  EXPECT_EQ(DateConversions::dateToYearNoOfDays(CivilDate{2013, 13, 1}), 0.0);
  EXPECT_EQ(DateConversions::toYYYYMMDDString(CivilDate{0, 1, 1}), "");
}

TEST(DateConversions, NoDateValues) {
  // 1800.001 converts to a real date in the round-trip table, yet isNoDate counts it as "no date",
  // along with 0 and NaN. The day after it is an ordinary date again.
  EXPECT_TRUE(DateConversions::isNoDate(1800.001));
  EXPECT_TRUE(DateConversions::isNoDate(0.0));
  EXPECT_TRUE(DateConversions::isNoDate(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(DateConversions::isNoDate(1800.002));
  EXPECT_FALSE(DateConversions::isNoDate(2013.001));
}

TEST(DateConversions, Texts) {
  EXPECT_EQ(DateConversions::yearNoOfDaysToYYYYMMDD(2013.365), "2013/12/31");
  EXPECT_EQ(DateConversions::yearNoOfDaysToYYYYMMDD(Decimal::parse("2012.060")), "2012/02/29");
  EXPECT_EQ(DateConversions::toYYYYMMDDString(CivilDate{2013, 4, 1}), "2013/04/01");
  EXPECT_EQ(DateConversions::toYYYYMMDDDigits(CivilDate{2013, 4, 1}), "20130401");

  // Accepted forms are year/month/day, where month and day may have one digit, and exactly eight
  // digits; blanks around the text are ignored. Anything else, including a day the month lacks,
  // gives 0.0.
  struct Case {
    const char* text;
    double expected;
  } const cases[] = {
      {"2013/04/01", 2013.091}, {"20130401", 2013.091}, {"2013/4/1", 2013.091}, {" 2012/12/31 ", 2012.366},
      {"2012/02/29", 2012.060}, {"2013/02/29", 0.0},     {"2013/02/31", 0.0},     {"2013/13/01", 0.0},
      {"2013/00/10", 0.0},      {"2013//01", 0.0},       {"2013/01/01/01", 0.0},  {"abc", 0.0},
      {"2013-04-01", 0.0},      {"201304011", 0.0},      {"", 0.0},               {"0000/01/01", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(DateConversions::yearMMDDToYearNoOfDays(c.text), c.expected) << c.text;

  EXPECT_EQ(DateConversions::dateFromYearMonthDay(2011, 1, 1), (CivilDate{2011, 1, 1}));
  EXPECT_FALSE(DateConversions::dateFromYearMonthDay(2014, 2, 29));
  // The months from January to September 2014 have 273 days, so 31 October is day 304.
  EXPECT_EQ(DateConversions::dateToYearNoOfDays(*DateConversions::dateFromYearMonthDay(2014, 10, 31)),
            2014.304);
}

TEST(DateConversions, TodayAsJulianText) {
  const std::string j = DateConversions::julianDateStr();
  // The day of the year must keep its leading zeros, hence exactly three digits after the point.
  ASSERT_TRUE(std::regex_match(j, std::regex("[0-9]{4}\\.[0-9]{3}"))) << j;
  EXPECT_TRUE(DateConversions::getDTFromDouble(std::stod(j)));
  // Today's value changes with the clock, so a lower bound is tested instead of a fixed number.
  EXPECT_GT(DateConversions::todayYearNoOfDays(), 2013.0);
}

TEST(CivilDate, DayCountsAcrossYears) {
  struct Case {
    CivilDate a, b;
    // Counts from a to b without b's own day, so 1 January to 31 December 2013 is 364, and the
    // result is negative when b is earlier. For 1800 to 2013 it is 213 × 365 = 77745 plus 52 leap
    // days, 1800 and 1900 having none, which makes 77797.
    long long days;
  } const cases[] = {
      {{2013, 1, 1}, {2013, 12, 31}, 364},  {{2012, 1, 1}, {2013, 1, 1}, 366},
      {{2013, 1, 1}, {2014, 1, 1}, 365},    {{1999, 12, 31}, {2000, 3, 1}, 61},
      {{1900, 2, 28}, {1900, 3, 1}, 1},     {{2000, 2, 28}, {2000, 3, 1}, 2},
      {{1800, 1, 1}, {2013, 1, 1}, 77797},  {{2013, 3, 10}, {2013, 3, 11}, 1},  // no DST in GMT
      {{2013, 12, 31}, {2013, 1, 1}, -364},
  };
  for (const auto& c : cases) EXPECT_EQ(daysBetween(c.a, c.b), c.days) << c.a.year << "-" << c.b.year;
  EXPECT_EQ((CivilDate{1970, 1, 1}).dayNumber(), 0);
  EXPECT_EQ((CivilDate{1970, 1, 2}).secondsSinceEpoch(), 86400);
}

// A month or year step that lands on a missing day moves back to the last day of that month: 31
// January 2013 plus one month is 28 February. Steps also cross years backwards, as January 2013
// less 13 months is December 2011.
TEST(CivilDate, CalendarArithmetic) {
  struct Case {
    CivilDate from;
    char unit;
    long long count;
    CivilDate to;
  } const cases[] = {
      {{2012, 12, 30}, 'd', 2, {2013, 1, 1}},     {{2013, 1, 1}, 'd', -1, {2012, 12, 31}},
      {{2012, 2, 28}, 'd', 1, {2012, 2, 29}},     {{2013, 1, 31}, 'm', 1, {2013, 2, 28}},
      {{2012, 1, 31}, 'm', 1, {2012, 2, 29}},     {{2013, 3, 31}, 'm', -1, {2013, 2, 28}},
      {{2010, 7, 19}, 'm', 36, {2013, 7, 19}},    {{2013, 1, 15}, 'm', -13, {2011, 12, 15}},
      {{2012, 2, 29}, 'y', 1, {2013, 2, 28}},     {{2012, 2, 29}, 'y', 4, {2016, 2, 29}},
      {{2013, 4, 10}, 'y', -1, {2012, 4, 10}},
  };
  for (const auto& c : cases) {
    // Units other than 'd' and 'm' are taken as years, so a new unit in the table needs its own
    // branch.
    auto r = c.unit == 'd' ? c.from.addDays(c.count) : c.unit == 'm' ? c.from.addMonths(c.count) : c.from.addYears(c.count);
    ASSERT_TRUE(r) << c.unit << c.count;
    EXPECT_EQ(*r, c.to) << c.from.year << "/" << c.from.month << "/" << c.from.day << " " << c.unit << c.count;
  }
  // Results outside the years 1 to 9999 come back empty, as does a step from a date that does not
  // exist.
  EXPECT_FALSE((CivilDate{9999, 12, 31}).addDays(1));
  EXPECT_FALSE((CivilDate{1, 1, 1}).addMonths(-1));
  // The low 32 bits of this count are zero, so cutting it to an int would add no years and wrongly
  // return the starting date.
  EXPECT_FALSE((CivilDate{2013, 1, 1}).addYears(1LL << 40));
  EXPECT_FALSE((CivilDate{2013, 2, 30}).addDays(1));
  // The largest count would overflow if it were added to a day number without a range check.
  EXPECT_FALSE((CivilDate{2013, 1, 1}).addDays(std::numeric_limits<long long>::max()));
}

TEST(CivilDate, LeapYearsAndWeekdays) {
  EXPECT_TRUE(isLeapYear(2000));
  EXPECT_TRUE(isLeapYear(2012));
  EXPECT_FALSE(isLeapYear(1900));
  EXPECT_FALSE(isLeapYear(2013));
  EXPECT_EQ(daysInMonth(2012, 2), 29);
  EXPECT_EQ(daysInMonth(2013, 2), 28);
  EXPECT_EQ(daysInMonth(2013, 13), 0);
  // Thursday is 4 and Saturday is 6, so the count has Monday as 1. The 1969 case checks a date
  // before the epoch, whose day number is negative.
  EXPECT_EQ((CivilDate{1970, 1, 1}).weekday(), 4);
  EXPECT_EQ((CivilDate{1969, 12, 31}).weekday(), 3);
  EXPECT_EQ((CivilDate{2013, 12, 31}).weekday(), 2);
  EXPECT_EQ((CivilDate{2000, 1, 1}).weekday(), 6);
  EXPECT_EQ((CivilDate{2012, 12, 31}).dayOfYear(), 366);
}

// Text between single quotes is copied literally and a doubled quote stands for one quote. A
// single y gives the full year but yy its last two digits, DDD is the day of the year with three
// digits, and time letters give zeros. French month names are expected as UTF-8 bytes.
TEST(Date, FormatPatterns) {
  struct Case {
    double date;
    const char* pattern;
    bool french;
    const char* expected;
  } const cases[] = {
      {2013.365, "yyyyMMdd", false, "20131231"},
      {2012.060, "yyyy/MM/dd", false, "2012/02/29"},
      {2013.032, "yyyy/MM/dd", false, "2013/02/01"},
      {2013.032, "d MMMM yyyy", false, "1 February 2013"},
      {2013.032, "d MMMM yyyy", true, "1 f\xC3\xA9vrier 2013"},
      {2013.032, "EEE dd MMM yy", false, "Fri 01 Feb 13"},
      {2013.032, "EEEE", true, "vendredi"},
      {2013.032, "'Year' yyyy, DDD", false, "Year 2013, 032"},
      {2013.032, "yyyy-MM-dd'T'HH:mm:ss", false, "2013-02-01T00:00:00"},
      {2013.032, "''yy''", false, "'13'"},
      {2013.032, "M/d/y", false, "2/1/2013"},
  };
  for (const auto& c : cases) EXPECT_EQ(Date::formatDate(c.date, c.pattern, c.french), c.expected) << c.pattern;
  EXPECT_EQ(Date::formatDate(Decimal::parse("2013.365"), "yyyyMMdd"), "20131231");
  EXPECT_EQ(Date::formatDate(2013.0, "yyyyMMdd"), "");
  EXPECT_EQ(Date::formatCivilDate(CivilDate{2013, 2, 29}, "yyyy"), "");
  // A quote that is not closed makes the rest of the pattern literal text instead of an error.
  EXPECT_EQ(Date::formatDate(2013.032, "'unterminated"), "unterminated");
}

}  // namespace
}  // namespace ld
