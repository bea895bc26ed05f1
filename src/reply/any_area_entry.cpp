/*
 * Lets the user pick one of the areas in the packet's control file and write a new message there.
 * EnterMailInAnyArea reads the records with ReadBoardAreas, runs the paged list over them,
 * converts the chosen record with AreaOfRecord and passes it to WriteInArea, which parts netmail
 * from other mail. The area windows stay open beneath the writing and are closed afterwards.
 */
#include "reply/any_area_entry.h"

#include <cstdio>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/area_list.h"
#include "packet/packet_state.h"
#include "reply/compose_reply.h"
#include "reply/netmail_entry.h"
#include "services/boxes.h"
#include "services/pick_list.h"
#include "ui/ui.h"

namespace {

// The area chosen, or -1 after Esc.
int ChooseAnyArea(const std::vector<InfArea>& areas) {
  const int count = static_cast<int>(areas.size());
  int page = AreaPageSize();
  if (count == 0 || page <= 0) return -1;
  int top = 0, selection = 0;
  PickResult picked;
  for (;;) {
    page = AreaPageSize();
    RealignPage(page, &top, &selection);
    PickArgs args = AreaPagePickArgs(top, count, selection);
    for (int i = top; i < top + page && i < count; ++i) args.items.push_back(AnyAreaLine(areas[i]));
    picked = PickList(args);
    if (!TurnPage(picked, page, count, &top, &selection)) break;
  }
  if (picked.exit != PickExit::kChosen) return -1;
  // The list numbers rows within the page, so the page's first index is added: row 3 of a page
  // from 20 is area 23. This needs TurnPage to leave the picked row in `selection`.
  return top + selection;
}

}  // namespace

bool ReadBoardAreas(PacketSession& packet, std::vector<InfArea>* areas) {
  std::FILE* inf = std::fopen(packet.infPath.c_str(), "rb");
  if (!inf) return false;
  uint8_t header[kInfHeaderSize];
  bool whole = std::fread(header, 1, sizeof header, inf) == sizeof header;
  // A header cut short leaves the session's old header alone and reads no areas.
  if (whole) {
    DecodeInfHeader(header, &packet.infHeader);
    uint8_t bytes[kInfAreaSize];
    // Records are appended and the limit counts what the vector already holds, so callers pass an
    // empty one.
    while (areas->size() < kMaxInfAreas &&
           std::fread(bytes, 1, sizeof bytes, inf) == sizeof bytes) {
      InfArea a;
      DecodeInfArea(bytes, &a);
      areas->push_back(a);
    }
  }
  std::fclose(inf);
  return whole;
}

AreaNode AreaOfRecord(const InfArea& a) {
  AreaNode area;
  area.echoTag = FieldText(a.echoTag);
  area.title = FieldText(a.title);
  area.areaFlags = a.areaFlags;
  area.networkType = a.networkType;
  area.areaNumber = FieldText(a.areaNumber);
  return area;
}

bool WriteInArea(PacketSession& packet, const AreaNode& area, const MessageText* answering) {
  if (area.areaFlags & areaNetmail) {
    EnterNetmail(packet, area, answering);
    // False even after a netmail was written; callers cannot take it as a failure.
    return false;
  }
  return ComposeReply(packet, area, answering);
}

std::string AnyAreaLine(const InfArea& a) {
  // Netmail is tested first, so an area with both flags is listed as NetMail.
  const char* type = (a.areaFlags & areaNetmail) ? "NetMail"
                     : (a.areaFlags & areaEcho)  ? "Echo"
                                                 : "Local";
  std::string number = FieldText(a.areaNumber);
  std::string title = FieldText(a.title);
  char line[96];
  // The '*' takes the last column of the type field: 7 + 1 + 1 columns here against 8 + 1 below,
  // so titles start in column 17 either way.
  if (a.areaFlags & areaDownload) {
    std::snprintf(line, sizeof line, "%5s   %-7s *%-45s", number.c_str(), type, title.c_str());
  } else {
    std::snprintf(line, sizeof line, "%5s   %-8s %-45s", number.c_str(), type, title.c_str());
  }
  return line;
}

void EnterMailInAnyArea(PacketSession& packet) {
  std::vector<InfArea> areas;
  if (!ReadBoardAreas(packet, &areas)) {
    ShowError("INF file missing");
    return;
  }
  if (areas.empty()) {
    std::string message = "There are no areas for " + packet.boardName + ".";
    ShowError(message.c_str());
    return;
  }
  AreaScreen screen =
      OpenAreaScreen(14, " Enter Mail", " Area  Base     Area", "Number Type     Name ");
  int chosen = ChooseAnyArea(areas);
  // The converted area is a temporary that lives until this statement ends. That is long enough
  // for ComposeReply, which keeps a pointer to it while the user writes.
  if (chosen >= 0) WriteInArea(packet, AreaOfRecord(areas[chosen]), nullptr);
  for (WindowHandle w : {screen.list, screen.title, screen.background})
    if (w) ui_close_window(w);
}
