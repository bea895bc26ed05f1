// Mail packets made from a small text description, for the packet tool,
// the demo, tests and benchmarks.
//
//   board DEMO                      base name of every file (default DEMO)
//   packet DEMO.MO1                 archive name (default BOARD.<today>1)
//   archiver zip|arj|arc|lzh        (default zip)
//   user "Name"   alias "Name"   sysop "Name"   system "Board name"
//   address 1:234/5.6
//   netmail 0x1E92                  the netmail attributes the door allows
//   password secret [type=2]        stored scrambled; type 2 or 3 asks
//   keyword "TEXT"   filter "TEXT"  one slot each, up to 10 of each
//   macro "TEXT"                    up to 3 bundling command macros
//   doorflags 0x0B                  the door options the user may change
//   requests N                      most file requests a reply packet holds
//   credit N   debit N              the netmail credit and debits
//   welcome NAME                    the lines up to "." are its content
//   area 1 ECHOTAG "Title" [flags=0x28] [network=0]
//   msg from="A" to="B" subj="S" [date="..."] [num=N] [reply=N]
//       [replyat=N] [attr=0x0] [orig=1:2/3] [ends=lf]
//                                   the lines up to "." are its text, each
//                                   ended by CR (or LF with ends=lf)
//   bulk count=N [from=..] [to=..] [subj=..] [text=".."]
//                                   N generated messages in the last area
//
// Messages belong to the last area declared. Quoted values may hold \xHH,
// \e (escape), \" and \\. A text line of a single "." ends a text; ".."
// stands for a line holding one dot. Areas without messages get no MIX
// record, as a door would write it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "packet/fti_format.h"
#include "packet/packet_formats.h"

struct BuiltMessage {
  FtiRecord header;
  std::string text;  // CR line ends
};

struct BuiltArea {
  InfArea inf;
  std::vector<BuiltMessage> messages;
};

struct PacketDescription {
  std::string board = "DEMO";
  std::string packetName;  // empty: DefaultPacketName(board)
  std::string archiver = "zip";
  InfHeader header;
  std::vector<std::pair<std::string, std::string>> welcomeFiles;  // name, content
  std::vector<BuiltArea> areas;
};

// "BOARD.<today's day letters><n>".
std::string DefaultPacketName(const std::string& board, int n = 1);

bool ParsePacketDescription(const std::string& text, PacketDescription* out, std::string* error);
// The INF alone: its header and an area record for each area, as a board's
// local copy beside the configuration holds it.
std::string InfFileBytes(const PacketDescription& d);
// Writes BOARD.INF, .MIX, .FTI, .DAT and the welcome files into dir
// (ending in '/'); the names of the files written go to *files.
bool WritePacketFiles(const PacketDescription& d, const std::string& dir,
                      std::vector<std::string>* files, std::string* error);
// Packs the files into outPath with the description's archiver (the real
// programs; LZH archives with the reader's own packer code).
bool PackPacketFiles(const std::string& archiver, const std::vector<std::string>& files,
                     const std::string& outPath, std::string* error);
// Both steps, in a temporary directory beside outPath.
bool BuildPacket(const PacketDescription& d, const std::string& outPath, std::string* error);
