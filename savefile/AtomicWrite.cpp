#include "savefile/AtomicWrite.h"

#include "savefile/FileGuard.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ld {
namespace fs = std::filesystem;

namespace {

// The file a write to path lands in: symbolic links are followed, so a link
// stays a link to the saved file.
fs::path targetOf(const std::string& path) {
  std::error_code ec;
  fs::path p(path);
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
    fs::path link = fs::read_symlink(p, ec);
    if (ec) break;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p;
}

bool fail(std::string* error, const std::string& what, int err) {
  if (error) *error = what + ": " + std::strerror(err);
  return false;
}

}  // namespace

std::string temporaryPathFor(const std::string& path) {
  const fs::path p = targetOf(path);
  std::string name = ".";
  name += p.filename().string();
  name += '.';
  name += std::to_string(::getpid());
  name += ".tmp";
  return (p.parent_path() / name).string();
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
  // One write at a time in this process: the temporary name is per process.
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  if (path.empty()) return fail(error, "no file name", EINVAL);
  const fs::path target = targetOf(path);
  if (target.filename().empty()) return fail(error, "not a file name: " + path, EINVAL);
  if (auto refused = saveRefusalReason(target.string())) {
    if (error) *error = target.string() + " " + *refused;
    return false;
  }
  const std::string tmp = temporaryPathFor(path);
  removeStaleTemporaries(target.string());  // copies left by saves that were killed

  // The temporary holds the whole return: readable by its owner only until it is in place.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // A leftover of an earlier run of this process id: remove it if it is a plain file.
    struct stat st;
    if (::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(tmp.c_str()) == 0)
      fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    else
      errno = EEXIST;
  }
  if (fd < 0) return fail(error, "cannot create " + tmp, errno);

  auto abandon = [&](const std::string& what, int err) {
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    return fail(error, what, err);
  };

  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon("cannot write " + tmp, errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return abandon("cannot flush " + tmp, errno);
  // A file saved over keeps the mode its owner gave it; a new one stays 0600.
  struct stat old;
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot close " + tmp, errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) return abandon("cannot replace " + target.string(), errno);

  // Make the rename itself durable; the new file is in place either way.
  const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace ld
