// One run at a time on a home, and the leftovers of runs that ended without
// cleaning up told apart from files a running program still uses. Every
// lock here is one the system drops when its process ends, however it ends:
// a killed run leaves nothing to clear by hand.
#pragma once

#include <string>

namespace platform {

enum class RunLock {
  kTaken,        // this process holds it until it exits
  kHeld,         // another running process holds it
  kNotPossible,  // no lock file can be made there (a read-only directory)
};

// Takes the lock of the file at `path` (made when missing) for the rest of
// the run, and writes this process's number into it. On kHeld, *holder is
// the number the holder wrote (0 when it cannot be read).
RunLock TakeRunLock(const std::string& path, long* holder);
// At a normal exit: the lock file of this run goes with the lock.
void ReleaseRunLocks();
// True when a running process holds the lock of the file at `path`.
bool RunLockHeld(const std::string& path);

// A directory made for this run is held by it while it is there
// (MakeUniqueDirectory does this; RemoveTree lets go of it).
void HoldDirectory(const std::string& path);
void LetGoOfDirectory(const std::string& path);
// Removes the directories of `dir` whose names begin with `prefix` and that
// no running process holds: what ended runs left behind. Returns how many.
int RemoveAbandonedDirectories(const std::string& dir, const std::string& prefix);

// This process's number.
long ProcessId();

}  // namespace platform
