// Reply packets as a board would receive them, for tests: the reply index
// and its texts, the netmail index and its texts, written with the
// reader's own record encoders and packed with the real archivers.
#pragma once

#include <string>
#include <vector>

#include "packet/reply_records.h"

struct BuiltReply {
  UpiRecord record;  // fileName names the text
  std::string text;  // as stored: PC character set, CR LF
};

struct BuiltNetmail {
  NetRecord record;
  std::string text;
};

struct ReplyPacketDescription {
  std::string board = "DEMO";
  std::vector<BuiltReply> replies;
  std::vector<BuiltNetmail> netmails;  // no NET file when empty
};

// BOARD.UPI (always), BOARD.NET (with netmail) and the texts into dir
// (ending in '/'); the names of the files written go to *files.
bool WriteReplyFiles(const ReplyPacketDescription& d, const std::string& dir,
                     std::vector<std::string>* files, std::string* error);
// Both steps and the packing into outPath with the archiver (zip, arj, arc,
// lzh), in a temporary directory beside outPath.
bool BuildReplyPacket(const ReplyPacketDescription& d, const std::string& archiver,
                      const std::string& outPath, std::string* error);
