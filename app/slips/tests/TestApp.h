#pragma once
// The one application object of the test binary, made on first use (and left to the end).
#include <QApplication>

namespace ld::slipstest {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "slips_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

}  // namespace ld::slipstest
