#pragma once
// Options of the tests: a private config folder per test binary, the language and the T2
// filing settings set through the options store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/UserDefaults.h"
#include "options/OptionsMgr.h"

namespace ld::transporttest {

inline std::filesystem::path tempFolder() {
  static const std::filesystem::path dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ld-transport-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return std::filesystem::path(tmpl);
  }();
  return dir;
}

// Fresh options in the private folder, with the given entries in the year's dictionary.
inline void resetOptions(const PlistDict& entries = {}) {
  const auto dir = tempFolder();
  setenv("HOME", dir.c_str(), 1);
  setenv("NO_PROXY", "127.0.0.1", 1);  // the test server is local
  setenv("no_proxy", "127.0.0.1", 1);
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (dir / "Documents").c_str(), 1);
  std::filesystem::create_directories(dir / "config");
  UserDefaults::resetStandardUserDefaults();
  auto defaults = UserDefaults::standardUserDefaults();
  defaults->setValue("CorvaneT2Settings2013", PlistValue(entries));
  defaults->synchronize();
  OptionsMgr::resetForTesting();
}

inline void useLanguage(const char* language) { OptionsMgr::setLanguage(std::string(language)); }

}  // namespace ld::transporttest
