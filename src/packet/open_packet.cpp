#include "packet/open_packet.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "config/work_directory_rule.h"
#include "packet/archives.h"
#include "packet/area_list.h"
#include "packet/local_inf.h"
#include "packet/packet_state.h"
#include "packet/reply_records.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/text_format.h"
#include "services/boxes.h"
#include "services/run_program.h"
#include "ui/ui.h"

namespace {

constexpr size_t kMaxPackets = 50;

struct PacketEntry {
  std::string name;
  std::string row;
};

// Newest day first: today, then back through the week.
std::vector<PacketEntry> FindPackets() {
  std::vector<PacketEntry> found;
  std::tm now{};
  platform::LocalTime(platform::Now(), &now);
  std::string download = FieldPath(gConfig.cfg.downloadDir);
  for (int back = 0; back < 7 && found.size() < kMaxPackets; ++back) {
    int day = (now.tm_wday - back + 7) % 7;
    std::string pattern = download + "*." + kDayExtensions[day] + "?";
    for (const auto& e : platform::SearchDirectory(pattern)) {
      if (found.size() >= kMaxPackets) break;
      found.push_back({e.name, PacketListRow(e.name, e.dosDate, e.size)});
    }
  }
  return found;
}

}  // namespace

std::string PacketListRow(const std::string& name, uint16_t dosDate, uint32_t size) {
  constexpr uint32_t kShownInBytes = 10'000'000;
  const bool inBytes = size < kShownInBytes;
  const auto shown = static_cast<long>(inBytes ? size : (uint64_t{size} + 512) / 1024);
  return platform::FormatText("%-13s    %s    %7ld %-5s", name.c_str(),
                              DosDateText(dosDate).c_str(), shown, inBytes ? "bytes" : "KB");
}

namespace {

void PacketPickerOpen() {
  ui_window_title(" Select Packet to Read ", kTitleCentre, 0x1B);
  AddShadow();
}

// What the user is told when a mail packet could not be unpacked; nothing
// more after a failed archiver, which the runner has reported.
const char* UnpackFailureText(ArchiveResult result) {
  switch (result) {
    case ArchiveResult::kMissingInf:
      return "Missing *.INF file.";
    case ArchiveResult::kMissingDat:
      return "Missing *.DAT file.";
    case ArchiveResult::kMissingFti:
      return "Missing *.FTI file.";
    case ArchiveResult::kMissingMix:
      return "Missing *.MIX file.";
    case ArchiveResult::kNoArchive:
      return "File not found.";
    case ArchiveResult::kArchiverFailed:
    case ArchiveResult::kRefused:
      return nullptr;
    default:
      return "Packet trashed.";
  }
}

// Why a leftover reply packet could not join the board's folder; both stay
// as they are.
const char* LeftoverProblemText(ArchiveResult result) {
  switch (result) {
    case ArchiveResult::kRepliesClash:
      return "Replies waiting for this board clash with its Reply Packet; both are kept.";
    case ArchiveResult::kNamesTwice:
      return "The Reply Packet holds a file name twice in other letter cases; it is kept.";
    case ArchiveResult::kTooManyReplies:
      static_assert(kMaxReplies == 65535, "the text names the bound");
      return "The Reply Packet holds more than 65535 replies: it is refused and kept.";
    case ArchiveResult::kMissingReplyIndex:
      return "Reply Packet is corrupted or not a 2.xx version.";
    default:
      return nullptr;
  }
}

// Why an unpacked packet is beyond the bounds of what any packet may claim
// ("" when it is within them).
std::string BeyondBounds(const PacketSession& packet) {
  std::string areas = std::to_string(kMaxInfAreas);
  int64_t inf = platform::FileSizeOf(WorkFilePath(packet, ".INF"));
  int64_t mix = platform::FileSizeOf(WorkFilePath(packet, ".MIX"));
  if (inf > static_cast<int64_t>(kInfHeaderSize + kMaxInfAreas * kInfAreaSize))
    return "The packet's INF lists more than " + areas + " areas: it is refused.";
  if (mix > static_cast<int64_t>(kMaxInfAreas * kMixRecordSize))
    return "The packet's MIX lists more than " + areas + " areas: it is refused.";
  return "";
}

// The opening stops: the screen as it was before the packet was chosen.
bool GiveUp(const ScreenImage& saved) {
  ui_restore_screen(saved);
  return false;
}

// N on a reply packet that holds replies deletes them only when the user
// says so a second time, told how many; the question defaults to No.
bool MayDeleteReplyPacket(const PacketSession& packet, const std::string& replyPacket) {
  int replies = CountRepliesInReplyPacket(packet, replyPacket);
  if (replies == 0) return true;
  char question[96];
  if (replies < 0) {
    std::snprintf(question, sizeof question, "The Reply Packet cannot be read.  Delete it? ");
  } else {
    std::snprintf(question, sizeof question, "The Reply Packet holds %d %s.  Delete %s? ", replies,
                  replies == 1 ? "reply" : "replies", replies == 1 ? "it" : "them");
  }
  int width = static_cast<int>(std::strlen(question));
  ui_open_window(13, 0, 15, width + 4, 0, 0x4F, 0x4F, kCentreH);
  AddShadow();
  ui_print_at(0, 1, 0x4F, question);
  ui_put_char_at(0, 1 + width, 0x4E, 'N');
  ui_goto(0, 1 + width);
  int answer = ReadYesNoKey();
  ui_close_window();
  return answer == kYesKey;
}

}  // namespace

