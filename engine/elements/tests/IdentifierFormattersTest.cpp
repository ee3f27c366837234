/*
 * Runs the text-valued formatters for codes, names and addresses through keystroke checks,
 * display, the end of an edit and the loading of saved text. One map, built on first use, holds a
 * shared formatter per short key, and kind() looks it up for the tables. The value stored is the
 * bare code, such as 6135550123, while grouping such as 613-555-0123 is added for display. The
 * steps are tested apart, so a text can reach the value step here although its keystroke check
 * would refuse it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/elements/IdentifierFormatters.h"
#include "FormatterTestKit.h"

namespace ld {
namespace {

using namespace testkit;

const std::map<std::string, TaxFormatterPtr>& kinds() {
  static const std::map<std::string, TaxFormatterPtr> k = {
      {"Postal", CanadianPostalCodeFormatter::makePostalCodeFormatter(
                     "CanadianPostalCodeFormatter", 2, "")},
      {"BN", FederalBusinessNumberFormatter::makeFederalBusinessNumberFormatter(
                 "FederalBusinessNumberFormatter", 1)},
      {"SIN", SINFormatter::withAlign("SINFormatter", 2)},
      {"PIN", PINFormatter::withAlign("PINFormatter", 1)},
      {"NEQ", NEQBusinessNumberFormatter::makeNeqBusinessNumberFormatter("NEQ", 1)},
      {"NEQ8", NEQBusinessNumber8Formatter::makeNeq8BusinessNumberFormatter("NEQ8", 1)},
      {"RC", RCAccountFormatter::withAlign("RCAccountFormatter", 1)},
      {"Efile", EfileNumberFormatter::withAlign("EfileNumberFormatter", 1)},
      {"Phone", TelePhoneFormatter::makeTelephoneFormatter("TelephoneFormatter", 1, "")},
      {"Name", NameFormatter::withAlign("NameFormatter", 1)},
      {"Street", StreetFormatter::withAlign("StreetFormatter", 1)},
      {"City", CityFormatter::withAlign("CityFormatter", 1)},
      {"Address", std::make_shared<AddressFormatter>(1u)},
      {"CareOf", std::make_shared<CareOfFormatter>()},
      {"Alberta", std::make_shared<AlbertaBusinessNumberFormatter>()},
      {"Text4", TextFormatter::makeTextFormatter("TextFormatter", "&&&&", 1)},
      {"Text", TextFormatter::makeTextFormatter("TextFormatter", std::nullopt, 1)},
  };
  return k;
}
// at() throws for a key that is not in the map, so a mistyped row fails the test instead of using
// a null formatter.
const TaxFormatter& kind(const std::string& name) { return *kinds().at(name); }

TEST(IdentifierFormatters, AreTextValued) {
  for (const auto& [name, f] : kinds()) EXPECT_TRUE(f->isStringFormatter()) << name;
  EXPECT_EQ(kind("Postal").formatterName(), "CanadianPostalCodeFormatter");
  EXPECT_EQ(kind("Postal").textAlignment(), 2u);
  // The limit follows the pattern: "&&&&" allows 4 characters, and having no pattern gives 999999.
  EXPECT_EQ(kind("Text4").maxNoOfCharacters(), 4);
  EXPECT_EQ(kind("Text").maxNoOfCharacters(), 999999);
}

TEST(IdentifierFormatters, Keystrokes) {
  struct Row {
    const char* kind;
    std::string typed;
    EditCheck expected;
  };
  // Refused answers a text that cannot become a good entry, and RefusedSelect a text of full
  // length that fails its final test. The two nine-digit SIN rows fit the Luhn check: 046454286
  // sums to 0+8+6+8+5+8+2+7+6 = 50, a multiple of ten, and 046454287 to 51. With eight digits
  // there is nothing to check yet, so the text is accepted.
  const Row rows[] = {
      {"Postal", "k", EditCheck::Accepted},
      {"Postal", "k1a0b", EditCheck::Accepted},
      {"Postal", "k1a0b1", EditCheck::Accepted},
      {"Postal", "1", EditCheck::Refused},
      {"Postal", "kk", EditCheck::Refused},
      {"Postal", "D1A1A1", EditCheck::RefusedSelect},  // complete but no valid code
      {"Postal", "K1A0B1X", EditCheck::Refused},
      {"BN", "N", EditCheck::Accepted},
      {"BN", "NR", EditCheck::Accepted},
      {"BN", "nr", EditCheck::Accepted},
      {"BN", "NR1", EditCheck::Refused},
      {"BN", "N5", EditCheck::Refused},  // "N" only begins "NR"
      {"BN", "1R", EditCheck::Refused},
      {"BN", "123456789RC0001", EditCheck::Accepted},
      {"BN", "123 45678", EditCheck::Accepted},
      {"BN", "12345678RC", EditCheck::Refused},
      {"BN", "123456789R1", EditCheck::Refused},
      {"BN", "123456789RC00011", EditCheck::Refused},
      {"SIN", "04645428", EditCheck::Accepted},  // eight digits: no check yet
      {"SIN", "046454286", EditCheck::Accepted},
      {"SIN", "046454287", EditCheck::RefusedSelect},
      {"SIN", "04645428a", EditCheck::Refused},
      {"PIN", "12345678", EditCheck::Accepted},
      {"PIN", "00000000", EditCheck::RefusedSelect},
      {"NEQ", "AB12345678", EditCheck::Accepted},
      {"NEQ", "A1", EditCheck::Refused},
      {"NEQ", "AB00000000", EditCheck::RefusedSelect},
      {"NEQ8", "12345678", EditCheck::Accepted},
      {"RC", "12345", EditCheck::Accepted},
      {"RC", "123456", EditCheck::Refused},
      {"Efile", "A1234", EditCheck::Accepted},
      {"Efile", "11234", EditCheck::Refused},
      {"Efile", "A12345", EditCheck::Refused},
      {"Phone", "6135550123", EditCheck::Accepted},
      {"Phone", "61355501234", EditCheck::Refused},
      {"Phone", "613-", EditCheck::Refused},
      {"Name", "Jean-Éric O'Neil", EditCheck::Accepted},
      {"Name", ".Smith", EditCheck::Refused},
      {"Name", "Smith Inc.", EditCheck::Accepted},
      {"Name", "Smith#", EditCheck::Refused},
      {"Name", std::string(81, 'a'), EditCheck::Refused},
      {"Street", "12 Main St., #5", EditCheck::Accepted},
      {"City", std::string(256, 'a'), EditCheck::Accepted},
      {"City", std::string(257, 'a'), EditCheck::Refused},
      {"Alberta", std::string(14, '1'), EditCheck::Accepted},
      {"Alberta", std::string(15, '1'), EditCheck::Refused},
      {"Text4", "abcd", EditCheck::Accepted},
      {"Text4", "abcde", EditCheck::Refused},
      {"Text4", "éàçô", EditCheck::Accepted},  // characters, not bytes
      {"Text", std::string(100000, 'x'), EditCheck::Accepted},
  };
  for (const auto& r : rows) {
    // The typed text is cut to 20 bytes in the message because one row holds 100000 characters.
    EXPECT_EQ(check(kind(r.kind), r.typed, context()), r.expected) << r.kind << " " << r.typed.substr(0, 20);
  }
  // A complete wrong code stays in the field, all of it selected.
  TextRange sel;
  // check() starts with the cursor after the ninth character and nothing selected, {9, 0}; the
  // formatter changes that to start 0, length 9.
  check(kind("SIN"), "046454287", context(), &sel);
  EXPECT_EQ(sel, (TextRange{0, 9}));
}

// Character rules look at the whole character: a letter whose low byte looks like an
// allowed one is still refused.
TEST(IdentifierFormatters, CharacterRulesSeeWholeCharacters) {
  EXPECT_EQ(check(kind("Name"), "\xC5\x81", context()), EditCheck::Refused);  // U+0141, low byte 'A'
  EXPECT_EQ(check(kind("Postal"), "\xC5\x8B", context()), EditCheck::Refused);  // U+014B, low byte 'K'
}

TEST(IdentifierFormatters, Display) {
  // Letters show in upper case, and separators appear as the text grows: "1234" has none, while
  // "123456" becomes 12345-6. The phone's first hyphen comes as soon as three digits are there, so
  // "613" shows as "613-" and "61" stays bare. Kerning drops the postal code's space and the
  // business number's hyphens, and a PDF page also drops the hyphens.
  struct Row {
    const char* kind;
    const char* text;
    bool kerning;
    bool hasPdf;
    const char* shown;
  } rows[] = {
      {"Postal", "k1a0b1", false, false, "K1A 0B1"},
      {"Postal", "k1a0b1", true, false, "K1A0B1"},
      {"Postal", "k1a", false, false, "K1A"},
      {"BN", "123456789rc0001", false, false, "12345-6789-RC0001"},
      {"BN", "123456", false, false, "12345-6"},
      {"BN", "1234", false, false, "1234"},
      {"BN", "123456789RC0001", true, false, "123456789RC0001"},
      {"BN", "123456789RC0001", false, true, "123456789RC0001"},
      {"Phone", "6135550123", false, false, "613-555-0123"},
      {"Phone", "613", false, false, "613-"},
      {"Phone", "61355", false, false, "613-55"},
      {"Phone", "61", false, false, "61"},
  };
  for (const auto& r : rows) {
    FormatContext ctx = context();
    ctx.hasKerning = r.kerning;
    ctx.hasPdf = r.hasPdf;
    EXPECT_EQ(show(kind(r.kind), *TaxValue::initString(r.text), ctx).display, r.shown) << r.kind << " " << r.text;
  }
  // The editing text leaves out the space that the display adds, so the user edits the six
  // characters that are stored.
  EXPECT_EQ(show(kind("Postal"), *TaxValue::initString("K1A0B1"), context()).editing, "K1A0B1");
}

// Typed text -> the value the cell stores when the edit ends.
TEST(IdentifierFormatters, StoredValues) {
  struct Row {
    const char* kind;
    std::string typed;
    const char* value;
  };
  // An entry that fails ends in one of two ways: a partial postal code is stored as an empty text,
  // and a short or unacceptable phone number as nil. Characters that a kind does not allow are
  // dropped, so "Smith#", refused while typing, is stored as "Smith" when it gets this far.
  const Row rows[] = {
      {"Postal", "K1A0B1", "S:K1A0B1"},
      {"Postal", "K1A0B", "S:"},  // an incomplete code is not stored
      {"Postal", "k1a0b1", "S:K1A0B1"},  // stored as it shows and as it loads again
      {"BN", "123456789rc0001", "S:123456789RC0001"},
      {"Phone", "6135550123", "S:6135550123"},
      {"Phone", "613555012", "nil"},
      {"Phone", "0001234567", "nil"},
      {"Name", "Smith#", "S:Smith"},
      {"Address", "12 Main St.,;", "S:12 Main St"},
      {"Address", "Rue Éloïse-é", "S:Rue Éloïse-é"},
      {"CareOf", ", c/o Smith", "S:c/o Smith"},
      {"Text", "ab\xFF", "S:ab\xEF\xBF\xBD"},  // malformed UTF-8 rebuilt
      {"Text", "", "nil"},
  };
  // Both languages run the same rows, since these values must not depend on the language.
  for (const Language lang : {Language::English, Language::French}) {
    for (const auto& r : rows) {
      const TaxValuePtr v = commit(kind(r.kind), r.typed, context(lang));
      EXPECT_EQ(describe(v), r.value) << r.kind << " " << r.typed << " " << lang;
      // The saved text loads back to the same value.
      if (v && !v->isNil()) {
        // A nil value has no text to save and skips this step. The empty postal code takes part:
        // "" loads as an empty text again, not as nil.
        EXPECT_EQ(describe(load(kind(r.kind), v->stringValue())), r.value) << r.kind << " " << r.typed;
      }
    }
  }
  // Unchanged numbers are no change; a changed or shortened one is.
  const TaxValuePtr held = TaxValue::initString("6135550123");
  EXPECT_EQ(describe(commit(kind("Phone"), "6135550123", context(), held.get())), "no change");
  EXPECT_EQ(describe(commit(kind("Phone"), "6135550124", context(), held.get())), "S:6135550124");
  EXPECT_EQ(describe(commit(kind("Phone"), "613555012", context(), held.get())), "nil");
  // The temporary original lives until the end of the whole expression, so the raw pointer from
  // get() is valid during the call.
  EXPECT_EQ(describe(commit(kind("SIN"), "046454286", context(), TaxValue::initString("046454286").get())),
            "no change");
}

TEST(IdentifierFormatters, SavedTexts) {
  // Loading normalizes as an edit does: the space goes and the letters turn to upper case, so a
  // code saved in either form gives the same value.
  EXPECT_EQ(describe(load(kind("Postal"), std::string("k1a 0b1"))), "S:K1A0B1");
  EXPECT_EQ(describe(load(kind("Text"), std::string("a@NL@b"))), "S:a\nb");
  // An empty saved text loads as an empty text, unlike an emptied text field, which gives nil when
  // the edit ends.
  EXPECT_EQ(describe(load(kind("SIN"), std::string())), "S:");
}

}  // namespace
}  // namespace ld
