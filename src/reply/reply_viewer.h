// A saved reply shown on the message screen, read from the reply folder.
#pragma once

#include <string>

#include "packet/fti_format.h"
#include "reply/reply_index.h"

// The header the message screen shows for a saved reply: the record's
// names and subject, the date it was saved, number 1 "of" 1 + the later
// records of the same area; a netmail's destination where a message shows
// its sender's address.
FtiRecord ReplyHeaderOf(const UpiRecord& r);
FtiRecord ReplyHeaderOf(const NetRecord& r);

// Shows the reply of the board whose text is `fileName` until Esc. The
// reader's state is as it was afterwards.
void ViewReply(const PacketSession& packet, const std::string& fileName, ReplyKind kind);
