/*
 * Holds the answers of one status box and judges whether they fit together. A setter changes the
 * member, the return and the dictionary, reruns the affected checks and notifies, so callers need
 * no further step. The checks store their results in flags that the getters only read. Input can
 * come from a form through the setters or from the dictionary through applyMirror, and both end in
 * the same code.
 */
#pragma once
// One status box of a personal return's identification: the taxpayer's, or with
// spouseStatus the spouse's. Province of return, residency with its date, non-resident
// return, bankruptcy, death, sex, living alone and the disability answers; kept like the
// personal data (field, system values of the own return, UI-properties dictionary). The
// disability answers reach the partner through its dictionary, crosswise.
// Toolkit-free; IDStatusDataController is its Qt form.
#include <string>
#include <vector>

#include "app/personal/IDBoxModel.h"

namespace ld {

// The selections, dates and answers are the source; the state flags and check results are derived
// from them and have no public setters.
class IDStatusDataModel : public IDBoxModel {
public:
  IDStatusDataModel();

  void setSpouseStatus(bool b) { spouseStatus_ = b; }
  bool spouseStatus() const { return spouseStatus_; }
  // Passing null detaches the partner. The checks and the notification run in every case.
  void setTaxSpouseDocument(PersonalReturn* doc);

  // May ask the parent to create the return if the box has none yet.
  void setProvinceOfReturnSelectedItem(const ComboItemPtr& item);
  void setNonResiProvinceOfReturnSelectedItem(const ComboItemPtr& item);
  void setResidencyStatusSelectedItem(const ComboItemPtr& item);
  void setNonResiReturnTypeSelectedItem(const ComboItemPtr& item);
  // Eight digits year-month-day.
  void setArrivalDepartureDate(const std::string& digits);
  // An empty string clears the date.
  void setBankruptcyDate(const std::string& digits);
  void setDeceasedDate(const std::string& digits);
  // Answering no also clears the date; the same holds for setDeceased.
  void setBankrupt(bool b);
  void setDeceased(bool b);
  void setElective(bool b);
  void setMaleFemaleSelectedIndex(int i);
  // Calls uncommitBoth when the answer changes, which setSpIsDisabled does not.
  void setTpIsDisabled(bool b);
  void setSpIsDisabled(bool b);
  void setTpIsDisabledQuebec(bool b);
  void setSpIsDisabledQuebec(bool b);
  // A yes/no answer by its dictionary key ("bBankrupt", "bDisabled", ...).
  void setAnswer(const std::string& key, bool b);
  // Only stored and notified: it reaches neither the return nor the dictionary.
  void setMarriedOrCommonlaw(bool b) { marriedOrCommonlaw_ = b; notify(); }

  const ComboItemPtr& provinceOfReturnSelectedItem() const { return provinceOfReturn_; }
  const ComboItemPtr& nonResiProvinceOfReturnSelectedItem() const { return nrProvince_; }
  const ComboItemPtr& residencyStatusSelectedItem() const { return residency_; }
  const ComboItemPtr& nonResiReturnTypeSelectedItem() const { return nrType_; }
  std::string arrivalDepartureDate() const;
  std::string bankruptcyDate() const;
  std::string deceasedDate() const;
  bool spouseIsNonResident() const { return spouseIsNonResident_; }
  bool discountedReturn() const { return discountedReturn_; }
  bool bankrupt() const { return bankrupt_; }
  bool deceased() const { return deceased_; }
  bool elective() const { return elective_; }
  // 0 is stored in the return as "1", any other index as "0".
  int maleFemaleSelectedIndex() const { return sexIndex_; }
  bool entitledTolivingAlone() const { return livingAlone_; }
  bool tpIsDisabled() const { return tpIsDisabled_; }
  bool spIsDisabled() const { return spIsDisabled_; }
  bool tpT2202Approved() const { return tpApproved_; }
  bool spT2202Approved() const { return spApproved_; }
  bool tpIsDisabledQuebec() const { return tpQuebec_; }
  bool spIsDisabledQuebec() const { return spQuebec_; }
  bool marriedOrCommonlaw() const { return marriedOrCommonlaw_; }
  bool isNetFile() const { return isNetFile_; }

