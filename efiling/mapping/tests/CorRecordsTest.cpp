#include <gtest/gtest.h>

#include "efiling/mapping/CorRecords.h"
#include "efiling/mapping/T2CIFData.h"

namespace ld {
namespace {

// The control character between a record's value and its sequence number.
const std::string GS = "\x1d";

PropertyDict field(const std::string& line, const std::string& type = "Integral", const std::string& length = "0") {
  return {{"SegmentType", "FieldSegment"}, {"LineNumber", line}, {"LineType", type}, {"Length", length}};
}

// Takes the dictionary by value, so calls can be nested and the shared base set stays unchanged.
PropertyDict with(PropertyDict p, const std::string& k, const std::string& v) {
  p[k] = v;
  return p;
}

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }
TaxValuePtr text(const char* t) { return TaxValue::initString(t); }

struct Element {
  TaxValuePtr value;
  PropertyDict props;
};

// The state is new for this call, so sequence numbers start at 1 and no case depends on the one
// before it. Page, instance and element name are the same for all elements; only value and
// properties vary.
std::string write(const std::vector<Element>& elements) {
  CORState state;
  BaseCIF cif(state);
  for (const auto& e : elements) cif.setValueWithProperties("P", 0, "E", e.value, e.props);
  return cif.CIFString();
}

TEST(CorRecordsTest, RecordsByKindValueAndLineCode) {
  struct Case {
    const char* name;
    std::vector<Element> elements;
    std::string expected;
  };
  const PropertyDict form{{"SegmentType", "FormSegment"}, {"LineNumber", "200"}, {"LineType", "Integral"}};
  // In the first case the second form record gets number 2, while the field after it starts again
  // at 1. The 0.4 case shows that zero is judged before rounding: the record is written, with the
  // value 0. In the loop case the empty sequenced row uses up number 1, so the 7 is written with
  // number 2. For dates, 2013.365 is day 365 of 2013 and gives 20131231.
  const Case cases[] = {
      {"form records count per line code and restart field counts",
       {{nullptr, form},
        {num("5"), with(field("100"), "Sequenced", "True")},
        {nullptr, form},
        {num("6"), with(field("100"), "Sequenced", "True")}},
       "200" + GS + "1\n1005" + GS + "1\n200" + GS + "2\n1006" + GS + "1\n"},
      {"text field cut to its length", {{text("FED1X"), field("099", "Text", "4")}}, "099FED1\n"},
      {"zero, empty, false and -0 write nothing",
       {{text("0"), field("099", "Text", "4")}, {text(""), field("100")}, {TaxValue::initBool(false), field("101")},
        {text("-0"), field("102")}, {TaxValue::initNil(), field("103")}},
       ""},
      {"forced records write zeros",
       {{TaxValue::initBool(false), field("180", "YesButton")}, {num("0"), with(field("181"), "MandatoryItem", "True")}},
       "1802\n1810\n"},
      {"a value of 0.4 is not zero", {{num("0.4"), field("182")}}, "1820\n"},
      {"loop fields keep the numbers of empty rows",
       {{num("5"), with(field("100"), "LoopTableField", "TRUE")},
        {text(""), with(with(field("100"), "LoopTableField", "TRUE"), "Sequenced", "TRUE")},
        {num("7"), with(with(field("100"), "LoopTableField", "TRUE"), "Sequenced", "TRUE")}},
       "1005\n1007" + GS + "2\n"},
      {"line codes that are not one to four digits write nothing",
       {{num("1"), field("T3")}, {num("1"), field("N2")}, {num("1"), field("TAXINC*55*1")}, {num("1"), field("12345")},
        {num("1"), field("")}, {num("1"), field("18")}, {num("2"), field(" 060 ")}},
       "181\n0602\n"},
      {"user segments and elements without a segment type write nothing",
       {{text("x"), with(field("100", "Text", "5"), "SegmentType", "UserSegment")},
        {text("x"), {{"LineNumber", "100"}, {"LineType", "Text"}}}},
       ""},
      {"a nil value on a forced element is written from its script's text",
       {{TaxValue::initNil(), with(with(field("185", "Text", "9"), "MandatoryItem", "True"), "ProcessScript", "abc")}},
       "185abc\n"},
      {"line ends and other control characters inside a value do not end its record",
       {{text("Ledger\r\nInc\nLtd\tCo"), field("099", "Text", "60")},
        {text("A\x1d" "B\u0092C\u00E9"), with(field("098", "Text", "9"), "Sequenced", "True")}},
       "099Ledger Inc Ltd Co\n098A B C\u00E9" + GS + "1\n"},
      {"no-date values write nothing under every date line type",
       {{num("1800.001"), field("184", "Date")}, {num("1800.001"), field("184", "Date:yyyy")},
        {num("2013.365"), field("184", "Date")}},
       "18420131231\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(write(c.elements), c.expected) << c.name;
}

TEST(CorRecordsTest, NotesAreWrittenInSequencedChunksAtBlanks) {
  // The limit of 78 falls among the b's of line100, so the cut goes back to just after this blank:
  // 70 characters, then 30. The blank stays at the end of its record. The solid line has no blank
  // and is cut at the limit itself, 78 and then 22.
  const std::string seventy = std::string(69, 'a') + " ";  // the last blank stands at position 70
  const std::string line100 = seventy + std::string(30, 'b');
  const std::string solid(100, 'c');
  // Shared by both calls below: the first one ends at number 6, so the second goes on at 7.
  CORState state;
  std::string out = CIFSegment::gifiNotesRecords("500", "one\r\ntwo\n\n" + line100 + "\r" + solid,
                                                                    "78", state);
  EXPECT_EQ(out, "500one" + GS + "1\n500two" + GS + "2\n500" + seventy + GS + "3\n500" + std::string(30, 'b') + GS +
            "4\n500" + std::string(78, 'c') + GS + "5\n500" + std::string(22, 'c') + GS + "6\n");
  // A length of 0 cuts at 78; a continuation element goes on with the same numbers.
  std::string more = CIFSegment::gifiNotesRecords("500", solid, "0", state);
  EXPECT_EQ(more, "500" + std::string(78, 'c') + GS + "7\n500" + std::string(22, 'c') + GS + "8\n");
}

TEST(CorRecordsTest, FileTextIsLatin1WithPlainTypography) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"O\u2019Brien \u2018x\u2019", "O'Brien 'x'"},
      {"\u201CCo\u201D \u201E", "\"Co\" \""},
      {"a\u2013b\u2014c\u2212d\u2011e", "a-b-c-d-e"},
      {"wait\u2026", "wait..."},
      {"a\u00A0b\u202Fc\u2009d", "a b c d"},
      {"Caf\u00E9 \u00C9t\u00E9 \u00BD", "Caf\u00E9 \u00C9t\u00E9 \u00BD"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop, so a problem from one case cannot show up in the next.
    std::vector<std::string> problems;
    EXPECT_EQ(transliterateForCor(c.in, &problems), c.out) << c.in;
    EXPECT_TRUE(problems.empty()) << c.in;
  }
  EXPECT_EQ(latin1FromUtf8("Caf\u00E9"), "Caf\xE9");

  std::vector<std::string> problems;
  // The literal is split after \x1d because a hex escape takes in all the hex digits that follow;
  // joined, the "1" would become part of it. The Euro sign stands in the second record and the
  // stray byte in the third, which gives the record numbers expected below.
  transliterateForCor("200\x1d" "1\n099\u20AC5\n100ok\xFF\n", &problems);
  // An assertion rather than an expectation, since the lines below index the vector.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0], "record 2 (line 099): character U+20AC cannot be written in the filing file");
  EXPECT_EQ(problems[1], "record 3 (line 100): a byte that is not UTF-8 cannot be written in the filing file");
}

}  // namespace
}  // namespace ld
