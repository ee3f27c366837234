#include <QApplication>
#include <QIcon>

#include <clocale>

#include "app/shell/MainController.h"
#ifdef LD_DESKTOP_KEYRING
#include "app/DesktopKeyring.h"
#endif
#include "efiling/alberta/AlbertaRSI.h"
#include "foundation/Paths.h"
#include "forms/year/TaxYear.h"
#include "options/OptionsMgr.h"
#ifdef LD_HAVE_PRINTING
#include "app/printing/PrintingHooks.h"
#endif
#ifdef LD_HAVE_STEPS
#include "app/steps/StepsHooks.h"
#endif
#ifdef LD_HAVE_PERSONAL
#include "app/personal/PersonalHooks.h"
#endif

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt set the C library's locale from the user's; saved files and scripts write numbers with a
  // point, so the C library's number reading stays as in "C" (Qt's own locale is unaffected).
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName("Corvane");
  QApplication::setOrganizationName("Corvane");
  QApplication::setDesktopFileName("corvane");
  if (auto icon = ld::pathForResource("corvane", "svg")) QApplication::setWindowIcon(QIcon(QString::fromStdString(icon->string())));
#ifdef LD_DESKTOP_KEYRING
  ld::CredentialStore::standardStore()->setKeyring(std::make_shared<ld::DesktopKeyring>());
#endif
  ld::OptionsMgr::initialize();
  ld::registerTaxYear();
  ld::registerAlbertaPages();  // the barcode pages rebuild the Alberta summary through it
#ifdef LD_HAVE_PRINTING
  ld::installPrintingHooks();
  ld::installPrintChoosers();
#endif
#ifdef LD_HAVE_STEPS
  ld::installStepsHooks();
#endif
#ifdef LD_HAVE_PERSONAL
  ld::installPersonalHooks();
#endif
  ld::MainController window;
  window.show();
  // A return file handed over by the desktop.
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i)
    if (!args[i].startsWith('-')) window.openFile(args[i].toStdString(), false);
  return app.exec();
}
