// Files and directories as the program needs them: case-blind lookup of
// names from packets, directory search with DOS dates, atomic rewrites.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

constexpr char kSeparator = '/';

struct DirEntry {
  std::string name;  // file name without directory
  uint16_t dosDate = 0;
  uint16_t dosTime = 0;
  uint32_t size = 0;
  bool isDirectory = false;
  int64_t mtime = 0;  // seconds since 1970
};

// Searches a directory with a pattern: "DIR/*.*" (every file), "DIR/*.MO?",
// "DIR/BOARD*.SU?" ... Wildcards '*' and '?' and letters match without
// regard to case; "*.*" matches names without a dot too. Directories are
// listed only when includeDirectories is set (the "." and ".." entries
// never). Entries come sorted by name. A plain path without wildcards finds
// that one file, whatever the case of its name.
std::vector<DirEntry> SearchDirectory(const std::string& pattern, bool includeDirectories = false);
// As SearchDirectory (files only) for a pattern whose characters are
// wildcards only where isWildcard (one flag per character) is set.
std::vector<DirEntry> SearchDirectoryMasked(const std::string& pattern,
                                            const std::vector<bool>& isWildcard);
// True when pattern matches name the way SearchDirectory matches it.
bool MatchPattern(const std::string& pattern, const std::string& name);

// The existing path that equals `path` but for the letter case of its last
// component, or "" if there is none. An exact match wins.
std::string ResolveCase(const std::string& path);
// True when a regular file matches the path or pattern (SearchDirectory).
bool FileExists(const std::string& pathOrPattern);

bool PathExists(const std::string& path);
// True when the directory entry is there, even a link that leads nowhere.
bool EntryExists(const std::string& path);
bool IsRegularFile(const std::string& path);
bool IsDirectory(const std::string& path);
// A directory to put files in, with or without its trailing separator; a
// plain file of that name is none.
bool DirectoryExists(const std::string& path);
// Size in bytes, -1 if the file cannot be examined.
int64_t FileSizeOf(const std::string& path);
// Size of an open file as it is on disk (bytes still buffered for writing
// not counted), -1 when it cannot be told; the position is kept.
int64_t FileSizeOf(std::FILE* file);
// Reads up to n bytes from the offset of an open file straight into bytes,
// in as few reads as the system allows, past the file's buffer (bytes it
// holds for writing are not seen) and keeping its position. The count
// read: less than n only at the end of the file or on an error.
size_t ReadAt(std::FILE* file, int64_t offset, void* bytes, size_t n);
// DOS date and time (from the modification time, local time).
bool FileDosStamp(const std::string& path, uint16_t* date, uint16_t* time);
// DOS date and time of a moment (local time); moments before 1980 give
// 1980-01-01 00:00:00, moments after 2107 the last stamp DOS can hold.
void DosStampFromTime(int64_t t, uint16_t* date, uint16_t* time);
// The moment (local time) of a DOS date and time.
int64_t DosStampToTime(uint16_t date, uint16_t time);

