#include <cstdio>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_ops.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/run_program.h"
#include "ui/ui.h"

namespace {

std::string WorkDir() {
  return gConfig.cfg.workDir.str();
}

// One pass over the template, so a path that itself holds "@F" or "@I" is
// never filled in a second time.
std::string FillPlaceholders(const std::string& templ, const std::string& files,
                             const std::string& archive) {
  std::string out;
  for (size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] == '@' && i + 1 < templ.size()) {
      char c = AsciiUpper(templ[i + 1]);
      if (c == 'I' || c == 'F') {
        out += c == 'I' ? files : archive;
        ++i;
        continue;
      }
    }
    out += templ[i];
  }
  return out;
}

// Files of a packet are found whatever case the archiver gave their names.
bool PacketFileThere(const std::string& path) {
  return !platform::ResolveCase(path).empty();
}

constexpr const char* kArchiverNames[] = {"ZIP", "ARC", "LZH", "PAK", "ARJ", "External"};

bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// An empty command line would only fail to start: the user is told which
// one is missing and where it is set. `what` ends "No command line to ...":
// the job and its archive.
void ReportNoCommandLine(bool unpack, int type, const std::string& what) {
  std::string direction = unpack ? "unpack" : "pack";
  std::string name = kArchiverNames[type];
  std::string reason =
      type == kArchiveExternal
          ? "Not a known archive type, and External has no " + direction + " command line."
          : name + " archives have no " + direction + " command line.";
  ShowReportBox({"No command line to " + what + ".", reason,
                 "Enter one in Setup Parameters, Archivers, " + name + ".",
                 unpack ? "@F stands for the archive, @I for the directory to unpack into."
                        : "@F stands for the archive, @I for the files to put into it."});
}

// A packet the user renamed ("sam eb.we3" for SAMEB.WE3) holds the board's
// files under the board's own name: when the archive held exactly one INF,
// that INF names the board.
void TakeBoardNameFromTheOnlyInf() {
  std::vector<platform::DirEntry> infs = platform::SearchDirectory(WorkDir() + "*.INF");
  if (infs.size() != 1 || infs[0].name.size() <= 4) return;
  gPacket.boardName = UpperCased(infs[0].name.substr(0, infs[0].name.size() - 4));
}

ArchiveResult UnpackInto(const std::string& archiveName, const std::string& archiveDir,
                         const std::string& target) {
  DetectArchiveType(archiveName, archiveDir);
  if (gPacket.archiveType == -1) return ArchiveResult::kNoArchive;
  bool unpacked = RunArchiver(ArchiveDirection::kUnpack, archiveName, archiveDir, target, false);
  return unpacked ? ArchiveResult::kDone : ArchiveResult::kArchiverFailed;
}

// A board name of dots only would name REPLY/ itself or the directory
// above it.
std::string BoardFolder(const std::string& board) {
  return board.find_first_not_of('.') == std::string::npos ? "_" + board : board;
}

// Where a reply packet is unpacked before its files join the board's
// folder, outside REPLY/ so that it is never taken for a board.
std::string UnpackingDirectory() {
  return WorkDir() + "UNPACK/";
}

// Moves every file of `from` into `to`; nothing moves when a name is there
// already in any letter case.
bool MoveFilesInto(const std::string& from, const std::string& to) {
  std::vector<platform::DirEntry> files = platform::SearchDirectory(from + "*.*");
  for (const auto& f : files)
    if (!platform::ResolveCase(to + f.name).empty()) return false;
  bool moved = true;
  for (const auto& f : files) moved = platform::RenameFile(from + f.name, to + f.name) && moved;
  return moved;
}

}  // namespace

std::string ReplyDirectory() {
  return WorkDir() + "REPLY/" + BoardFolder(gPacket.boardName) + "/";
}

bool MakeReplyDirectory() {
  platform::MakeDirectory(WorkDir() + "REPLY");
  std::string folder = platform::WithoutTrailingSeparator(ReplyDirectory());
  return platform::MakeDirectory(folder) || platform::IsDirectory(folder);
}

void DetectArchiveType(const std::string& fileName, const std::string& directory) {
  std::FILE* f = std::fopen((directory + fileName).c_str(), "rb");
  if (!f) {
    gPacket.archiveType = -1;
    return;
  }
  uint8_t b[6] = {};
  size_t n = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  // A test decides only on bytes that were actually read.
  if (n >= 2 && b[0] == 0x50 && b[1] == 0x4B)
    gPacket.archiveType = kArchiveZip;
  else if (n >= 2 && b[0] == 0x1A && (b[1] == 0x09 || b[1] == 0x08))
    gPacket.archiveType = kArchiveArc;
  else if (n >= 5 && b[2] == 0x2D && b[3] == 0x6C && b[4] == 0x68)
    gPacket.archiveType = kArchiveLzh;
  else if (n >= 1 && b[0] == 0x16)
    gPacket.archiveType = kArchivePak;
  else if (n >= 2 && b[0] == 0x60 && b[1] == 0xEA)
    gPacket.archiveType = kArchiveArj;
  else
    gPacket.archiveType = kArchiveExternal;
}

void ClearFiles(const std::string& directory, const std::string& pattern) {
  if (directory.empty()) return;
  platform::DeleteMatching(directory, pattern);
}

bool HasCommandLine(ArchiveDirection direction) {
  int type = gPacket.archiveType;
  if (type < 0 || type > kArchiveExternal) return false;
  const auto& commands =
      direction == ArchiveDirection::kUnpack ? gConfig.cfg.unpackCommand : gConfig.cfg.packCommand;
  return !IsBlankText(commands[type].str());
}

