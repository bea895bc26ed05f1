/*
 * Shows the packet's area list and, for each area chosen, gathers its messages, reads them over a
 * saved screen and comes back to the list. The area to read next comes from one of three places:
 * the list, the find through the packet, or Tab inside the reader, which leaves its target in the
 * session. The last two skip the list.
 */
#include "config/reader_config.h"
#include "packet/area_list.h"
#include "packet/packet_state.h"
#include "reader/gather.h"
#include "reader/packet_find.h"
#include "reader/read_area.h"
#include "reader/reader_state.h"
#include "services/boxes.h"
#include "services/clock.h"

// The tag is cut to eight bytes before its blanks are trimmed, so leading blanks cost letters: "
// NET MAIL" gives "NET_MA.TXT". A blank tag gives ".TXT".
std::string AreaSaveFileName(const std::string& echoTag) {
  std::string name = echoTag.substr(0, 8);
  size_t first = name.find_first_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  for (char& c : name) {
    if (c == ' ' || c == '/') c = '_';
  }
  return name + ".TXT";
}

namespace {

void ShowNoMessages() {
  ShowTimedBox(29, 0 | ExplodeStyle(), Colours().promptColour(), " No messages in this area.", 56);
}

}  // namespace

void ReadMailPacket(AreaSession& session) {
  PacketSession& packet = *session.packet;
  ShowAreaListScreen(packet);
  // The area Tab went on to, read from its first unread message.
  int unreadArea = -1;
  for (;;) {
    if (unreadArea < 0) {
      const int chosen = ChooseArea(packet);
      if (chosen == kFindInAreas) {
        unreadArea = FindInPacket(session);
        continue;
      }
      if (chosen < 0) break;
    }
    if (!packet.currentArea) break;
    const bool onToUnread = unreadArea >= 0;
    if (onToUnread) packet.currentArea = &packet.areaList[static_cast<size_t>(unreadArea)];
    // Cleared before the checks below, so that an area without messages leads back to the list
    // instead of being tried again.
    unreadArea = -1;
    const AreaNode& area = *packet.currentArea;
    session.area = packet.currentArea;
    if (gConfig.option(optAreaSaveFile)) gConfig.saveFileName = AreaSaveFileName(area.echoTag);
    if (area.totalMessages == 0) {
      ShowNoMessages();
      continue;
    }
    int gathered =
        gConfig.option(optSortBySubject) ? GatherSorted(session) : GatherMessages(session);
    if (gathered < 0) {
      // The area list screen's background, title and list windows.
      for (int i = 0; i < 3; ++i) ui_close_window();
      return;
    }
    // Headers the index promised but the file does not hold.
    if (session.messages.empty()) {
      ShowNoMessages();
      continue;
    }
    ScreenImage saved = ui_save_screen();
    SetClockColour(MessageClockColour());
    ReadArea(session, onToUnread ? FirstUnreadFrom(session, 0) : -1);
    unreadArea = session.unreadArea;
    SetClockColour(kFrameClockColour);
    ui_restore_screen(saved);
  }
  ui_close_window();
}
