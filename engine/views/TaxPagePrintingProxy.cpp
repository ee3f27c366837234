#include "engine/views/TaxPagePrintingProxy.h"

#include <cmath>

#include "engine/elements/CellElements.h"
#include "engine/elements/PageDocument.h"
#include "engine/views/PageView.h"

namespace ld {

// ---- location finder -------------------------------------------------------------------

void PrintableLocationFinder::foundDoNotPrintLine(const QPointF& point) {
  if (bSkipNextLine_) {
    bSkipNextLine_ = false;
    return;
  }
  doNotPrintLinesLocs_.push_back(point);
}

void PrintableLocationFinder::defineNonPrintableAreas() {
  nonPrintableAreas_.clear();
  if (doNotPrintLinesLocs_.empty()) return;
  double open = 0;
  for (size_t i = 0; i < doNotPrintLinesLocs_.size(); ++i) {
    const double y = doNotPrintLinesLocs_[i].y();
    if (i % 2 == 0)
      open = y;
    else
      nonPrintableAreas_.emplace_back(0, open, 600, y - open);
  }
  if (doNotPrintLinesLocs_.size() % 2 == 1) nonPrintableAreas_.emplace_back(0, doNotPrintLinesLocs_.back().y(), 600, 10000);
}

bool PrintableLocationFinder::getPrintableLocation(QPointF& point) const {
  int height = 0;
  return printableLocation(point, height);
}

bool PrintableLocationFinder::printableLocation(QPointF& point, int& height) const {
  if (startSkipping_) return false;
  double shift = 0, shorten = 0;
  const double y = point.y();
  for (const QRectF& band : nonPrintableAreas_) {
    const double y0 = band.y(), h = band.height();
    if (y0 <= y && y <= y0 + h) return false;
    if (y > y0 + h) shift += h;
    if (y < y0 + h && y0 + h < y + height) shorten += h;
  }
  point.setY(y - shift);
  height -= static_cast<int>(shorten);
  return updateLocationForStartStop(point);
}

bool PrintableLocationFinder::updateLocationForStartStop(QPointF& point) const {
  if (!useStartStop_) return true;
  if (startPrinting_ <= point.y() && point.y() <= stopPrinting_) {
    point.setY(header_ + (point.y() - startPrinting_));
    return true;
  }
  return false;
}

void PrintableLocationFinder::setPrintLimits(int start, int stop, int header) {
  startPrinting_ = start;
  stopPrinting_ = stop;
  header_ = header;
  useStartStop_ = start != 0 || stop != 0 || header != 0;
}

// ---- proxy -----------------------------------------------------------------------------

TaxPagePrintingProxy::TaxPagePrintingProxy(PageView* view, int begin, int end, int header)
    : innerPageView_(view), begin_(begin), end_(end), header_(header),
      locFounder_(std::make_unique<PrintableLocationFinder>()) {
  const int length = end - begin;
  bool landscape = false;
  if (length >= 1 && length <= 612 && view) {
    const QRectF frame = view->frameSize();
    if (frame.width() > frame.height() + 100 && frame.width() > 611) {
      pagePrintableRect_ = QRectF(0, begin, frame.width(), end);
      bRotated_ = true;
      landscape = true;
    }
  }
  if (!landscape) pagePrintableRect_ = QRectF(0, begin, 612, end);
  locFounder_->setPrintLimits(begin, end, header);
  effectiveHeight_ = view ? view->printingDepth() : 0;
}

void TaxPagePrintingProxy::printView() {
  if (innerPageView_) innerPageView_->printTo(*this, innerPageView_->hasPdf());
}

int TaxPagePrintingProxy::printableDepth() const {
  const int d = end_ - begin_;
  return d <= 0 ? 792 : d;
}

void TaxPagePrintingProxy::foundDoNotPrintLine(const QPointF& point) {
  locFounder_->foundDoNotPrintLine(point);
  lastDoNotPrintLineLoc_ = static_cast<float>(point.y());
}

void TaxPagePrintingProxy::foundDoNotPrintLineObj(DonotPrintLine& line) {
  const float y = line.locY();
  if (line.eSel().empty()) {
    locFounder_->foundDoNotPrintLine(QPointF(0, y));
    lastDoNotPrintLineLoc_ = y;
    return;
  }
  if (lastDoNotPrintLineLoc_ != -1000 && y - lastDoNotPrintLineLoc_ <= 10) {
    locFounder_->foundDoNotPrintLine(QPointF(0, lastDoNotPrintLineLoc_));
    locFounder_->foundDoNotPrintLine(QPointF(0, y));
  }
  lastDoNotPrintLineLoc_ = -1000;
  PageDocument* page = innerPageView_ ? innerPageView_->page() : line.parDoc();
  TaxValuePtr v = line.value(page);
  if (v && v->boolValue())
    locFounder_->skipNextDoNotPrintLine();
  else
    locFounder_->foundDoNotPrintLine(QPointF(0, y));
}

}  // namespace ld
