/*
 * Decides whether a directory may serve as the work directory, by comparing it with the root and
 * with directories gathered from the current configuration. CurrentWorkDirRefusal joins the two
 * halves: it takes the configured path, collects the protected directories and runs the
 * comparison. UsableWorkDirectory turns that verdict into a path or an empty string, and
 * WorkDirRefusalText turns it into a message. Nothing is cached, so each call follows gConfig as
 * it stands, which must be loaded first.
 */
#include "config/work_directory_rule.h"

#include "config/reader_config.h"
#include "platform/files.h"
#include "platform/system.h"

ProtectedDirectories CurrentProtectedDirectories() {
  ProtectedDirectories guarded;
  guarded.home = platform::HomeDirectory();
  // The path is absolute once loaded; an empty part is the current
  // directory, which is the configuration file's.
  guarded.configDirectory = platform::DirectoryPart(gConfig.configPath);
  guarded.downloadDirectory = FieldPath(gConfig.cfg.downloadDir);
  guarded.uploadDirectory = FieldPath(gConfig.cfg.uploadDir);
  return guarded;
}

// The first match decides the reason: a path that is both the home and the download directory
// gives kHome.
WorkDirRefusal RefuseAsWorkDirectory(const std::string& path, const ProtectedDirectories& guarded) {
  if (platform::SamePlace(path, "/")) return WorkDirRefusal::kRoot;
  // An empty home means there is none to compare with, so the test is skipped.
  if (!guarded.home.empty() && platform::SamePlace(path, guarded.home))
    return WorkDirRefusal::kHome;
  if (platform::SamePlace(path, guarded.configDirectory)) return WorkDirRefusal::kConfigDirectory;
  if (platform::SamePlace(path, guarded.downloadDirectory))
    return WorkDirRefusal::kDownloadDirectory;
  if (platform::SamePlace(path, guarded.uploadDirectory)) return WorkDirRefusal::kUploadDirectory;
  return WorkDirRefusal::kNone;
}

WorkDirRefusal CurrentWorkDirRefusal() {
  std::string work = FieldPath(gConfig.cfg.workDir);
  // An empty name is the current directory, the configuration file's.
  if (work.empty()) return WorkDirRefusal::kConfigDirectory;
  return RefuseAsWorkDirectory(work, CurrentProtectedDirectories());
}

std::string UsableWorkDirectory() {
  return CurrentWorkDirRefusal() == WorkDirRefusal::kNone ? FieldPath(gConfig.cfg.workDir) : "";
}

const char* WorkDirRefusalText(WorkDirRefusal refusal) {
  switch (refusal) {
    case WorkDirRefusal::kRoot:
      return "The root directory cannot be the work directory.";
    case WorkDirRefusal::kHome:
      return "Your home directory cannot be the work directory.";
    case WorkDirRefusal::kConfigDirectory:
      return "The configuration file's directory cannot be the work directory.";
    case WorkDirRefusal::kDownloadDirectory:
      return "The download directory cannot be the work directory.";
    case WorkDirRefusal::kUploadDirectory:
      return "The upload directory cannot be the work directory.";
    case WorkDirRefusal::kNone:
      break;
  }
  return nullptr;
}
