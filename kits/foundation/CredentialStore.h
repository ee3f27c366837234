// Secrets kept apart from the plain preferences: a JSON file of text values readable only
// by the user (mode 0600, created with that mode, replaced atomically). Values are never logged.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/UserDefaults.h"

namespace ld {

class CredentialStore {
 public:
  explicit CredentialStore(std::filesystem::path file);

  // The process-wide store <config folder>/credentials.json, made on first use.
  static std::shared_ptr<CredentialStore> standardStore();
  static void resetStandardStore();  // tests
  static constexpr const char* kFileName = "credentials.json";

  const std::filesystem::path& path() const { return store_.path(); }

  std::optional<std::string> secretForKey(const std::string& key) const;
  void setSecret_forKey(const std::string& secret, const std::string& key);
  void removeSecretForKey(const std::string& key);

  // Writes the file when it changed; false (logged, without values) on failure.
  bool synchronize();

 private:
  UserDefaults store_;
};

}  // namespace ld
