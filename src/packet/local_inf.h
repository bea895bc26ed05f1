// The board's local copy of its INF file beside the configuration file.
#pragma once

#include <string>

struct PacketSession;

// Refreshes the board's copy from the work directory's INF when that one
// is newer, with the session's archive type in it, and loads its header.
void UpdateLocalInf(PacketSession& packet);
bool ReadLocalInfHeader(PacketSession& packet, const std::string& path);
