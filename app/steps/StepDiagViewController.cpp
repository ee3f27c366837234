/*
 * Shows the form page a diagnostic refers to, beside the diagnostics pane. A focus notification
 * names a page, copy and element; the controller remembers them, builds a new page view unless
 * that page is already shown, then focuses the element's control and scrolls to it. Form change
 * notifications clear the view and the remembered target when the shown form or copy goes away.
 * The return must be set beforehand, as no page can be built without it.
 */
#include "app/steps/StepDiagViewController.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

#include "engine/documents/DocumentImpl.h"
#include "engine/elements/FormDocElement.h"
#include "engine/runtime/Events.h"
#include "engine/views/ControlViews.h"
#include "engine/views/PageView.h"

namespace ld {

namespace {

// A missing key and a value that is not a string both give an empty string, so callers need no
// separate check.
std::string textOf(const PlistDict& info, const char* key) {
  auto it = info.find(key);
  const std::string* s = it == info.end() ? nullptr : it->second.asString();
  return s ? *s : std::string();
}

long long numberOf(const PlistDict& info, const char* key, long long def) {
  auto it = info.find(key);
  if (it == info.end()) return def;
  return it->second.asInteger().value_or(def);
}

}  // namespace

StepDiagViewController::StepDiagViewController(QWidget* diagnosticsPane, QWidget* parent)
    : QWidget(parent), pane_(diagnosticsPane) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (pane_) layout->addWidget(pane_, 1);
  scrollView_ = new QScrollArea(this);
  scrollView_->setWidgetResizable(false);
  layout->addWidget(scrollView_, 2);
  // Listens for posts whose object is the pane, or this view when there is no pane. The form
  // observer below names no sender, so formChanged filters by form name itself.
  focusObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), "SetFocusToElement",
                                  pane_ ? static_cast<const void*>(pane_.data()) : static_cast<const void*>(this),
                                  [this](const Notification& n) { setFocusToElement(n); });
  formObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kFormChangedEvt, nullptr,
                                 [this](const Notification& n) { formChanged(n); });
}

// The observers are let go before the page view is destroyed. takeWidget hands ownership to the
// caller, hence the delete, which is harmless when no page is shown.
StepDiagViewController::~StepDiagViewController() {
  focusObserver_ = ScopedObserver();
  formObserver_ = ScopedObserver();
  delete scrollView_->takeWidget();
}

PageView* StepDiagViewController::shownPage() const { return qobject_cast<PageView*>(scrollView_->widget()); }

// Answers null as soon as the return, form or page copy is not found. The view has no parent yet;
// the caller gives it to the scroll area, which then owns it.
PageView* StepDiagViewController::buildPage(const std::string& page, int instance) {
  if (!taxDocument_) return nullptr;
  FormDocElement* form = taxDocument_->formDocument(page, nullptr);
  if (!form) return nullptr;
  PageDocument* pageDoc = form->findElementInstance(page, instance);
  if (!pageDoc) return nullptr;
  auto* view = new PageView(pageDoc, taxDocument_->stepPageView(page, instance, *form));
  view->updateView();
  view->setZoomFactor(1.0 + PageView::stepScaleFactor());
  const QSize visible = scrollView_->viewport()->size();
  // A page smaller than the visible area is enlarged to fill it, less 16 pixels in height; a
  // larger one keeps its size and scrolls.
  view->resize(std::max(view->width(), visible.width()), std::max(view->height(), visible.height() - 16));
  return view;
}

void StepDiagViewController::setFocusToElement(const Notification& note) {
  const PlistDict& info = note.userInfo;
  const std::string form = textOf(info, "FormName"), page = textOf(info, "PageName"),
                    element = textOf(info, "ElementName");
  const int instance = static_cast<int>(numberOf(info, "Instance", 0));
  // Compared before the members are overwritten. Requiring a shown page means a target whose page
  // could not be built is tried again next time.
  const bool samePage = pageName_ && *pageName_ == page && instance == instance_ && shownPage();
  formName_ = form;
  pageName_ = page;
  eleName_ = element;
  instance_ = instance;
  if (!samePage) {
    // Taken out before building, so a failed build leaves the area empty rather than showing the
    // previous target's page.
    delete scrollView_->takeWidget();
    if (PageView* view = buildPage(page, instance)) scrollView_->setWidget(view);
  }
  PageView* view = shownPage();
  if (!view) return;
  if (ControlView* control = view->controlFor(element)) {
    view->setFocusedControl(control);
    view->setFocus();
    const QRectF r = control->currentRect();
    // Scales the control's rectangle to view pixels. At zoom 2 the factor is 1.5: a control at x =
    // 100 and 40 wide has its centre at 180, and the margin of 30 + 10 asks for its full width
    // plus 10 pixels each side.
    const double zoom = view->zoomFactor() * 0.75;
    scrollView_->ensureVisible(qRound((r.x() + r.width() / 2) * zoom), qRound((r.y() + r.height() / 2) * zoom),
                               qRound(r.width() * zoom / 2) + 10, qRound(r.height() * zoom / 2) + 10);
  } else {
    view->setFocusedControl(nullptr);
    if (QWidget* w = window()) w->setFocus();
  }
}

void StepDiagViewController::formChanged(const Notification& note) {
  if (!formName_ || !shownPage()) return;
  auto it = note.userInfo.find(kFormInfo);
  if (it == note.userInfo.end() || !it->second.asDictionary()) return;
  const PlistDict& info = *it->second.asDictionary();
  if (textOf(info, "formName") != *formName_) return;
  const long long state = numberOf(info, "formChangeState", -1);
  // State 0 clears the view whichever copy is shown, state 2 only when it names the shown copy. A
  // missing state reads as -1 and matches neither.
  if (state == 0 || (state == 2 && numberOf(info, "formInstance", -1) == instance_)) {
    delete scrollView_->takeWidget();
    formName_.reset();
    pageName_.reset();
    eleName_.reset();
    instance_ = -1;
  }
}

}  // namespace ld
