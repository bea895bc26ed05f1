// "Enter New Mail in Any Area": every area the board offers, as its packet
// control file lists them, and one new message written in the area chosen.
#pragma once

#include <string>
#include <vector>

#include "packet/packet_formats.h"

// The list line of an area: its number, its type (NetMail, Echo or Local)
// and its title, with '*' before the title of an area the door sends.
std::string AnyAreaLine(const InfArea& area);

struct AreaNode;
struct MessageText;
struct PacketSession;

// The area records of the board's packet control file (packet.infPath), its
// header read into the session anew; false when the file cannot be read.
// A truncated last record is left out.
bool ReadBoardAreas(PacketSession& packet, std::vector<InfArea>* areas);
// An area of the control file as the writers take it.
AreaNode AreaOfRecord(const InfArea& record);
// One message written in an area: a netmail in a netmail area, otherwise
// through ComposeReply; `answering` the message replied to, or none. True
// when a reply (no netmail) was saved.
bool WriteInArea(PacketSession& packet, const AreaNode& area, const MessageText* answering);

// Lists the areas of the board's packet control file (packet.infPath) and
// writes one new message, or netmail, in the area chosen.
void EnterMailInAnyArea(PacketSession& packet);
