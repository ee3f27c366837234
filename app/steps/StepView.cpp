/*
 * Shows one step as a widget, either through a PageView drawn from the step document or through a
 * hosted controller widget. The document supplies titles and content size once, in the
 * constructor; setScale() and updateView() then pass through to the PageView when there is one. A
 * hosted widget follows this view's rectangle until adjustSlipControlSize() fixes its size.
 */
#include "app/steps/StepView.h"

#include "engine/steps/StepPages.h"
#include "engine/views/PageView.h"

namespace ld {

StepView::StepView(TaxStepDocument* page, QWidget* parent) : QWidget(parent), page_(page) {
  if (page_) {
    title_ = QString::fromStdString(page_->view().title);
    frTitle_ = QString::fromStdString(page_->view().frTitle);
    contentSize_ = QSizeF(page_->view().width, page_->view().height);
    if (page_->pageView()) {
      pageView_ = new PageView(page_, nullptr, this);
      pageView_->move(0, 0);
      backColor_ = pageView_->backColor();
    }
  }
  setAutoFillBackground(true);
  resize(contentSize_.toSize());
}

StepView::StepView(const QSizeF& size, const QString& title, const QString& frTitle, QWidget* parent)
    : QWidget(parent), title_(title), frTitle_(frTitle), contentSize_(size) {
  resize(size.toSize());
}

StepView::~StepView() = default;

void StepView::setSlipsController(QWidget* controller) {
  slipsController_ = controller;
  if (controller) {
    controller->setParent(this);
    controller->setGeometry(rect());
    controller->show();
  }
}

void StepView::adjustSlipControlSize(const QSizeF& size) {
  if (!slipsController_ || slipSized_) return;
  // From here on resizeEvent() leaves the hosted widget alone, and later calls return early
  // whatever size they bring.
  slipSized_ = true;
  slipsController_->setGeometry(0, 0, qRound(size.width()), qRound(size.height()));
}

void StepView::setScale(double s) {
  scale_ = s;
  if (pageView_) pageView_->setZoomFactor(s);
}

void StepView::updateView() {
  if (page_) page_->updateView();
  if (pageView_) pageView_->updateView();
}

void StepView::resizeEvent(QResizeEvent*) {
  if (slipsController_ && !slipSized_) slipsController_->setGeometry(rect());
}

}  // namespace ld
