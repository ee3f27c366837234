// The formatter table written when the project is built is the table of the formatter file, and
// it is what the year's formatters are made from.
#include <gtest/gtest.h>

#include <limits>
#include <typeinfo>

#include "forms/styles/FormbankStyles.h"
#include "kits/helperkit/CompactRecord.h"

namespace ld {
namespace {

const FormatterTable& parsedFile() {
  static const FormatterTable table =
      parseFormatterTable("forms/2013/styles/formats.txt", formbankStyleFile("formats.txt"));
  return table;
}

// Every row equals, field by field, the row parsed from the file, and each formatter made from
// the built table shows, edits and reads texts as one made from the parsed row.
TEST(BuiltFormatterTable, IsTheTableOfTheFile) {
  ASSERT_EQ(parsedFile().formats.size(), 77u);
  EXPECT_EQ(formbankFormatterRecord(), writeFormatterTable(parsedFile()));
  EXPECT_TRUE(readFormatterTable(formbankFormatterRecord()) == parsedFile());
  EXPECT_TRUE(formbankFormatterTable() == parsedFile());

  FormatContext ctx;
  const ControlValue amounts[] = {ControlValue::number(Decimal::parse("-1234.567")),
                                  ControlValue::number(Decimal::parse("0")), ControlValue::text("20131231")};
  for (const FormatterStyle& row : parsedFile().formats) {
    SCOPED_TRACE(row.name);
    const TaxFormatterPtr built = formbankFormatter(row.name), fromFile = makeFormatter(row);
    ASSERT_TRUE(built && fromFile);
    EXPECT_EQ(typeid(*built), typeid(*fromFile));
    EXPECT_EQ(built->formatterName(), fromFile->formatterName());
    EXPECT_EQ(built->textAlignment(), fromFile->textAlignment());
    EXPECT_EQ(built->maxNoOfCharacters(), fromFile->maxNoOfCharacters());
    EXPECT_EQ(built->isStringFormatter(), fromFile->isStringFormatter());
    EXPECT_EQ(built->placeholderString(), fromFile->placeholderString());
    for (const ControlValue& v : amounts) {
      EXPECT_EQ(built->stringForObjectValue(v, ctx), fromFile->stringForObjectValue(v, ctx));
      EXPECT_EQ(built->editingStringForObjectValue(v, ctx), fromFile->editingStringForObjectValue(v, ctx));
    }
    for (const char* typed : {"-12.5", "123456789012", "A1B 2C3"}) {
      TextRange a, b;
      EXPECT_EQ(built->isPartialStringValid(typed, a, ctx), fromFile->isPartialStringValid(typed, b, ctx)) << typed;
      EXPECT_EQ(built->valueFromText(typed, ctx), fromFile->valueFromText(typed, ctx)) << typed;
    }
  }
}

// Values the year's file does not hold come back as written: no mask against an empty one,
// negative and extreme numbers, empty and quoted texts.
TEST(BuiltFormatterTable, RowsComeBackAsWritten) {
  FormatterTable t;
  FormatterStyle a;
  a.name = "CurrencyFormatter9";
  a.kind = "CurrencyFormatter";
  a.hAlign = 3;
  a.separator = "\"\n\t";
  a.formatString = "";
  a.numericFormatString = "";
  a.allowNegative = a.dataEntry = a.zSuppress = true;
  a.nDecimals = 99;
  a.stringForDisplay = "#,##0;(#,##0)";
  a.lowerBound = std::numeric_limits<std::int32_t>::min();
  a.upperBound = "999999999999";
  a.maxChars = std::numeric_limits<std::int32_t>::max();
  a.line = 1000;
  FormatterStyle b;
  b.name = "TextFormatter1";
  b.kind = "TextFormatter";
  b.allowNegativeOnly = true;
  b.lowerBound = -1;
  b.line = 1;
  t.formats = {a, b};
  const FormatterTable back = readFormatterTable(writeFormatterTable(t));
  EXPECT_TRUE(back == t);
  ASSERT_EQ(back.formats.size(), 2u);
  EXPECT_TRUE(back.formats[0].formatString.has_value());
  EXPECT_FALSE(back.formats[1].formatString.has_value());
  EXPECT_TRUE(readFormatterTable(writeFormatterTable(FormatterTable{})) == FormatterTable{});
}

// A damaged record, one of another version or one naming an unknown kind is refused; the year's
// table is then read from the file.
TEST(BuiltFormatterTable, DamageIsRefusedAndTheFileIsRead) {
  const std::string record(formbankFormatterRecord());
  for (size_t cut : {size_t{0}, size_t{5}, size_t{12}, record.size() / 3, record.size() / 2, record.size() - 1})
    EXPECT_THROW(readFormatterTable(std::string_view(record).substr(0, cut)), StyleFileError) << cut;
  EXPECT_THROW(readFormatterTable(record + "x"), StyleFileError);
  std::string version = record;
  version[10] = '9';  // "ldformats 9"
  EXPECT_THROW(readFormatterTable(version), StyleFileError);
  std::string kind = record;
  const size_t at = kind.find("DefaultFormatter", kind.find("DefaultFormatter1") + 17);  // the first row's kind
  ASSERT_NE(at, std::string::npos);
  kind[at] = 'd';
  EXPECT_THROW(readFormatterTable(kind), StyleFileError);
  CompactWriter lastLine;
  lastLine.i(parsedFile().formats.back().line);
  std::string flag = record;
  flag[record.size() - lastLine.out.size() - 1] = 7;  // the last row's zero suppression
  try {
    readFormatterTable(flag);
    ADD_FAILURE() << "a flag of 7 was taken";
  } catch (const StyleFileError& e) {
    EXPECT_NE(std::string(e.what()).find("bad flag"), std::string::npos) << e.what();
  }

  for (const std::string& damaged : {version, kind, record.substr(0, record.size() / 2)})
    EXPECT_TRUE(builtFormatterTable(damaged) == parsedFile());
  EXPECT_TRUE(builtFormatterTable(record) == parsedFile());
}

}  // namespace
}  // namespace ld
