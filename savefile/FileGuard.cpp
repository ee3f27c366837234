/*
 * Tells from stat, access and flock whether a path can serve as a return file, who holds it open
 * and whether it changed on disk. The path checks query the disk afresh on each call and share no
 * state. The lock is an flock on a sibling file, owned by the object that acquire hands out and
 * given up in its destructor. Leftover save temporaries are recognised by name and removed once
 * the process numbered in that name is gone.
 */
#include "savefile/FileGuard.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ld {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> kindReason(mode_t mode) {
  if (S_ISDIR(mode)) return std::string("is a folder, not a return file");
  if (S_ISFIFO(mode)) return std::string("is a FIFO (named pipe), not a return file");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return std::string("is a device, not a return file");
  if (S_ISSOCK(mode)) return std::string("is a socket, not a return file");
  if (!S_ISREG(mode)) return std::string("is not a regular file");
  return std::nullopt;
}

// Stays in the folder of path: "/a/b.txt" with "." and ".lock" gives "/a/.b.txt.lock", and a bare
// "b.txt" gives ".b.txt.lock".
std::string siblingPath(const std::string& path, const std::string& prefix, const std::string& suffix) {
  const fs::path p(path);
  return (p.parent_path() / (prefix + p.filename().string() + suffix)).string();
}

}  // namespace

// stat follows symbolic links, so a link to a folder answers Folder and a dangling link Missing.
PathKind pathKind(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  if (S_ISFIFO(st.st_mode)) return PathKind::Fifo;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return PathKind::Device;
  return PathKind::Other;
}

std::optional<std::string> notAFileReason(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return kindReason(st.st_mode);
}

std::optional<std::string> saveRefusalReason(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  if (auto kind = kindReason(st.st_mode)) return kind;
  // A file nobody may write is read-only for every user, the administrator too.
  if ((st.st_mode & 0222) == 0) return std::string("is read-only");
  if (::access(path.c_str(), W_OK) != 0) {
    if (errno == EROFS) return std::string("is on a read-only disk");
    return std::string("is read-only");
  }
  return std::nullopt;
}

// A failed stat leaves the default stamp, so two stamps of a missing file are equal, and one taken
// after the file appears differs.
FileStamp FileStamp::of(const std::string& path) {
  FileStamp s;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return s;
  s.exists = true;
  s.device = static_cast<unsigned long long>(st.st_dev);
  s.inode = static_cast<unsigned long long>(st.st_ino);
  s.size = static_cast<unsigned long long>(st.st_size);
  s.mtimeSeconds = static_cast<long long>(st.st_mtim.tv_sec);
  s.mtimeNanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
  return s;
}

std::string lockPathFor(const std::string& path) { return siblingPath(path, ".", ".lock"); }

ReturnFileLock::ReturnFileLock(std::string path, std::string lockPath, int fd)
    : path_(std::move(path)), lockPath_(std::move(lockPath)), fd_(fd) {}

ReturnFileLock::~ReturnFileLock() {
  // A negative fd marks a lock that could not be placed on disk; there is nothing to unlink or
  // close.
  if (fd_ < 0) return;
  ::unlink(lockPath_.c_str());  // while still held: no other process can be holding it
  ::close(fd_);
}

std::shared_ptr<ReturnFileLock> ReturnFileLock::acquire(const std::string& path, std::string* holder) {
  const std::string lockPath = lockPathFor(path);
  for (int attempt = 0; attempt < 5; ++attempt) {
    // O_CLOEXEC matters because an flock lasts as long as a copy of the descriptor is open, so a
    // program started from here would otherwise keep the lock alive.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
      // A folder where no lock can be made (read-only, or not there: the write itself then
      // fails) holds no lock of anyone either.
      if (errno == EACCES || errno == EROFS || errno == EPERM || errno == ENOENT || errno == ENOTDIR)
        return std::shared_ptr<ReturnFileLock>(new ReturnFileLock(path, lockPath, -1));
      if (holder) *holder = "its lock " + lockPath + " cannot be made: " + std::strerror(errno);
      return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (holder) {
        char buf[32] = {};
        // The number is only a hint for the message: the holder may not have written it yet, which
        // gives "another program".
        const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
        std::string pid = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        *holder = pid.find_first_not_of("0123456789") == std::string::npos && !pid.empty() ? "process " + pid
                                                                                             : "another program";
      }
      ::close(fd);
      return nullptr;
    }
    // The lock file may have been removed by its last holder between our open and flock.
    struct stat mine, now;
    // Without this comparison we could hold a lock on a deleted file while another process locks a
    // new file of the same name. A mismatch starts over with a fresh open.
    if (::fstat(fd, &mine) != 0 || ::stat(lockPath.c_str(), &now) != 0 || mine.st_ino != now.st_ino ||
        mine.st_dev != now.st_dev) {
      ::close(fd);
      continue;
    }
    const std::string pid = std::to_string(::getpid());
    // Emptied first, or writing 678 over a dead holder's 12345 would read 67845. A failure is
    // ignored, since the flock is the lock and not the text.
    if (::ftruncate(fd, 0) == 0) {
      [[maybe_unused]] const ssize_t w = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::shared_ptr<ReturnFileLock>(new ReturnFileLock(path, lockPath, fd));
  }
  if (holder) *holder = "another program";
  return nullptr;
}

int removeStaleTemporaries(const std::string& path) {
  const fs::path p(path);
  const std::string prefix = "." + p.filename().string() + ".";
  const fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
      continue;
    // For "b.txt" the prefix is ".b.txt.", so ".b.txt.123.tmp" leaves "123".
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Nine digits at most keep the number within a 32-bit pid_t.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    // Our own number may belong to a save in progress, and kill with 0 would address the whole
    // process group.
    if (pid == ::getpid() || pid <= 0) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    struct stat st;
    if (::lstat(it->path().c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace ld
