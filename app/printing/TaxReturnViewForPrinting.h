#pragma once
// The pages of one print job, one printed sheet per page printing proxy: 612 points wide,
// as tall as the page's print depth (a rotated page gets a full 612 by 792 sheet).
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <QRectF>

#include "engine/views/TaxPagePrintingProxy.h"

class QPainter;
class QPrinter;

namespace ld {

class PageView;

// One page of one form copy: its view (owned) and its printing proxy.
class PrintPage {
public:
  // The whole page, from 0 to its print depth.
  explicit PrintPage(std::unique_ptr<PageView> view);
  // A slice of a page that may have no view (nothing is drawn then).
  PrintPage(std::unique_ptr<PageView> view, int begin, int end);
  ~PrintPage();
  PrintPage(const PrintPage&) = delete;
  PrintPage& operator=(const PrintPage&) = delete;

  PageView* view() const { return view_.get(); }
  TaxPagePrintingProxy& proxy() { return proxy_; }

private:
  std::unique_ptr<PageView> view_;
  TaxPagePrintingProxy proxy_;
};
using PrintPagePtr = std::shared_ptr<PrintPage>;

class TaxReturnViewForPrinting {
public:
  static constexpr double kSheetWidth = 612;
  static constexpr double kSheetHeight = 792;

  // Appends after the pages held; the same list twice prints twice.
  void addPageDocsToPrint(const std::vector<PrintPagePtr>& pages);
  int totalPages() const { return static_cast<int>(pageNumberToPageFrame_.size()); }
  // The sum of the printable depths of the pages.
  double height() const;
  // First page (from 1) and number of pages.
  std::pair<int, int> knowsPageRange() const { return {1, totalPages()}; }
  // The sheet of page n (from 1); remembers n as the current page.
  QRectF rectForPage(int n);
  // Draws the current page (the one asked for last) onto the painter, in points.
  void drawRect(QPainter& painter);
  int currentPage() const { return currentPage_; }

  // The page views in order (for the printer).
  std::vector<PageView*> pageViews() const;
  // Prints every page on the printer, one sheet each; false when nothing could be printed.
  bool print(QPrinter& printer) const;

private:
  std::map<int, PrintPagePtr> pageNumberToPageFrame_;
  int currentPage_ = 0;
};

}  // namespace ld
