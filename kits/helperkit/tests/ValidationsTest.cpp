/*
 * Checks validators for identity numbers, postal codes, e-mail addresses and contact fields
 * against tables of inputs and expected answers. Each test loops over its own local table and
 * streams the input into the expectation, so a failure names its row and the remaining rows still
 * run. Many rejected rows differ from an accepted one in a single detail, which ties a failure to
 * one rule.
 */
#include <gtest/gtest.h>

#include "helperkit/Helperkit.h"

namespace ld {
namespace {

// The text is a C string, so a row cannot hold an input with a NUL byte inside it.
struct TextCase {
  const char* text;
  bool expected;
};

// Luhn doubles every second digit from the right, takes 9 off results above 9, and wants a sum
// divisible by 10. For 046454286 the sum is 6+7+2+8+5+8+6+8+0 = 50; ending in 7 it is 51 and
// fails. Blanks are not stripped, so a number typed in groups must be joined before the call.
TEST(SINValidation, LuhnNineDigitsOnly) {
  const TextCase cases[] = {
      {"046454286", true},   {"130692544", true},    {"123456782", true},  // also a BN's first nine
      {"046454287", false},  {"130692545", false},                          // wrong check digit
      {"04645428", false},   {"0464542860", false},                         // wrong length
      {"04645428A", false},  {"123456782RC0001", false},                    // letters
      {"046 454 286", false}, {" 46454286", false}, {"         ", false}, {"", false},
      {"000000000", false},                                                 // passes Luhn, no number
  };
  for (const auto& c : cases) EXPECT_EQ(SINValidation::ValidateSIN(c.text), c.expected) << c.text;
}

// Leading zeros count as digits: 00000001 passes, so the value must stay text and not go through a
// number. Only the all-zero row is refused despite its correct length.
TEST(PINValidation, EightDigits) {
  const TextCase cases[] = {{"12345678", true}, {"00000001", true}, {"1234567", false},
                            {"123456789", false}, {"1234567a", false}, {"00000000", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(PINValidation::ValidatePIN(c.text), c.expected) << c.text;
}

// Letters and digits alternate, in either case, with at most one blank and only after the third
// character. D, F, I, O, Q and U are refused as first letter, while W and Z are refused there but
// accepted further on.
TEST(PostalCodeValidation, PatternAndLetters) {
  const TextCase cases[] = {
      {"K1A0B1", true},  {"K1A 0B1", true},  {"k1a 0b1", true}, {"H3Z2Y7", true}, {"X0A1H0", true},
      {"T2P 2M5", true}, {"K1W1A1", true},   {"V6B4Z8", true},                    // W, Z after the first
      {"D1A1A1", false}, {"F1A1A1", false},  {"I1A1A1", false}, {"O1A1A1", false},
      {"Q1A1A1", false}, {"U1A1A1", false},  {"K1D0B1", false}, {"K1A0O1", false}, // never-used letters
      {"W1A1A1", false}, {"Z1A1A1", false},                                       // W, Z first
      {"1K1A0B", false}, {"KKA0B1", false},  {"K1A0B", false},  {"K1A0B1X", false},
      {"K1A  0B1", false}, {"K1A-0B1", false}, {"K1 A0B1", false}, {"90210", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PostalCodeValidation::ValidatePostalCode(c.text), c.expected) << c.text;
}

// The lookup works on a prefix and does not check the rest of the code, so "B3H" and even "X" get
// an answer. X is shared: X0A and X0C give NU, and the other X rows give NT. A start that belongs
// to no province gives an empty text.
TEST(PostalCodeValidation, ProvinceByFirstLetter) {
  struct Case {
    const char* code;
    const char* province;
  } const cases[] = {
      {"A1A1A1", "NL"}, {"B3H", "NS"}, {"C1A", "PE"}, {"E1C", "NB"}, {"G1R", "QC"}, {"H3Z 2Y7", "QC"},
      {"J4K", "QC"},    {"k1a 0b1", "ON"}, {"M5V", "ON"}, {"P3E", "ON"}, {"R3C", "MB"}, {"S4P", "SK"},
      {"T2P", "AB"},    {"V6B", "BC"},  {"Y1A", "YT"}, {"X0A 1H0", "NU"}, {"x0c", "NU"}, {"X0E", "NT"},
      {"X1A 2P3", "NT"}, {"X", "NT"},   {"D1A 1A1", ""}, {"W1A", ""},  {"90210", ""},  {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PostalCodeValidation::provinceForPostalCode(c.code), c.province) << c.code;

  // Here the code must be valid as a whole and its province must match, with case ignored on both
  // sides. X0A1H0 fails for NT because its prefix maps to NU.
  EXPECT_TRUE(PostalCodeValidation::validatePostalCodeForProvince("K1A 0B1", "ON"));
  EXPECT_TRUE(PostalCodeValidation::validatePostalCodeForProvince("h3z2y7", "qc"));
  EXPECT_TRUE(PostalCodeValidation::validatePostalCodeForProvince("X1A2P3", "NT"));
  EXPECT_FALSE(PostalCodeValidation::validatePostalCodeForProvince("X0A1H0", "NT"));
  EXPECT_FALSE(PostalCodeValidation::validatePostalCodeForProvince("K1A0B1", "QC"));
  EXPECT_FALSE(PostalCodeValidation::validatePostalCodeForProvince("K1D0B1", "ON"));  // invalid code
  EXPECT_FALSE(PostalCodeValidation::validatePostalCodeForProvince("K1A0B1", "Ontario"));
}

// Three forms pass: ten digits, two letters with eight digits, or eight digits alone. A112345678
// has the right length but only one letter, so it fits none of them. Changing the first digit of
// 1143234567 to 0 is enough to have it refused.
TEST(NEQBusinessNumberValidation, Forms) {
  const TextCase cases[] = {
      {"1143234567", true},  {"AB12345678", true},  {"ab12345678", true},  {"12345678", true},
      {"0143234567", false}, {"0000000000", false}, {"AB00000000", false}, {"00000000", false},
      {"114323456", false},  {"11432345678", false}, {"A112345678", false}, {"AB1234567X", false},
      {" 1143234567", false}, {"11432 4567", false}, {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NEQBusinessNumberValidation::validateNEQBusinessNumber(c.text), c.expected) << c.text;
}

TEST(EmailValidation, Addresses) {
  // One character over the longest accepted local part; substr(1) below cuts it to 64, so the two
  // checks sit on either side of the limit.
  const std::string longLocal(65, 'a');
  const TextCase cases[] = {
      {"a@b.ca", true}, {"first.last+tag@sub.example.com", true}, {"o'neil@example.qc.ca", true},
      {"x-y_z@my-host.org", true},
      {"", false}, {"a", false}, {"a@", false}, {"@b.ca", false}, {"a@b", false}, {"a..b@c.ca", false},
      {".a@b.ca", false}, {"a.@b.ca", false}, {"a b@c.ca", false}, {"a@b..ca", false}, {"a@-b.ca", false},
      {"a@b-.ca", false}, {"a@b.c", false}, {"a@b.c1", false}, {"a@@b.ca", false}, {"a@b@c.ca", false},
      {"a@b_c.ca", false}, {"\xC3\xA9t\xC3\xA9@b.ca", false}, {" a@b.ca", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EmailValidation::validateEmail(c.text), c.expected) << c.text;
  EXPECT_FALSE(EmailValidation::validateEmail(longLocal + "@b.ca"));
  EXPECT_TRUE(EmailValidation::validateEmail(longLocal.substr(1) + "@b.ca"));
}

// The argument is an int because a character may arrive as a code point or as a signed byte: 0xE9
// is 233, and 233 - 256 = -23 must get the same answers. Values below the signed byte range must
// not wrap: -200 + 256 would be 56, a digit, which several fields accept.
TEST(GeneralValidations, CharacterSetsPerField) {
  struct Case {
    int c;
    // These flags are filled by position in the rows, so their order must stay in step with the
    // columns.
    bool name, street, city, province, buss, address, careOf;
  } const cases[] = {
      {'a', true, true, true, true, true, true, true},
      {'Z', true, true, true, true, true, true, true},
      {0xE9, true, true, true, true, true, true, true},    // é
      {-23, true, true, true, true, true, true, true},     // é as a signed Latin-1 byte
      {0x153, true, true, true, true, true, true, true},   // œ
      {' ', true, true, true, true, true, true, true},
      {'-', true, true, true, true, true, true, true},
      {'\'', true, true, true, true, true, true, true},
      {'5', false, true, true, false, true, true, true},
      {'#', false, true, false, false, true, true, true},
      {'/', false, true, false, false, true, true, true},
      {'%', false, false, false, false, false, false, true},
      {'@', false, false, false, false, false, false, false},
      {'$', false, false, false, false, false, false, false},
      {0xF1, false, false, false, false, false, false, false},    // ñ: not a French letter
      {0xD7, false, false, false, false, false, false, false},    // ×
      {'\n', false, false, false, false, false, false, false},
      {-200, false, false, false, false, false, false, false},
      {0x4E2D, false, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralValidations::isValidForNameField(c.c), c.name) << c.c;
    EXPECT_EQ(GeneralValidations::isValidForStreetField(c.c), c.street) << c.c;
    EXPECT_EQ(GeneralValidations::isValidForCityField(c.c), c.city) << c.c;
    EXPECT_EQ(GeneralValidations::isValidForProvinceField(c.c), c.province) << c.c;
    EXPECT_EQ(GeneralValidations::isValidForBussField(c.c), c.buss) << c.c;
    EXPECT_EQ(GeneralValidations::isValidForAddressField(c.c), c.address) << c.c;
    EXPECT_EQ(GeneralValidations::isValidForCareOfField(c.c), c.careOf) << c.c;
  }
  EXPECT_TRUE(GeneralValidations::isAccent(0xC7));   // Ç
  EXPECT_TRUE(GeneralValidations::isAccent(-1));     // ÿ as a signed byte
  EXPECT_FALSE(GeneralValidations::isAccent('e'));
  EXPECT_FALSE(GeneralValidations::isAccent(0xF1));
}

// The removeAll functions drop refused characters anywhere in the text, while the care-of function
// strips only the start: "@@" goes but the final " $" stays. It also strips leading blanks and
// commas, although a blank is valid inside that field.
TEST(GeneralValidations, CleaningTexts) {
  struct Case {
    // A plain function pointer lets one table drive several cleaners, so each must keep exactly
    // this signature.
    std::string (*fn)(std::string_view);
    const char* in;
    const char* out;
  } const cases[] = {
      {GeneralValidations::removeAllInvalidFromName, "Jean-Luc O'Brien3!", "Jean-Luc O'Brien"},
      {GeneralValidations::removeAllInvalidFromName, "\xC3\x89lo\xC3\xAFse@", "\xC3\x89lo\xC3\xAFse"},  // Éloïse
      {GeneralValidations::removeAllInvalidFromName, "A\xFF" "B\xE9", "AB"},  // bad UTF-8 bytes dropped
      {GeneralValidations::removeAllInvalidFromName, "", ""},
      {GeneralValidations::removeAllInvalidFromStreet, "123 Main St. #4 $", "123 Main St. #4 "},
      {GeneralValidations::removeAllInvalidFromStreet, "Rue Saint-J\xC3\xA9r\xC3\xB4me, app. 2/3",
       "Rue Saint-J\xC3\xA9r\xC3\xB4me, app. 2/3"},
      {GeneralValidations::removeAllInvalidFromCity, "Trois-Rivi\xC3\xA8res (QC)", "Trois-Rivi\xC3\xA8res QC"},
      {GeneralValidations::removeFirstInvalidCharactersFromCareOf, "  , c/o Marie", "c/o Marie"},
      {GeneralValidations::removeFirstInvalidCharactersFromCareOf, "%John", "%John"},
      {GeneralValidations::removeFirstInvalidCharactersFromCareOf, "@@\xC3\x89ric $", "\xC3\x89ric $"},
      {GeneralValidations::removeFirstInvalidCharactersFromCareOf, "***", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.out) << c.in;
  // The literal is split because the following e is a hex digit and would be read as part of the
  // escape.
  EXPECT_TRUE(GeneralValidations::isValidNameText("Ren\xC3\xA9" "e D'Arcy"));
  EXPECT_FALSE(GeneralValidations::isValidNameText("R2D2"));
  EXPECT_TRUE(GeneralValidations::isValidStreetText("12 Main St #4"));
  // A byte that is not UTF-8 makes the whole text invalid here, whereas the cleaning functions
  // drop it.
  EXPECT_FALSE(GeneralValidations::isValidStreetText("12 Main\xFF"));
}

}  // namespace
}  // namespace ld
