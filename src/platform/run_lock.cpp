// Locks through flock: held by an open file, dropped by the system with the
// last descriptor of it, so a process that dies drops its locks.
#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/files.h"

namespace platform {

namespace {

struct HeldFile {
  std::string path;
  int fd = -1;
};

std::vector<HeldFile>& RunLocks() {
  static std::vector<HeldFile> locks;
  return locks;
}

std::map<std::string, int>& HeldDirectories() {
  static std::map<std::string, int> held;
  return held;
}

long ReadHolder(int fd) {
  char text[32] = {};
  ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  long pid = std::strtol(text, nullptr, 10);
  return pid > 0 ? pid : 0;
}

// The holder writes its number just after it took the lock: a start that
// comes in between waits a moment for it.
long WaitForHolder(int fd) {
  for (int i = 0; i < 20; ++i) {
    if (long pid = ReadHolder(fd)) return pid;
    usleep(5000);
  }
  return 0;
}

bool SameFile(int fd, const std::string& path) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

std::string Key(const std::string& path) {
  return WithoutTrailingSeparator(path);
}

}  // namespace

RunLock TakeRunLock(const std::string& path, long* holder) {
  *holder = 0;
  // A run that ends removes its lock file: one that opened the file just
  // before it went holds a lock on a file no longer there, and tries again.
  for (int attempt = 0; attempt < 10; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return RunLock::kNotPossible;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      bool held = errno == EWOULDBLOCK;
      if (held) *holder = WaitForHolder(fd);
      close(fd);
      return held ? RunLock::kHeld : RunLock::kNotPossible;
    }
    if (!SameFile(fd, path)) {
      close(fd);
      continue;
    }
    char text[32];
    int n = std::snprintf(text, sizeof text, "%ld\n", ProcessId());
    // A lock whose holder cannot be named still keeps a second run out.
    bool named = ftruncate(fd, 0) == 0 && pwrite(fd, text, static_cast<size_t>(n), 0) == n;
    static_cast<void>(named);
    RunLocks().push_back({path, fd});
    return RunLock::kTaken;
  }
  return RunLock::kNotPossible;
}

void ReleaseRunLocks() {
  for (const HeldFile& lock : RunLocks()) {
    unlink(lock.path.c_str());
    close(lock.fd);
  }
  RunLocks().clear();
}

bool RunLockHeld(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  for (const HeldFile& lock : RunLocks()) {
    if (SameFile(lock.fd, path)) {
      close(fd);
      return true;
    }
  }
  bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

void HoldDirectory(const std::string& path) {
  int fd = open(Key(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return;
  }
  auto [it, added] = HeldDirectories().emplace(Key(path), fd);
  if (!added) close(fd);
}

void LetGoOfDirectory(const std::string& path) {
  auto it = HeldDirectories().find(Key(path));
  if (it == HeldDirectories().end()) return;
  close(it->second);
  HeldDirectories().erase(it);
}

int RemoveAbandonedDirectories(const std::string& dir, const std::string& prefix) {
  int removed = 0;
  for (const std::string& name : SubdirectoryNames(dir)) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string path = dir + name;
    if (HeldDirectories().count(path)) continue;
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free && RemoveTree(path)) ++removed;
    close(fd);
  }
  return removed;
}

long ProcessId() {
  return static_cast<long>(getpid());
}

}  // namespace platform
