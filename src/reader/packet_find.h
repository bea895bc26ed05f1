// '/' in the area list: a text found in every area of the packet, the hits
// listed over the whole screen, and a hit read in the reader at its match.
#pragma once

struct PacketSession;

void FindInPacket(PacketSession& packet);
