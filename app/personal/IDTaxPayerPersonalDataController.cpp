/*
 * Builds the form for one box of personal data and keeps its widgets and the model in step. Edits
 * reach the model through commit or through the pick-list and check-box handlers, and the model's
 * changed hook runs refresh, which reads values and check results back into the widgets. The
 * refreshing_ flag keeps the two directions apart, so a value put in by refresh is not taken for a
 * user's edit. The model and its parent are held by reference and pointer, so both must outlive
 * the form.
 */
#include "app/personal/IDTaxPayerPersonalDataController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/personal/IDDataModel.h"
#include "app/personal/PersonalKit.h"
#include "app/personal/PersonalTexts.h"
#include "app/personal/PersonalWidgets.h"

namespace ld {

using namespace personal;

IDTaxPayerPersonalDataController::IDTaxPayerPersonalDataController(IDTaxPayerPersonalDataModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  registerPersonalTexts();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setVerticalSpacing(4);
  int row = 0;
  // Only the spouse's box gets these two check boxes. In the taxpayer's box both pointers stay
  // null, so later code tests them before use.
  if (model_.spouseData()) {
    sameAddress_ = new QCheckBox(this);
    link_ = new QCheckBox(this);
    grid->addWidget(sameAddress_, row, 0, 1, 3);
    grid->addWidget(link_, row, 3, 1, 3);
    ++row;
    // setChecked in refresh also emits toggled, and without the guard a mere redraw would write to
    // the model.
    connect(sameAddress_, &QCheckBox::toggled, this, [this](bool b) {
      if (!refreshing_) model_.setSameAddress(b);
    });
    connect(link_, &QCheckBox::toggled, this, [this](bool b) {
      if (!refreshing_) model_.setLinkWithSpouse(b);
    });
  }
  // The grid holds two groups of three columns: label, editor and mark at 0 to 2 and at 3 to 5.
  // The right-hand field advances the row with row++.
  addField("sin", "sinLabel", row, 0);
  addField("dob", "dateOfBirthLabel", row++, 3);
  fields_["dob"]->setPlaceholderText("YYYYMMDD");
  fields_["dob"]->setMaxLength(8);
  addField("name", "nameLabel", row, 0);
  addField("surName", "surNameLabel", row++, 3);

  // Takes the member pointer by reference so it can fill it in. A null mark, as for the country,
  // means the list has no error mark.
  auto addCombo = [&](QComboBox*& box, const char* labelId, const char* mark, int r, int c) {
    auto* l = new QLabel(this);
    labels_.emplace_back(l, labelId);
    box = new QComboBox(this);
    grid->addWidget(l, r, c);
    grid->addWidget(box, r, c + 1);
    if (mark) {
      marks_[mark] = new IDErrorView(this);
      grid->addWidget(marks_[mark], r, c + 2);
    }
  };
  addCombo(marital_, "maritalStatusLabel", "maritalStatus", row++, 0);
  addField("address", "addressLabel", row, 0);
  addField("street", "stretLabel", row++, 3);
  addField("aptNumber", "aptNoLabel", row, 0);
  addField("boxNumber", "boxNoLabel", row++, 3);
  addField("rrNumber", "rrNoLabel", row, 0);
  addField("city", "cityLabel", row++, 3);
  addCombo(province_, "provinceLabel", "province", row, 0);
  addField("postalCode", "postalCodeLabel", row++, 3);
  addCombo(country_, "countryLabel", nullptr, row, 0);
  addField("careof", "careOfLabel", row++, 3);
  addField("email", "emailLabel", row, 0);
  addField("phone", "phoneLabel", row++, 3);
  addField("workPhone", "workPhoneLabel", row, 0);
  addField("extension", "extensionLabel", row++, 3);

  if (IDDataModel* parentModel = model_.parentController()) {
    fillCombo(marital_, parentModel->maritalStatusItems(), 1);
    fillCombo(province_, parentModel->provinceItems(), 2);
    fillCombo(country_, parentModel->countryItems(), 2);
    // activated fires only for a user's choice, not for a selection made in code, so the three
    // lists need no refreshing_ guard.
    connect(marital_, &QComboBox::activated, this, [this, parentModel](int i) {
      model_.setMaritalStatusSelectedItem(itemAt(parentModel->maritalStatusItems(), i));
      refresh();  // a refused change puts the old status back
    });
    connect(province_, &QComboBox::activated, this, [this, parentModel](int i) {
      model_.setProvinceSelectedItem(itemAt(parentModel->provinceItems(), i));
    });
    connect(country_, &QComboBox::activated, this, [this, parentModel](int i) {
      // The model keeps the country as its Col3 name, while province and marital status are kept
      // as items.
      model_.setCountrySelectedItem(column(itemAt(parentModel->countryItems(), i), Col3));
    });
  }
  preferenceObserver_ = retranslateOnPreferenceChange(this, [this] { retranslate(); });
  // Installed after the widgets exist, because refresh uses them without testing for null, apart
  // from the check boxes.
  model_.changed = [this] { refresh(); };
  retranslate();
  refresh();
}

// The hook captures this form, so it must be cleared before the model can outlive it.
IDTaxPayerPersonalDataController::~IDTaxPayerPersonalDataController() { model_.changed = nullptr; }

// Needs the grid to be installed on the widget already, since it takes it from layout().
QLineEdit* IDTaxPayerPersonalDataController::addField(const std::string& key, const char* labelId, int row, int col) {
  auto* grid = static_cast<QGridLayout*>(layout());
  auto* l = new QLabel(this);
  labels_.emplace_back(l, labelId);
  auto* edit = new QLineEdit(this);
  edit->setObjectName(qs(key));
  grid->addWidget(l, row, col);
  grid->addWidget(edit, row, col + 1);
  // Only these keys get a mark here; addCombo makes those for marital status and province.
  static const char* const kChecked[] = {"sin", "name", "surName", "dob", "street", "city", "postalCode"};
  for (const char* k : kChecked)
    if (key == k) {
      marks_[key] = new IDErrorView(this);
      grid->addWidget(marks_[key], row, col + 2);
    }
  fields_[key] = edit;
  // The key is captured by value because the reference passed in ends with the call.
  connect(edit, &QLineEdit::editingFinished, this, [this, key] { commit(key); });
  return edit;
}

// The date goes through its own setter, as setValueForKey knows no "dob" key. The refresh
// afterwards shows the text as the model cleaned it.
void IDTaxPayerPersonalDataController::commit(const std::string& key) {
  if (refreshing_) return;
  std::string text = ss(fields_[key]->text());
  if (key == "dob")
    model_.setDateOfBirth(text);
  else
    model_.setValueForKey(key, text);
  refresh();
}

QLineEdit* IDTaxPayerPersonalDataController::field(const std::string& key) const { return widgetFor(fields_, key); }

IDErrorView* IDTaxPayerPersonalDataController::errorMark(const std::string& check) const {
  return widgetFor(marks_, check);
}

// Returns at once when called again from inside itself, so a notification during a redraw cannot
// start a nested one.
void IDTaxPayerPersonalDataController::refresh() {
  if (refreshing_) return;
  refreshing_ = true;
  for (auto& [key, edit] : fields_) {
    std::string v = key == "dob" ? model_.dateOfBirth() : model_.valueForKey(key);
    // The field with the keyboard focus is left alone, so an update from elsewhere does not
    // overwrite text being typed.
    if (ss(edit->text()) != v && !edit->hasFocus()) edit->setText(qs(v));
  }
  if (IDDataModel* p = model_.parentController()) {
    selectItem(marital_, p->maritalStatusItems(), model_.maritalStatusSelectedItem());
    selectItem(province_, p->provinceItems(), model_.provinceSelectedItem());
    selectItem(country_, p->countryItems(), itemFrom(p->countryItems(), Col3, model_.countrySelectedItem()));
  }
  if (sameAddress_) sameAddress_->setChecked(model_.sameAddress());
  if (link_) {
    // A linked pair shows the box checked; the link is undone from the return view.
    const bool linked = model_.parentController() && model_.parentController()->isLinked();
    link_->setChecked(model_.linkWithSpouse() || linked);
    link_->setEnabled(!linked);
  }
  showErrorMarks(marks_, {{"sin", model_.sinIsValid()},
                          {"name", model_.nameIsValid()},
                          {"surName", model_.surNameIsValid()},
                          {"maritalStatus", model_.maritalStatusIsValid()},
                          {"dob", model_.dobIsValid()},
                          {"street", model_.streetRROrBoxIsValidForProf()},
                          {"city", model_.cityIsValid()},
                          {"postalCode", model_.postalCodeIsValid()},
                          {"province", model_.provinceIsValid()}});
  // The reason for a bad number can change with each check, so the tooltip is read again here.
  if (auto* m = errorMark("sin")) m->setToolTip(qs(model_.sinErrorTooltip()));
  refreshing_ = false;
}

// Labels are kept with their text ids, so a language change only needs a new lookup and the
// widgets stay as they are.
void IDTaxPayerPersonalDataController::retranslate() {
  for (auto& [l, id] : labels_) l->setText(idText(id));
  if (sameAddress_) sameAddress_->setText(idText("sameAddressCheckLabel"));
  if (link_) link_->setText(idText("linkWithSpouseCheckLabel"));
  if (auto* m = errorMark("sin")) m->setToolTip(qs(model_.sinErrorTooltip()));
}

}  // namespace ld
