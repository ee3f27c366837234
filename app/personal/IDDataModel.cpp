/*
 * Coordinates the four boxes of the identification tab and decides which of them are shown. The
 * taxpayer's return is the own return of the taxpayer boxes and the partner of the spouse boxes;
 * setSpouseDocument() fills in the opposite halves. Marital status and the link flag feed
 * resizeFrame(), which stores the layout and reports it through changed. Work outside the tab goes
 * through the host's callbacks, which are tested before use because they may be unset.
 */
#include "app/personal/IDDataModel.h"

#include "app/dialogs/DialogTexts.h"
#include "app/personal/PersonalKit.h"

namespace ld {

using namespace personal;

IDDataModel::IDDataModel(PersonalPickLists lists, IDDataHost host, int yearOfReturn)
    : lists_(std::move(lists)), host_(std::move(host)), tpData_(yearOfReturn), spData_(yearOfReturn) {
  tpData_.setParentController(this);
  spData_.setParentController(this);
  spData_.setSpouseData(true);
  tpStatus_.setParentController(this);
  spStatus_.setSpouseStatus(true);
  spStatus_.setParentController(this);

  // The first entry is the placeholder. Each list is tested because front() on an empty one is
  // undefined.
  if (!lists_.maritalStatus.empty()) {
    tpData_.setMaritalStatusSelectedItem(lists_.maritalStatus.front());
    spData_.setMaritalStatusSelectedItem(lists_.maritalStatus.front());
  }
  if (!lists_.provinces.empty()) {
    const auto& first = lists_.provinces.front();
    tpData_.setProvinceSelectedItem(first);
    spData_.setProvinceSelectedItem(first);
    tpStatus_.setProvinceOfReturnSelectedItem(first);
    spStatus_.setProvinceOfReturnSelectedItem(first);
    tpStatus_.setNonResiProvinceOfReturnSelectedItem(first);
    spStatus_.setNonResiProvinceOfReturnSelectedItem(first);
  }
  tpData_.setCountrySelectedItem("Canada");
  spData_.setCountrySelectedItem("Canada");
  if (!lists_.nonResidentReturnTypes.empty()) {
    tpStatus_.setNonResiReturnTypeSelectedItem(lists_.nonResidentReturnTypes.front());
    spStatus_.setNonResiReturnTypeSelectedItem(lists_.nonResidentReturnTypes.front());
  }
}

// Unbinds all four boxes while every member still exists; their own destructors then find no
// bindings left.
IDDataModel::~IDDataModel() {
  tpData_.unbindProperties(true);
  tpStatus_.unbindProperties(true);
  spData_.unbindProperties(true);
  spStatus_.unbindProperties(true);
}

void IDDataModel::initViews() {
  tpData_.setTaxDocument(doc_);
  spData_.setTaxSpouseDocument(doc_);
  tpStatus_.setTaxDocument(doc_);
  spStatus_.setTaxSpouseDocument(doc_);
  resizeFrame(enclosingWidth_);
}

// For an unlinked couple d1 is 408 and d2 is 0, so the height is 1221 and the boxes sit at 864,
// 456 and 78. For a single taxpayer it is 843, with boxes at 486 and 78. The lowest visible box
// thus keeps 78 beneath it.
IDDataLayout IDDataModel::resizeFrame(double enclosingWidth) {
  enclosingWidth_ = enclosingWidth;
  IDDataLayout l;
  l.spBoxShown = spBoxShown();
  l.spStatusShown = spStatusShown();
  const double d1 = l.spStatusShown ? 0 : 408;
  const double d2 = l.spBoxShown ? 0 : 378;
  l.width = enclosingWidth > kMinWidth ? enclosingWidth : kMinWidth;
  l.height = 1629 - d1 - d2;
  l.tpBoxY = l.height - 357;
  l.tpStatusY = l.height - 765;
  l.spBoxY = l.spBoxShown ? l.height - 1143 : 0;
  l.spStatusY = l.spStatusShown ? l.height - 1551 : 0;
  layout_ = l;
  if (changed) changed();
  return l;
}

// Codes 1 and 2 count as having a spouse, and the spouse's box then takes the same status. Any
// other code clears the spouse disability flags in the taxpayer's status box.
void IDDataModel::tpMaritalStatusChanged() {
  const auto& item = tpData_.maritalStatusSelectedItem();
  const int c = code(item);
  const bool withSpouse = c == 1 || c == 2;
  if (withSpouse) {
    spData_.setMaritalStatusSelectedItem(item);
  } else {
    tpStatus_.setSpIsDisabled(false);
    tpStatus_.setSpIsDisabledQuebec(false);
  }
  // Must be set before resizeFrame(), which derives both spouse boxes' visibility from it.
  spBoxShown_ = withSpouse;
  tpStatus_.setMarriedOrCommonlaw(withSpouse);
  resizeFrame(enclosingWidth_);
}

// The argument is ignored: a call can only create a link. A missing return, an existing link or a
// failed creation leaves everything as it was.
void IDDataModel::setLinkWithSpouse(bool) {
  if (!doc_ || isLinked() || !host_.createReturn) return;
  PersonalReturn* spouse = host_.createReturn();
  if (!spouse) return;
  if (host_.loadIdentification) host_.loadIdentification(*spouse);
  if (host_.addAndLink) host_.addAndLink(*doc_, *spouse);
  setSpouseDocument(spouse);
}

// Unlike setLinkWithSpouse, this does not test for an existing link and also loads the forms. The
// provinces are stored before either load so that the loads can find them.
void IDDataModel::createSpouseReturn(const std::string& provinceName, const std::string& nrProvinceName) {
  if (!doc_ || !host_.createReturn) return;
  if (host_.beginLoading) host_.beginLoading();
  PersonalReturn* spouse = host_.createReturn();
  if (spouse) {
    spouse->setSystemValue("ProvinceText", provinceName);
    spouse->setSystemValue("NonResiProvinceText", nrProvinceName);
    if (host_.loadIdentification) host_.loadIdentification(*spouse);
    if (host_.loadReturn) host_.loadReturn(*spouse, "");
    if (host_.addAndLink) host_.addAndLink(*doc_, *spouse);
    setSpouseDocument(spouse);
  }
  // Reached even when creation failed, so each beginLoading is matched by an endLoading.
  if (host_.endLoading) host_.endLoading();
  if (changed) changed();
}

void IDDataModel::provinceOfReturnSelected(PersonalReturn& doc, const std::string& lastProvince) {
  const bool loading = host_.isLoading && host_.isLoading();
  // Skipped during loading, when forms must not be reloaded.
  if (!loading && host_.loadReturn) host_.loadReturn(doc, lastProvince);
  if (host_.isStepsMode && host_.isStepsMode() && changed) changed();
}

void IDDataModel::setSpouseDocument(PersonalReturn* spouse) {
  spouse_ = spouse;
  // This already lays the tab out once; the call at the end repeats it after the boxes have
  // received their returns. A null spouse clears the link and hides the spouse's status box.
  setLinked(spouse != nullptr);
  tpData_.setTaxSpouseDocument(spouse);
  spData_.setTaxDocument(spouse);
  tpStatus_.setTaxSpouseDocument(spouse);
  spStatus_.setTaxDocument(spouse);
  resizeFrame(enclosingWidth_);
}

void IDDataModel::setLinked(bool b) {
  linked_ = b;
  resizeFrame(enclosingWidth_);
}

// Only boxes that are shown count, so a hidden spouse box cannot keep the identification
// incomplete.
void IDDataModel::setIDInvalidStatus() {
  if (!doc_) return;
  bool complete = tpData_.iDIsValid() && tpStatus_.idStatusIsValid();
  if (spBoxShown()) complete = complete && spData_.iDIsValid();
  if (spStatusShown()) complete = complete && spStatus_.idStatusIsValid();
  doc_->setSystemValueAndRaise("IDInvalid", complete ? "0" : "1");
}

// Asks the host about the taxpayer's return, whereas linked_ is the local flag that drives the
// layout.
bool IDDataModel::isLinked() const { return doc_ && host_.documentIsLinked && host_.documentIsLinked(*doc_); }

bool IDDataModel::isStepMode() const {
  return host_.isStepsMode && host_.isStepsMode() && doc_ && !doc_->systemText("ProvinceText").empty();
}

void IDDataModel::performNext() {
  if (isStepMode() && host_.selectStepSection) host_.selectStepSection("Identification");
}

std::string IDDataModel::icon() const {
  // In steps mode, having no return also gives "red".
  if (host_.isStepsMode && host_.isStepsMode())
    return doc_ && doc_->systemText("IDInvalid") == "0" ? "green" : "red";
  return "form";
}

std::string IDDataModel::tpBoxTitle() { return DialogTexts::text("tpBoxTitle", "ID"); }
std::string IDDataModel::spBoxTitle() { return DialogTexts::text("spBoxTitle", "ID"); }
std::string IDDataModel::tpStatusBoxTitle() { return DialogTexts::text("tpStatusBoxTitle", "ID"); }
std::string IDDataModel::spStatusBoxTitle() { return DialogTexts::text("spStatusBoxTitle", "ID"); }

}  // namespace ld
