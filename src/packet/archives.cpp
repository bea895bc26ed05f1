#include "packet/archives.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "packet/reply_records.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/run_program.h"
#include "ui/ui.h"

// One pass over the template, so a path that itself holds "@F" or "@I" is
// never filled in a second time. The paths are literal words; the member
// pattern ("*.*" after a directory) is expanded like the user's text.
platform::CommandLine ArchiverCommandLine(const std::string& templ, const std::string& files,
                                          const std::string& filesPattern,
                                          const std::string& archive) {
  platform::CommandLine line;
  std::string text;
  for (size_t i = 0; i < templ.size(); ++i) {
    char c = i + 1 < templ.size() && templ[i] == '@' ? AsciiUpper(templ[i + 1]) : 0;
    if (c != 'I' && c != 'F') {
      text += templ[i];
      continue;
    }
    line.Text(text);
    text.clear();
    if (c == 'I') {
      line.Literal(files).Text(filesPattern);
    } else {
      line.Literal(archive);
    }
    ++i;
  }
  return line.Text(text);
}

namespace {

std::string WorkDir() {
  return FieldPath(gConfig.cfg.workDir);
}

// A name no archiver can take for a wildcard, an option or several words.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name[0] == '-') return false;
  for (char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return false;
  }
  return true;
}

// The name an archiver is given for an archive: its own when plain, else
// PACKET with its extension (archivers add one of their own to a name that
// has none, and would miss the file).
std::string PlainNameFor(const std::string& name) {
  if (IsPlainName(name)) return name;
  size_t dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (!IsPlainName(extension)) extension = "PKT";
  return "PACKET." + extension;
}

// A private directory for one archiver run, removed with whatever the
// archiver left in it.
struct Scratch {
  std::string dir;
  ~Scratch() {
    if (!dir.empty()) platform::RemoveTree(platform::WithoutTrailingSeparator(dir));
  }
};

// Files of a packet are found whatever case the archiver gave their names.
bool PacketFileThere(const std::string& path) {
  return !platform::ResolveCase(path).empty();
}

// Names from an archive are shown as they are, but for control characters
// and a length that would not fit a box.
std::string Printable(std::string name) {
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  constexpr size_t kShown = 30;
  if (name.size() > kShown) name = name.substr(0, kShown - 3) + "...";
  return name;
}

const char* KindText(platform::EntryKind kind) {
  switch (kind) {
    case platform::EntryKind::kDirectory:
      return "a directory";
    case platform::EntryKind::kSpecial:
      return "a device or fifo";
    default:
      return "a link";
  }
}

// What an archiver run whose result cannot be used means for the user; the
// runner and the missing-command-line box have told the rest.
void ReportUnusableRun(ArchiverRun run, const std::string& what) {
  if (run == ArchiverRun::kNoRoom) {
    ShowError(("Cannot " + what + ".  Not enough drive space?").c_str());
  } else if (run == ArchiverRun::kNoResult) {
    ShowError(("Cannot " + what + ": the archiver made no archive.").c_str());
  }
}

