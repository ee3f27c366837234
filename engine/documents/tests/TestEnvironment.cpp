#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TestOptions.h"

namespace {

// The preferences folder is a private one, so no test reads or writes the user's settings.
struct DocumentsEnvironment : ::testing::Environment {
  void SetUp() override {
    auto dir = std::filesystem::temp_directory_path() / "ld-documents-tests-config";
    std::filesystem::create_directories(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ld::testing::setTestLanguage(true);
  }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DocumentsEnvironment);

}  // namespace
