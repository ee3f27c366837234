/*
 * Checks how mapped properties become length-checked barcode records. The helpers build property
 * lists for a fixed part and a free part, feed them to a BarcodeDataDocument and collect what it
 * finished. The tests then compare whole records, so a wrong width, separator or length field
 * shows up as a different string. The last tests go through BarcodeDataString with a real return,
 * with and without a registered map.
 */
#include <gtest/gtest.h>

#include "efiling/barcode/BarcodeDataString.h"
#include "efiling/mapping/tests/TestReturn.h"

namespace ld {
namespace {

using Props = PropertyDict;

// Feeds records to a document as the engine would and answers the finished records.
std::vector<std::string> run(const std::vector<Props>& records) {
  BarcodeDataDocument doc;
  doc.barcodeDataStringPxAdd("");
  for (const auto& p : records) doc.setValueWithProperties("P", 0, "E", nullptr, p);
  std::vector<std::string> out;
  // Empty strings are passed over, so a test can tell that a record failed by an empty result.
  for (const auto& s : doc.barcodeDataStringListS())
    if (!s.empty()) out.push_back(s);
  return out;
}

Props fixedStart(const char* length) { return {{"TypeDef", "FixedPartStart"}, {"Length", length}}; }
Props freeStart(const char* length, const char* sep = "-") {
  return {{"TypeDef", "FreePartStart"}, {"Length", length}, {"FieldSeperator", sep}};
}
Props freeEnd() { return {{"TypeDef", "FreePartEnd"}, {"Value", "EOD"}}; }

// A record whose fixed part is the length field and one field, then a free part of fields.
std::vector<std::string> record(const Props& fixedField, int fixedLength, const std::vector<Props>& freeFields,
                                const char* freeLength = "60") {
  // The literal "0000" holds the place of the four-digit record length, which the finished record
  // carries instead. Those four characters count towards fixedLength, so a five-character field
  // needs a fixed length of 9.
  std::vector<Props> r{fixedStart(std::to_string(fixedLength).c_str()), {{"LiteralValue", "0000"}}, fixedField,
                       freeStart(freeLength)};
  r.insert(r.end(), freeFields.begin(), freeFields.end());
  r.push_back(freeEnd());
  return run(r);
}

TEST(BarcodeData, RecordOfFixedAndFreeParts) {
  // The length counts itself: 4 digits, 6 for "ABCDEF", 6 for "10012-" and 3 for "EOD" make 19,
  // hence "0019". The fixed length 10 is the 4 digits plus the 6 letters.
  const auto out = record({{"ValueScript", "ABCDEF"}, {"ValueFormat", "6,A"}}, 10,
                          {{{"LineNumber", "100"}, {"ValueFormat", "Integral"}, {"ValueScript", "12"}}}, "20");
  EXPECT_EQ(out, std::vector<std::string>{"0019ABCDEF10012-EOD"});
}

TEST(BarcodeData, FixedFieldFormats) {
  struct Case {
    const char* value;
    const char* format;
    const char* field;
  };
  // Each field must fill five characters. A short value gives way to the whole default after the
  // colon, with b as a blank, so "12" vanishes under "bbbbb"; with a justification it is padded
  // instead. A long value keeps its first five characters. The date 18000101 counts as no date and
  // leaves just the default or the padding.
  const Case cases[] = {{"12", "5:bbbbb,N", "     "},     {"12", "5,N,LEFT:0", "12000"},    {"12", "5,N,RIGHT:0", "00012"},
                        {"1234567", "5:bbbbb,N", "12345"}, {"1234567", "5,N,LEFT:0", "12345"}, {"1234567", "5,N,RIGHT:0", "12345"},
                        {"18000101", "5:xxxxx,D", "xxxxx"}, {"18000101", "5,D,RIGHT:0", "00000"}, {" ab ", "5,A,LEFT", "ab   "},
                        {"ab  ", "5,A,right:*", "***ab"}, {"12345", "5,N", "12345"}};
  for (const auto& c : cases) {
    // The fixed length is 4 + 5 = 9, and with "EOD" the record is 12 long, hence the "0012"
    // expected below.
    const auto out = record({{"ValueScript", c.value}, {"ValueFormat", c.format}}, 9, {});
    EXPECT_EQ(out, std::vector<std::string>{std::string("0012") + c.field + "EOD"}) << c.value << " " << c.format;
  }
  // Shorter than its length with neither default nor justification: nothing, so the record fails.
  EXPECT_TRUE(record({{"ValueScript", "12"}, {"ValueFormat", "5,N"}}, 9, {}).empty());
  // A literal "SPACES:n" is n blanks.
  EXPECT_EQ(record({{"LiteralValue", "SPACES:3"}}, 7, {}), std::vector<std::string>{"0010   EOD"});
}

TEST(BarcodeData, FreeFieldsWrittenOrLeftOut) {
  struct Case {
    Props field;
    const char* free;  // nullptr: not written
  };
  // A hyphen separates free fields here, so one inside a line number or value is written as "&".
  // The amounts 0.004 and -0.004 are left out, while 0.005 under "Integral" is still written, as
  // 0. A text of "0" needs MandatoryItem to appear, but that does not rescue an empty text, and a
  // field without a line number is dropped.
  const Case cases[] = {
      {{{"LineNumber", "200"}, {"ValueFormat", "Text"}, {"Length", "20"}, {"ValueScript", "2013-12-31"}}, "2002013&12&31-"},
      {{{"LineNumber", "1-2"}, {"ValueFormat", "Text"}, {"Length", "20"}, {"ValueScript", "x"}}, "1&2x-"},
      {{{"LineNumber", "300"}, {"ValueFormat", "WithCents"}, {"ValueScript", "0.004"}}, nullptr},
      {{{"LineNumber", "300"}, {"ValueFormat", "WithCents"}, {"ValueScript", "-0.004"}}, nullptr},
      {{{"LineNumber", "300"}, {"ValueFormat", "Integral"}, {"ValueScript", "0.005"}}, "3000-"},
      {{{"LineNumber", "400"}, {"ValueFormat", "TEXT"}, {"ValueScript", "0"}}, nullptr},
      {{{"LineNumber", "400"}, {"ValueFormat", "Text"}, {"Length", "20"}, {"ValueScript", "0"}, {"MandatoryItem", "True"}}, "4000-"},
      {{{"LineNumber", "400"}, {"ValueFormat", "Text"}, {"Length", "20"}, {"ValueScript", ""}, {"MandatoryItem", "TRUE"}}, nullptr},
      {{{"ValueFormat", "Text"}, {"Length", "20"}, {"ValueScript", "no line"}}, nullptr},
  };
  for (const auto& c : cases) {
    const auto out = record({{"LiteralValue", "X"}}, 5, {c.field});
    const std::string free = c.free ? c.free : "";
    // The expected length is 4 digits and "X", the free part, then 3 for "EOD". For
    // "2002013&12&31-" that is 5 + 14 + 3 = 22, padded to "0022".
    const std::string len = std::to_string(5 + free.size() + 3);
    EXPECT_EQ(out, std::vector<std::string>{std::string(4 - len.size(), '0') + len + "X" + free + "EOD"})
        << (c.free ? c.free : "(none)");
  }
}

TEST(BarcodeData, RecordsThatFailTheirLengthsAreLeftOut) {
  // Written out, this field takes 3 + 10 + 1 = 14 characters: too many for a free part of 10, well
  // within one of 30. A full record is then 4 + 14 + 3 = 21 long.
  const Props field{{"LineNumber", "100"}, {"ValueFormat", "Text"}, {"Length", "20"}, {"ValueScript", "ABCDEFGHIJ"}};
  // Four records run through one document, the first and third of them bad. The good ones must
  // come out unharmed, which shows that a failed record leaves nothing behind for the next.
  std::vector<Props> r{fixedStart("4"), {{"LiteralValue", "0000"}}, freeStart("10"), field, freeEnd(),  // free part too long
                       fixedStart("4"), {{"LiteralValue", "0000"}}, freeStart("30"), field, freeEnd(),
                       fixedStart("5"), {{"LiteralValue", "0000"}}, freeStart("30"), freeEnd(),  // fixed part short
                       fixedStart("4"), {{"LiteralValue", "0000"}}, freeStart("30", "|"), field, freeEnd()};
  BarcodeDataDocument doc;
  doc.barcodeDataStringPxAdd("");
  for (const auto& p : r) doc.setPageValue("P", p);
  EXPECT_EQ(doc.barcodeDataStringListS(),
            (std::vector<std::string>{"0021100ABCDEFGHIJ-EOD", "0021100ABCDEFGHIJ|EOD"}));
  // Without a separator every free field is dropped.
  EXPECT_EQ(run({fixedStart("4"), {{"LiteralValue", "0000"}}, {{"TypeDef", "FreePartStart"}, {"Length", "30"}}, field, freeEnd()}),
            std::vector<std::string>{"0007EOD"});
}

TEST(BarcodeData, FormatComponents) {
  BarcodeDataDocument doc;
  // In the default, b stands for a blank and other characters stay, so "bbxbbbbb" becomes two
  // blanks, x and five blanks. The justification is read without regard to case, and its pad
  // character b is a blank too.
  doc.GetFormatValues({"8:bbxbbbbb", "N:9", "left:b"});
  EXPECT_EQ(doc.fieldLength(), 8);
  EXPECT_EQ(doc.defValue(), "  x     ");
  EXPECT_EQ(doc.fieldJustify(), "LEFT");
  EXPECT_EQ(doc.padChar(), " ");
  BarcodeDataDocument two;
  two.GetFormatValues({"7", "A", "RIGHT", "extra"});  // justification only with exactly three
  EXPECT_EQ(two.fieldLength(), 7);
  EXPECT_FALSE(two.defValue());
  EXPECT_FALSE(two.fieldJustify());
  EXPECT_EQ(BarcodeDataDocument::repeated('x', 3), "xxx");
  // A negative count must give an empty string, since a width minus a longer value's size can fall
  // below zero.
  EXPECT_EQ(BarcodeDataDocument::repeated('x', -1), "");
}

class BarcodeDataStringTest : public maptest::ReturnFixture {
protected:
  void SetUp() override { setUpReturn({{"ID", {{"ID", {"Name"}}}, false}}); }
};

TEST_F(BarcodeDataStringTest, MapTypesWithoutMapsGiveNoRecords) {
  // Type 6 answers no list at all, whereas types 7 to 16 answer a list that is empty. Callers have
  // to tell the two apart.
  EXPECT_FALSE(BarcodeDataString(doc.get(), 6).barcodeDataStringList());
  for (int type = 7; type <= 16; ++type) {
    auto list = BarcodeDataString(doc.get(), type).barcodeDataStringList();
    ASSERT_TRUE(list) << type;
    EXPECT_TRUE(list->empty()) << type;
  }
}

TEST_F(BarcodeDataStringTest, RecordsOfAMapRun) {
  maptest::registerMapFile("rtu.map", "BarcodeRTUT22013");
  include("ID", 1);
  setText("ID", 0, "Name", "Ledger");
  auto list = BarcodeDataString(doc.get(), 7).barcodeDataStringList();
  ASSERT_TRUE(list);
  // "Ledger" is padded to 8 in the fixed part, and "099Ledger-" adds 10: 4 + 8 + 10 + 3 = 25.
  EXPECT_EQ(*list, (std::vector<std::string>{"0025Ledger  099Ledger-EOD"}));
}

}  // namespace
}  // namespace ld
