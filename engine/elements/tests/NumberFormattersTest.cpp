/*
 * Follows amounts, plain numbers and percentages through creation, keystroke checks, display,
 * typed and saved values and rounding, and ends with the parser for typed numbers. styles() holds
 * one shared formatter per key, and style() fetches it for the tables. The round-trip test joins
 * the steps: a typed text passes check(), becomes a value in commit(), is shown by show(), and its
 * saved form goes through load() back to the same value. Language affects typed and shown text but
 * not the stored value, and a percentage is stored as a fraction, 12.5 as 0.125.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/elements/NumberFormatters.h"
#include "FormatterTestKit.h"

namespace ld {
namespace {

using namespace testkit;

const char* const kFrenchGroup = " ";  // French grouping

// Formatters made as the tax year's style table makes them.
std::shared_ptr<CurrencyFormatter> currency(bool allowNegative, bool dataEntry, int nDecimals, const char* pattern,
                                            bool zSuppress) {
  return CurrencyFormatter::
      makeCurrencyFormatter(
          "CurrencyFormatter", allowNegative, false, dataEntry, nDecimals, pattern, 0, "0", 3, "", 12, zSuppress);
}
// The styles below leave allowNegative at its default; the creation test turns it on to see the
// character limit grow by one.
std::shared_ptr<NumericFormatter> numeric(int nDecimals, const char* pattern, const char* upper,
                                          bool allowNegative = false) {
  return NumericFormatter::makeNumericFormatter(
          "NumericFormatter", allowNegative, false, nDecimals, pattern, 0, upper, 3);
}

// The keys are labels for the test rows. The currency styles were all given one and the same name,
// so that name could not tell them apart.
const std::map<std::string, TaxFormatterPtr>& styles() {
  static const std::map<std::string, TaxFormatterPtr> s = {
      {"Currency1", currency(false, true, 2, "#,##0;(#,##0)", true)},
      {"Currency3", currency(false, false, 2, "#,##0;(#,##0)", false)},
      {"Currency11", currency(true, true, 2, "#,##0;(#,##0)", true)},
      {"Currency16", currency(false, false, 6, "#,##0.000000;(#,##0.000000)", true)},
      {"Currency17", currency(false, true, 20, "#,##0.00000000000000000000;(#,##0.00000000000000000000)", true)},
      {"Currency19", currency(false, true, 2, "#,##0.00;(#,##0.00)", true)},
      {"CurrencyPdf", currency(false, false, 2, "#,##0.00;(#,##0.00)", false)},
      {"CurrencyPlain", currency(true, true, 0, "###0;-###0", false)},
      {"Numeric1", numeric(2, "#,##0;(#,##0)", "0")},
      {"Numeric5", numeric(6, "#,##0.000000;(#,##0.000000)", "0")},
      {"Numeric7", numeric(3, "#,##0;(#,##0)", "0")},
      {"Numeric15", numeric(20, "#,##0.0;(#,##0.0)", "0")},
      {"Numeric17", numeric(2, "###0;(###0)", "9999999")},
      {"NumericText2", NumericFormatter::makeNumericTextFormatter(
                           "NumericTextFormatter", "99999", 1)},
      {"Percent1", PercentFormatter::makePercentFormatter(
                       "PercentFormatter", 2, "#,##0.00;(#,##0.00)", 2)},
      {"PercentNoSign1", PercentFormatter::makeUnsignedPercentFormatter(
                             "PercentWithoutSignFormatter", 2, "#,##0.00;(#,##0.00)", 2)},
      {"Percent4", PercentFormatter::makePercentFormatter(
                       "PercentFormatter", 4, "#,##0.0000;(#,##0.0000)", 1)},
      {"IntegerOnly", std::make_shared<IntegerOnlyFormatter>()},
  };
  return s;
}
const TaxFormatter& style(const std::string& name) { return *styles().at(name); }

TEST(NumberFormatters, CreationSettings) {
  // With an upper limit of "0" the character limit is 10 plus the number of decimals: 2 gives 12,
  // 6 gives 16 and 20 gives 30, with one more where negatives are allowed. The limit "9999999"
  // gives 7, its own length. The places kept are a separate matter: 0, 2 and 3 decimals give none,
  // 6 gives 6 and 20 gives 1.
  struct Row {
    int nDecimals;
    const char* upper;
    bool allowNegative;
    int decPlaces;
    int maxChars;
  } rows[] = {{2, "0", false, 0, 12}, {0, "0", false, 0, 10},  {3, "0", false, 0, 13}, {6, "0", false, 6, 16},
              {20, "0", false, 1, 30}, {20, "0", true, 1, 31}, {2, "9999999", false, 0, 7}};
  for (const auto& r : rows) {
    const auto f = numeric(r.nDecimals, "#,##0;(#,##0)", r.upper, r.allowNegative);
    EXPECT_EQ(f->decPlaces(), r.decPlaces) << r.nDecimals;
    EXPECT_EQ(f->maxNoOfCharacters(), r.maxChars) << r.nDecimals << " " << r.upper;
  }
  // The pattern is the same here and in the six-decimal check below, so the places come from the
  // number of decimals and not from the pattern.
  for (int n : {0, 1, 2}) EXPECT_EQ(currency(false, true, n, "#,##0", false)->decPlaces(), 0);
  EXPECT_EQ(currency(false, true, 6, "#,##0", false)->decPlaces(), 6);
  EXPECT_EQ(currency(false, true, 2, "#,##0", false)->textAlignment(), 1u);
  // The name passed in currency() is not what the formatter reports, so failure messages in these
  // tests go by the style key.
  EXPECT_EQ(currency(false, true, 2, "#,##0", false)->formatterName(), "");
  // The map holds base pointers and static_cast does not check the type, so the key used here must
  // belong to a percent style.
  EXPECT_EQ(static_cast<const PercentFormatter&>(style("Percent1")).decPlaces(), 2);
  EXPECT_EQ(static_cast<const PercentFormatter&>(style("Percent4")).decPlaces(), 4);
  EXPECT_TRUE(style("NumericText2").isStringFormatter());
  EXPECT_EQ(style("NumericText2").maxNoOfCharacters(), 5);
}

TEST(NumberFormatters, Keystrokes) {
  struct Row {
    const char* style;
    Language lang;
    std::string typed;
    EditCheck expected;
  };
  const auto E = Language::English, F = Language::French;
  // The language picks the decimal separator, so French takes "1234," and refuses "1234.". A
  // whole-number currency style tolerates a trailing separator, but a whole-number numeric style
  // refuses even that. Numeric15 was made with 20 decimals and allows one place, so 1.5 passes and
  // 1.55 does not, while its length limit is still 10 + 20 = 30. A lone "-" is accepted where
  // negatives are allowed, since it may begin a number. Percentages stop at 100.
  const Row rows[] = {
      {"Currency1", E, "", EditCheck::Accepted},
      {"Currency1", E, "1234", EditCheck::Accepted},
      {"Currency1", E, "1234.", EditCheck::Accepted},  // whole amounts: a trailing point only
      {"Currency1", E, "1234.5", EditCheck::Refused},
      {"Currency1", E, "-5", EditCheck::Refused},
      {"Currency1", E, "12a", EditCheck::Refused},
      {"Currency1", E, "123456789012", EditCheck::Accepted},
      {"Currency1", E, "1234567890123", EditCheck::Refused},
      {"Currency1", F, "1234,", EditCheck::Accepted},
      {"Currency1", F, "1234.", EditCheck::Refused},
      {"Currency11", E, "-5", EditCheck::Accepted},
      {"Currency11", E, "5-", EditCheck::Refused},
      {"Currency11", E, "--5", EditCheck::Refused},
      {"Currency11", E, "-", EditCheck::Accepted},
      {"Currency16", E, "1.123456", EditCheck::Accepted},
      {"Currency16", E, "1.1234567", EditCheck::Refused},
      {"Currency16", E, "1.2.3", EditCheck::Refused},
      {"Currency16", F, "1,5", EditCheck::Accepted},
      {"Numeric1", E, "12", EditCheck::Accepted},
      {"Numeric1", E, "12.", EditCheck::Refused},
      {"Numeric7", E, "1.", EditCheck::Refused},
      {"Numeric15", E, "1.5", EditCheck::Accepted},
      {"Numeric15", E, "1.55", EditCheck::Refused},
      {"Numeric15", E, std::string(30, '1'), EditCheck::Accepted},
      {"Numeric15", E, std::string(31, '1'), EditCheck::Refused},
      {"Numeric5", F, "0,123456", EditCheck::Accepted},
      {"Numeric17", E, "1234567", EditCheck::Accepted},
      {"Numeric17", E, "12345678", EditCheck::Refused},
      {"NumericText2", E, "00123", EditCheck::Accepted},
      {"NumericText2", E, "001234", EditCheck::Refused},
      {"NumericText2", E, "1.2", EditCheck::Refused},
      {"Percent1", E, "12.5", EditCheck::Accepted},
      {"Percent1", E, "100", EditCheck::Accepted},
      {"Percent1", E, "101", EditCheck::Refused},
      {"Percent1", E, "12.555", EditCheck::Refused},
      {"Percent1", E, "1.2.", EditCheck::Refused},
      {"Percent1", E, "-5", EditCheck::Refused},
      {"Percent4", E, "12.3456", EditCheck::Accepted},
      {"Percent4", E, "1.23456", EditCheck::Refused},
      {"IntegerOnly", E, "12", EditCheck::Accepted},
      {"IntegerOnly", E, "123", EditCheck::Refused},
      {"IntegerOnly", E, "1a", EditCheck::Refused},
  };
  for (const auto& r : rows) {
    // The whole text is checked in one call with the cursor at its end, not key by key.
    EXPECT_EQ(check(style(r.style), r.typed, context(r.lang)), r.expected) << r.style << " " << r.lang << " " << r.typed;
  }
}

TEST(NumberFormatters, Display) {
  struct Row {
    const char* style;
    Language lang;
    const char* value;
    bool zeroPref;
    bool hasPdf;
    bool overridden;
    std::string shown;
  };
  const auto E = Language::English, F = Language::French;
  // Zero is blanked when the preference is on, the style suppresses zeros and the value is not
  // overridden; Currency3 was made without suppression and shows "0". The test looks at the value
  // and not at the rounded text, so 0.4 shows as "0". Currency19 rounds to whole units before its
  // two-decimal pattern applies, which turns 1234.4 into 1,234.00. Halves round away from zero,
  // -1234.5 to (1,235), but IntegerOnly cuts 7.9 to 7. Over a PDF page the separator becomes a
  // space.
  const Row rows[] = {
      {"Currency1", E, "1234.4", false, false, false, "1,234"},
      {"Currency1", E, "1234.5", false, false, false, "1,235"},
      {"Currency1", E, "-1234.5", false, false, false, "(1,235)"},
      {"Currency1", E, "0", true, false, false, ""},
      {"Currency1", E, "0", true, false, true, "0"},  // an override shows its zero
      {"Currency1", E, "0", false, false, false, "0"},
      {"Currency1", E, "0.4", true, false, false, "0"},
      {"Currency1", F, "1234567", false, false, false, std::string("1") + kFrenchGroup + "234" + kFrenchGroup + "567"},
      {"Currency3", E, "0", true, false, false, "0"},
      {"Currency19", E, "1234.4", false, false, false, "1,234.00"},
      {"Currency19", F, "1234", false, false, false, std::string("1") + kFrenchGroup + "234,00"},
      {"Currency16", E, "12", false, false, false, "12.000000"},
      {"Currency16", E, "12", false, true, false, "12 000000"},
      {"Currency16", F, "0.1234565", false, false, false, "0,123457"},
      {"Currency1", E, "12", false, true, false, "12"},  // a data-entry cell keeps its separator
      {"CurrencyPdf", E, "12", false, true, false, "12 00"},
      {"CurrencyPdf", F, "12", false, true, false, "12 00"},
      {"Currency17", E, "1.5", false, false, false, "1.50000000000000000000"},
      {"CurrencyPlain", E, "-5", false, false, false, "-5"},
      {"Numeric1", E, "1234.5", false, false, false, "1,235"},
      {"Numeric1", E, "0", true, false, false, ""},
      {"Numeric1", E, "0.4", true, false, false, "0"},  // not zero: shown
      {"Numeric15", E, "0.5", true, false, false, "0.5"},
      {"Numeric15", F, "-2.25", false, false, false, "(2,3)"},
      {"Numeric5", E, "1.1234567", false, false, false, "1.123457"},
      {"Numeric17", E, "1234567", false, false, false, "1234567"},
      {"IntegerOnly", E, "7.9", false, false, false, "7"},
  };
  for (const auto& r : rows) {
    // A new context for each row keeps the flags of one row out of the next.
    FormatContext ctx = context(r.lang);
    ctx.zeroSuppress = r.zeroPref;
    ctx.hasPdf = r.hasPdf;
    ctx.overridden = r.overridden;
    EXPECT_EQ(show(style(r.style), *number(r.value), ctx).display, r.shown) << r.style << " " << r.lang << " " << r.value;
  }
}

// Typed text -> value -> shown text, and the saved text loads back to the same value.
TEST(NumberFormatters, TypedValuesRoundTrip) {
  struct Row {
    const char* style;
    Language lang;
    const char* typed;
    const char* value;
    std::string shown;
    const char* editing;
  };
  const auto E = Language::English, F = Language::French;
  // The shown text follows the pattern and the editing text does not: French 1234,75 is shown with
  // six decimals but edited as typed. Percentages are not padded, so 12.5 shows as 12.5% although
  // the pattern has two decimals. NumericText2 keeps its value as text, which saves the leading
  // zeros of 00123.
  const Row rows[] = {
      {"Currency1", E, "1234", "D:1234", "1,234", "1234"},
      {"Currency1", E, "1234.", "D:1234", "1,234", "1234"},
      {"Currency16", F, "1234,75", "D:1234.75", std::string("1") + kFrenchGroup + "234,750000", "1234,75"},
      {"Currency11", E, "-20", "D:-20", "(20)", "-20"},
      {"Numeric15", F, "12,5", "D:12.5", "12,5", "12,5"},
      {"Numeric1", E, "1234", "D:1234", "1,234", "1234"},
      {"NumericText2", E, "00123", "S:00123", "00123", "00123"},
      {"Percent1", E, "12.5", "D:0.125", "12.5%", "12.5"},
      {"PercentNoSign1", E, "12.5", "D:0.125", "12.5", "12.5"},
      {"Percent1", F, "7", "D:0.07", "7%", "7"},
  };
  for (const auto& r : rows) {
    const FormatContext ctx = context(r.lang);
    const TaxFormatter& f = style(r.style);
    ASSERT_EQ(check(f, r.typed, ctx), EditCheck::Accepted) << r.style << " " << r.typed;
    const TaxValuePtr v = commit(f, r.typed, ctx);
    // A null value would read as "no change", which no row expects, so the test stops here before
    // *v is used below.
    ASSERT_EQ(describe(v), r.value) << r.style << " " << r.typed;
    const Shown s = show(f, *v, ctx);
    EXPECT_EQ(s.display, r.shown) << r.style << " " << r.typed;
    EXPECT_EQ(s.editing, r.editing) << r.style << " " << r.typed;
    // load() takes no language, so the saved text has to read the same for both. For a percentage
    // it is the stored fraction: "0.125" loads as 0.125 and is not divided by 100 again.
    EXPECT_EQ(describe(load(f, v->stringValue())), r.value) << r.style << " saved " << v->stringValue();
  }
}

TEST(NumberFormatters, ClearingAndUnchangedFields) {
  const FormatContext ctx = context();
  // Clearing an amount empties the cell; clearing a percentage stores zero.
  EXPECT_EQ(describe(commit(style("Currency1"), "", ctx, number("5").get())), "nil");
  EXPECT_EQ(describe(commit(style("Numeric1"), "", ctx, number("5").get())), "nil");
  EXPECT_EQ(describe(commit(style("Percent1"), "", ctx, number("0.125").get())), "D:0");
  EXPECT_EQ(describe(commit(style("Currency1"), "1234", ctx, number("1234").get())), "no change");
  EXPECT_EQ(describe(commit(style("Percent1"), "12.5", ctx, number("0.125").get())), "no change");
  // A percentage shown rounded and left as shown keeps its exact value.
  const TaxValuePtr exact = number("0.12345");
  // 0.12345 is 12.345 percent, which two places round to 12.35.
  const Shown s = show(style("Percent1"), *exact, ctx);
  EXPECT_EQ(s.editing, "12.35");
  // Read back plainly, 12.35 would become 0.1235 and lose the last digit, so an entry that matches
  // the original as shown must count as no change.
  EXPECT_EQ(describe(commit(style("Percent1"), s.editing, ctx, exact.get())), "no change");
  // A zero percentage shows as blank, so a cleared field, which stores zero, still looks cleared.
  EXPECT_EQ(show(style("Percent1"), *TaxValue::initDoubleZero(), ctx).display, "");
}

TEST(NumberFormatters, RoundValue) {
  // Rounding uses the number of decimals the style was made with, not the places it shows:
  // Currency1 displays whole units but rounds 1.235 to 1.24. Halves go away from zero, so -1.235
  // becomes -1.24. The 2.005 row needs decimal arithmetic, because the nearest binary double lies
  // just below 2.005 and would round to 2.00. Text and nil pass through unchanged.
  struct Row {
    const char* style;
    TaxValuePtr v;
    const char* rounded;
  } rows[] = {{"Currency1", number("1.235"), "D:1.24"},   {"Currency1", number("-1.235"), "D:-1.24"},
              {"Currency16", number("1.2345675"), "D:1.234568"}, {"Numeric1", number("2.005"), "D:2.01"},
              {"NumericText2", TaxValue::initString("00123"), "S:00123"}, {"Currency1", TaxValue::initNil(), "nil"}};
  for (const auto& r : rows) {
    TaxValue& same = style(r.style).roundValue(*r.v);
    // roundValue() changes the value it is given and returns a reference to that same object, so a
    // caller who still needs the exact amount must copy it first.
    EXPECT_EQ(&same, r.v.get());
    EXPECT_EQ(describe(r.v), r.rounded) << r.style;
  }
}

// One formatter object serves every field of its style; what one field's view sets for its
// display does not leak into another field's.
TEST(NumberFormatters, FieldsOfOneStyleKeepTheirOwnState) {
  // This style is made with dataEntry off, which lets the PDF page replace its decimal separator;
  // a data-entry style would keep the point and show no difference.
  const TaxFormatter& shared = style("CurrencyPdf");
  FormatContext overPdf = context(), plainPage = context();
  overPdf.hasPdf = true;
  const TaxValuePtr v = number("12");
  EXPECT_EQ(show(shared, *v, overPdf).display, "12 00");
  EXPECT_EQ(show(shared, *v, plainPage).display, "12.00");
  // Going back to the first context shows that the plain page in between left nothing behind in
  // the shared formatter.
  EXPECT_EQ(show(shared, *v, overPdf).display, "12 00");

  const TaxFormatter& suppressing = style("Currency1");
  FormatContext typedOver = context(), computed = context();
  typedOver.zeroSuppress = computed.zeroSuppress = true;
  typedOver.overridden = true;
  // The overridden field comes first, so an override remembered by the formatter would make the
  // computed field below show "0" as well.
  EXPECT_EQ(show(suppressing, *TaxValue::initDoubleZero(), typedOver).display, "0");
  EXPECT_EQ(show(suppressing, *TaxValue::initDoubleZero(), computed).display, "");
}

TEST(NumberPatternFormatter, ParsesTypedNumbers) {
  // A comma in English text makes it no number at all; it is not skipped as a grouping mark. A
  // digit may be absent on one side of the separator, so ".5" is 0.5 and "7." is 7, but not on
  // both. A lone "-", which a keystroke check may accept, is not yet a number.
  struct Row {
    const char* text;
    Language lang;
    const char* value;  // nullptr: not a number
  } rows[] = {{"12.5", Language::English, "12.5"}, {"12,5", Language::French, "12.5"},
              {"12,5", Language::English, nullptr}, {".5", Language::English, "0.5"},
              {"-.5", Language::English, "-0.5"},   {"7.", Language::English, "7"},
              {"-", Language::English, nullptr},    {".", Language::English, nullptr},
              {"1.2.3", Language::English, nullptr}, {" 42 ", Language::English, "42"}};
  for (const auto& r : rows) {
    const auto d = NumberPatternFormatter::parse(r.text, r.lang);
    if (r.value) {
      // The assertion ends the test on an empty result, because the next check reads through d.
      ASSERT_TRUE(d) << r.text;
      EXPECT_EQ(d->toString(), r.value) << r.text;
    } else {
      EXPECT_FALSE(d) << r.text;
    }
  }
}

}  // namespace
}  // namespace ld
