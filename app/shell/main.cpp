/*
 * Opens a main window titled with the value of OptionsMgr::yor(), shows a centred label in it and
 * runs the Qt event loop until exit.
 */
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "options/OptionsMgr.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ledgerdesk");
  QMainWindow window;
  window.setWindowTitle(QString("Corvane T2 %1").arg(ld::OptionsMgr::yor()));
  auto* label = new QLabel("Ledgerdesk");
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1024, 768);
  window.show();
  return app.exec();
}
