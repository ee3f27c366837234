// Secrets kept apart from the plain preferences: in the desktop's keyring where one serves,
// else in a JSON file of text values readable only by the user (mode 0600, created with that
// mode, replaced atomically). A secret found in the file moves to the keyring once one
// serves. Values are never logged.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/UserDefaults.h"

namespace ld {

// A keyring of the desktop (the Secret Service through QtKeychain in the program), or a
// stand-in for it.
class SecretKeyring {
 public:
  virtual ~SecretKeyring() = default;
  // Whether a keyring serves now (none on a headless machine).
  virtual bool available() = 0;
  virtual std::optional<std::string> read(const std::string& key) = 0;
  virtual bool write(const std::string& key, const std::string& secret) = 0;
  virtual bool remove(const std::string& key) = 0;
};

class CredentialStore {
 public:
  explicit CredentialStore(std::filesystem::path file);

  // The process-wide store <config folder>/credentials.json, made on first use.
  static std::shared_ptr<CredentialStore> standardStore();
  static void resetStandardStore();  // tests
  static constexpr const char* kFileName = "credentials.json";

  const std::filesystem::path& path() const { return store_.path(); }

  std::optional<std::string> secretForKey(const std::string& key) const;
  void setSecret(const std::string& key, const std::string& secret);
  void removeSecretForKey(const std::string& key);

  // Writes the file when it changed; false (logged, without values) on failure.
  bool synchronize();

  // The keyring secrets go to first; null keeps them in the file only.
  void setKeyring(std::shared_ptr<SecretKeyring> keyring) { keyring_ = std::move(keyring); }

 private:
  std::optional<std::string> fileSecret(const std::string& key) const;
  SecretKeyring* servingKeyring() const;
  mutable UserDefaults store_;
  std::shared_ptr<SecretKeyring> keyring_;
};

}  // namespace ld
