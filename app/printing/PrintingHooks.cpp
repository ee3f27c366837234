/*
 * Connects the shell's print commands to the printing windows and supplies the barcode images that
 * page views draw. The commands that print or preview a return first run prepareForPrinting,
 * because the barcode step can add pages, and then list the pages or open a dialog that does. The
 * choosers are installed by a separate call; without it, print jobs run without asking for a file
 * or printer.
 */
#include "app/printing/PrintingHooks.h"

#include <iostream>

#include <QApplication>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "app/printing/PrintDialog.h"
#include "app/printing/PrintFormatEditor.h"
#include "app/printing/PrintPreviewDialog.h"
#include "app/printing/PrintTexts.h"
#include "app/printing/ReturnPrinter.h"
#include "app/shell/ShellHooks.h"
#include "efiling/barcode/BarcodeImage.h"
#include "efiling/barcode/BarcodeItem.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/views/PageView.h"
#include "foundation/Log.h"

namespace ld {

// Answers an empty image for whatever cannot be drawn: a null document or one of another class, an
// index whose image throws, an image that is no barcode, or one with too few pixels. The exception
// is logged here and does not reach the painting code.
QImage printingBarcodeImage(Document* doc, int index, bool printing) {
  auto* ret = dynamic_cast<DocumentImpl*>(doc);
  if (!ret) return QImage();
  TaxImagePtr img;
  try {
    img = ret->pdfImage(index, printing);
  } catch (const std::exception& e) {
    logger("printing").warn("no barcode {}: {}", index, e.what());
    return QImage();
  }
  auto* bc = dynamic_cast<const BarcodeImage*>(img.get());
  if (!bc) return QImage();
  const PDF417Image& p = bc->image();
  // The copy below reads width times height bytes, one per pixel, so a shorter buffer is refused.
  // The cast comes before the multiplication to keep it out of int range limits.
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() < static_cast<size_t>(p.width) * p.height) return QImage();
  QImage out(p.width, p.height, QImage::Format_Grayscale8);
  // Copied row by row because QImage pads its lines to 4 bytes: a row 10 pixels wide takes 12
  // bytes in the target but 10 in the source.
  for (int y = 0; y < p.height; ++y)
    std::copy_n(p.pixels.data() + static_cast<size_t>(y) * p.width, p.width, out.scanLine(y));
  return out;
}

namespace {

// What the print command asks of the return before its pages are made.
void prepareForPrinting(DocumentImpl& doc, bool recalculate) {
  if (recalculate) doc.calculateAll();
  doc.setPrintBarCode(true);
  // Two separate try blocks: a failure here is logged, and the second call and the printing still
  // go on.
  try {
    doc.pdfImage(9999, true);  // rebuilds the Alberta summary pages
  } catch (const std::exception& e) {
    logger("printing").warn("the barcode pages cannot be made: {}", e.what());
  }
  // The T2 symbols are made now, so the continuation pages they need exist before the pages
  // to print are listed.
  try {
    doc.pdfImage(2000, true);
  } catch (const std::exception& e) {
    logger("printing").warn("the barcode pages cannot be made: {}", e.what());
  }
}

}  // namespace

// The user chooses the PDF file (the year's PDF folder proposed) or the printer.
void installPrintChoosers() {
  ReturnPrinter::setChoosers(
      [](const std::string& proposed) -> std::optional<std::string> {
        const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), printText(kPrintDialogPage, "choosePdf"),
                                                          QString::fromStdString(proposed), "PDF (*.pdf)");
        // The file dialog answers an empty name when the user cancels; printReturn reports the
        // missing value as Cancelled.
        if (file.isEmpty()) return std::nullopt;
        return file.toStdString();
      },
      [](QPrinter& printer) {
        // The dialog works on the printer it is given, so the accepted settings apply to the job
        // that follows.
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
      });
}

void installPrintingHooks() {
  registerPrintingTexts();
  PageView::setBarcodeSource(printingBarcodeImage);
  ShellHooks& hooks = ShellHooks::shared();
  hooks.printReturn = [](QWidget* parent, DocumentImpl& doc, const std::string&) {
    prepareForPrinting(doc, false);  // the shell has recalculated it
    PrintDialogCtrl dialog(parent);
    dialog.setDocToPrint(&doc);
    dialog.addReturn(PrintReturnInfo(doc.documentDisplayID(), doc.fullName(), true));
    dialog.exec();
  };
  hooks.printForms = [](QWidget*, DocumentImpl& doc, const std::vector<std::string>& forms) {
    prepareForPrinting(doc, true);
    FormatterCollection formats;
    // The raw pointer stays valid because the collection above owns the format. It may be null, in
    // which case each form prints one copy.
    auto view = ReturnPrinter::viewForForms(doc, forms, formats.defaultFormat().get(), FormatterCollection::printSequence());
    std::string suffix = forms.size() == 1 ? forms.front() : "Forms";
    auto r = ReturnPrinter::printReturn(*view, true, ReturnPrinter::fileNameFor(doc, suffix));
    // A cancelled job gets no alert, as the user ended it, but still answers false like a failure.
    if (r.outcome != ReturnPrinter::Outcome::Printed && r.outcome != ReturnPrinter::Outcome::Cancelled)
      printAlert(printProblemText(r.outcome, suffix));
    return r.outcome == ReturnPrinter::Outcome::Printed;
  };
  hooks.printPreview = [](QWidget* parent, DocumentImpl& doc) {
    prepareForPrinting(doc, true);
    PrintPreviewDialog dialog(doc, parent);
    dialog.exec();
  };
  hooks.editPrintFormats = [](QWidget* parent) {
    // Made on the heap because WA_DeleteOnClose makes the dialog delete itself; do not use the
    // pointer after exec returns.
    auto* editor = new PrintFormatEditor(parent);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->move(250, 200);
    editor->exec();
  };
}

}  // namespace ld
