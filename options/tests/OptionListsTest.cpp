/*
 * Checks the choice lists of the options and the conversions between displayed texts and
 * language-neutral values. Two tables pair functions with the answers expected in English and in
 * French; the tests run a table under one language, switch with OptionsMgr::setLanguage() and run
 * it again. Company type codes and the exported string constants have tests of their own, which
 * compare fixed pairs.
 */
#include "OptionsFixture.h"
#include "options/OptionLists.h"

namespace ld {
namespace {

using Fixture = testing::OptionsFixture;
using Texts = std::vector<std::string>;

TEST_F(Fixture, ListsAndDefaultsInBothLanguages) {
  // list and def hold functions, not results, so the language in force at the call decides the
  // answer and one row serves both languages. name only labels a failure.
  const struct {
    const char* name;
    std::function<Texts()> list;
    std::function<std::string()> def;
    Texts en, fr;
    const char* defEn;
    const char* defFr;
  } cases[] = {
      {"modeOfDelivery", ModeOfDelivery::modeOfDeliveryOptions, ModeOfDelivery::defaultValue,
       {"Paper", "Phone", "Efile Plus"}, {"Papier", "Tlphone", "TED Plus"}, "Paper", "Papier"},
      {"methodOfContact", MethodOfContactMapping::methOfContactOptions, MethodOfContactMapping::defaultValue,
       {"Fax", "Phone", "Contact the client directly"}, {"Tlcopie", "Tlphone", "Contactez le client directement"},
       "Fax", "Tlcopie"},
      {"useAddress", UseAddressMapping::useAddressOptions, UseAddressMapping::defaultValue,
       {"For all purposes", "Nothing"}, {"Pour tous les cas", "Aucun"}, "Nothing", "Aucun"},
      {"levelOfAuth", LevelOfAuthorizationMapping::levelOfAuthorizationOptions, LevelOfAuthorizationMapping::defaultValue,
       {"Level-1 Disclose", "Level-2 Disclose/Request Changes"}, {"Niveau-1 Rvler", "Niveau-2 Rvler/Demande changements"},
       "Level-1 Disclose", "Niveau-1 Rvler"},
      {"noticeOfAss", NoticeOfAssAndRefundMapping::assessmentAndRefundOptions, NoticeOfAssAndRefundMapping::defaultValue,
       {"NOA & Refund-Client address", "NOA & Refund-Preparer address", "NOA only-Preparer address",
        "NOA Refund-Preparer business address", "NOA only-Preparer business address"},
       {"ADC & remboursementAdresse client", "ADC & remboursementAdresse prparateur", "ADC seulementAdresse prparateur",
        "ADC & remboursementAdresse de lentreprise", "ADC seulement & remboursementAdresse de lentreprise"},
       "0", "0"},
      {"companyTypes", CompanyTypeMapping::companyTypesOptions, CompanyTypeMapping::defaultValue,
       {"Canadian Private", "Other Private", "Public", "Other", "Other - Public Controlled", "Alberta Professional Corp"},
       {"Canadienne priv\xC3\xA9" "e", "Autre priv\xC3\xA9" "e", "Publique", "Autre", "Autre - publique contr\xC3\xB4l\xC3\xA9" "e",
        "Soc. professionnelle de l'Alberta"},
       "Canadian Private", "Canadienne priv\xC3\xA9" "e"},
      {"mr69AuthOrPower", MR69AuthOrPowerMapping::mr69AuthOrPowerOptions,
       MR69AuthOrPowerMapping::defaultValue, {"1-Authorization", "2-Power of attorney"},
       {"1-Autorisation", "2-Procuration"}, "1-Authorization", "1-Autorisation"},
  };
  // No language has been set yet, so this pass relies on English being in force when the test
  // starts.
  for (const auto& c : cases) {
    // Order and spelling both count: the texts are compared entry by entry and byte for byte, so
    // an accent added to a list makes this fail.
    EXPECT_EQ(c.list(), c.en) << c.name;
    // A default need not be the first entry: useAddress has "Nothing", the second one, and
    // noticeOfAss has "0", a number instead of a displayed text, in both languages.
    EXPECT_EQ(c.def(), c.defEn) << c.name;
  }
  OptionsMgr::setLanguage("French");
  for (const auto& c : cases) {
    EXPECT_EQ(c.list(), c.fr) << c.name;
    EXPECT_EQ(c.def(), c.defFr) << c.name;
  }
}

// One call with its expected answer under each language. A neutral value is normally the same in
// both, but ModeOfDelivery answers an unknown text with "Paper" or "Papier".
struct Conversion {
  const char* name;
  std::function<std::string(std::string_view)> op;
  const char* arg;
  const char* en;  // answer in English
  const char* fr;  // answer in French
};

// Texts that match nothing are treated differently from class to class. As neutral value, contact,
// address and company type give "", while authorization level and MR69AuthOrPowerMapping give "1".
// As displayed text, "Pigeon" comes back unchanged in English, but in French it becomes "Papier"
// for the delivery mode and "" for the contact.
TEST_F(Fixture, NeutralValuesAndShownTexts) {
  // Neutral numbers count from 0 for the notice of assessment, where "4" is the fifth list entry,
  // and from 1 for the authorization level, where "2" is the second. Texts of either language are
  // accepted whichever is in force: "TED Plus" gives "Efile Plus" in English too. Case matters:
  // "fax" is not "Fax" and gives "".
  const Conversion cases[] = {
      {"mode neutral", ModeOfDelivery::modeOfDeliveryNeutralValue, "TED Plus", "Efile Plus", "Efile Plus"},
      {"mode neutral other", ModeOfDelivery::modeOfDeliveryNeutralValue, "Courriel", "Paper", "Papier"},
      {"mode shown", ModeOfDelivery::languageSpecificValue, "Phone", "Phone", "Tlphone"},
      {"mode shown other", ModeOfDelivery::languageSpecificValue, "Pigeon", "Pigeon", "Papier"},
      {"contact shown other", MethodOfContactMapping::languageSpecificValue, "Pigeon", "Pigeon", ""},
      {"contact neutral", MethodOfContactMapping::methOfContactNeutralValue, "Tlcopie", "Fax", "Fax"},
      {"contact neutral other", MethodOfContactMapping::methOfContactNeutralValue, "fax", "", ""},
      {"level neutral 2", LevelOfAuthorizationMapping::levelOfAuthorizationNeutralValue,
       "Niveau-2 Rvler/Demande changements", "2", "2"},
      {"level neutral other", LevelOfAuthorizationMapping::levelOfAuthorizationNeutralValue, "Level-3", "1", "1"},
      {"level shown", LevelOfAuthorizationMapping::languageSpecificValue, "2", "Level-2 Disclose/Request Changes",
       "Niveau-2 Rvler/Demande changements"},
      {"level shown other", LevelOfAuthorizationMapping::languageSpecificValue, "9", "Level-1 Disclose", "Niveau-1 Rvler"},
      {"notice shown", NoticeOfAssAndRefundMapping::languageSpecificValue, "4", "NOA only-Preparer business address",
       "ADC seulement & remboursementAdresse de lentreprise"},
      {"notice shown other", NoticeOfAssAndRefundMapping::languageSpecificValue, "7", "0", "0"},
      {"notice neutral", NoticeOfAssAndRefundMapping::assAndRefundNeutralValue, "NOA only-Preparer address", "2", "2"},
      {"assessment neutral", AssessmentOptionsMapping::assessmentOptionNeutralValue, "3-Contribuable", "3", "3"},
      {"assessment neutral empty", AssessmentOptionsMapping::assessmentOptionNeutralValue, "", "1", "1"},
      {"assessment shown", AssessmentOptionsMapping::languageSpecificValue, "2", "2-MailToPreparer",
       "2-Courrier au pr\xC3\xA9parateur"},
      {"mr69 neutral", MR69OptionsMapping::assessmentOptionNeutralValue, "2-Current year and preceding years", "2", "2"},
      {"mr69 shown other", MR69OptionsMapping::languageSpecificValue, "x", "1-All tax years",
       "1-Toutes les ann\xC3\xA9" "es fiscales"},
      {"mr69 power neutral", MR69AuthOrPowerMapping::mr69AuthOrPowerOfAttNeutralValue,
       "2-Procuration", "2", "2"},
      {"mr69 power neutral other", MR69AuthOrPowerMapping::mr69AuthOrPowerOfAttNeutralValue,
       "3-Other", "1", "1"},
      {"address neutral", UseAddressMapping::useAddressNeutralValue, "Aucun", "Nothing", "Nothing"},
      {"address neutral same", UseAddressMapping::useAddressNeutralValue, "Nothing", "Nothing", "Nothing"},
      {"address neutral other", UseAddressMapping::useAddressNeutralValue, "nothing", "", ""},
      {"company neutral", CompanyTypeMapping::companyTypeNeutralValue, "Autre - publique contr\xC3\xB4l\xC3\xA9" "e",
       "Other - Public Controlled", "Other - Public Controlled"},
      {"company neutral other", CompanyTypeMapping::companyTypeNeutralValue, "public", "", ""},
  };
  for (const char* lang : {"English", "French"}) {
    OptionsMgr::setLanguage(lang);
    // Read after the set, because it picks the column of expected answers for the whole inner
    // loop.
    bool en = OptionsMgr::isEnglish();
    // op returns a std::string, so the comparison with the char pointer goes by content, not by
    // address.
    for (const auto& c : cases) EXPECT_EQ(c.op(c.arg), en ? c.en : c.fr) << c.name << " in " << lang;
  }
}

// A code is the position in the list of company types, counted from 1: "Public" is third and gives
// 3. The French "Publique" gives 3 as well while English is in force, and 0 stands for a text that
// matches nothing, such as "public" in lower case.
TEST_F(Fixture, CompanyTypeCodes) {
  const std::pair<const char*, int> codes[] = {
      {"Publique", 3}, {"Public", 3}, {"public", 0}, {"Alberta Professional Corp", 6},
      {"Canadienne priv\xC3\xA9" "e", 1}, {"", 0}};
  for (auto [text, code] : codes) EXPECT_EQ(CompanyTypeMapping::companyTypeCodeFromCoType(text), code) << text;
  EXPECT_EQ(CompanyTypeMapping::companyTypeFromCompTypeCode(2), "Other Private");
  // There are six types, so 7 is one past the last; like 0, it gives an empty text and not the
  // nearest type.
  EXPECT_EQ(CompanyTypeMapping::companyTypeFromCompTypeCode(7), "");
  EXPECT_EQ(CompanyTypeMapping::companyTypeFromCompTypeCode(0), "");
  // Unlike the way from text to code, the way back depends on the language, so code 6 must now
  // give the French name.
  OptionsMgr::setLanguage("French");
  EXPECT_EQ(CompanyTypeMapping::companyTypeFromCompTypeCode(6), "Soc. professionnelle de l'Alberta");
}

// Pins the text behind each constant, which often differs from the constant's name:
// optsStr_PreparerFax is "PracFAX". Adapting a text to its name would break whatever relies on the
// present spelling. Some constants share a text, such as optsStr_RepFirstName and
// optsStr_PreparerRepresentativeName with "PName", so a text does not identify one constant.
TEST_F(Fixture, ExportedNamesKeepTheirStoredSpelling) {
  const std::pair<std::string_view, std::string_view> names[] = {
      {optsStr_PreparerEfileNumber, "preparer"}, {optsStr_PreparerFax, "PracFAX"},
      {optsStr_RepFirstName, "PName"}, {optsStr_PreparerRepresentativeName, "PName"},
      {T2S21ForeignBusinessIncome, "S21"}, {T2S21ForeignNonBusinessIncome, "S21"},
      {T2S32SRandEDExpenses, "bSRandEDExpenses"}, {FirstName, "Firstnames"}, {WorkPhoneNo, "kWorkPhone"},
      {SpouseNetIncome, "spousenetincome"}, {Non_Resident, "Non Resident"}, {YOR, "YOR"}, {T2BN, "BN"},
      {T2FYEnd, "FYEnd"}, {T2CorpAddressLine2, "CoAddressLine"}, {strFileName, "FileName"},
      {kPreferenceChangeEvt, "kPreferenceChangeEvt"}, {optsStr_Language, "Language"},
      {optsStr_T4AP, "T4A(P)"}, {optsStr_PreparerCountry, "PracCountry"}, {helpPreferencesID, "9175000"},
      {optsStr_PrintFontForFooter, "FontForFooter"}, {optsStr_FileSettingHelp, "1011"},
      {British_Columbia, "British Columbia"}, {methodOfCont_FaxFr, "Tlcopie"},
  };
  for (auto [constant, text] : names) EXPECT_EQ(constant, text);
}

}  // namespace
}  // namespace ld