bool TakeLeftoverReplies(const PacketSession& packet, const ScreenImage& saved) {
  std::string replyPacket = packet.boardName + ".NEW";
  std::string replyPath = FieldPath(gConfig.cfg.uploadDir) + replyPacket;
  if (!platform::IsRegularFile(replyPath)) return true;
  int answer = AskAddToReplyPacket(packet);
  if (answer == key::Esc) return GiveUp(saved);
  if (answer == kNoKey && !MayDeleteReplyPacket(packet, replyPacket)) return GiveUp(saved);
  if (answer != kNoKey) {
    ArchiveResult result = UnpackReplyPacket(packet, replyPacket);
    // A refused reply packet stays where it is, for the user to look at.
    if (result == ArchiveResult::kArchiverFailed || result == ArchiveResult::kRefused)
      return GiveUp(saved);
    if (const char* problem = LeftoverProblemText(result)) {
      GiveUp(saved);
      ShowError(problem);
      return false;
    }
  }
  platform::DeleteFile(replyPath);
  return true;
}

std::string WorkFilePath(const PacketSession& packet, const std::string& extension) {
  std::string path = FieldPath(gConfig.cfg.workDir) + packet.boardName + extension;
  std::string resolved = platform::ResolveCase(path);
  return resolved.empty() ? path : resolved;
}

int AskAddToReplyPacket(const PacketSession& packet) {
  static const std::string head = "A Reply Packet Exists for ", tail = ".  Add to it? ";
  std::string board = UpperCased(packet.boardName);
  // A name can be longer than the screen is wide; the box must still fit.
  size_t room = static_cast<size_t>(ui_screen_cols()) - 5 - head.size() - tail.size();
  if (board.size() > room) board.resize(room);
  std::string question = head + board + tail;
  int width = static_cast<int>(question.size());
  ui_open_window(13, 0, 18, width + 4, 0, 0x4F, 0x4F, kCentreH);
  AddShadow();
  ui_print_at(1, 1, 0x4F, question.c_str());
  ui_print_centred_row(2, 0x4F, "NO will delete this Reply Packet.");
  ui_put_char_at(1, 1 + width, 0x4E, 'Y');
  ui_goto(1, 1 + width);
  int answer = ReadYesNoKey();
  ui_close_window();
  return answer;
}

// The editor line may hold arguments: the program is its first word.
bool ConfiguredEditorFound() {
  std::vector<std::string> words = platform::ProgramLine(gConfig.cfg.editorPath.str()).Words();
  const std::string editor = words.empty() ? "" : words.front();
  return !editor.empty() &&
         (platform::IsRegularFile(editor) || !platform::FindOnPath(editor).empty());
}

void FindEditor(PacketSession& packet) {
  packet.editorFound = ConfiguredEditorFound();
}

bool WorkDirectoryUsable() {
  const char* reason = WorkDirRefusalText(CurrentWorkDirRefusal());
  if (!reason) return true;
  ShowReportBox({"The Work Directory \"" + gConfig.cfg.workDir.str() + "\" cannot be used:", reason,
                 "Packets are unpacked there and its files erased; nothing was done.",
                 "Set another Work Directory in Setup Parameters."});
  return false;
}

