/*
 * Shows the INF's areas fifteen to a page, lets the user toggle which are to be downloaded, then
 * offers to write the choices to the pending configuration. LoadAreaChoices fills
 * offline.areaChoices and keeps the INF open; each page's text is read through it, while the
 * toggles live in areaChoices. Saving reads the INF again for the tags, so ReleaseAreaChoices has
 * to come after the question.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "offline/offline_config.h"
#include "offline/offline_item_editors.h"
#include "packet/packet_state.h"
#include "platform/text_format.h"
#include "services/boxes.h"
#include "services/pick_list.h"
#include "ui/ui.h"

namespace {

constexpr int kPageSize = 15;
constexpr const char* kHelpLine = "[Space] to toggle area,  [ESC] or [Enter] to quit.";

void PrintHelpLine() {
  ui_print_at(15, 11, 0x1E, kHelpLine);
}

// The page's lines, read again from the INF.
std::vector<std::string> PageLines(OfflineState& offline, int first, int count) {
  std::vector<std::string> lines;
  for (int i = first; i < first + count; ++i) {
    InfArea area;
    // A record that cannot be read gives a blank line, so lines and choices keep the same indexes.
    if (!ReadAreaChoice(offline, offline.areaChoices[i], &area)) area = InfArea{};
    lines.push_back(platform::FormatText(" %-15s   %-50s",
                                         FieldText(area.echoTag).substr(0, 15).c_str(),
                                         FieldText(area.title).c_str()));
  }
  return lines;
}

}  // namespace

void EditAreas(OfflineState& offline, const PacketSession& packet) {
  ui_open_window(0, 0, 2, 20, 0, 0x1B, 0x1B, kCentreBoth);
  ui_print_centred_row(0, 0x1B, "Gathering Data");
  ui_flush();  // no key is awaited before the work
  bool loaded = LoadAreaChoices(offline, packet);
  ui_close_window();
  if (!loaded) return;

  WindowHandle list = ui_open_window(2, 0, 19, 75, 1, 0x1B, 0x1B, kCentreH);
  ui_window_title(" Toggle Areas to Download ", kTitleLeft, 0x1E);
  PrintHelpLine();
  std::vector<AreaChoice>& choices = offline.areaChoices;
  const int total = static_cast<int>(choices.size());
  int first = 0, line = 0;
  for (;;) {
    // The last page may be short: with 40 areas and first at 30, count is 10 and hasNext is false,
    // as 45 is not below 40.
    const int count = std::min(kPageSize, total - first);
    PickArgs args;
    args.top = 2;
    args.left = 4;
    args.bottom = 19;
    args.right = 77;
    args.items = PageLines(offline, first, count);
    args.initial = line;
    args.hasPrevious = first > 0;
    args.hasNext = first + kPageSize < total;
    std::vector<uint8_t> tags;
    for (int i = 0; i < count; ++i) tags.push_back(choices[first + i].selected ? 1 : 0);
    args.tags = tags.data();
    PickResult result = PickList(args);
    // Copied back before TurnPage can move first, or the toggles would land on another page's
    // areas.
    for (int i = 0; i < count; ++i) choices[first + i].selected = tags[i] != 0;
    PrintHelpLine();
    if (!TurnPage(result, kPageSize, total, &first, &line)) break;
  }
  std::string question = "Upload area configuration to " + packet.boardName + "? ";
  if (AskYesNo(question.c_str())) WritePdqWithAreas(offline, packet);
  ui_close_window(list);
  ReleaseAreaChoices(offline);
}
