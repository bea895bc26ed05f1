// The directories that must never become the work directory, whose files
// are erased each time a packet is opened or closed.
#pragma once

#include <string>

enum class WorkDirRefusal {
  kNone,
  kRoot,
  kHome,
  kConfigDirectory,
  kDownloadDirectory,
  kUploadDirectory
};

struct ProtectedDirectories {
  std::string home;
  std::string configDirectory;
  std::string downloadDirectory;
  std::string uploadDirectory;
};

// The ones of this run: the user's home, the configuration file's
// directory, the download and upload directories of the record.
ProtectedDirectories CurrentProtectedDirectories();
WorkDirRefusal RefuseAsWorkDirectory(const std::string& path, const ProtectedDirectories& guarded);
// The record's own work directory (as the file brought it, or as setup
// left it): empty, or one of this run's protected directories, it is never
// made, filled or emptied.
WorkDirRefusal CurrentWorkDirRefusal();
// The record's work directory as a path when it is refused nothing; empty
// when CurrentWorkDirRefusal refuses it.
std::string UsableWorkDirectory();
// What the user is told; nullptr for kNone.
const char* WorkDirRefusalText(WorkDirRefusal refusal);
