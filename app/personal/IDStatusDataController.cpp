/*
 * Shows and edits one status box, for the taxpayer or the spouse depending on the model it is
 * given. User input goes straight to the model's setters; the model answers through changed, and
 * refresh() copies its whole state back into the widgets. The refreshing_ flag keeps that copying
 * from being taken for input. Widgets are kept in maps by string key, and the same keys link the
 * constructor, refresh() and the accessors. The model needs its parent controller before this is
 * constructed, because the pick lists are read from there once.
 */
#include "app/personal/IDStatusDataController.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/personal/IDDataModel.h"
#include "app/personal/PersonalKit.h"
#include "app/personal/PersonalTexts.h"
#include "app/personal/PersonalWidgets.h"

namespace ld {

using namespace personal;

namespace {
// One check box: key serves both as the name in flags_ and as the answer given to setAnswer, while
// get reads the state back in refresh().
struct FlagRow {
  const char* key;
  const char* labelId;
  bool (IDStatusDataModel::*get)() const;
};
const FlagRow kFlags[] = {
    {"bSpNonResident", "spNonResiLabel", &IDStatusDataModel::spouseIsNonResident},
    {"bBankrupt", "bankruptDateLabel", &IDStatusDataModel::bankrupt},
    {"DiscountedReturn", "discountedReturnLabel", &IDStatusDataModel::discountedReturn},
    {"bDeceased", "deceasedDateLabel", &IDStatusDataModel::deceased},
    {"IsElectiveReturn", "electiveReturnLabel", &IDStatusDataModel::elective},
    {"bLivingAlone", "livingAloneLabel", &IDStatusDataModel::entitledTolivingAlone},
    {"bDisabled", "tpDisabledLabel", &IDStatusDataModel::tpIsDisabled},
    {"bSpDisabled", "spDisabledLabel", &IDStatusDataModel::spIsDisabled},
    {"IsDisabilityApproved", "tpApprovedLabel", &IDStatusDataModel::tpT2202Approved},
    {"IsSpDisabilityApproved", "spApprovedLabel", &IDStatusDataModel::spT2202Approved},
    {"qDisabled", "qTpDisabledLabel", &IDStatusDataModel::tpIsDisabledQuebec},
    {"qSpDisabled", "qSpDisabledLabel", &IDStatusDataModel::spIsDisabledQuebec},
};
}  // namespace

IDStatusDataController::IDStatusDataController(IDStatusDataModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  registerPersonalTexts();
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 6, 6, 6);
  grid->setVerticalSpacing(4);
  IDDataModel* p = model_.parentController();
  // Static because the combo handlers keep references to the lists after the constructor returns.
  // For the same reason the parent's lists must outlive this widget.
  static const ComboItems kNone;
  const ComboItems& provinces = p ? p->provinceItems() : kNone;
  const ComboItems& residencies = p ? p->residencyStatusItems() : kNone;
  const ComboItems& types = p ? p->nonResidentReturnTypeItems() : kNone;

  int row = 0;
  // Adds a label, a combo and an error mark in three neighbouring columns of the current row. The
  // combo is stored in rows_ under its label identifier and the label under that name plus
  // ".label", so refresh() can hide both.
  auto addCombo = [&](QComboBox*& box, const char* labelId, const char* mark, const ComboItems& items, int display,
                      int col) {
    auto* l = new QLabel(this);
    labels_.emplace_back(l, labelId);
    box = new QComboBox(this);
    fillCombo(box, items, display);
    grid->addWidget(l, row, col);
    grid->addWidget(box, row, col + 1);
    marks_[mark] = new IDErrorView(this);
    grid->addWidget(marks_[mark], row, col + 2);
    rows_[labelId] = box;
    rows_[std::string(labelId) + ".label"] = l;
  };
  addCombo(provOfReturn_, "provinceOfReturnLabel", "provOfReturn", provinces, 2, 0);
  addCombo(residency_, "resiStatusLabel", "residency", residencies, 1, 3);
  ++row;
  addCombo(nrType_, "nrRetTypeLabel", "nrType", types, 1, 0);
  addCombo(nrProvince_, "nrProvOfReturnLabel", "nrProvince", provinces, 2, 3);
  // refresh() has no check for the return type, so its mark is taken out of the map.
  marks_.erase("nrType");
  ++row;

