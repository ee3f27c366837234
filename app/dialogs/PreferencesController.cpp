/*
 * Lets the user view and change the program's options in a six-tab window driven by one table.
 * Each table entry ties a control name, label, tab and widget kind to a pair of functions that
 * read and write an OptionsMgr option as text. The window builds one widget per entry in table
 * order, loads the options into them, and writes them back only when OK is pressed. Options and
 * labels must be ready before the widgets are built, and the widgets must exist before values are
 * loaded. PrefViewController creates the window, runs it and supplies its label texts.
 */
#include "app/dialogs/PreferencesController.h"

#include <cstdio>
#include <iostream>
#include <map>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/DialogTexts.h"
#include "app/dialogs/Localization.h"
#include "helperkit/DateConversions.h"
#include "options/OptionLists.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"
#include "foundation/Log.h"

namespace ld {

namespace {

using Item = PreferencesController::Item;
using Kind = PreferencesController::Kind;
using OptText = std::optional<std::string>;

// fromStdString decodes UTF-8, so the accented French labels below need this file's strings to be
// UTF-8 as well.
QString qs(const std::string& s) { return QString::fromStdString(s); }
// Turns an empty text into nullopt, so that a choice with nothing selected is stored as "no value"
// and not as an empty string.
OptText orNull(const std::string& s) { return s.empty() ? std::nullopt : OptText(s); }

// A color without a hexadecimal form becomes an empty text.
std::string colorText(const Color& c) { return c.hexadecimalValueOfAnNSColor().value_or(""); }

// Gives the date as eight digits, or an empty text when there is no date to show. Values up to and
// including 1801.0 count as no date. That covers the 0.0 which dateNumber returns for an emptied
// field, so a cleared date loads as an empty field again.
std::string dateText(double d) {
  if (d <= 1801.0) return "";
  auto date = DateConversions::getDTFromDouble(d);
  return date ? DateConversions::toYYYYMMDDDigits(*date) : std::string();
}
// The counterpart of dateText, with three outcomes: 0.0 for an empty field, nullopt for a text the
// conversion answers with 0, and otherwise the date number. The writer made by date() skips the
// setter on nullopt, so a mistyped date does not replace the stored one.
std::optional<double> dateNumber(const std::string& t) {
  if (t.empty()) return 0.0;  // an emptied date clears the option
  double d = DateConversions::yearMMDDToYearNoOfDays(t);
  if (d == 0) return std::nullopt;  // not a date: keep what is stored
  return d;
}

// Packs family and size into one text, because the items exchange their values as strings. Family
// "Arial" at 10.5 points gives "Arial|10.5", and at 12 points "Arial|12", since %g drops trailing
// zeros. A missing font or an empty family name gives an empty text.
std::string fontText(const std::optional<FontDescription>& f) {
  if (!f || f->name.empty()) return "";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", f->pointSize);
  return f->name + "|" + buf;
}
// Splits the text at its first bar. For "Arial|10.5" the bar is at index 5, so the name is the
// first 5 characters and the size is parsed from index 6. Without a bar, or with nothing before
// it, there is no font and the result is nullopt.
std::optional<FontDescription> fontFromText(const std::string& t) {
  auto bar = t.find('|');
  if (t.empty() || bar == std::string::npos || bar == 0) return std::nullopt;
  return FontDescription{t.substr(0, bar), std::atof(t.c_str() + bar + 1)};
}

// Makes an item whose option is already a string. Password, folder and printer items also come
// from here: they differ in the widget that build() creates for their kind, not in how the value
// is read or stored.
Item text(const char* control, const char* label, int tab, std::function<std::string()> get,
          std::function<void(const OptText&)> set, Kind kind = Kind::Text) {
  Item i;
  i.control = control;
  i.labelId = label;
  i.tab = tab;
  i.kind = kind;
  i.read = std::move(get);
  // The string converts to an optional that holds a value, even when it is empty. An emptied field
  // therefore stores an empty string, where choice() would pass nullopt.
  i.write = [set = std::move(set)](const std::string& v) { set(v); };
  return i;
}
// Carries a boolean as "1" or "0". widgetValue and setWidgetValue use the same two texts for check
// boxes, and any text other than "1" is written as false.
Item check(const char* control, const char* label, int tab, std::function<bool()> get, std::function<void(bool)> set) {
  Item i;
  i.control = control;
  i.labelId = label;
  i.tab = tab;
  i.kind = Kind::Check;
  i.read = [get = std::move(get)] { return std::string(get() ? "1" : "0"); };
  i.write = [set = std::move(set)](const std::string& v) { set(v == "1"); };
  return i;
}
// Makes a color item, placed on the General tab (index 0) without a tab argument.
Item color(const char* control, const char* label, std::function<Color()> get,
           std::function<void(const std::optional<Color>&)> set) {
  Item i;
  i.control = control;
  i.labelId = label;
  i.tab = 0;
  i.kind = Kind::Color;
  i.read = [get = std::move(get)] { return colorText(get()); };
  i.write = [set = std::move(set)](const std::string& v) {
    auto c = Color::nsColorFromHexadecimalValue(v);
    // A text that does not parse as a color leaves the stored color as it is.
    if (c) set(c);
  };
  return i;
}
// Makes an item picked from a list. The list is passed as a function and not as a finished vector,
// because the items are built once while build() asks for the entries each time a window is made.
Item choice(const char* control, const char* label, int tab, std::function<std::vector<std::string>()> items,
            std::function<std::string()> get, std::function<void(const OptText&)> set) {
  Item i;
  i.control = control;
  i.labelId = label;
  i.tab = tab;
  i.kind = Kind::Choice;
  i.choices = std::move(items);
  i.read = std::move(get);
  i.write = [set = std::move(set)](const std::string& v) { set(orNull(v)); };
  return i;
}
// A choice over a bilingual mapping: the option holds the neutral value.
Item coded(const char* control, const char* label, int tab, std::function<std::vector<std::string>()> items,
           std::function<std::string()> getNeutral, std::function<std::string(std::string_view)> shown,
           std::function<std::string(std::string_view)> neutral, std::function<void(const OptText&)> set) {
  // The two null functions are placeholders. Both read and write are replaced just below, before
  // anything can call them, and only the list, label and tab set by choice() are kept.
  Item i = choice(control, label, tab, std::move(items), nullptr, nullptr);
  i.kind = Kind::Coded;
  // The stored neutral value passes through shown() on the way to the list and through neutral()
  // on the way back. The result of shown() has to match a list entry exactly, as setWidgetValue
  // selects the entry by its text.
  i.read = [getNeutral = std::move(getNeutral), shown = std::move(shown)] { return shown(getNeutral()); };
  i.write = [neutral = std::move(neutral), set = std::move(set)](const std::string& v) { set(neutral(v)); };
  return i;
}
// Makes a date item whose number travels as YYYYMMDD text through dateText and dateNumber.
Item date(const char* control, const char* label, int tab, std::function<double()> get,
          std::function<void(std::optional<double>)> set) {
  Item i;
  i.control = control;
  i.labelId = label;
  i.tab = tab;
  i.kind = Kind::Date;
  i.read = [get = std::move(get)] { return dateText(get()); };
  i.write = [set = std::move(set)](const std::string& v) {
    auto d = dateNumber(v);
    // The test is for nullopt, not for zero: the 0.0 of an emptied field passes it and reaches the
    // setter.
    if (d) set(d);
  };
  return i;
}
// Makes a font item, placed on the Printing tab (index 2) without a tab argument.
Item font(const char* control, const char* label, std::function<std::optional<FontDescription>()> get,
          std::function<void(const std::optional<FontDescription>&)> set) {
  Item i;
  i.control = control;
  i.labelId = label;
  i.tab = 2;
  i.kind = Kind::Font;
  i.read = [get = std::move(get)] { return fontText(get()); };
  i.write = [set = std::move(set)](const std::string& v) {
    auto f = fontFromText(v);
    // An empty or malformed font text is skipped, so the stored font stays.
    if (f) set(f);
  };
  return i;
}
// Marks an item so that build() hides its widget and label. The item is otherwise treated like the
// rest: its value is still loaded into the widget and written back on a save.
Item hidden(Item i) {
  i.hidden = true;
  return i;
}

// These English texts are the values that get stored. The user may see a translation, which
// shownChoice looks up under "choice:" plus the value, so a changed text here needs its row in
// kLabels changed too.
std::vector<std::string> languages() { return {"English", "French"}; }
std::vector<std::string> headerTypes() { return {"Firm name", "Preparer name", "Firm and preparer"}; }

using M = OptionsMgr;
// Wraps a static OptionsMgr getter in a lambda, which lets its result convert to the type the item
// expects. A getter that returns an optional string does not convert to a string, which is why
// some entries below write their own lambda with value_or.
#define GET(f) [] { return M::f(); }
// The generic parameter lets one macro serve setters that take strings, booleans, colors, fonts or
// dates.
#define SET(f) [](const auto& v) { M::f(v); }

// Builds the table of all options. The order of entries matters twice: rows appear on their tab in
// this order, and widgets_ is filled in the same order, so an index here is also the index of the
// widget. The tab numbers are 0 General, 1 Preparer, 2 Printing, 3 Files, 4 Discounter and 5
// Quebec. Control names must be unique, because find() and control() stop at the first match.
std::vector<Item> makeItems() {
  std::vector<Item> v;
  // Preparer settings.
  v.push_back(text("prep_NameOfFirm", "nmOfFirmTxt", 1, GET(firmName), SET(setFirmName)));
  v.push_back(text("prep_AddressLine1", "addrsLine1Txt", 1, GET(addressLine1), SET(setAddressLine1)));
  v.push_back(text("prep_AddressLine2", "addrsLine2Txt", 1, GET(addressLine2), SET(setAddressLine2)));
  v.push_back(text("prep_AddressLine3", "addrsLine3Txt", 1, GET(addressLine3), SET(setAddressLine3)));
  v.push_back(text("prep_City", "cityTxt", 1, GET(preparerCity), SET(setPreparerCity)));
  // The getter yields an optional, so a missing province is turned into an empty text, which
  // selects nothing in the list.
  v.push_back(choice("prep_Province", "provTxt", 1, [] { return Province::provincesAndTerritories(); },
                     [] { return M::preparerProvince().value_or(""); }, SET(setPreparerProvince)));
  v.push_back(text("prep_PopstBoxNumber", "postBoxTxt", 1, GET(preparerPostBoxNo), SET(setPreparerPostBoxNo)));
  v.push_back(text("prep_PostalCode", "postalCodeTxt", 1, GET(postalCode), SET(setPostalCode)));
  v.push_back(text("prep_TelephoneNumber", "telTxt", 1, GET(preparerPhone), SET(setPreparerPhone)));
  v.push_back(text("prep_FaxNumber", "faxTxt", 1, GET(preparerFax), SET(setPreparerFax)));
  v.push_back(text("prep_Email", "emailTxt", 1, GET(preparerEmail), SET(setPreparerEmail)));
  v.push_back(text("prep_EfileNumber", "efileNmTxt", 1, GET(efileNumber), SET(setEfileNumber)));
  // Password changes only the echo mode of the line edit; loading and storing work as for a plain
  // text.
  v.push_back(text("prep_Password", "efilerPwdTxt", 1, GET(preparerPassword), SET(setPreparerPassword), Kind::Password));
  // Hidden rows keep their place in the table, so the option still takes part in every load and
  // save although the user cannot see it.
  v.push_back(hidden(coded("prep_ModeOfDelivery", "modeOfDelTxt", 1, ModeOfDelivery::modeOfDeliveryOptions,
                           GET(modeOfDelivery), ModeOfDelivery::languageSpecificValue,
                           ModeOfDelivery::modeOfDeliveryNeutralValue, SET(setModeOfDelivery))));
  v.push_back(hidden(coded("prep_NoticeOfAssAndTaxRefundOptions", "noticeOfAssTxt", 1,
                           NoticeOfAssAndRefundMapping::assessmentAndRefundOptions, GET(noticeOfAssAndTaxRefundOption),
                           NoticeOfAssAndRefundMapping::languageSpecificValue,
                           NoticeOfAssAndRefundMapping::assAndRefundNeutralValue,
                           SET(setNoticeOfAssAndTaxRefundOption))));
  v.push_back(hidden(coded("prep_PreAssessmentCode", "preAssReviewTxt", 1, AssessmentOptionsMapping::assessmentOptions,
                           GET(prepPreAssessmentReview), AssessmentOptionsMapping::languageSpecificValue,
                           AssessmentOptionsMapping::assessmentOptionNeutralValue,
                           SET(setPreparerPreAssessmentReview))));
  v.push_back(hidden(coded("prep_PostAssessmentCode", "postAssReviewTxt", 1, AssessmentOptionsMapping::assessmentOptions,
                           GET(prepPostAssessmentReview), AssessmentOptionsMapping::languageSpecificValue,
                           AssessmentOptionsMapping::assessmentOptionNeutralValue,
                           SET(setPreparerPostAssessmentReview))));
  // This entry stands among the preparer settings but belongs to tab 0. As the first entry with
  // that tab number, it becomes the top row of the General tab.
  v.push_back(check("chkUseDefaultProv", "useDefaultProvTxt", 0, GET(preparerProvinceAsDefault),
                    SET(setPreparerProvinceAsDefault)));
  v.push_back(hidden(check("prep_NameSameAsLastYrChk", "tpNameAsLstYrTxt", 1, GET(prepTaxpyersNameAsLastYr),
                           SET(setPrepTaxpyersNameAsLastYr))));
  v.push_back(text("prep_T1013RepID", "repIDTxt", 1, GET(t1013RepID), SET(setT1013RepID)));
  v.push_back(text("prep_T1013RepName", "nameTxt", 1, GET(repFirstName), SET(setRepFirstName)));
  v.push_back(text("prep_T1013RepLastName", "lstNameTxt", 1, GET(repLastName), SET(setRepLastName)));
  v.push_back(text("prep_T1013BussinessNo", "bnumberTxt", 1, GET(t1013BussinessNo), SET(setT1013BussinessNo)));
  v.push_back(text("prep_T1013GroupID", "gpIDTxt", 1, GET(t1013GroupID), SET(setT1013GroupID)));
  v.push_back(date("prep_T1013ConsentExpiryDt", "conExDtTxt", 1, GET(t1013ExpiryDate), SET(setT1013ExpiryDate)));
  v.push_back(check("prep_T1013AuthForAllYearsChk", "authForAllYrTxt", 1, GET(t1013AuthForAllYrs),
                    SET(setT1013AuthForAllYrs)));
  v.push_back(check("prep_T1013OnlineAuthChk", "t1013OnAuthTxt", 1, GET(t1013OnlineAuthorization),
                    SET(setT1013OnlineAuthorization)));
  v.push_back(check("prep_T1013AuthForSelYrsChk", "authForSelYearsTxt", 1, GET(t1013AuthForSelectiveYrs),
                    SET(setT1013AuthForSelectiveYrs)));
  v.push_back(check("prep_T183AuthForAll", "t183AuthForAllTxt", 1, GET(t183AuthorizationforAll),
                    SET(setT183AuthorizationforAll)));
  v.push_back(check("prep_T183AuthForCurr", "t183AuthForCurrTxt", 1, GET(t183AuthorizationForCurrClient),
                    SET(setT183AuthorizationForCurrClient)));
  v.push_back(date("prep_T183ExpiryDate", "t183ExpiryDtTxt", 1, GET(t183AuthorizationExpiryDate),
                   SET(setT183AuthorizationExpiryDate)));
  v.push_back(coded("prep_T1013LevelOFAuth", "lvlOfAuthTxt", 1, LevelOfAuthorizationMapping::levelOfAuthorizationOptions,
                    GET(t1013LevelOfAuth), LevelOfAuthorizationMapping::languageSpecificValue,
                    LevelOfAuthorizationMapping::levelOfAuthorizationNeutralValue, SET(setT1013LevelOfAuth)));
  // General settings.
  v.push_back(color("mainBackColor", "mainBkColorTxt", GET(mainBackColor), SET(setMainBackColor)));
  v.push_back(color("spouseBackColor", "spouseBkColorTxt", GET(spouseBackColor), SET(setSpouseBackColor)));
  v.push_back(color("dataEntryBackColor", "dataEntryCellTxt", GET(dataEntryCellBackColor),
                    SET(setDataEntryCellBackColor)));
  v.push_back(color("calculatedBackColor", "calculatedCellTxt", GET(calculatedCellBackColor),
                    SET(setCalculatedCellBackColor)));
  v.push_back(choice("cmbLangOfCorress", "langOfCorrTxt", 0, languages, GET(languageOfCorrespondance),
                     SET(setLanguageOfCorrespondance)));
  v.push_back(choice("cmbLangOfReturn", "langOfRetTxt", 0, languages, GET(language), SET(setLanguage)));
  v.push_back(check("chkSupressZeroes", "suppZeroTxt", 0, GET(zeroSuppress), SET(setZeroSuppress)));
  v.push_back(check("chkAllowOverriding", "allowOverTxt", 0, GET(allowOverriding), SET(setAllowOverriding)));
  v.push_back(color("colAcceptableOvrdCells", "accOvrCellTxt", GET(legitimateOverriddenBackColor),
                    SET(setLegitimateOverriddenBackColor)));
  v.push_back(color("colUnacceptableOvrdCells", "unaccOvrCellTxt", GET(illegitimateOverriddenBackColor),
                    SET(setIllegitimateOverriddenBackColor)));
  v.push_back(check("includeDisclaimerChk", "includeDisclaimerTxt", 0, GET(bDisclaimer), SET(setBDisclaimer)));
  // The control and its label share the name "disclaimerTxt". They do not clash, since controls
  // are looked up in this table and labels in DialogTexts.
  v.push_back(text("disclaimerTxt", "disclaimerTxt", 0, GET(disclaimerText), SET(setDisclaimerText)));
  // Printing settings.
  v.push_back(check("print_HeaderOptChk", "prnHeaderTxt", 2, GET(printHeaderOption), SET(setPrintHeaderOption)));
  v.push_back(choice("print_HeaderTypes", "hdTypeTxt", 2, headerTypes,
                     [] { return M::printHeaderUserHeader().value_or(""); }, SET(setPrintHeaderUserHeader)));
  v.push_back(font("print_HeaderFonts", "hdFontTxt", GET(printFontForHeader), SET(setPrintFontForHeader)));
  v.push_back(check("print_PrintFooterOptChk", "ftDetailsTxt", 2, GET(printFooterOption), SET(setPrintFooterOption)));
  v.push_back(font("print_FooterFonts", "ftFontTxt", GET(printFontFotFooter), SET(setPrintFontFotFooter)));
  {
    // The installed printers; a stored printer that is not installed now is kept as typed.
    Item i = text("print_DefaultPrinters", "defualyPrnTxt", 2, GET(printerNameChosen), SET(setPrinterNameChosen),
                  Kind::Printer);
    // Asked for each time a window is built, so the list shows the printers available at that
    // moment and not those present when the table was made.
    i.choices = [] {
      std::vector<std::string> out;
      for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
      return out;
    };
    v.push_back(std::move(i));
  }
  v.push_back(check("print_PrintWaterMarkOptChk", "prnWaterMarkTxt", 2, GET(printWaterMark), SET(setPrintWaterMark)));
  v.push_back(check("print_DonotShowValidityPageOptChk", "dontPdfValidityTxt", 2, GET(donotShowPDFValidityPage),
                    SET(setDonotShowPDFValidityPage)));
  v.push_back(check("print_PrintBarCodeOptChk", "prnBarCodeTxt", 2, GET(printBarCode), SET(setPrintBarCode)));
  // File settings.
  v.push_back(text("txtCurrentYrFiles", "folderTpFilesTxt", 3, GET(t2ClientFileFolder), SET(setT2ClientFileFolder),
                   Kind::Folder));
  v.push_back(text("txtLastYrFiles", "folderLastYrTxt", 3, GET(lastYrFileFolder), SET(setLastYrFileFolder),
                   Kind::Folder));
  v.push_back(text("txtDotTaxFiles", "folderDotTaxTxt", 3, GET(cifFileFolder), SET(setCifFileFolder), Kind::Folder));
  v.push_back(text("txtPdfFiles", "folderPdfFilesTxt", 3, GET(pdfFileFolder), SET(setPdfFileFolder), Kind::Folder));
  {
    // Built by hand because none of the helpers above carries an integer. The minutes travel as
    // decimal text, for example 15 as "15".
    Item i;
    i.control = "txtAutoSaveAfter";
    i.labelId = "autoSaveAfterTxt";
    i.tab = 3;
    i.kind = Kind::Number;
    i.read = [] { return std::to_string(M::autoSaveAfter()); };
    i.write = [](const std::string& s) {
      // An empty text is skipped, because atoi would turn it into 0 and overwrite the stored
      // interval.
      if (!s.empty()) M::setAutoSaveAfter(std::atoi(s.c_str()));
    };
    v.push_back(std::move(i));
  }
  v.push_back(check("chkPasswordProtection", "pwdProtTxt", 3, GET(pwdProtectionEnabled), SET(setPwdProtectionEnabled)));
  // Discounter settings.
  v.push_back(text("disc_FirmName", "nmOfFirmTxt", 4, GET(discFirmName), SET(setDiscFirmName)));
  v.push_back(text("disc_SuiteNumber", "suiteNoTxt", 4, GET(discSuiteNumber), SET(setDiscSuiteNumber)));
  v.push_back(text("disc_Street", "streetTxt", 4, GET(discStreet), SET(setDiscStreet)));
  v.push_back(text("disc_PostBoxNo", "postBoxTxt", 4, GET(discPostBoxNo), SET(setDiscPostBoxNo)));
  v.push_back(text("disc_City", "cityTxt", 4, GET(discCity), SET(setDiscCity)));
  v.push_back(choice("disc_cmbProvince", "provTxt", 4, [] { return Province::provincesAndTerritories(); },
                     GET(discProvince), SET(setDiscProvince)));
  v.push_back(text("disc_PostalCode", "postalCodeTxt", 4, GET(discPostalCode), SET(setDiscPostalCode)));
  v.push_back(text("disc_Telephone", "telTxt", 4, GET(discTelephone), SET(setDiscTelephone)));
  v.push_back(text("disc_FaxNumber", "faxTxt", 4, GET(discFaxNumber), SET(setDiscFaxNumber)));
  v.push_back(text("disc_Email", "emailTxt", 4, GET(discEmail), SET(setDiscEmail)));
  v.push_back(text("disc_DiscounterNumber", "disNoTxt", 4, GET(discDiscounterNumber), SET(setDiscDiscounterNumber)));
  v.push_back(text("disc_NameOfRep", "nmOfRepTxt", 4, GET(discNameOfRep), SET(setDiscNameOfRep)));
  v.push_back(check("disc_SelAllForDiscChk", "selAllRetforDisTxt", 4, GET(discSelAllForDisc), SET(setDiscSelAllForDisc)));
  // Quebec settings.
  v.push_back(text("que_EntpNumber", "qPrepEntNoTxt", 5, GET(queEntpNumber), SET(setQueEntpNumber)));
  v.push_back(text("que_PreparerNumber", "qPrepNoTxt", 5, GET(quePreparerNumber), SET(setQuePreparerNumber)));
  v.push_back(text("que_AccessNumber", "qAccNoTxt", 5, GET(queAccessNumber), SET(setQueAccessNumber)));
  // This uses choice() and not coded(), though the list is the same as for prep_PreAssessmentCode.
  // The option therefore holds the list entry itself, with no conversion to a neutral value.
  v.push_back(choice("que_PreAssessmentCode", "qPreAssCdTxt", 5, AssessmentOptionsMapping::assessmentOptions,
                     GET(quePreAssessmentCode), SET(setQuePreAssessmentCode)));
  v.push_back(choice("mr69_Authorization", "mr69AuthTxt", 5, MR69OptionsMapping::mr69Options, GET(mr69Authorization),
                     SET(setMr69Authorization)));
  v.push_back(choice("mr69_cmbAuthType", "mr69AuthTpTxt", 5,
                     MR69AuthOrPowerMapping::mr69AuthOrPowerOptions,
                     GET(mr69AuthType), SET(setMr69AuthType)));
  v.push_back(check("mr69_AuthForAllFilesChk", "mr69authForAllFilesTxt", 5, GET(mr69AuthForAllFiles),
                    SET(setMr69AuthForAllFiles)));
  v.push_back(date("mr69_AuthExpiryDate", "mr69AuthExDtTxt", 5, GET(mr69AuthExpiryDate), SET(setMr69AuthExpiryDate)));
  v.push_back(check("tp1000_AuthForAllClientsChk", "qAuthForAllClTxt", 5, GET(tp1000AuthForAllClients),
                    SET(setTp1000AuthForAllClients)));
  v.push_back(check("tp1000_AuthElecFilerChk", "qAuthElecfilerTxt", 5, GET(tp1000AuthForElecFiler),
                    SET(setTp1000AuthForElecFiler)));
  // Plain function pointers are enough here because these getters and setters all work on bool, so
  // the GET and SET wrappers are not needed.
  struct Mrq {
    const char* control;
    bool (*get)();
    void (*set)(bool);
  };
  const Mrq mrq[] = {
      {"mrq_AuthForPersonalTaxRets", M::mrqAuthOfPersonalTaxReturns, M::setMrqAuthOfPersonalTaxReturns},
      {"mrq_AuthForCorpTaxRets", M::mrqAuthOfCorpTaxReturns, M::setMrqAuthOfCorpTaxReturns},
      {"mrq_AuthForTrustTaxRets", M::mrqAuthOfTrustTaxReturns, M::setMrqAuthOfTrustTaxReturns},
      {"mrq_AuthForAdvPymntOfCredits", M::mrqAuthOfAdvPymtOfCredit, M::setMrqAuthOfAdvPymtOfCredit},
      {"mrq_AuthForShelterAllwnc", M::mrqAuthOfShelterAllwnc, M::setMrqAuthOfShelterAllwnc},
      {"mrq_AuthForLicRelatedTaxRets", M::mrqAuthOfLicRelatedTaxReturns, M::setMrqAuthOfLicRelatedTaxReturns},
      {"mrq_AuthForQstAndGstRets", M::mrqAuthOfQSTAndGSTTaxReturns, M::setMrqAuthOfQSTAndGSTTaxReturns},
      {"mrq_AuthForFuelTaxRets", M::mrqAuthOfFuelTaxReturns, M::setMrqAuthOfFuelTaxReturns},
      {"mrq_AuthForTobacoTaxRets", M::mrqAuthOfTobaccoTaxReturns, M::setMrqAuthOfTobaccoTaxReturns},
      {"mrq_AuthForScrcDedAndEmpCont", M::mrqAuthOfSrcDedAndEmpCont, M::setMrqAuthOfSrcDedAndEmpCont},
      {"mrq_AuthForSupportPymts", M::mrqAuthOfSupportPymnts, M::setMrqAuthOfSupportPymnts},
      {"mrq_AuthForFollowngInfo", M::mrqFollowingInfoOrDocs, M::setMrqFollowingInfoOrDocs},
      {"mrq_AuthForInfoAppOrEnformntExcsAct", M::mrqInfoApplOrEnforceExcsAct, M::setMrqInfoApplOrEnforceExcsAct},
      {"mrq_AuthForSolidarityTaxCrdts", M::qSolidarityTaxCredit, M::setQSolidarityTaxCredit},
      {"mrq_AuthForSalesRecModule", M::qSalesRecModule, M::setQSalesRecModule},
  };
  for (const auto& m : mrq) {
    // The label id is derived from the control name: "mrq_AuthForCorpTaxRets" gives
    // "mrq_AuthForCorpTaxRetsTxt". Renaming a control in this list means renaming its row in
    // kLabels as well.
    std::string labelId = std::string(m.control) + "Txt";
    v.push_back(check(m.control, labelId.c_str(), 5, m.get, m.set));
  }
  return v;
}
#undef GET
#undef SET

// One label in both languages, found by its id.
struct Label {
  const char* id;
  const char* english;
  const char* french;
};
// Built-in texts for the window. An id must match the label id used in makeItems or in a label()
// call exactly, including odd spellings such as "defualyPrnTxt". Several items may share one row,
// as "cityTxt" does for the preparer and the discounter. Rows that start with "choice:" translate
// the stored value after the colon and are not row labels.
const Label kLabels[] = {
    {"genSettingsTxt", "General", "Général"},
    {"prepSettingsTxt", "Preparer", "Préparateur"},
    {"printSettingsTxt", "Printing", "Impression"},
    {"fileSettingsTxt", "Files", "Fichiers"},
    {"discSettingsTxt", "Discounter", "Escompteur"},
    {"queSettingsTxt", "Quebec", "Québec"},
    {"okTxt", "OK", "OK"},
    {"cancelTxt", "Cancel", "Annuler"},
    {"mainBkColorTxt", "Return background", "Fond de la déclaration"},
    {"spouseBkColorTxt", "Linked return background", "Fond de la déclaration liée"},
    {"dataEntryCellTxt", "Data-entry cells", "Cellules de saisie"},
    {"calculatedCellTxt", "Calculated cells", "Cellules calculées"},
    {"langOfRetTxt", "Language", "Langue"},
    {"langOfCorrTxt", "Language of correspondence", "Langue de correspondance"},
    {"useDefaultProvTxt", "Use the preparer's province by default", "Utiliser la province du préparateur par défaut"},
    {"accOvrCellTxt", "Acceptable overrides", "Remplacements acceptables"},
    {"unaccOvrCellTxt", "Unacceptable overrides", "Remplacements inacceptables"},
    {"suppZeroTxt", "Suppress zeroes", "Supprimer les zéros"},
    {"allowOverTxt", "Allow overriding", "Permettre les remplacements"},
    {"includeDisclaimerTxt", "Include the disclaimer", "Inclure l'avis de non-responsabilité"},
    {"disclaimerTxt", "Disclaimer", "Avis de non-responsabilité"},
    {"folderLastYrTxt", "Last year's returns", "Déclarations de l'an dernier"},
    {"folderTpFilesTxt", "This year's returns", "Déclarations de cette année"},
    {"folderPdfFilesTxt", "PDF files", "Fichiers PDF"},
    {"folderDotTaxTxt", "Internet filing files", "Fichiers de transmission"},
    {"autoSaveAfterTxt", "Save automatically every (minutes)", "Enregistrer automatiquement toutes les (minutes)"},
    {"pwdProtTxt", "Password protection", "Protection par mot de passe"},
    {"prnHeaderTxt", "Print a header", "Imprimer un en-tête"},
    {"hdTypeTxt", "Header", "En-tête"},
    {"hdFontTxt", "Header font", "Police de l'en-tête"},
    {"ftDetailsTxt", "Print a footer", "Imprimer un pied de page"},
    {"ftFontTxt", "Footer font", "Police du pied de page"},
    {"defualyPrnTxt", "Printer", "Imprimante"},
    {"prnBarCodeTxt", "Print the bar code", "Imprimer le code à barres"},
    {"prnWaterMarkTxt", "Print a watermark", "Imprimer un filigrane"},
    {"dontPdfValidityTxt", "Do not show the PDF validity page", "Ne pas afficher la page de validité PDF"},
    {"nmOfFirmTxt", "Name of firm", "Nom du cabinet"},
    {"addrsLine1Txt", "Address line 1", "Adresse, ligne 1"},
    {"addrsLine2Txt", "Address line 2", "Adresse, ligne 2"},
    {"addrsLine3Txt", "Address line 3", "Adresse, ligne 3"},
    {"postBoxTxt", "Post office box", "Case postale"},
    {"cityTxt", "City", "Ville"},
    {"provTxt", "Province", "Province"},
    {"postalCodeTxt", "Postal code", "Code postal"},
    {"telTxt", "Telephone", "Téléphone"},
    {"faxTxt", "Fax", "Télécopieur"},
    {"emailTxt", "E-mail", "Courriel"},
    {"efileNmTxt", "EFILE number", "Numéro de TED"},
    {"efilerPwdTxt", "EFILE password", "Mot de passe de TED"},
    {"modeOfDelTxt", "Mode of delivery", "Mode de livraison"},
    {"noticeOfAssTxt", "Notice of assessment", "Avis de cotisation"},
    {"preAssReviewTxt", "Pre-assessment review", "Examen avant cotisation"},
    {"postAssReviewTxt", "Post-assessment review", "Examen après cotisation"},
    {"tpNameAsLstYrTxt", "Taxpayer's name as last year", "Nom du contribuable comme l'an dernier"},
    {"repIDTxt", "Representative ID", "Code d'identification du représentant"},
    {"nameTxt", "First name", "Prénom"},
    {"lstNameTxt", "Last name", "Nom"},
    {"bnumberTxt", "Business number", "Numéro d'entreprise"},
    {"gpIDTxt", "Group ID", "Code de groupe"},
    {"lvlOfAuthTxt", "Level of authorization", "Niveau d'autorisation"},
    {"conExDtTxt", "Consent expiry date (YYYYMMDD)", "Date d'expiration du consentement (AAAAMMJJ)"},
    {"authForAllYrTxt", "Authorization for all years", "Autorisation pour toutes les années"},
    {"authForSelYearsTxt", "Authorization for selected years", "Autorisation pour certaines années"},
    {"t1013OnAuthTxt", "Online authorization", "Autorisation en ligne"},
    {"t183AuthForAllTxt", "T183 authorization for all clients", "Autorisation T183 pour tous les clients"},
    {"t183AuthForCurrTxt", "T183 authorization for the current client", "Autorisation T183 pour le client actuel"},
    {"t183ExpiryDtTxt", "T183 expiry date (YYYYMMDD)", "Date d'expiration T183 (AAAAMMJJ)"},
    {"suiteNoTxt", "Suite", "Bureau"},
    {"streetTxt", "Street", "Rue"},
    {"disNoTxt", "Discounter number", "Numéro d'escompteur"},
    {"nmOfRepTxt", "Name of representative", "Nom du représentant"},
    {"selAllRetforDisTxt", "Select all returns for discounting", "Choisir toutes les déclarations pour escompte"},
    {"qPrepEntNoTxt", "Enterprise number", "Numéro d'entreprise"},
    {"qPrepNoTxt", "Preparer number", "Numéro du préparateur"},
    {"qAccNoTxt", "Access number", "Numéro d'accès"},
    {"qPreAssCdTxt", "Pre-assessment code", "Code avant cotisation"},
    {"mr69AuthTxt", "MR-69 authorization", "Autorisation MR-69"},
    {"mr69AuthTpTxt", "MR-69 authorization type", "Type d'autorisation MR-69"},
    {"mr69AuthExDtTxt", "MR-69 expiry date (YYYYMMDD)", "Date d'expiration MR-69 (AAAAMMJJ)"},
    {"mr69authForAllFilesTxt", "MR-69 for all files", "MR-69 pour tous les dossiers"},
    {"qAuthForAllClTxt", "TP-1000 for all clients", "TP-1000 pour tous les clients"},
    {"qAuthElecfilerTxt", "TP-1000 for the electronic filer", "TP-1000 pour le transmetteur"},
    {"mrq_AuthForPersonalTaxRetsTxt", "Personal returns", "Déclarations des particuliers"},
    {"mrq_AuthForCorpTaxRetsTxt", "Corporation returns", "Déclarations des sociétés"},
    {"mrq_AuthForTrustTaxRetsTxt", "Trust returns", "Déclarations des fiducies"},
    {"mrq_AuthForAdvPymntOfCreditsTxt", "Advance payments of credits", "Versements anticipés de crédits"},
    {"mrq_AuthForShelterAllwncTxt", "Shelter allowance", "Allocation-logement"},
    {"mrq_AuthForLicRelatedTaxRetsTxt", "Licence-related returns", "Déclarations liées aux permis"},
    {"mrq_AuthForQstAndGstRetsTxt", "QST and GST returns", "Déclarations de TVQ et de TPS"},
    {"mrq_AuthForFuelTaxRetsTxt", "Fuel tax returns", "Déclarations de taxe sur les carburants"},
    {"mrq_AuthForTobacoTaxRetsTxt", "Tobacco tax returns", "Déclarations de taxe sur le tabac"},
    {"mrq_AuthForScrcDedAndEmpContTxt", "Source deductions and employer contributions",
     "Retenues à la source et cotisations de l'employeur"},
    {"mrq_AuthForSupportPymtsTxt", "Support payments", "Pensions alimentaires"},
    {"mrq_AuthForFollowngInfoTxt", "The following information", "Les renseignements suivants"},
    {"mrq_AuthForInfoAppOrEnformntExcsActTxt", "Application or enforcement of excise acts",
     "Application des lois sur l'accise"},
    {"mrq_AuthForSolidarityTaxCrdtsTxt", "Solidarity tax credit", "Crédit d'impôt pour solidarité"},
    {"mrq_AuthForSalesRecModuleTxt", "Sales recording module", "Module d'enregistrement des ventes"},
    {"chooseDirectoryTxt", "Choose Directory", "Choisir le dossier"},
    // Shown texts of stored choices (the option keeps the English value).
    {"prefWindowTitle", "Preferences", "Préférences"},
    {"choice:English", "English", "Anglais"},
    {"choice:French", "French", "Français"},
    {"choice:Firm name", "Firm name", "Nom du cabinet"},
    {"choice:Preparer name", "Preparer name", "Nom du préparateur"},
    {"choice:Firm and preparer", "Firm and preparer", "Cabinet et préparateur"},
};

// Adds the labels to DialogTexts once per run: the static variable is initialized on the first
// call, and later calls do nothing. That makes it cheap for labelText to call this before every
// lookup.
void registerLabels() {
  static bool done = [] {
    // The texts go under kPage, the same page that labelText asks for.
    for (const auto& l : kLabels) DialogTexts::addBuiltIn(PreferencesController::kPage, l.id, l.english, l.french);
    return true;
  }();
  (void)done;
}

// Label text for an id, ready for a Qt widget.
QString label(const std::string& id) { return qs(PrefViewController::labelText(id)); }

// A stored choice as the list shows it: its text in the user's language when there is one.
QString shownChoice(const std::string& value) {
  // For "French" the id is "choice:French", which finds "French" or "Français". A lookup that
  // hands back the id itself means there is no such row, and the value is then shown as it is.
  const std::string id = "choice:" + value;
  const std::string t = PrefViewController::labelText(id);
  return qs(t == id ? value : t);
}

// Shows the color as both background and caption, and keeps the hexadecimal text in the "ldColor"
// property. widgetValue and the color dialog read that property, so a button's color should be
// changed through this function and not by its style alone.
void paintColorButton(QPushButton* b, const std::string& hex) {
  b->setProperty("ldColor", qs(hex));
  b->setStyleSheet(qs("background-color: " + hex));
  b->setText(qs(hex));
}

}  // namespace

// The table is made on first use and lives until the program ends. References and pointers into
// it, such as those find() returns, therefore stay valid, and every window shares the same table.
const std::vector<Item>& PreferencesController::items() {
  static const std::vector<Item> all = makeItems();
  return all;
}

// Searches by control name, not by label id, and gives null for an unknown name.
const Item* PreferencesController::find(const std::string& control) {
  for (const auto& i : items())
    if (i.control == control) return &i;
  return nullptr;
}

// The order of the steps is needed. Lists and values come from the options, so these are
// initialized first; the title and rows need the labels; and loadPreferences needs the widgets
// that build() makes.
PreferencesController::PreferencesController(QWidget* parent) : QDialog(parent) {
  setObjectName("Preferences");
  OptionsMgr::initialize();
  registerLabels();
  setWindowTitle(label("prefWindowTitle"));
  build();
  loadPreferences();
}

// Creates the tabs, one widget per item and the buttons, without filling in option values. The
// kind of an item decides the widget type, and widgetValue and setWidgetValue cast back to that
// type without a check. A change to one of the three switches must be matched in the other two.
void PreferencesController::build() {
  auto* outer = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  outer->addWidget(tabs_);
  const char* tabLabels[] = {"genSettingsTxt", "prepSettingsTxt", "printSettingsTxt",
                             "fileSettingsTxt", "discSettingsTxt", "queSettingsTxt"};
  // The arrays are indexed by the tab number of an item, so that number must lie between 0 and 5.
  // A seventh tab needs larger arrays, another title and a height in heightForTab.
  QFormLayout* forms[6];
  QWidget* pages[6];
  for (int t = 0; t < 6; ++t) {
    // Each tab scrolls, so the window can take the tab's own height.
    auto* scroll = new QScrollArea(tabs_);
    // The name is one higher than the tab index, so index 2 becomes "3". tabSelected passes this
    // name to heightForTab.
    scroll->setObjectName(QString::number(t + 1));  // tab identifiers "1" to "6"
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    pages[t] = new QWidget(scroll);
    forms[t] = new QFormLayout(pages[t]);
    scroll->setWidget(pages[t]);
    tabs_->addTab(scroll, label(tabLabels[t]));
  }

  for (const auto& item : items()) {
    QWidget* w = nullptr;
    QWidget* parent = pages[item.tab];
    switch (item.kind) {
      case Kind::Text:
      case Kind::Password:
      case Kind::Date: {
        auto* e = new QLineEdit(parent);
        if (item.kind == Kind::Password) e->setEchoMode(QLineEdit::Password);
        if (item.kind == Kind::Date) {
          // Eight characters are just enough for the digits of YYYYMMDD, the form that dateText
          // produces.
          e->setMaxLength(8);
          e->setPlaceholderText("YYYYMMDD");
        }
        w = e;
        break;
      }
      case Kind::Folder: {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* e = new QLineEdit(box);
        // The registered widget is the surrounding box, so the line edit gets a fixed name by
        // which widgetValue and setWidgetValue find it inside the box.
        e->setObjectName("path");
        auto* b = new QToolButton(box);
        b->setText("…");
        row->addWidget(e);
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, e] {
          QString dir = QFileDialog::getExistingDirectory(this, label("chooseDirectoryTxt"), e->text());
          // A cancelled dialog returns an empty string, and the path already entered is then kept.
          if (!dir.isEmpty()) e->setText(dir);  // stored when the window is confirmed
        });
        w = box;
        break;
      }
      case Kind::Check:
        w = new QCheckBox(parent);
        break;
      case Kind::Color: {
        auto* b = new QPushButton(parent);
        connect(b, &QPushButton::clicked, this, [this, b] {
          QColor c = QColorDialog::getColor(QColor(b->property("ldColor").toString()), this);
          // A cancelled color dialog gives an invalid color, which is ignored. Otherwise name()
          // yields a form such as "#ff8000", stored in capitals as "#FF8000".
          if (c.isValid()) paintColorButton(b, c.name().toUpper().toStdString());
        });
        w = b;
        break;
      }
      case Kind::Choice:
      case Kind::Coded:
      case Kind::Printer: {
        auto* c = new QComboBox(parent);
        // Only the printer list accepts typed text, which lets it hold a name that is not among
        // its entries.
        c->setEditable(item.kind == Kind::Printer);
        // A Choice entry shows a translated text and carries the value to store as its data. Coded
        // and Printer entries have the text alone, which is why the reading code takes the data
        // for the first and the text for the other two.
        for (const auto& s : item.choices())
          if (item.kind == Kind::Choice)
            c->addItem(shownChoice(s), qs(s));
          else
            c->addItem(qs(s));
        w = c;
        break;
      }
      case Kind::Number: {
        auto* s = new QSpinBox(parent);
        // The spin box limits what it is given, so a loaded interval above 999 becomes 999, and
        // that is what a save would write.
        s->setRange(0, 999);
        w = s;
        break;
      }
      case Kind::Font: {
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        auto* families = new QComboBox(box);
        families->setObjectName("family");
        families->addItems(QFontDatabase::families());
        auto* size = new QDoubleSpinBox(box);
        size->setObjectName("size");
        // Sizes outside 4 to 72 points are brought into this range when they are set, and a size
        // is kept to one decimal.
        size->setRange(4, 72);
        size->setDecimals(1);
        row->addWidget(families, 1);
        row->addWidget(size);
        w = box;
        break;
      }
    }
    // The outer widget carries the control name, also for folder and font rows, where the value
    // sits in child widgets.
    w->setObjectName(qs(item.control));
    forms[item.tab]->addRow(label(item.labelId), w);
    if (item.hidden) {
      // An explicit hide() lasts when the window is shown later. The label is a separate widget
      // created by addRow, so it has to be hidden as well.
      w->hide();
      if (auto* l = forms[item.tab]->labelForField(w)) l->hide();
    }
    // Runs for every item, hidden ones included. Skipping one would shift the later entries, and
    // control() would return the wrong widget for them.
    widgets_.push_back(w);
  }

  // Connected only now because adding the first tab already makes it current and would emit the
  // signal while the window is still being built. The height of the first tab is therefore set by
  // the resize below.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { tabSelected(i); });
  resize(kWidth, heightForTab("1"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(label("okTxt"));
  buttons->button(QDialogButtonBox::Cancel)->setText(label("cancelTxt"));
  // OK leads to accept(), which saves before it closes. Cancel closes through reject(), and as the
  // edits exist only in the widgets, there is nothing to undo.
  connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesController::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PreferencesController::reject);
  outer->addWidget(buttons);
}

