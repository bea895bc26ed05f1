// "Search Archive": the query line, the hits over the whole screen, and
// each hit's message on the reader's message screen.
#pragma once

#include "archive/archive_query.h"
#include "archive/archive_reply.h"

struct PacketSession;

// The MAIN MENU's and both packet menus' item: asks for a query until Esc,
// shows its hits and the messages chosen from them. `inUse` is the packet or
// board the menus have open, if any, where replies to its messages go.
void SearchArchiveItem(PacketSession* inUse = nullptr);

// The list of the query's hits over every row of the screen, newest
// first, a hit on two rows (date, board, area, sender, subject; the snippet
// with the words found marked); Enter shows the hit's message. Returns when
// the list is left with Esc.
void ShowArchiveHits(const ArchiveDb& db, const ArchiveQuery& query, const std::string& text,
                     ArchiveReplyBoards& boards);

// The message on the reader's message screen: the scroll keys, Alt-S and
// Alt-P as in the reader, R a reply in its board (ReplyToArchived), Esc
// back.
void ViewArchivedMessage(const ArchiveEntry& entry, ArchiveReplyBoards& boards);
