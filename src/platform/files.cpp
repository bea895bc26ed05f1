// File services: tests, stamps, atomic rewrites and path pieces.
#include "platform/files.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/run_lock.h"
#include "platform/system.h"

namespace platform {

namespace {

bool StatPath(const std::string& path, struct stat* st) {
  return stat(path.c_str(), st) == 0;
}

// The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
mode_t CreationMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Makes a rename in the directory durable. This is a best effort: the caller learns of no failure.
void SyncDirectory(const std::string& dir) {
  int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

// Packs the year since 1980 in 7 bits, the month in 4 and the day in 5; the time has 5, 6 and 5
// bits, in steps of two seconds. 5 March 2024, 14:30:10 gives the date 44<<9 | 3<<5 | 5 = 22629
// and the time 14<<11 | 30<<5 | 5 = 29637.
void DosStampFromTime(int64_t t, uint16_t* date, uint16_t* time) {
  std::tm tm{};
  if (!LocalTime(t, &tm) || tm.tm_year < 80) {
    *date = (1 << 5) | 1;
    *time = 0;
    return;
  }
  // tm_year counts from 1900, so 207 is 2107, the last year 7 bits can hold. Later times are held
  // at its last moment, so the fields do not overflow.
  if (tm.tm_year > 207) {
    *date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    *time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  *date = static_cast<uint16_t>(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  *time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

int64_t DosStampToTime(uint16_t date, uint16_t time) {
  return MakeLocalTime((date >> 9) + 1980, (date >> 5) & 0x0F, date & 0x1F, time >> 11,
                       (time >> 5) & 0x3F, (time & 0x1F) * 2);
}

bool PathExists(const std::string& path) {
  struct stat st;
  return StatPath(path, &st);
}

// Does not follow a link, so a dangling one counts as an entry here though PathExists denies it.
bool EntryExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return StatPath(path, &st) && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  std::string dir = WithoutTrailingSeparator(path);
  return !dir.empty() && IsDirectory(dir);
}

int64_t FileSizeOf(const std::string& path) {
  struct stat st;
  return StatPath(path, &st) ? static_cast<int64_t>(st.st_size) : -1;
}

// Asks the descriptor, so data still in the stream's write buffer is not counted.
int64_t FileSizeOf(std::FILE* file) {
  struct stat st;
  return fstat(fileno(file), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// Reads past the stream's buffer and leaves the file position alone. A short count means the end
// of the file or an error; a negative offset reads nothing.
size_t ReadAt(std::FILE* file, int64_t offset, void* bytes, size_t n) {
  const int fd = fileno(file);
  size_t done = 0;
  while (done < n && offset >= 0) {
    const ssize_t got = pread(fd, static_cast<char*>(bytes) + done, n - done,
                              static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

bool FileDosStamp(const std::string& path, uint16_t* date, uint16_t* time) {
  struct stat st;
  if (!StatPath(path, &st)) return false;
  DosStampFromTime(st.st_mtime, date, time);
  return true;
}

bool MakeDirectory(const std::string& path) {
  return mkdir(path.c_str(), 0777) == 0;
}
// For "/a/b/c" it tries "/a", "/a/b" and then the whole path. Failures of mkdir are ignored, since
// a parent usually exists already; the final test decides.
bool MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
  mkdir(path.c_str(), 0700);
  return DirectoryExists(path);
}
bool RemoveDirectory(const std::string& path) {
  if (rmdir(path.c_str()) != 0) return false;
  // Done after rmdir has succeeded, so a directory that could not be removed stays held.
  LetGoOfDirectory(path);
  return true;
}
bool DeleteFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}
bool RenameFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

namespace {

// open() flags of a std::fopen mode ("rb", "r+b", "wb", "w+b", "ab" ...).
int OpenFlags(const char* mode) {
  bool plus = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      return plus ? O_RDWR : O_RDONLY;
    case 'w':
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
      return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return -1;
  }
}

}  // namespace

namespace {

std::FILE* OpenPlainFile(const std::string& path, const char* mode, int extraFlags) {
  int flags = OpenFlags(mode);
  if (flags < 0) {
    errno = EINVAL;
    return nullptr;
  }
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no other end.
  int fd = open(path.c_str(), flags | extraFlags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  // Tests the descriptor, not the path, so the file checked is the very one opened.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  // The flag served the open alone; the stream is to read and write in the normal blocking way.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = fdopen(fd, mode);
  // A failed fdopen does not take over the descriptor.
  if (!f) close(fd);
  return f;
}

}  // namespace

// Refuses a link as the last part of the path; links among its directories are still followed.
std::FILE* OpenNoFollow(const std::string& path, const char* mode) {
  return OpenPlainFile(path, mode, O_NOFOLLOW);
}

std::FILE* OpenRegularFile(const std::string& path, const char* mode) {
  return OpenPlainFile(path, mode, 0);
}

namespace {

// FTW_DP is a directory whose contents have been visited, so rmdir finds it empty. A nonzero
// result stops the walk.
int RemoveEntry(const char* path, const struct stat*, int type, struct FTW*) {
  return (type == FTW_DP ? rmdir(path) : unlink(path)) == 0 ? 0 : -1;
}

}  // namespace

bool RemoveTree(const std::string& path) {
  LetGoOfDirectory(path);
  struct stat st;
  // A tree that is already gone counts as removed.
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  // lstat does not follow links, so a link to a directory is unlinked here and its target left
  // alone.
  if (!S_ISDIR(st.st_mode)) return unlink(path.c_str()) == 0;
  // FTW_DEPTH brings the contents before their directory, and FTW_PHYS keeps the walk from leaving
  // the tree through a link.
  return nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}

std::string MakeUniqueDirectory(const std::string& prefix) {
  std::string path = prefix + "XXXXXX";
  if (!mkdtemp(path.data())) return "";
  // mkdtemp has put the real name into `path`. The directory is held under the name without the
  // separator that the caller receives.
  HoldDirectory(path);
  return path + kSeparator;
}

bool CopyFile(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return false;
  }
  // O_EXCL makes the copy fail when the target exists, so the unlink below removes nothing but a
  // file created here.
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  // close may report a late write error. It stands first in the condition so that it runs after a
  // failed copy too.
  ok = close(out) == 0 && ok;
  close(in);
  if (!ok) unlink(to.c_str());
  return ok;
}

// Syncs the contents before the rename, so that a crash cannot leave the name `to` on data not yet
// on the disk. Both paths must lie on one file system.
bool ReplaceFile(const std::string& from, const std::string& to) {
  int fd = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  if (!synced || rename(from.c_str(), to.c_str()) != 0) return false;
  SyncDirectory(DirectoryPart(to));
  return true;
}

bool MakeSymbolicLink(const std::string& target, const std::string& linkPath) {
  return symlink(target.c_str(), linkPath.c_str()) == 0;
}

namespace {

bool gSimulatedFullDisk = false;

// An exhausted quota is reported like a full disk.
WriteFailure FailureOf(int err, WriteFailure otherwise) {
  return err == ENOSPC || err == EDQUOT ? WriteFailure::kNoRoom : otherwise;
}

}  // namespace

void SimulateFullDisk(bool full) {
  gSimulatedFullDisk = full;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, WriteFailure* why) {
  WriteFailure ignored;
  if (!why) why = &ignored;
  *why = WriteFailure::kNone;
  // The temporary file lies beside the target, so the rename stays on one file system and a reader
  // sees either the old file or the new one.
  std::string temp = path + kRewriteMark + "XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *why = FailureOf(errno, WriteFailure::kCannotCreate);
    return false;
  }
  // The new file keeps the permissions of the one it replaces.
  struct stat st;
  mode_t mode = StatPath(path, &st) ? (st.st_mode & 07777) : CreationMode();
  // mkstemp creates the file with mode 0600, whatever the target had.
  bool ok = fchmod(fd, mode) == 0;
  if (ok && gSimulatedFullDisk) {
    errno = ENOSPC;
    ok = false;
  }
  ok = ok && WriteAll(fd, data, size) && fsync(fd) == 0;
  // Saved now, because close may overwrite errno.
  int err = ok ? 0 : errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // If `ok` is still true below, it was the rename that failed and errno is its own; otherwise
  // `err` holds the cause. It is read before unlink can change it.
  if (ok && rename(temp.c_str(), path.c_str()) == 0) {
    SyncDirectory(DirectoryPart(path));
    return true;
  }
  *why = FailureOf(ok ? errno : err, WriteFailure::kNotWritten);
  unlink(temp.c_str());
  return false;
}

// Undoes the naming of WriteFileAtomic: the name, the mark, then the six characters mkstemp chose.
// A name with nothing before the mark gives "".
std::string RewrittenFileName(const std::string& name) {
  constexpr size_t kSuffix = 6;
  size_t mark = sizeof kRewriteMark - 1;
  if (name.size() <= mark + kSuffix) return "";
  size_t at = name.size() - kSuffix - mark;
  if (name.compare(at, mark, kRewriteMark) != 0) return "";
  return name.substr(0, at);
}

// A rename onto a link replaces the link itself, so a rewrite meant for the file behind it needs
// this path. A dangling link is returned as it is.
std::string LinkedFile(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// write may take less than it was given, so the rest is offered again until nothing is left.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string LastErrorText() {
  return std::strerror(errno);
}

// After a read error `out` holds the part read so far. A directory can be opened this way, but
// reading it fails, which gives false.
bool ReadWholeFile(const std::string& path, std::string* out) {
  out->clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out->append(buffer, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

std::string TemporaryDirectory() {
  std::string dir = GetEnv("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  AddTrailingSeparator(dir);
  return dir;
}

std::string MakeTempDirectory(const std::string& stem) {
  return MakeUniqueDirectory(TemporaryDirectory() + stem);
}

std::string CurrentDirectory() {
  std::string dir(PATH_MAX, '\0');
  if (!getcwd(dir.data(), dir.size())) return "";
  // The string was sized for the longest path; cut it at the NUL getcwd wrote.
  dir.resize(std::char_traits<char>::length(dir.c_str()));
  return dir;
}

bool ChangeDirectory(const std::string& path) {
  return chdir(path.c_str()) == 0;
}

// Works on the text alone: "..", "." and links stay as they are.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == kSeparator) return path;
  std::string cwd = CurrentDirectory();
  if (path.empty()) return cwd;
  if (cwd.empty() || cwd.back() != kSeparator) cwd += kSeparator;
  return cwd + path;
}

// Device and inode settle it when both paths exist, through links too. Otherwise the absolute
// texts are compared, so "new/../a" equals "a".
bool SamePlace(const std::string& a, const std::string& b) {
  auto place = [](const std::string& path) { return path.empty() ? std::string(".") : path; };
  struct stat sa, sb;
  if (StatPath(place(a), &sa) && StatPath(place(b), &sb))
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // lexically_normal keeps a trailing separator, so it is removed to let "/x/out/" equal "/x/out".
  auto normal = [&](const std::string& path) {
    std::string text = std::filesystem::path(AbsolutePath(place(path))).lexically_normal().string();
    while (text.size() > 1 && text.back() == kSeparator) text.pop_back();
    return text;
  };
  return normal(a) == normal(b);
}

// Keeps the separator, so this and FileNamePart put together give the path again.
std::string DirectoryPart(const std::string& path) {
  size_t slash = path.rfind(kSeparator);
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path) {
  size_t slash = path.rfind(kSeparator);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Refuses ".." anywhere, so "a..b" fails as well. An empty name passes; callers must test for it
// themselves.
bool IsPlainFileName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

void AddTrailingSeparator(std::string& path) {
  if (path.empty() || path.back() != kSeparator) path += kSeparator;
}

std::string WithoutTrailingSeparator(std::string path) {
  // The root "/" keeps its separator, as it would otherwise become an empty path.
  if (path.size() > 1 && path.back() == kSeparator) path.pop_back();
  return path;
}

}  // namespace platform
