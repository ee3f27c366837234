// The style-file parsers: what a well-formed line gives, and which line a fault names.
#include <gtest/gtest.h>

#include <functional>

#include "forms/styles/StyleTables.h"

namespace ld {
namespace {

// One text covers the forms a font file may take: full-line and trailing comments, a blank line,
// the two directives, escaped quotes, and flags written bare or with a value. Attributes may come
// in a different order, and a name need not begin with "Font".
TEST(StyleTables, FontLinesGiveTheirValues) {
  const FontTable t = parseFontTable("t.txt",
                                     "# comment\n"
                                     "substitute family=\"Arial\" with=\"Liberation Sans\"   # trailing\n"
                                     "fallback family=\"Fallback \\\"Sans\\\"\"\n"
                                     "\n"
                                     "F1 family=\"Arial\" size=8.6 bold underline=0 italic\n"
                                     "F2 family=\"Times New Roman\" size=12 underline\n");
  // The substitute and fallback lines fill their own members and are not counted as fonts.
  ASSERT_EQ(t.fonts.size(), 2u);
  EXPECT_EQ(t.fallbackFamily, "Fallback \"Sans\"");
  const FontStyle& f1 = t.fonts[0];
  EXPECT_EQ(f1.name, "F1");
  EXPECT_EQ(f1.line, 5);
  EXPECT_EQ(f1.family, "Arial");
  EXPECT_EQ(f1.pointSize, 8.6f);
  // A bare flag means true, underline=0 means false, and a flag left out, such as bold for F2, is
  // false.
  EXPECT_TRUE(f1.bold);
  EXPECT_TRUE(f1.italic);
  EXPECT_FALSE(f1.underline);
  EXPECT_TRUE(t.fonts[1].underline);
  EXPECT_FALSE(t.fonts[1].bold);

  const TaxFont font = t.makeFont(f1);
  EXPECT_EQ(font.family, "Arial");
  EXPECT_EQ(font.runtimeFamily, "Liberation Sans");
  EXPECT_EQ(font.weight(), 700);
  // A family without a substitute is drawn under its own name.
  EXPECT_EQ(t.makeFont(t.fonts[1]).runtimeFamily, "Times New Roman");
  // find() points into the table's own vector, so the pointer is good only while the table lives
  // and its fonts are not changed.
  EXPECT_EQ(t.find("F2"), &t.fonts[1]);
  EXPECT_EQ(t.find("F3"), nullptr);
}

// Red, green, blue and alpha are written from 0 to 255 and stored as fractions, so blue=51 becomes
// 0.2. grey is already a fraction: it fills all three components and sets the grey flag, while its
// alpha is still written out of 255.
TEST(StyleTables, ColourLinesGiveFractions) {
  const ColorTable t = parseColorTable("c.txt", "A red=255 green=0 blue=51 alpha=0\nB grey=0.25 alpha=255\n");
  ASSERT_EQ(t.colors.size(), 2u);
  EXPECT_EQ(t.colors[0].color, (TaxColor{1.0, 0.0, 51.0 / 255.0, 0.0, false}));
  EXPECT_EQ(t.colors[1].color, (TaxColor{0.25, 0.25, 0.25, 1.0, true}));
}

// The currency line gives all eleven attributes of its kind, with values unlike the defaults where
// the type allows, so a value stored in the wrong member is likely to show. The kind is the name
// without its number: CurrencyFormatter7 gives CurrencyFormatter.
TEST(StyleTables, FormatterLinesFillTheirKindsArguments) {
  const FormatterTable t = parseFormatterTable(
      "f.txt",
      "CurrencyFormatter7 neg=1 negonly=0 entry=1 dec=6 show=\"#,##0;(#,##0)\" lower=-5 upper=\"99\" align=2 "
      "sep=\"-\" max=12 zs=0\n"
      "TextFormatter3 mask=4 align=1\n"
      "TextFormatter4 mask=- align=3\n"
      "NumericTextFormatter1 digits=\"999\" align=2\n");
  ASSERT_EQ(t.formats.size(), 4u);
  const FormatterStyle& c = t.formats[0];
  EXPECT_EQ(c.kind, "CurrencyFormatter");
  EXPECT_TRUE(c.allowNegative);
  EXPECT_FALSE(c.allowNegativeOnly);
  EXPECT_TRUE(c.dataEntry);
  EXPECT_EQ(c.nDecimals, 6);
  EXPECT_EQ(c.stringForDisplay, "#,##0;(#,##0)");
  EXPECT_EQ(c.lowerBound, -5);
  EXPECT_EQ(c.upperBound, "99");
  EXPECT_EQ(c.hAlign, 2u);
  EXPECT_EQ(c.separator, "-");
  EXPECT_EQ(c.maxChars, 12);
  EXPECT_FALSE(c.zSuppress);
  // mask= takes a length and is stored as that many '&' characters, while "-" means no mask at
  // all.
  EXPECT_EQ(t.formats[1].formatString, std::optional<std::string>("&&&&"));
  EXPECT_EQ(t.formats[2].formatString, std::nullopt);
  EXPECT_EQ(t.formats[3].numericFormatString, "999");
}

enum class Table { Fonts, Colors, Formats };

// A text and the fault expected from it. The text may hold several lines; line counts from 1 and
// names the faulty one, and message leaves out the file and line prefix.
struct BadLine {
  Table table;
  const char* text;
  int line;
  const char* message;
};

TEST(StyleTables, AMalformedLineNamesFileAndLine) {
  const BadLine cases[] = {
      {Table::Fonts, "Font1 family=\"Arial\"\n", 1, "Font1 needs size="},
      {Table::Fonts, "Font1 family=\"Arial\" size=9\n\n# c\nFont2 family=\"Arial\" size=9 heavy\n", 4,
       "unknown attribute heavy for Font2"},
      {Table::Fonts, "Font1 family=\"Arial size=9\n", 1, "unterminated text"},
      {Table::Fonts, "Font1 family=\"A\\q\" size=9\n", 1, "unknown escape '\\q'"},
      {Table::Fonts, "Font1 family=\"Arial\" size=9pt\n", 1, "size must be a number from 1 to 500, not '9pt'"},
      {Table::Fonts, "Font1 family=\"Arial\" size=0\n", 1, "size must be a number from 1 to 500, not '0'"},
      {Table::Fonts, "Font1 family=\"Arial\" size=nan\n", 1, "size must be a number from 1 to 500, not 'nan'"},
      {Table::Fonts, "Font1 family=\"Arial\" size=9 bold=2\n", 1, "bold must be 0 or 1, not '2'"},
      {Table::Fonts, "Font1 family=\"\" size=9\n", 1, "family must not be empty"},
      {Table::Fonts, "Font1 family=\"Arial\" size=9 size=10\n", 1, "repeated attribute size"},
      {Table::Fonts, "Font1 family=\"Arial\" size=9\r\nFont1 family=\"Arial\" size=8\r\n", 2,
       "repeated name Font1 (first on line 1)"},
      {Table::Fonts, "family=\"Arial\" size=9\n", 1, "a line starts with a name, not family="},
      {Table::Fonts, "Font1 \"Arial\" size=9\n", 1, "a quoted text must follow key="},
      {Table::Fonts, "Font1 family=\"Arial\"size=9\n", 1, "unexpected 's'"},
      {Table::Fonts, "Font-1 family=\"Arial\" size=9\n", 1, "bad name 'Font-1'"},
      {Table::Fonts, "fallback family=\"A\"\nfallback family=\"B\"\n", 2, "repeated fallback"},
      {Table::Colors, "Color1 red=0 green=0 blue=256 alpha=255\n", 1,
       "blue must be a whole number from 0 to 255, not '256'"},
      {Table::Colors, "Color1 red=0 green=0 blue=0\n", 1, "Color1 needs alpha="},
      {Table::Colors, "Color1 grey=0.5 red=1 alpha=255\n", 1, "a colour is either grey= or red= green= blue="},
      {Table::Colors, "Color1 grey=1.5 alpha=255\n", 1, "grey must be a number from 0 to 1, not '1.5'"},
      {Table::Formats, "CurrencyFormatter1 neg=0\n", 1, "CurrencyFormatter1 needs negonly="},
      {Table::Formats, "FancyFormatter1 align=1\n", 1, "unknown formatter kind FancyFormatter"},
      {Table::Formats, "DefaultFormatter align=1\n", 1, "a formatter name is its kind and a number: DefaultFormatter"},
      {Table::Formats, "DefaultFormatter1 align=4\n", 1, "align must be a whole number from 1 to 3, not '4'"},
      {Table::Formats, "DefaultFormatter1 align=1 sep=\"\"\n", 1, "unknown attribute sep for DefaultFormatter1"},
      {Table::Formats, "TextFormatter1 mask=abc align=1\n", 1,
       "mask must be a whole number from 1 to 999999, not 'abc'"},
      {Table::Formats, "NumericTextFormatter1 digits=\"99a\" align=1\n", 1,
       "digits must be a digit mask such as \"99999\""},
      {Table::Formats, "DefaultFormatter1 align=1\nDefaultFormatter1 align=2\n", 2,
       "repeated name DefaultFormatter1 (first on line 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      switch (c.table) {
        case Table::Fonts: parseFontTable("dir/t.txt", c.text); break;
        case Table::Colors: parseColorTable("dir/t.txt", c.text); break;
        case Table::Formats: parseFormatterTable("dir/t.txt", c.text); break;
      }
      // Reached when the parser returns without throwing. An exception of another type is not
      // caught below and fails the test as well.
      ADD_FAILURE() << "no error";
    } catch (const StyleFileError& e) {
      EXPECT_EQ(e.file(), "dir/t.txt");
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(std::string(e.what()), "dir/t.txt:" + std::to_string(c.line) + ": " + c.message);
    }
  }
}

// Rows are built as text and parsed first, so this also shows that the parser accepts the
// attributes of each kind. It refuses both an absent attribute and one the kind does not take, so
// a new kind with arguments beyond align= needs its own branch here, and the count of 17 must
// change.
TEST(StyleTables, EveryKindMakesItsFormatter) {
  // One row per kind, in the file's own form; each kind's factory must answer an object.
  std::string text;
  // One running number across all the kinds gives each row a name made of its kind and a number,
  // as the parser demands.
  int n = 0;
  for (const auto& kind : formatterKinds()) {
    std::string args = " align=1";
    if (kind == "DateFormatter" || kind == "TelephoneFormatter" || kind == "CanadianPostalCodeFormatter" ||
        kind == "DateYearMonthFormatter")
      args += " sep=\"\"";
    else if (kind == "TextFormatter")
      args += " mask=3";
    else if (kind == "NumericFormatter")
      args += " neg=0 negonly=0 dec=2 show=\"#,##0;(#,##0)\" lower=0 upper=\"0\"";
    else if (kind == "NumericTextFormatter")
      args += " digits=\"999\"";
    else if (kind == "CurrencyFormatter")
      args += " neg=0 negonly=0 entry=1 dec=2 show=\"#,##0;(#,##0)\" lower=0 upper=\"0\" sep=\"\" max=12 zs=1";
    else if (kind == "PercentFormatter" || kind == "PercentWithoutSignFormatter")
      args += " dec=2 show=\"#,##0.00;(#,##0.00)\"";
    text += kind + std::to_string(++n) + args + "\n";
  }
  const FormatterTable t = parseFormatterTable("k.txt", text);
  ASSERT_EQ(t.formats.size(), 17u);
  for (const auto& s : t.formats) EXPECT_NE(makeFormatter(s), nullptr) << s.name;
  // Built by hand, because the parser would refuse this kind before a row existed. makeFormatter
  // must answer nullptr for it and not throw.
  FormatterStyle unknown;
  unknown.kind = "NoSuchFormatter";
  EXPECT_EQ(makeFormatter(unknown), nullptr);
}

}  // namespace
}  // namespace ld