  bool provinceIsQuebec() const { return provinceIsQuebec_; }
  bool provinceIsNonResi() const { return provinceIsNonResi_; }
  bool nonResiTypeIsNonResi() const { return nonResiTypeIsNonResi_; }
  bool resiStatusIsImmigrant() const { return resiImmigrant_; }
  // True when the arrival or departure date is required and written to the return.
  bool resiStatusIsImmigrantOrEmigrant() const { return resiImmigrant_ || resiEmigrant_; }

  void validateAll() override;
  void validateArrDepDate();
  void validateBankruptcyDate();
  void validateDeceasedDate();
  void validateNRProvOfResi();
  void validateProvOfReturn();
  void validateResidencyStatus();
  // Combines the results of the last checks without running them. They start as false, so a new
  // model is invalid until the checks have run.
  bool idStatusIsValid() const;
  bool resiStatusIsValid() const { return resiStatusIsValid_; }
  bool arrDepDateIsValid() const { return arrDepDateIsValid_; }
  bool bankruptcyDateIsValid() const { return bankruptcyDateIsValid_; }
  bool deceasedDateIsValid() const { return deceasedDateIsValid_; }
  bool nrProvOfResiIsValid() const { return nrProvOfResiIsValid_; }
  bool provOfReturnIsValid() const { return provOfReturnIsValid_; }

  // Year 1801 or later, month at most 12, day at most 31.
  static bool validateDate(const std::string& slashed);

  // Does nothing while the box has no return of its own.
  void copyExistingProperties() override;
  void setSpouseValues();
  void setSpouseProvinceOfReturnValues();
  // An absent value is ignored and does not clear the member.
  void applyMirror(const std::string& key, const std::optional<std::string>& value) override;

  static const std::vector<std::string>& labelIds();  // the 23 label identifiers

protected:
  // The span points to a static array and stays valid.
  std::span<const char* const> boundKeys() const override;

private:
  struct Flag;
  static const std::vector<Flag>& flags();
  const Flag* flagFor(const std::string& key) const;
  void setFlag(const Flag& f, bool b);
  void setProvinceOfReturnValues(const ComboItemPtr& item);
  void setResidencyStatusValues(const ComboItemPtr& item);
  void setNonResiReturnTypeValues(const ComboItemPtr& item);
  void setNonResiProvinceOfReturnValues(const ComboItemPtr& item);
  void setArrivalDepartureDateValues(double date);
  void setDeceasedValues();
  void setBankruptValues();
  // Returns 0 for anything that is not a valid date.
  double dateValue(const std::string& digits) const;
  const ComboItems& provinceItems() const;
  const ComboItems& residencyItems() const;
  const ComboItems& nonResiReturnTypeItems() const;

  bool spouseStatus_ = false;
  bool isNetFile_ = false;
  bool marriedOrCommonlaw_ = false;

  // Null until something is selected.
  ComboItemPtr provinceOfReturn_, nrProvince_, residency_, nrType_;
  // Dates as year-based numbers, with 0 for none; the checks accept only values above 1801.
  double arrDep_ = 0, bankruptcy_ = 0, deceasedDate_ = 0;
  bool spouseIsNonResident_ = false, discountedReturn_ = false, bankrupt_ = false, deceased_ = false,
       elective_ = false, livingAlone_ = false, tpIsDisabled_ = false, spIsDisabled_ = false, tpApproved_ = false,
       spApproved_ = false, tpQuebec_ = false, spQuebec_ = false;
  int sexIndex_ = 1;

  // Derived from the selected codes in the selection setters. They have to be current before
  // system values are written, because they decide which are blanked.
  bool provinceIsQuebec_ = false, provinceIsNonResi_ = false, nonResiTypeIsNonResi_ = false, resiImmigrant_ = false,
       resiEmigrant_ = false, resiNonResi_ = false;
  // Each is written by the check of the matching name.
  bool resiStatusIsValid_ = false, arrDepDateIsValid_ = false, bankruptcyDateIsValid_ = false,
       deceasedDateIsValid_ = false, nrProvOfResiIsValid_ = false, provOfReturnIsValid_ = false;
};

}  // namespace ld