// Heights in pixels by tab name, "1" to "6". The third tab, "3", gives 467; a name that is not in
// the map gives 625, the height of the first tab.
int PreferencesController::heightForTab(const std::string& identifier) {
  static const std::map<std::string, int> heights = {{"1", 625}, {"2", 744}, {"3", 467},
                                                     {"4", 510}, {"5", 451}, {"6", 943}};
  auto it = heights.find(identifier);
  return it == heights.end() ? 625 : it->second;
}

// The window takes the height of the selected tab; its top edge stays in place.
void PreferencesController::tabSelected(int index) {
  QWidget* page = tabs_->widget(index);
  // The tab widget reports index -1 when it has no current tab, and there is no page for that.
  if (!page) return;
  QRect g = geometry();
  setGeometry(g.x(), g.y(), kWidth, heightForTab(page->objectName().toStdString()));
}

// Finds the widget through the position of its item in the table. This relies on widgets_ being
// complete, so it must not be called for an item before build() has added its widget. An unknown
// name gives null.
QWidget* PreferencesController::control(const std::string& name) const {
  const auto& all = items();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].control == name) return widgets_[i];
  return nullptr;
}

// Reads what the window shows now, in the text form that the item's write function expects. The
// stored option may still differ until the window is saved. An unknown name gives an empty string.
std::string PreferencesController::widgetValue(const std::string& name) const {
  const Item* item = find(name);
  QWidget* w = control(name);
  if (!item || !w) return "";
  switch (item->kind) {
    case Kind::Text:
    case Kind::Password:
    case Kind::Date:
      return static_cast<QLineEdit*>(w)->text().toStdString();
    case Kind::Folder:
      return w->findChild<QLineEdit*>("path")->text().toStdString();
    case Kind::Check:
      return static_cast<QCheckBox*>(w)->isChecked() ? "1" : "0";
    case Kind::Color:
      return w->property("ldColor").toString().toStdString();
    case Kind::Choice: {
      auto* c = static_cast<QComboBox*>(w);
      // Returns the stored value behind the entry, not the translated text on screen. With nothing
      // selected the result is empty, and choice() then passes nullopt to the setter.
      return c->currentIndex() < 0 ? std::string() : c->currentData().toString().toStdString();
    }
    case Kind::Coded: {
      auto* c = static_cast<QComboBox*>(w);
      // Returns the shown text, which the item's write function converts to the neutral value.
      return c->currentIndex() < 0 ? std::string() : c->currentText().toStdString();
    }
    case Kind::Printer:
      return static_cast<QComboBox*>(w)->currentText().toStdString();
    case Kind::Number:
      return std::to_string(static_cast<QSpinBox*>(w)->value());
    case Kind::Font: {
      auto* families = w->findChild<QComboBox*>("family");
      auto* size = w->findChild<QDoubleSpinBox*>("size");
      // Without a family there is no font to describe. The empty text makes the font item skip its
      // setter.
      if (families->currentIndex() < 0) return "";
      return fontText(FontDescription{families->currentText().toStdString(), size->value()});
    }
  }
  return "";
}

