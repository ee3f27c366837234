/*
 * Keeps a job's pages in a map keyed from 0 and gives them out by page numbers from 1. Pages are
 * appended first; the printing side then asks for a page's sheet, which also makes that page
 * current, and drawRect paints the current one through a printing proxy. Direct printing takes
 * another way: it hands the page views in key order to PagePrinter.
 */
#include "app/printing/TaxReturnViewForPrinting.h"

#include <QPainter>
#include <QPrinter>

#include "engine/views/PagePrinter.h"
#include "engine/views/PageView.h"

namespace ld {

PrintPage::PrintPage(std::unique_ptr<PageView> view)
    : PrintPage(std::move(view), 0, 0) {}

// view_ is declared before proxy_, so it is already set when the proxy's end is worked out. With a
// view, 0 to 0 means the whole page; without one the end stays 0.
PrintPage::PrintPage(std::unique_ptr<PageView> view, int begin, int end)
    : view_(std::move(view)),
      proxy_(view_.get(), begin, (end == 0 && begin == 0 && view_) ? view_->printingDepth() : end, 0) {}

// Defined here because destroying the unique_ptr needs the complete PageView, which the header
// only forward-declares.
PrintPage::~PrintPage() = default;

void TaxReturnViewForPrinting::addPageDocsToPrint(const std::vector<PrintPagePtr>& pages) {
  // Keys stay contiguous from 0: with 2 pages held the next gets key 2. Null entries use up no
  // key, so size() remains the next free one.
  int key = totalPages();
  for (const auto& p : pages)
    if (p) pageNumberToPageFrame_[key++] = p;
}

double TaxReturnViewForPrinting::height() const {
  double h = 0;
  for (const auto& [n, p] : pageNumberToPageFrame_) h += p->proxy().printableDepth();
  return h;
}

QRectF TaxReturnViewForPrinting::rectForPage(int n) {
  // Stored even when no such page exists; drawRect then finds nothing and leaves the painter
  // untouched.
  currentPage_ = n;
  auto it = pageNumberToPageFrame_.find(n - 1);
  if (it == pageNumberToPageFrame_.end()) return QRectF(0, 0, kSheetWidth, kSheetHeight);
  TaxPagePrintingProxy& proxy = it->second->proxy();
  return QRectF(0, 0, kSheetWidth, proxy.bRotated() ? kSheetHeight : proxy.printableDepth());
}

void TaxReturnViewForPrinting::drawRect(QPainter& painter) {
  auto it = pageNumberToPageFrame_.find(currentPage_ - 1);
  if (it == pageNumberToPageFrame_.end()) return;
  // Slices may come without a view; they still have a sheet and count in the height.
  if (!it->second->view()) return;
  const TaxPagePrintingProxy& held = it->second->proxy();
  // A fresh proxy per drawing: a proxy gathers the page's do-not-print lines as it prints.
  TaxPagePrintingProxy proxy(it->second->view(), held.begin(), held.end(), held.header());
  const QRectF sheet = rectForPage(currentPage_);
  painter.save();
  proxy.setPainter(&painter);
  proxy.setPaperSize(sheet.size());
  proxy.printView();
  painter.restore();
}

std::vector<PageView*> TaxReturnViewForPrinting::pageViews() const {
  std::vector<PageView*> out;
  for (const auto& [n, p] : pageNumberToPageFrame_)
    if (p->view()) out.push_back(p->view());
  return out;
}

bool TaxReturnViewForPrinting::print(QPrinter& printer) const { return PagePrinter::printPages(printer, pageViews()); }

}  // namespace ld
