#pragma once
// Printing one page slice: the proxy tells each drawn element and control whether it prints
// and where it goes on the sheet, leaving out the bands between do-not-print lines and moving
// everything below a removed band up by its height.
#include <memory>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace ld {

class DonotPrintLine;
class PageView;

class PrintableLocationFinder {
public:
  PrintableLocationFinder() = default;

  void foundDoNotPrintLine(const QPointF& point);
  void skipNextDoNotPrintLine() { bSkipNextLine_ = true; }
  // Pairs of recorded lines to bands; an odd last line removes everything below it.
  void defineNonPrintableAreas();
  // Whether an element at the point prints; moves the point to its place on the sheet.
  bool getPrintableLocation(QPointF& point) const;
  // The same, and shortens the height by the bands that end within it.
  bool printableLocation(QPointF& point, int& height) const;
  bool updateLocationForStartStop(QPointF& point) const;
  void setPrintLimits(int start, int stop, int header);
  void clearAll() {}

  int header() const { return header_; }
  const std::vector<QPointF>& doNotPrintLinesLocs() const { return doNotPrintLinesLocs_; }

private:
  bool startSkipping_ = false;
  bool useStartStop_ = false;
  int startPrinting_ = 0;
  int stopPrinting_ = 0;
  std::vector<QRectF> nonPrintableAreas_;
  bool bSkipNextLine_ = false;
  std::vector<QPointF> doNotPrintLinesLocs_;
  int header_ = 0;
};

class TaxPagePrintingProxy {
public:
  TaxPagePrintingProxy(PageView* view, int begin, int end, int header);

  // Prints the page through this proxy on the painter (set by the printing side).
  void printView();
  // end - begin, or 792 for an empty slice.
  int printableDepth() const;

  void foundDoNotPrintLineObj(DonotPrintLine& line);
  void foundDoNotPrintLine(const QPointF& point);
  void defineNonPrintableAreas() { locFounder_->defineNonPrintableAreas(); }
  bool getPrintableLocation(QPointF& point) const { return locFounder_->getPrintableLocation(point); }
  bool printableLocation(QPointF& point, int& height) const {
    return locFounder_->printableLocation(point, height);
  }
  void skipNextDoNotPrintLine() { locFounder_->skipNextDoNotPrintLine(); }
  bool updateLocationForStartStop(QPointF& point) const { return locFounder_->updateLocationForStartStop(point); }
  void setPrintLimits(int start, int stop, int header) {
    locFounder_->setPrintLimits(start, stop, header);
  }
  void clearAll() { locFounder_->clearAll(); }

  int begin() const { return begin_; }
  int end() const { return end_; }
  int header() const { return header_; }
  PrintableLocationFinder& locFounder() { return *locFounder_; }
  const QRectF& pagePrintableRect() const { return pagePrintableRect_; }
  bool bRotated() const { return bRotated_; }
  void setBRotated(bool b) { bRotated_ = b; }

  // Where elements draw, in points from the sheet's top left, and the sheet's size.
  QPainter* painter() const { return painter_; }
  void setPainter(QPainter* p) { painter_ = p; }
  QSizeF paperSize() const { return paperSize_; }
  void setPaperSize(const QSizeF& s) { paperSize_ = s; }

private:
  PageView* innerPageView_;
  int begin_, end_, header_;
  std::unique_ptr<PrintableLocationFinder> locFounder_;
  QRectF pagePrintableRect_;
  int effectiveHeight_ = 0;
  float lastDoNotPrintLineLoc_ = -1000;
  bool bRotated_ = false;
  QPainter* painter_ = nullptr;
  QSizeF paperSize_{612, 792};
};

}  // namespace ld
