#pragma once
// Guards around a saved return file: what a path names (a folder, a FIFO, a device), the lock
// a program holds while a return is open, the stamp that tells whether the file changed on
// disk since it was read or written, and the temporaries of saves that were killed.
#include <memory>
#include <optional>
#include <string>

namespace ld {

// What a path names.
enum class PathKind { Missing, File, Folder, Fifo, Device, Other };
PathKind pathKind(const std::string& path);

// Why a path cannot be opened as a return file ("is a folder", "is a FIFO (named pipe)", …);
// nothing for a regular file or a path that does not exist.
std::optional<std::string> notAFileReason(const std::string& path);

// Why an existing file cannot be saved over: not a regular file, or read-only for this user.
// Nothing when it can be written or does not exist yet.
std::optional<std::string> saveRefusalReason(const std::string& path);

// Size, modification time and identity of a file; equal stamps mean unchanged on disk.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0, inode = 0, size = 0;
  long long mtimeSeconds = 0, mtimeNanoseconds = 0;
  static FileStamp of(const std::string& path);
  bool operator==(const FileStamp&) const = default;
};

// An exclusive lock on a return file while a program has it open: a ".NAME.lock" file beside
// it, held with flock, so the lock of a process that died is free again. Released when the
// object goes.
class ReturnFileLock {
public:
  ~ReturnFileLock();
  ReturnFileLock(const ReturnFileLock&) = delete;
  ReturnFileLock& operator=(const ReturnFileLock&) = delete;

  // The lock of path, or nothing with *holder saying who has it ("process 123"), or why the
  // lock could not be made.
  static std::shared_ptr<ReturnFileLock> acquire(const std::string& path, std::string* holder = nullptr);
  const std::string& path() const { return path_; }

private:
  ReturnFileLock(std::string path, std::string lockPath, int fd);
  std::string path_, lockPath_;
  int fd_ = -1;
};

// The lock file of a return file.
std::string lockPathFor(const std::string& path);

// Removes the save temporaries of path (".NAME.PID.tmp") whose process is gone; answers how
// many were removed.
int removeStaleTemporaries(const std::string& path);

}  // namespace ld
