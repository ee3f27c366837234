/*
 * Checks how a value's text is formatted for a record. The first test drives formatValue through a
 * table of line types, the second goes in through the property dictionary and the textual length,
 * and the third pins the range of CIFPercent. Together they fix rounding, padding and cutting,
 * which differ from one line type to the next.
 */
#include <gtest/gtest.h>

#include "efiling/mapping/BaseSegments.h"
#include "efiling/mapping/CorRecords.h"

namespace ld {
namespace {

struct FormatCase {
  const char* value;
  const char* lineType;
  int length;
  const char* expected;
};

TEST(BaseSegmentsTest, EachLineTypeFormatsItsValue) {
  // Halves round differently by type: Integral takes -1234.5 up to -1234, while WithCents takes
  // -0.005 away from zero to -1. WithCents pads positive amounts to three digits, so 0.05 becomes
  // 005, but leaves zero as a single 0. CIFPercent multiplies by 100 and keeps at most three
  // decimals: 0.123456 becomes 12.3456 and then 12.346. Percent:6:4 writes six digits, four of
  // them decimals, without a point: 0.05 is 5.0000 percent and gives 050000.
  const FormatCase cases[] = {
      {"ABCDEF", "Text", 4, "ABCD"},
      {"AB", "Text", 4, "AB"},
      {"AB", "Text", 0, ""},
      {"Ééèà", "Text", 2, "Éé"},  // cut by characters, not bytes
      {"1234.5", "Integral", 0, "1235"},
      {"-1234.5", "Integral", 0, "-1234"},
      {"-1234.51", "Integral", 0, "-1235"},
      {"0.4", "Integral", 0, "0"},
      {"1500", "Integral", 0, "1500"},
      {"", "Integral", 0, ""},
      {"007", "Integral", 0, "7"},
      {"12abc", "Integral", 0, "12"},
      {"abc", "Integral", 0, "0"},
      {"-5", "Integral", 0, "-5"},
      {"5", "DoubleNumeric", 0, "05"},
      {"12.5", "DoubleNumeric", 0, "13"},
      {"123", "DoubleNumeric", 0, "12"},
      {"-5", "DoubleNumeric", 0, "-5"},
      {"1.5", "WithCents", 0, "150"},
      {"0.05", "WithCents", 0, "005"},
      {"0.005", "WithCents", 0, "001"},
      {"0", "WithCents", 0, "0"},
      {"-0.25", "WithCents", 0, "-25"},
      {"-0.005", "WithCents", 0, "-1"},
      {"", "QWithCents", 0, ""},
      {"1234.5", "QWithCents", 0, "1234.50"},
      {"-3", "QWithCents", 0, "-3.00"},
      {"2013.365", "Date", 0, "20131231"},
      {"2013.1", "Date", 0, "20130410"},  // day 100: the value's text drops trailing zeros
      {"2012.366", "Date", 0, "20121231"},
      {"2013.001", "Date:yyyy/MM/dd", 0, "2013/01/01"},
      {"2013.001", "Date:", 0, "20130101"},
      {"1800.001", "Date", 0, ""},
      {"1800.001", "Date:yyyy", 0, ""},
      {"0.125", "QPercent", 0, "1250"},
      {"1", "YesButton", 0, "1"},
      {"0", "YesButton", 0, "2"},
      {"", "YesButton", 0, "2"},
      {"0.5", "YesButton", 0, "2"},
      {"-1", "YesButton", 0, "1"},
      {"0.125", "CIFPercent", 0, "12.5"},
      {"0.4", "CIFPercent", 0, "40"},
      {"1", "CIFPercent", 0, "100"},
      {"0.123456", "CIFPercent", 0, "12.346"},
      {"0", "CIFPercent", 0, "0"},
      {"-0.125", "CIFPercent", 0, "-12.5"},
      {"0.5", "ATPercent", 7, ".500000"},
      {"1.25", "ATPercent", 7, ".250000"},
      {"0.5", "FloatDecimal", 7, ".5"},
      {"1.25", "FloatDecimal", 7, "1.25"},
      {"1", "FloatDecimal", 7, "1"},
      {"10", "FloatDecimal", 7, "10"},
      {"0", "FloatDecimal", 7, ""},
      {"0.125", "Percent:6:4", 0, "125000"},
      {"0.05", "Percent:6:4", 0, "050000"},
      {"0", "Percent:6:4", 0, ""},
      {"0.125", "Percent", 0, ""},
      {"notes text", "GIFINotes", 78, "notes text"},
      {"x", "NoSuchType", 0, "x"},
      {"x", "", 0, "x"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BaseSegments::formatValue(c.value, c.lineType, c.length), c.expected)
        << c.lineType << " of \"" << c.value << "\" length " << c.length;
}

TEST(BaseSegmentsTest, LengthAndFlagsComeFromTheProperties) {
  // The blank before the 3 is deliberate: a length with leading space must still be read as 3.
  PropertyDict props{{"LineType", "Text"}, {"Length", " 3"}, {"AllowNegatives", "true"}};
  EXPECT_EQ(CIFSegment::formattedValue(TaxValue::initString("ABCDE"), props), "ABC");
  props = {{"LineType", "Integral"}};
  EXPECT_EQ(CIFSegment::formattedValue(TaxValue::initDouble(Decimal::parse("-5")), props), "-5");
  EXPECT_EQ(CIFSegment::formattedValue(TaxValue::initBool(true), {{"LineType", "YesButton"}}), "1");
  // A length is read from its leading digits, so "2x" cuts at 2. Text without any, such as "abc",
  // counts as 0, and a Text value of length 0 comes out empty.
  EXPECT_EQ(BaseSegments::formatValueToTextLength("ABCDE", "Text", "2x", "no"), "AB");
  EXPECT_EQ(BaseSegments::formatValueToTextLength("ABCDE", "Text", "abc", "TRUE"), "");
}

TEST(BaseSegmentsTest, PercentOutsideTheWritableRangeIsAnError) {
  // Counted in thousandths of a percent, 30000 is 3000000000, above the signed 32-bit maximum of
  // 2147483647, while 21474 is 2147400000 and stays just below it.
  EXPECT_THROW(BaseSegments::CIFPercent(30000.0), FormatError);
  EXPECT_EQ(BaseSegments::CIFPercent(21474.0), "2147400");
}

}  // namespace
}  // namespace ld