// Puts a value in the text form of widgetValue into the control. It changes the widget only; the
// option is not touched until savePreferences runs. An unknown name is logged and otherwise
// ignored.
void PreferencesController::setWidgetValue(const std::string& name, const std::string& v) {
  const Item* item = find(name);
  QWidget* w = control(name);
  if (!item || !w) {
    logger("dialogs").warn("Missing key:{} in preferencescontroller.", name);
    return;
  }
  switch (item->kind) {
    case Kind::Text:
    case Kind::Password:
    case Kind::Date:
      static_cast<QLineEdit*>(w)->setText(qs(v));
      break;
    case Kind::Folder:
      w->findChild<QLineEdit*>("path")->setText(qs(v));
      break;
    case Kind::Check:
      static_cast<QCheckBox*>(w)->setChecked(v == "1");
      break;
    case Kind::Color:
      paintColorButton(static_cast<QPushButton*>(w), v);
      break;
    case Kind::Choice: {
      auto* c = static_cast<QComboBox*>(w);
      // Searches the entry data, so the untranslated value is found whatever language the list is
      // shown in. findData gives -1 for a value that is not there.
      c->setCurrentIndex(c->findData(qs(v)));  // no selection when the list lacks it
      break;
    }
    case Kind::Coded: {
      auto* c = static_cast<QComboBox*>(w);
      c->setCurrentIndex(c->findText(qs(v)));  // no selection when the list lacks it
      break;
    }
    case Kind::Printer:
      // As this list is editable, the text is accepted even if no entry matches it.
      static_cast<QComboBox*>(w)->setCurrentText(qs(v));
      break;
    case Kind::Number:
      static_cast<QSpinBox*>(w)->setValue(std::atoi(v.c_str()));
      break;
    case Kind::Font: {
      auto* families = w->findChild<QComboBox*>("family");
      auto* size = w->findChild<QDoubleSpinBox*>("size");
      auto f = fontFromText(v);
      if (!f) {  // none stored: the first family at 11 points
        // With no families at all the index is -1, and widgetValue then reports an empty text.
        // Otherwise the first family at 11 points is what a save stores, unless the user picks
        // another.
        families->setCurrentIndex(families->count() > 0 ? 0 : -1);
        size->setValue(11);
        break;
      }
      int i = families->findText(qs(f->name));
      // A stored family that is not installed is added to this window's list. It can then be
      // selected, and a save writes the same name back instead of replacing it with another
      // family.
      if (i < 0) {
        families->addItem(qs(f->name));
        i = families->count() - 1;
      }
      families->setCurrentIndex(i);
      size->setValue(f->pointSize);
      break;
    }
  }
}

