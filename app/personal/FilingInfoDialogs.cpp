/*
 * Builds and runs the two dialogs that present filing information for a personal return, on a
 * common base of six text boxes, three value labels and two buttons. The wording comes from the
 * model, and is fetched again when the preferences or the values change. Setting the values also
 * decides which boxes are hidden, so it has to come before the NETFILE window is sized, and sizing
 * comes before the modal run. The NETFILE dialog reports the choice through its result code, while
 * the EFILE dialog opens the filing page and stays up.
 */
#include "app/personal/FilingInfoDialogs.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/personal/PersonalReturn.h"
#include "app/personal/PersonalTexts.h"
#include "app/personal/PersonalWidgets.h"

namespace ld {

using namespace personal;

namespace {
// Positions in boxes_, boxTexts_ and the text table in retranslate. The three must keep the same
// order, and kBoxCount must stay last because it sets their length.
enum Box { kReadyBox, kNoteBox, kLinkedBox, kQuebecBox, kPageOneBox, kPageTwoBox, kBoxCount };
}

FilingInfoDialog::FilingInfoDialog(FilingInfoKind kind, QWidget* parent) : QDialog(parent), model_(kind) {
  registerPersonalTexts();
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(7, 7, 7, 7);
  outer->setSpacing(8);
  for (int i = 0; i < kBoxCount; ++i) {
    auto* b = new QGroupBox(this);
    auto* l = new QVBoxLayout(b);
    auto* text = new QLabel(b);
    text->setWordWrap(true);
    // Plain text keeps Qt from reading a text that looks like markup as formatting.
    text->setTextFormat(Qt::PlainText);
    l->addWidget(text);
    boxes_.push_back(b);
    boxTexts_.push_back(text);
    outer->addWidget(b);
  }
  auto* values = new QGridLayout();
  // Takes the two member pointers by reference and fills them in. The object names are the same
  // words that valueLabel accepts.
  auto addValue = [&](QLabel*& caption, QLabel*& value, const char* name, int row) {
    caption = new QLabel(boxes_[kPageTwoBox]);
    value = new QLabel(boxes_[kPageTwoBox]);
    value->setObjectName(name);
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    values->addWidget(caption, row, 0);
    values->addWidget(value, row, 1);
  };
  addValue(sinTxt_, sin_, "sin", 0);
  addValue(dobTxt_, dob_, "dob", 1);
  addValue(fileTxt_, file_, "fileLocation", 2);
  // The cast holds because the loop above gave each box a QVBoxLayout; the values therefore go
  // below the text of that box.
  static_cast<QVBoxLayout*>(boxes_[kPageTwoBox]->layout())->addLayout(values);

  auto* buttons = new QHBoxLayout();
  connect_ = new QPushButton(this);
  ok_ = new QPushButton(this);
  ok_->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(connect_);
  buttons->addWidget(ok_);
  outer->addLayout(buttons);
  // The virtual call is made when the button is clicked, long after construction, so it reaches
  // the derived class's onConnect.
  QObject::connect(connect_, &QPushButton::clicked, this, [this] { onConnect(); });
  // Registered after all the widgets exist, because retranslate uses every caption and button
  // without checking for null.
  preferenceObserver_ = retranslateOnPreferenceChange(this, [this] { retranslate(); });
  retranslate();
}

// Answers null for a name it does not know.
QLabel* FilingInfoDialog::valueLabel(const std::string& which) const {
  if (which == "sin") return sin_;
  if (which == "dob") return dob_;
  if (which == "fileLocation") return file_;
  return nullptr;
}

// Linked means the stored text is exactly "1"; an empty or different text counts as not linked.
void FilingInfoDialog::setValuesOf(PersonalReturn& doc, const std::string& fileLocation, bool isMrq) {
  setValues(doc.systemText("SIN"), doc.systemText("YofB"), doc.systemText("MofB"), doc.systemText("DofB"),
            fileLocation, doc.systemText("IsLinkedReturn") == "1", isMrq);
}

void FilingInfoDialog::setValues(const std::string& sin, const std::string& yob, const std::string& mob,
                                 const std::string& dob, const std::string& fileLocation, bool isLinked, bool isMrq) {
  model_.setValues(sin, yob, mob, dob, fileLocation, isLinked, isMrq);
  // The labels show what the model holds, not the arguments. Parts 1970, 05 and 12 appear as
  // 1970/05/12, and three empty parts as "//".
  const auto& v = model_.values();
  sin_->setText(qs(v.sin));
  dob_->setText(qs(v.yob + "/" + v.mob + "/" + v.dob));
  file_->setText(qs(v.fileLocation));
  retranslate();
  showBoxes();
}

// Hides boxes explicitly, which works before the dialog is shown and lets windowDidLoad ask
// isHidden. The ready, note and page two boxes are not touched here and stay visible.
void FilingInfoDialog::showBoxes() {
  const auto& v = model_.values();
  const bool net = model_.kind() == FilingInfoKind::NetFile;
  boxes_[kLinkedBox]->setHidden(!v.isLinked);
  boxes_[kQuebecBox]->setHidden(!v.isMRQ);
  boxes_[kPageOneBox]->setHidden(!net);
}

void FilingInfoDialog::retranslate() {
  const std::pair<const char*, const char*> boxTexts[kBoxCount] = {
      {"readyToFileTxt", "readyToFileBoxTxt"},   {"pleaseNoteTxt", "pleaseNoteBoxTxt"},
      {"linkedReturnInfoTxt", nullptr},          {"mrqNetFileTxt", "mrqNetFileBoxTxt"},
      {"pageOneTxt", "pageOneBoxTxt"},           {"pageTwoTxt", "pageTwoBoxTxt"}};
  for (int i = 0; i < kBoxCount; ++i) {
    auto [title, body] = boxTexts[i];
    // The linked-return box has no body entry, so its single text goes into the label and the box
    // keeps no title.
    if (body) {
      boxes_[i]->setTitle(qs(model_.text(title)));
      boxTexts_[i]->setText(qs(model_.text(body)));
    } else {
      boxTexts_[i]->setText(qs(model_.text(title)));
    }
  }
  sinTxt_->setText(qs(model_.text("sinTxt")));
  dobTxt_->setText(qs(model_.text("dobTxt")));
  fileTxt_->setText(qs(model_.text("locationOfFileTxt")));
  connect_->setText(qs(model_.text("connectToCRATxt")));
  ok_->setText(qs(model_.text("okTxt")));
  if (model_.kind() == FilingInfoKind::Efile) setWindowTitle(qs(model_.text("pageTitle")));
}

// ---- NETFILE ----

NetFileInfoCtrl::NetFileInfoCtrl(QWidget* parent) : FilingInfoDialog(FilingInfoKind::NetFile, parent) {
  // The code is negative, so showNetOrEfileInfo answers false for it just as for a closed window.
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { done(kStopCode); });
}

