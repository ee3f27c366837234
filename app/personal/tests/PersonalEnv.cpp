// Every test binary of the folder runs with its options in a temporary home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "options/OptionsMgr.h"

namespace {

class TemporaryHome : public ::testing::Environment {
public:
  void SetUp() override {
    char pattern[] = "/tmp/ld_personal_XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) home_ = dir;
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    ld::OptionsMgr::resetForTesting();
  }
  void TearDown() override {
    std::error_code ec;
    if (!home_.empty()) std::filesystem::remove_all(home_, ec);
  }

private:
  std::string home_;
};

const auto* const kHome = ::testing::AddGlobalTestEnvironment(new TemporaryHome);

}  // namespace
