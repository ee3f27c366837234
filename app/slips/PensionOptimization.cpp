/*
 * Lets a couple choose how much pension income one partner shares with the other, and can search
 * for the amount with the lowest total payable. The model tries a split by writing it into the
 * sharing partner's return, recomputing through a hook and reading the totals back, so the returns
 * themselves hold the trial in progress. The dialog passes slider, text and button input to the
 * model and redraws when the model calls `changed`. Accepting leaves the last written split in
 * place, while the Cancel button writes back the one read at the start. A Quebec run uses the same
 * classes with the Quebec figures.
 */
#include "app/slips/PensionOptimization.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>

#include "app/dialogs/Localization.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/Documents.h"
#include "engine/runtime/Events.h"
#include "engine/views/ViewSupport.h"
#include "foundation/Paths.h"

namespace ld {

namespace {

constexpr const char* kPage = "PSplit";
constexpr const char* kNoTransfer = "QCNoTransfer";

}  // namespace

// snprintf stops at the buffer size, so an extremely long number is cut short and cannot overrun
// it.
std::string PensionOptimizationModel::format2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

PensionOptimizationModel::PensionOptimizationModel(PensionReturn& first, PensionReturn& second, PensionHooks hooks,
                                                   bool quebec)
    : hooks_(std::move(hooks)), quebec_(quebec) {
  // The split is written to the partner who shares, whichever order the returns come in. If the
  // first does not share, the second is taken without a further test.
  const bool firstShares = first.tpSharingPension();
  tp_ = firstShares ? &first : &second;
  sp_ = firstShares ? &second : &first;
  // The starting split and the "before" figures must be read ahead of the first write: cancel()
  // goes back to that split, and the saving is measured from that total.
  electedSplitStart_ = tpElectedSplit();
  before_.tpNetIncome = format2(tpNetIncome());
  before_.spNetIncome = format2(spNetIncome());
  before_.tpTaxPayable = format2(tpPayable());
  before_.spTaxPayable = format2(spPayable());
  totalPayableBefore_ = totalPayable();
  before_.totalPayable = format2(totalPayableBefore_);
  // Trials overwrite this cell, so its first value is kept for cancelQuebec(). A missing or nil
  // cell leaves the flag false.
  if (quebec_) {
    TaxValuePtr flag = tp_->value(kPage, 0, kNoTransfer);
    qcNoTransfer_ = flag && !flag->isNil() && flag->boolValue();
  }
  optimizationMode_ = true;
  adjustUI();
}

// In a Quebec run the return's own Quebec split wins; without one, the no-transfer flag gives 0,
// and otherwise the federal split applies. With a federal split of 3000 and no Quebec value, the
// result is 3000, or 0 when the flag is set.
double PensionOptimizationModel::tpElectedSplit() {
  if (!quebec_) return tp_->electedSplit();
  if (auto q = tp_->qElectedSplit()) return *q;
  return qcNoTransfer_ ? 0 : tp_->electedSplit();
}

double PensionOptimizationModel::tpPayable() { return quebec_ ? tp_->qTotalPayable() : tp_->totalPayable(); }
double PensionOptimizationModel::spPayable() { return quebec_ ? sp_->qTotalPayable() : sp_->totalPayable(); }
double PensionOptimizationModel::tpNetIncome() { return quebec_ ? tp_->qNetIncome() : tp_->netIncome(); }
double PensionOptimizationModel::spNetIncome() { return quebec_ ? sp_->qNetIncome() : sp_->netIncome(); }

bool PensionOptimizationModel::bothInQuebec() const {
  return tp_->provinceCode() == "13" && sp_->provinceCode() == "13";
}

std::string PensionOptimizationModel::titlePensionOptimizationId() const {
  return bothInQuebec() ? "titlePensionOptimizationQuebec" : "titlePensionOptimization";
}

void PensionOptimizationModel::notify() {
  if (changed) changed();
}

void PensionOptimizationModel::writeSplit(const TaxValuePtr& v) {
  ++evaluations_;
  tp_->setValue(kPage, 0, varCellName(), v);
}

void PensionOptimizationModel::recompute() {
  if (hooks_.recompute) hooks_.recompute(*tp_);
}

void PensionOptimizationModel::announce() {
  if (hooks_.announce) hooks_.announce(*tp_, kPage, varCellName(), 0);
}

// Does nothing outside a Quebec run, so callers need not test for it. It leaves qcNoTransfer_
// alone, which keeps the starting flag at hand for cancelQuebec().
void PensionOptimizationModel::setQcNoSplit(bool flag) {
  if (quebec_) tp_->setValue(kPage, 0, kNoTransfer, TaxValue::initBool(flag));
}

void PensionOptimizationModel::cancelQuebec() {
  if (quebec_) setQcNoSplit(qcNoTransfer_);
}

// Rereads the figures from both returns, so a recalculation has to come first for them to match
// the split. The slider works in whole units: a split of 1234.56 puts it at 1234 while the text
// keeps the cents. A split above the maximum leaves the slider at the maximum. The saving turns
// negative when the total has risen.
void PensionOptimizationModel::adjustUI() {
  const double max = tp_->trMaximumSplit();
  sliderMax_ = max;
  sliderValue_ = static_cast<int>(std::trunc(max));
  const double e = tpElectedSplit();
  if (e <= max) sliderValue_ = static_cast<int>(std::trunc(e));
  amountText_ = format2(e);
  after_.tpNetIncome = format2(tpNetIncome());
  after_.spNetIncome = format2(spNetIncome());
  after_.tpTaxPayable = format2(tpPayable());
  after_.spTaxPayable = format2(spPayable());
  const double total = totalPayable();
  after_.totalPayable = format2(total);
  totalSaving_ = format2(totalPayableBefore_ - total);
  canCalculate_ = false;
  notify();
}

// Finds the split by ever finer sweeps. With a maximum of 10000, the first sweep steps by 100; if
// 4200 is best, the next runs from 4100 to 4300 by 20, and if 4240 then wins, from 4220 to 4260 by
// 4. A full recalculation runs for each trial, so the cost is about 101 for the first sweep and 11
// for a later one.
void PensionOptimizationModel::search() {
  if (progress) progress(true);
  // The total with no split is the mark to beat, so a return that gains nothing from sharing ends
  // with 0.
  writeSplit(TaxValue::initDoubleZero());
  recompute();
  double best = totalPayable();
  const double max = tp_->trMaximumSplit();
  double h = 0;
  if (max != 0) {
    double g = max / 100, lo = 0, hi = max;
    for (;;) {
      bool improved = false;
      for (double m = lo; m <= hi; m += g) {
        writeSplit(TaxValue::initDouble(Decimal::fromDouble(m)));
        setQcNoSplit(m == 0);
        recompute();
        const double t = totalPayable();
        // The comparison is strict, so a tie keeps the split found earlier. As `best` carries over
        // between sweeps, a finer sweep that finds nothing lower ends the search.
        if (t < best) {
          h = m;
          best = t;
          improved = true;
        }
      }
      if (!improved) break;
      // A best value at the top of the range keeps the old upper bound, since one more step would
      // go past the maximum.
      if (std::trunc(h) != std::trunc(hi)) hi = h + g;
      lo = h - g;
      g = (hi - lo) / 10;
      // Steps below one unit are not tried. In the example, a step of 4 leaves a range of 8 and a
      // next step of 0.8, which stops here.
      if (g < 1) break;
    }
  }
  // The returns still hold the last trial, which is where the sweep ended and not necessarily the
  // best split, so the best one is written again.
  writeSplit2(h);
  setQcNoSplit(h == 0);
  announce();
  amountText_ = format2(h);
  adjustUI();
  announce();
  if (progress) progress(false);
}

// One button serves two purposes: it searches, or it applies the amount the user has set by slider
// or text since the last run.
void PensionOptimizationModel::optimize() {
  if (optimizationMode_) {
    search();
  } else {
    const double amount = sliderValue_;
    writeSplit2(amount);
    setQcNoSplit(amount == 0);
    recompute();
    adjustUI();
    announce();
  }
  // Back to searching, so a second click after a manual calculation looks for the best split.
  optimizationMode_ = true;
  notify();
}

// A manual amount turns the button from searching to calculating. The returns are not touched
// until optimize() runs.
void PensionOptimizationModel::sliderChanged(int value) {
  canCalculate_ = true;
  sliderValue_ = value;
  amountText_ = format2(value);
  optimizationMode_ = false;
  notify();
}

bool PensionOptimizationModel::textShouldEndEditing(const std::string& text) {
  canCalculate_ = true;
  // Text that is not a number reads as 0.
  const double a = std::strtod(text.c_str(), nullptr);
  const double max = tp_->trMaximumSplit();
  // An amount in range keeps the text as typed, while the slider drops the fraction. Above the
  // range the maximum takes its place: with a maximum of 5000, 6200 becomes 5000.00.
  if (a >= 0 && a <= max) {
    sliderValue_ = static_cast<int>(std::trunc(a));
    amountText_ = text;
  } else {
    sliderValue_ = static_cast<int>(std::trunc(max));
    amountText_ = format2(max);
  }
  optimizationMode_ = false;
  notify();
  return true;
}

// Nothing is written here, because the chosen split is already in the return.
void PensionOptimizationModel::accept() { canceled_ = false; }

// Trials changed the real return, so cancelling has to undo them. The split and the Quebec flag
// both go back before the recalculation, which would otherwise run on a mix of old and new.
void PensionOptimizationModel::cancel() {
  canceled_ = true;
  writeSplit(TaxValue::initDouble(Decimal::fromDouble(electedSplitStart_)));
  cancelQuebec();
  recompute();
  announce();
}

// ---- the return document ---------------------------------------------------------------

bool DocumentPensionReturn::tpSharingPension() { return doc_.tpSharingPension(); }
double DocumentPensionReturn::electedSplit() { return doc_.electedSplit().toDouble(); }
// No value is kept apart from a value of 0, because tpElectedSplit() falls back to the flag and
// the federal split only in the first case.
std::optional<double> DocumentPensionReturn::qElectedSplit() {
  TaxValuePtr v = doc_.cellValue(kPage, "PSplit_12");
  if (!v || v->isNil()) return std::nullopt;
  return v->doubleValue().toDouble();
}
double DocumentPensionReturn::trMaximumSplit() { return doc_.trMaximumSplit().toDouble(); }
double DocumentPensionReturn::totalPayable() { return doc_.totalPayable().toDouble(); }
// A return without this cell, or with a nil one, counts as 0 payable.
double DocumentPensionReturn::qTotalPayable() {
  TaxValuePtr v = doc_.cellValue("T1_5Q", "TotalPayableQ");
  return v && !v->isNil() ? v->doubleValue().toDouble() : 0;
}
double DocumentPensionReturn::netIncome() { return doc_.netIncome().toDouble(); }
double DocumentPensionReturn::qNetIncome() {
  TaxValuePtr v = doc_.cellValue("T1_4Q", "NIQ");
  return v && !v->isNil() ? v->doubleValue().toDouble() : 0;
}
std::string DocumentPensionReturn::provinceCode() { return doc_.provinceCode(); }
std::string DocumentPensionReturn::firstName() { return doc_.firstName(); }
TaxValuePtr DocumentPensionReturn::value(const std::string& page, int instance, const std::string& cell) {
  return doc_.cellValueInCopy(page, instance, cell);
}
void DocumentPensionReturn::setValue(const std::string& page, int instance, const std::string& cell,
                                     const TaxValuePtr& v) {
  doc_.setCellValue(page, instance, cell, v);
}

// Binds the model to real documents. The hooks keep the bare `documents` pointer, so it has to
// outlive them; null is accepted, and the return then recalculates by itself. A PensionReturn of
// another class is ignored.
PensionHooks documentPensionHooks(Documents* documents) {
  PensionHooks hooks;
  hooks.recompute = [documents](PensionReturn& tp) {
    auto* r = dynamic_cast<DocumentPensionReturn*>(&tp);
    if (!r) return;
    if (documents)
      documents->forceExecution(r->document());
    else
      r->document().forceExecution();
  };
  hooks.announce = [](PensionReturn& tp, const std::string& page, const std::string& cell, int instance) {
    if (auto* r = dynamic_cast<DocumentPensionReturn*>(&tp))
      EventManager::notifyCellUpdate(r->document(), page, cell, instance);
  };
  return hooks;
}

// ---- the dialog --------------------------------------------------------------------------

namespace {

QString text(const char* id) { return TaxLocalization::textForId(id, "PensionOptimization"); }

}  // namespace

// The hooks are copied into hooks_ before the parameter is moved into the model, because
// optimizeQuebec() needs them again for its own dialog.
PensionOptimizationController::PensionOptimizationController(PensionReturn& first, PensionReturn& second,
                                                             PensionHooks hooks, bool quebec, QWidget* parent)
    : QDialog(parent), first_(&first), second_(&second), hooks_(hooks) {
  model_ = std::make_unique<PensionOptimizationModel>(first, second, std::move(hooks), quebec);
  auto* layout = new QVBoxLayout(this);
  title_ = new QLabel(this);
  layout->addWidget(title_);
  auto* splitRow = new QHBoxLayout;
  splitRow->addWidget(new QLabel(text("titleSplitAmount"), this));
  slider_ = new QSlider(Qt::Horizontal, this);
  tfSplitAmount_ = new QLineEdit(this);
  splitRow->addWidget(slider_, 1);
  splitRow->addWidget(tfSplitAmount_);
  layout->addLayout(splitRow);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(text("titleBefore"), this), 0, 1);
  grid->addWidget(new QLabel(text("titleAfter"), this), 0, 2);
  // Rows alternate between the sharing partner and the other. Labels 0 to 3 hold the figures
  // before and 5 to 8 those after, so row 2, the sharing partner's tax, uses values_[2] and
  // values_[7]. 4 and 9 are the totals and 10 is the saving; refresh() relies on this order.
  const char* rows[] = {"titleNetIncome", "titleNetIncome", "titleTaxPayable", "titleTaxPayable"};
  for (int r = 0; r < 4; ++r) {
    const bool tp = r % 2 == 0;
    const QString who = qs(tp ? model_->tpName() : model_->spName());
    grid->addWidget(new QLabel(text(rows[r]) + " " + who, this), r + 1, 0);
    grid->addWidget(values_[r] = new QLabel(this), r + 1, 1);
    grid->addWidget(values_[r + 5] = new QLabel(this), r + 1, 2);
  }
  grid->addWidget(new QLabel(text("titleTotalPayableBeforeOptimization"), this), 5, 0);
  grid->addWidget(values_[4] = new QLabel(this), 5, 1);
  grid->addWidget(new QLabel(text("titleTotalPayableAfterOptimization"), this), 6, 0);
  grid->addWidget(values_[9] = new QLabel(this), 6, 2);
  grid->addWidget(new QLabel(text("titleTotalSaving"), this), 7, 0);
  grid->addWidget(values_[10] = new QLabel(this), 7, 2);
  layout->addLayout(grid);
  progressIndicator_ = new QProgressBar(this);
  // An equal minimum and maximum of 0 makes Qt show a busy bar, which suits a search whose number
  // of sweeps is not known ahead.
  progressIndicator_->setRange(0, 0);
  progressIndicator_->hide();
  layout->addWidget(progressIndicator_);
  auto* buttons = new QHBoxLayout;
  auto* help = new QPushButton(QStringLiteral("?"), this);
  quebec_ = new QPushButton(text("titleOptimizeForQuebec"), this);
  optimize_ = new QPushButton(this);
  cancel_ = new QPushButton(text("titleCancel"), this);
  accept_ = new QPushButton(text("titleAccept"), this);
  for (QPushButton* b : {help, quebec_, optimize_, cancel_, accept_}) buttons->addWidget(b);
  layout->addLayout(buttons);
  accept_->setDefault(true);

