// The area list of the packet in use, built from its INF and MIX, and the
// screens that list a board's areas.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "services/pick_list.h"
#include "ui/ui.h"

struct AreaNode;
struct PacketSession;

// Area list from the INF (open, positioned after the header) and the MIX;
// false when the MIX cannot be opened. Closes the INF.
// The list goes to *areas, which starts empty.
bool LoadAreaList(std::FILE* inf, const std::string& mixPath, std::vector<AreaNode>* areas);
void FreeAreaList(PacketSession& packet);

void ShowAreaListScreen(PacketSession& packet);
// The area chosen from the list (its index, packet.currentArea set), -1
// when the list was left, or kFindInAreas when '/' asked for a text to find
// in every area (the list stays on screen).
constexpr int kFindInAreas = -2;
int ChooseArea(PacketSession& packet);
// The screen every list of a board's areas stands on: the shaded
// background, a title box `titleCols` wide centred across rows 2 to 4, and
// the list window with its two heading rows.
struct AreaScreen {
  WindowHandle background = 0, title = 0, list = 0;
};
AreaScreen OpenAreaScreen(int titleCols, const char* title, const char* heading1,
                          const char* heading2);
// Areas on a page of that list (screen lines - 16), and the pick list's
// frame for the page starting at `top` of `count`.
int AreaPageSize();
PickArgs AreaPagePickArgs(int top, int count, int selection);
