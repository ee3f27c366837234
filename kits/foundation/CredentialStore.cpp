/*
 * Keeps secrets by key in a keyring when one is set and available, and otherwise in a file-backed
 * store. Availability is asked anew on each read, write or removal, so a keyring that comes or
 * goes counts from the next call. Reading also migrates: a secret found only in the file is handed
 * to the keyring. The shared store is made and dropped under one mutex.
 */
#include "foundation/CredentialStore.h"

#include <iostream>
#include <sys/stat.h>

#include "foundation/Paths.h"
#include "foundation/Log.h"

namespace ld {

namespace {
std::mutex gStandardMu;
std::shared_ptr<CredentialStore> gStandard;
}  // namespace

CredentialStore::CredentialStore(std::filesystem::path file) : store_(std::move(file), 0600) {
  struct stat st {};
  // The mask 077 picks the group and other bits: 0644 leaves 044 and is restricted, 0600 leaves 0.
  if (!store_.path().empty() && ::stat(store_.path().c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
    logger("foundation").warn("Credential file {} was readable by others; restricting it", store_.path().string());
    ::chmod(store_.path().c_str(), 0600);
  }
}

std::shared_ptr<CredentialStore> CredentialStore::standardStore() {
  std::lock_guard<std::mutex> lock(gStandardMu);
  if (!gStandard) {
    std::filesystem::path dir = configFolder();
    gStandard = std::make_shared<CredentialStore>(dir.empty() ? std::filesystem::path() : dir / kFileName);
  }
  return gStandard;
}

void CredentialStore::resetStandardStore() {
  std::lock_guard<std::mutex> lock(gStandardMu);
  // Only the shared reference is dropped; callers that still hold the old store keep it alive.
  gStandard.reset();
}

SecretKeyring* CredentialStore::servingKeyring() const { return keyring_ && keyring_->available() ? keyring_.get() : nullptr; }

std::optional<std::string> CredentialStore::fileSecret(const std::string& key) const {
  auto v = store_.objectForKey(key);
  if (!v || !v->asString()) return std::nullopt;
  return *v->asString();
}

// Although const, this can change the keyring and the file, which is why store_ is mutable. A
// value in the keyring wins over one in the file.
std::optional<std::string> CredentialStore::secretForKey(const std::string& key) const {
  SecretKeyring* ring = servingKeyring();
  if (!ring) return fileSecret(key);
  if (auto kept = ring->read(key)) return kept;
  auto inFile = fileSecret(key);
  // A secret of the file moves to the keyring: once written there it leaves the file.
  if (inFile && ring->write(key, *inFile)) {
    store_.removeObjectForKey(key);
    if (!store_.synchronize()) logger("foundation").warn("a secret moved to the keyring stays in the credential file");
  }
  return inFile;
}

void CredentialStore::setSecret(const std::string& key, const std::string& secret) {
  if (SecretKeyring* ring = servingKeyring(); ring && ring->write(key, secret)) {
    // An old copy left in the file would come back as the answer once the keyring stops serving.
    if (fileSecret(key)) store_.removeObjectForKey(key);
    return;
  }
  auto old = fileSecret(key);
  if (old && *old == secret) return;
  store_.setValue(key, PlistValue(secret));
}

void CredentialStore::removeSecretForKey(const std::string& key) {
  if (SecretKeyring* ring = servingKeyring()) ring->remove(key);
  // The file entry goes even when a keyring serves, or the next read would find it and move it
  // back into the keyring.
  store_.removeObjectForKey(key);
}

bool CredentialStore::synchronize() { return store_.synchronize(); }

}  // namespace ld