  model_->changed = [this] { refresh(); };
  model_->progress = [this](bool running) { progressIndicator_->setVisible(running); };
  // refresh() moves the slider itself, and that fires this signal too. Without the test, a redraw
  // would count as a manual amount and switch the model out of search mode.
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    if (!refreshing_) model_->sliderChanged(v);
  });
  connect(tfSplitAmount_, &QLineEdit::editingFinished, this, [this] {
    if (!refreshing_) model_->textShouldEndEditing(ss(tfSplitAmount_->text()));
  });
  connect(optimize_, &QPushButton::clicked, this, [this] { model_->optimize(); });
  connect(accept_, &QPushButton::clicked, this, [this] {
    model_->accept();
    QDialog::accept();
  });
  // The model restores the returns before the dialog closes, so the caller finds the starting
  // split when exec() returns.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    model_->cancel();
    QDialog::reject();
  });
  connect(quebec_, &QPushButton::clicked, this, &PensionOptimizationController::optimizeQuebec);
  connect(help, &QPushButton::clicked, this, [] {
    if (auto path = pathForResource("index", "html"))
      QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path->string())));
  });
  // The model filled its figures in its constructor, before `changed` was connected, so the first
  // drawing has to be asked for here.
  refresh();
}

PensionOptimizationController::~PensionOptimizationController() = default;

