/*
 * Builds the Qt form of the identification tab over a model it owns. Each box view works directly
 * on its own part of the model, while this widget handles only titles, buttons and placement.
 * Layout flows one way: resizeFrame() passes a width to the model, the model computes the layout
 * and calls changed, and place() applies it.
 */
#include "app/personal/IDDataController.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/personal/IDStatusDataController.h"
#include "app/personal/IDTaxPayerPersonalDataController.h"
#include "app/personal/PersonalTexts.h"
#include "app/personal/PersonalWidgets.h"
#include "engine/elements/ComboManager.h"
#include "engine/runtime/ServiceContainer.h"
#include "options/OptionsMgr.h"

namespace ld {

using namespace personal;

namespace {
// Heights of the boxes in the tab's frame (the spouse's personal box holds its two check boxes).
constexpr int kPersonalBoxHeight = 343;
constexpr int kSpousePersonalBoxHeight = 378;
constexpr int kStatusBoxHeight = 400;

// The parent owns the group box, and the layout makes the content a child of it, so deleting the
// box also deletes the view inside.
QGroupBox* box(QWidget* parent, QWidget* content) {
  auto* b = new QGroupBox(parent);
  auto* l = new QVBoxLayout(b);
  l->setContentsMargins(4, 4, 4, 4);
  l->addWidget(content);
  return b;
}
}  // namespace

IDDataController::IDDataController(PersonalPickLists lists, IDDataHost host, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<IDDataModel>(std::move(lists), std::move(host), OptionsMgr::yor())) {
  registerPersonalTexts();
  tpData_ = new IDTaxPayerPersonalDataController(model_->tpDataController());
  spData_ = new IDTaxPayerPersonalDataController(model_->spDataController());
  tpStatus_ = new IDStatusDataController(model_->tpStatusController());
  spStatus_ = new IDStatusDataController(model_->spStatusController());
  tpBox_ = box(this, tpData_);
  spBox_ = box(this, spData_);
  tpStatusBox_ = box(this, tpStatus_);
  spStatusBox_ = box(this, spStatus_);
  createSpouse_ = new QPushButton(this);
  next_ = new QPushButton(QStringLiteral("\u2192"), this);
  connect(createSpouse_, &QPushButton::clicked, this, [this] { model_->setLinkWithSpouse(true); });
  connect(next_, &QPushButton::clicked, this, [this] { model_->performNext(); });
  setFocusProxy(tpData_->field("sin"));  // the taxpayer's SIN takes the first focus
  // Installed once the boxes and buttons exist, since place() uses them without null checks.
  model_->changed = [this] { place(); };
  preferenceObserver_ = retranslateOnPreferenceChange(this, [this] { retranslate(); });
  retranslate();
  place();
}

IDDataController::~IDDataController() {
  // Cleared first so that no model change can call place() on boxes already deleted. The explicit
  // deletes are needed because QWidget removes remaining children only after the members, model_
  // included, are destroyed.
  model_->changed = nullptr;
  // The box views refer to the model: they go first.
  delete tpBox_;
  delete spBox_;
  delete tpStatusBox_;
  delete spStatusBox_;
}

// The model must hold the return before initViews() hands it to the boxes. The final resizeFrame()
// replaces the remembered width with the parent's current one.
void IDDataController::setTaxDocument(PersonalReturn* doc) {
  model_->setTaxDocument(doc);
  model_->initViews();
  resizeFrame();
}

void IDDataController::resizeFrame() {
  // Without a parent the width is 0, which the model raises to its minimum of 914.
  model_->resizeFrame(parentWidget() ? parentWidget()->width() : 0);
}

// Puts the boxes where the model's layout has them (its y grows upward from the bottom).
void IDDataController::place() {
  const IDDataLayout& l = model_->layout();
  const int w = static_cast<int>(l.width), h = static_cast<int>(l.height);
  auto put = [&](QGroupBox* b, double y, int height, bool shown) {
    b->setVisible(shown);
    // Turns the model's upward y into Qt's downward one. For the first box y is h - 357 and the
    // height 343, so its top lands at h - (h - 357) - 343 = 14. The box heights here must agree
    // with the offsets in IDDataModel::resizeFrame.
    if (shown) b->setGeometry(7, h - static_cast<int>(y) - height, w - 14, height);
  };
  put(tpBox_, l.tpBoxY, kPersonalBoxHeight, true);
  put(tpStatusBox_, l.tpStatusY, kStatusBoxHeight, true);
  put(spBox_, l.spBoxY, kSpousePersonalBoxHeight, l.spBoxShown);
  put(spStatusBox_, l.spStatusY, kStatusBoxHeight, l.spStatusShown);
  // Offered only while there is a spouse box and the host reports no linked return.
  createSpouse_->setVisible(l.spBoxShown && !model_->isLinked());
  createSpouse_->setGeometry(w - 240, h - 32, 200, 26);
  next_->setVisible(model_->isStepMode());
  next_->setGeometry(w - 36, h - 32, 28, 26);
  setFixedSize(w, h);
}

void IDDataController::retranslate() {
  tpBox_->setTitle(qs(IDDataModel::tpBoxTitle()));
  spBox_->setTitle(qs(IDDataModel::spBoxTitle()));
  tpStatusBox_->setTitle(qs(IDDataModel::tpStatusBoxTitle()));
  spStatusBox_->setTitle(qs(IDDataModel::spStatusBoxTitle()));
  createSpouse_->setText(idText("createSpouseReturn"));
}

}  // namespace ld
