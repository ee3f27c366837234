/*
 * Checks the conversions between province names, two-letter abbreviations and integer codes, and
 * the lists of names offered in each language. Some answers depend on the language held by
 * OptionsMgr, which starts as English in a new fixture. A test that needs both languages checks
 * the English answers first, then calls setLanguage and checks the French ones, so the order of
 * its lines matters. Accented letters are spelled out as UTF-8 bytes, because names are compared
 * byte by byte in several lookups.
 */
#include "OptionsFixture.h"
#include "options/ProvinceCodeMapping.h"

namespace ld {
namespace {

using Fixture = testing::OptionsFixture;
using PCM = ProvinceCodeMapping;

// One lookup takes English names, French names and abbreviations, and 0 means not found. Case
// counts: "ON" gives 5, but "On" and "ontario" give 0. A French name is found only in the spelling
// the table holds, so "Nouvelle Ecosse" gives 2 and the accented, hyphenated form gives 0.
TEST_F(Fixture, CodesFromNames) {
  // The literals are split before bec, since b, e and c are hex digits and would be drawn into the
  // escape.
  const std::pair<const char*, int> cases[] = {
      {"Ontario", 5}, {"ON", 5}, {"Quebec", 13}, {"QC", 13}, {"Qu\xC3\xA9" "bec", 13},
      {"Non-Resident", 15}, {"NR", 15}, {"R\xC3\xA9sident \xC3\xA0 l'\xC3\xA9tranger", 15},
      {"Federal", 99}, {"FE", 99}, {"Multiple Jurisdiction", 12}, {"MJ", 12}, {"Nevada", 133}, {"NV", 133},
      {"Alabama", 101}, {"WY", 159}, {"District of Columbia", 109}, {"DE", 110},
      {"Columbie-Britannique", 9}, {"Colombie-Britannique", 0}, {"Nouvelle Ecosse", 2},
      {"Nouvelle-\xC3\x89" "cosse", 0}, {"Nouvelle-cosse", 0}, {"ontario", 0}, {"On", 0}, {"", 0}, {"Atlantis", 0},
  };
  for (auto [text, code] : cases) EXPECT_EQ(PCM::getOurProvCodeFromProvName(text), code) << text;
  EXPECT_EQ(PCM::getProvinceCode("Nouvelle Ecosse"), "NS");
  // A name without a code has no abbreviation either; the answer is empty text.
  EXPECT_EQ(PCM::getProvinceCode("Nouvelle-\xC3\x89" "cosse"), "");
  EXPECT_EQ(PCM::getProvinceCode("Texas"), "TX");
}

// Abbreviations are the same in both languages, full names follow the current one. Codes 0, 14 and
// 160 belong to nothing and give empty text.
TEST_F(Fixture, NamesFromCodesInBothLanguages) {
  const struct {
    int code;
    const char* abbr;
    const char* en;
    const char* fr;
  } cases[] = {
      {13, "QC", "Quebec", "Quebec"},
      {9, "BC", "British Columbia", "Colombie-Britannique"},
      {2, "NS", "Nova Scotia", "Nouvelle-\xC3\x89" "cosse"},
      {15, "NR", "Non-Resident", "Non-Resident"},
      {99, "FE", "Federal", "Federal"},
      {12, "MJ", "Multiple Jurisdiction", "Multiple Jurisdiction"},
      {19, "NU", "Nunavut", "Nunavut"},
      {120, "KS", "Kansas", ""},
      {14, "", "", ""},
      {0, "", "", ""},
      {160, "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PCM::getShortProvNameFromOurCode(c.code), c.abbr) << c.code;
    EXPECT_EQ(PCM::getFullProvNameFromOurCode(c.code), c.en) << c.code;
  }
  EXPECT_EQ(PCM::getProvinceFullName("NS"), "Nova Scotia");
  OptionsMgr::setLanguage("French");
  // Goes through the same table again after the switch. Kansas has a name in English only, so code
  // 120 now gives empty text.
  for (const auto& c : cases) EXPECT_EQ(PCM::getFullProvNameFromOurCode(c.code), c.fr) << c.code;
  EXPECT_EQ(PCM::getProvinceFullName("Nouveau Brunswick"), "Nouveau-Brunswick");
}

// A text that is not recognised comes back unchanged, unlike in the code lookups, which answer 0
// or empty text. The accepted spellings differ as well: "Colombie-Britannique" is translated here,
// but finds no code in the test above.
TEST_F(Fixture, NameTranslations) {
  const struct {
    const char* text;
    const char* neutral;
    const char* french;
  } cases[] = {
      {"Colombie-Britannique", "British Columbia", "Colombie-Britannique"},
      {"PE", "Prince Edward Island", "Ile-du-Prince-\xC3\x89" "douard"},
      {"QC", "Quebec", "Qu\xC3\xA9" "bec"},
      {"NV", "Nevada", "Nevada"},
      {"Federal", "Federal", "Federal"},
      {"MJ", "Multiple Jurisdiction", "Multiple Jurisdiction"},
      {"Atlantis", "Atlantis", "Atlantis"},
      {"Nouvelle-cosse", "Nouvelle-cosse", "Nouvelle-cosse"},
      {"Columbie-Britannique", "Columbie-Britannique", "Columbie-Britannique"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    // The language is never switched here: the direction comes from the function called, and the
    // first two must agree on each row.
    EXPECT_EQ(PCM::getNeutralProvinceName(c.text), c.neutral) << c.text;
    EXPECT_EQ(PCM::getEngProvNameFromFrProvName(c.text), c.neutral) << c.text;
    EXPECT_EQ(PCM::getFrProvNameFromEngProvName(c.text), c.french) << c.text;
  }
}

TEST_F(Fixture, ImageIndexAndPostalProvince) {
  // 14 is also the answer for empty text and for names such as Texas, so it does not identify one
  // province.
  const std::pair<const char*, int> images[] = {
      {"Terre-Neuve-et-Labrador", 0}, {"MJ", 13}, {"Multiple Jurisdiction", 14}, {"Texas", 14},
      {"QC", 11}, {"Qu\xC3\xA9" "bec", 11}, {"NU", 12}, {"", 14}, {"NR", 14}, {"Yukon", 9}};
  for (auto [text, index] : images) EXPECT_EQ(PCM::getImageIndexFromProvince(text), index) << text;

  // The first letter decides, in either case, and a prefix of three characters is enough. X is
  // shared: X0A and X0C give NU, X1A gives NT, and "X0" is too short to tell. Letters without a
  // province, such as D, and digits give empty text.
  const std::pair<const char*, const char*> postal[] = {
      {"k1a 0b1", "ON"}, {"X0A 1H0", "NU"}, {"x0c", "NU"}, {"X1A 2P3", "NT"}, {"H3Z 2Y7", "QC"},
      {"A1A", "NL"}, {"B3H", "NS"}, {"C1A", "PE"}, {"E1A", "NB"}, {"R3C", "MB"}, {"S4P", "SK"},
      {"T2P", "AB"}, {"V6B", "BC"}, {"Y1A", "YT"}, {"D1A 1A1", ""}, {"90210", ""}, {"", ""}, {"X0", ""}};
  for (auto [code, abbr] : postal) EXPECT_EQ(PCM::postalProvince(code), abbr) << code;
}

TEST_F(Fixture, ProvinceLists) {
  EXPECT_EQ(PCM::provinceList().size(), 14u);
  EXPECT_EQ(PCM::provinceList()[3], "Non-Resident");
  EXPECT_EQ(Province::provinces().size(), 10u);
  EXPECT_EQ(Province::provincesAndTerritories().size(), 13u);
  EXPECT_EQ(Province::provincesTerritoriesAndNonResident().size(), 15u);
  EXPECT_EQ(Province::provincesTerritoriesAndNonResident().back(), "Multiple Jurisdiction");
  auto noQc = Province::provincesAndTerritoriesExceptQuebec();
  EXPECT_EQ(noQc.size(), 12u);
  // The size alone would not show which name was left out.
  EXPECT_EQ(std::count(noQc.begin(), noQc.end(), "Quebec"), 0);

  OptionsMgr::setLanguage("French");
  EXPECT_EQ(PCM::provinceList()[3], "Non-Resident");
  auto p = Province::provinces();
  // The French lists have lengths of their own: 11 here against 10 in English, and 14 against 15
  // for the longest. A position taken from a list in one language must not be used in the other.
  EXPECT_EQ(p.size(), 11u);
  EXPECT_EQ(p[5], "Nouvelle-cosse");
  EXPECT_EQ(Province::territoires()[0], "Territoires du Nord-Ouest");
  auto nr = Province::provincesTerritoriesAndNonResident();
  EXPECT_EQ(nr.size(), 14u);
  EXPECT_EQ(nr.back(), "Rsident l'tranger");
  noQc = Province::provincesAndTerritoriesExceptQuebec();
  EXPECT_EQ(noQc.size(), 12u);
  // Looks for the accented name this time, as the French list would not hold the English one.
  EXPECT_EQ(std::count(noQc.begin(), noQc.end(), "Qu\xC3\xA9" "bec"), 0);

  // Case is ignored even for the accented letter, whose two cases differ in their second byte, but
  // the whole text has to match.
  for (const char* yes : {"QUEBEC", "Qc", "Qu\xC3\xA9" "bec", "QU\xC3\x89" "BEC"}) EXPECT_TRUE(Province::isQuebec(yes)) << yes;
  for (const char* no : {"Quebec City", "", "Q"}) EXPECT_FALSE(Province::isQuebec(no)) << no;
  // The language is still French here, and the default stays the same.
  EXPECT_EQ(Province::defaultProvince(), "Ontario");
}

}  // namespace
}  // namespace ld