void PensionOptimizationController::refresh() {
  refreshing_ = true;
  PensionOptimizationModel& m = *model_;
  setWindowTitle(TaxLocalization::textForId(m.titlePensionOptimizationId(), "PensionOptimization"));
  title_->setText(text("titleElectedSplit"));
  // The range goes first, because QSlider clamps a value to the range it has at that moment.
  slider_->setRange(0, static_cast<int>(std::trunc(m.sliderMaximum())));
  slider_->setValue(m.sliderValue());
  tfSplitAmount_->setText(qs(m.splitAmountText()));
  const std::string* texts[] = {&m.before().tpNetIncome, &m.before().spNetIncome, &m.before().tpTaxPayable,
                                &m.before().spTaxPayable, &m.before().totalPayable, &m.after().tpNetIncome,
                                &m.after().spNetIncome, &m.after().tpTaxPayable, &m.after().spTaxPayable,
                                &m.after().totalPayable, &m.totalSaving()};
  for (int i = 0; i < 11; ++i) values_[i]->setText(qs(*texts[i]));
  optimize_->setText(TaxLocalization::textForId(m.titleOptimizeId(), "PensionOptimization"));
  quebec_->setVisible(m.showQuebecButton());
  refreshing_ = false;
}

// Runs a second dialog over the same two returns with the Quebec figures; what it writes stays in
// those returns. When runQuebec is set, it receives the dialog in place of the modal loop, so that
// the caller can drive it.
void PensionOptimizationController::optimizeQuebec() {
  PensionOptimizationController quebec(*first_, *second_, hooks_, true, this);
  if (runQuebec)
    runQuebec(quebec);
  else
    quebec.exec();
  quebec.hide();
}

bool showPensionOptimization(DocumentImpl& first, DocumentImpl& second, Documents* documents, QWidget* parent) {
  // The wrappers are declared before the dialog, which keeps pointers to them, so they are
  // destroyed after it.
  DocumentPensionReturn a(first), b(second);
  PensionOptimizationController dialog(a, b, documentPensionHooks(documents), false, parent);
  dialog.exec();
  return !dialog.canceled();
}

}  // namespace ld
