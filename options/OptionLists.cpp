/*
 * Translates between stored option values and the texts shown for them, using fixed tables that
 * pair each neutral value with an English and a French text. The public classes are thin static
 * wrappers that pick a table and a fallback; the helpers above them do the searching. A chosen
 * text goes through byText to the value to store, and a stored value goes through byNeutral or
 * englishKeyedText back to a text. The tables are constant, so only the current language, asked
 * for on each call, can change the answer to the same question.
 */
#include "options/OptionLists.h"

#include <span>

#include "options/OptionNames.h"
#include "options/OptionsMgr.h"

namespace ld {

namespace {

// The neutral column is a digit in the coded tables and a repeat of the English text in the
// others.
struct Entry {
  const char* neutral;
  const char* eng;
  const char* fr;
};

bool english() { return OptionsMgr::isEnglish(); }

const char* shown(const Entry& e) { return english() ? e.eng : e.fr; }

// The result keeps table order in both languages, so a list position means the same entry
// whichever language is shown.
std::vector<std::string> listOf(std::span<const Entry> entries) {
  std::vector<std::string> out;
  for (const Entry& e : entries) out.emplace_back(shown(e));
  return out;
}

// Both languages are compared whatever the current one is, so a text picked before a language
// switch is still found. The first match wins, and each caller must turn nullptr into its own
// fallback.
const Entry* byText(std::span<const Entry> entries, std::string_view text) {
  for (const Entry& e : entries)
    if (text == e.eng || text == e.fr) return &e;
  return nullptr;
}

const Entry* byNeutral(std::span<const Entry> entries, std::string_view neutral) {
  for (const Entry& e : entries)
    if (neutral == e.neutral) return &e;
  return nullptr;
}

// Order matters here: UseAddressMapping::defaultValue takes entry 1, not entry 0.
constexpr Entry kUseAddress[] = {
    {useAddress_ForAllEng, useAddress_ForAllEng, useAddress_ForAllFr},
    {useAddress_NothingEng, useAddress_NothingEng, useAddress_NothingFr},
};

constexpr Entry kMethodOfContact[] = {
    {methodOfCont_FaxEng, methodOfCont_FaxEng, methodOfCont_FaxFr},
    {methodOfCont_PhoneEng, methodOfCont_PhoneEng, methodOfCont_PhoneFr},
    {methodOfCont_ContactDirectlyEng, methodOfCont_ContactDirectlyEng, methodOfCont_ContactDirectlyFr},
};

constexpr Entry kLevelOfAuth[] = {
    {"1", levelOfAuth_Level1Eng, levelOfAuth_Level1Fr},
    {"2", levelOfAuth_Level2Eng, levelOfAuth_Level2Fr},
};

constexpr Entry kModeOfDelivery[] = {
    {modeOfDelivery_PaperEng, modeOfDelivery_PaperEng, modeOfDelivery_PaperFr},
    {modeOfDelivery_PhoneEng, modeOfDelivery_PhoneEng, modeOfDelivery_PhoneFr},
    {modeOfDelivery_EfilePlusEng, modeOfDelivery_EfilePlusEng, modeOfDelivery_EfilePlusFr},
};

constexpr Entry kAssessment[] = {
    {"1", assessmentOpts_FaxToPreEng, assessmentOpts_FaxToPreFr},
    {"2", assessmentOpts_MailToPreEng, assessmentOpts_MailToPreFr},
    {"3", assessmentOpts_TaxPayerEng, assessmentOpts_TaxPayerFr},
};

constexpr Entry kAssAndRefund[] = {
    {"0", assAndRefundOpts_NoaAndRefundToClientEng, assAndRefundOpts_NoaAndRefundToClientFr},
    {"1", assAndRefundOpts_NoaAndRefundToPreEng, assAndRefundOpts_NoaAndRefundToPreFr},
    {"2", assAndRefundOpts_NoaOnlyToPreEng, assAndRefundOpts_NoaOnlyToPreFr},
    {"3", assAndRefundOpts_NoaRefundPreBussEng, assAndRefundOpts_NoaRefundPreBussFr},
    {"4", assAndRefundOpts_NoaOnlyToPreBussEng, assAndRefundOpts_NoaOnlyToPreBussFr},
};

constexpr Entry kMr69[] = {
    {"1", mr69Opts_AllTaxYearsEng, mr69Opts_AllTaxYearsFr},
    {"2", mr69Opts_CurrentAndPreEng, mr69Opts_CurrentAndPreFr},
    {"3", mr69Opts_CurrentAndFollowEng, mr69Opts_CurrentAndFollowFr},
};

constexpr Entry kMr69AuthOrPower[] = {
    {"1", mr69AuthOrPwrOpts_AuthorizationEng, mr69AuthOrPwrOpts_AuthorizationFr},
    {"2", mr69AuthOrPwrOpts_PowerOfAttEng, mr69AuthOrPwrOpts_PowerOfAttFr},
};

// Rows must stay in code order with one-digit codes starting at "1": companyTypeFromCompTypeCode
// indexes with code - 1, and companyTypeCodeFromCoType reads only the first character of the code.
constexpr Entry kCompanyTypes[] = {
    {"1", CanadianPrivateEng, CanadianPrivateFr},
    {"2", OtherPrivateEng, OtherPrivateFr},
    {"3", PublicEng, PublicFr},
    {"4", OtherEng, OtherFr},
    {"5", OtherPublicControlledEng, OtherPublicControlledFr},
    {"6", AlbertaProCorpEng, AlbertaProCorpFr},
};

// Coded lists: the text of a code in the current language, the default entry's for others.
std::string codedText(std::span<const Entry> entries, std::string_view neutral) {
  const Entry* e = byNeutral(entries, neutral);
  // Entry 0 is read without a size check, so the table must not be empty. With kAssessment, "3"
  // gives the third row's text, while "7" or an empty value gives the first row's.
  return shown(e ? *e : entries[0]);
}

// The fallback is a code, not a text. For kMr69, the French text of the second row gives "2" and
// an unlisted text gives "1".
std::string codedNeutral(std::span<const Entry> entries, std::string_view text, const char* fallback) {
  const Entry* e = byText(entries, text);
  return e ? e->neutral : fallback;
}

// English-text lists: English unchanged; French: the French text of an English text.
std::string englishKeyedText(std::span<const Entry> entries, std::string_view neutral, std::string fallback) {
  if (english()) return std::string(neutral);
  // Matching on eng works because the tables passed in here repeat the English text as their
  // neutral value.
  for (const Entry& e : entries)
    if (neutral == e.eng) return e.fr;
  return fallback;
}

}  // namespace

// UseAddressMapping
std::vector<std::string> UseAddressMapping::useAddressOptions() { return listOf(kUseAddress); }
std::string UseAddressMapping::defaultValue() { return shown(kUseAddress[1]); }
std::string UseAddressMapping::useAddressNeutralValue(std::string_view text) {
  const Entry* e = byText(kUseAddress, text);
  return e ? e->neutral : "";
}

// MethodOfContactMapping
std::vector<std::string> MethodOfContactMapping::methOfContactOptions() { return listOf(kMethodOfContact); }
std::string MethodOfContactMapping::defaultValue() { return shown(kMethodOfContact[0]); }
std::string MethodOfContactMapping::methOfContactNeutralValue(std::string_view text) {
  const Entry* e = byText(kMethodOfContact, text);
  return e ? e->neutral : "";
}
std::string MethodOfContactMapping::languageSpecificValue(std::string_view neutral) {
  return englishKeyedText(kMethodOfContact, neutral, "");
}

// LevelOfAuthorizationMapping
std::vector<std::string> LevelOfAuthorizationMapping::levelOfAuthorizationOptions() { return listOf(kLevelOfAuth); }
std::string LevelOfAuthorizationMapping::defaultValue() { return shown(kLevelOfAuth[0]); }
std::string LevelOfAuthorizationMapping::levelOfAuthorizationNeutralValue(std::string_view text) {
  return codedNeutral(kLevelOfAuth, text, "1");
}
std::string LevelOfAuthorizationMapping::languageSpecificValue(std::string_view neutral) {
  return codedText(kLevelOfAuth, neutral);
}

// ModeOfDelivery
std::vector<std::string> ModeOfDelivery::modeOfDeliveryOptions() { return listOf(kModeOfDelivery); }
std::string ModeOfDelivery::defaultValue() { return shown(kModeOfDelivery[0]); }
std::string ModeOfDelivery::modeOfDeliveryNeutralValue(std::string_view text) {
  const Entry* e = byText(kModeOfDelivery, text);
  return e ? e->neutral : defaultValue();
}
std::string ModeOfDelivery::languageSpecificValue(std::string_view neutral) {
  return englishKeyedText(kModeOfDelivery, neutral, defaultValue());
}

// AssessmentOptionsMapping
std::vector<std::string> AssessmentOptionsMapping::assessmentOptions() { return listOf(kAssessment); }
std::string AssessmentOptionsMapping::defaultValue() { return shown(kAssessment[0]); }
std::string AssessmentOptionsMapping::assessmentOptionNeutralValue(std::string_view text) {
  return codedNeutral(kAssessment, text, "1");
}
std::string AssessmentOptionsMapping::languageSpecificValue(std::string_view neutral) {
  return codedText(kAssessment, neutral);
}

// NoticeOfAssAndRefundMapping
std::vector<std::string> NoticeOfAssAndRefundMapping::assessmentAndRefundOptions() { return listOf(kAssAndRefund); }
// This is a code, not a shown text as in the other classes.
std::string NoticeOfAssAndRefundMapping::defaultValue() { return "0"; }
std::string NoticeOfAssAndRefundMapping::assAndRefundNeutralValue(std::string_view text) {
  return codedNeutral(kAssAndRefund, text, "0");
}
std::string NoticeOfAssAndRefundMapping::languageSpecificValue(std::string_view neutral) {
  // codedText would answer an unknown code with the first row's text; this lookup answers it with
  // "0" instead.
  const Entry* e = byNeutral(kAssAndRefund, neutral);
  return e ? shown(*e) : defaultValue();
}

// MR69OptionsMapping
std::vector<std::string> MR69OptionsMapping::mr69Options() { return listOf(kMr69); }
std::string MR69OptionsMapping::defaultValue() { return shown(kMr69[0]); }
std::string MR69OptionsMapping::assessmentOptionNeutralValue(std::string_view text) {
  return codedNeutral(kMr69, text, "1");
}
std::string MR69OptionsMapping::languageSpecificValue(std::string_view neutral) { return codedText(kMr69, neutral); }

// MR69AuthOrPowerMapping
std::vector<std::string> MR69AuthOrPowerMapping::mr69AuthOrPowerOptions() {
  return listOf(kMr69AuthOrPower);
}
std::string MR69AuthOrPowerMapping::defaultValue() { return shown(kMr69AuthOrPower[0]); }
std::string MR69AuthOrPowerMapping::mr69AuthOrPowerOfAttNeutralValue(std::string_view text) {
  return codedNeutral(kMr69AuthOrPower, text, "1");
}
std::string MR69AuthOrPowerMapping::languageSpecificValue(std::string_view neutral) {
  return codedText(kMr69AuthOrPower, neutral);
}

// CompanyTypeMapping
std::vector<std::string> CompanyTypeMapping::companyTypesOptions() { return listOf(kCompanyTypes); }
std::string CompanyTypeMapping::defaultValue() { return shown(kCompanyTypes[0]); }
// Returns the English column, because neutral holds the digit code in this table. A French text
// thus becomes its English counterpart.
std::string CompanyTypeMapping::companyTypeNeutralValue(std::string_view text) {
  const Entry* e = byText(kCompanyTypes, text);
  return e ? e->eng : "";
}
int CompanyTypeMapping::companyTypeCodeFromCoType(std::string_view text) {
  const Entry* e = byText(kCompanyTypes, text);
  // Subtracting '0' turns the digit character into its number, so the row with "3" gives 3. Zero
  // can mean no match because the codes start at 1.
  return e ? e->neutral[0] - '0' : 0;
}
std::string CompanyTypeMapping::companyTypeFromCompTypeCode(int code) {
  // Keeps code - 1 within the six rows: code 1 reads row 0 and code 6 reads row 5. A row added to
  // kCompanyTypes needs this limit raised as well.
  if (code < 1 || code > 6) return "";
  return shown(kCompanyTypes[code - 1]);
}

}  // namespace ld
