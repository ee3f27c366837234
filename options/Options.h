// The preferences of one tax year: one dictionary stored as the entry "CorvaneT2Settings<year>"
// of the user-defaults store, plus the credentials, which live in the separate credential store.
//
// Getters answer the option's default when its key is missing (some also store it); setters
// change the dictionary in memory only; saveOptions writes, flushes and posts
// kPreferenceChangeEvt with this object as the sender. Reach it through OptionsMgr.
// Stored forms: texts, "YES"/"NO" and "1"/"0" flags as text, number flags and dates as numbers,
// colours as "#RRGGBB" text, fonts as a name and a "%f" size text. A value of another kind than
// expected never fails: flags read a number as true when it is 1, other getters fall back to
// their default. Option-list texts follow OptionsMgr's language.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Color.h"
#include "foundation/CredentialStore.h"
#include "foundation/DateFormatter.h"
#include "foundation/NumberFormatter.h"
#include "foundation/PlistValue.h"
#include "foundation/TaxYear.h"
#include "foundation/UserDefaults.h"
#include "options/OptionNames.h"

namespace ld {

// Format of the per-year entry key of the user-defaults store.
inline constexpr char kOptionsEntryKeyFormat[] = "CorvaneT2Settings%d";
// Key of the steps-mode flag (no exported name).
inline constexpr char kStepsModeKey[] = "IsStepModeS";

// The shared formatters, made on first use by the options object (empty before).
extern std::shared_ptr<const NumberFormatter> numberForm;
extern std::shared_ptr<const NumberFormatter> numberFormFr;
extern std::shared_ptr<const NumberFormatter> numberFormWithoutDollar;
extern std::shared_ptr<const NumberFormatter> numberFormWithoutDollarFr;
extern std::shared_ptr<const NumberFormatter> numberFormForEdt;
extern std::shared_ptr<const CalendarDateFormatter> yearMonthDateForm;

class Options {
 public:
  // Uses the process-wide stores when none are given.
  explicit Options(std::shared_ptr<UserDefaults> defaults = nullptr,
                   std::shared_ptr<CredentialStore> credentials = nullptr, int yearOfReturn = kYearOfReturn);

  // Builds the dictionary from the stored entry and stores the defaults of the loading-time options.
  void loadOptions();
  // Writes credentials and the dictionary, flushes, posts kPreferenceChangeEvt. False (logged,
  // nothing posted) on failure.
  bool saveOptions();
  // The dictionary itself (empty before loadOptions).
  const PlistDict& options() const;
  bool isLoaded() const { return opts_.has_value(); }
  // A stored value as text: a text itself, a number as its decimal text ("1", "2013.123"),
  // a boolean as "1"/"0", anything else as its JSON text; nullopt for no value.
  static std::optional<std::string> valueAsText(const PlistValue& v);
  std::string entryKey() const;  // "CorvaneT2Settings2013"

  // Year texts and folders.
  int yor() const { return yor_; }
  std::string currentYear() const;
  std::string lastYear() const;
  std::string rootPath();
  std::string lastYearRootPath();
  std::string userDataPath() { return rootPath(); }
  std::string clientFileFolder();
  void setClientFileFolder(const std::optional<std::string>& value);
  std::string t2ClientFileFolder();
  void setT2ClientFileFolder(const std::optional<std::string>& value);
  std::string lastYrFileFolder();
  void setLastYrFileFolder(const std::optional<std::string>& value);
  std::string pdfFileFolder();
  void setPdfFileFolder(const std::optional<std::string>& value);
  std::string dotTaxFilesFolder();
  void setDotTaxFilesFolder(const std::optional<std::string>& value);
  std::string cifFileFolder();
  void setCifFileFolder(const std::optional<std::string>& value);
  std::string efileDataBaseFolder();
  std::string mrqDataBaseFolder();

  // Steps mode: always off; the setter stores the flag and saves at once.
  bool isStepsMode() const { return false; }
  void setIsStepsMode(bool value);

  // Integer text option.
  int autoSaveAfter();
  void setAutoSaveAfter(int value);

