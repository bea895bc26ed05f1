// Environment, clock and memory.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// Value of an environment variable, "" when unset; *isSet tells the two apart.
std::string GetEnv(const std::string& name, bool* isSet = nullptr);
void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

// The user's home directory: HOME, else the one the user database gives;
// "" when neither is known.
std::string HomeDirectory();
// A path the user may write from the home directory: "~" and "~/..." begin
// there; any other path (also "~name") is returned as it is, and so is every
// path when no home directory is known.
std::string ExpandHome(const std::string& path);
// The other way round: a path inside the home directory as "~/...", so that
// it fits a short field; any other path as it is.
std::string AbbreviateHome(const std::string& path);
// The user's configuration and data directories as the XDG base directory
// rules give them, ending in a separator: XDG_CONFIG_HOME (XDG_DATA_HOME)
// when it is an absolute path, else ~/.config/ (~/.local/share/); "" when
// neither is set and no home directory is known.
std::string UserConfigHome();
std::string UserDataHome();

// Full path of a program: a name holding '/' is taken as it is (if it is an
// executable file), otherwise the current directory and then each PATH
// directory are searched. "" when not found.
std::string FindOnPath(const std::string& name);
// As FindOnPath without the current directory: the program exec would
// start for the name.
std::string FindOnExecPath(const std::string& name);
// As FindOnPath, but for any regular file (not only executables), searching
// PATH only after the current directory.
std::string FindFileOnPath(const std::string& name);
// The directory of the running program, ending in a separator ("" when it
// cannot be known).
std::string ExecutableDirectory();
// A program that comes with this one: beside the running program, else as
// FindOnPath finds it.
std::string FindCompanionProgram(const std::string& name);

// The BIOS tick clock: 18.2065 ticks a second, counted from midnight and
// back to 0 after 0x1800AF.
constexpr double kTicksPerSecond = 18.2065;
constexpr uint32_t kTicksPerDay = 0x1800B0;
// BIOS ticks since local midnight from the real clock.
uint32_t BiosTicks();
// Milliseconds of a clock that never jumps, for timeouts.
int64_t MonotonicMs();
// Seconds since 1970.
int64_t Now();
bool LocalTime(int64_t t, std::tm* out);
// Local time fields -> seconds since 1970.
int64_t MakeLocalTime(int year, int month, int day, int hour, int minute, int second);

// Bytes of memory available to programs.
uint64_t AvailableMemory();

// Ignores Ctrl-C for the whole run.
void IgnoreInterrupt();

}  // namespace platform
