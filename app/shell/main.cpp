#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ledgerdesk");
  QMainWindow window;
  window.setWindowTitle(QString("Corvane T2 %1").arg(2013));
  window.setCentralWidget(new QLabel(QObject::tr("Ledgerdesk")));
  window.resize(1024, 768);
  window.show();
  return app.exec();
}
