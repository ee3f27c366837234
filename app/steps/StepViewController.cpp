/*
 * Lays out one section of the interview and answers its buttons. A step document enters through
 * setCurrentStepDocument(), which builds its view; updateViewLayout() then computes the frames and
 * place() turns them into widget geometry. The frame members are shared state:
 * validateCurrentStep() edits them too, to make room for a message, and must call place() for the
 * change to show. Moves and commands go out through the host, which may be null, and iconChanged()
 * tells the tab's holder to ask for icon() again.
 */
#include "app/steps/StepViewController.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/dialogs/Localization.h"
#include "app/steps/StepDiagViewController.h"
#include "app/steps/StepHeaderLayer.h"
#include "app/steps/StepView.h"
#include "app/steps/StepWidgets.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/runtime/Events.h"
#include "engine/steps/StepDocument.h"
#include "engine/steps/StepPages.h"
#include "engine/steps/StepTypes.h"
#include "engine/views/PageView.h"
#include "foundation/Paths.h"
#include "options/OptionsMgr.h"

namespace ld {

namespace {

constexpr double kHeaderHeight = 81;
constexpr double kButtonWidth = 64, kButtonHeight = 32;

// Turns a bottom-left frame into widget coordinates. In the constructor's 481-high container the
// header (y 400, height 81) lands at 0, the body (y 80, height 320) at 81 and the footer (y 0,
// height 80) at 401. The parent height must belong to the widget's real parent: the container for
// those three, the footer for the buttons and the message box.
QRect flipped(const QRectF& r, double parentHeight) {
  return QRectF(r.x(), parentHeight - r.y() - r.height(), r.width(), r.height()).toRect();
}

// Moves a shown widget over a quarter second; a hidden one (or one not on screen) at once.
void animateTo(QWidget* w, const QRect& target) {
  if (!w->isVisible() || w->geometry() == target) {
    w->setGeometry(target);
    return;
  }
  // With no start value set, the animation begins at the widget's current geometry. The widget is
  // its parent, so destroying the widget mid-move also destroys the animation.
  auto* a = new QPropertyAnimation(w, "geometry", w);
  a->setDuration(250);
  a->setEndValue(target);
  a->start(QAbstractAnimation::DeleteWhenStopped);
}

QIcon loadIcon(const char* name) {
  const auto path = resourceFolder() / (std::string(name) + ".tif");
  QPixmap pixmap(QString::fromStdString(path.string()));
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

// Trailing line breaks are dropped so that blank lines do not add to the height
// validateCurrentStep() measures for the message box.
QString messageText(const std::string& messages) {
  QString text = QString::fromStdString(messages);
  while (text.endsWith('\n')) text.chop(1);
  return text;
}

}  // namespace

StepViewController::StepViewController(const std::string& sectionName, StepSectionHost* host, QWidget* parent)
    : QWidget(parent), sectionName_(sectionName), host_(host) {
  setObjectName(QString::fromStdString(sectionName));
  scrollView_ = new QScrollArea(this);
  scrollView_->setWidgetResizable(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollView_);
  // Created without a parent because setWidget() hands it to the scroll area. The area is not
  // resizable, so it will not size the container itself; place() has to.
  container_ = new StepBackgroundImageView;
  scrollView_->setWidget(container_);
  bodyView_ = new StepBackgroundImageView(container_);
  footerView_ = new StepBackgroundImageView(container_);
  headerLayer_ = new StepHeaderLayer(container_);

  // Starting frames, used until a step arrives. The next button starts at 640 - 84 = 556, which
  // leaves 20 to the right of its 64 width, the same margin the previous button has on the left.
  const double w = 640, body = 320, footer = 80;
  containerFrame_ = QRectF(0, 0, w, kHeaderHeight + body + footer);
  headerFrame_ = QRectF(0, body + footer, w, kHeaderHeight);
  bodyFrame_ = QRectF(0, footer, w, body);
  footerFrame_ = QRectF(0, 0, w, footer);
  const double k = footer - 72;
  previousFrame_ = QRectF(20, k, kButtonWidth, kButtonHeight);
  nextFrame_ = QRectF(w - 84, k, kButtonWidth, kButtonHeight);
  printFrame_ = QRectF(220, k, 90, kButtonHeight);
  fileFrame_ = QRectF(320, k, 90, kButtonHeight);
  mrqFrame_ = QRectF(420, k, 90, kButtonHeight);

  previousButton_ = new StepButton(QStringLiteral("<"), footerView_);
  nextButton_ = new StepButton(QStringLiteral(">"), footerView_);
  btnPrint_ = new StepButton(TaxLocalization::textForId("titlePrint", "ID"), footerView_);
  btnFile_ = new StepButton(TaxLocalization::textForId("titleFile", "ID"), footerView_);
  btnMrq_ = new StepButton(QStringLiteral("MRQ"), footerView_);
  connect(previousButton_, &QPushButton::clicked, this, &StepViewController::performPrevious);
  connect(nextButton_, &QPushButton::clicked, this, &StepViewController::performNext);
  connect(btnPrint_, &QPushButton::clicked, this, &StepViewController::performPrint);
  connect(btnFile_, &QPushButton::clicked, this, &StepViewController::performFile);
  connect(btnMrq_, &QPushButton::clicked, this, &StepViewController::mrq);
  btnPrint_->hide();
  btnFile_->hide();
  btnMrq_->hide();

  headerLayer_->setupSublayers(headerFrame_, host_ ? host_->taxDocument() : nullptr);
  container_->setShowImage(true);
  footerView_->setShowImage(true);
  bodyView_->setShowImage(false);
  languageChanged();
  preferenceObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                                       [this](const Notification&) { languageChanged(); });
  place();
}

StepViewController::~StepViewController() = default;

QString StepViewController::titleTooltipPrevious() { return TaxLocalization::textForId("titleTooltipPrevious", "ID"); }
QString StepViewController::titleTooltipNext() { return TaxLocalization::textForId("titleTooltipNext", "ID"); }
QString StepViewController::titleTooltipPrint() { return TaxLocalization::textForId("titleTooltipPrint", "ID"); }
QString StepViewController::titleTooltipMrq() { return TaxLocalization::textForId("titleTooltipMrq", "ID"); }
QString StepViewController::titleTooltipNetfile() {
  return TaxLocalization::textForId(OptionsMgr::isNetFile() ? "titleTooltipNetfile" : "titleTooltipEfile", "ID");
}

void StepViewController::languageChanged() {
  previousButton_->setToolTip(titleTooltipPrevious());
  nextButton_->setToolTip(titleTooltipNext());
  btnPrint_->setToolTip(titleTooltipPrint());
  btnMrq_->setToolTip(titleTooltipMrq());
  btnFile_->setToolTip(titleTooltipNetfile());
  if (currentStep_) updateHeaderLayer();
}

const QIcon& StepViewController::red() {
  static const QIcon icon = loadIcon("steptabiconred");
  return icon;
}
const QIcon& StepViewController::green() {
  static const QIcon icon = loadIcon("steptabicongreen");
  return icon;
}
const QIcon& StepViewController::gray() {
  static const QIcon icon = loadIcon("steptabicongray");
  return icon;
}

QIcon StepViewController::icon() const {
  if (currentStep_) return green();
  StepDocumentImpl* steps = host_ ? host_->stepDocument() : nullptr;
  return steps && steps->isStepAvailable(sectionName_) ? green() : gray();
}

// Reports whether there is a view to show, asking the step document for one if needed.
// currentStep_ is read straight after showStep(), so the new step has to come back through
// setCurrentStepDocument() during that call to count.
bool StepViewController::stepViewAvailable() {
  if (currentStep_) return true;
  StepDocumentImpl* steps = host_ ? host_->stepDocument() : nullptr;
  // The first section builds its start step when first shown.
  if (steps && (steps->isStepAvailable(sectionName_) || sectionName_ == steps::StartSection))
    steps->showStep(sectionName_);
  return currentStep_ != nullptr;
}

// Shared by the height measurement in validateCurrentStep() and by the message label. The two must
// use the same font, or the box would not match its wrapped text.
QFont StepViewController::textAttributes() {
  QFont f;
  f.setPointSizeF(18);
  return f;
}

// The factor is added to the value, not multiplied: 1.0 with a factor of 0.25 gives 1.25. A null
// view gets the value back unchanged.
float StepViewController::scaleForView(float value, const StepView* view) {
  // A drawn step page scales with the steps; a hosted controller's view does not.
  return view && !view->slipsController() ? value + PageView::stepScaleFactor() : value;
}

QSizeF StepViewController::visibleSize() const {
  if (visibleOverride_.isValid()) return visibleOverride_;
  return QSizeF(scrollView_->viewport()->size());
}

// Replaces the section's view. The view is owned here and deleted, while the document is only
// pointed to and never deleted. A null step removes the view and leaves the frames as they were,
// but still signals the icon change, since icon() depends on currentStep_.
void StepViewController::setCurrentStepDocument(TaxStepDocument* step) {
  currentStepDocument_ = step;
  if (!step) {
    delete currentStep_;
    currentStep_ = nullptr;
    Q_EMIT iconChanged();
    return;
  }
  StepView* view = nullptr;
  const StepCommands commands = host_ ? host_->commands() : StepCommands{};
  // The enabled state is fixed when the step is set, while the click handlers fetch the commands
  // from the host again.
  btnPrint_->setEnabled(static_cast<bool>(commands.print));
  btnFile_->setEnabled(static_cast<bool>(commands.file));
  btnMrq_->setEnabled(static_cast<bool>(commands.mrq));
  if (step->name() == "FilePrint") {
    DocumentImpl* doc = host_ ? host_->taxDocument() : nullptr;
    const QSizeF size(step->view().width, step->view().height);
    view = new StepView(size, QStringLiteral("Review Diagnostics"), QStringLiteral("Review Diagnostics"));
    auto* diag = new StepDiagViewController(host_ ? host_->makeDiagnosticsPane(nullptr) : nullptr);
    diag->setTaxDocument(doc);
    view->setSlipsController(diag);
    btnPrint_->show();
    btnFile_->show();
    nextButton_->hide();
    btnMrq_->setVisible(doc && doc->provinceCode() == "13");
    if (host_) host_->showFirstErrorPage(diag->diagsViewManager());
  } else {
    view = new StepView(step);
    btnPrint_->hide();
    btnFile_->hide();
    btnMrq_->hide();
    nextButton_->show();
  }
  if (!view->slipsController()) view->setScale(scaleForView(1.0f, view));
  delete currentStep_;
  currentStep_ = view;
  // The view was built without a parent. Qt leaves a reparented widget hidden, so show() is needed
  // even when the body is already on screen.
  view->setParent(bodyView_);
  view->show();
  updateViewLayout();
}

// Computes all frames for the current step from the visible size, working from the body height
// outwards, then places them. It also resets what a failed validation changed: the footer height,
// the button positions and the message box.
void StepViewController::updateViewLayout() {
  StepView* v = currentStep_;
  if (!v) {
    Q_EMIT iconChanged();
    return;
  }
  v->updateView();
  const QSizeF visible = visibleSize();
  const double w0 = visible.width(), h0 = visible.height();
  double w = v->width();
  // Starts from the view's present width, which place() set on the previous pass, so a narrower
  // viewport does not shrink the body. An 800-wide view in a 1000-wide viewport becomes 980, and a
  // second pass gives 980 again.
  if (w0 > w) w = w0 - 20;
  const bool slips = v->slipsController() != nullptr;
  const double s = slips ? 1.0 : scaleForView(1.0f, v);
  double cw = v->contentSize().width();
  const double ch = v->contentSize().height();
  double b, width;
  if (slips) {
    // 161 is the header's 81 plus the minimum footer of 80, so a hosted view takes the height
    // between them and the footer below comes out at exactly 80.
    b = h0 - 161;
    width = w;
    v->resize(qRound(width), qRound(b));
    v->adjustSlipControlSize(QSizeF(width, b));
    cw = width / s;
  } else {
    b = std::round(ch * s);
    width = std::max(w, std::round(cw * s));
  }
  container_->setBackColor(v->backColor());
  // The footer takes the height left over, but at least 80. With 700 visible and a body of 500 it
  // gets 119 and the container fits exactly; with a body of 800 it gets 80 and the container grows
  // to 961, which scrolls.
  const double f = std::max(80.0, h0 - (kHeaderHeight + b));
  containerFrame_ = QRectF(0, 0, width, kHeaderHeight + b + f);
  headerFrame_ = QRectF(0, b + f, headerFrame_.width(), kHeaderHeight);
  const double y = headerFrame_.y();
  bodyFrame_ = QRectF(0, y - b, width, b);
  v->setParentHeight(static_cast<float>(b + f));
  footerView_->setParentHeight(static_cast<float>(b + f));
  footerView_->setBackColor(v->backColor());
  footerFrame_ = QRectF(0, y - b - f, width, f);
  updateHeaderLayer();
  const double k = f - 72;
  // The next button is aligned to the scaled content's right edge, not to the body's, which may be
  // wider. A content width of 50 or less gives no useful edge, so the button keeps its x.
  nextFrame_.moveTo(cw > 50 ? cw * s - 84 : nextFrame_.x(), k);
  previousFrame_.moveTo(previousFrame_.x(), k);
  // Lets resizeEvent() repeat the layout from now on; before the first pass a resize is ignored.
  laidOut_ = true;
  removeMessage();
  place();
  Q_EMIT iconChanged();
  headerLayer_->updateSummary();
}

void StepViewController::updateHeaderLayer(const QRectF&) {
  if (!currentStep_) return;
  QString title = OptionsMgr::isEnglish() ? currentStep_->title() : currentStep_->frTitle();
  if (TaxStepDocument* step = currentStep_->elementDoc())
    title = QString::fromStdString(step->title(title.toStdString()));
  headerLayer_->setHeaderTitle(title);
}

// Tests isHidden(), not isVisible(), so a message still counts as shown while the section's tab is
// not the one on screen.
bool StepViewController::messageShown() const { return messageLayer_ && !messageLayer_->isHidden(); }

void StepViewController::removeMessage() {
  if (messageLayer_) messageLayer_->hide();
}

// Asks the document to validate itself and shows its messages above the buttons on failure.
// Without a document the step counts as valid. performNext() relies on the result to decide
// whether to move on.
bool StepViewController::validateCurrentStep() {
  std::string messages;
  const bool valid = currentStepDocument_ ? currentStepDocument_->validateStepData(messages) : true;
  double f = footerFrame_.height();
  if (valid) {
    // The footer keeps any height an earlier message gave it until the next updateViewLayout().
    // Measuring from its current height puts the buttons 40 below its top edge: f - (f - 72) - 32.
    const double k = f - 72;
    nextFrame_.moveTo(nextFrame_.x(), k);
    previousFrame_.moveTo(previousFrame_.x(), k);
    removeMessage();
    place();
    return true;
  }
  const QString text = messageText(messages);
  const QRectF p = previousFrame_, n = nextFrame_;
  // The box spans from the middle of one button to the middle of the other. With the starting
  // frames that is 52 to 588, a width of 536.
  const double left = p.x() + p.width() / 2;
  const double width = (n.x() + n.width() / 2) - left;
  // The huge height leaves the width as the only limit, so the result is the full height of the
  // wrapped text.
  const double h = std::ceil(
      QFontMetricsF(textAttributes())
          .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignHCenter, text)
          .height());
  const double needed = 16 + h + 10 + n.height() + 8;
  // A footer that is too low grows, and the body and header move up by the same amount with their
  // heights unchanged. With a body of 320 and 140 needed, the body starts at 140, the header at
  // 460, and the container becomes 541 high.
  if (needed > f) {
    const double body = bodyFrame_.height();
    containerFrame_.setSize(QSizeF(containerFrame_.width(), headerFrame_.height() + body + needed));
    footerView_->setParentHeight(static_cast<float>(body + needed));
    if (currentStep_) currentStep_->setParentHeight(static_cast<float>(body + needed));
    footerFrame_ = QRectF(0, 0, containerFrame_.width(), needed);
    bodyFrame_.moveTo(0, needed);
    headerFrame_.moveTo(0, body + needed);
    f = needed;
  }
  if (!messageLayer_) {
    messageLayer_ = new QLabel(footerView_);
    messageLayer_->setWordWrap(true);
    messageLayer_->setAlignment(Qt::AlignCenter);
    messageLayer_->setFont(textAttributes());
    messageLayer_->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgba(255, 255, 153, 204); border-radius: 10px; color: rgb(102, 0, 0); }"));
  }
  // Measured down from the footer's top, using the height as just enlarged; after flipping, the
  // box starts 16 below that edge.
  messageFrame_ = QRectF(left, f - h - 16, width, h);
  nextFrame_.moveTo(nextFrame_.x(), f - (h + 82));
  previousFrame_.moveTo(previousFrame_.x(), f - (h + 82));
  messageLayer_->setText(text);
  messageLayer_->show();
  messageLayer_->raise();
  place();
  return false;
}

