// OptionsMgr: the one door to the preferences and to the fixed facts of this build
// (year of return, file extensions, forms version, edition). All operations are static;
// the shared Options object is made and loaded at first use.
//
// Tests: point XDG_CONFIG_HOME / HOME (and XDG_DOCUMENTS_DIR) at a temporary folder and call
// OptionsMgr::resetForTesting() so the next use re-creates the stores and the options object.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/DateFormatter.h"
#include "foundation/NumberFormatter.h"
#include "options/OptionLists.h"
#include "options/OptionNames.h"
#include "options/Options.h"

namespace ld {

// A static forwarding layer: a typical member calls shared(), which builds and loads the object on
// demand, and hands the call to an Options member, so callers need no setup step. Members that
// answer with a constant, such as formsBuild() or pagesWithDecimal(), leave the object uncreated.
// Because there is one Options object, a value set under one name is seen under each other name
// that reaches the same Options member.
class OptionsMgr {
 public:
  // No instance can exist. The state sits in two file-level variables of the implementation file,
  // which is why the members here are static and the class has no fields.
  OptionsMgr() = delete;

  // Creates and loads the shared options object when there is none; otherwise nothing.
  static void initialize();
  // The reference points into an object owned by this module and stays valid until
  // resetForTesting() destroys it. Fetch it again after a reset instead of keeping it in a
  // long-lived variable.
  static Options& shared();
  // Drops the shared options object and the process-wide stores; the next call re-creates
  // them from the current environment, with the given year of return.
  static void resetForTesting(int yearOfReturn = kYearOfReturn);

  // Passes on the result that Options reports. When no object exists yet, the call first creates
  // and loads one, so what gets saved is the loaded state.
  static bool saveOptions() { return shared().saveOptions(); }
  // A read-only view of the dictionary that appConstantValue() searches. It belongs to the shared
  // object, so it must not be used after resetForTesting(); copy it if it has to live longer.
  static const PlistDict& options() { return shared().options(); }

  // Language: "English" or "French". The setter saves at once (and so notifies).
  static std::string language() { return shared().language(); }
  // Hands the optional to Options unchanged, an empty one included, and then saves. The result of
  // the save is dropped, so a caller that must know whether it worked calls saveOptions() itself.
  static void setLanguage(const std::optional<std::string>& value);
  // Asks Options instead of comparing the text of language() here, which leaves the test for
  // English in one place.
  static bool isEnglish() { return shared().isEnglish(); }

  // The preference stored under `key` as text: "" when absent, a number as its decimal text.
  // The two credential keys answer the credential store's value.
  static std::string appConstantValue(const std::string& key);

  // Year, files and versions.
  static int yor() { return shared().yor(); }
  // A list of one entry, without a leading dot. It follows the year held by the options object, so
  // after a reset to 2014 it is {"t214"}.
  static std::vector<std::string> fileExtension();              // {"t213"}
  // The earlier year comes first and the current year last; a caller that takes only the first
  // entry gets last year's extension. The digits are cut from the year's text, so a leading zero
  // survives: 2010 gives {"t209", "t210"}.
  static std::vector<std::string> fileExtensionPreviousYear();  // {"t212", "t213"}
  // A bare file name with no folder; the caller adds the path.
  static std::string taxRatesFileName();                        // "TaxRates2013.xml"
  // Looks the version up for 2011 and for kYearOfReturn. Another year gets the literal text
  // "formsVersion", so a non-empty result does not prove that the year has a version.
  static std::string formsVersion();                            // kFormsVersion
  // Looks up whichever year is current, without the year test that formsVersion() makes. The list
  // has one entry, or none when the lookup gives an empty text, so check for empty before taking
  // the first element.
  static std::vector<std::string> formsVersions();
  // Fixed text. The leading zero is part of it and would be lost if the value were handled as a
  // number.
  static std::string formsBuild() { return "01"; }
  // Fixed text like formsBuild(), but a separate value: changing one does not change the other.
  static std::string qProductVersion() { return "03"; }
  // The list is built on the first call and lives until the program ends, so the reference
  // survives resetForTesting(). It does not depend on the year or on a preference.
  static const std::vector<std::string>& pagesWithDecimal();
  // Builds a new calendar object on each call, so one caller's copy is independent of another's.
  static GregorianCalendar gregorianCalendar() { return GregorianCalendar(0); }

