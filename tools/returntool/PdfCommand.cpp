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

namespace ld {

std::string printReturnToPdf(DocumentImpl& doc, const std::string& outPath) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "returntool";
  static char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  std::setlocale(LC_NUMERIC, "C");  // numbers are read with a point, whatever the user's locale
  (void)app;

  // Forms in print order, then the loaded forms the sequence does not name.
  std::vector<std::string> order;
  std::set<std::string> seen;
  if (auto catalogue = ServiceContainer::container().service<SuiteCatalogue>("FormsManager"))
    for (const auto& f : catalogue->printSequence())
      if (doc.loadedForms().count(f) && seen.insert(f).second) order.push_back(f);
  for (const auto& [f, form] : doc.loadedForms())
    if (seen.insert(f).second) order.push_back(f);

  std::vector<std::unique_ptr<PageView>> views;
  for (const auto& f : order) {
    FormDocElement* form = doc.findForm(f);
    if (!form) continue;
    const int copies = doc.formInstanceCount(f);
    for (int i = 0; i < copies; ++i)
      for (const auto& p : form->allPageNames()) {
        PageDocument* page = form->findElement_Insatnce(p, i);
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
