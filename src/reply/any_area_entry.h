// "Enter New Mail in Any Area": every area the board offers, as its packet
// control file lists them, and one new message written in the area chosen.
#pragma once

#include <string>

#include "packet/packet_formats.h"

// The list line of an area: its number, its type (NetMail, Echo or Local)
// and its title, with '*' before the title of an area the door sends.
std::string AnyAreaLine(const InfArea& area);

struct PacketSession;

// Lists the areas of the board's packet control file (packet.infPath) and
// writes one new message, or netmail, in the area chosen.
void EnterMailInAnyArea(PacketSession& packet);