  // Edition and modes: the EFILE edition.
  static bool isNetFile() { return false; }
  // Base name of the package loader class of this edition.
  static std::string packageLoaderBaseName() { return "PackageDataLoaderImplEOLT2"; }
  // Unlike isNetFile(), which is a constant, this is state held by the options object and can
  // change while the program runs.
  static bool isStepsMode() { return shared().isStepsMode(); }
  static void setIsStepsMode(bool value) { shared().setIsStepsMode(value); }
  static std::string softwareDeveloperCode() { return ""; }
  static std::string dotMRQFilesPath() { return ""; }

  // Formatters of the current language.
  static std::shared_ptr<const NumberFormatter> numberFormatter() { return shared().numberFormatter(); }
  // The formatters come as shared pointers to const: a caller cannot alter the formatter through
  // the pointer, and holding the pointer keeps that formatter alive. Ask again after
  // setLanguage(), because a pointer kept from before still refers to the formatter it was given
  // then.
  static std::shared_ptr<const NumberFormatter> numberFormatterWithoutDollar() {
    return shared().numberFormatterWithoutDollar();
  }
  // A separate formatter from the two above, requested from Options under its own name; text meant
  // for an editable field should not be taken from numberFormatter() by mistake.
  static std::shared_ptr<const NumberFormatter> numberFormatterForEditing() {
    return shared().numberFormatterForEditing();
  }
  // A date formatter, not a number formatter, but handed out under the same shared ownership and
  // to be asked for again after a language change.
  static std::shared_ptr<const CalendarDateFormatter> yearMonthDateFormatter() { return shared().yearMonthDateFormatter(); }

  // Year texts and folders.
  static std::string currentYear() { return shared().currentYear(); }
  // A text, like currentYear(). For arithmetic use yor(), which gives the year as an int.
  static std::string lastYear() { return shared().lastYear(); }
  // The path is returned by value, so changing the returned string does not change the option.
  // This path and the next two have no setter in this class, unlike the client file folders below.
  static std::string rootPath() { return shared().rootPath(); }
  static std::string lastYearRootPath() { return shared().lastYearRootPath(); }
  static std::string userDataPath() { return shared().userDataPath(); }
  static std::string clientFileFolder() { return shared().clientFileFolder(); }
  // An empty optional is passed on as it is, and Options decides what it means. The matching
  // getter returns a plain string, so a caller cannot learn from its type whether a folder was
  // ever set. The other folder setters work in the same way.
  static void setClientFileFolder(const std::optional<std::string>& v) { shared().setClientFileFolder(v); }
  static std::string t2ClientFileFolder() { return shared().t2ClientFileFolder(); }
  // Goes to a different Options member from setClientFileFolder(); setting one of the two does not
  // set the other from here.
  static void setT2ClientFileFolder(const std::optional<std::string>& v) { shared().setT2ClientFileFolder(v); }
  static std::string lastYrFileFolder() { return shared().lastYrFileFolder(); }
  // Named with "Yr" where lastYearRootPath() has "Year". The two are separate: this one has a
  // setter, while the root path can only be read through this class.
  static void setLastYrFileFolder(const std::optional<std::string>& v) { shared().setLastYrFileFolder(v); }
  static std::string pdfFileFolder() { return shared().pdfFileFolder(); }
  static void setPdfFileFolder(const std::optional<std::string>& v) { shared().setPdfFileFolder(v); }
  static std::string dotTaxFilesFolder() { return shared().dotTaxFilesFolder(); }
  static void setDotTaxFilesFolder(const std::optional<std::string>& v) { shared().setDotTaxFilesFolder(v); }
  static std::string cifFileFolder() { return shared().cifFileFolder(); }
  static void setCifFileFolder(const std::optional<std::string>& v) { shared().setCifFileFolder(v); }
  // Read-only here, as are the two accessors that follow.
  static std::string efileDataBaseFolder() { return shared().efileDataBaseFolder(); }
  static std::string mrqDataBaseFolder() { return shared().mrqDataBaseFolder(); }
  // The same value as mrqDataBaseFolder(); the names differ only in the case of one letter. Both
  // must go on calling the same Options member, or callers using different spellings would see
  // different folders.
  static std::string mrqDatabaseFolder() { return shared().mrqDataBaseFolder(); }

  static int autoSaveAfter() { return shared().autoSaveAfter(); }
  // The number goes to Options as given, with no range check or unit conversion here, so zero and
  // negative values are passed on too.
  static void setAutoSaveAfter(int v) { shared().setAutoSaveAfter(v); }
  static std::string quePreAssessmentCode() { return shared().quePreAssessmentCode(); }
  // Shares a name pattern with queEntpNumber(), quePreparerNumber() and queAccessNumber() further
  // down, but is a separate option.
  static void setQuePreAssessmentCode(const std::optional<std::string>& v) { shared().setQuePreAssessmentCode(v); }
  static std::string mr69Authorization() { return shared().mr69Authorization(); }
  static void setMr69Authorization(const std::optional<std::string>& v) { shared().setMr69Authorization(v); }
  static std::string mr69AuthType() { return shared().mr69AuthType(); }
  // A separate text from mr69Authorization(); the setters are independent here, so a caller that
  // changes both makes two calls. Further mr69 options, a flag and an expiry date, stand near the
  // end of the class.
  static void setMr69AuthType(const std::optional<std::string>& v) { shared().setMr69AuthType(v); }

