/*
 * Draws the area list and pages through it until an area is chosen, the list is left or a search
 * is asked for. ShowAreaListScreen comes first: it stores the title and list windows in the
 * session, where ChooseArea finds them to close on leaving. The page top, the row and the chosen
 * area live in the session too, so the position outlasts a call. ChooseArea builds its pages from
 * the same size and frame functions that other area lists can use.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/area_list.h"
#include "packet/packet_state.h"
#include "services/boxes.h"
#include "services/pick_list.h"
#include "ui/ui.h"

namespace {

constexpr int kSlashKey = 0x352F;

// A handle of 0 means no window, so a second call does nothing.
void CloseListWindows(PacketSession& packet) {
  if (packet.areaListWindow) ui_close_window(packet.areaListWindow);
  if (packet.areaTitleWindow) ui_close_window(packet.areaTitleWindow);
  packet.areaListWindow = packet.areaTitleWindow = 0;
}

std::vector<std::string> PageRows(const PacketSession& packet, int top) {
  std::vector<std::string> rows;
  const auto& areas = packet.areaList;
  for (int i = top; i < top + AreaPageSize() && i < static_cast<int>(areas.size()); ++i) {
    const AreaNode& a = areas[i];
    char row[96];
    // The widths add up to 71 columns; a title over 48 characters is not cut by the format, only
    // by the buffer.
    std::snprintf(row, sizeof row, "%5s %5u  %5u     %-48s", a.areaNumber.c_str(),
                  static_cast<unsigned>(a.totalMessages), static_cast<unsigned>(a.personalMessages),
                  a.title.c_str());
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

AreaScreen OpenAreaScreen(int titleCols, const char* title, const char* heading1,
                          const char* heading2) {
  int lines = ScreenLines();
  AreaScreen screen;
  ui_fill_char(0xB0);
  screen.background = ui_open_window(1, 1, lines - 6, 78, 5, Colours().frameColour(), 0x3B);
  ui_window_anchor(screen.background, kAnchorBottom);
  ui_fill_char(' ');
  screen.title = ui_open_window(2, 0, 4, titleCols - 1, 0, 0x1B, 0x1A, kCentreH);
  AddShadow();
  ui_print_centred_row(0, 0x1A, title);
  screen.list = ui_open_window(7, 2, lines - 6, 77, 1, 0x1B, 0x1B);
  ui_window_anchor(screen.list, kAnchorBottom);
  ui_print_abs(8, 5, 0x1E, heading1);
  ui_print_abs(9, 5, 0x1E, heading2);
  return screen;
}

PickArgs AreaPagePickArgs(int top, int count, int selection) {
  PickArgs args;
  // Top and bottom are the rows just outside the items: on 25 lines, 9 and 19 leave rows 10 to 18,
  // the 9 areas of AreaPageSize.
  args.top = 9;
  args.left = 2;
  args.bottom = ScreenLines() - 6;
  args.right = 77;
  args.initial = selection;
  args.hasPrevious = top > 0;
  args.hasNext = top + AreaPageSize() < count;
  args.followsResize = true;
  return args;
}

int AreaPageSize() {
  // Zero or less on a screen of 16 lines or fewer, which ChooseArea checks before it pages.
  return ScreenLines() - 16;
}

void ShowAreaListScreen(PacketSession& packet) {
  AreaScreen screen = OpenAreaScreen(23, " Choose Area to Read", "Area   Total Total    Area",
                                     "Number Msgs  Personal Name ");
  packet.areaTitleWindow = screen.title;
  packet.areaListWindow = screen.list;
}

int ChooseArea(PacketSession& packet) {
  const int count = static_cast<int>(packet.areaList.size());
  int page = AreaPageSize();
  if (count == 0 || page <= 0) {
    CloseListWindows(packet);
    return -1;
  }
  // The kept top counts only while an area is chosen; FreeAreaList clears that pointer with the
  // list.
  int top = packet.currentArea ? packet.areaListTop : 0;
  if (top < 0 || top >= count) top = 0;
  PickResult picked;
  for (;;) {
    // Taken anew on each turn, as the screen may have been resized while the list was up.
    page = AreaPageSize();
    RealignPage(page, &top, &packet.areaListSelection);
    PickArgs args = AreaPagePickArgs(top, count, packet.areaListSelection);
    args.items = PageRows(packet, top);
    args.qLeaves = true;
    args.extraKey = kSlashKey;
    picked = PickList(args);
    if (picked.exit == PickExit::kExtraKey) {
      packet.areaListTop = top;
      packet.areaListSelection = picked.selected;
      return kFindInAreas;
    }
    if (!TurnPage(picked, page, count, &top, &packet.areaListSelection)) break;
  }
  packet.areaListTop = top;
  if (picked.exit == PickExit::kEsc) {
    CloseListWindows(packet);
    return -1;
  }
  int index = top + packet.areaListSelection;
  // A row past a short last page falls on the last area: top 18 and row 5 of 20 areas give 23, cut
  // to 19.
  if (index < 0 || index >= count) index = std::min(std::max(index, 0), count - 1);
  // Points into the vector, so it holds only as long as areaList is not rebuilt.
  packet.currentArea = &packet.areaList[index];
  return index;
}
