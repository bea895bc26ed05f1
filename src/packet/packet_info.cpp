#include <string>

#include "config/reader_config.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "ui/ui.h"

namespace {

// Names from the INF may be longer than the bar holds from column 15: they
// stop before its right corner.
std::string InsideBar(std::string name) {
  if (name.size() > 78 - 15) name.resize(78 - 15);
  return name;
}

}  // namespace

void ShowPacketInfo(PacketSession& packet, bool showFileName) {
  ClosePacketInfo(packet);
  int lines = ScreenLines();
  packet.infoWindow = ui_open_window(lines - 4, 1, lines - 2, 78, 5, Colours().frameColour(), 0x33);
  ui_window_anchor(packet.infoWindow, kAnchorMove);
  ui_draw_box_abs(lines - 4, 1, lines - 2, 78, 0, Colours().infoBarColour());
  ui_print_abs(lines - 4, 26, 0x03, " Current Packet: ");
  std::string name = showFileName ? packet.packetFile : packet.boardName;
  // A long name stops a blank short of the bar's right corner.
  if (name.size() > 78 - 43 - 1) name.resize(78 - 43 - 1);
  name += " ";
  ui_print_abs(lines - 4, 43, 0x0A, name.c_str());
  ui_print_abs(lines - 3, 3, 0x03, "Board Name: ");
  ui_print_abs(lines - 3, 15, 0x0A, InsideBar(packet.infHeader.systemName.str()).c_str());
  ui_print_abs(lines - 2, 3, 0x03, "SysOp Name: ");
  ui_print_abs(lines - 2, 15, 0x0A, InsideBar(packet.infHeader.sysopName.str()).c_str());
}

void ClosePacketInfo(PacketSession& packet) {
  if (packet.infoWindow) ui_close_window(packet.infoWindow);
  packet.infoWindow = 0;
}
