/*
 * Checks how folders are found from environment variables, XDG settings and the home folder, and
 * how a folder under the former name is taken over. The tests work on real files, and calling a
 * folder function is itself what triggers the move. The fixture points HOME at a temporary folder,
 * so these moves stay away from the user's own files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <utility>

#include "TempDir.h"
#include "foundation/Paths.h"

namespace ld {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary home and clears the variables that would override it.
// Variables a test sets itself are cleared again by the next SetUp().
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "CORVANE_RESOURCES",
                          "LEDGERDESK_RESOURCES"})
      ::unsetenv(v);
    ::setenv("HOME", tmp_.path().c_str(), 1);
  }
  testing::TempDir tmp_;
};

TEST_F(PathsTest, ConfigFolderFollowsXdg) {
  EXPECT_EQ(configFolder(), tmp_.path() / ".config" / "corvane");
  EXPECT_EQ(dataFolder(), tmp_.path() / ".local" / "share" / "corvane");
  ::setenv("XDG_CONFIG_HOME", (tmp_.path() / "cfg").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (tmp_.path() / "data").c_str(), 1);
  EXPECT_EQ(configFolder(), tmp_.path() / "cfg" / "corvane");
  EXPECT_EQ(dataFolder(), tmp_.path() / "data" / "corvane");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  // A relative value is ignored and the default under HOME applies, as the XDG rules ask.
  EXPECT_EQ(configFolder(), tmp_.path() / ".config" / "corvane");
}

// A file that cannot be opened reads as an empty string, which differs from each text the tests
// expect.
std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A folder under the former name is moved once, whole or entry by entry; nothing in it is lost.
TEST_F(PathsTest, FormerFolderMovedOnce) {
  struct Case {
    fs::path (*folder)();
    fs::path parent;
  };
  for (const Case& c : {Case{configFolder, tmp_.path() / ".config"},
                        Case{dataFolder, tmp_.path() / ".local" / "share"}}) {
    SCOPED_TRACE(c.parent.string());
    // The folder function is given neither path; it has to find the former folder beside the new
    // one.
    const fs::path former = c.parent / "ledgerdesk", now = c.parent / "corvane";
    fs::create_directories(former / "sub");
    std::ofstream(former / "preferences") << "old prefs";
    std::ofstream(former / "sub" / "kept.txt") << "nested";
    EXPECT_EQ(c.folder(), now);
    EXPECT_FALSE(fs::exists(former));
    EXPECT_EQ(readFile(now / "preferences"), "old prefs");
    EXPECT_EQ(readFile(now / "sub" / "kept.txt"), "nested");
    EXPECT_EQ(c.folder(), now);  // a second look changes nothing
    EXPECT_EQ(readFile(now / "preferences"), "old prefs");

    // Both exist: what the new folder lacks moves over, what both hold stays where it was.
    fs::create_directories(former);
    std::ofstream(former / "preferences") << "older prefs";
    std::ofstream(former / "recent-files.txt") << "a.t213";
    EXPECT_EQ(c.folder(), now);
    // The three different texts show which copy survived: the new folder's "old prefs" was not
    // overwritten by "older prefs".
    EXPECT_EQ(readFile(now / "preferences"), "old prefs");
    EXPECT_EQ(readFile(now / "recent-files.txt"), "a.t213");
    EXPECT_EQ(readFile(former / "preferences"), "older prefs");
    EXPECT_FALSE(fs::exists(former / "recent-files.txt"));
  }
}

TEST_F(PathsTest, DocumentsFolderSources) {
  // The sources are tried from weakest to strongest: the default under HOME, then the entry in
  // user-dirs.dirs with $HOME expanded, then the environment variable, which wins although the
  // file is still there.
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
  // Lies just outside the resource folder, where "../secret" would lead. As the file exists, the
  // refusals below come from the names and not from a missing file.
  std::ofstream(tmp_.path() / "secret.txt") << "x";
  ::setenv("CORVANE_RESOURCES", res.c_str(), 1);
  EXPECT_EQ(resourceFolder(), res);
  EXPECT_EQ(pathForResource("S1", "txt", "forms"), res / "forms" / "S1.txt");
  EXPECT_EQ(pathForResource("S1", ".txt", "forms"), res / "forms" / "S1.txt");
  EXPECT_FALSE(pathForResource("S2", "txt", "forms"));
  EXPECT_FALSE(pathForResource("../secret", "txt"));
  EXPECT_FALSE(pathForResource("secret", "txt", ".."));
  EXPECT_FALSE(pathForResource((tmp_.path() / "secret").string(), "txt"));
  ::unsetenv("CORVANE_RESOURCES");
  // With the variable unset, the fallback is a folder named "resources".
  EXPECT_EQ(resourceFolder().filename(), "resources");
  EXPECT_FALSE(executableFolder().empty());
}

// The setting's former name is still read when the new one holds no value.
TEST_F(PathsTest, ResourcesUnderTheFormerName) {
  const struct {
    const char *now, *former, *folder;
  } cases[] = {
      {"/srv/new", nullptr, "/srv/new"},
      {nullptr, "/srv/old", "/srv/old"},
      {"/srv/new", "/srv/old", "/srv/new"},
      {"", "/srv/old", "/srv/old"},
  };
  for (const auto& c : cases) {
    // Both variables are set or unset in each round, so nothing is left from the round before.
    for (auto [name, value] : {std::pair{"CORVANE_RESOURCES", c.now}, {"LEDGERDESK_RESOURCES", c.former}})
      value ? ::setenv(name, value, 1) : ::unsetenv(name);
    EXPECT_EQ(resourceFolder(), fs::path(c.folder))
        << (c.now ? c.now : "unset") << " / " << (c.former ? c.former : "unset");
  }
}

}  // namespace
}  // namespace ld
