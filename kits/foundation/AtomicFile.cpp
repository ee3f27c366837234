/*
 * Replaces whole files by way of a temporary file, and reads whole files back into a string. The
 * writer fills, syncs and closes the temporary file before it renames it, so a failure at any step
 * up to the rename leaves the target as it was. Both functions signal failure by their return
 * value and describe it only when the caller passes an error string.
 */
#include "foundation/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ld {

namespace {

void setError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::string_view data, mode_t mode,
                         std::string* error) {
  namespace fs = std::filesystem;
  fs::path dir = target.parent_path();
  // A bare name such as "a.json" has an empty parent path; the current folder stands for it.
  if (dir.empty()) dir = ".";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir, ec);
    if (ec) {
      if (error) *error = "cannot create folder " + dir.string() + ": " + ec.message();
      return false;
    }
    ::chmod(dir.c_str(), 0700);
  }

  std::string base = ".";
  base.append(target.filename().string());
  base.append(".XXXXXX");
  std::string tmpl = (dir / base).string();
  // mkstemp overwrites the X's in place, so it needs a writable copy ended by a NUL.
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());  // created 0600
  if (fd < 0) {
    setError(error, "cannot create a temporary file in " + dir.string());
    return false;
  }
  // The message is built first because close and unlink may change errno.
  auto abandon = [&](const std::string& what) {
    setError(error, what);
    ::close(fd);
    ::unlink(name.data());
    return false;
  };
  if (::fchmod(fd, mode) != 0) return abandon("cannot set the mode of the temporary file");
  const char* p = data.data();
  std::size_t left = data.size();
  // write may take fewer bytes than asked, so the loop moves on by what was taken and tries again
  // after a signal.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write the temporary file");
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush the temporary file");
  if (::close(fd) != 0) {
    setError(error, "cannot close the temporary file");
    ::unlink(name.data());
    return false;
  }
  if (::rename(name.data(), target.c_str()) != 0) {
    setError(error, "cannot replace " + target.string());
    ::unlink(name.data());
    return false;
  }
  // Syncing the folder makes the rename itself last through a crash; a failure here is ignored
  // because the target is already replaced.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file sets a failure bit on ss, not on in, so it reads as an empty string.
  if (in.bad()) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  return ss.str();
}

}  // namespace ld
