/*
 * Works out a sheet for each page and draws the pages one after another through a printing proxy,
 * with a single painter for the whole job. Null pages are dropped first, and a list with nothing
 * left fails before the printer is touched. The PDF writer only sets up a printer and takes the
 * same path.
 */
#include "engine/views/PagePrinter.h"

#include <iostream>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "engine/views/PageView.h"
#include "engine/views/TaxPagePrintingProxy.h"
#include "engine/views/ViewSupport.h"
#include "foundation/Log.h"

namespace ld {

QSizeF PagePrinter::sheetSizeFor(const PageView& view) {
  TaxPagePrintingProxy proxy(const_cast<PageView*>(&view), 0, view.printingDepth(), 0);
  if (proxy.bRotated()) return QSizeF(612, 792);
  return QSizeF(612, proxy.printableDepth());
}

namespace {

void setSheet(QPrinter& printer, const QSizeF& sheet) {
  // ExactMatch keeps a cut depth from snapping to a standard paper size.
  const QPageSize size(sheet, QPageSize::Point, QString(), QPageSize::ExactMatch);
  printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
}

}  // namespace

bool PagePrinter::printPages(QPrinter& printer, const std::vector<PageView*>& pages) {
  std::vector<PageView*> views;
  for (PageView* v : pages)
    if (v) views.push_back(v);
  if (views.empty()) return false;
  printer.setFullPage(true);
  // The first sheet is set before the painter begins, because beginning opens the first page;
  // later sheets are set before newPage for the same reason.
  setSheet(printer, sheetSizeFor(*views.front()));
  QPainter painter;
  if (!painter.begin(&printer)) {
    logger("views").warn("Could not start printing");
    return false;
  }
  for (size_t i = 0; i < views.size(); ++i) {
    PageView* view = views[i];
    // An open edit is stored first, so that the typed value is printed.
    view->commitEditing();
    const QSizeF sheet = sheetSizeFor(*view);
    if (i > 0) {
      setSheet(printer, sheet);
      if (!printer.newPage()) {
        logger("views").warn("Could not start a new printed page");
        painter.end();
        return false;
      }
    }
    TaxPagePrintingProxy proxy(view, 0, view->printingDepth(), 0);
    // Save and restore keep one page's scale from multiplying into the next. At 600 dots an inch
    // the scale is 600 / 72, about 8.33.
    painter.save();
    // Draw in points whatever the printer's resolution.
    const double scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    proxy.setPainter(&painter);
    proxy.setPaperSize(sheet);
    proxy.printView();
    painter.restore();
  }
  return painter.end();
}

bool PagePrinter::writePdf(const QString& path, const std::vector<PageView*>& pages) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setCreator(QStringLiteral("Corvane"));
  return printPages(printer, pages);
}

}  // namespace ld
