/*
 * Runs the offline configuration menu: loads the working copy, draws the board's information, and
 * lets the user move along a bar whose items open small editors. As the bar moves, ShowItemWindow
 * swaps the window of values, with offline.itemWindow holding the open one, so the menu keeps at
 * most one at a time. The editors change the working copy and write no file, except Areas, which
 * can write the PDQ itself. Leaving the bar passes to WritePdqHeader, and only a failed save
 * brings the bar back.
 */
#include "offline/offline_config_editor.h"

#include <string>

#include "offline/offline_config.h"
#include "offline/offline_item_editors.h"
#include "offline/offline_windows.h"
#include "packet/packet_state.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

constexpr Attr kLabel = 0x03;
constexpr Attr kValue = 0x0A;
// Names stop short of the netmail column beside them.
constexpr size_t kNameRoom = 48 - 12 - 1;

enum Item { kPassword, kKeywords, kFilters, kMacros, kBbs, kAreas, kQuit };

WindowHandle OpenInfoWindow(const InfHeader& inf) {
  WindowHandle w = ui_open_window(2, 0, 18, 72, 1, 0x0F, 0x0C, kCentreH);
  // Without this window the menu still runs: 0 is returned and the closing step at the end skips
  // it.
  if (!w) return 0;
  AddShadow();
  ui_print_at(11, 29, 0x0D, "BBS Information");
  ui_print_at(12, 0, 0x0F, std::string(71, '\xC4').c_str());
  ui_print_at(13, 1, kLabel, "User Name:");
  ui_print_at(13, 48, kLabel, "Netmail Credit:");
  ui_print_at(14, 1, kLabel, "Real Name:");
  ui_print_at(14, 48, kLabel, "Netmail Debits:");
  // At most 35 characters from column 12 end at column 46, which leaves column 47 blank before the
  // netmail labels at 48.
  ui_print_at(13, 12, kValue, FieldText(inf.loginName).substr(0, kNameRoom).c_str());
  ui_print_at(14, 12, kValue, FieldText(inf.aliasName).substr(0, kNameRoom).c_str());
  ui_print_at(13, 64, kValue, std::to_string(inf.netmailCredit).c_str());
  ui_print_at(14, 64, kValue, std::to_string(inf.netmailDebit).c_str());
  return w;
}

void CloseItemWindow(OfflineState& offline) {
  if (offline.itemWindow) ui_close_window(offline.itemWindow);
  // Zero marks no open window, so closing twice in a row does nothing the second time.
  offline.itemWindow = 0;
}

// The bar has come to an item (or back to it after its editor): the
// window of the item left goes, this item's comes.
void ShowItemWindow(OfflineState& offline, int tag) {
  CloseItemWindow(offline);
  // Stays null for Areas and Quit, which have no window of values; moving onto them just closes
  // the last one.
  WindowHandle (*open)(const OfflineState&) = nullptr;
  switch (tag) {
    case kPassword:
      open = OpenPasswordWindow;
      break;
    case kKeywords:
      open = OpenKeywordsWindow;
      break;
    case kFilters:
      open = OpenFiltersWindow;
      break;
    case kMacros:
      open = OpenMacrosWindow;
      break;
    case kBbs:
      open = OpenBbsWindow;
      break;
    default:
      break;
  }
  if (open) offline.itemWindow = open(offline);
}

void OpenBar() {
  ui_window_title(" Off-Line Configuration Menu ", kTitleLeft, 0x1B);
}

}  // namespace

void OfflineConfigEditor(OfflineState& offline, const PacketSession& packet) {
  StartOfflineConfig(offline, packet);
  ui_cursor(kCursorHidden);
  WindowHandle info = OpenInfoWindow(packet.infHeader);

  const struct {
    int col;
    const char* text;
    char hotKey;
    Item tag;
    UiItemAction edit;
  } items[] = {{1, "Password", 'P', kPassword, [&offline] { EditPassword(offline); }},
               {13, "Keywords", 'K', kKeywords, [&offline] { EditKeywords(offline); }},
               {25, "Filters", 'F', kFilters, [&offline] { EditFilters(offline); }},
               {36, "Macros", 'M', kMacros, [&offline] { EditMacros(offline); }},
               {46, "BBS", 'B', kBbs, [&offline] { EditBbsConfiguration(offline); }},
               {54, "Areas", 'A', kAreas, [&offline, &packet] { EditAreas(offline, packet); }},
               {64, "Quit", 'Q', kQuit, nullptr}};
  // A save that fails brings the bar back with the edits in place, so the
  // user can make room and leave again, or leave without saving.
  for (Item start = kPassword;; start = kQuit) {
    // The menu is built afresh on each pass. Quit has no editor, so it alone gets kItemQuit.
    ui_menu_begin(2, 3, 4, 75, 1, 0x0C, 0x0C, OpenBar);
    for (const auto& item : items) {
      ui_menu_item(0, item.col, item.text, item.hotKey, item.tag, item.edit ? 0 : kItemQuit,
                   item.edit);
      ui_menu_item_hooks([&offline](int tag) { ShowItemWindow(offline, tag); });
    }
    ui_menu_end(start, kMenuHorizontal, 0, 1, 0x0F, 0x0E, 0x0F, 0x70);
    ui_menu_run();
    // The last item's window must go before WritePdqHeader opens its question.
    CloseItemWindow(offline);
    if (WritePdqHeader(offline, packet) != HeaderSave::kFailed) break;
  }
  if (info) ui_close_window(info);
}
