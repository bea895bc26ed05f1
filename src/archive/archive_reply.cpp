#include "archive/archive_reply.h"

#include <vector>

#include "archive/archive_run.h"
#include "packet/closed_packet.h"
#include "packet/open_packet.h"
#include "packet/packet_formats.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reply/any_area_entry.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

// The session of the board, opened as the CLOSED PACKET MENU opens one;
// nullptr when it cannot be (the user has been told why).
PacketSession* BoardSession(ArchiveReplyBoards& boards, const std::string& board,
                            const std::string& infPath) {
  if (boards.inUse && EqualsNoCase(boards.inUse->boardName, board)) return boards.inUse;
  for (PacketSession& opened : boards.opened) {
    if (EqualsNoCase(opened.boardName, board)) return &opened;
  }
  if (!WorkDirectoryUsable()) return nullptr;
  PacketSession session;
  session.infPath = infPath;
  session.boardName = UpperCased(board);
  if (!ReadyLocalBoard(session)) return nullptr;
  FindEditor(session);
  boards.opened.push_back(std::move(session));
  return &boards.opened.back();
}

}  // namespace

std::string LocalInfOf(const std::string& board) {
  // The board's name makes a file name beside the configuration, nothing
  // else: a path could lead anywhere.
  if (board.empty() || board.find_first_of("/\\") != std::string::npos || board[0] == '.')
    return {};
  return platform::ResolveCase(UpperCased(board) + ".INF");
}

void ReplyToArchived(ArchiveReplyBoards& boards, const ArchivedMessage& m,
                     const MessageText& text) {
  const std::string infPath = LocalInfOf(m.board);
  if (infPath.empty() && !(boards.inUse && EqualsNoCase(boards.inUse->boardName, m.board))) {
    const std::string message =
        "No " + UpperCased(m.board) + ".INF here: open a packet of that board once to reply.";
    ShowError(message.c_str());
    return;
  }
  PacketSession* session = BoardSession(boards, m.board, infPath);
  if (!session) return;
  std::vector<InfArea> records;
  if (!ReadBoardAreas(*session, &records)) {
    ShowError("INF file missing");
    return;
  }
  // The area by its number; a reply or netmail kept without one by its tag.
  const InfArea* found = nullptr;
  for (const InfArea& r : records) {
    if (!m.area.empty() ? FieldText(r.areaNumber) == m.area
                        : EqualsNoCase(FieldText(r.echoTag), m.tag)) {
      found = &r;
      break;
    }
  }
  if (!found) {
    const std::string message = UpperCased(m.board) + " no longer offers the area " +
                                (m.area.empty() ? m.tag : m.area) + ".";
    ShowError(message.c_str());
    return;
  }
  ScreenImage screen = ui_save_screen();
  WriteInArea(*session, AreaOfRecord(*found), &text);
  ui_restore_screen(screen);
}

void CloseArchiveReplyBoards(ArchiveReplyBoards& boards) {
  for (PacketSession& board : boards.opened) CloseLocalBoard(board, ArchiveLeavingPacket);
  boards.opened.clear();
}
