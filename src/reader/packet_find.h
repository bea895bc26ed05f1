// '/' in the area list: a text found in every area of the packet, the hits
// listed over the whole screen, and a hit read in the reader at its match.
#pragma once

struct AreaSession;

// Returns the area Tab went on to from a message read from the list (the
// list is then left, for the area to be read from its first unread
// message, as from the area list), or -1.
int FindInPacket(AreaSession& session);