  auto addDate = [&](const std::string& key, const char* labelId, int col) {
    auto* l = new QLabel(this);
    // A label without an identifier is not in labels_, so retranslate() does not reach it through
    // the loop. The arrival or departure label is such a case and is set through dateLabel_.
    if (labelId) labels_.emplace_back(l, labelId);
    auto* e = new QLineEdit(this);
    // Eight characters are exactly one YYYYMMDD date.
    e->setMaxLength(8);
    e->setPlaceholderText("YYYYMMDD");
    dates_[key] = e;
    grid->addWidget(l, row, col);
    grid->addWidget(e, row, col + 1);
    rows_[key] = e;
    rows_[key + ".label"] = l;
    return l;
  };
  dateLabel_ = addDate("arrivalDeparture", nullptr, 0);
  marks_["arrDepDate"] = new IDErrorView(this);
  grid->addWidget(marks_["arrDepDate"], row, 2);
  ++row;

  int col = 0;
  for (const auto& f : kFlags) {
    auto* cb = new QCheckBox(this);
    labels_.emplace_back(cb, f.labelId);
    flags_[f.key] = cb;
    grid->addWidget(cb, row, col, 1, 2);
    const std::string answer = f.key;
    // toggled also fires when refresh() calls setChecked; without the guard, showing the model's
    // state would write it back as a user's answer.
    connect(cb, &QCheckBox::toggled, this, [this, answer](bool b) {
      if (!refreshing_) model_.setAnswer(answer, b);
    });
    const std::string key = f.key;
    if (key == "bBankrupt" || key == "bDeceased") {
      addDate(key == "bBankrupt" ? "bankruptcy" : "deceased", nullptr, 3);
      const char* mark = key == "bBankrupt" ? "bankruptcyDate" : "deceasedDate";
      marks_[mark] = new IDErrorView(this);
      grid->addWidget(marks_[mark], row, 5);
      ++row;
      col = 0;
    } else if (col == 0) {
      col = 3;
    } else {
      col = 0;
      ++row;
    }
  }
  if (col != 0) ++row;
  male_ = new QRadioButton(this);
  female_ = new QRadioButton(this);
  labels_.emplace_back(male_, "maleLabel");
  labels_.emplace_back(female_, "femaleLabel");
  // The button ids 0 and 1 are the values of maleFemaleSelectedIndex, so a clicked id can go to
  // the model unchanged.
  auto* sex = new QButtonGroup(this);
  sex->addButton(male_, 0);
  sex->addButton(female_, 1);
  grid->addWidget(male_, row, 0);
  grid->addWidget(female_, row, 1);
  auto* quebecNote = new QLabel(this);
  labels_.emplace_back(quebecNote, "onlyForQuebecResLabel");
  grid->addWidget(quebecNote, row, 3, 1, 3);
  rows_["onlyForQuebecResLabel"] = quebecNote;
  connect(sex, &QButtonGroup::idClicked, this, [this](int id) {
    if (!refreshing_) model_.setMaleFemaleSelectedIndex(id);
  });

  // activated is emitted only for a user's choice, not when code changes the index, so these four
  // handlers need no refreshing_ test.
  connect(provOfReturn_, &QComboBox::activated, this,
          [this, &provinces](int i) { model_.setProvinceOfReturnSelectedItem(itemAt(provinces, i)); });
  connect(nrProvince_, &QComboBox::activated, this,
          [this, &provinces](int i) { model_.setNonResiProvinceOfReturnSelectedItem(itemAt(provinces, i)); });
  connect(residency_, &QComboBox::activated, this,
          [this, &residencies](int i) { model_.setResidencyStatusSelectedItem(itemAt(residencies, i)); });
  connect(nrType_, &QComboBox::activated, this,
          [this, &types](int i) { model_.setNonResiReturnTypeSelectedItem(itemAt(types, i)); });
  for (auto& [key, edit] : dates_) {
    const std::string k = key;
    // Plain copies are captured because the loop's own variables are gone when the handler runs.
    QLineEdit* e = edit;
    // Fires on Return or when the field loses focus, so the model receives a finished entry and
    // not every keystroke.
    connect(e, &QLineEdit::editingFinished, this, [this, k, e] {
      if (refreshing_) return;
      std::string text = ss(e->text());
      if (k == "arrivalDeparture") model_.setArrivalDepartureDate(text);
      if (k == "bankruptcy") model_.setBankruptcyDate(text);
      if (k == "deceased") model_.setDeceasedDate(text);
    });
  }
  preferenceObserver_ = retranslateOnPreferenceChange(this, [this] { retranslate(); });
  // Connected last, because refresh() dereferences map entries without null checks and needs all
  // the widgets in place.
  model_.changed = [this] { refresh(); };
  retranslate();
  refresh();
}

// The model outlives this view, so the callback holding this must be removed.
IDStatusDataController::~IDStatusDataController() { model_.changed = nullptr; }

QLineEdit* IDStatusDataController::dateField(const std::string& key) const { return widgetFor(dates_, key); }
QCheckBox* IDStatusDataController::flag(const std::string& key) const { return widgetFor(flags_, key); }
IDErrorView* IDStatusDataController::errorMark(const std::string& check) const { return widgetFor(marks_, check); }

