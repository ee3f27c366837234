/*
 * Exercises the on-disk stores against real files in a temporary folder that each test creates for
 * itself. The lowest layer, the atomic file write, is checked first for content, permissions and
 * failure. The preference and credential stores are then driven through set, synchronize and
 * reopen, so that what a second instance reads must have come from disk. Damaged files and a
 * keyring that is absent, serving or refusing cover the paths where a store has to keep what it
 * already holds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "TempDir.h"
#include "foundation/AtomicFile.h"
#include "foundation/CredentialStore.h"

#include <map>
#include "foundation/UserDefaults.h"

namespace ld {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The marker text keeps a file that cannot be read distinct from an empty one when contents are
// compared.
std::string slurp(const fs::path& p) { return readWholeFile(p).value_or("<missing>"); }

void spit(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Only the permission bits are kept. The struct starts zeroed, so a path that cannot be examined
// gives 0, which matches none of the modes expected here.
mode_t modeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 0777;
}

TEST(AtomicFile, ReplacesFileWithModeNoTemporary) {
  TempDir t;
  // The folder "sub" does not exist yet, so the first write also has to create it; its mode is
  // checked below.
  fs::path f = t.path() / "sub" / "store.json";
  ASSERT_TRUE(writeFileAtomically(f, "first", 0600));
  ASSERT_TRUE(writeFileAtomically(f, "second", 0600));
  EXPECT_EQ(slurp(f), "second");
  EXPECT_EQ(modeOf(f), 0600u);
  EXPECT_EQ(modeOf(f.parent_path()), 0700u);
  int entries = 0;
  for (auto& e : fs::directory_iterator(f.parent_path())) {
    (void)e;
    ++entries;
  }
  // A single entry after two writes shows that no temporary file was left beside the target.
  EXPECT_EQ(entries, 1);
}

TEST(AtomicFile, FailureLeavesTargetUntouched) {
  TempDir t;
  fs::path f = t.path() / "store.json";
  spit(f, "old");
  // A folder standing where the file should be cannot be replaced by rename.
  fs::path d = t.path() / "dir";
  // The child "x" makes the folder non-empty, so it cannot be mistaken for an empty one that may
  // be swept aside.
  fs::create_directories(d / "x");
  std::string err;
  EXPECT_FALSE(writeFileAtomically(d, "new", 0600, &err));
  EXPECT_FALSE(err.empty());
  // A parent that is a file: nothing can be created.
  EXPECT_FALSE(writeFileAtomically(f / "child", "new", 0600));
  EXPECT_EQ(slurp(f), "old");
}

TEST(UserDefaults, PersistsEntriesAcrossInstances) {
  TempDir t;
  fs::path f = t.path() / "preferences.json";
  {
    // The inner scope destroys this instance before the file is opened again, so the later reads
    // cannot be served from its memory.
    UserDefaults u(f);
    EXPECT_FALSE(u.loadFailed());
    u.setValue("CorvaneT2Settings2013", PlistValue(PlistDict{{"Language", PlistValue("French")}}));
    u.setValue("Other", PlistValue(5));
    ASSERT_TRUE(u.synchronize());
  }
  UserDefaults u(f);
  auto d = u.dictionaryForKey("CorvaneT2Settings2013");
  ASSERT_TRUE(d);
  EXPECT_EQ(*d->at("Language").asString(), "French");
  EXPECT_FALSE(u.dictionaryForKey("Other"));  // not a dictionary
  EXPECT_EQ(u.objectForKey("Other")->asInteger(), 5);
  u.removeObjectForKey("Other");
  ASSERT_TRUE(u.synchronize());
  // A third instance reads the file afresh, proving that the removal was saved and not just
  // applied in memory.
  EXPECT_FALSE(UserDefaults(f).objectForKey("Other"));
}

TEST(UserDefaults, CorruptFileGivesEmptyStoreUntilSaved) {
  // Three kinds of damage: JSON cut off in the middle, well-formed JSON whose top level is an
  // array instead of an object, and bytes that are not JSON at all.
  const char* corrupt[] = {"{\"CorvaneT2Settings2013\": {\"Language\": ", "[1,2,3]", "\x89PNG garbage"};
  for (const char* text : corrupt) {
    TempDir t;
    fs::path f = t.path() / "preferences.json";
    spit(f, text);
    UserDefaults u(f);
    EXPECT_TRUE(u.loadFailed()) << text;
    EXPECT_TRUE(u.dictionaryRepresentation().empty());
    EXPECT_TRUE(u.synchronize());  // nothing changed: nothing written
    // Synchronizing without a change reports success yet must leave the damaged bytes exactly as
    // found, so that merely opening the store destroys nothing.
    EXPECT_EQ(slurp(f), text);

    u.setValue("k", PlistValue("x"));
    ASSERT_TRUE(u.synchronize());
    // A successful save clears the failed state, since the file now holds what the store holds.
    EXPECT_FALSE(u.loadFailed());
    EXPECT_EQ(*UserDefaults(f).objectForKey("k")->asString(), "x");
    fs::path kept = f;
    // Appends to the whole name, giving preferences.json.corrupt. The first real save must put the
    // unreadable bytes there before replacing them.
    kept += ".corrupt";
    EXPECT_EQ(slurp(kept), text);
  }
}

TEST(CredentialStore, FileIsPrivateAndRestrictedWhenLoose) {
  TempDir t;
  fs::path f = t.path() / "credentials.json";
  {
    CredentialStore c(f);
    c.setSecret("PreparerPassword", "pa55");
    ASSERT_TRUE(c.synchronize());
  }
  EXPECT_EQ(modeOf(f), 0600u);
  ::chmod(f.c_str(), 0644);
  CredentialStore c(f);
  // The mode is checked before any secret is read or saved, so opening the store must itself
  // narrow 0644 back to 0600.
  EXPECT_EQ(modeOf(f), 0600u);
  EXPECT_EQ(c.secretForKey("PreparerPassword"), "pa55");
  c.removeSecretForKey("PreparerPassword");
  ASSERT_TRUE(c.synchronize());
  EXPECT_FALSE(CredentialStore(f).secretForKey("PreparerPassword"));
}

// A keyring stand-in behind the store's interface: its secrets, and whether it serves.
class FakeKeyring : public SecretKeyring {
 public:
  bool serving = true;
  // Separate from serving: the keyring can report itself available and still turn down a write,
  // which is the case that needs the fallback to the file.
  bool refuseWrites = false;
  std::map<std::string, std::string> kept;
  bool available() override { return serving; }
  std::optional<std::string> read(const std::string& key) override {
    auto it = kept.find(key);
    return it == kept.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  bool write(const std::string& key, const std::string& secret) override {
    if (refuseWrites) return false;
    kept[key] = secret;
    return true;
  }
  // True only when the key was present, because erase returns the number of entries it removed.
  bool remove(const std::string& key) override { return kept.erase(key) > 0; }
};

// Without a keyring (headless) secrets stay in the 0600 file; with one they go to it, and a
// secret found in the file moves there and leaves the file; a keyring that refuses a write
// leaves the secret in the file.
TEST(CredentialStore, KeyringFirstFileAsFallbackAndTheMove) {
  TempDir t;
  fs::path f = t.path() / "credentials.json";
  // Shared with the store, so the test can flip its switches and inspect its contents while the
  // store is using it.
  auto ring = std::make_shared<FakeKeyring>();
  ring->serving = false;
  {
    CredentialStore c(f);
    c.setKeyring(ring);
    c.setSecret("PreparerPassword", "pa55");
    ASSERT_TRUE(c.synchronize());
    EXPECT_TRUE(ring->kept.empty());
  }
  EXPECT_EQ(modeOf(f), 0600u);
  EXPECT_NE(slurp(f).find("pa55"), std::string::npos);

  ring->serving = true;
  CredentialStore c(f);
  c.setKeyring(ring);
  // This read triggers the move: the secret written to the file above is handed to the keyring and
  // dropped from the file, with no synchronize() call in between.
  EXPECT_EQ(c.secretForKey("PreparerPassword"), "pa55");
  EXPECT_EQ(ring->kept.at("PreparerPassword"), "pa55");
  EXPECT_EQ(slurp(f).find("pa55"), std::string::npos);  // moved out of the file
  EXPECT_EQ(c.secretForKey("PreparerPassword"), "pa55");

  c.setSecret("PreparerPassword", "n3w");
  ASSERT_TRUE(c.synchronize());
  EXPECT_EQ(ring->kept.at("PreparerPassword"), "n3w");
  EXPECT_EQ(slurp(f).find("n3w"), std::string::npos);

  ring->refuseWrites = true;
  c.setSecret("QuebecAccessCode", "k33p");
  // Saving still succeeds when the keyring refuses, because the secret is written to the file
  // instead.
  ASSERT_TRUE(c.synchronize());
  EXPECT_NE(slurp(f).find("k33p"), std::string::npos);
  EXPECT_EQ(c.secretForKey("QuebecAccessCode"), "k33p");  // the refused move leaves it in the file

  c.removeSecretForKey("PreparerPassword");
  // The keyring entry is gone right after the removal, before any synchronize().
  EXPECT_FALSE(ring->kept.count("PreparerPassword"));
  EXPECT_FALSE(c.secretForKey("PreparerPassword"));
}

TEST(CredentialStore, CorruptFileGivesNoSecretsUntilSaved) {
  TempDir t;
  fs::path f = t.path() / "credentials.json";
  spit(f, "{\"PreparerPassword\": \"hunter");
  ::chmod(f.c_str(), 0600);
  CredentialStore c(f);
  EXPECT_FALSE(c.secretForKey("PreparerPassword"));
  EXPECT_TRUE(c.synchronize());
  // With no secret changed, synchronizing leaves the cut-off text in place, as the preference
  // store does.
  EXPECT_EQ(slurp(f), "{\"PreparerPassword\": \"hunter");
}

TEST(UserDefaults, WithoutAPathKeepsValuesInMemoryOnly) {
  // Braces are needed here: with parentheses, the line would declare a function instead of a
  // variable.
  UserDefaults u{fs::path()};
  EXPECT_FALSE(u.loadFailed());
  u.setValue("k", PlistValue(1));
  EXPECT_EQ(u.objectForKey("k")->asInteger(), 1);
  // False because there is no file to save to; the value set above stays readable all the same.
  EXPECT_FALSE(u.synchronize());
}

}  // namespace
}  // namespace ld