bool RunArchiver(ArchiveDirection direction, const std::string& archiveName,
                 const std::string& archiveDir, const std::string& member, bool wholePath) {
  bool unpack = direction == ArchiveDirection::kUnpack;
  int type = gPacket.archiveType;
  if (type < 0 || type >= kArchiveSlots) return false;
  const auto& commands = unpack ? gConfig.cfg.unpackCommand : gConfig.cfg.packCommand;
  if (type <= kArchiveExternal && !HasCommandLine(direction)) {
    std::string archive = archiveName.empty() ? platform::FileNamePart(archiveDir) : archiveName;
    ReportNoCommandLine(unpack, type,
                        unpack      ? "unpack " + archive + " with"
                        : wholePath ? "put the read marks back into " + archive
                                    : "pack the replies into " + archive);
    return false;
  }
  ui_clear_screen(0x0B);
  ui_draw_box_abs(3, 30, 5, 50, 0, 0x1B);
  if (unpack) {
    ClearFiles(member, "*.*");
    ui_print_abs(4, 31, 0x1B, "UnMashing Your Mail");
  } else {
    if (!wholePath) ClearFiles(member, "*.bak");
    ui_print_abs(4, 31, 0x1B, " Mashing Your Mail ");
  }
  std::string archivePath = archiveDir + archiveName;
  if (gConfig.option(optMemorySwap)) ui_print_abs(6, 0, 0x07, "Swapping...");
  ui_cursor_abs(7, 1);

  std::string files = platform::QuoteIfNeeded(member);
  if (!unpack && !wholePath) files += "*.*";
  std::string command =
      FillPlaceholders(commands[type].str(), files, platform::QuoteIfNeeded(archivePath));

  if (RunProgram(command, 1, RunMode::kConsole) != 0) {
    if (unpack) ClearFiles(member, "*.*");
    return false;
  }
  // Replies are deleted only once the archive that holds them is there.
  if (!unpack && !wholePath && platform::PathExists(archivePath)) ClearFiles(member, "*.*");
  return true;
}

ArchiveResult UnpackMailPacket(const std::string& packetFile) {
  std::string download = gConfig.cfg.downloadDir.str();
  // A download that broke off can leave a packet of no bytes at all.
  if (platform::FileSizeOf(download + packetFile) == 0) return ArchiveResult::kPacketEmpty;
  ArchiveResult result = UnpackInto(packetFile, download, WorkDir());
  if (result != ArchiveResult::kDone) return result;
  if (platform::SearchDirectory(WorkDir() + "*.*").empty()) return ArchiveResult::kPacketEmpty;
  if (!PacketFileThere(WorkDir() + gPacket.boardName + ".INF")) TakeBoardNameFromTheOnlyInf();
  std::string base = WorkDir() + gPacket.boardName;
  if (!PacketFileThere(base + ".INF")) return ArchiveResult::kMissingInf;
  if (!PacketFileThere(base + ".DAT")) return ArchiveResult::kMissingDat;
  if (!PacketFileThere(base + ".FTI")) return ArchiveResult::kMissingFti;
  if (!PacketFileThere(base + ".MIX")) return ArchiveResult::kMissingMix;
  return ArchiveResult::kDone;
}

// The packet is unpacked aside, so that neither the unpacker's clearing of
// its target nor a failed run can touch replies waiting in the board's
// folder; its files join them only when no name clashes.
ArchiveResult UnpackReplyPacket(const std::string& replyPacketName) {
  std::string aside = UnpackingDirectory();
  platform::MakeDirectory(platform::WithoutTrailingSeparator(aside));
  ArchiveResult result = UnpackInto(replyPacketName, gConfig.cfg.uploadDir.str(), aside);
  if (result == ArchiveResult::kDone && !PacketFileThere(aside + gPacket.boardName + ".UPI"))
    result = ArchiveResult::kMissingReplyIndex;
  if (result == ArchiveResult::kDone &&
      (!MakeReplyDirectory() || !MoveFilesInto(aside, ReplyDirectory())))
    result = ArchiveResult::kRepliesClash;
  ClearFiles(aside, "*.*");
  platform::RemoveDirectory(platform::WithoutTrailingSeparator(aside));
  return result;
}

ArchiveResult PackReplies(const std::string& replyPacketName) {
  if (gPacket.archiveType == -1) return ArchiveResult::kNoArchive;
  std::string upload = gConfig.cfg.uploadDir.str();
  std::string packet = upload + replyPacketName;
  bool existed = platform::PathExists(packet);
  if (!RunArchiver(ArchiveDirection::kPack, replyPacketName, upload, ReplyDirectory(), false)) {
    // What a failed run began is no reply packet; left there, the next
    // opening would offer to add to it.
    if (!existed) platform::DeleteFile(packet);
    return ArchiveResult::kArchiverFailed;
  }
  if (!platform::PathExists(upload + gPacket.boardName + ".NEW"))
    return ArchiveResult::kNoReplyPacket;
  platform::RemoveDirectory(platform::WithoutTrailingSeparator(ReplyDirectory()));
  return ArchiveResult::kDone;
}

bool UpdatePacketTags(const std::string& packetPath, const std::string& ftiPath) {
  if (RunArchiver(ArchiveDirection::kPack, "", packetPath, ftiPath, true)) return true;
  // Without a command line the archiver box has already said why.
  if (HasCommandLine(ArchiveDirection::kPack))
    ShowError("Error updating reply tags.  Not enough drive space?");
  return false;
}