  // Quebec choices answered in the current language; setters take a shown text.
  std::string quePreAssessmentCode();
  void setQuePreAssessmentCode(const std::optional<std::string>& shownText);
  std::string mr69Authorization();
  void setMr69Authorization(const std::optional<std::string>& shownText);
  std::string mr69AuthType();
  void setMr69AuthType(const std::optional<std::string>& shownText);

  // Formatters of the current language (cached for the process).
  std::shared_ptr<const NumberFormatter> numberFormatter();
  std::shared_ptr<const NumberFormatter> numberFormatterWithoutDollar();
  std::shared_ptr<const NumberFormatter> numberFormatterForEditing();
  std::shared_ptr<const CalendarDateFormatter> yearMonthDateFormatter();

  // Options of the tax year.
  std::string language();
  // Whether the language is English; kept until an option is set or the options are loaded again.
  bool isEnglish();
  void setLanguage(const std::optional<std::string>& value);
  std::string languageOfCorrespondance();
  void setLanguageOfCorrespondance(const std::optional<std::string>& value);
  bool zeroSuppress();
  void setZeroSuppress(bool value);
  bool allowOverriding();
  void setAllowOverriding(bool value);
  Color mainBackColor();
  void setMainBackColor(const std::optional<Color>& value);
  Color spouseBackColor();
  void setSpouseBackColor(const std::optional<Color>& value);
  Color dataEntryCellBackColor();
  void setDataEntryCellBackColor(const std::optional<Color>& value);
  Color calculatedCellBackColor();
  void setCalculatedCellBackColor(const std::optional<Color>& value);
  Color legitimateOverriddenBackColor();
  void setLegitimateOverriddenBackColor(const std::optional<Color>& value);
  Color illegitimateOverriddenBackColor();
  void setIllegitimateOverriddenBackColor(const std::optional<Color>& value);
  std::string preparerEfileNumber();
  void setPreparerEfileNumber(const std::optional<std::string>& value);
  std::string preparerPassword();
  void setPreparerPassword(const std::optional<std::string>& value);
  std::string preparerNameOfRepresentative();
  void setPreparerNameOfRepresentative(const std::optional<std::string>& value);
  std::string pName();
  void setPName(const std::optional<std::string>& value);
  std::string preparerFirmName();
  void setPreparerFirmName(const std::optional<std::string>& value);
  std::string preparerAddressLine1();
  void setPreparerAddressLine1(const std::optional<std::string>& value);
  std::string paddr1();
  void setPaddr1(const std::optional<std::string>& value);
  std::string preparerAddressLine2();
  void setPreparerAddressLine2(const std::optional<std::string>& value);
  std::string preparerAddressLine3();
  void setPreparerAddressLine3(const std::optional<std::string>& value);
  std::string preparerPostalCode();
  void setPreparerPostalCode(const std::optional<std::string>& value);
  std::string preparerCity();
  void setPreparerCity(const std::optional<std::string>& value);
  std::optional<std::string> preparerProvince();
  void setPreparerProvince(const std::optional<std::string>& value);
  std::string preparerPhone();
  void setPreparerPhone(const std::optional<std::string>& value);
  std::string preparerPostBoxNo();
  void setPreparerPostBoxNo(const std::optional<std::string>& value);
  std::string preparerFax();
  void setPreparerFax(const std::optional<std::string>& value);
  std::string preparerEmail();
  void setPreparerEmail(const std::optional<std::string>& value);
  bool preparerProvinceAsDefault();
  void setPreparerProvinceAsDefault(bool value);
  std::string preparerTaxpyersNameAsLastYr();
  void setPreparerTaxpyersNameAsLastYr(const std::optional<std::string>& value);
  std::string preparerModeOfDelivery();
  void setPreparerModeOfDelivery(const std::optional<std::string>& value);
  std::string preparerNoticeOfAssAndTaxRefundOption();
  void setPreparerNoticeOfAssAndTaxRefundOption(const std::optional<std::string>& value);
  std::string preparerPreAssessmentReview();
  void setPreparerPreAssessmentReview(const std::optional<std::string>& value);
  std::string preparerPostAssessmentReview();
  void setPreparerPostAssessmentReview(const std::optional<std::string>& value);
  std::string t1013RepID();
  void setT1013RepID(const std::optional<std::string>& value);
  std::string repFirstName();
  void setRepFirstName(const std::optional<std::string>& value);
  std::string repLastName();
  void setRepLastName(const std::optional<std::string>& value);
  std::string t1013BussinessNo();
  void setT1013BussinessNo(const std::optional<std::string>& value);
  std::string t1013LevelOfAuth();
  void setT1013LevelOfAuth(const std::optional<std::string>& value);
  double t1013ExpiryDate();
  void setT1013ExpiryDate(std::optional<double> value);
  bool t1013AuthForAllYrs();
  void setT1013AuthForAllYrs(bool value);
  bool t1013AuthForSelectiveYrs();
  void setT1013AuthForSelectiveYrs(bool value);
  bool t1013OnlineAuthorization();
  void setT1013OnlineAuthorization(bool value);
  std::string t1013GroupID();
  void setT1013GroupID(const std::optional<std::string>& value);
  double t183AuthorizationExpiryDate();
  void setT183AuthorizationExpiryDate(std::optional<double> value);
  bool t183AuthorizationforAll();
  void setT183AuthorizationforAll(bool value);
  bool t183AuthorizationForCurrClient();
  void setT183AuthorizationForCurrClient(bool value);
  bool printBarCode();
  void setPrintBarCode(bool value);
  bool donotShowPDFValidityPage();
  void setDonotShowPDFValidityPage(bool value);
  std::string printerNameChosen();
  void setPrinterNameChosen(const std::optional<std::string>& value);
  bool printHeaderOption();
  void setPrintHeaderOption(bool value);
  bool printFooterOption();
  void setPrintFooterOption(bool value);
  bool printWaterMark();
  void setPrintWaterMark(bool value);
  std::optional<std::string> printHeaderUserHeader();
  void setPrintHeaderUserHeader(const std::optional<std::string>& value);
  std::optional<FontDescription> printFontForHeader();
  void setPrintFontForHeader(const std::optional<FontDescription>& value);
  std::optional<FontDescription> printFontForFooter();
  void setPrintFontForFooter(const std::optional<FontDescription>& value);
  std::string printFormatsSelected();
  void setPrintFormatsSelected(const std::optional<std::string>& value);
  bool bDisclaimer();
  void setBDisclaimer(bool value);
  std::string disclaimerTxt();
  void setDisclaimerTxt(const std::optional<std::string>& value);
  bool pwdProtectionEnabled();
  void setPwdProtectionEnabled(bool value);
  std::string discFirmName();
  void setDiscFirmName(const std::optional<std::string>& value);
  std::string discSuiteNumber();
  void setDiscSuiteNumber(const std::optional<std::string>& value);
  std::string discStreet();
  void setDiscStreet(const std::optional<std::string>& value);
  std::string discPostBoxNo();
  void setDiscPostBoxNo(const std::optional<std::string>& value);
  std::string discCity();
  void setDiscCity(const std::optional<std::string>& value);
  std::string discProvince();
  void setDiscProvince(const std::optional<std::string>& value);
  std::string discPostalCode();
  void setDiscPostalCode(const std::optional<std::string>& value);
  std::string discTelephone();
  void setDiscTelephone(const std::optional<std::string>& value);
  std::string discFaxNumber();
  void setDiscFaxNumber(const std::optional<std::string>& value);
  std::string discEmail();
  void setDiscEmail(const std::optional<std::string>& value);
  std::string discDiscounterNumber();
  void setDiscDiscounterNumber(const std::optional<std::string>& value);
  std::string discNameOfRep();
  void setDiscNameOfRep(const std::optional<std::string>& value);
  bool discSelAllForDisc();
  void setDiscSelAllForDisc(bool value);
  std::string queEntpNumber();
  void setQueEntpNumber(const std::optional<std::string>& value);
  std::string quePreparerNumber();
  void setQuePreparerNumber(const std::optional<std::string>& value);
  std::string queAccessNumber();
  void setQueAccessNumber(const std::optional<std::string>& value);
  bool mr69AuthForAllFiles();
  void setMr69AuthForAllFiles(bool value);
  double mr69AuthExpiryDate();
  void setMr69AuthExpiryDate(std::optional<double> value);
  bool tp1000AuthForAllClients();
  void setTp1000AuthForAllClients(bool value);
  bool tp1000AuthForElecFiler();
  void setTp1000AuthForElecFiler(bool value);
  bool qSolidarityTaxCredit();
  void setQSolidarityTaxCredit(bool value);
  bool qRegForGSTAndQSTetc();
  void setQRegForGSTAndQSTetc(bool value);
  bool qSalesRecModule();
  void setQSalesRecModule(bool value);
  bool mrqAuthOfPersonalTaxReturns();
  void setMrqAuthOfPersonalTaxReturns(bool value);
  bool mrqAuthOfCorpTaxReturns();
  void setMrqAuthOfCorpTaxReturns(bool value);
  bool mrqAuthOfTrustTaxReturns();
  void setMrqAuthOfTrustTaxReturns(bool value);
  bool mrqAuthOfAdvPymtOfCredit();
  void setMrqAuthOfAdvPymtOfCredit(bool value);
  bool mrqAuthOfShelterAllwnc();
  void setMrqAuthOfShelterAllwnc(bool value);
  bool mrqAuthOfLicRelatedTaxReturns();
  void setMrqAuthOfLicRelatedTaxReturns(bool value);
  bool mrqAuthOfQSTAndGSTTaxReturns();
  void setMrqAuthOfQSTAndGSTTaxReturns(bool value);
  bool mrqAuthOfFuelTaxReturns();
  void setMrqAuthOfFuelTaxReturns(bool value);
  bool mrqAuthOfTobaccoTaxReturns();
  void setMrqAuthOfTobaccoTaxReturns(bool value);
  bool mrqAuthOfSrcDedAndEmpCont();
  void setMrqAuthOfSrcDedAndEmpCont(bool value);
  bool mrqAuthOfSupportPymnts();
  void setMrqAuthOfSupportPymnts(bool value);
  bool mrqFollowingInfoOrDocs();
  void setMrqFollowingInfoOrDocs(bool value);
  bool mrqInfoApplOrEnforceExcsAct();
  void setMrqInfoApplOrEnforceExcsAct(bool value);

