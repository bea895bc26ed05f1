#include "config/reader_config.h"
#include "packet/area_list.h"
#include "packet/packet_state.h"
#include "reader/gather.h"
#include "reader/read_area.h"
#include "reader/reader_state.h"
#include "services/boxes.h"
#include "services/clock.h"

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

void ReadMailPacket() {
  ShowAreaListScreen();
  while (ChooseArea() >= 0 && gPacket.currentArea) {
    const AreaNode& area = *gPacket.currentArea;
    if (gConfig.option(optAreaSaveFile)) gConfig.saveFileName = AreaSaveFileName(area.echoTag);
    if (area.totalMessages == 0) {
      ShowNoMessages();
      continue;
    }
    int gathered = gConfig.option(optSortBySubject) ? GatherSorted() : GatherMessages();
    if (gathered < 0) {
      // The area list screen's background, title and list windows.
      for (int i = 0; i < 3; ++i) ui_close_window();
      return;
    }
    // Headers the index promised but the file does not hold.
    if (gReader.messages.empty()) {
      ShowNoMessages();
      continue;
    }
    ScreenImage saved = ui_save_screen();
    SetClockColour(MessageClockColour());
    ReadArea();
    SetClockColour(kFrameClockColour);
    ui_restore_screen(saved);
  }
  ui_close_window();
}
