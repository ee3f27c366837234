#pragma once
// What every view of a page element answers: refresh from its element, draw on screen,
// print through a printing proxy, follow a preference change. Views point at the ViewSpec
// the page builder recorded (which they share) and at their page view.
#include <utility>

#include <QRectF>

#include "engine/elements/ViewSpec.h"

class QPainter;

namespace ld {

class BaseDocElement;
class PageView;
class TaxPagePrintingProxy;

class ViewElement {
public:
  ViewElement(ViewSpecPtr spec, PageView* page) : spec_(std::move(spec)), page_(page) {}
  virtual ~ViewElement() = default;
  ViewElement(const ViewElement&) = delete;
  ViewElement& operator=(const ViewElement&) = delete;

  virtual void updateView() {}
  // Screen drawing inside the page, in page points (the painter carries the zoom).
  virtual void drawCellRect(QPainter& painter, const QRectF& dirty, bool hasPdf,
                            bool isPrinting) = 0;
  // Drawing on the printed sheet through the proxy's painter.
  virtual void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) = 0;
  virtual void adjustProperties() {}

  BaseDocElement* elementDoc() const { return spec_->elementDoc; }
  void setElementDoc(BaseDocElement* e) { spec_->elementDoc = e; }
  const ViewSpec& spec() const { return *spec_; }
  const ViewSpecPtr& specPtr() const { return spec_; }
  const ViewRect& englishRect() const { return spec_->english; }
  const ViewRect& frenchRect() const { return spec_->french; }
  // The box of the current language.
  QRectF currentRect() const;
  PageView* pageView() const { return page_; }

protected:
  ViewSpecPtr spec_;
  PageView* page_;
};

}  // namespace ld