bool IsBlankText(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

// An empty command line would only fail to start: the user is told which
// one is missing and where it is set. `what` ends "No command line to ...":
// the job and its archive.
void ReportNoCommandLine(bool unpack, int type, const std::string& what) {
  std::string direction = unpack ? "unpack" : "pack";
  std::string name = ArchiveTypeName(type);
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
void TakeBoardNameFromTheOnlyInf(PacketSession& packet) {
  std::vector<platform::DirEntry> infs = platform::SearchDirectory(WorkDir() + "*.INF");
  if (infs.size() != 1 || infs[0].name.size() <= 4) return;
  packet.boardName = UpperCased(infs[0].name.substr(0, infs[0].name.size() - 4));
}

// The archive's type, as found in its first bytes, goes to *type.
ArchiveResult UnpackInto(const std::string& archiveName, const std::string& archiveDir,
                         const std::string& target, const char* refusedWhat, int* type) {
  *type = DetectArchiveType(archiveName, archiveDir);
  if (*type == -1) return ArchiveResult::kNoArchive;
  // The directories there already (REPLY/, folders of the user's own) are
  // not the archive's.
  std::vector<std::string> before = platform::SubdirectoryNames(target);
  ArchiverRun run =
      RunArchiver(ArchiveDirection::kUnpack, *type, archiveName, archiveDir, target, false);
  // Nothing the reader opens may lead outside the target directory.
  std::vector<platform::IrregularEntry> irregular =
      platform::RemoveIrregularEntries(target, before);
  if (run != ArchiverRun::kDone) {
    ReportUnusableRun(run, "unpack " + Printable(archiveName));
    return ArchiveResult::kArchiverFailed;
  }
  if (!irregular.empty()) {
    ClearFiles(target, "*.*");
    const platform::IrregularEntry& first = irregular.front();
    std::string message = std::string(refusedWhat) + " refused: its member " +
                          Printable(first.name) + " is " + KindText(first.kind) + ".";
    ShowError(message.c_str());
    return ArchiveResult::kRefused;
  }
  return ArchiveResult::kDone;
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

// A block at a time, so that a member of any size costs no more memory.
bool SameBytes(const std::string& a, const std::string& b) {
  std::FILE* x = std::fopen(a.c_str(), "rb");
  std::FILE* y = x ? std::fopen(b.c_str(), "rb") : nullptr;
  bool same = y != nullptr;
  char blockX[65536], blockY[65536];
  while (same) {
    size_t n = std::fread(blockX, 1, sizeof blockX, x);
    same = std::fread(blockY, 1, sizeof blockY, y) == n && std::memcmp(blockX, blockY, n) == 0 &&
           !std::ferror(x) && !std::ferror(y);
    if (n < sizeof blockX) break;
  }
  if (x) std::fclose(x);
  if (y) std::fclose(y);
  return same;
}

// The replies the board's index files in dir list, by their sizes.
int64_t RepliesListed(const std::string& dir, const std::string& board) {
  int64_t count = 0;
  for (const auto& f : platform::SearchDirectory(dir + "*.*")) {
    std::string name = UpperCased(f.name);
    const auto size = static_cast<int64_t>(f.size);
    if (name == UpperCased(board) + ".UPI" && size > static_cast<int64_t>(kUpiHeaderSize))
      count += (size - static_cast<int64_t>(kUpiHeaderSize)) / static_cast<int64_t>(kUpiRecordSize);
    if (name == UpperCased(board) + ".NET") count += size / static_cast<int64_t>(kNetRecordSize);
  }
  return count;
}

bool IsReplyIndexName(const std::string& upperName) {
  auto ends = [&](const char* tail) {
    std::string t = tail;
    return upperName.size() > t.size() &&
           upperName.compare(upperName.size() - t.size(), t.size(), t) == 0;
  };
  return ends(".UPI") || ends(".NET");
}

// The text file names an index file's records give, as they are.
void AddNamedTexts(const std::string& index, const IndexLayout& layout,
                   std::set<std::string>* names) {
  std::string bytes;
  if (index.empty() || !platform::ReadWholeFile(index, &bytes)) return;
  constexpr size_t kNameField = 13;
  for (size_t at = layout.headerSize; at + layout.recordSize <= bytes.size();
       at += layout.recordSize) {
    const char* field = bytes.data() + at + layout.fileNameOffset;
    names->insert(std::string(field, strnlen(field, kNameField)));
  }
}

// What goes out in a board's reply packet: its index files, the texts
// their records name, its offline configuration and its file requests.
// Nothing else its folder may hold goes: the temporary file of a rewrite
// cut off, a text whose record a kill never let be written.
std::vector<std::string> ReplyPacketFiles(const std::string& folder, const std::string& board) {
  std::set<std::string> files, texts;
  for (const char* extension : {".UPI", ".NET", ".PDQ", ".REQ"}) {
    std::string path = platform::ResolveCase(folder + board + extension);
    if (path.empty() || !platform::IsRegularFile(path)) continue;
    files.insert(platform::FileNamePart(path));
    if (extension == std::string(".UPI")) AddNamedTexts(path, kUpiLayout, &texts);
    if (extension == std::string(".NET")) AddNamedTexts(path, kNetLayout, &texts);
  }
  for (const std::string& text : texts) {
    if (text.empty() || !platform::IsPlainFileName(text)) continue;
    std::string path = platform::ResolveCase(folder + text);
    if (!path.empty() && platform::IsRegularFile(path)) files.insert(platform::FileNamePart(path));
  }
  return {files.begin(), files.end()};
}

}  // namespace

// Moves every file of `from` into `to` under its upper-case name, as doors
// name them: an unpacker that lowers the names would otherwise leave a
// board.upi beside the BOARD.UPI the next reply creates, and the door,
// blind to case, would keep only one of them.
// A join that was cut off (the program killed half-way) left some files
// moved and the reply packet in place: a file there already with the same
// bytes is that one, and the second join completes the first. Nothing
// moves when a name is there with other bytes, or twice in the packet in
// any letter case. The index files move last, so that an index never
// names texts still missing.
ArchiveResult JoinReplyFiles(const std::string& from, const std::string& to) {
  std::vector<platform::DirEntry> files = platform::SearchDirectory(from + "*.*");
  std::set<std::string> names;
  for (const auto& f : files) {
    if (!names.insert(UpperCased(f.name)).second) return ArchiveResult::kNamesTwice;
  }
  std::vector<std::string> texts, indexes;
  for (const auto& f : files) {
    std::string there = platform::ResolveCase(to + f.name);
    if (!there.empty()) {
      if (!SameBytes(from + f.name, there)) return ArchiveResult::kRepliesClash;
      continue;
    }
    (IsReplyIndexName(UpperCased(f.name)) ? indexes : texts).push_back(f.name);
  }
  bool moved = true;
  for (const auto* group : {&texts, &indexes}) {
    for (const std::string& name : *group)
      moved = platform::RenameFile(from + name, to + UpperCased(name)) && moved;
  }
  return moved ? ArchiveResult::kDone : ArchiveResult::kRepliesClash;
}

void EmptyDirectory(const std::string& dir) {
  if (dir.empty()) return;
  ClearFiles(dir, "*.*");
  platform::RemoveIrregularEntries(dir, platform::SubdirectoryNames(dir));
}

std::string ReplyDirectory(const PacketSession& packet) {
  return WorkDir() + "REPLY/" + BoardFolder(packet.boardName) + "/";
}

std::string BoardReplyFile(const PacketSession& packet, const std::string& extension) {
  std::string path = ReplyDirectory(packet) + packet.boardName + extension;
  std::string found = platform::ResolveCase(path);
  return found.empty() ? path : found;
}

bool MakeReplyDirectory(const PacketSession& packet) {
  platform::MakeDirectory(WorkDir() + "REPLY");
  std::string folder = platform::WithoutTrailingSeparator(ReplyDirectory(packet));
  return platform::MakeDirectory(folder) || platform::IsDirectory(folder);
}

int DetectArchiveType(const std::string& fileName, const std::string& directory) {
  std::FILE* f = std::fopen((directory + fileName).c_str(), "rb");
  if (!f) return -1;
  uint8_t b[6] = {};
  size_t n = std::fread(b, 1, sizeof b, f);
  std::fclose(f);
  // A test decides only on bytes that were actually read.
  if (n >= 2 && b[0] == 0x50 && b[1] == 0x4B) return kArchiveZip;
  if (n >= 2 && b[0] == 0x1A && (b[1] == 0x09 || b[1] == 0x08)) return kArchiveArc;
  if (n >= 5 && b[2] == 0x2D && b[3] == 0x6C && b[4] == 0x68) return kArchiveLzh;
  if (n >= 1 && b[0] == 0x16) return kArchivePak;
  if (n >= 2 && b[0] == 0x60 && b[1] == 0xEA) return kArchiveArj;
  return kArchiveExternal;
}

void ClearFiles(const std::string& directory, const std::string& pattern) {
  if (directory.empty()) return;
  platform::DeleteMatching(directory, pattern);
}

bool HasCommandLine(ArchiveDirection direction, int type) {
  if (type < 0 || type > kArchiveExternal) return false;
  const auto& commands =
      direction == ArchiveDirection::kUnpack ? gConfig.cfg.unpackCommand : gConfig.cfg.packCommand;
  return !IsBlankText(commands[type].str());
}

// Unpacking reads the archive through a link under a plain name when its
// own name could be misread. Packing works on a copy in a private
// directory beside the archive, which replaces the archive only when the
// packer succeeded: a packer that fails or is killed half-way leaves the
// old archive whole, and its temporary files go with the directory.
ArchiverRun RunArchiver(ArchiveDirection direction, int type, const std::string& archiveName,
                        const std::string& archiveDir, const std::string& member, bool wholePath) {
  bool unpack = direction == ArchiveDirection::kUnpack;
  if (type < 0 || type >= kArchiveSlots) return ArchiverRun::kNoCommand;
  const auto& commands = unpack ? gConfig.cfg.unpackCommand : gConfig.cfg.packCommand;
  if (type <= kArchiveExternal && !HasCommandLine(direction, type)) {
    std::string archive = archiveName.empty() ? platform::FileNamePart(archiveDir) : archiveName;
    ReportNoCommandLine(unpack, type,
                        unpack      ? "unpack " + archive + " with"
                        : wholePath ? "put the read marks back into " + archive
                                    : "pack the replies into " + archive);
    return ArchiverRun::kNoCommand;
  }
  ui_clear_screen(0x0B);
  ui_draw_box_abs(3, 30, 5, 50, 0, 0x1B);
  if (unpack) {
    EmptyDirectory(member);
    ui_print_abs(4, 31, 0x1B, "UnMashing Your Mail");
  } else {
    if (!wholePath) ClearFiles(member, "*.bak");
    ui_print_abs(4, 31, 0x1B, " Mashing Your Mail ");
  }
  std::string archivePath = archiveDir + archiveName;
  ui_cursor_abs(7, 1);

  std::string name = platform::FileNamePart(archivePath);
  Scratch scratch;
  std::string given = archivePath;
  if (!unpack || !IsPlainName(name)) {
    scratch.dir = platform::MakeUniqueDirectory(
        (unpack ? WorkDir() : platform::DirectoryPart(archivePath)) + ".kstrl-");
    if (scratch.dir.empty()) return ArchiverRun::kNoRoom;
    given = scratch.dir + PlainNameFor(name);
    bool ready = unpack
                     ? platform::MakeSymbolicLink(platform::AbsolutePath(archivePath), given)
                     : !platform::PathExists(archivePath) || platform::CopyFile(archivePath, given);
    if (!ready) return ArchiverRun::kNoRoom;
  }
  platform::CommandLine command =
      ArchiverCommandLine(commands[type].str(), member, unpack || wholePath ? "" : "*.*", given);

  int result = RunProgram(command, 1, RunMode::kConsole);
  ArchiverRun run = result == 0  ? ArchiverRun::kDone
                    : result < 0 ? ArchiverRun::kNotStarted
                                 : ArchiverRun::kFailed;
  if (run == ArchiverRun::kDone && !unpack) {
    if (!platform::IsRegularFile(given)) {
      run = ArchiverRun::kNoResult;
    } else if (!platform::ReplaceFile(given, archivePath)) {
      run = ArchiverRun::kNoRoom;
    }
  }
  if (unpack && run != ArchiverRun::kDone) EmptyDirectory(member);
  // The replies now live in the archive.
  if (!unpack && !wholePath && run == ArchiverRun::kDone) ClearFiles(member, "*.*");
  return run;
}

ArchiveResult UnpackMailPacket(PacketSession& packet, const std::string& packetFile) {
  std::string download = FieldPath(gConfig.cfg.downloadDir);
  // A download that broke off can leave a packet of no bytes at all.
  if (platform::FileSizeOf(download + packetFile) == 0) return ArchiveResult::kPacketEmpty;
  ArchiveResult result = UnpackInto(packetFile, download, WorkDir(), "Packet", &packet.archiveType);
  if (result != ArchiveResult::kDone) return result;
  if (platform::SearchDirectory(WorkDir() + "*.*").empty()) return ArchiveResult::kPacketEmpty;
  if (!PacketFileThere(WorkDir() + packet.boardName + ".INF")) TakeBoardNameFromTheOnlyInf(packet);
  std::string base = WorkDir() + packet.boardName;
  if (!PacketFileThere(base + ".INF")) return ArchiveResult::kMissingInf;
  if (!PacketFileThere(base + ".DAT")) return ArchiveResult::kMissingDat;
  if (!PacketFileThere(base + ".FTI")) return ArchiveResult::kMissingFti;
  if (!PacketFileThere(base + ".MIX")) return ArchiveResult::kMissingMix;
  return ArchiveResult::kDone;
}

// The packet is unpacked aside, so that neither the unpacker's clearing of
// its target nor a failed run can touch replies waiting in the board's
// folder; its files join them only when no name clashes.
ArchiveResult UnpackReplyPacket(const PacketSession& packet, const std::string& replyPacketName) {
  std::string aside = UnpackingDirectory();
  platform::MakeDirectory(platform::WithoutTrailingSeparator(aside));
  // The reply packet's own archive type is not the board's: the board's
  // replies go out in the mail packet's archiver.
  int replyPacketType = -1;
  ArchiveResult result = UnpackInto(replyPacketName, FieldPath(gConfig.cfg.uploadDir), aside,
                                    "Reply packet", &replyPacketType);
  if (result == ArchiveResult::kDone && !PacketFileThere(aside + packet.boardName + ".UPI"))
    result = ArchiveResult::kMissingReplyIndex;
  if (result == ArchiveResult::kDone && RepliesListed(aside, packet.boardName) > kMaxReplies)
    result = ArchiveResult::kTooManyReplies;
  if (result == ArchiveResult::kDone)
    result = MakeReplyDirectory(packet) ? JoinReplyFiles(aside, ReplyDirectory(packet))
                                        : ArchiveResult::kRepliesClash;
  platform::RemoveTree(platform::WithoutTrailingSeparator(aside));
  return result;
}

int CountRepliesInReplyPacket(const PacketSession& packet, const std::string& replyPacketName) {
  std::string aside = UnpackingDirectory();
  platform::MakeDirectory(platform::WithoutTrailingSeparator(aside));
  int replyPacketType = -1;
  ArchiveResult result = UnpackInto(replyPacketName, FieldPath(gConfig.cfg.uploadDir), aside,
                                    "Reply packet", &replyPacketType);
  int count = -1;
  if (result == ArchiveResult::kDone)
    count = static_cast<int>(std::min<int64_t>(RepliesListed(aside, packet.boardName), INT_MAX));
  platform::RemoveTree(platform::WithoutTrailingSeparator(aside));
  return count;
}

ArchiveResult PackReplies(const PacketSession& packet, const std::string& replyPacketName) {
  if (packet.archiveType == -1) return ArchiveResult::kNoArchive;
  // Only a board's local INF can name a type the detection never gives.
  if (packet.archiveType > kArchiveExternal) {
    ShowError("The board's archive type is unknown: its replies wait in its reply folder.");
    return ArchiveResult::kUnknownArchiveType;
  }
  std::string upload = FieldPath(gConfig.cfg.uploadDir);
  std::string folder = ReplyDirectory(packet);
  // The packer is given copies of the packet's files alone, in a directory
  // of this run's own beside the reply packet (one a kill leaves is removed
  // at the next start).
  ClearFiles(folder, "*.bak");
  std::vector<std::string> files = ReplyPacketFiles(folder, packet.boardName);
  Scratch staging;
  staging.dir = platform::MakeUniqueDirectory(upload + ".kstrl-");
  bool staged = !staging.dir.empty();
  for (const std::string& name : files)
    staged = staged && platform::CopyFile(folder + name, staging.dir + UpperCased(name));
  ArchiverRun run = staged ? RunArchiver(ArchiveDirection::kPack, packet.archiveType,
                                         replyPacketName, upload, staging.dir, false)
                           : ArchiverRun::kNoRoom;
  if (run != ArchiverRun::kDone) {
    // The replies stay in the board's folder and are packed next time; the
    // reply packet, if there was one, is as it was.
    ReportUnusableRun(run, "pack the replies");
    return run == ArchiverRun::kNoResult ? ArchiveResult::kNoReplyPacket
                                         : ArchiveResult::kArchiverFailed;
  }
  if (!platform::PathExists(upload + packet.boardName + ".NEW"))
    return ArchiveResult::kNoReplyPacket;
  // The replies now live in the packet; what else the folder holds stays.
  for (const std::string& name : files) platform::DeleteFile(folder + name);
  platform::RemoveDirectory(platform::WithoutTrailingSeparator(folder));
  return ArchiveResult::kDone;
}

bool UpdatePacketTags(const PacketSession& packet, const std::string& packetPath,
                      const std::string& ftiPath) {
  switch (RunArchiver(ArchiveDirection::kPack, packet.archiveType, "", packetPath, ftiPath, true)) {
    case ArchiverRun::kDone:
      return true;
    case ArchiverRun::kNoCommand:
      // The missing-command-line box has said why.
      break;
    case ArchiverRun::kNotStarted:
      ShowError("Error updating reply tags.  The packer could not be started.");
      break;
    case ArchiverRun::kNoResult:
      ShowError("Error updating reply tags.  The packer made no archive.");
      break;
    default:
      ShowError("Error updating reply tags.  Not enough drive space?");
      break;
  }
  return false;
}
