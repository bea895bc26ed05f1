// What runs that were killed left behind, cleared at the next start: only
// what no running program holds. The configuration's own lock is this
// run's, so the temporary files beside the file and in its work directory
// are no other run's.
#include <string>

#include "config/reader_config.h"
#include "config/work_directory_rule.h"
#include "platform/files.h"
#include "platform/run_lock.h"
#include "platform/text.h"
#include "reply/reply_editor.h"
#include "shell/main_menu.h"

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

// Rewrites of configuration files cut off: this run's own, and those of
// another configuration here whose run is not going on.
void RemoveConfigurationRewrites() {
  std::string dir = platform::DirectoryPart(gConfig.configPath);
  std::string own = platform::FileNamePart(gConfig.configPath);
  for (const auto& e : platform::SearchDirectory((dir.empty() ? "./" : dir) + "*.*")) {
    std::string base = platform::RewrittenFileName(e.name);
    if (base.empty()) continue;
    bool ours = base == own;
    if (!ours && (!EndsWithNoCase(base, ".CFG") || platform::RunLockHeld(dir + base + ".lock")))
      continue;
    platform::DeleteFile(dir + e.name);
  }
}

// Rewrites of index files, offline settings and requests cut off in the
// boards' reply folders.
void RemoveReplyFolderRewrites(const std::string& work) {
  std::string reply = work + "REPLY/";
  for (const std::string& board : platform::SubdirectoryNames(reply)) {
    std::string folder = reply + board + "/";
    for (const auto& e : platform::SearchDirectory(folder + "*.*")) {
      std::string base = platform::RewrittenFileName(e.name);
      if (!base.empty()) platform::DeleteFile(folder + e.name);
    }
  }
}

}  // namespace

void RemoveLeftoversOfEndedRuns() {
  RemoveConfigurationRewrites();
  RemoveAbandonedEdits();
  // A packing's copies and its archive wait beside the reply packet; an
  // unpacking's link beside the mail packet and in the work directory.
  for (const std::string& dir :
       {FieldPath(gConfig.cfg.uploadDir), FieldPath(gConfig.cfg.downloadDir)}) {
    if (!dir.empty()) platform::RemoveAbandonedDirectories(dir, ".kstrl-");
  }
  std::string work = UsableWorkDirectory();
  if (work.empty()) return;
  platform::RemoveAbandonedDirectories(work, ".kstrl-");
  RemoveReplyFolderRewrites(work);
}