bool MakeDirectory(const std::string& path);
// Makes the directory and those missing on the way to it, for the user
// alone (mode 0700, as the user's own configuration and data directories
// are made); true when the path is a directory afterwards.
bool MakeDirectories(const std::string& path);
bool RemoveDirectory(const std::string& path);
bool DeleteFile(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
// Deletes every regular file of a directory matching the pattern ("*.*").
void DeleteMatching(const std::string& directory, const std::string& pattern);

// Opens a file as std::fopen does, but only a regular file reached without
// a symbolic link in the last step of its path: a file that came out of a
// packet may be a link to anything. Null otherwise (a fifo does not block).
std::FILE* OpenNoFollow(const std::string& path, const char* mode);
// The same for the user's own files, which may be links: a link is
// followed, but what it leads to must be a regular file too.
std::FILE* OpenRegularFile(const std::string& path, const char* mode);

// What was in a directory that should hold only plain files.
enum class EntryKind { kLink, kDirectory, kSpecial, kHardLink };
struct IrregularEntry {
  std::string name;
  EntryKind kind;
};
// Removes, without following links, every entry of a directory that is not
// a regular file of one name: symbolic links, directories with all they
// hold (but those named in `keep`), fifos, devices, sockets, and files that
// have further hard links. Returns what was removed, sorted by name.
std::vector<IrregularEntry> RemoveIrregularEntries(const std::string& directory,
                                                   const std::vector<std::string>& keep = {});
// The names of the directories in a directory (not links to one), sorted.
std::vector<std::string> SubdirectoryNames(const std::string& directory);
// Removes a directory with everything in it; links in it are removed, never
// followed.
bool RemoveTree(const std::string& path);
// Makes a new directory only we may use, named `prefix` (a path) and six
// characters no other has; its path ending in '/', or "" on failure.
std::string MakeUniqueDirectory(const std::string& prefix);
// Copies a file to a new file `to` (which must not exist), keeping its
// permission bits; a copy that fails half-way is removed.
bool CopyFile(const std::string& from, const std::string& to);
// Puts a finished file in place of another, on disk before the old one goes.
bool ReplaceFile(const std::string& from, const std::string& to);
bool MakeSymbolicLink(const std::string& target, const std::string& linkPath);

// Writes the bytes to a temporary file beside `path` (named `path`, the
// mark and six letters or digits), then renames it over `path`, so the old
// file stays whole if anything fails.
constexpr char kRewriteMark[] = ".kstrl-";
// Why a rewrite failed: the temporary file could not be made, the disk (or
// the user's quota) is full, or the bytes did not reach it for another
// reason.
enum class WriteFailure { kNone, kCannotCreate, kNoRoom, kNotWritten };
bool WriteFileAtomic(const std::string& path, const void* data, size_t size,
                     WriteFailure* why = nullptr);
// For tests: from now on every rewrite's bytes fail to reach the disk as on
// a full one, until this is called with false.
void SimulateFullDisk(bool full);
// The file a rewrite's temporary file of that name was for ("" when the
// name is none).
std::string RewrittenFileName(const std::string& name);
// Where a symbolic link leads, all links followed; `path` itself when it is
// no link or the link leads nowhere. The user's own files are rewritten
// there, so that a link to them stays a link.
std::string LinkedFile(const std::string& path);
// Writes every byte to an open file descriptor, across short writes and
// interrupted calls.
bool WriteAll(int fd, const void* data, size_t size);
bool ReadWholeFile(const std::string& path, std::string* out);
// The reason the last failed file operation gave, as the system words it
// ("No such file or directory").
std::string LastErrorText();

// TMPDIR, else /tmp, ending in '/'.
std::string TemporaryDirectory();
// A new directory of its own under TMPDIR (else /tmp), named stem and six
// characters no other has; its path ending in '/', or "" on failure.
std::string MakeTempDirectory(const std::string& stem);

// Stores 16-bit words, little-endian, in place into the file of a stream
// open for reading and writing, and writes no other byte of it. The stream
// is flushed first, so its later reads see the new words. A few words go
// with one positioned write each; many go through a shared mapping of the
// file, which a write per word would cost several microseconds each on a
// journalled file system. Words given in file order cost the least: the
// mapping is let go of behind them as they come (mapped pages count as the
// program's memory). A word that would reach past the end of the file is
// not stored.
class WordPatcher {
 public:
  // About `expected` words are to be stored.
  WordPatcher(std::FILE* file, size_t expected);
  ~WordPatcher();
  WordPatcher(const WordPatcher&) = delete;
  WordPatcher& operator=(const WordPatcher&) = delete;

  void Store(int64_t offset, uint16_t value);
  // Ends the stores; true when every word was stored.
  bool Finish();

 private:
  bool Mapped(int64_t offset);
  void WriteOne(int64_t offset, uint16_t value);
  void Unmap(int64_t to);

  int fd_ = -1;
  int64_t size_ = 0;
  bool ok_ = true;
  bool mapping_ = false;  // many words: store through a mapping while it can be had
  uint8_t* base_ = nullptr;
  int64_t mapStart_ = 0, liveStart_ = 0;  // file offsets of base_ and of what is still mapped
};

// True when two paths name the same directory or file: the same one on disk
// when both are there (links and ".." followed), else the same absolute path
// once "." and ".." are worked out. A trailing separator makes no
// difference, and "" is the current directory.
bool SamePlace(const std::string& a, const std::string& b);

std::string CurrentDirectory();
bool ChangeDirectory(const std::string& path);
// Absolute form of a path (relative to the current directory); no symlink
// resolution.
std::string AbsolutePath(const std::string& path);
// "dir/" for "dir/name", "" when there is no directory part.
std::string DirectoryPart(const std::string& path);
std::string FileNamePart(const std::string& path);
// A name that can only mean a file in the directory it is looked up in: no
// '/', no backslash, no "..". Names from packets and reply indexes must be.
bool IsPlainFileName(const std::string& name);
// The path with the directory separator at its end ("" becomes "/").
void AddTrailingSeparator(std::string& path);
// The path without its last separator; the root "/" stays as it is.
std::string WithoutTrailingSeparator(std::string path);

}  // namespace platform
