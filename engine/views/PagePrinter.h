#pragma once
// Printing page views on a printer or into a PDF file: one sheet per page, 612 points wide
// and cut at the page's print depth (a landscape page gets a full 612 by 792 sheet).
#include <string>
#include <vector>

#include <QSizeF>
#include <QString>

class QPrinter;

namespace ld {

class PageView;

class PagePrinter {
public:
  // The sheet a page prints on, in points.
  static QSizeF sheetSizeFor(const PageView& view);
  // Prints the pages in order on the printer (already set up by the caller: output, copies).
  // Answers false when the printer could not start.
  static bool printPages(QPrinter& printer, const std::vector<PageView*>& pages);
  // Writes the pages as a PDF file.
  static bool writePdf(const QString& path, const std::vector<PageView*>& pages);
};

}  // namespace ld
