// R on an archived message: a reply written into the reply folder of the
// message's board, as the CLOSED PACKET MENU writes one, from the board's
// local INF copy.
#pragma once

#include <list>
#include <string>

#include "archive/archive_store.h"
#include "packet/packet_state.h"
#include "reader/message_text.h"

// The boards replies go to while the archive is searched: the packet or
// board the menus have in use (whose replies are packed when it is left),
// and the boards opened for a reply from their local INF copies, whose
// replies are packed when the search is left.
struct ArchiveReplyBoards {
  PacketSession* inUse = nullptr;
  std::list<PacketSession> opened;
};

// The local INF copy of a board beside the configuration, in whatever
// letter case it has; "" when there is none (or the name could name no
// such file).
std::string LocalInfOf(const std::string& board);

// Writes a reply to the archived message `m`, shown as `text`, in its area
// of its board: the board in use when it is that one, else the board
// opened from its local INF copy (the first time: a reply packet left for
// it joined, its password asked). Says why not when the board has no local
// INF copy or no longer offers the area.
void ReplyToArchived(ArchiveReplyBoards& boards, const ArchivedMessage& m, const MessageText& text);

// The boards opened for replies left as the CLOSED PACKET MENU is left:
// their replies packed (and archived).
void CloseArchiveReplyBoards(ArchiveReplyBoards& boards);
