#pragma once
// The corporation's identification as the identification tab edits it. Holds no value of
// its own: every setter writes the return's system values at once (typed text is kept even
// when invalid), then validates, and publishes the outcome as "T2IDErrors" ("0" all checks
// pass, "1" otherwise). Toolkit-free; T2IDController is its Qt form.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/IdentificationStore.h"
#include "foundation/TaxYear.h"
#include "helperkit/CivilDate.h"

namespace ld {

class T2IDModel {
public:
  // The nine checks, in the order of the form.
  enum Check { Name, Address, City, PostalCode, ProvOfAddress, ProvOfRet, CorpType, FedBusNo, FiscalYear, kCheckCount };

  explicit T2IDModel(IdentificationStore& store, int yearOfReturn = kYearOfReturn);

  // Called with the English name of the new province of return (the return view re-forms
  // the return for it), unless a file is loading.
  std::function<void(const std::string& province)> loadReturn;
  // Shows a message by its identifier ("QuebecAsProvinceOfReturnMess", "DateInvalid").
  std::function<void(const std::string& messageId)> showMessage;

  // Rewrites the stored values that have derived ones (dates, business number, mailing
  // province, country) and validates: the set-up of a view over a new or opened return.
  void setDocProps();

  std::optional<std::string> corpName();
  void setCorpName(const std::optional<std::string>& v);
  std::string addressLine1() { return text("CoAddress1"); }
  void setAddressLine1(const std::string& v);
  std::string addressLine2() { return text("CoAddressLine"); }
  void setAddressLine2(const std::string& v);
  std::string city() { return text("CoCity"); }
  void setCity(const std::string& v);
  std::string postalCode() { return text("CorpPostalCode"); }
  void setPostalCode(const std::string& v);
  std::string zipCode() { return text("CorpZipCode"); }
  void setZipCode(const std::string& v);
  std::string country() { return text("CountryCode"); }  // two-letter code, "CA" Canada
  void setCountry(const std::string& code);
  bool postalCodeInUse() const { return postalEnabled_; }
  std::string email() { return text("CorpEmail"); }
  void setEmail(const std::string& v) { store_.setSystemValueAndRaise("CorpEmail", v); }
  std::string phone() { return text("CorpPhoneNumber"); }
  void setPhone(const std::string& v) { store_.setSystemValueAndRaise("CorpPhoneNumber", v); }
  std::string fax() { return text("CorpFaxNumber"); }
  void setFax(const std::string& v) { store_.setSystemValueAndRaise("CorpFaxNumber", v); }

  // Province names: either language or an abbreviation; getters answer the current language.
  std::string provinceAddress();
  void setProvinceAddress(const std::string& name);
  std::string provinceOfReturn();
  void setProvinceOfReturn(const std::string& name);
  // Two-letter codes of the two provinces ("" or "0" for none).
  std::string provinceAddressCode() { return text("CorpProvince"); }
  std::string provinceOfReturnCode() { return text("POProvince"); }
  std::string companyType() { return text("CorpType"); }
  void setCompanyType(const std::string& typeText);  // either language

  bool isCorpNameChanged() { return text("bCorpNameChanged") == "1"; }
  void setIsCorpNameChanged(bool b) { store_.setSystemValueAndRaise("bCorpNameChanged", b ? "1" : "0"); }
  bool isCorpAmended() { return text("bAmendedCorp") == "1"; }
  void setIsCorpAmended(bool b) { store_.setSystemValueAndRaise("bAmendedCorp", b ? "1" : "0"); }
  bool isItTaxPlanner() { return text("bPlanningVer") == "1"; }
  void setIsItTaxPlanner(bool b);
  bool isLangOfRetEnglish();
  void setIsLangOfRetEnglish(bool b) { store_.setSystemValueAndRaise("LanguageOfReturn", b ? "0" : "1"); }

  std::string federalBusNoMain() { return text("FedCorpNumber"); }
  void setFederalBusNoMain(const std::string& v);
  std::string federalBusNoRC() { return text("RCAccountNumber"); }
  void setFederalBusNoRC(const std::string& v);
  std::string albertaCAN() { return text("AlbertaCAN"); }
  void setAlbertaCAN(const std::string& v);
  std::string ontarioCTN() { return text("OntarioCTNNumber"); }
  void setOntarioCTN(const std::string& v) { store_.setSystemValueAndRaise("OntarioCTNNumber", v); }
  std::string quebecNEQ() { return text("QuebecNEQ"); }
  void setQuebecNEQ(const std::string& v);

  // Fiscal period as "YYYYMMDD" texts; "" when no valid date is stored.
  std::string fromFiscal();
  void setFromFiscal(const std::string& yyyymmdd);
  std::string fromTo();
  void setFromTo(const std::string& yyyymmdd);
  // Why the last date typed into a field was refused: "" (taken or empty), "notADate" or
  // "outOfRange"; a refused date leaves no date stored.
  const std::string& fromRefusal() const { return fromRefusal_; }
  const std::string& toRefusal() const { return toRefusal_; }
  // The fiscal periods this version files: starting on or after the first date, ending on or
  // before the last (the validity diagnostics of the return hold the same dates).
  CivilDate firstFiledStart() const { return CivilDate{yor_ - 5, 1, 1}; }
  CivilDate lastFiledEnd() const { return CivilDate{yor_, 10, 31}; }
  // Whether a stored date of the period lies outside them.
  bool outsideFiledPeriods() const;

  // Limits of the date fields as year-day numbers.
  double minDateFrom() const;
  double maxDateFromAndTo();

  // Days from the first to the second date, both counted; 0 when either is no date.
  static int daysInFiscalYear(double from, double to);
  // Three "/" parts: year above 1800, month not above 12, day below 32.
  static bool validateDate(const std::string& slashed);

  bool isValid(Check c) const { return valid_[c]; }
  bool allValid() const;
  // The checks that fail, in form order.
  std::vector<Check> failedChecks() const;
  static const char* errorTextId(Check c);  // "idErrorCorpName", ...

  void validateAll();
  // Every check again over the stored values (after the return changed them elsewhere).
  void revalidate();
  void validateName();
  void validateAddressField();
  void validateCity();
  void vaildatePostalCode();
  void validateProvOfAddress();
  void validateProvOfRet();
  void validateFinancialYr();
  void validateBusNo();

private:
  std::string text(const std::string& name) { return store_.systemText(name); }
  void setFiscalYrVals();
  void enableDisablePostalORZipCode(const std::string& code);
  void message(const std::string& id) {
    if (showMessage) showMessage(id);
  }
  bool inRange(double yearDay);

  IdentificationStore& store_;
  int yor_;
  double fromDoubleDate_ = 0;
  double toDoubleDate_ = 0;
  std::string fromRefusal_, toRefusal_;
  bool postalEnabled_ = true;
  bool valid_[kCheckCount] = {};
};

}  // namespace ld
