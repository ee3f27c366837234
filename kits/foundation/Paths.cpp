/*
 * Works out folders from environment variables, falling back to the home folder or, for resources,
 * to places near the executable. The config and data folders are a base folder plus the program's
 * name, and asking for either can move files on disk, because a folder under the former name is
 * adopted on the way. An empty path means that no location is known, and it is tested before
 * anything is joined to it, since joining would give a relative path. Resource lookups check the
 * requested names first and then build on the resource folder.
 */
#include "foundation/Paths.h"

#include "foundation/Environment.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace ld {

namespace fs = std::filesystem;

namespace {

// Treats an unset variable and an empty one alike, so callers need only one test.
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

fs::path configHome() {
  std::string x = env("XDG_CONFIG_HOME");
  if (!x.empty() && x[0] == '/') return x;
  fs::path h = homeFolder();
  return h.empty() ? fs::path() : h / ".config";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs.
fs::path documentsFromUserDirs() {
  fs::path cfg = configHome();
  if (cfg.empty()) return {};
  // A missing file leaves the stream failed, the loop does not run, and the caller falls back to
  // its default.
  std::ifstream in(cfg / "user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // Matches only at the start of a line, so commented lines are skipped. The first match
    // decides, whether or not its value is usable.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) {
      fs::path h = homeFolder();
      if (h.empty()) return {};
      // Drops the 5 characters of "$HOME". The slashes after it must go too, because joining an
      // absolute path such as "/Documents" would replace the home folder.
      std::string rest = v.substr(5);
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      return rest.empty() ? h : h / rest;
    }
    if (!v.empty() && v[0] == '/') return v;
    return {};
  }
  return {};
}

constexpr const char* kFolderName = "corvane";
constexpr const char* kFormerFolderName = "ledgerdesk";

// The program's folders once carried its former name: an existing former folder is moved into
// place the first time it is looked for. When both exist, each entry the new folder lacks is
// moved over; entries both hold stay in the former folder, so nothing is lost.
fs::path adoptFormerFolder(const fs::path& parent) {
  const fs::path to = parent / kFolderName, from = parent / kFormerFolderName;
  std::error_code ec;
  // is_directory follows links, so the second test is needed to leave a linked former folder
  // alone.
  if (!fs::is_directory(from, ec) || fs::is_symlink(from, ec)) return to;
  if (!fs::exists(to, ec)) {
    // Moves everything in one step. If that fails, the merge below still runs when the new folder
    // exists by now, for example because another process made it.
    fs::rename(from, to, ec);
    if (!ec) return to;
  }
  if (!fs::is_directory(to, ec)) return to;
  for (const auto& entry : fs::directory_iterator(from, ec)) {
    const fs::path target = to / entry.path().filename();
    std::error_code one;
    // symlink_status does not follow links, so even a dangling link in the new folder counts as
    // present and is not replaced. The separate error code lets one failed move pass without
    // stopping the rest.
    if (!fs::exists(fs::symlink_status(target, one))) fs::rename(entry.path(), target, one);
  }
  if (fs::is_empty(from, ec)) fs::remove(from, ec);
  return to;
}

fs::path dataHome() {
  std::string x = env("XDG_DATA_HOME");
  if (!x.empty() && x[0] == '/') return x;
  fs::path h = homeFolder();
  return h.empty() ? fs::path() : h / ".local" / "share";
}

// Accepts relative paths of one or more parts, and empty text because the subfolder is optional.
// Whole parts are compared, so "a..b" passes and "a/../b" does not.
bool isSafeComponent(std::string_view s) {
  if (s.empty()) return true;
  fs::path p{std::string(s)};
  if (p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

fs::path homeFolder() {
  std::string h = env("HOME");
  if (!h.empty()) return h;
  // Used when HOME is unset or empty. The entry can be null and its folder empty, so both are
  // tested.
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

fs::path configFolder() {
  fs::path c = configHome();
  return c.empty() ? fs::path() : adoptFormerFolder(c);
}

fs::path dataFolder() {
  fs::path d = dataHome();
  return d.empty() ? fs::path() : adoptFormerFolder(d);
}

fs::path documentsFolder() {
  std::string x = env("XDG_DOCUMENTS_DIR");
  if (!x.empty() && x[0] == '/') return x;
  fs::path u = documentsFromUserDirs();
  if (!u.empty()) return u;
  fs::path h = homeFolder();
  return h.empty() ? fs::path() : h / "Documents";
}

fs::path executableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path resourceFolder() {
  if (const char* r = environmentSetting("RESOURCES")) return r;
  fs::path exe = executableFolder();
  std::error_code ec;
  for (fs::path cand : {exe / "resources", exe / ".." / "share" / kFolderName, exe / ".." / "resources"}) {
    if (fs::is_directory(cand, ec)) return cand.lexically_normal();
  }
  // With no candidate present the first one is still returned, and pathForResource then fails at
  // its file test.
  return exe / "resources";
}

std::optional<fs::path> pathForResource(std::string_view name, std::string_view extension, std::string_view subfolder) {
  // The name may contain slashes but the extension may not. An absolute name or subfolder would
  // replace the resource folder when joined below.
  if (name.empty() || !isSafeComponent(name) || !isSafeComponent(subfolder) ||
      extension.find('/') != std::string_view::npos)
    return std::nullopt;
  std::string file(name);
  if (!extension.empty()) {
    // "png" and ".png" give the same file name.
    if (extension.front() != '.') file += '.';
    file += extension;
  }
  fs::path p = resourceFolder();
  if (!subfolder.empty()) p /= std::string(subfolder);
  p /= file;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  return p;
}

}  // namespace ld