// Applies the stored frames to the widgets and computes no layout of its own, so every change to a
// frame needs a call to it. The footer and the two move buttons may glide to their places; the
// rest jump.
void StepViewController::place() {
  const double hc = containerFrame_.height(), f = footerFrame_.height();
  container_->resize(containerFrame_.size().toSize());
  headerLayer_->setGeometry(flipped(headerFrame_, hc));
  bodyView_->setGeometry(flipped(bodyFrame_, hc));
  animateTo(footerView_, flipped(footerFrame_, hc));
  if (currentStep_) currentStep_->setGeometry(0, 0, qRound(bodyFrame_.width()), qRound(bodyFrame_.height()));
  animateTo(nextButton_, flipped(nextFrame_, f));
  animateTo(previousButton_, flipped(previousFrame_, f));
  // For these three buttons only x and size come from the stored frames; y follows the footer's
  // current height.
  const double k = footerFrame_.height() - 72;
  btnPrint_->setGeometry(flipped(QRectF(printFrame_.x(), k, printFrame_.width(), printFrame_.height()), f));
  btnFile_->setGeometry(flipped(QRectF(fileFrame_.x(), k, fileFrame_.width(), fileFrame_.height()), f));
  btnMrq_->setGeometry(flipped(QRectF(mrqFrame_.x(), k, mrqFrame_.width(), mrqFrame_.height()), f));
  if (messageLayer_) messageLayer_->setGeometry(flipped(messageFrame_, f));
}

void StepViewController::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (currentStep_ && laidOut_) updateViewLayout();
}

// Validation comes first in the condition, so its message appears even without a host. Going back
// does not validate.
void StepViewController::performNext() {
  if (validateCurrentStep() && host_) host_->moveNext(sectionName_);
}

void StepViewController::performPrevious() {
  if (!host_) return;
  if (currentStepDocument_ && currentStepDocument_->name() == steps::StartStep)
    host_->selectStepSection("ID");
  else
    host_->movePrevious(sectionName_);
}

void StepViewController::runCommand(const std::function<void(QWidget*, DocumentImpl&)>& command) {
  DocumentImpl* doc = host_ ? host_->taxDocument() : nullptr;
  if (command && doc) command(window(), *doc);
}

void StepViewController::performPrint() { runCommand(host_ ? host_->commands().print : nullptr); }
void StepViewController::performFile() { runCommand(host_ ? host_->commands().file : nullptr); }
void StepViewController::mrq() { runCommand(host_ ? host_->commands().mrq : nullptr); }

}  // namespace ld
