/*
 * Pins down the exact texts and values that number, date and colour conversions give, mostly
 * through tables of input and expected output. Number patterns are run in both directions, from
 * decimal text or double to shown text and back. The calendar checks tie dates to day counts from
 * 1970, and the date formatter builds on the same CivilDate. Each test makes its own formatters,
 * so no setting carries over from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/Color.h"
#include "foundation/DateFormatter.h"
#include "foundation/NumberFormatter.h"

namespace ld {
namespace {

constexpr auto EN = NumberLocale::EnglishCanada;
constexpr auto FR = NumberLocale::FrenchCanada;
constexpr auto NEU = NumberLocale::Neutral;

struct FormatCase {
  const char* pattern;
  NumberLocale locale;
  const char* input;  // decimal text
  const char* expected;
};

TEST(NumberFormatter, FormatsDecimalTexts) {
  // The part after ";" shapes negatives, so "-5" becomes "(5,00 $)" with no minus sign. 998.5 ->
  // 999 shows that a tie moves away from zero, since ties to even would give 998. 2.675 -> 2.68
  // needs the digits of the text itself: the nearest double lies just below 2.675 and would give
  // 2.67. A value that rounds to zero loses its sign and brackets, as -0.001 -> "0.00" does. Text
  // that is no number gives an empty string.
  const FormatCase cases[] = {
      {"###,##0;-#####0", EN, "1234567", "1,234,567"},
      {"###,##0;-#####0", EN, "-1234567", "-1234567"},  // negatives without grouping
      {"###,##0;-#####0", FR, "1234567", "1 234 567"},
      {"###,##0;-#####0", EN, "999.5", "1,000"},         // ties to even: 999.5 -> 1000
      {"###,##0;-#####0", EN, "998.5", "999"},
      {"###,##0;-#####0", EN, "-0.4", "0"},              // no "-0"
      {"###,##0;-#####0", EN, "0", "0"},
      {"#####0.00;(#####0.00)", EN, "1234.5", "1234.50"},
      {"#####0.00;(#####0.00)", EN, "-1234.5", "(1234.50)"},
      {"#####0.00;(#####0.00)", FR, "-1234.5", "(1234,50)"},
      {"#####0.00;(#####0.00)", EN, "2.675", "2.68"},
      {"#####0.00;(#####0.00)", EN, "2.665", "2.67"},
      {"#####0.00;(#####0.00)", EN, "2.6650001", "2.67"},
      {"#####0.00;(#####0.00)", EN, "-0.001", "0.00"},
      {"#####0.00", NEU, "0.999", "1.00"},
      {"#####0.00", NEU, "1.5E+3", "1500.00"},
      {"#####0.00", NEU, "12e-3", "0.01"},
      {"#,##0.##", EN, "1234.5", "1,234.5"},
      {"#,##0.##", EN, "1234", "1,234"},
      {"$#,##0.00", EN, "-1234.5", "-$1,234.50"},
      {"#,##0.00$", FR, "1234567.891", "1 234 567,89 $"},
      {"#,##0.00$;(#,##0.00$)", FR, "-5", "(5,00 $)"},
      {"###,##0;-#####0", EN, "99999999999999999999999999999999999999", "99,999,999,999,999,999,999,999,999,999,999,999,999"},
      {"###,##0;-#####0", EN, "abc", ""},
      {"###,##0;-#####0", EN, "", ""},
      {"###,##0;-#####0", EN, "1.2.3", ""},
  };
  for (const auto& c : cases) {
    NumberFormatter f(c.pattern, c.locale);
    EXPECT_EQ(f.stringFromDecimalText(c.input), c.expected) << c.pattern << " " << c.input;
  }
}

TEST(NumberFormatter, FormatsDoublesAndHonoursRoundingMode) {
  // One formatter serves the whole test, so each setting below stays in force for the lines after
  // it.
  NumberFormatter f("#####0.00", NEU);
  EXPECT_EQ(f.stringFromNumber(0.1 + 0.2), "0.30");
  EXPECT_EQ(f.stringFromNumber(1e21), "1000000000000000000000.00");
  EXPECT_EQ(f.stringFromNumber(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(f.stringFromNumber(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(f.stringFromDecimalText("2.665"), "2.67");  // half away from zero by default
  f.setRoundingMode(NumberRounding::HalfEven);
  EXPECT_EQ(f.stringFromDecimalText("2.665"), "2.66");
  f.setRoundingMode(NumberRounding::HalfUp);
  // HalfUp works on the magnitude: a tie moved toward positive infinity would give -2.66.
  EXPECT_EQ(f.stringFromDecimalText("-2.665"), "-2.67");
  f.setRoundingMode(NumberRounding::Down);
  EXPECT_EQ(f.stringFromDecimalText("2.669"), "2.66");
  // The pattern asks for two fraction digits at least; lowering the maximum to 0 pulls that
  // minimum down too. Down is still set, hence 7.9 -> 7.
  f.setMaximumFractionDigits(0);
  EXPECT_EQ(f.stringFromDecimalText("7.9"), "7");
  EXPECT_EQ(f.minimumFractionDigits(), 0);
}

struct ParseCase {
  NumberLocale locale;
  const char* text;
  const char* expected;  // nullptr: no number
};

TEST(NumberFormatter, ParsesShownTexts) {
  // Brackets and a trailing minus both mean a negative number, and the result is plain decimal
  // text without grouping, needless zeros or a signed zero: "(1,234.50)" -> "-1234.5". French
  // input may use a point as its decimal sign ("12.5"), but a point together with a comma is
  // refused. The literal with \xA0 is split because the digits after it would otherwise be read as
  // part of the hex escape.
  const ParseCase cases[] = {
      {EN, "1,234.50", "1234.5"},  {EN, "(1,234.50)", "-1234.5"}, {EN, " $1,234 ", "1234"},
      {EN, "-0.00", "0"},          {EN, "1234-", "-1234"},        {FR, "1 234,50 $", "1234.5"},
      {FR, "1\xC2\xA0" "234,5", "1234.5"}, {FR, "12.5", "12.5"},  {FR, "1.234,5", nullptr},
      {EN, "12a", nullptr},        {EN, "", nullptr},             {EN, "1.2.3", nullptr},
      {NEU, "007.10", "7.1"},
  };
  for (const auto& c : cases) {
    NumberFormatter f("#,##0.00", c.locale);
    auto r = f.decimalTextFromString(c.text);
    if (c.expected) {
      ASSERT_TRUE(r) << c.text;
      EXPECT_EQ(*r, c.expected) << c.text;
    } else {
      EXPECT_FALSE(r) << c.text << " gave " << r.value_or("");
    }
  }
  EXPECT_EQ(NumberFormatter("#0.00", EN).numberFromString("(2.5)"), -2.5);
}

TEST(NumberFormatter, LocaleIdentifiers) {
  EXPECT_EQ(NumberFormatter::localeFromIdentifier("en_CA"), EN);
  EXPECT_EQ(NumberFormatter::localeFromIdentifier("fr_CA"), FR);
  // An empty identifier is accepted and means the neutral locale.
  EXPECT_EQ(NumberFormatter::localeFromIdentifier(""), NEU);
  NumberFormatter f("#,##0.00", FR);
  EXPECT_EQ(f.groupingSeparator(), " ");
  EXPECT_EQ(f.decimalSeparator(), ",");
}

TEST(GregorianCalendar, DayArithmetic) {
  struct Case {
    CivilDate d;
    long long days;
    int dayOfYear;
  } cases[] = {
      {{1970, 1, 1}, 0, 1},     {{2013, 12, 31}, 16070, 365}, {{2012, 12, 31}, 15705, 366},
      {{2000, 3, 1}, 11017, 61}, {{1900, 3, 1}, -25508, 60},  {{1969, 12, 31}, -1, 365},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GregorianCalendar::daysFromCivil(c.d), c.days);
    EXPECT_EQ(GregorianCalendar::civilFromDays(c.days), c.d);
    EXPECT_EQ(GregorianCalendar::dayOfYear(c.d), c.dayOfYear);
  }
  // Both end days count, so a period that starts and ends on one day is 1 long.
  EXPECT_EQ(GregorianCalendar::daysInPeriod({2013, 1, 1}, {2013, 12, 31}), 365);
  EXPECT_EQ(GregorianCalendar::daysInPeriod({2013, 5, 5}, {2013, 5, 5}), 1);
  EXPECT_FALSE(GregorianCalendar::isValid({2013, 2, 29}));
  EXPECT_TRUE(GregorianCalendar::isValid({2012, 2, 29}));
  // A month outside 1 to 12 gives 0 days.
  EXPECT_EQ(GregorianCalendar::daysInMonth(2013, 13), 0);

  using namespace std::chrono;
  // The calendar takes its offset from UTC in seconds: 23:00 on 1 July plus 3600 is midnight,
  // already 2 July.
  auto t = sys_days{year{2013} / 7 / 1} + hours{23};
  EXPECT_EQ(GregorianCalendar(0).dateFromTime(t), (CivilDate{2013, 7, 1}));
  EXPECT_EQ(GregorianCalendar(3600).dateFromTime(t), (CivilDate{2013, 7, 2}));
  EXPECT_EQ(GregorianCalendar(-86400).dateFromTime(sys_days{year{1970} / 1 / 1}), (CivilDate{1969, 12, 31}));
}

TEST(CalendarDateFormatter, FormatsAndParsesStrictly) {
  CalendarDateFormatter ym("%Y/%m");
  EXPECT_EQ(ym.stringFromDate({2013, 4, 30}), "2013/04");
  // A pattern without a day reads as the first of the month.
  EXPECT_EQ(ym.dateFromString("2013/04"), (CivilDate{2013, 4, 1}));
  for (const char* bad : {"2013/4x", "2013-04", "13/04/01", "2013/13", "", "next month"})
    EXPECT_FALSE(ym.dateFromString(bad)) << bad;
  // "%%" stands for a literal percent sign, which must also be present when parsing.
  CalendarDateFormatter ymd("%Y-%m-%d %%");
  EXPECT_EQ(ymd.stringFromDate({987, 1, 2}), "0987-01-02 %");
  EXPECT_EQ(ymd.dateFromString("2012-02-29 %"), (CivilDate{2012, 2, 29}));
  EXPECT_FALSE(ymd.dateFromString("2013-02-29 %"));
  EXPECT_FALSE(ym.allowsNaturalLanguage());
}

TEST(Color, HexadecimalTexts) {
  struct Case {
    Color c;
    const char* hex;
  } cases[] = {
      {Color::redColor(), "#FF0000"},  {{0.5, 0.5, 0.5, 1}, "#7F7F7F"}, {Color::whiteColor(), "#FFFFFF"},
      {Color::lightGrayColor(), "#AAAAAA"}, {{0.8, 1, 1, 0.2}, "#CCFFFF"}, {{-1, 2, 0, 1}, "#00FF00"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.c.hexadecimalValueOfAnNSColor(), c.hex);
  // NaN cannot be clamped into a channel value, so there is no text at all.
  EXPECT_FALSE((Color{std::nan(""), 0, 0, 1}).hexadecimalValueOfAnNSColor());

  auto red = Color::nsColorFromHexadecimalValue(std::string("#FF0000"));
  ASSERT_TRUE(red);
  EXPECT_NEAR(red->red, 255 / 255.9999, 1e-12);
  EXPECT_EQ(red->green, 0);
  EXPECT_EQ(Color::nsColorFromHexadecimalValue(std::string("xFF0000")), red);  // first character not examined
  // The length must be exactly seven characters: "FF0000" fails for being one short, not for its
  // missing "#".
  for (const char* bad : {"FF0000", "#FF00000", "#GG0000", ""})
    EXPECT_FALSE(Color::nsColorFromHexadecimalValue(std::string(bad))) << bad;
  EXPECT_FALSE(Color::nsColorFromHexadecimalValue(std::nullopt));
  // Text -> colour -> text is stable.
  for (const char* hex : {"#AAAAAA", "#01FE7F", "#000000"})
    EXPECT_EQ(Color::nsColorFromHexadecimalValue(std::string(hex))->hexadecimalValueOfAnNSColor(), hex);
}

}  // namespace
}  // namespace ld
