// Environment, program search, clock and memory.
#include "platform/system.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

constexpr uint32_t kLastTickOfDay = kTicksPerDay - 1;

// The regular-file test is needed because access with X_OK also succeeds on a directory that may
// be searched.
bool IsExecutableFile(const std::string& path) {
  return IsRegularFile(path) && access(path.c_str(), X_OK) == 0;
}

// The current directory (when asked), then each PATH directory (an empty
// entry is the current directory, as sh reads it).
std::string SearchPath(const std::string& name, bool (*accept)(const std::string&),
                       bool currentFirst) {
  // A name with a separator skips the search altogether. Otherwise the first candidate that
  // `accept` takes wins, and it is returned as an absolute path.
  if (name.empty()) return "";
  if (name.find(kSeparator) != std::string::npos) {
    return accept(name) ? AbsolutePath(name) : "";
  }
  if (currentFirst && accept(name)) return AbsolutePath(name);
  std::string path = GetEnv("PATH");
  size_t start = 0;
  // The <= lets an empty last entry count: "/bin:" gives "/bin" and then "", and an empty PATH
  // gives one empty entry, so the current directory is tried even when currentFirst is false.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    std::string candidate = dir.empty() ? name : dir + kSeparator + name;
    if (accept(candidate)) return AbsolutePath(candidate);
    start = end + 1;
  }
  return "";
}

// The home directory without its trailing separators ("" for the root).
std::string HomePrefix(const std::string& home) {
  // "/home/al/" becomes "/home/al" and "/" becomes "", so a caller can append "/..." without
  // doubling the separator.
  std::string prefix = home;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  return prefix;
}

}  // namespace

std::string GetEnv(const std::string& name, bool* isSet) {
  const char* value = std::getenv(name.c_str());
  if (isSet) *isSet = value != nullptr;
  return value ? value : "";
}

// The last argument makes setenv replace a value that is already there.
void SetEnv(const std::string& name, const std::string& value) {
  setenv(name.c_str(), value.c_str(), 1);
}

void UnsetEnv(const std::string& name) {
  unsetenv(name.c_str());
}

std::string HomeDirectory() {
  std::string home = GetEnv("HOME");
  // An empty HOME counts as unset and falls through to the user database.
  if (!home.empty()) return home;
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_dir ? entry->pw_dir : "";
}

std::string ExpandHome(const std::string& path) {
  if (path.empty() || path[0] != '~' || (path.size() > 1 && path[1] != '/')) return path;
  std::string home = HomeDirectory();
  if (home.empty()) return path;
  // substr(1) keeps the slash after "~": with home "/home/al", "~/x" gives "/home/al/x". With home
  // "/", a bare "~" gives an empty text, which the next line turns into "/".
  std::string expanded = HomePrefix(home) + path.substr(1);
  return expanded.empty() ? "/" : expanded;
}

std::string AbbreviateHome(const std::string& path) {
  // Under a home at the root every path would begin with "~".
  std::string home = HomePrefix(HomeDirectory());
  if (home.empty() || path.compare(0, home.size(), home) != 0) return path;
  // The match must end at a separator: with home "/home/al", "/home/alice" is returned unchanged,
  // while "/home/al" itself becomes "~".
  if (path.size() > home.size() && path[home.size()] != '/') return path;
  // Built by appending: GCC 12 at -O3 warns falsely on "~" + substr.
  std::string abbreviated = "~";
  abbreviated.append(path, home.size(), std::string::npos);
  return abbreviated;
}

namespace {

// A relative value is to be ignored, as the rules say.
std::string BaseDirectory(const char* variable, const char* underHome) {
  std::string dir = GetEnv(variable);
  if (dir.empty() || dir[0] != '/') {
    std::string home = HomeDirectory();
    if (home.empty()) return "";
    dir = HomePrefix(home) + "/" + underHome;
  }
  // dir cannot be empty here: it is either an absolute value or a path just built with a "/" in
  // it, so back() is valid.
  if (dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

std::string UserConfigHome() {
  return BaseDirectory("XDG_CONFIG_HOME", ".config");
}

std::string UserDataHome() {
  return BaseDirectory("XDG_DATA_HOME", ".local/share");
}

std::string FindOnPath(const std::string& name) {
  return SearchPath(name, IsExecutableFile, true);
}

std::string FindOnExecPath(const std::string& name) {
  return SearchPath(name, IsExecutableFile, false);
}

std::string FindFileOnPath(const std::string& name) {
  return SearchPath(name, IsRegularFile, true);
}

std::string ExecutableDirectory() {
  std::string path;
#if defined(__APPLE__)
  uint32_t size = 0;
  // The call with a null buffer only stores the needed size, terminating null included; the second
  // call fills the buffer, and the resize after it cuts the text at that null.
  _NSGetExecutablePath(nullptr, &size);
  path.resize(size);
  if (_NSGetExecutablePath(path.data(), &size) != 0) return "";
  path.resize(std::char_traits<char>::length(path.c_str()));
#else
  char buffer[4096];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no terminating null and cuts a long path silently, so a result that fills the
  // whole buffer is taken as possibly cut and refused.
  if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return "";
  path.assign(buffer, static_cast<size_t>(n));
#endif
  return DirectoryPart(path);
}

std::string FindCompanionProgram(const std::string& name) {
  std::string dir = ExecutableDirectory();
  // ExecutableDirectory ends in a separator, so the name is appended directly. A file there that
  // is not executable does not count, and the search goes on along PATH.
  if (!dir.empty() && IsExecutableFile(dir + name)) return dir + name;
  return FindOnPath(name);
}

uint32_t BiosTicks() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  if (!LocalTime(now.tv_sec, &tm)) return 0;
  // The fraction of the second is kept because a tick lasts only about 55 ms. Noon is 43200 *
  // 18.2065 = 786520.8, which is cut to tick 786520.
  double seconds = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + now.tv_nsec / 1e9;
  uint32_t ticks = static_cast<uint32_t>(seconds * kTicksPerSecond);
  // A full day of 86400 seconds comes to 1573041.6 ticks, slightly more than the 1573040 of
  // kTicksPerDay, so the last moments before midnight are held at the last tick.
  return ticks > kLastTickOfDay ? kLastTickOfDay : ticks;
}

int64_t MonotonicMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  // The seconds are widened before the multiplication, so it is done in 64 bits even where time_t
  // is narrower.
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

bool LocalTime(int64_t t, std::tm* out) {
  time_t tt = static_cast<time_t>(t);
  return localtime_r(&tt, out) != nullptr;
}

int64_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  // struct tm counts years from 1900 and months from 0, while the day of the month starts at 1.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving time applies at that date.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

uint64_t AvailableMemory() {
  // MemAvailable is preferred, as it also counts cache the kernel can give back. Without that file
  // or that line the count of free physical pages is used, and 0 means that neither source gave a
  // figure.
  if (FILE* f = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    unsigned long long kib = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) {
      found = std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1;
    }
    std::fclose(f);
    if (found) return static_cast<uint64_t>(kib) * 1024;
  }
#ifdef _SC_AVPHYS_PAGES
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) return static_cast<uint64_t>(pages) * pageSize;
#endif
  return 0;
}

void IgnoreInterrupt() {
  // An ignored signal stays ignored across exec, so programs started afterwards inherit this
  // unless it is reset for them.
  signal(SIGINT, SIG_IGN);
}

}  // namespace platform