// Reads the option itself, not the widget, so it does not reflect edits that have not been saved.
// An unknown name gives an empty string.
std::string PreferencesController::optionValue(const std::string& name) {
  const Item* item = find(name);
  return item ? item->read() : std::string();
}

// Overwrites whatever the widgets show with the current options, including edits not yet saved.
void PreferencesController::loadPreferences() {
  for (const auto& item : items()) setWidgetValue(item.control, item.read());
}

// Passes every widget value to its setter first and then saves the options in one call. The result
// is that of saveOptions alone: values skipped by a writer, such as a mistyped date, do not make
// it false, and by the time it fails the setters have already run.
bool PreferencesController::savePreferences() {
  for (const auto& item : items()) item.write(widgetValue(item.control));
  return OptionsMgr::saveOptions();
}

// Replaces the usual closing on OK. The window is accepted only after a successful save, so a
// caller that sees Accepted knows the options were saved.
void PreferencesController::accept() {
  if (!savePreferences()) {
    // What is shown stays in the window, so OK can be tried again.
    TaxMessageBox::showError("PreferencesNotSaved");
    return;
  }
  // The callback is optional. It runs after the save and before the window closes, so it sees the
  // new options, and it does not run on Cancel or after a failed save.
  if (afterSave) afterSave();
  QDialog::accept();
}

// ---- PrefViewController

std::string PrefViewController::labelText(const std::string& id) {
  // This text is fixed and the same in both languages, so it is answered before the table is
  // consulted.
  if (id == "t1013GroupTxt") return "RC59";
  // Labels may be asked for before any window has been created, so the built-in texts are
  // registered here too.
  registerLabels();
  return DialogTexts::text(id, PreferencesController::kPage);
}

// Creates the window without showing it. The caller owns it through the pointer and must let it go
// before the parent is destroyed, as a Qt parent deletes the children it still has.
std::unique_ptr<PreferencesController> PrefViewController::makePanel(QWidget* parent) {
  OptionsMgr::initialize();
  auto panel = std::make_unique<PreferencesController>(parent);
  // The callback is handed over at this point, so it has to be set on this controller before the
  // window is made.
  panel->afterSave = afterSave;
  return panel;
}

// Runs the window modally and returns once it is closed. True means that the options were saved;
// Cancel gives false. The window is destroyed on return, so the next call starts again from the
// stored options.
bool PrefViewController::showPrefPanel(QWidget* parent) {
  auto panel = makePanel(parent);
  return panel->exec() == QDialog::Accepted;
}

}  // namespace ld
