#pragma once
// The identification tab of a personal return: four boxes (the taxpayer's and the spouse's
// personal data and status), the pick lists they share, the completeness of the
// identification ("IDInvalid"), and the creation and linking of the spouse's return.
// Toolkit-free; IDDataController is its Qt form.
#include <functional>
#include <memory>
#include <string>

#include "app/personal/IDStatusDataModel.h"
#include "app/personal/IDTaxPayerPersonalDataModel.h"
#include "app/personal/PersonalReturn.h"
#include "engine/elements/PickList.h"
#include "foundation/TaxYear.h"

namespace ld {

// The pick lists of the tab ("Marital_Status", "Provinces", "Countries",
// "NonResidentReturnTypes", "ResidencyCode"), placeholder first.
struct PersonalPickLists {
  ComboItems maritalStatus, provinces, countries, nonResidentReturnTypes, residencyCodes;
};

// What the tab asks of the program (the return view, the main controller, the open returns).
struct IDDataHost {
  // The return view loads the forms of the province of return.
  std::function<void(PersonalReturn&, const std::string& lastProvince)> loadReturn;
  // A new return with its own return view (identification not loaded yet); nullptr on failure.
  std::function<PersonalReturn*()> createReturn;
  // Loads the identification tab of a new return's view.
  std::function<void(PersonalReturn&)> loadIdentification;
  // Adds the new return to the open returns, links it with the taxpayer's and tells the new
  // view's tab that the taxpayer's return is its partner.
  std::function<void(PersonalReturn& taxpayer, PersonalReturn& spouse)> addAndLink;
  std::function<bool(PersonalReturn&)> documentIsLinked;
  // An open return other than the two given that has that social insurance number; nullptr
  // when none.
  std::function<PersonalReturn*(const std::string& sin, PersonalReturn* own, PersonalReturn* partner)> findDocumentBySin;
  // Steps mode of the options.
  std::function<bool()> isStepsMode;
  std::function<void(const std::string& section)> selectStepSection;
  std::function<void(const std::string& messageId)> showMessage;
  // A file is being loaded (no recalculation, no reloading of forms).
  std::function<bool()> isLoading;
  std::function<void()> beginLoading, endLoading;
};

// The frame of the tab and the y of the four boxes (coordinates grow upward).
struct IDDataLayout {
  double width = 0, height = 0;
  double tpBoxY = 0, tpStatusY = 0, spBoxY = 0, spStatusY = 0;
  bool spBoxShown = true, spStatusShown = true;
};

class IDDataModel {
public:
  static constexpr double kMinWidth = 914;

  IDDataModel(PersonalPickLists lists, IDDataHost host, int yearOfReturn = kYearOfReturn);
  ~IDDataModel();
  IDDataModel(const IDDataModel&) = delete;
  IDDataModel& operator=(const IDDataModel&) = delete;

  // Told when the layout, the link or "IDInvalid" changed.
  std::function<void()> changed;

  void setTaxDocument(PersonalReturn* doc) { doc_ = doc; }
  PersonalReturn* taxDocument() const { return doc_; }
  // Gives the taxpayer's return to the four boxes (after setTaxDocument).
  void initViews();

  IDTaxPayerPersonalDataModel& tpDataController() { return tpData_; }
  IDTaxPayerPersonalDataModel& spDataController() { return spData_; }
  IDStatusDataModel& tpStatusController() { return tpStatus_; }
  IDStatusDataModel& spStatusController() { return spStatus_; }
  const PersonalPickLists& lists() const { return lists_; }
  const ComboItems& maritalStatusItems() const { return lists_.maritalStatus; }
  const ComboItems& provinceItems() const { return lists_.provinces; }
  const ComboItems& countryItems() const { return lists_.countries; }
  const ComboItems& nonResidentReturnTypeItems() const { return lists_.nonResidentReturnTypes; }
  const ComboItems& residencyStatusItems() const { return lists_.residencyCodes; }
  const IDDataHost& host() const { return host_; }

  // Lays the boxes out for the width of the enclosing view (0 without one).
  IDDataLayout resizeFrame(double enclosingWidth = 0);
  const IDDataLayout& layout() const { return layout_; }
  bool spBoxShown() const { return spBoxShown_; }
  bool spStatusShown() const { return spBoxShown_ && linked_; }

  void tpMaritalStatusChanged();
  void setLinkWithSpouse(bool);
  void createSpouseReturn(const std::string& provinceName, const std::string& nrProvinceName);
  void provinceOfReturnSelected(PersonalReturn& doc, const std::string& lastProvince);
  void setSpouseDocument(PersonalReturn* spouse);
  void unlink() { setSpouseDocument(nullptr); }
  void setLinked(bool b);
  bool linked() const { return linked_; }
  void setIDInvalidStatus();

  bool isLinked() const;
  bool isStepMode() const;
  void performNext();
  // The image the tab shows: "green"/"red" in steps mode, "form" otherwise.
  std::string icon() const;

  // Box titles in page "ID".
  static std::string tpBoxTitle();
  static std::string spBoxTitle();
  static std::string tpStatusBoxTitle();
  static std::string spStatusBoxTitle();

private:
  PersonalPickLists lists_;
  IDDataHost host_;
  PersonalReturn* doc_ = nullptr;
  PersonalReturn* spouse_ = nullptr;
  IDTaxPayerPersonalDataModel tpData_, spData_;
  IDStatusDataModel tpStatus_, spStatus_;
  bool linked_ = false;
  bool spBoxShown_ = true;
  double enclosingWidth_ = 0;
  IDDataLayout layout_;
};

}  // namespace ld