void NetFileInfoCtrl::windowDidLoad() {
  std::vector<std::pair<double, bool>> heights;
  // Size hints are used because the dialog has not been shown and its boxes may not have been laid
  // out yet. The flag tells the packing which heights to leave out.
  for (auto* b : boxes_) heights.emplace_back(b->sizeHint().height(), b->isHidden());
  const QRect g = geometry();
  // Qt's y grows downward: keeping the top edge is keeping the geometry's y.
  FilingInfoPacking p = packFilingInfo(heights, {0, 0}, {0, static_cast<double>(g.height())});
  // The packing covers the boxes alone, so the button row is added here with the 8 pixels of
  // layout spacing above it.
  const int buttons = connect_->sizeHint().height() + 8;
  setGeometry(g.x(), g.y(), g.width(), static_cast<int>(p.window.height) + buttons);
}

void NetFileInfoCtrl::closeEvent(QCloseEvent* e) {
  // Closing the window ends the modal run with code 0, the same answer that reject gives for the
  // Escape key.
  e->accept();
  done(kClosedCode);
}

bool NetFileInfoCtrl::showNetOrEfileInfo(PersonalReturn& doc, const std::string& fileLocation, bool isMrq,
                                         QWidget* parent) {
  NetFileInfoCtrl dialog(parent);
  dialog.setValuesOf(doc, fileLocation, isMrq);
  dialog.windowDidLoad();
  const int code = dialog.exec();
  dialog.hide();
  // Connecting gives 1 and answers true; closing gives 0 and OK gives -1000, and both answer
  // false.
  return code > 0;
}

// ---- EFILE ----

EfileInfoCtrl::EfileInfoCtrl(QWidget* parent) : FilingInfoDialog(FilingInfoKind::Efile, parent) {
  openUrl = [](const std::string& url) { QDesktopServices::openUrl(QUrl(qs(url))); };
  QObject::connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
}

void EfileInfoCtrl::onConnect() {
  // An emptied openUrl makes the button do nothing, where calling an empty std::function would
  // throw.
  if (openUrl) openUrl(model_.filingPageUrl());
}

}  // namespace ld