 private:
  PlistValue* find(const char* key);
  void put(const char* key, PlistValue v);
  std::string textStoring(const char* key, std::string_view def, bool orEmpty);
  std::string textAnswering(const char* key, std::string_view def);
  std::optional<std::string> textOrNil(const char* key);
  void setText(const char* key, const std::optional<std::string>& value, std::string_view whenMissing);
  void setTextIfGiven(const char* key, const std::optional<std::string>& value);
  bool yesNoFlag(const char* key);
  void setYesNoFlag(const char* key, bool value);
  bool oneZeroFlag(const char* key, bool def, bool storeDefault);
  void setOneZeroFlag(const char* key, bool value);
  bool numberFlag(const char* key);
  void setNumberFlag(const char* key, bool value);
  double dateValue(const char* key);
  void setDateValue(const char* key, std::optional<double> value);
  Color colorValue(const char* key, const Color& def);
  void setColorValue(const char* key, const std::optional<Color>& value);
  std::optional<FontDescription> fontValue(const char* nameKey, const char* sizeKey);
  void setFontValue(const char* nameKey, const char* sizeKey, const std::optional<FontDescription>& value);
  std::string credential(const char* key);
  void setCredential(const char* key, const std::optional<std::string>& value);
  void takeOverCredentials();
  // The stored folder, or the default (made only when needed, as it creates the root folders).
  std::string folder(const char* key, const std::function<std::string()>& makeDefault, const char* logLine);

  std::shared_ptr<UserDefaults> defaults_;
  std::shared_ptr<CredentialStore> credentials_;
  int yor_;
  std::optional<PlistDict> opts_;
  std::optional<bool> english_;
  bool credentialsChanged_ = false;
};

}  // namespace ld
