/*
 * Readies a board for replies from its local INF when no mail packet is open, and packs the
 * replies at the end. OpenLocalBoard checks the work directory, has ChooseBoard set infPath and
 * boardName, and lets ReadyLocalBoard load what those two name. CloseLocalBoard relies on the same
 * boardName and closes the information bar, so it belongs after an opening that returned true.
 */
#include "packet/closed_packet.h"

#include <algorithm>

#include "config/reader_config.h"
#include "packet/archives.h"
#include "packet/local_inf.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/pick_list.h"
#include "ui/ui.h"

namespace {

void BoardListOpen() {
  AddShadow();
  ui_window_title(" Select BBS ", kTitleCentre, 0x1E);
}

// The board names' list, a page at a time; the index chosen, or -1.
int PickBoard(const std::vector<std::string>& names) {
  const int count = static_cast<int>(names.size());
  WindowHandle w = ui_open_window(13, 0, 21, 23, 1 | ExplodeStyle(), 0x1B, 0x1B, kCentreH);
  // A window that cannot be opened counts as a cancelled choice.
  if (!w) return -1;
  BoardListOpen();
  int first = 0, row = 0;
  PickResult picked;
  for (;;) {
    PickArgs args;
    args.top = 13;
    args.left = 30;
    args.bottom = 21;
    args.right = 51;
    // The last page may be short: with 10 boards, first = 7 takes names 7 to 9.
    args.items.assign(names.begin() + first,
                      names.begin() + std::min(first + kBoardsPerPage, count));
    args.initial = row;
    args.hasPrevious = first > 0;
    args.hasNext = first + kBoardsPerPage < count;
    picked = PickList(args);
    if (!TurnPage(picked, kBoardsPerPage, count, &first, &row)) break;
  }
  ui_close_window(w);
  if (picked.exit == PickExit::kEsc) return -1;
  return std::clamp(first + row, 0, count - 1);
}

}  // namespace

std::vector<std::string> FindLocalInfFiles() {
  std::vector<std::string> names;
  for (const auto& e : platform::SearchDirectory("*.INF")) {
    if (static_cast<int>(names.size()) >= kBoardsShown) break;
    // ".INF" alone names no board.
    if (e.name.size() > 4) names.push_back(e.name);
  }
  return names;
}

BoardChoice ChooseBoard(PacketSession& packet) {
  std::vector<std::string> names = FindLocalInfFiles();
  if (names.empty()) return BoardChoice::kNoBoards;
  int chosen = names.size() == 1 ? 0 : PickBoard(names);
  if (chosen < 0) return BoardChoice::kCancelled;
  const std::string& name = names[chosen];
  // Kept as found on disk, because ReadLocalInfHeader opens it without resolving letter case:
  // "myboard.inf" stays so while boardName becomes "MYBOARD".
  packet.infPath = name;
  // Board files get the upper-case names a door writes, as when a packet
  // is opened.
  packet.boardName = UpperCased(name.substr(0, name.size() - 4));
  return BoardChoice::kChosen;
}

bool ReadyLocalBoard(PacketSession& packet) {
  ScreenImage saved = ui_save_screen();
  // Settled before any new reply is written, as CloseLocalBoard packs under the same .NEW name.
  if (!TakeLeftoverReplies(packet, saved)) return false;
  // An archiver may have written over the screen.
  ui_restore_screen(saved);
  if (!ReadLocalInfHeader(packet, packet.infPath)) {
    ShowError("Problem accessing *.INF file.");
    return false;
  }
  // The password box comes up only when the header just loaded asks for one; -1 from it refuses
  // the board.
  return !ReaderAsksPassword(packet.infHeader.passwordType) || AskPacketPassword(packet) != -1;
}

bool OpenLocalBoard(PacketSession& packet) {
  if (!WorkDirectoryUsable()) return false;
  switch (ChooseBoard(packet)) {
    case BoardChoice::kNoBoards:
      ShowError("There are no .INF files to work with.");
      return false;
    case BoardChoice::kCancelled:
      return false;
    case BoardChoice::kChosen:
      break;
  }
  if (!ReadyLocalBoard(packet)) return false;
  ShowPacketInfo(packet, false);
  FindEditor(packet);
  return true;
}

void CloseLocalBoard(PacketSession& packet, const PacketLeaveHook& leaving) {
  // A reply packet added to may have come back with its names in lower case.
  if (platform::PathExists(BoardReplyFile(packet, ".UPI"))) {
    if (leaving) {
      LeavingPacket left;
      left.boardName = packet.boardName;
      left.areas = &packet.areaList;
      // Set ahead of the packing, which runs after the hook returns, so it does not tell a hook
      // that the archive was written. The packet's file name and paths keep their defaults, there
      // being no mail packet.
      left.repliesPacked = true;
      left.session = &packet;
      leaving(left);
    }
    ScreenImage screen = ui_save_screen();
    PackReplies(packet, packet.boardName + ".NEW");
    ui_restore_screen(screen);
  }
  ClosePacketInfo(packet);
}
