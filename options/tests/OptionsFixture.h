// Points HOME and XDG_CONFIG_HOME at a fresh folder and re-creates the shared options for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "TempDir.h"
#include "foundation/AtomicFile.h"
#include "foundation/UserDefaults.h"
#include "options/OptionsMgr.h"

namespace ld::testing {

// The environment and the shared options belong to the whole process, so a test must derive from
// this class before it touches OptionsMgr. The test framework builds a new fixture object for each
// test, and with it a new tmp_, so files of one test are not seen by the next.
class OptionsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Cleared so that a value inherited from the shell running the tests cannot reach the code
    // under test.
    for (const char* v : {"XDG_DOCUMENTS_DIR", "CORVANE_RESOURCES", "LEDGERDESK_RESOURCES"}) ::unsetenv(v);
    ::setenv("HOME", tmp_.path().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (tmp_.path() / "config").c_str(), 1);
    // Comes after the environment is set, so that options loaded from here on use the temporary
    // folders.
    OptionsMgr::resetForTesting();
  }
  // Runs before tmp_ is destroyed, so the shared options are dropped while their folder still
  // stands.
  void TearDown() override { OptionsMgr::resetForTesting(); }

  std::filesystem::path configDir() const { return tmp_.path() / "config" / "corvane"; }
  std::filesystem::path prefsFile() const { return configDir() / "preferences.json"; }
  std::filesystem::path credFile() const { return configDir() / "credentials.json"; }
  std::filesystem::path docs() const { return tmp_.path() / "Documents"; }

  void writePrefs(const std::string& text) {
    std::filesystem::create_directories(configDir());
    std::ofstream(prefsFile(), std::ios::binary) << text;
  }
  // An unreadable file gives a visible marker, so a failed comparison shows what happened.
  std::string fileText(const std::filesystem::path& p) const { return readWholeFile(p).value_or("<missing>"); }
  // The stored entry of the year as written on disk.
  PlistDict storedEntry(const char* key = "CorvaneT2Settings2013") const {
    // Reads the file again through a new UserDefaults, so the answer shows what was saved and not
    // what OptionsMgr holds. Without such an entry the dictionary is empty, and at() on it throws.
    return UserDefaults(prefsFile()).dictionaryForKey(key).value_or(PlistDict{});
  }
  // Looks into the dictionary directly, because some getters store their default as they are read.
  // No value means the key is absent, which is not the same as a stored empty text.
  static std::optional<std::string> inMemory(const std::string& key) {
    const PlistDict& d = OptionsMgr::options();
    auto it = d.find(key);
    if (it == d.end()) return std::nullopt;
    return Options::valueAsText(it->second);
  }
  // Goes round the setters, so a test can plant a value they would not write, such as "yes" for a
  // flag.
  static void putRaw(const std::string& key, PlistValue v) {
    const_cast<PlistDict&>(OptionsMgr::options())[key] = std::move(v);
  }

  TempDir tmp_;
};

}  // namespace ld::testing