bool OpenMailPacket(PacketSession& packet) {
  if (!WorkDirectoryUsable()) return false;
  packet.currentArea = nullptr;
  packet.areaListTop = 0;
  packet.areaListSelection = 0;

  std::vector<PacketEntry> packets = FindPackets();
  if (packets.empty()) {
    ShowError("No mail packets found.");
    return false;
  }
  size_t chosen = 0;
  if (packets.size() > 1) {
    std::vector<std::string> rows;
    for (const auto& p : packets) rows.push_back(p.row);
    int pick = ui_pick_string(13, 15, ScreenLines() - 4, 64, 2 | ExplodeStyle(), 0x1B, 0x1B, 0x71,
                              rows, 0, PacketPickerOpen);
    if (pick < 0) return false;
    chosen = static_cast<size_t>(pick);
  }

  packet.pointersWritten = false;
  packet.packetFile = packets[chosen].name;
  // The board's own files (local INF, reply index, reply packet) get the
  // upper-case names a door writes, so a packet that arrives as "board.tu1"
  // shares them with "BOARD.WE1" instead of starting a second board.
  packet.boardName = UpperCased(packet.packetFile.substr(0, packet.packetFile.rfind('.')));
  ScreenImage saved = ui_save_screen();

  if (!TakeLeftoverReplies(packet, saved)) return false;

  std::string boardOfTheFileName = packet.boardName;
  ArchiveResult unpacked = UnpackMailPacket(packet, packet.packetFile);
  if (unpacked == ArchiveResult::kPacketEmpty) {
    // Cut so that the box fits the screen whatever the name.
    ShowError(("The packet " + packet.packetFile.substr(0, 50) + " is empty.").c_str());
    return GiveUp(saved);
  }
  if (unpacked != ArchiveResult::kDone) {
    if (const char* text = UnpackFailureText(unpacked)) ShowError(text);
    return GiveUp(saved);
  }
  // A renamed packet's board is known only now; its reply packet is asked
  // about under that name.
  if (packet.boardName != boardOfTheFileName && !TakeLeftoverReplies(packet, saved)) return false;
  if (std::string refusal = BeyondBounds(packet); !refusal.empty()) {
    ShowError(refusal.c_str());
    return GiveUp(saved);
  }
  FindEditor(packet);
  packet.infPath = WorkFilePath(packet, ".INF");
  UpdateLocalInf(packet);

  std::FILE* inf = platform::OpenNoFollow(packet.infPath, "rb");
  uint8_t header[kInfHeaderSize];
  if (!inf || std::fread(header, 1, sizeof header, inf) != sizeof header) {
    if (inf) std::fclose(inf);
    ShowError("Problem accessing *.INF file.");
    return GiveUp(saved);
  }
  header[kInfArchiveTypeOffset] = static_cast<uint8_t>(packet.archiveType);
  DecodeInfHeader(header, &packet.infHeader);

  if (ReaderAsksPassword(packet.infHeader.passwordType) && AskPacketPassword(packet) == -1) {
    std::fclose(inf);
    return GiveUp(saved);
  }
  std::string mixPath = WorkFilePath(packet, ".MIX");
  FreeAreaList(packet);
  if (!LoadAreaList(inf, mixPath, &packet.areaList)) {
    ui_console_write("File not there: " + mixPath + "\r\n");
    return GiveUp(saved);
  }
  ShowWelcomeFiles(packet);
  ui_restore_screen(saved);
  ShowPacketInfo(packet, true);
  return true;
}

int ClosePacket(PacketSession& packet, const PacketLeaveHook& leaving) {
  ClosePacketInfo(packet);
  std::string work = FieldPath(gConfig.cfg.workDir);

  std::string packetPath = FieldPath(gConfig.cfg.downloadDir) + packet.packetFile;
  std::string ftiPath = WorkFilePath(packet, ".FTI");
  // A reply packet added to may have come back with its names in lower case.
  bool haveReplies = platform::PathExists(BoardReplyFile(packet, ".UPI"));

  bool keep = true;
  if (haveReplies || packet.pointersWritten) {
    switch (gConfig.cfg.savePointersMode) {
      case kAskPrompt: {
        Attr prompt = Colours().promptColour();
        ui_open_window(10, 0, 12, 38, 0 | ExplodeStyle(), prompt, prompt, kCentreH);
        AddShadow();
        ui_print_centred_row(0, prompt, "Save Message Read/Reply Pointers? ");
        ui_put_char_at(0, 35, 0x4E, 'Y');
        ui_goto(0, 35);
        int answer = ReadYesNoKey();
        ui_close_window();
        if (answer == key::Esc) {
          ShowPacketInfo(packet, true);
          return 0;
        }
        keep = answer != kNoKey;
        break;
      }
      case kAskNever:
        keep = false;
        break;
      default:
        keep = true;
        break;
    }
  }
  if (leaving) {
    LeavingPacket left{
        packet.boardName, packet.packetFile, packetPath, ftiPath, WorkFilePath(packet, ".DAT"),
        &packet.areaList, haveReplies,       &packet};
    leaving(left);
  }
  if (haveReplies || packet.pointersWritten) {
    ScreenImage saved = ui_save_screen();
    if (haveReplies) PackReplies(packet, packet.boardName + ".NEW");
    if (packet.pointersWritten && keep) UpdatePacketTags(packet, packetPath, ftiPath);
    ui_restore_screen(saved);
  }
  EmptyDirectory(work);
  // The board's reply folder goes when nothing waits in it.
  platform::RemoveDirectory(platform::WithoutTrailingSeparator(ReplyDirectory(packet)));
  return 1;
}
