/*
 * Shows one copy of a form page in a modal-style dialog and allows OK only while the return has no
 * errors. The constructor builds a page view for this window and registers an observer; each
 * update event of the same return then leads to updateYourSelf(), which recalculates, sets the OK
 * button and redraws. The outcome is kept in value_, and the destructor undoes the registration
 * and the view, so the return must outlive the window.
 */
#include "app/dialogs/PageViewerWindowController.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/dialogs/DialogTexts.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/Events.h"
#include "engine/views/PageView.h"
#include "engine/views/ViewSupport.h"

namespace ld {

namespace {

// Passes on events of the viewed return and ignores those of others. The QPointer becomes null
// when the window is destroyed, and it is tested before doc_ is touched.
class ViewerObserver : public EventObserver {
public:
  ViewerObserver(PageViewerWindowController* c, DocumentImpl& doc) : c_(c), doc_(doc) {}
  void updateYourSelf(ScriptDocument& doc) override {
    if (c_ && &doc == &doc_.scriptDocument()) c_->updateYourSelf();
  }
  QPointer<PageViewerWindowController> c_;
  DocumentImpl& doc_;
};

}  // namespace

PageViewerWindowController::PageViewerWindowController(DocumentImpl& doc, const std::string& pageName, int instance,
                                                       FormDocElement* form, double zoom, QWidget* parent)
    : QDialog(parent), doc_(doc), pageName_(pageName), inst_(instance), form_(form) {
  setObjectName("PageViewerWindow");
  setWindowTitle(qs(pageName));
  auto* layout = new QVBoxLayout(this);
  scrollView_ = new QScrollArea(this);
  scrollView_->setObjectName("scrollView");
  // The page keeps the size worked out for its zoom and is scrolled, instead of being stretched to
  // the window.
  scrollView_->setWidgetResizable(false);
  layout->addWidget(scrollView_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { ok(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { cancel(); });
  // OK starts disabled and stays so until an update finds no errors or setAllowOk(true) is called.
  setAllowOk(false);

  // The page view of the page's copy, built for this window alone.
  PageDocument* page = form_ ? form_->findElementInstance(pageName_, inst_) : nullptr;
  // Without a form or a matching page copy there is no view: the scroll area stays empty and
  // pageView_ needs a null test before use.
  std::shared_ptr<PageViewSpec> spec = page ? GenHelper::shared().buildPageView(doc_, pageName_, inst_, form_) : nullptr;
  if (page && spec) {
    pageView_ = new PageView(page, spec);
    pageView_->setObjectName(qs(pageName_));
    const QSize base = pageView_->sizeAtZoom(1.0);
    pageView_->setZoomFactor(zoom);
    pageView_->resize(pageView_->sizeAtZoom(zoom));
    scrollView_->setWidget(pageView_);
    // The margins do not scale with the zoom: a page of 600 by 800 at 1.5 asks for a window of 940
    // by 1280.
    resize(int(base.width() * zoom + 40), int(base.height() * zoom + 80));
    pageView_->updateView();
  }
  observer_ = std::make_shared<ViewerObserver>(this, doc_);
  // Registered at the end, so an event finds the widgets already built.
  EventManager::addUpdateEventObserver(observer_);
}

PageViewerWindowController::~PageViewerWindowController() {
  // Goes first, so no update reaches the window while its view is being destroyed.
  EventManager::removeUpdateEventObserver(observer_.get());
  // The page view goes while the return still exists.
  delete scrollView_->takeWidget();
  // takeWidget() handed over ownership and the view has just been deleted, so the old pointer must
  // not remain.
  pageView_ = nullptr;
}

void PageViewerWindowController::setAllowOk(bool allow) {
  allowOk_ = allow;
  ok_->setEnabled(allow);
}

bool PageViewerWindowController::noErrors(DocumentImpl& doc) { return doc.errorManager().errorCount("Error", false) == 0; }

void PageViewerWindowController::ok() {
  if (!allowOk_) return;
  value_ = true;
  accept();
}

void PageViewerWindowController::cancel() {
  value_ = false;
  reject();
}

void PageViewerWindowController::closeEvent(QCloseEvent* event) {
  // QDialog's own handler calls reject(), not cancel(), so the outcome has to be set here.
  value_ = false;
  QDialog::closeEvent(event);
}

void PageViewerWindowController::updateYourSelf() {
  if (updating_) return;  // the recalculation raises events of its own
  updating_ = true;
  // Recalculation precedes the error count and the redraw, which would otherwise work from the old
  // values.
  doc_.forceExecution();
  setAllowOk(noErrors(doc_));
  if (pageView_) pageView_->updateView();
  updating_ = false;
}

}  // namespace ld
