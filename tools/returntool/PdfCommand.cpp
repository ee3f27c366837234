/*
 * Renders the loaded forms of a return into one PDF. printReturnToPdf brings up a Qt application,
 * settles the order of the forms, builds a PageView for each page of each copy and hands the list
 * to PagePrinter. In builds with barcodes it first calls prepareBarcodes, which has the document
 * make its symbols; barcodeImage, registered there as the source for PageView, later converts a
 * symbol to a picture.
 */
#include "tools/returntool/PdfCommand.h"

#include <memory>
#include <set>
#include <vector>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/GenHelper.h"
#include "engine/runtime/ServiceContainer.h"

#include <QApplication>

#include <clocale>

#include "engine/views/PagePrinter.h"
#include "engine/views/PageView.h"

#ifdef LD_RETURNTOOL_BARCODES
#include <iostream>

#ifdef LD_RETURNTOOL_ALBERTA
#include "efiling/alberta/AlbertaRSI.h"
#endif
#include "efiling/barcode/BarcodeImage.h"
#include "efiling/barcode/BarcodeItem.h"
#include "engine/documents/MainUI.h"
#endif

namespace ld {

#ifdef LD_RETURNTOOL_BARCODES
namespace {

struct BarcodeUI : MainUI {
  BarCodeItemPtr barCodeItemForDocument(ReturnDocument& doc) override { return BarcodeItem::forDocument(doc); }
};

// Each failure gives a null QImage: a document of another type, an exception, or an image that is
// not a barcode.
QImage barcodeImage(Document* doc, int index, bool printing) {
  auto* ret = dynamic_cast<DocumentImpl*>(doc);
  if (!ret) return QImage();
  TaxImagePtr img;
  try {
    img = ret->pdfImage(index, printing);
  } catch (const std::exception&) {
    return QImage();  // reported when the symbols were made
  }
  auto* bc = dynamic_cast<const BarcodeImage*>(img.get());
  if (!bc) return QImage();
  const PDF417Image& p = bc->image();
  // One byte is expected per pixel, so a 3 by 2 symbol needs at least 6 bytes; a shorter buffer
  // would be read past its end below.
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() < static_cast<size_t>(p.width) * p.height) return QImage();
  QImage out(p.width, p.height, QImage::Format_Grayscale8);
  // Copied row by row because QImage pads scan lines to four bytes: a row 5 pixels wide takes 8
  // bytes in the picture but 5 in the source.
  for (int y = 0; y < p.height; ++y)
    std::copy_n(p.pixels.data() + static_cast<size_t>(y) * p.width, p.width, out.scanLine(y));
  return out;
}

// The symbols are made before the pages are listed, so the continuation pages they need print.
void prepareBarcodes(DocumentImpl& doc) {
  doc.setMainUI(std::make_shared<BarcodeUI>());
  PageView::setBarcodeSource(barcodeImage);
  doc.setPrintBarCode(true);
#ifdef LD_RETURNTOOL_ALBERTA
  // The Alberta summary pages as the print command rebuilds them.
  registerAlbertaPages();
  try {
    doc.pdfImage(9999, true);
  } catch (const std::exception& e) {
    std::cerr << "returntool: the Alberta summary pages cannot be made: " << e.what() << std::endl;
  }
#endif
  try {
    doc.pdfImage(2000, true);
  } catch (const std::exception& e) {
    std::cerr << "returntool: the barcode pages print without symbols: " << e.what() << std::endl;
  }
  doc.calculateAll();
}

}  // namespace
#endif

std::string printReturnToPdf(DocumentImpl& doc, const std::string& outPath) {
  // Qt reads the platform when the application is constructed, so this comes first; a platform
  // already chosen by the user is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "returntool";
  static char* argv[] = {name, nullptr};
  // QApplication keeps references to argc and argv, hence the statics. An existing application is
  // reused, as Qt allows one per process.
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  // This follows the construction of QApplication, which on Unix sets the locale from the
  // environment.
  std::setlocale(LC_NUMERIC, "C");  // numbers are read with a point, whatever the user's locale
  (void)app;
#ifdef LD_RETURNTOOL_BARCODES
  prepareBarcodes(doc);
#endif

  // Forms in print order, then the loaded forms the sequence does not name.
  std::vector<std::string> order;
  // insert reports whether a name is new, so a form named twice in the sequence prints once.
  std::set<std::string> seen;
  if (auto catalogue = ServiceContainer::container().service<SuiteCatalogue>("FormsManager"))
    for (const auto& f : catalogue->printSequence())
      if (doc.loadedForms().count(f) && seen.insert(f).second) order.push_back(f);
  for (const auto& [f, form] : doc.loadedForms())
    if (seen.insert(f).second) order.push_back(f);

  // The views own the pages' drawing state; the raw pointers passed to the printer are valid while
  // this vector lives.
  std::vector<std::unique_ptr<PageView>> views;
  for (const auto& f : order) {
    FormDocElement* form = doc.findForm(f);
    if (!form) continue;
    const int copies = doc.formInstanceCount(f);
    for (int i = 0; i < copies; ++i)
      for (const auto& p : form->allPageNames()) {
        PageDocument* page = form->findElementInstance(p, i);
        if (!page) continue;
        auto spec = GenHelper::shared().buildPageView(doc, p, i, form);
        views.push_back(std::make_unique<PageView>(page, spec));
      }
  }
  if (views.empty()) return "the return has no page to print";
  std::vector<PageView*> pages;
  for (auto& v : views) pages.push_back(v.get());
  if (!PagePrinter::writePdf(QString::fromStdString(outPath), pages)) return "cannot write " + outPath;
  return std::string();
}

}  // namespace ld
