/*
 * Keeps a dictionary of named entries in memory and carries it to and from one JSON file. The
 * constructor reads the file through load(); setters change the entries and mark them dirty, and
 * nothing reaches the disk until synchronize(). The shared instance is built on demand under its
 * own mutex, while mu_ guards the entries and flags of each store.
 */
#include "foundation/UserDefaults.h"

#include <iostream>

#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"
#include "foundation/Log.h"

namespace ld {

namespace {
std::mutex gStandardMu;
std::shared_ptr<UserDefaults> gStandard;
}  // namespace

UserDefaults::UserDefaults(std::filesystem::path file, mode_t mode) : path_(std::move(file)), mode_(mode) { load(); }

std::shared_ptr<UserDefaults> UserDefaults::standardUserDefaults() {
  std::lock_guard<std::mutex> lock(gStandardMu);
  if (!gStandard) {
    // An empty folder has to stay an empty path: joined with kFileName it would become the
    // relative "preferences.json" and land in the working directory.
    std::filesystem::path dir = configFolder();
    gStandard = std::make_shared<UserDefaults>(dir.empty() ? std::filesystem::path() : dir / kFileName);
  }
  return gStandard;
}

void UserDefaults::resetStandardUserDefaults() {
  std::lock_guard<std::mutex> lock(gStandardMu);
  // Holders of the old pointer keep their store; changes they have not synchronised are not
  // written here.
  gStandard.reset();
}

// Takes no lock: it runs only from the constructor, before another thread can hold the object.
void UserDefaults::load() {
  if (path_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::string err;
  auto text = readWholeFile(path_, &err);
  if (!text) {
    logger("foundation").warn("User defaults {} could not be read ({}); starting with empty defaults", path_.string(), err);
    loadFailed_ = true;
    return;
  }
  auto v = parseJson(*text, &err);
  if (!v || !v->asDictionary()) {
    logger("foundation").warn("User defaults {} are not a valid store ({}); starting with empty defaults", path_.string(), (v ? std::string("not a dictionary") : err));
    loadFailed_ = true;
    return;
  }
  entries_ = std::move(*v->asDictionary());
}

bool UserDefaults::loadFailed() const {
  std::lock_guard<std::mutex> lock(mu_);
  return loadFailed_;
}

std::optional<PlistValue> UserDefaults::objectForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  // A copy, so the caller holds nothing inside entries_ once the lock is released.
  return it->second;
}

std::optional<PlistDict> UserDefaults::dictionaryForKey(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.asDictionary()) return std::nullopt;
  return *it->second.asDictionary();
}

void UserDefaults::setValue(const std::string& key, PlistValue value) {
  std::lock_guard<std::mutex> lock(mu_);
  entries_[key] = std::move(value);
  dirty_ = true;
}

void UserDefaults::removeObjectForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mu_);
  if (entries_.erase(key)) dirty_ = true;
}

PlistDict UserDefaults::dictionaryRepresentation() const {
  std::lock_guard<std::mutex> lock(mu_);
  return entries_;
}

bool UserDefaults::synchronize() {
  std::lock_guard<std::mutex> lock(mu_);
  // Comes before the set-aside step, so an unreadable file stays in place as long as nothing was
  // changed.
  if (!dirty_) return true;
  if (path_.empty()) {
    logger("foundation").warn("User defaults could not be written: no home or config folder is known");
    return false;
  }
  std::error_code ec;
  if (loadFailed_ && std::filesystem::exists(path_, ec)) {
    // Keep the unreadable store for the user instead of losing it.
    std::filesystem::path keep = path_;
    keep += ".corrupt";
    std::filesystem::rename(path_, keep, ec);
    if (ec) {
      logger("foundation").warn("User defaults {} could not be set aside ({}); not written", path_.string(), ec.message());
      return false;
    }
    logger("foundation").warn("Unreadable user defaults kept as {}", keep.string());
  }
  std::string err;
  if (!writeFileAtomically(path_, toJson(PlistValue(entries_)), mode_, &err)) {
    logger("foundation").warn("User defaults could not be written: {}", err);
    return false;
  }
  // Reached only after a finished write. On failure dirty_ stays set and the next call tries
  // again; a loadFailed_ left set here would make the next save rename the good new file.
  loadFailed_ = false;
  dirty_ = false;
  return true;
}

}  // namespace ld
