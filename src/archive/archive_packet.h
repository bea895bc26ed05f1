// Reading a packet being left into the archive: every header of every area
// of its FTI file with its text from the DAT file, and the board's replies
// and netmails about to be packed, in one transaction.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "archive/archive_db.h"
#include "packet/open_packet.h"

// Called now and then with the messages done and the messages in all.
using ArchiveProgress = std::function<void(int64_t done, int64_t total)>;

struct PacketArchiving {
  DbStatus status = DbStatus::kOk;  // of the transaction
  int64_t added = 0, updated = 0;
  int64_t unreadable = 0;  // headers or texts the packet's files did not hold
};

// The messages of the packet and, when they are packed next, the board's
// replies (from the reply folder of the packet state).
PacketArchiving ArchiveLeavingPacketFiles(const ArchiveDb& db, const LeavingPacket& packet,
                                          const ArchiveProgress& progress);

// Messages of a packet that is no longer open (kstrl --archive): its files
// unpacked in `directory`, its area list read from them.
PacketArchiving ArchiveUnpackedPacket(const ArchiveDb& db, const std::string& directory,
                                      const std::string& boardName, const std::string& packetFile,
                                      const std::string& packetPath,
                                      const ArchiveProgress& progress);