  // Options under other names.
  static std::string efileNumber() { return shared().preparerEfileNumber(); }
  // The same value as efileNumber() and preparerEfileNumber(). There is no separate transmitter
  // number, so setEfileNumber() changes what all three return.
  static std::string transmitterEFileNumber() { return shared().preparerEfileNumber(); }
  static void setEfileNumber(const std::optional<std::string>& v) { shared().setPreparerEfileNumber(v); }
  static std::string nameOfRepresentative() { return shared().preparerNameOfRepresentative(); }
  // The short name maps to the option with the "preparer" prefix. The aliases in this group hold
  // nothing themselves, so a value set here can be read at once through
  // preparerNameOfRepresentative().
  static void setNameOfRepresentative(const std::optional<std::string>& v) {
    shared().setPreparerNameOfRepresentative(v);
  }
  static std::string firmName() { return shared().preparerFirmName(); }
  // Reaches the preparer's firm name. The option behind discFirmName() is a different one and is
  // not touched.
  static void setFirmName(const std::optional<std::string>& v) { shared().setPreparerFirmName(v); }
  static std::string addressLine1() { return shared().preparerAddressLine1(); }
  // Sets the value behind preparerAddressLine1(). The option behind paddr1() has its own accessor
  // and is not set by this call.
  static void setAddressLine1(const std::optional<std::string>& v) { shared().setPreparerAddressLine1(v); }
  static std::string addressLine2() { return shared().preparerAddressLine2(); }
  static void setAddressLine2(const std::optional<std::string>& v) { shared().setPreparerAddressLine2(v); }
  static std::string addressLine3() { return shared().preparerAddressLine3(); }
  static void setAddressLine3(const std::optional<std::string>& v) { shared().setPreparerAddressLine3(v); }
  static std::string postalCode() { return shared().preparerPostalCode(); }
  // Sets the preparer's postal code; discPostalCode() has its own setter.
  static void setPostalCode(const std::optional<std::string>& v) { shared().setPreparerPostalCode(v); }
  static std::string modeOfDelivery() { return shared().preparerModeOfDelivery(); }
  static void setModeOfDelivery(const std::optional<std::string>& v) { shared().setPreparerModeOfDelivery(v); }
  static std::string noticeOfAssAndTaxRefundOption() { return shared().preparerNoticeOfAssAndTaxRefundOption(); }
  // The longest of the aliases, forwarded like the others: the text is not checked against a list
  // of allowed choices here.
  static void setNoticeOfAssAndTaxRefundOption(const std::optional<std::string>& v) {
    shared().setPreparerNoticeOfAssAndTaxRefundOption(v);
  }
  // This short name and the next one can only be read. To change the values, use
  // setPreparerPreAssessmentReview() and setPreparerPostAssessmentReview().
  static std::string prepPreAssessmentReview() { return shared().preparerPreAssessmentReview(); }
  static std::string prepPostAssessmentReview() { return shared().preparerPostAssessmentReview(); }
  // Spelled "Fot" here, but it reads the same option as printFontForFooter(). The result may be
  // empty, so test it before use.
  static std::optional<FontDescription> printFontFotFooter() { return shared().printFontForFooter(); }
  static void setPrintFontFotFooter(const std::optional<FontDescription>& v) { shared().setPrintFontForFooter(v); }
  static std::string disclaimerText() { return shared().disclaimerTxt(); }
  // Sets the same text as setDisclaimerTxt(). Whether a disclaimer is wanted is a separate flag,
  // bDisclaimer(), which this call leaves alone.
  static void setDisclaimerText(const std::optional<std::string>& v) { shared().setDisclaimerTxt(v); }
  // "YES" as a boolean.
  static bool prepTaxpyersNameAsLastYr() { return shared().preparerTaxpyersNameAsLastYr() == "YES"; }
  // Writes exactly "YES" or "NO". The getter above compares with "YES" in capitals, so "Yes",
  // "yes" or an empty text stored through setPreparerTaxpyersNameAsLastYr() reads as false.
  static void setPrepTaxpyersNameAsLastYr(bool v) { shared().setPreparerTaxpyersNameAsLastYr(v ? "YES" : "NO"); }

