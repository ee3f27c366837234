#pragma once
// The application world of a Qt test binary: a temporary home with its configuration, data
// and documents folders, the one QApplication, fresh options in English and, when given, the
// tax year's registrations. Add it once per binary:
//   const auto* const kEnv = ::testing::AddGlobalTestEnvironment(
//       new ld::apptest::AppTestEnvironment({"printing_test", LD_APP_RESOURCES, &ld::registerTaxYear}));
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>

#include "options/OptionsMgr.h"

namespace ld::apptest {

struct AppTestSetup {
  const char* name = "corvane_tests";  // the application's name and the temporary folder's prefix
  const char* resources = nullptr;        // CORVANE_RESOURCES, when given
  void (*registerYear)() = nullptr;       // run last, e.g. registerTaxYear
};

class AppTestEnvironment : public ::testing::Environment {
public:
  explicit AppTestEnvironment(AppTestSetup setup) : setup_(setup), name_(setup.name) {}

  void SetUp() override {
    namespace fs = std::filesystem;
    std::string pattern = "/tmp/" + name_ + "-XXXXXX";
    const char* dir = ::mkdtemp(pattern.data());
    ASSERT_NE(dir, nullptr) << "no temporary home";
    home() = dir;
    for (const char* sub : {"config", "data", "Documents"}) fs::create_directories(fs::path(home()) / sub);
    ::setenv("HOME", home().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home() + "/data").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", (home() + "/Documents").c_str(), 1);
    if (setup_.resources) ::setenv("CORVANE_RESOURCES", setup_.resources, 1);
    argv_ = {name_.data(), nullptr};
    app_ = new QApplication(argc_, argv_.data());
    OptionsMgr::resetForTesting();
    OptionsMgr::initialize();
    OptionsMgr::setLanguage("English");
    if (setup_.registerYear) setup_.registerYear();
  }

  void TearDown() override {
    delete app_;
    app_ = nullptr;
    std::error_code ec;
    if (!home().empty()) std::filesystem::remove_all(home(), ec);
  }

  // The binary's temporary home ("" before the set-up).
  static std::string& home() {
    static std::string dir;
    return dir;
  }

private:
  AppTestSetup setup_;
  std::string name_;
  int argc_ = 1;
  std::vector<char*> argv_;
  QApplication* app_ = nullptr;
};

// The binary's application, made by the environment's set-up.
inline QApplication& application() { return *qApp; }

}  // namespace ld::apptest
