#pragma once
// The desktop's keyring (the Secret Service) through QtKeychain, for the credential store.
#include <optional>
#include <string>

#include "foundation/CredentialStore.h"

namespace ld {

class DesktopKeyring : public SecretKeyring {
public:
  // Whether one serves is found out on first use: none without a session bus.
  bool available() override;
  std::optional<std::string> read(const std::string& key) override;
  bool write(const std::string& key, const std::string& secret) override;
  bool remove(const std::string& key) override;

private:
  std::optional<bool> available_;
};

}  // namespace ld
