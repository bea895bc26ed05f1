// Directory search and case-blind name lookup.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "platform/text.h"

namespace platform {

namespace {

bool SameLetter(char a, char b) {
  return AsciiUpper(a) == AsciiUpper(b);
}

bool HasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

// Glob matching with '*' and '?', letters compared without case. A
// character of the pattern is a wildcard only where isWild says so.
template <typename IsWild>
bool GlobMatch(const std::string& p, const std::string& n, IsWild isWild) {
  // starP is the pattern position after the last '*', starN the place in the name where the text
  // after that '*' is being tried. Only the last '*' is ever retried, so no recursion is needed.
  size_t pi = 0, ni = 0;
  size_t starP = std::string::npos, starN = 0;
  // The bound is checked first because isWild may index a vector of flags.
  auto wildAt = [&](size_t i, char c) { return i < p.size() && p[i] == c && isWild(i); };
  while (ni < n.size()) {
    if (wildAt(pi, '*')) {
      starP = ++pi;
      starN = ni;
    } else if (wildAt(pi, '?') || (pi < p.size() && SameLetter(p[pi], n[ni]))) {
      ++pi;
      ++ni;
    } else if (starP != std::string::npos) {
      // Let the '*' swallow one more character and try again. With "*b" and "abb" the first 'b'
      // uses up the pattern too early; the retry matches the second one.
      pi = starP;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (wildAt(pi, '*')) ++pi;
  // The name is used up; the pattern must be too, apart from trailing stars.
  return pi == p.size();
}

// The name part of a pattern; the wildcard flags follow it.
template <typename IsWild>
bool MatchName(const std::string& p, const std::string& name, IsWild isWild) {
  // A trailing ".*" also matches a name without any dot, so "*.*" is every file.
  size_t n = p.size();
  // The cut is at the end, so the indexes given to isWild stay valid. "READ.*" matches "read" this
  // way, but not "readme".
  if (n >= 2 && p[n - 2] == '.' && p[n - 1] == '*' && isWild(n - 1) &&
      name.find('.') == std::string::npos && GlobMatch(p.substr(0, n - 2), name, isWild)) {
    return true;
  }
  return GlobMatch(p, name, isWild);
}

std::string DirectoryForOpen(const std::string& dir) {
  // opendir() fails on an empty name, while an empty directory part means the current directory.
  return dir.empty() ? "." : dir;
}

bool FillEntry(const std::string& dir, const std::string& name, DirEntry* out) {
  struct stat st;
  // stat() follows links: a link to a file counts as that file, and a dangling link is left out.
  if (stat((dir + name).c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  out->name = name;
  out->isDirectory = S_ISDIR(st.st_mode);
  // The size field has 32 bits, so larger files show as 0xFFFFFFFF instead of wrapping to a small
  // number.
  out->size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  out->mtime = st.st_mtime;
  DosStampFromTime(out->mtime, &out->dosDate, &out->dosTime);
  return true;
}

// Names of a directory, "." and ".." left out, sorted.
std::vector<std::string> ListNames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(DirectoryForOpen(dir).c_str());
  // A directory that cannot be opened looks the same as an empty one.
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  // readdir() promises no order; sorting makes the results, and the choice ResolveCase makes,
  // repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool MatchPattern(const std::string& pattern, const std::string& name) {
  // Only the name part of the pattern is compared; a directory in front of it is ignored.
  return MatchName(FileNamePart(pattern), name, [](size_t) { return true; });
}

namespace {

template <typename Matches>
std::vector<DirEntry> Search(const std::string& dir, const std::vector<std::string>& names,
                             bool includeDirectories, Matches matches) {
  std::vector<DirEntry> found;
  for (const std::string& name : names) {
    DirEntry entry;
    // The name is tested first, so stat() runs only for names that match.
    if (matches(name) && FillEntry(dir, name, &entry) && (includeDirectories || !entry.isDirectory))
      found.push_back(entry);
  }
  return found;
}

}  // namespace

std::vector<DirEntry> SearchDirectory(const std::string& pattern, bool includeDirectories) {
  std::string dir = DirectoryPart(pattern);
  std::string namePattern = FileNamePart(pattern);
  // A pattern that ends in a separator names no file.
  if (namePattern.empty()) return {};
  if (HasWildcards(namePattern)) {
    return Search(dir, ListNames(dir), includeDirectories,
                  [&](const std::string& name) { return MatchPattern(namePattern, name); });
  }
  // Without wildcards the result is at most one entry, found under its real spelling even when the
  // case differs.
  std::string path = ResolveCase(pattern);
  if (path.empty()) return {};
  return Search(dir, {FileNamePart(path)}, includeDirectories,
                [](const std::string&) { return true; });
}

std::vector<DirEntry> SearchDirectoryMasked(const std::string& pattern,
                                            const std::vector<bool>& isWildcard) {
  std::string dir = DirectoryPart(pattern);
  std::string namePattern = FileNamePart(pattern);
  // There must be one flag for each character of the whole pattern, the directory included.
  if (namePattern.empty() || isWildcard.size() != pattern.size()) return {};
  size_t offset = dir.size();
  auto isWild = [&](size_t i) { return isWildcard[offset + i]; };
  return Search(dir, ListNames(dir), false,
                [&](const std::string& name) { return MatchName(namePattern, name, isWild); });
}

std::string ResolveCase(const std::string& path) {
  struct stat st;
  // An exact spelling wins. lstat() lets a dangling link count as present too.
  if (lstat(path.c_str(), &st) == 0) return path;
  std::string dir = DirectoryPart(path);
  std::string name = FileNamePart(path);
  if (name.empty()) return "";
  // Only the last part is matched without case; the directory must be spelled exactly. If "README"
  // and "Readme" both exist, "readme" gives "README", which sorts first.
  for (const std::string& candidate : ListNames(dir)) {
    if (EqualsNoCase(candidate, name)) return dir + candidate;
  }
  return "";
}

bool FileExists(const std::string& pathOrPattern) {
  // Takes a plain name in any case, or a pattern that matches at least one entry.
  return !SearchDirectory(pathOrPattern).empty();
}

namespace {

// Pre: st is the lstat of the entry.
bool Irregular(const struct stat& st, EntryKind* kind) {
  // Directories are sorted out before the link count is looked at, since theirs is commonly above
  // one. For a plain file with a single name, *kind is left unset.
  if (S_ISLNK(st.st_mode)) {
    *kind = EntryKind::kLink;
  } else if (S_ISDIR(st.st_mode)) {
    *kind = EntryKind::kDirectory;
  } else if (!S_ISREG(st.st_mode)) {
    *kind = EntryKind::kSpecial;
  } else if (st.st_nlink > 1) {
    *kind = EntryKind::kHardLink;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::vector<IrregularEntry> RemoveIrregularEntries(const std::string& directory,
                                                   const std::vector<std::string>& keep) {
  std::string dir = directory;
  if (!dir.empty() && dir.back() != kSeparator) dir += kSeparator;
  std::vector<IrregularEntry> removed;
  for (const std::string& name : ListNames(dir)) {
    std::string path = (dir.empty() ? "./" : dir) + name;
    struct stat st;
    EntryKind kind;
    if (lstat(path.c_str(), &st) != 0 || !Irregular(st, &kind)) continue;
    // The keep list spares only real directories; a link or special file with a kept name is still
    // removed.
    if (kind == EntryKind::kDirectory && std::find(keep.begin(), keep.end(), name) != keep.end())
      continue;
    RemoveTree(path);
    removed.push_back({name, kind});
  }
  return removed;
}

std::vector<std::string> SubdirectoryNames(const std::string& directory) {
  std::string dir = directory;
  if (!dir.empty() && dir.back() != kSeparator) dir += kSeparator;
  std::vector<std::string> names;
  for (const std::string& name : ListNames(dir)) {
    struct stat st;
    // lstat() leaves out links that lead to directories.
    if (lstat(((dir.empty() ? "./" : dir) + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      names.push_back(name);
  }
  return names;
}

void DeleteMatching(const std::string& directory, const std::string& pattern) {
  std::string dir = directory;
  if (!dir.empty() && dir.back() != kSeparator) dir += kSeparator;
  // The entries carry the names found on disk, so a pattern in another case still deletes the
  // right file. For a link, only the link goes.
  for (const DirEntry& entry : SearchDirectory(dir + pattern)) unlink((dir + entry.name).c_str());
}

}  // namespace platform
