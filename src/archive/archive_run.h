// The archive as the program uses it: where it is, opening it with the user
// told of a damaged file, and archiving a packet as it is left.
#pragma once

#include <string>

#include "archive/archive_db.h"
#include "packet/open_packet.h"

// KESTREL.DB beside the configuration file.
std::string ArchivePath();
// "12,000".
std::string GroupedNumber(int64_t n);

// What went wrong, in a line for a box or a terminal; "" for kOk.
std::string ArchiveFailureText(DbStatus status, const std::string& detail);

// Opens the archive; a damaged one moved aside, or a failure, is shown in an
// error box. False when there is no archive to use.
bool OpenArchiveShowing(ArchiveDb* db);

// The hook of the packet's leaving: its messages (and the replies packed
// next) go into the archive under a progress box, when the setting is on.
// A failure is shown; the packet closes as usual whatever happens.
void ArchiveLeavingPacket(const LeavingPacket& packet);
