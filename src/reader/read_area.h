// Read Mail Packet (the area list and the area chosen from it) and the
// reader's keys over one area.
#pragma once

#include <string>

struct AreaSession;

// The area list of the session's packet and each area chosen from it, read
// in the session, R, E, Ins and Alt-A starting its hooks; the session's
// texts looked for last stay for the next reading.
void ReadMailPacket(AreaSession& session);
// The save file of an area: its echo tag made into a file name.
std::string AreaSaveFileName(const std::string& echoTag);
// Reads the gathered area from the message at `first` of the reading order,
// or (-1) from its start with the title scan when that is on; with
// `escLeaves` Esc leaves the area without the title scan.
void ReadArea(AreaSession& session, int first = -1, bool escLeaves = false);