  // Options under their own names.
  static std::string languageOfCorrespondance() { return shared().languageOfCorrespondance(); }
  // From here on the setters return the result of a void call, which C++ allows in a void
  // function. If the Options setter came to return a value, such a line would no longer compile.
  // This language is a separate option from language(), and setting it makes no saveOptions() call
  // here, unlike setLanguage().
  static void setLanguageOfCorrespondance(const std::optional<std::string>& value) { return shared().setLanguageOfCorrespondance(value); }
  static bool zeroSuppress() { return shared().zeroSuppress(); }
  // A plain bool where the text and colour setters take an optional: a flag can be set to true or
  // false through this class but not cleared.
  static void setZeroSuppress(bool value) { return shared().setZeroSuppress(value); }
  static bool allowOverriding() { return shared().allowOverriding(); }
  static void setAllowOverriding(bool value) { return shared().setAllowOverriding(value); }
  static Color mainBackColor() { return shared().mainBackColor(); }
  // The setter accepts an empty optional, yet the getter returns a plain Color, so Options must
  // settle on a colour to report when none is given. The same holds for the five colour pairs that
  // follow.
  static void setMainBackColor(const std::optional<Color>& value) { return shared().setMainBackColor(value); }
  static Color spouseBackColor() { return shared().spouseBackColor(); }
  static void setSpouseBackColor(const std::optional<Color>& value) { return shared().setSpouseBackColor(value); }
  static Color dataEntryCellBackColor() { return shared().dataEntryCellBackColor(); }
  static void setDataEntryCellBackColor(const std::optional<Color>& value) { return shared().setDataEntryCellBackColor(value); }
  static Color calculatedCellBackColor() { return shared().calculatedCellBackColor(); }
  static void setCalculatedCellBackColor(const std::optional<Color>& value) { return shared().setCalculatedCellBackColor(value); }
  static Color legitimateOverriddenBackColor() { return shared().legitimateOverriddenBackColor(); }
  // The legitimate and the illegitimate override colours are two options. Setting one does not
  // adjust the other, so nothing here keeps them distinguishable on screen.
  static void setLegitimateOverriddenBackColor(const std::optional<Color>& value) { return shared().setLegitimateOverriddenBackColor(value); }
  static Color illegitimateOverriddenBackColor() { return shared().illegitimateOverriddenBackColor(); }
  static void setIllegitimateOverriddenBackColor(const std::optional<Color>& value) { return shared().setIllegitimateOverriddenBackColor(value); }
  static std::string preparerEfileNumber() { return shared().preparerEfileNumber(); }
  // Equivalent to setEfileNumber(); the new number also appears through transmitterEFileNumber().
  static void setPreparerEfileNumber(const std::optional<std::string>& value) { return shared().setPreparerEfileNumber(value); }
  // The getter that appConstantValue() uses for optsStr_PreparerPassword, so both routes give the
  // same text. It is asked for directly and not looked up in the options() dictionary.
  static std::string preparerPassword() { return shared().preparerPassword(); }
  static void setPreparerPassword(const std::optional<std::string>& value) { return shared().setPreparerPassword(value); }
  static std::string preparerNameOfRepresentative() { return shared().preparerNameOfRepresentative(); }
  static void setPreparerNameOfRepresentative(const std::optional<std::string>& value) { return shared().setPreparerNameOfRepresentative(value); }
  static std::string pName() { return shared().pName(); }
  // Forwards to its own Options member, so it is not one of the aliases of
  // preparerNameOfRepresentative().
  static void setPName(const std::optional<std::string>& value) { return shared().setPName(value); }
  static std::string preparerFirmName() { return shared().preparerFirmName(); }
  static void setPreparerFirmName(const std::optional<std::string>& value) { return shared().setPreparerFirmName(value); }
  static std::string preparerAddressLine1() { return shared().preparerAddressLine1(); }
  static void setPreparerAddressLine1(const std::optional<std::string>& value) { return shared().setPreparerAddressLine1(value); }
  static std::string paddr1() { return shared().paddr1(); }
  // Like setPName(), this has its own Options member and is not another name for
  // setPreparerAddressLine1().
  static void setPaddr1(const std::optional<std::string>& value) { return shared().setPaddr1(value); }
  static std::string preparerAddressLine2() { return shared().preparerAddressLine2(); }
  static void setPreparerAddressLine2(const std::optional<std::string>& value) { return shared().setPreparerAddressLine2(value); }
  static std::string preparerAddressLine3() { return shared().preparerAddressLine3(); }
  static void setPreparerAddressLine3(const std::optional<std::string>& value) { return shared().setPreparerAddressLine3(value); }
  static std::string preparerPostalCode() { return shared().preparerPostalCode(); }
  static void setPreparerPostalCode(const std::optional<std::string>& value) { return shared().setPreparerPostalCode(value); }
  static std::string preparerCity() { return shared().preparerCity(); }
  static void setPreparerCity(const std::optional<std::string>& value) { return shared().setPreparerCity(value); }
  // Optional, unlike the neighbouring preparer texts: a province may be absent, and the caller
  // must test for that before using the value. discProvince() returns a plain string instead.
  static std::optional<std::string> preparerProvince() { return shared().preparerProvince(); }
  static void setPreparerProvince(const std::optional<std::string>& value) { return shared().setPreparerProvince(value); }
  static std::string preparerPhone() { return shared().preparerPhone(); }
  static void setPreparerPhone(const std::optional<std::string>& value) { return shared().setPreparerPhone(value); }
  static std::string preparerPostBoxNo() { return shared().preparerPostBoxNo(); }
  static void setPreparerPostBoxNo(const std::optional<std::string>& value) { return shared().setPreparerPostBoxNo(value); }
  static std::string preparerFax() { return shared().preparerFax(); }
  static void setPreparerFax(const std::optional<std::string>& value) { return shared().setPreparerFax(value); }
  static std::string preparerEmail() { return shared().preparerEmail(); }
  static void setPreparerEmail(const std::optional<std::string>& value) { return shared().setPreparerEmail(value); }
  static bool preparerProvinceAsDefault() { return shared().preparerProvinceAsDefault(); }
  // Only a flag; setting it does not fill in or change preparerProvince() from here.
  static void setPreparerProvinceAsDefault(bool value) { return shared().setPreparerProvinceAsDefault(value); }
  // The raw text behind prepTaxpyersNameAsLastYr(). Use that one for a yes or no answer; this one
  // also shows a text that is neither "YES" nor "NO".
  static std::string preparerTaxpyersNameAsLastYr() { return shared().preparerTaxpyersNameAsLastYr(); }
  static void setPreparerTaxpyersNameAsLastYr(const std::optional<std::string>& value) { return shared().setPreparerTaxpyersNameAsLastYr(value); }
  static std::string preparerModeOfDelivery() { return shared().preparerModeOfDelivery(); }
  static void setPreparerModeOfDelivery(const std::optional<std::string>& value) { return shared().setPreparerModeOfDelivery(value); }
  static std::string preparerNoticeOfAssAndTaxRefundOption() { return shared().preparerNoticeOfAssAndTaxRefundOption(); }
  static void setPreparerNoticeOfAssAndTaxRefundOption(const std::optional<std::string>& value) { return shared().setPreparerNoticeOfAssAndTaxRefundOption(value); }
  static std::string preparerPreAssessmentReview() { return shared().preparerPreAssessmentReview(); }
  // The way to change what prepPreAssessmentReview() returns, since that alias has no setter of
  // its own. The post-assessment pair below works likewise.
  static void setPreparerPreAssessmentReview(const std::optional<std::string>& value) { return shared().setPreparerPreAssessmentReview(value); }
  static std::string preparerPostAssessmentReview() { return shared().preparerPostAssessmentReview(); }
  static void setPreparerPostAssessmentReview(const std::optional<std::string>& value) { return shared().setPreparerPostAssessmentReview(value); }
  static std::string t1013RepID() { return shared().t1013RepID(); }
  static void setT1013RepID(const std::optional<std::string>& value) { return shared().setT1013RepID(value); }
  static std::string repFirstName() { return shared().repFirstName(); }
  static void setRepFirstName(const std::optional<std::string>& value) { return shared().setRepFirstName(value); }
  static std::string repLastName() { return shared().repLastName(); }
  static void setRepLastName(const std::optional<std::string>& value) { return shared().setRepLastName(value); }
  static std::string t1013BussinessNo() { return shared().t1013BussinessNo(); }
  // The spelling "Bussiness" is part of the interface: getter, setter and the Options members
  // share it, so a rename has to cover them together.
  static void setT1013BussinessNo(const std::optional<std::string>& value) { return shared().setT1013BussinessNo(value); }
  static std::string t1013LevelOfAuth() { return shared().t1013LevelOfAuth(); }
  static void setT1013LevelOfAuth(const std::optional<std::string>& value) { return shared().setT1013LevelOfAuth(value); }
  static double t1013ExpiryDate() { return shared().t1013ExpiryDate(); }
  // Takes an optional number, while the getter returns a plain double, so an empty value comes
  // back as some number chosen by Options and not as an absence. The date is passed on without
  // conversion.
  static void setT1013ExpiryDate(std::optional<double> value) { return shared().setT1013ExpiryDate(value); }
  static bool t1013AuthForAllYrs() { return shared().t1013AuthForAllYrs(); }
  // This flag and t1013AuthForSelectiveYrs() are set separately. Setting one does not clear the
  // other here, so a caller that treats them as alternatives sets both.
  static void setT1013AuthForAllYrs(bool value) { return shared().setT1013AuthForAllYrs(value); }
  static bool t1013AuthForSelectiveYrs() { return shared().t1013AuthForSelectiveYrs(); }
  static void setT1013AuthForSelectiveYrs(bool value) { return shared().setT1013AuthForSelectiveYrs(value); }
  static bool t1013OnlineAuthorization() { return shared().t1013OnlineAuthorization(); }
  static void setT1013OnlineAuthorization(bool value) { return shared().setT1013OnlineAuthorization(value); }
  static std::string t1013GroupID() { return shared().t1013GroupID(); }
  static void setT1013GroupID(const std::optional<std::string>& value) { return shared().setT1013GroupID(value); }
  static double t183AuthorizationExpiryDate() { return shared().t183AuthorizationExpiryDate(); }
  // Has the same form as setT1013ExpiryDate() but is a separate date; changing one leaves the
  // other as it is.
  static void setT183AuthorizationExpiryDate(std::optional<double> value) { return shared().setT183AuthorizationExpiryDate(value); }
  static bool t183AuthorizationforAll() { return shared().t183AuthorizationforAll(); }
  // Independent of setT183AuthorizationForCurrClient() at this level: a caller offering the two as
  // a choice must turn one off when it turns the other on.
  static void setT183AuthorizationforAll(bool value) { return shared().setT183AuthorizationforAll(value); }
  static bool t183AuthorizationForCurrClient() { return shared().t183AuthorizationForCurrClient(); }
  static void setT183AuthorizationForCurrClient(bool value) { return shared().setT183AuthorizationForCurrClient(value); }
  static bool printBarCode() { return shared().printBarCode(); }
  static void setPrintBarCode(bool value) { return shared().setPrintBarCode(value); }
  static bool donotShowPDFValidityPage() { return shared().donotShowPDFValidityPage(); }
  static void setDonotShowPDFValidityPage(bool value) { return shared().setDonotShowPDFValidityPage(value); }
  static std::string printerNameChosen() { return shared().printerNameChosen(); }
  // The name is passed on as text, with no check here that such a printer exists.
  static void setPrinterNameChosen(const std::optional<std::string>& value) { return shared().setPrinterNameChosen(value); }
  static bool printHeaderOption() { return shared().printHeaderOption(); }
  static void setPrintHeaderOption(bool value) { return shared().setPrintHeaderOption(value); }
  static bool printFooterOption() { return shared().printFooterOption(); }
  static void setPrintFooterOption(bool value) { return shared().setPrintFooterOption(value); }
  static bool printWaterMark() { return shared().printWaterMark(); }
  static void setPrintWaterMark(bool value) { return shared().setPrintWaterMark(value); }
  // Optional, so an absent user header can be told apart from an empty one. The flag
  // printHeaderOption() is separate and is not changed by setting this text.
  static std::optional<std::string> printHeaderUserHeader() { return shared().printHeaderUserHeader(); }
  static void setPrintHeaderUserHeader(const std::optional<std::string>& value) { return shared().setPrintHeaderUserHeader(value); }
  static std::optional<FontDescription> printFontForHeader() { return shared().printFontForHeader(); }
  // Accepts an empty optional, and the getter can return one, so a caller needs a font of its own
  // to fall back on.
  static void setPrintFontForHeader(const std::optional<FontDescription>& value) { return shared().setPrintFontForHeader(value); }
  static std::optional<FontDescription> printFontForFooter() { return shared().printFontForFooter(); }
  // Does the same as setPrintFontFotFooter().
  static void setPrintFontForFooter(const std::optional<FontDescription>& value) { return shared().setPrintFontForFooter(value); }
  static std::string printFormatsSelected() { return shared().printFormatsSelected(); }
  // One string for the whole selection. This class neither splits nor checks it, so writer and
  // reader must agree on its layout.
  static void setPrintFormatsSelected(const std::optional<std::string>& value) { return shared().setPrintFormatsSelected(value); }
  static bool bDisclaimer() { return shared().bDisclaimer(); }
  // Switches the flag only; the text in disclaimerTxt() is kept, so it is still there when the
  // flag is turned on again.
  static void setBDisclaimer(bool value) { return shared().setBDisclaimer(value); }
  static std::string disclaimerTxt() { return shared().disclaimerTxt(); }
  static void setDisclaimerTxt(const std::optional<std::string>& value) { return shared().setDisclaimerTxt(value); }
  static bool pwdProtectionEnabled() { return shared().pwdProtectionEnabled(); }
  static void setPwdProtectionEnabled(bool value) { return shared().setPwdProtectionEnabled(value); }
  static std::string discFirmName() { return shared().discFirmName(); }
  // The "disc" options have their own members in Options, apart from the preparer's details. Short
  // names such as firmName() and postalCode() reach the preparer's values, so they must not be
  // used in place of these.
  static void setDiscFirmName(const std::optional<std::string>& value) { return shared().setDiscFirmName(value); }
  static std::string discSuiteNumber() { return shared().discSuiteNumber(); }
  static void setDiscSuiteNumber(const std::optional<std::string>& value) { return shared().setDiscSuiteNumber(value); }
  static std::string discStreet() { return shared().discStreet(); }
  static void setDiscStreet(const std::optional<std::string>& value) { return shared().setDiscStreet(value); }
  static std::string discPostBoxNo() { return shared().discPostBoxNo(); }
  static void setDiscPostBoxNo(const std::optional<std::string>& value) { return shared().setDiscPostBoxNo(value); }
  static std::string discCity() { return shared().discCity(); }
  static void setDiscCity(const std::optional<std::string>& value) { return shared().setDiscCity(value); }
  static std::string discProvince() { return shared().discProvince(); }
  // Unlike preparerProvince(), the matching getter cannot report an absent value; compare the text
  // where that matters.
  static void setDiscProvince(const std::optional<std::string>& value) { return shared().setDiscProvince(value); }
  static std::string discPostalCode() { return shared().discPostalCode(); }
  static void setDiscPostalCode(const std::optional<std::string>& value) { return shared().setDiscPostalCode(value); }
  static std::string discTelephone() { return shared().discTelephone(); }
  static void setDiscTelephone(const std::optional<std::string>& value) { return shared().setDiscTelephone(value); }
  static std::string discFaxNumber() { return shared().discFaxNumber(); }
  static void setDiscFaxNumber(const std::optional<std::string>& value) { return shared().setDiscFaxNumber(value); }
  static std::string discEmail() { return shared().discEmail(); }
  static void setDiscEmail(const std::optional<std::string>& value) { return shared().setDiscEmail(value); }
  static std::string discDiscounterNumber() { return shared().discDiscounterNumber(); }
  static void setDiscDiscounterNumber(const std::optional<std::string>& value) { return shared().setDiscDiscounterNumber(value); }
  static std::string discNameOfRep() { return shared().discNameOfRep(); }
  // Separate from setNameOfRepresentative(), which changes the preparer's representative.
  static void setDiscNameOfRep(const std::optional<std::string>& value) { return shared().setDiscNameOfRep(value); }
  static bool discSelAllForDisc() { return shared().discSelAllForDisc(); }
  static void setDiscSelAllForDisc(bool value) { return shared().setDiscSelAllForDisc(value); }
  static std::string queEntpNumber() { return shared().queEntpNumber(); }
  static void setQueEntpNumber(const std::optional<std::string>& value) { return shared().setQueEntpNumber(value); }
  static std::string quePreparerNumber() { return shared().quePreparerNumber(); }
  static void setQuePreparerNumber(const std::optional<std::string>& value) { return shared().setQuePreparerNumber(value); }
  // appConstantValue() returns this value for optsStr_QuebecAccessCode, so the key says "access
  // code" where the accessor says "access number".
  static std::string queAccessNumber() { return shared().queAccessNumber(); }
  static void setQueAccessNumber(const std::optional<std::string>& value) { return shared().setQueAccessNumber(value); }
  static bool mr69AuthForAllFiles() { return shared().mr69AuthForAllFiles(); }
  static void setMr69AuthForAllFiles(bool value) { return shared().setMr69AuthForAllFiles(value); }
  static double mr69AuthExpiryDate() { return shared().mr69AuthExpiryDate(); }
  // A date as a number, with the same rule as the t1013 and t183 dates: an empty optional may go
  // in, but a plain double comes out.
  static void setMr69AuthExpiryDate(std::optional<double> value) { return shared().setMr69AuthExpiryDate(value); }
  static bool tp1000AuthForAllClients() { return shared().tp1000AuthForAllClients(); }
  // Set separately from setTp1000AuthForElecFiler(); neither call changes the other flag here.
  static void setTp1000AuthForAllClients(bool value) { return shared().setTp1000AuthForAllClients(value); }
  static bool tp1000AuthForElecFiler() { return shared().tp1000AuthForElecFiler(); }
  static void setTp1000AuthForElecFiler(bool value) { return shared().setTp1000AuthForElecFiler(value); }
  static bool qSolidarityTaxCredit() { return shared().qSolidarityTaxCredit(); }
  static void setQSolidarityTaxCredit(bool value) { return shared().setQSolidarityTaxCredit(value); }
  static bool qRegForGSTAndQSTetc() { return shared().qRegForGSTAndQSTetc(); }
  static void setQRegForGSTAndQSTetc(bool value) { return shared().setQRegForGSTAndQSTetc(value); }
  static bool qSalesRecModule() { return shared().qSalesRecModule(); }
  static void setQSalesRecModule(bool value) { return shared().setQSalesRecModule(value); }
  static bool mrqAuthOfPersonalTaxReturns() { return shared().mrqAuthOfPersonalTaxReturns(); }
  // The first of a row of independent flags. No call here sets them as a group, so a "select all"
  // has to call each setter, and a new flag needs its own getter and setter both here and in
  // Options.
  static void setMrqAuthOfPersonalTaxReturns(bool value) { return shared().setMrqAuthOfPersonalTaxReturns(value); }
  static bool mrqAuthOfCorpTaxReturns() { return shared().mrqAuthOfCorpTaxReturns(); }
  static void setMrqAuthOfCorpTaxReturns(bool value) { return shared().setMrqAuthOfCorpTaxReturns(value); }
  static bool mrqAuthOfTrustTaxReturns() { return shared().mrqAuthOfTrustTaxReturns(); }
  static void setMrqAuthOfTrustTaxReturns(bool value) { return shared().setMrqAuthOfTrustTaxReturns(value); }
  static bool mrqAuthOfAdvPymtOfCredit() { return shared().mrqAuthOfAdvPymtOfCredit(); }
  static void setMrqAuthOfAdvPymtOfCredit(bool value) { return shared().setMrqAuthOfAdvPymtOfCredit(value); }
  static bool mrqAuthOfShelterAllwnc() { return shared().mrqAuthOfShelterAllwnc(); }
  static void setMrqAuthOfShelterAllwnc(bool value) { return shared().setMrqAuthOfShelterAllwnc(value); }
  static bool mrqAuthOfLicRelatedTaxReturns() { return shared().mrqAuthOfLicRelatedTaxReturns(); }
  static void setMrqAuthOfLicRelatedTaxReturns(bool value) { return shared().setMrqAuthOfLicRelatedTaxReturns(value); }
  static bool mrqAuthOfQSTAndGSTTaxReturns() { return shared().mrqAuthOfQSTAndGSTTaxReturns(); }
  static void setMrqAuthOfQSTAndGSTTaxReturns(bool value) { return shared().setMrqAuthOfQSTAndGSTTaxReturns(value); }
  static bool mrqAuthOfFuelTaxReturns() { return shared().mrqAuthOfFuelTaxReturns(); }
  static void setMrqAuthOfFuelTaxReturns(bool value) { return shared().setMrqAuthOfFuelTaxReturns(value); }
  static bool mrqAuthOfTobaccoTaxReturns() { return shared().mrqAuthOfTobaccoTaxReturns(); }
  static void setMrqAuthOfTobaccoTaxReturns(bool value) { return shared().setMrqAuthOfTobaccoTaxReturns(value); }
  static bool mrqAuthOfSrcDedAndEmpCont() { return shared().mrqAuthOfSrcDedAndEmpCont(); }
  static void setMrqAuthOfSrcDedAndEmpCont(bool value) { return shared().setMrqAuthOfSrcDedAndEmpCont(value); }
  static bool mrqAuthOfSupportPymnts() { return shared().mrqAuthOfSupportPymnts(); }
  static void setMrqAuthOfSupportPymnts(bool value) { return shared().setMrqAuthOfSupportPymnts(value); }
  static bool mrqFollowingInfoOrDocs() { return shared().mrqFollowingInfoOrDocs(); }
  // This flag and the last one do not carry the "mrqAuthOf" prefix but behave like the others in
  // the row, so code that walks through the group by name must include them as well.
  static void setMrqFollowingInfoOrDocs(bool value) { return shared().setMrqFollowingInfoOrDocs(value); }
  static bool mrqInfoApplOrEnforceExcsAct() { return shared().mrqInfoApplOrEnforceExcsAct(); }
  static void setMrqInfoApplOrEnforceExcsAct(bool value) { return shared().setMrqInfoApplOrEnforceExcsAct(value); }
};

}  // namespace ld