void IDStatusDataController::refresh() {
  // A model change raised while the widgets are being filled would call back into this method; the
  // nested call returns and the outer one carries on.
  if (refreshing_) return;
  refreshing_ = true;
  if (IDDataModel* p = model_.parentController()) {
    selectItem(provOfReturn_, p->provinceItems(), model_.provinceOfReturnSelectedItem());
    selectItem(nrProvince_, p->provinceItems(), model_.nonResiProvinceOfReturnSelectedItem());
    selectItem(residency_, p->residencyStatusItems(), model_.residencyStatusSelectedItem());
    selectItem(nrType_, p->nonResidentReturnTypeItems(), model_.nonResiReturnTypeSelectedItem());
  }
  const std::pair<const char*, std::string> dates[] = {{"arrivalDeparture", model_.arrivalDepartureDate()},
                                                       {"bankruptcy", model_.bankruptcyDate()},
                                                       {"deceased", model_.deceasedDate()}};
  for (const auto& [k, v] : dates) {
    QLineEdit* e = dates_[k];
    // A field with the focus is left alone so that a refresh does not overwrite what is being
    // typed. Equal text is not set again, which keeps the cursor where it is.
    if (!e->hasFocus() && ss(e->text()) != v) e->setText(qs(v));
  }
  for (const auto& f : kFlags) flags_[f.key]->setChecked((model_.*f.get)());
  male_->setChecked(model_.maleFemaleSelectedIndex() == 0);
  female_->setChecked(model_.maleFemaleSelectedIndex() == 1);

  // What the state flags show.
  const bool nonResi = model_.provinceIsNonResi();
  // Each label is hidden together with its field. The return type depends on the province being
  // the non-resident one, the second province list on the type chosen there.
  rows_["nrRetTypeLabel"]->setVisible(nonResi);
  rows_["nrRetTypeLabel.label"]->setVisible(nonResi);
  rows_["nrProvOfReturnLabel"]->setVisible(model_.nonResiTypeIsNonResi());
  rows_["nrProvOfReturnLabel.label"]->setVisible(model_.nonResiTypeIsNonResi());
  rows_["arrivalDeparture"]->setVisible(model_.resiStatusIsImmigrantOrEmigrant());
  rows_["arrivalDeparture.label"]->setVisible(model_.resiStatusIsImmigrantOrEmigrant());
  // One field serves both dates: immigrants see the arrival label, and every other status gets the
  // departure label.
  dateLabel_->setText(idText(model_.resiStatusIsImmigrant() ? "dateOfArrLabel" : "dateOfDepLabel"));
  // Disabling leaves the text in place; it only stops editing while the matching flag is off. The
  // elective return likewise depends on the deceased flag.
  dates_["bankruptcy"]->setEnabled(model_.bankrupt());
  dates_["deceased"]->setEnabled(model_.deceased());
  flags_["IsElectiveReturn"]->setEnabled(model_.deceased());
  // The spouse's own box by definition has a partner, so only the taxpayer's box consults the
  // marital status.
  const bool spouse = model_.spouseStatus() ? true : model_.marriedOrCommonlaw();
  for (const char* k : {"bSpDisabled", "IsSpDisabilityApproved", "qSpDisabled", "bSpNonResident"})
    flags_[k]->setEnabled(spouse);
  // The two Quebec disability flags and their note appear together, and only for a Quebec province
  // of return.
  flags_["qDisabled"]->setVisible(model_.provinceIsQuebec());
  flags_["qSpDisabled"]->setVisible(model_.provinceIsQuebec());
  rows_["onlyForQuebecResLabel"]->setVisible(model_.provinceIsQuebec());

  // Each name must match a key put into marks_ by the constructor; beside it stands the model's
  // verdict for that field.
  showErrorMarks(marks_, {{"residency", model_.resiStatusIsValid()},
                          {"arrDepDate", model_.arrDepDateIsValid()},
                          {"bankruptcyDate", model_.bankruptcyDateIsValid()},
                          {"deceasedDate", model_.deceasedDateIsValid()},
                          {"nrProvince", model_.nrProvOfResiIsValid()},
                          {"provOfReturn", model_.provOfReturnIsValid()}});
  refreshing_ = false;
}

void IDStatusDataController::retranslate() {
  // The list mixes labels with check boxes and radio buttons. The casts sort them out, since
  // QLabel and QAbstractButton have no common setText.
  for (auto& [w, id] : labels_) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setText(idText(id));
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(idText(id));
  }
  // Chosen by residency status, so it cannot have one fixed identifier; refresh() makes the same
  // choice when the status changes.
  dateLabel_->setText(idText(model_.resiStatusIsImmigrant() ? "dateOfArrLabel" : "dateOfDepLabel"));
}

}  // namespace ld
