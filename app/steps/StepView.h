#pragma once
// The page view of one step: the step page drawn by the page canvas (when the page has view
// records), or a hosted controller's view (the review step's diagnostics, a slips list).
#include <memory>

#include <QColor>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace ld {

class PageView;
class TaxStepDocument;

class StepView : public QWidget {
  Q_OBJECT

public:
  // The view of a step page (may be null: an empty page of the given size).
  explicit StepView(TaxStepDocument* page, QWidget* parent = nullptr);
  // A page without a step document, with its own titles (the review step).
  StepView(const QSizeF& size, const QString& title, const QString& frTitle, QWidget* parent = nullptr);
  ~StepView() override;

  TaxStepDocument* elementDoc() const { return page_; }
  QString title() const { return title_; }
  QString frTitle() const { return frTitle_; }
  QColor backColor() const { return backColor_; }
  void setBackColor(const QColor& c) { backColor_ = c; }
  // The unscaled size of the page's content.
  QSizeF contentSize() const { return contentSize_; }

  // A controller whose view fills the page (the view is a child of this page, which keeps it).
  QWidget* slipsController() const { return slipsController_; }
  void setSlipsController(QWidget* controller);
  // Sizes the hosted view once, to the size given at the first call.
  void adjustSlipControlSize(const QSizeF& size);
  float parentHeight() const { return parentHeight_; }
  void setParentHeight(float h) { parentHeight_ = h; }

  // Scale of the drawn page.
  double scale() const { return scale_; }
  void setScale(double s);
  void updateView();
  PageView* pageView() const { return pageView_; }

protected:
  void resizeEvent(QResizeEvent*) override;

private:
  TaxStepDocument* page_ = nullptr;
  QString title_, frTitle_;
  QColor backColor_ = QColor(0xF4, 0xF6, 0xFA);
  QSizeF contentSize_;
  QPointer<QWidget> slipsController_;
  bool slipSized_ = false;
  float parentHeight_ = 0;
  double scale_ = 1.0;
  PageView* pageView_ = nullptr;
};

}  // namespace ld
