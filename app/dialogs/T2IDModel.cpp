/*
 * Turns each edit of the identification into writes to the return's store, then reruns the checks
 * that edit touches and publishes whether all nine pass. A setter writes first and validates
 * second, because most checks read the store back. The fiscal period differs: its check reads two
 * numbers kept in the object, where 0 means no usable date, and only the date setters fill them.
 * After a return is opened, setDocProps therefore has to feed the stored dates back through those
 * setters. Province names are stored in English and translated when read.
 */
#include "app/dialogs/T2IDModel.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "helperkit/DateConversions.h"
#include "helperkit/Validations.h"
#include "options/OptionLists.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"

namespace ld {

namespace {

std::string fmt(const char* f, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// An empty text is not a number here, so an empty date part is refused before std::stoi, which
// would throw on it.
bool allDigits(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isdigit(c)) return false;
  return true;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The English name of a province or state given in either language or as an abbreviation;
// the text itself when the tables do not know it.
std::string englishName(const std::string& name) {
  std::string full = ProvinceCodeMapping::getProvinceFullName(name);
  std::string neutral = ProvinceCodeMapping::getNeutralProvinceName(full.empty() ? name : full);
  return neutral.empty() ? name : neutral;
}

// The store keeps the English name, so an English session returns it untouched; a name with no
// French entry is shown in English rather than blank.
std::string inCurrentLanguage(const std::string& english) {
  if (english.empty() || OptionsMgr::isEnglish()) return english;
  std::string fr = ProvinceCodeMapping::getFrProvNameFromEngProvName(english);
  return fr.empty() ? english : fr;
}

// Codes 1 to 99 count as Canadian; 0 and codes from 100 up do not.
bool isCanadian(int code) { return code > 0 && code < 100; }

}  // namespace

T2IDModel::T2IDModel(IdentificationStore& store, int yearOfReturn) : store_(store), yor_(yearOfReturn) {}

// The country comes first because it decides postalEnabled_, which the postal check reads. The
// setters validate as they go; the validators at the end judge every check again with all values
// in place.
void T2IDModel::setDocProps() {
  if (text("CountryCode").empty()) store_.setSystemValue("CountryCode", "CA");
  enableDisablePostalORZipCode(text("CountryCode"));
  if (text("LanguageOfReturn").empty()) store_.setSystemValue("LanguageOfReturn", "0");

  std::string type = text("CorpType");
  int typeCode = CompanyTypeMapping::companyTypeCodeFromCoType(type);
  valid_[CorpType] = typeCode > 0;

  // Dates are applied again so their derived values follow the calendar.
  std::string start = text("FYStart"), end = text("FYEnd");
  // A stored date is the year plus the day of the year in thousandths: "2014.181" is 30 June 2014
  // and reaches the setter as "20140630". The setter fills fromDoubleDate_, without which
  // validateFinancialYr fails.
  if (!start.empty()) setFromFiscal(DateConversions::toYYYYMMDDDigits(
                          DateConversions::getDTFromDouble(std::atof(start.c_str())).value_or(CivilDate{0, 0, 0})));
  if (!end.empty()) setFromTo(DateConversions::toYYYYMMDDDigits(
                        DateConversions::getDTFromDouble(std::atof(end.c_str())).value_or(CivilDate{0, 0, 0})));
  if (!text("FedCorpNumber").empty()) setFederalBusNoMain(text("FedCorpNumber"));
  if (!text("ProvRes").empty()) setProvinceAddress(text("ProvRes"));

  validateName();
  validateCity();
  validateAddressField();
  validateProvOfAddress();
  validateProvOfRet();
  vaildatePostalCode();
  validateFinancialYr();
  validateBusNo();
  validateAll();
}

std::optional<std::string> T2IDModel::corpName() {
  std::string n = text("CompanyName");
  if (n.empty()) return std::nullopt;
  return n;
}

// No name and an empty name are stored alike, and corpName() reads both back as nullopt.
void T2IDModel::setCorpName(const std::optional<std::string>& v) {
  store_.setSystemValueAndRaise("CompanyName", v.value_or(std::string()));
  validateName();
  validateAll();
}

void T2IDModel::setAddressLine1(const std::string& v) {
  store_.setSystemValueAndRaise("CoAddress1", v);
  validateAddressField();
  validateAll();
}

void T2IDModel::setAddressLine2(const std::string& v) { store_.setSystemValueAndRaise("CoAddressLine", v); }

void T2IDModel::setCity(const std::string& v) {
  store_.setSystemValueAndRaise("CoCity", v);
  validateCity();
  validateAll();
}

// PCode holds the code in use for the return; when the postal code is cleared it falls back to the
// zip code.
void T2IDModel::setPostalCode(const std::string& v) {
  store_.setSystemValue("CorpPostalCode", v);
  store_.setSystemValueAndRaise("PCode", v.empty() ? text("CorpZipCode") : v);
  vaildatePostalCode();
  validateAll();
}

// A zip code is stored every time it changes; while it is the code in use it is also the
// return's postal code.
void T2IDModel::setZipCode(const std::string& v) {
  if (!postalEnabled_) {
    store_.setSystemValue("CorpPostalCode", v);
    store_.setSystemValue("PCode", v);
  }
  store_.setSystemValueAndRaise("CorpZipCode", v);
  vaildatePostalCode();
  validateAll();
}

// The postal code is in use for Canada or when no country is given, the zip code for any other
// country. Moving to another country overwrites CorpPostalCode and PCode with the stored zip code,
// even an empty one.
void T2IDModel::enableDisablePostalORZipCode(const std::string& code) {
  postalEnabled_ = code.empty() || code == "CA";
  if (postalEnabled_) {
    // Only the zip code is dropped: the Canadian postal code stays as typed.
    if (!text("CorpZipCode").empty()) store_.setSystemValue("CorpZipCode", "");
  } else {
    std::string zip = text("CorpZipCode");
    store_.setSystemValue("CorpPostalCode", zip);
    store_.setSystemValue("PCode", zip);
  }
}

// The code in use is switched before the check, which passes outright once postalEnabled_ is off.
void T2IDModel::setCountry(const std::string& code) {
  store_.setSystemValueAndRaise("CountryCode", code);
  enableDisablePostalORZipCode(code);
  vaildatePostalCode();
  validateAll();
}

std::string T2IDModel::provinceAddress() { return inCurrentLanguage(text("ProvRes")); }

// A name without a code is not rejected: "0" goes into the three code values, and englishName
// keeps a text the tables do not know. The codes are written before the checks because the postal
// check reads CorpProvince.
void T2IDModel::setProvinceAddress(const std::string& name) {
  if (!name.empty()) {
    std::string abbr = ProvinceCodeMapping::getProvinceCode(name);
    if (abbr.empty()) abbr = "0";
    store_.setSystemValue("CorpProvince", abbr);
    store_.setSystemValue("ProvRes", englishName(name));
    store_.setSystemValue("Prov", abbr);
    store_.setSystemValue("POProv", abbr);
  } else {
    store_.setSystemValue("ProvRes", "");
    store_.setSystemValue("Prov", "0");
    store_.setSystemValue("POProv", "0");
    store_.setSystemValueAndRaise("CorpProvince", "0");
  }
  validateProvOfAddress();
  vaildatePostalCode();  // the postal code must belong to the province
  validateAll();
}

std::string T2IDModel::provinceOfReturn() { return inCurrentLanguage(text("ProvinceText")); }

// The raising write comes after the three plain ones, and loadReturn runs only when all four
// values are stored, so whatever reacts to either finds them complete. A place outside Canada is
// stored but loads no return.
void T2IDModel::setProvinceOfReturn(const std::string& name) {
  if (!name.empty()) {
    int code = ProvinceCodeMapping::getOurProvCodeFromProvName(name);
    std::string english = englishName(name);
    store_.setSystemValue("Province", std::to_string(code));
    store_.setSystemValue("PROVINCE", upper(english));
    store_.setSystemValue("ProvinceText", english);
    store_.setSystemValueAndRaise("POProvince", ProvinceCodeMapping::getProvinceCode(name));
    if (!store_.isLoading() && loadReturn && isCanadian(code)) loadReturn(english);
    if (code == 13) message("QuebecAsProvinceOfReturnMess");
  } else {
    store_.setSystemValue("Province", "0");
    store_.setSystemValue("PROVINCE", "");
    store_.setSystemValue("ProvinceText", "");
    store_.setSystemValueAndRaise("POProvince", "");
  }
  validateProvOfRet();
  validateAll();
}

// A text with no neutral form is kept as typed and its code is stored all the same; the check
// passes only for a code above 0.
void T2IDModel::setCompanyType(const std::string& typeText) {
  std::string neutral = CompanyTypeMapping::companyTypeNeutralValue(typeText);
  int code = CompanyTypeMapping::companyTypeCodeFromCoType(typeText);
  store_.setSystemValue("CorpType", neutral.empty() ? typeText : neutral);
  store_.setSystemValueAndRaise("CompanyType", std::to_string(code));
  valid_[CorpType] = code > 0;
  validateAll();
}

// The flag is written first because inRange reads it back for the later limit. For a 2014 return,
// an end of 31 December 2016 (2016.366) fits the planning limit of 31 December 2017 but lies
// beyond 31 October 2015, so turning planning off sets it to 0 and the period check fails.
void T2IDModel::setIsItTaxPlanner(bool b) {
  store_.setSystemValueAndRaise("bPlanningVer", b ? "1" : "0");
  // The later limit changes: a stored end date beyond it no longer counts.
  if (toDoubleDate_ != 0 && !inRange(toDoubleDate_)) toDoubleDate_ = 0;
  if (fromDoubleDate_ != 0 && !inRange(fromDoubleDate_)) fromDoubleDate_ = 0;
  validateFinancialYr();
  validateAll();
}

// Reading has a side effect: an unset language is stored as "0", English. A text other than "0"
// answers false.
bool T2IDModel::isLangOfRetEnglish() {
  std::string l = text("LanguageOfReturn");
  if (l.empty()) {
    store_.setSystemValue("LanguageOfReturn", "0");
    return true;
  }
  return l == "0";
}

void T2IDModel::setFederalBusNoMain(const std::string& v) {
  store_.setSystemValue("FedCorpNumber", v);
  store_.setSystemValueAndRaise("BN", v);
  validateBusNo();
  validateAll();
}

void T2IDModel::setFederalBusNoRC(const std::string& v) {
  store_.setSystemValueAndRaise("RCAccountNumber", v);
  validateBusNo();
  validateAll();
}

// ProvAccountNo is shared with the Quebec number: the last non-empty entry wins, and clearing this
// field leaves it alone.
void T2IDModel::setAlbertaCAN(const std::string& v) {
  store_.setSystemValueAndRaise("AlbertaCAN", v);
  if (!v.empty()) store_.setSystemValueAndRaise("ProvAccountNo", v);
}

void T2IDModel::setQuebecNEQ(const std::string& v) {
  store_.setSystemValueAndRaise("QuebecNEQ", v);
  if (!v.empty()) store_.setSystemValueAndRaise("ProvAccountNo", v);
}

// ---- fiscal period

double T2IDModel::minDateFrom() const {
  return DateConversions::dateToYearNoOfDays(CivilDate{yor_ - 2, 1, 1});
}

// The flag is read from the store on each call, so the limit moves as soon as it is written. For a
// 2014 return it is 2015.304, or 2017.365 when planning.
double T2IDModel::maxDateFromAndTo() {
  CivilDate d = isItTaxPlanner() ? CivilDate{yor_ + 3, 12, 31} : CivilDate{yor_ + 1, 10, 31};
  return DateConversions::dateToYearNoOfDays(d);
}

// Neighbouring days of a year differ by 0.001, so the 1e-6 margin absorbs rounding at the limits
// without letting another day in.
bool T2IDModel::inRange(double d) { return d >= minDateFrom() - 1e-6 && d <= maxDateFromAndTo() + 1e-6; }

// Checks the shape and rough ranges only: "2014/02/31" passes, which is why callers also test the
// converted number for 0.
bool T2IDModel::validateDate(const std::string& slashed) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = slashed.find('/', start);
    parts.push_back(slashed.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (parts.size() != 3) return false;
  for (const auto& p : parts)
    if (!allDigits(p) || p.size() > 4) return false;
  // At most four digits per part, tested above, keeps std::stoi from overflowing.
  int y = std::stoi(parts[0]), m = std::stoi(parts[1]), d = std::stoi(parts[2]);
  return y > 1800 && m >= 1 && m <= 12 && d >= 1 && d < 32;
}

int T2IDModel::daysInFiscalYear(double from, double to) {
  auto a = DateConversions::getDTFromDouble(from);
  auto b = DateConversions::getDTFromDouble(to);
  if (!a || !b || DateConversions::isNoDate(from) || DateConversions::isNoDate(to)) return 0;
  return static_cast<int>(daysBetween(*a, *b)) + 1;
}

// A cleared date is stored as "0.0" and reads back as an empty text.
std::string T2IDModel::fromFiscal() {
  std::string s = text("FYStart");
  double d = s.empty() ? 0 : std::atof(s.c_str());
  auto date = DateConversions::getDTFromDouble(d);
  return date && !DateConversions::isNoDate(d) ? DateConversions::toYYYYMMDDDigits(*date) : std::string();
}

std::string T2IDModel::fromTo() {
  std::string s = text("FYEnd");
  double d = s.empty() ? 0 : std::atof(s.c_str());
  auto date = DateConversions::getDTFromDouble(d);
  return date && !DateConversions::isNoDate(d) ? DateConversions::toYYYYMMDDDigits(*date) : std::string();
}

namespace {
// Needs at least six characters, or substr throws; both callers test for eight first.
std::string slashedForm(const std::string& t) { return t.substr(0, 4) + "/" + t.substr(4, 2) + "/" + t.substr(6, 2); }
}  // namespace

// An accepted date is stored as its year-day number; an empty or refused one as "0.0". A text of
// the wrong shape is refused with a reason but no message, while one that converts to 0 or lies
// outside the limits also shows DateInvalid.
void T2IDModel::setFromFiscal(const std::string& t) {
  double d = 0;
  fromRefusal_.clear();
  if (t.size() == 8 && validateDate(slashedForm(t))) {
    d = DateConversions::yearMMDDToYearNoOfDays(slashedForm(t));
    if (d == 0 || !inRange(d)) {
      message("DateInvalid");
      fromRefusal_ = d == 0 ? "notADate" : "outOfRange";
      d = 0;
    }
  } else if (!t.empty()) {
    fromRefusal_ = "notADate";
  }
  fromDoubleDate_ = d;
  // For "20140630", d is 2014.181: FYStart gets "2014.181" and FY gets "2014".
  if (d > 1801.0) {
    store_.setSystemValueAndRaise("FYStart", fmt("%.3f", d));
    store_.setSystemValue("FY", fmt("%.0f", std::floor(d)));
  } else {
    store_.setSystemValueAndRaise("FYStart", "0.0");
  }
  setFiscalYrVals();
  validateFinancialYr();
  validateAll();
}

void T2IDModel::setFromTo(const std::string& t) {
  toRefusal_.clear();
  if (t.size() != 8) {
    if (!t.empty()) toRefusal_ = "notADate";
    toDoubleDate_ = 0;
    store_.setSystemValueAndRaise("FYEnd", "0.0");
  } else if (!validateDate(slashedForm(t))) {
    toRefusal_ = "notADate";
    toDoubleDate_ = 0;  // the stored end date stays
  } else {
    double d = DateConversions::yearMMDDToYearNoOfDays(slashedForm(t));
    if (d == 0 || !inRange(d)) {
      message("DateInvalid");
      toRefusal_ = d == 0 ? "notADate" : "outOfRange";
      toDoubleDate_ = 0;
      store_.setSystemValueAndRaise("FYEnd", "0.0");
    } else {
      toDoubleDate_ = d;
      // One end date is stored in three shapes: the year-day number in FYEnd, blanks for slashes
      // in fFYEnd, and slashes in DOB.
      std::string slashed = DateConversions::yearNoOfDaysToYYYYMMDD(d);
      std::string blanks = slashed;
      for (char& c : blanks)
        if (c == '/') c = ' ';
      store_.setSystemValueAndRaise("FYEnd", fmt("%.3f", d));
      store_.setSystemValue("fFYEnd", blanks);
      store_.setSystemValue("DOB", slashed);
    }
  }
  setFiscalYrVals();
  validateFinancialYr();
  validateAll();
}

// Derived values of the period, on calendar dates: a period that ends before it starts has
// no days.
void T2IDModel::setFiscalYrVals() {
  auto from = DateConversions::getDTFromDouble(fromDoubleDate_);
  auto to = DateConversions::getDTFromDouble(toDoubleDate_);
  bool haveFrom = fromDoubleDate_ != 0 && from, haveTo = toDoubleDate_ != 0 && to;
  int days = 0;
  bool leap = false;
  if (haveFrom && haveTo && *from <= *to) {
    days = daysInFiscalYear(fromDoubleDate_, toDoubleDate_);
    // The flag asks whether a 29 February falls inside the period, not whether a year of it is
    // leap. From 1 July 2015 to 30 June 2016 it is set, with 366 days; from 1 March 2016 to 28
    // February 2017 it is not, since the leap day came before the start.
    for (int y = from->year; y <= to->year && !leap; ++y) {
      CivilDate feb29{y, 2, 29};
      leap = isLeapYear(y) && *from <= feb29 && feb29 <= *to;
    }
  }
  // An unusable period still writes 0 days and no leap day, so figures of an earlier period do not
  // linger. FiscalYear follows the end date alone.
  store_.setSystemValue("DaysinFY", std::to_string(days));
  store_.setSystemValue("bFYisLeap", leap ? "1" : "0");
  store_.setSystemValue("FiscalYear", std::to_string(haveTo ? to->year : 0));
}

// ---- validation

void T2IDModel::validateName() {
  auto n = corpName();
  valid_[Name] = n && !n->empty();
}
void T2IDModel::validateAddressField() { valid_[Address] = !addressLine1().empty(); }
void T2IDModel::validateCity() { valid_[City] = !city().empty(); }

// With the zip code in use the check passes outright. Otherwise the code must be well formed and,
// when the mailing province has a Canadian code, belong to that province.
void T2IDModel::vaildatePostalCode() {
  if (!postalEnabled_) {
    valid_[PostalCode] = true;
    return;
  }
  std::string pc = postalCode();
  bool ok = PostalCodeValidation::ValidatePostalCode(pc);
  std::string prov = text("CorpProvince");
  if (ok && isCanadian(ProvinceCodeMapping::getOurProvCodeFromProvName(prov)))
    ok = PostalCodeValidation::validatePostalCodeForProvince(pc, prov);
  valid_[PostalCode] = ok;
}

// Any place with a code passes here, whereas the province of return must be Canadian.
void T2IDModel::validateProvOfAddress() {
  valid_[ProvOfAddress] = ProvinceCodeMapping::getOurProvCodeFromProvName(text("ProvRes")) != 0;
}

void T2IDModel::validateProvOfRet() {
  valid_[ProvOfRet] = isCanadian(ProvinceCodeMapping::getOurProvCodeFromProvName(text("ProvinceText")));
}

// Both dates must be held and the period must run 1 to 371 days, first and last counted; 372
// fails.
void T2IDModel::validateFinancialYr() {
  int days = daysInFiscalYear(fromDoubleDate_, toDoubleDate_);
  valid_[FiscalYear] = fromDoubleDate_ != 0 && toDoubleDate_ != 0 && days >= 1 && days < 372;
}

void T2IDModel::validateBusNo() {
  std::string bn = federalBusNoMain();
  valid_[FedBusNo] = !bn.empty() && SINValidation::ValidateSIN(bn);
}

// The flags start false, so this stays false until each check has passed.
bool T2IDModel::allValid() const {
  for (bool v : valid_)
    if (!v) return false;
  return true;
}

std::vector<T2IDModel::Check> T2IDModel::failedChecks() const {
  std::vector<Check> out;
  for (int c = 0; c < kCheckCount; ++c)
    if (!valid_[c]) out.push_back(static_cast<Check>(c));
  return out;
}

// The texts stand in the order of Check, so a new check needs its text at the same position. A
// value outside the nine checks gives an empty text.
const char* T2IDModel::errorTextId(Check c) {
  static const char* ids[kCheckCount] = {"idErrorCorpName",   "idErrorAddress",       "idErrorCity",
                                         "idErrorPostalCode", "idErrorProvOfAddress", "idErrorProvOfRet",
                                         "idErrorCorpType",   "idErrorFedBusNo",      "idErrorFiscalYear"};
  return c >= 0 && c < kCheckCount ? ids[c] : "";
}

// Written only when the outcome changes, so an edit that leaves it the same raises nothing for it.
void T2IDModel::validateAll() {
  const char* errors = allValid() ? "0" : "1";
  if (text("T2IDErrors") != errors) store_.setSystemValueAndRaise("T2IDErrors", errors);
}

void T2IDModel::revalidate() {
  validateName();
  validateCity();
  validateAddressField();
  validateProvOfAddress();
  validateProvOfRet();
  vaildatePostalCode();
  validateFinancialYr();
  validateBusNo();
  valid_[CorpType] = CompanyTypeMapping::companyTypeCodeFromCoType(text("CorpType")) > 0;
  validateAll();
}

// Accepting a date and filing it are separate matters. For a 2014 return, an end of 15 November
// 2014 (2014.319) is within the field's limit but after the last filed end, 31 October 2014
// (2014.304), so the answer is true. A date held as 0 is ignored.
bool T2IDModel::outsideFiledPeriods() const {
  const double first = DateConversions::dateToYearNoOfDays(firstFiledStart());
  const double last = DateConversions::dateToYearNoOfDays(lastFiledEnd());
  return (fromDoubleDate_ != 0 && fromDoubleDate_ < first - 1e-6) || (toDoubleDate_ != 0 && toDoubleDate_ > last + 1e-6);
}

}  // namespace ld
