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

// Glob matching with '*' and '?', letters compared without case.
bool GlobMatch(const char* p, const char* n) {
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*n) {
    if (*p == '*') {
      starP = ++p;
      starN = n;
    } else if (*p == '?' || (*p && SameLetter(*p, *n))) {
      ++p;
      ++n;
    } else if (starP) {
      p = starP;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

std::string DirectoryForOpen(const std::string& dir) {
  return dir.empty() ? "." : dir;
}

bool FillEntry(const std::string& dir, const std::string& name, DirEntry* out) {
  struct stat st;
  if (stat((dir + name).c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  out->name = name;
  out->isDirectory = S_ISDIR(st.st_mode);
  out->size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(st.st_size);
  out->mtime = st.st_mtime;
  DosStampFromTime(out->mtime, &out->dosDate, &out->dosTime);
  return true;
}

// Names of a directory, "." and ".." left out, sorted.
std::vector<std::string> ListNames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(DirectoryForOpen(dir).c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool MatchPattern(const std::string& pattern, const std::string& name) {
  std::string p = FileNamePart(pattern);
  // A trailing ".*" also matches a name without any dot, so "*.*" is every file.
  if (p.size() >= 2 && p.compare(p.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos &&
      GlobMatch(p.substr(0, p.size() - 2).c_str(), name.c_str())) {
    return true;
  }
  return GlobMatch(p.c_str(), name.c_str());
}

std::vector<DirEntry> SearchDirectory(const std::string& pattern, bool includeDirectories) {
  std::string dir = DirectoryPart(pattern);
  std::string namePattern = FileNamePart(pattern);
  if (namePattern.empty()) return {};
  std::vector<std::string> names;
  if (HasWildcards(namePattern)) {
    for (std::string& name : ListNames(dir))
      if (MatchPattern(namePattern, name)) names.push_back(std::move(name));
  } else if (std::string path = ResolveCase(pattern); !path.empty()) {
    names.push_back(FileNamePart(path));
  }
  std::vector<DirEntry> found;
  for (const std::string& name : names) {
    DirEntry entry;
    if (FillEntry(dir, name, &entry) && (includeDirectories || !entry.isDirectory))
      found.push_back(entry);
  }
  return found;
}

std::string ResolveCase(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) return path;
  std::string dir = DirectoryPart(path);
  std::string name = FileNamePart(path);
  if (name.empty()) return "";
  for (const std::string& candidate : ListNames(dir)) {
    if (EqualsNoCase(candidate, name)) return dir + candidate;
  }
  return "";
}

bool FileExists(const std::string& pathOrPattern) {
  return !SearchDirectory(pathOrPattern).empty();
}

void DeleteMatching(const std::string& directory, const std::string& pattern) {
  std::string dir = directory;
  if (!dir.empty() && dir.back() != kSeparator) dir += kSeparator;
  for (const DirEntry& entry : SearchDirectory(dir + pattern)) unlink((dir + entry.name).c_str());
}

}  // namespace platform
