// A fresh options store in a temporary home for each test, and one QApplication.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>

#include "TempDir.h"
#include "options/OptionsMgr.h"

namespace ld::testing {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "dialogs_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

class DialogsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("HOME", tmp_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (tmp_.path() / "config").c_str(), 1);
    OptionsMgr::resetForTesting();
    app();
  }
  void TearDown() override { OptionsMgr::resetForTesting(); }
  TempDir tmp_;
};

}  // namespace ld::testing
