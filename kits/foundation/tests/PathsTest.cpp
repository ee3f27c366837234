#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "TempDir.h"
#include "foundation/Paths.h"

namespace ld {
namespace {

namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "LEDGERDESK_RESOURCES"}) ::unsetenv(v);
    ::setenv("HOME", tmp_.path().c_str(), 1);
  }
  testing::TempDir tmp_;
};

TEST_F(PathsTest, ConfigFolderFollowsXdg) {
  EXPECT_EQ(configFolder(), tmp_.path() / ".config" / "ledgerdesk");
  ::setenv("XDG_CONFIG_HOME", (tmp_.path() / "cfg").c_str(), 1);
  EXPECT_EQ(configFolder(), tmp_.path() / "cfg" / "ledgerdesk");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(configFolder(), tmp_.path() / ".config" / "ledgerdesk");
}

TEST_F(PathsTest, DocumentsFolderSources) {
  EXPECT_EQ(documentsFolder(), tmp_.path() / "Documents");
  fs::create_directories(tmp_.path() / ".config");
  std::ofstream(tmp_.path() / ".config" / "user-dirs.dirs")
      << "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
  EXPECT_EQ(documentsFolder(), tmp_.path() / "Dokumente");
  ::setenv("XDG_DOCUMENTS_DIR", "/srv/docs", 1);
  EXPECT_EQ(documentsFolder(), fs::path("/srv/docs"));
}

TEST_F(PathsTest, ResourcesByEnvironmentAndSafeNames) {
  fs::path res = tmp_.path() / "res";
  fs::create_directories(res / "forms");
  std::ofstream(res / "forms" / "S1.txt") << "x";
  std::ofstream(tmp_.path() / "secret.txt") << "x";
  ::setenv("LEDGERDESK_RESOURCES", res.c_str(), 1);
  EXPECT_EQ(resourceFolder(), res);
  EXPECT_EQ(pathForResource("S1", "txt", "forms"), res / "forms" / "S1.txt");
  EXPECT_EQ(pathForResource("S1", ".txt", "forms"), res / "forms" / "S1.txt");
  EXPECT_FALSE(pathForResource("S2", "txt", "forms"));
  EXPECT_FALSE(pathForResource("../secret", "txt"));
  EXPECT_FALSE(pathForResource("secret", "txt", ".."));
  EXPECT_FALSE(pathForResource((tmp_.path() / "secret").string(), "txt"));
  ::unsetenv("LEDGERDESK_RESOURCES");
  EXPECT_EQ(resourceFolder().filename(), "resources");
  EXPECT_FALSE(executableFolder().empty());
}

}  // namespace
}  // namespace ld
