/*
 * Checks the personal data boxes of taxpayer and spouse: how one entry spreads over several named
 * values of a return, which entries are refused, and how the two boxes affect each other. An
 * unlinked spouse box writes to the taxpayer's return under names starting with "Sp", while a
 * linked pair has two returns that are kept in step. Several tests copy the stored values into a
 * second Tab and open it again, which checks reading as well as writing.
 */
#include <gtest/gtest.h>

#include "app/personal/tests/PersonalFixture.h"

namespace ld::testing {
namespace {

TEST(PersonalData, DateOfBirthStoresItsParts) {
  Tab t;
  MemoryReturn& spouse = t.link();
  // One date is stored in several forms. DateofB is the year and the day of the year: 1 February
  // is day 31 + 1 = 32, hence "1965.032". The spouse's return gets that form too, with the age 48,
  // which is 2013 less 1965.
  t.tp().setDateOfBirth("19650201");
  const std::pair<const char*, const char*> expected[] = {
      {"DOB", "1965/02/01"}, {"MOB", "02"}, {"MofB", "02"}, {"DofB", "01"},
      {"YOB", "1965"},       {"YofB", "1965"}, {"DateofB", "1965.032"}};
  for (auto [name, value] : expected) EXPECT_EQ(t.taxpayer.systemText(name), value) << name;
  EXPECT_EQ(spouse.systemText("spDOB"), "1965.032");
  EXPECT_EQ(spouse.systemText("spAge"), "48");
  EXPECT_TRUE(t.tp().dobIsValid());
  EXPECT_EQ(t.tp().dateOfBirth(), "19650201");
}

TEST(PersonalData, DateOfBirthAfterTheYearOfReturnIsEmptied) {
  Tab t;
  t.tp().setDateOfBirth("19650201");
  // The three entries fail for different reasons: seven digits, month 13, and a date one day after
  // the end of 2013.
  for (const char* bad : {"1965020", "19651301", "20140101"}) {
    // A good date goes in before each bad one. Without it the fields could be empty from the round
    // before, and the checks would not show that the bad date emptied them.
    t.tp().setDateOfBirth("19650201");
    t.tp().setDateOfBirth(bad);
    EXPECT_FALSE(t.tp().dobIsValid()) << bad;
    EXPECT_EQ(t.tp().dateOfBirthValue(), 0) << bad;
    for (const char* n : {"DOB", "DateofB", "MOB", "MofB", "DofB", "YOB", "YofB"})
      EXPECT_EQ(t.taxpayer.systemText(n), "") << bad << " " << n;
  }
  EXPECT_EQ(t.taxpayer.bag.get("DOB"), std::string());  // the 8-digit failure empties the text
  EXPECT_GT(t.taxpayer.uncommits, 0);
}

TEST(PersonalData, PostalCodeLengthCountsOnlyForCanada) {
  struct Case { const char* country; const char* code; bool valid; };
  // A Canadian code must have six characters, so the blank in "K1A 0B1" makes it seven and
  // invalid. The same text passes for the United States, where the length is not checked.
  const Case cases[] = {{"Canada", "K1A0B1", true}, {"Canada", "K1A 0B1", false},
                        {"United States", "90210-1234", true}, {"United States", "K1A 0B1", true}};
  for (const auto& c : cases) {
    Tab t;
    t.tp().setCountrySelectedItem(c.country);
    t.tp().setPostalCode(c.code);
    EXPECT_EQ(t.tp().postalCodeIsValid(), c.valid) << c.country << " " << c.code;
    // The code reaches the return even when it is marked invalid; the mark does not hold back the
    // value.
    EXPECT_EQ(t.taxpayer.systemText("RefundPCode"), c.code);
  }
}

TEST(PersonalData, StreetNumberAndNameJoin) {
  Tab t;
  t.tp().setAddress("12");
  // With no street name yet the number stands alone, without a trailing blank. Once both are known
  // they are joined with one blank under three names, and StreetNo still keeps the bare number.
  EXPECT_EQ(t.taxpayer.systemText("Address"), "12");
  t.tp().setStreet("Main St");
  for (const char* n : {"Address", "RefundAddress", "StreetAdress"}) EXPECT_EQ(t.taxpayer.systemText(n), "12 Main St");
  EXPECT_EQ(t.taxpayer.systemText("StreetNo"), "12");
}

TEST(PersonalData, SinChecksOfTheSpouseBox) {
  Tab t;
  t.tp().setMaritalStatusSelectedItem(t.marital(1));
  EXPECT_TRUE(t.sp().sinIsValid());  // unlinked: an empty SIN is allowed
  // Linking makes the SIN of the spouse box required, so the empty text that passed a moment ago
  // now fails.
  t.sp().setLinkWithSpouse(true);
  EXPECT_FALSE(t.sp().sinIsValid());
  EXPECT_EQ(t.sp().sinErrorTooltipId(), "invalidSin");
  EXPECT_EQ(t.taxpayer.systemText("IsLinkedReturn"), "1");

  t.tp().setSin("046454286");
  t.sp().setSin("046454286");  // valid number, same as the taxpayer's
  EXPECT_FALSE(t.sp().sinIsValid());
  EXPECT_EQ(t.sp().sinErrorTooltipId(), "tpSpSameSin");
  EXPECT_EQ(t.taxpayer.systemText("SpSIN"), "046454286");
}

TEST(PersonalData, SinOfAnotherOpenReturnIsADuplicate) {
  Tab t;
  MemoryReturn other;
  // The other return is found through the fake host's list of open returns, which compares the
  // stored "SIN" text.
  other.values["SIN"] = "046454286";
  t.fake.open.push_back(&other);
  // The blank in front and the line break at the end are stripped before the number is stored and
  // compared.
  t.tp().setSin(" 046454286\n");
  EXPECT_EQ(t.tp().sin(), "046454286");
  EXPECT_FALSE(t.tp().sinIsValid());
  EXPECT_EQ(t.tp().sinErrorTooltipId(), "duplicateSin");
  other.values["SIN"] = "";
  // The number is set again so that it is checked against the other return as it is now, with its
  // SIN emptied.
  t.tp().setSin("046454286");
  EXPECT_TRUE(t.tp().sinIsValid());
}

TEST(PersonalData, UnlinkedSpouseBoxEditsTaxpayer) {
  Tab t;
  t.tp().setMaritalStatusSelectedItem(t.marital(2));
  t.sp().setName("Paul");
  t.sp().setSurName("Roy");
  t.sp().setAddress("7");
  t.sp().setProvinceSelectedItem(t.province("QC"));
  EXPECT_EQ(t.taxpayer.systemText("SpName"), "Paul");
  EXPECT_EQ(t.taxpayer.systemText("SpSurname"), "Roy");
  EXPECT_EQ(t.taxpayer.systemText("SpStreetNo"), "7");
  // The province is stored by its full name, whereas the marital status is stored by its code,
  // here "2".
  EXPECT_EQ(t.taxpayer.systemText("SpProvince"), "Quebec");
  EXPECT_EQ(t.taxpayer.systemText("SpMStatus"), "2");
  EXPECT_EQ(t.taxpayer.systemText("Firstnames"), "");  // the taxpayer's own name untouched

  Tab again;  // the same spouse values come back into a new tab
  again.taxpayer.values = t.taxpayer.values;
  // The constructor has already opened this tab on an empty return, so it must be opened again to
  // read the copied values.
  again.open();
  EXPECT_EQ(again.sp().name(), "Paul");
  EXPECT_EQ(again.sp().address(), "7");
  // Every tab builds its own pick lists, so the expected item has to come from this tab and not
  // from the first one.
  EXPECT_EQ(again.sp().provinceSelectedItem(), again.province("QC"));
}

TEST(PersonalData, SameAddressCopiesAndRestores) {
  Tab t;
  t.tp().setMaritalStatusSelectedItem(t.marital(1));
  t.tp().setAddress("1");
  t.tp().setStreet("Elm");
  t.tp().setCity("Ottawa");
  t.tp().setProvinceSelectedItem(t.province("ON"));
  // The spouse gets an address that differs in all four parts, so that copying and restoring can
  // be told apart for each of them.
  t.sp().setAddress("9");
  t.sp().setStreet("Oak");
  t.sp().setCity("Laval");
  t.sp().setProvinceSelectedItem(t.province("QC"));

  t.sp().setSameAddress(true);
  EXPECT_TRUE(t.tp().sameAddress());
  EXPECT_EQ(t.sp().street(), "Elm");
  EXPECT_EQ(t.sp().city(), "Ottawa");
  EXPECT_EQ(t.sp().provinceSelectedItem(), t.province("ON"));
  t.tp().setCity("Nepean");  // both boxes follow
  EXPECT_EQ(t.sp().city(), "Nepean");

  // Turning the option off brings back the spouse's address from before the copy. The change to
  // Nepean made in between stays with the taxpayer alone.
  t.sp().setSameAddress(false);
  EXPECT_EQ(t.sp().address(), "9");
  EXPECT_EQ(t.sp().street(), "Oak");
  EXPECT_EQ(t.sp().city(), "Laval");
  EXPECT_EQ(t.sp().provinceSelectedItem(), t.province("QC"));
  EXPECT_EQ(t.tp().city(), "Nepean");
}

TEST(PersonalData, LinkedPairRefusesAStatusWithoutSpouse) {
  Tab t;
  t.link();
  // Divorced is a status without a spouse. For a linked pair the choice is turned down with a
  // message and the old status, Married, is put back.
  t.tp().setMaritalStatusSelectedItem(t.marital(4));
  EXPECT_EQ(t.fake.messages, std::vector<std::string>{"UnLinkToProceed"});
  EXPECT_EQ(t.tp().maritalStatusSelectedItem(), t.marital(1));
}

TEST(PersonalData, ValuesComeBackFromTheReturn) {
  Tab t;
  t.fillTaxpayer();
  t.tp().setEmail("anne@example.ca");
  Tab again;
  again.taxpayer.values = t.taxpayer.values;
  again.open();
  EXPECT_EQ(again.tp().sin(), "046454286");
  EXPECT_EQ(again.tp().name(), "Anne");
  EXPECT_EQ(again.tp().dateOfBirth(), "19650201");
  EXPECT_EQ(again.tp().maritalStatusSelectedItem(), again.marital(4));
  EXPECT_EQ(again.tp().provinceSelectedItem(), again.province("ON"));
  EXPECT_EQ(again.tp().countrySelectedItem(), "Canada");
  EXPECT_EQ(again.tp().email(), "anne@example.ca");
  EXPECT_TRUE(again.tp().iDIsValid());
  EXPECT_EQ(again.taxpayer.systemText("IDInvalid"), "0");
}

TEST(PersonalData, DictionaryEntriesReachTheFields) {
  Tab t;
  t.tp().setStreet("12");
  t.taxpayer.bag.set("BoxNo", "12");  // equal to the street name, still applied
  EXPECT_EQ(t.tp().boxNumber(), "12");
  EXPECT_EQ(t.taxpayer.systemText("BoxNo"), "12");
  // The entry holds the short code from the second column of the pick list, and the field answers
  // with the full name. A code that is not in the list, such as "ZZ", leaves the field empty.
  t.taxpayer.bag.set("Country", "US");
  EXPECT_EQ(t.tp().countrySelectedItem(), "United States");
  t.taxpayer.bag.set("Country", "ZZ");
  EXPECT_EQ(t.tp().countrySelectedItem(), "");
}

}  // namespace
}  // namespace ld::testing
