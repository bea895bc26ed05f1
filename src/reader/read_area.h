// Read Mail Packet (the area list and the area chosen from it) and the
// reader's keys over one area.
#pragma once

#include <string>

void ReadMailPacket();
// The save file of an area: its echo tag made into a file name.
std::string AreaSaveFileName(const std::string& echoTag);
void ReadArea();
