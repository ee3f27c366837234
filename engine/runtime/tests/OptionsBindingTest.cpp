// The runtime reads the year of return and the language from the options library.
#ifdef LD_HAVE_OPTIONS
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestOptions.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "options/OptionsMgr.h"

namespace {

// Runs against the real options library, with the home and configuration folders moved to a
// temporary directory so that the user's own settings are neither read nor changed.
class OptionsBindingTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the final name in place of the X's.
    char tmpl[] = "/tmp/ld-runtime-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"}) {
      const char* old = std::getenv(v);
      // An unset variable is kept as nullopt, apart from an empty one, so TearDown can unset it
      // again. The text is copied because later setenv calls may invalidate the pointer.
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ::setenv("HOME", dir_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    // With no test hooks in place, the runtime's answers come from the options library.
    ld::RuntimeOptions::clearHooks();
  }
  void TearDown() override {
    ld::OptionsMgr::resetForTesting();
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
    ld::testing::restoreTestOptions();
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(OptionsBindingTest, YearLanguageFormatterFromOptions) {
  ld::OptionsMgr::resetForTesting(2013);
  EXPECT_EQ(ld::ServiceContainer::formatClassNameForYear("ReferenceData"), "ReferenceDataT22013");
  EXPECT_EQ(ld::RuntimeOptions::isEnglish(), ld::OptionsMgr::isEnglish());
  EXPECT_EQ(ld::RuntimeOptions::formatNumber(1234567),
            ld::OptionsMgr::numberFormatter()->stringFromDecimalText("1234567"));
  // The second year shows that class names follow the current options and are not fixed at first
  // use.
  ld::OptionsMgr::resetForTesting(2014);
  EXPECT_EQ(ld::ServiceContainer::formatClassNameForYear("S1"), "S1T22014");
}

}  // namespace
#endif
