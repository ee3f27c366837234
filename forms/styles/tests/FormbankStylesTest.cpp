// The compiled-in style tables and the classes that answer them by name.
#include <tuple>
#include <gtest/gtest.h>

#include <set>

#include "engine/elements/DateFormatters.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/IdentifierFormatters.h"
#include "engine/elements/NumberFormatters.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/styles/FormbankStyles.h"

namespace ld {
namespace {

// Asks a registered style class for an object by name, as a caller that holds the class name only
// as text would. It registers the classes, finds className in the shared registry, performs op
// without arguments and unwraps the std::any. Ptr must be exactly the pointer type the class
// stores, since any_cast converts nothing. An absent class, an empty answer and another stored
// type all come back as nullptr, so a test must assert before it dereferences the result.
template <class Ptr>
Ptr performStyle(const char* className, const std::string& op) {
  // Repeated on each call so that tests need no set-up and no fixed order:
  // ASecondCallAnswersTheSameObject clears the shared registry, after which the look-up below
  // would find no class.
  registerFormbankStyles();
  auto cls = ClassRegistry::shared().find(className);
  if (!cls) return nullptr;
  std::any a = cls->perform(op, OpArgs{});
  // The pointer form of any_cast gives nullptr for an empty or differently typed value; the form
  // taking a reference would throw std::bad_any_cast.
  auto* p = std::any_cast<Ptr>(&a);
  return p ? *p : nullptr;
}

// File names are given without a directory, in alphabetical order. Font34 is the highest numbered
// font, so finding it shows that the text reaches that row. The absent file is checked through
// data(), because an empty view alone could also mean a file without text.
TEST(FormbankStyles, FilesAreCompiledIn) {
  EXPECT_EQ(formbankStyleFileNames(), (std::vector<std::string>{"colors.txt", "fonts.txt", "formats.txt"}));
  EXPECT_NE(formbankStyleFile("fonts.txt").find("Font34"), std::string_view::npos);
  EXPECT_EQ(formbankStyleFile("missing.txt").data(), nullptr);
}

// Adding or removing a row means changing a total here and, for a formatter, the count of its kind
// below. The last formatter name also pins the order: sorted alphabetically, the list would end
// with TextFormatter8.
TEST(FormbankStyles, CountsPerTable) {
  EXPECT_EQ(formbankStyleNames(StyleKind::Fonts).size(), 34u);
  EXPECT_EQ(formbankStyleNames(StyleKind::Formats).size(), 77u);
  EXPECT_EQ(formbankStyleNames(StyleKind::Colors).size(), 4u);
  EXPECT_EQ(formbankStyleNames(StyleKind::Fonts).front(), "Font1");
  EXPECT_EQ(formbankStyleNames(StyleKind::Formats).back(), "DateYearMonthFormatter1");

  // Formatters per kind.
  std::map<std::string, int> kinds;
  for (auto& s : formbankFormatterTable().formats) ++kinds[s.kind];
  // These counts add up to the 77 rows above. Whole maps are compared, so a kind that has rows but
  // no entry here fails just as a wrong count does.
  const std::map<std::string, int> expected = {
      {"DefaultFormatter", 3},         {"TextFormatter", 8},
      {"NumericFormatter", 17},        {"FederalBusinessNumberFormatter", 2},
      {"OntarioBusinessNumberFormatter", 1}, {"AlbertaBusinessNumberFormatter", 2},
      {"DateFormatter", 3},            {"CurrencyFormatter", 20},
      {"PercentFormatter", 6},         {"TelephoneFormatter", 1},
      {"CanadianPostalCodeFormatter", 2}, {"SINFormatter", 2},
      {"DateYearFormatter", 2},        {"PercentWithoutSignFormatter", 2},
      {"NameFormatter", 1},            {"NumericTextFormatter", 4},
      {"DateYearMonthFormatter", 1}};
  EXPECT_EQ(kinds, expected);
}

// Expected values of one font. The size is a float on purpose: 8.6f and the double 8.6 are
// different numbers, so a double column would make the exact comparison fail for Font28. Italic
// and underline have no column because the loop checks them by one rule for all rows.
struct FontRow {
  const char* name;
  const char* family;
  float size;
  bool bold;
};

// Compares the font object that the registered class answers, not the parsed row. The underline
// flag is the exception: it is looked up in the table, since the font does not take it over.
TEST(FormbankStyles, EveryFontHasItsRow) {
  const FontRow rows[] = {
      {"Font1", "Microsoft Sans Serif", 9, false},   {"Font2", "Arial", 9.75f, true},
      {"Font3", "Microsoft Sans Serif", 8.25f, false}, {"Font4", "Arial", 9, true},
      {"Font5", "Microsoft Sans Serif", 9, false},   {"Font6", "Microsoft Sans Serif", 9, false},
      {"Font7", "Arial", 9, false},                  {"Font8", "Arial", 8, false},
      {"Font9", "Microsoft Sans Serif", 8, false},   {"Font10", "Courier New", 12, false},
      {"Font11", "Courier New", 36, false},          {"Font12", "Times New Roman", 14, true},
      {"Font13", "Times New Roman", 12, true},       {"Font14", "Times New Roman", 12, false},
      {"Font15", "Times New Roman", 9, false},       {"Font16", "Times New Roman", 10, false},
      {"Font17", "Arial", 20, true},                 {"Font18", "Microsoft Sans Serif", 7, false},
      {"Font19", "Microsoft Sans Serif", 9.75f, false}, {"Font20", "Arial", 11.75f, true},
      {"Font21", "Courier New", 10, false},          {"Font22", "Microsoft Sans Serif", 8.5f, false},
      {"Font23", "Microsoft Sans Serif", 30, false}, {"Font24", "Arial", 12, true},
      {"Font25", "Arial", 11, true},                 {"Font26", "Microsoft Sans Serif", 9, true},
      {"Font27", "Arial", 8, true},                  {"Font28", "Microsoft Sans Serif", 8.6f, false},
      {"Font29", "Arial", 8.8f, false},              {"Font30", "Arial", 7.8f, false},
      {"Font31", "Times New Roman", 24, false},      {"Font32", "Times New Roman", 24, true},
      {"Font33", "Microsoft Sans Serif", 8.3f, false}, {"Font34", "Microsoft Sans Serif", 7.5f, false},
  };
  // Two form families share Liberation Sans, so the family drawn cannot be turned back into the
  // family named. The at() below throws for a family that has no entry here, which fails the test.
  const std::map<std::string, std::string> drawnAs = {{"Microsoft Sans Serif", "Liberation Sans"},
                                                      {"Arial", "Liberation Sans"},
                                                      {"Courier New", "Liberation Mono"},
                                                      {"Times New Roman", "Liberation Serif"}};
  // The loop walks the expected rows and would not notice an extra font in the table, so the sizes
  // must agree first.
  ASSERT_EQ(std::size(rows), formbankFontTable().fonts.size());
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TaxFontPtr f = performStyle<TaxFontPtr>(kTaxFontsClass, r.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->family, r.family);
    EXPECT_EQ(f->runtimeFamily, drawnAs.at(r.family));
    EXPECT_EQ(f->size, r.size);  // the single-precision value nearest to the table's
    EXPECT_EQ(f->bold, r.bold);
    EXPECT_FALSE(f->italic);
    // Only Font5 carries the underline flag, and it gives no trait.
    EXPECT_EQ(formbankFontTable().find(r.name)->underline, std::string(r.name) == "Font5");
  }
  EXPECT_EQ(formbankFontTable().fallbackFamily, "Liberation Sans");
}

// Fonts with the same face must not be merged into one object, because each carries its own style
// name. Font1, Font5 and Font6 are all Microsoft Sans Serif, 9 points, not bold.
TEST(FormbankStyles, EqualFontsAreStillSeparateObjects) {
  TaxFontPtr f1 = formbankFont("Font1"), f5 = formbankFont("Font5"), f6 = formbankFont("Font6");
  ASSERT_TRUE(f1 && f5 && f6);
  // Same face, different style names.
  auto face = [](const TaxFont& f) { return std::make_tuple(f.family, f.runtimeFamily, f.size, f.bold, f.italic, f.underline); };
  EXPECT_EQ(face(*f1), face(*f6));
  // The face includes the font's underline trait, and only Font5's row sets that flag. Equality
  // therefore shows that the flag stays in the row and does not reach the font.
  EXPECT_EQ(face(*f1), face(*f5));
  EXPECT_EQ(f5->styleName, "Font5");
  EXPECT_NE(f1.get(), f6.get());
  EXPECT_NE(f1.get(), f5.get());
}

TEST(FormbankStyles, EveryColourHasItsComponents) {
  struct Row {
    const char* name;
    double r, g, b, a;
  };
  // Components are fractions of 255, and the divisor is written 255.0 because 128 / 255 in
  // integers would be 0. Color3 is white with alpha 0, thus fully transparent. Color4 is exactly
  // 0.5, which no whole number over 255 gives: 128 / 255.0 is about 0.502.
  const Row rows[] = {{"Color1", 0, 0, 128 / 255.0, 1},
                      {"Color2", 215 / 255.0, 228 / 255.0, 242 / 255.0, 1},
                      {"Color3", 1, 1, 1, 0},
                      {"Color4", 0.5, 0.5, 0.5, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    TaxColorPtr c = performStyle<TaxColorPtr>(kTaxColorsClass, r.name);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->red, r.r);
    EXPECT_DOUBLE_EQ(c->green, r.g);
    EXPECT_DOUBLE_EQ(c->blue, r.b);
    EXPECT_DOUBLE_EQ(c->alpha, r.a);
    // Equal red, green and blue do not make a colour grey: Color3 has three equal components and
    // must still answer false.
    EXPECT_EQ(c->grey, std::string(r.name) == "Color4");
  }
}

// Rows of the formatter table, sampled from every kind, field by field as written.
struct FormatRow {
  const char* name;
  std::uint32_t align;
  const char* sep;
  // These stand for allowNegative and dataEntry. allowNegativeOnly and lowerBound have no column,
  // as they are false and 0 in all the sampled rows.
  bool neg, entry;
  int dec;
  const char* show;
  const char* upper;
  bool zs;
};

// Reads the rows of the table, not the formatters made from them, so an argument is seen as
// written even where the formatter answers something else. NumericFormatter15, for example, has 20
// decimals here, while its formatter reports one decimal place.
TEST(FormbankStyles, FormatterRowsHoldTheirArguments) {
  const FormatRow rows[] = {
      {"DefaultFormatter3", 3, "", false, false, 0, "", "", false},
      {"FederalBusinessNumberFormatter2", 2, "", false, false, 0, "", "", false},
      {"OntarioBusinessNumberFormatter1", 1, "", false, false, 0, "", "", false},
      {"AlbertaBusinessNumberFormatter2", 2, "", false, false, 0, "", "", false},
      {"DateFormatter1", 2, "", false, false, 0, "", "", false},
      {"DateFormatter3", 1, "/", false, false, 0, "", "", false},
      {"TelephoneFormatter1", 1, "", false, false, 0, "", "", false},
      {"CanadianPostalCodeFormatter1", 2, "", false, false, 0, "", "", false},
      {"SINFormatter1", 2, "", false, false, 0, "", "", false},
      {"DateYearFormatter2", 1, "", false, false, 0, "", "", false},
      {"NameFormatter1", 1, "", false, false, 0, "", "", false},
      {"DateYearMonthFormatter1", 1, "", false, false, 0, "", "", false},
      {"NumericFormatter5", 3, "", false, false, 6, "#,##0.000000;(#,##0.000000)", "0", false},
      {"NumericFormatter15", 3, "", false, false, 20, "#,##0.0;(#,##0.0)", "0", false},
      {"NumericFormatter17", 3, "", false, false, 2, "###0;(###0)", "9999999", false},
      {"CurrencyFormatter1", 3, "", false, true, 2, "#,##0;(#,##0)", "0", true},
      {"CurrencyFormatter6", 1, "", true, false, 2, "#,##0;(#,##0)", "0", true},
      {"CurrencyFormatter13", 1, "", true, false, 2, "#,##0;(#,##0)", "0", false},
      {"CurrencyFormatter17", 3, "", false, true, 20, "#,##0.00000000000000000000;(#,##0.00000000000000000000)",
       "0", true},
      {"CurrencyFormatter18", 2, "", false, false, 6, "#,##0.000000;(#,##0.000000)", "0", true},
      {"CurrencyFormatter20", 1, "", false, false, 0, "#,##0;(#,##0)", "0", true},
      {"PercentFormatter6", 2, "", false, false, 5, "#,##0.00000;(#,##0.00000)", "", false},
      {"PercentWithoutSignFormatter2", 2, "", false, false, 3, "#,##0.000;(#,##0.000)", "", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const FormatterStyle* s = formbankFormatterTable().find(r.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->hAlign, r.align);
    EXPECT_EQ(s->separator, r.sep);
    EXPECT_EQ(s->allowNegative, r.neg);
    EXPECT_FALSE(s->allowNegativeOnly);
    EXPECT_EQ(s->dataEntry, r.entry);
    EXPECT_EQ(s->nDecimals, r.dec);
    EXPECT_EQ(s->stringForDisplay, r.show);
    EXPECT_EQ(s->lowerBound, 0);
    EXPECT_EQ(s->upperBound, r.upper);
    EXPECT_EQ(s->zSuppress, r.zs);
    // Of the kinds sampled here, only the currency rows carry a longest text. The others keep the
    // default 0, which does not mean that their formatters accept no characters.
    EXPECT_EQ(s->maxChars, s->kind == "CurrencyFormatter" ? 12 : 0);
  }
  // Masks of text and numeric-text rows.
  const std::pair<const char*, std::optional<std::size_t>> masks[] = {
      {"TextFormatter1", std::nullopt}, {"TextFormatter2", 256}, {"TextFormatter6", 68}, {"TextFormatter8", 3}};
  // An absent length stands for a row without a mask. That is kept apart from an empty mask, so
  // has_value() is compared before the text.
  for (const auto& [name, length] : masks) {
    const FormatterStyle* s = formbankFormatterTable().find(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->formatString.has_value(), length.has_value()) << name;
    if (length) {
      // The table holds the mask spelled out, one '&' for each character: a length of 3 gives
      // "&&&".
      EXPECT_EQ(*s->formatString, std::string(*length, '&')) << name;
    }
  }
  EXPECT_EQ(formbankFormatterTable().find("NumericTextFormatter2")->numericFormatString, "99999");
  EXPECT_EQ(formbankFormatterTable().find("NumericTextFormatter1")->hAlign, 2u);
}

// Each formatter is of its kind's class and carries what the kind keeps of its row.
TEST(FormbankStyles, FormattersAreMadeByTheirKinds) {
  // Goes through the registered class, as a caller by name does. An unknown name gives nullptr,
  // and dynamic_pointer_cast passes that on, so a failed cast below may also mean that no
  // formatter was made.
  auto fmt = [](const char* name) { return performStyle<TaxFormatterPtr>(kTaxFormatsClass, name); };
  for (const auto& name : formbankStyleNames(StyleKind::Formats)) EXPECT_NE(fmt(name.c_str()), nullptr) << name;

  struct Longest {
    const char* name;
    std::int32_t chars;
  };
  // The longest text has several sources. TextFormatter6 and TextFormatter8 take the length of
  // their masks, 68 and 3, and TextFormatter1, without a mask, gets 999999. NumericTextFormatter2
  // has the five digits of "99999", CurrencyFormatter17 its row's 12. The Ontario row holds 0 and
  // still answers 15, so that length comes with the kind.
  const Longest longest[] = {{"NumericFormatter1", 12}, {"NumericFormatter2", 10},  {"NumericFormatter15", 30},
                             {"NumericFormatter17", 7}, {"NumericFormatter16", 13}, {"TextFormatter1", 999999},
                             {"TextFormatter3", 256},   {"TextFormatter6", 68},     {"TextFormatter8", 3},
                             {"OntarioBusinessNumberFormatter1", 15}, {"AlbertaBusinessNumberFormatter1", 14},
                             {"CurrencyFormatter17", 12}, {"NumericTextFormatter2", 5}, {"NumericTextFormatter1", 10}};
  for (const auto& l : longest) EXPECT_EQ(fmt(l.name)->maxNoOfCharacters(), l.chars) << l.name;

  auto numeric = std::dynamic_pointer_cast<NumericFormatter>(fmt("NumericFormatter15"));
  ASSERT_NE(numeric, nullptr);
  // The decimal places agree with the display mask "#,##0.0;(#,##0.0)", which shows one, not with
  // the row's decimals argument of 20.
  EXPECT_EQ(numeric->decPlaces(), 1);
  EXPECT_FALSE(numeric->allowNegative());
  EXPECT_FALSE(numeric->isNumericString());
  auto numericText = std::dynamic_pointer_cast<NumericFormatter>(fmt("NumericTextFormatter3"));
  ASSERT_NE(numericText, nullptr);
  // Numeric texts are made as the same class as numbers; this flag is what tells the two apart.
  EXPECT_TRUE(numericText->isNumericString());

  struct Currency {
    const char* name;
    bool neg, entry;
    int decPlaces;
    bool zs;
  };
  // As with the numeric rows, decPlaces goes with the display mask: CurrencyFormatter1 is written
  // with 2 decimals, but its mask "#,##0;(#,##0)" shows none and the formatter answers 0.
  const Currency currencies[] = {{"CurrencyFormatter1", false, true, 0, true},
                                 {"CurrencyFormatter11", true, true, 0, true},
                                 {"CurrencyFormatter3", false, false, 0, false},
                                 {"CurrencyFormatter16", false, false, 6, true},
                                 {"CurrencyFormatter17", false, true, 20, true}};
  for (const auto& c : currencies) {
    SCOPED_TRACE(c.name);
    auto f = std::dynamic_pointer_cast<CurrencyFormatter>(fmt(c.name));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->allowNegative(), c.neg);
    EXPECT_EQ(f->isDataEntryCell(), c.entry);
    EXPECT_EQ(f->decPlaces(), c.decPlaces);
    EXPECT_EQ(f->zSuppress(), c.zs);
    // The row keeps the upper bound as the text "0"; the formatter answers it as a number.
    EXPECT_EQ(f->ubound(), 0.0);
  }

  auto percent = std::dynamic_pointer_cast<PercentFormatter>(fmt("PercentFormatter4"));
  auto noSign = std::dynamic_pointer_cast<PercentFormatter>(fmt("PercentWithoutSignFormatter1"));
  ASSERT_TRUE(percent && noSign);
  EXPECT_EQ(percent->decPlaces(), 3);
  EXPECT_FALSE(percent->noSign());
  // Both percent kinds give a PercentFormatter, and noSign() carries the difference between them.
  EXPECT_TRUE(noSign->noSign());
  EXPECT_EQ(noSign->textAlignment(), 2u);

  // These casts also accept a class derived from the one named, so they show that the formatter
  // can be used as its kind, not that it is exactly that class.
  EXPECT_NE(std::dynamic_pointer_cast<fieldformat::DateFormatter>(fmt("DateFormatter3")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<DateYearMonthFormatter>(fmt("DateYearMonthFormatter1")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<DateYearFormatter>(fmt("DateYearFormatter1")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TelePhoneFormatter>(fmt("TelephoneFormatter1")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<CanadianPostalCodeFormatter>(fmt("CanadianPostalCodeFormatter2")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<SINFormatter>(fmt("SINFormatter2")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<NameFormatter>(fmt("NameFormatter1")), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<FederalBusinessNumberFormatter>(fmt("FederalBusinessNumberFormatter1")),
            nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<TextFormatter>(fmt("TextFormatter2")), nullptr);
  // The provincial business numbers are plain formatters with a longest text.
  auto ontario = fmt("OntarioBusinessNumberFormatter1");
  // typeid demands the exact class here. A cast to DefaultFormatter would also succeed for a
  // subclass and could not show that this one is plain.
  EXPECT_EQ(typeid(*ontario), typeid(DefaultFormatter));
  EXPECT_EQ(fmt("DefaultFormatter2")->textAlignment(), 2u);
  EXPECT_EQ(fmt("DefaultFormatter2")->formatterName(), "DefaultFormatter");
}

// What a field does with the table's settings: typing and showing through the shared objects.
TEST(FormbankStyles, SettingsReachTheFields) {
  FormatContext ctx;
  // With suppression switched on in the context, the row still decides: CurrencyFormatter1 has it
  // set and shows zero as an empty text, while CurrencyFormatter3 does not and shows "0".
  ctx.zeroSuppress = true;
  struct Shown {
    const char* name;
    const char* amount;
    const char* text;
  };
  // The last two cases show how the display mask treats an amount: CurrencyFormatter19 pads 1234
  // to "1,234.00", and CurrencyFormatter2 rounds 1234.6 to "1,235".
  const Shown shown[] = {{"CurrencyFormatter1", "0", ""},      {"CurrencyFormatter3", "0", "0"},
                         {"CurrencyFormatter19", "1234", "1,234.00"}, {"CurrencyFormatter2", "1234.6", "1,235"}};
  for (const auto& s : shown)
    EXPECT_EQ(formbankFormatter(s.name)->stringForObjectValue(ControlValue::number(Decimal::parse(s.amount)), ctx),
              s.text)
        << s.name;

  struct Typed {
    const char* name;
    const char* text;
    EditCheck answer;
  };
  // Typing follows rules of its own. CurrencyFormatter19 shows two decimals yet refuses "12.5",
  // while NumericFormatter15 takes one decimal and refuses a second. An upper bound of "0" does
  // not limit typing, since NumericFormatter15 accepts 12.5 with it. NumericFormatter17 has the
  // bound 9999999 and a longest text of 7, so eight digits are refused.
  const Typed typed[] = {{"NumericFormatter1", "12.", EditCheck::Refused},
                         {"NumericFormatter15", "12.5", EditCheck::Accepted},
                         {"NumericFormatter15", "12.55", EditCheck::Refused},
                         {"NumericFormatter5", "1.123456", EditCheck::Accepted},
                         {"NumericFormatter17", "12345678", EditCheck::Refused},
                         {"CurrencyFormatter19", "12.5", EditCheck::Refused},
                         {"CurrencyFormatter6", "-12", EditCheck::Accepted},
                         {"CurrencyFormatter1", "-12", EditCheck::Refused},
                         {"TextFormatter8", "abc", EditCheck::Accepted},
                         {"TextFormatter8", "abcd", EditCheck::Refused}};
  for (const auto& t : typed) {
    TextRange selection;
    EXPECT_EQ(formbankFormatter(t.name)->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.name << " " << t.text;
  }
  // The value must stay a text: as a number, 00123 would lose its leading zeros.
  EXPECT_EQ(formbankFormatter("NumericTextFormatter2")->valueFromText("00123", ctx),
            ControlValue::text("00123"));
}

// Both routes, the class by name and the direct function, must answer one lasting object for each
// name. One set of plain addresses serves all three tables, so an object shared between names or
// between tables is caught.
TEST(FormbankStyles, ASecondCallAnswersTheSameObject) {
  std::set<const void*> seen;
  for (const auto& name : formbankStyleNames(StyleKind::Formats)) {
    auto a = performStyle<TaxFormatterPtr>(kTaxFormatsClass, name);
    EXPECT_EQ(a, performStyle<TaxFormatterPtr>(kTaxFormatsClass, name)) << name;
    EXPECT_EQ(a, formbankFormatter(name)) << name;
    // insert() reports false when the address is already in the set, which means an earlier name
    // answered the same object.
    EXPECT_TRUE(seen.insert(a.get()).second) << name << " shares its object";
  }
  for (const auto& name : formbankStyleNames(StyleKind::Fonts)) {
    auto a = performStyle<TaxFontPtr>(kTaxFontsClass, name);
    EXPECT_EQ(a, formbankFont(name)) << name;
    EXPECT_TRUE(seen.insert(a.get()).second) << name << " shares its object";
  }
  for (const auto& name : formbankStyleNames(StyleKind::Colors)) {
    auto a = performStyle<TaxColorPtr>(kTaxColorsClass, name);
    EXPECT_EQ(a, formbankColor(name)) << name;
    EXPECT_TRUE(seen.insert(a.get()).second) << name << " shares its object";
  }
  // The classes and their objects outlive a cleared registry.
  auto before = formbankFormatter("CurrencyFormatter2");
  // performStyle registers the classes again after this, so the comparison shows that the
  // formatter itself is kept outside the registry. Other registrations in this process are cleared
  // too, so a later test must register what it needs.
  ClassRegistry::shared().clear();
  EXPECT_EQ(performStyle<TaxFormatterPtr>(kTaxFormatsClass, "CurrencyFormatter2"), before);
}

// Page building finds each field's formatter by its name through the builder's style look-up.
TEST(FormbankStyles, TheBuilderFindsEveryFormatterByItsName) {
  // This test does not go through performStyle and so has to register the classes itself before
  // the look-ups.
  registerFormbankStyles();
  const StyleResolver styles = GenHelper::defaultStyleResolver();
  const GenHelper& builder = GenHelper::shared();
  for (int pass = 0; pass < 2; ++pass)  // found, then kept
    for (const auto& name : formbankStyleNames(StyleKind::Formats)) {
      // Both look-ups are compared by address with the shared formatter, so a copy with equal
      // settings would fail. The second pass demands the same address again.
      EXPECT_EQ(styles.formatter(name), formbankFormatter(name).get()) << name;
      EXPECT_EQ(builder.formatterNamed(name), formbankFormatter(name).get()) << name;
    }
  // Near misses: no name, a kind without its number, a number past the last of the 20 currency
  // rows, a different case and a name from the font table. Each must give nullptr, not a nearest
  // match or a default formatter.
  for (const char* name : {"", "CurrencyFormatter", "CurrencyFormatter21", "currencyFormatter2", "Font1"}) {
    EXPECT_EQ(styles.formatter(name), nullptr) << name;
    EXPECT_EQ(builder.formatterNamed(name), nullptr) << name;
  }
}

TEST(FormbankStyles, AnUnknownNameAnswersNothing) {
  registerFormbankStyles();
  registerFormbankStyles();  // twice is harmless
  for (const char* cls : {kTaxFontsClass, kTaxFormatsClass, kTaxColorsClass}) {
    auto c = ClassRegistry::shared().find(cls);
    ASSERT_NE(c, nullptr) << cls;
    EXPECT_EQ(c->className(), cls);
    EXPECT_FALSE(c->respondsTo("Font35"));
    EXPECT_FALSE(c->respondsTo("CurrencyFormatter21"));
    EXPECT_FALSE(c->respondsTo("Color5"));
    // An unknown name gives an empty std::any and does not throw; performStyle relies on this when
    // it turns the answer into nullptr.
    EXPECT_FALSE(c->perform("Color5", OpArgs{}).has_value());
  }
  EXPECT_TRUE(ClassRegistry::shared().find(kTaxFontsClass)->respondsTo("Font34"));
  // Color1 exists, but in another table. Each class answers for its own names alone, as the direct
  // functions below also do for Font1 asked for as a formatter.
  EXPECT_FALSE(ClassRegistry::shared().find(kTaxFontsClass)->respondsTo("Color1"));
  EXPECT_EQ(ClassRegistry::shared().find("TaxFontsT22014"), nullptr);
  EXPECT_EQ(formbankFont("Font35"), nullptr);
  EXPECT_EQ(formbankFormatter("Font1"), nullptr);
  EXPECT_EQ(formbankColor(""), nullptr);
}

}  // namespace
}  // namespace ld
