// The per-user defaults store: one JSON file holding a dictionary of named entries.
//
// File: <config folder>/preferences.json (see Paths.h), a JSON object mapping entry names to
// values (texts, integers, reals written with a fraction, booleans, objects, arrays); written
// atomically, mode 0600. An empty path gives a store kept in memory only (saving fails).
// A file that cannot be read or parsed gives an empty store and one log line; it is left
// untouched until something is changed and synchronised, and is then kept beside the new
// file as "<name>.corrupt" instead of being lost.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>

#include "foundation/PlistValue.h"

namespace ld {

class UserDefaults {
 public:
  explicit UserDefaults(std::filesystem::path file, mode_t mode = 0600);

  // The process-wide store in the user's config folder, made on first use.
  static std::shared_ptr<UserDefaults> standardUserDefaults();
  // Drops the process-wide store so the next use re-reads the environment (tests).
  static void resetStandardUserDefaults();
  static constexpr const char* kFileName = "preferences.json";

  const std::filesystem::path& path() const { return path_; }
  // True when a file existed but could not be read as a dictionary.
  bool loadFailed() const;

  std::optional<PlistValue> objectForKey(const std::string& key) const;
  std::optional<PlistDict> dictionaryForKey(const std::string& key) const;  // nullopt if absent or no dictionary
  void setValue(const std::string& key, PlistValue value);
  void removeObjectForKey(const std::string& key);
  PlistDict dictionaryRepresentation() const;

  // Writes the store when it changed since the last write; false (logged) on failure.
  bool synchronize();

 private:
  void load();

  std::filesystem::path path_;
  mode_t mode_;
  mutable std::mutex mu_;
  PlistDict entries_;
  bool dirty_ = false;
  bool loadFailed_ = false;
};

}  // namespace ld
