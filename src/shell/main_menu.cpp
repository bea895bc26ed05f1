#include "shell/main_menu.h"

#include <utility>

#include "config/reader_config.h"
#include "packet/packet_ops.h"
#include "packet/packet_state.h"
#include "reader/reader_ops.h"
#include "shell/run_program.h"
#include "shell/screen_helpers.h"
#include "shell/shell_state.h"

namespace {

constexpr Attr kMenuAttr = 0x1B;
constexpr Attr kMenuHotKeyAttr = 0x1F;
constexpr Attr kMenuBarAttr = 0x71;
constexpr int kMainMenuItems = 5;

template <int N>
void AltFunctionKey() {
  RunAltKeyBatch(N);
}

template <int... N>
void SetAltFunctionKeys(UiHotKeyList& list, std::integer_sequence<int, N...>) {
  (ui_set_hotkey(list, key::AltF1 + N * 0x100, AltFunctionKey<N + 1>), ...);
}

void SetSharedHotKeys(UiHotKeyList& list) {
  ui_set_hotkey(list, key::AltD, DosShell);
  SetAltFunctionKeys(list, std::make_integer_sequence<int, 10>());
  ui_set_hotkey(list, key::AltI, ShowAboutWindow);
}

// Menu items whose screens are not part of the program yet.
void NothingYet() {}

void OpenMenuWindow(const char* title) {
  AddShadow();
  ui_window_title(title, kTitleCentre, kMenuAttr);
}
void OpenMainMenu() {
  OpenMenuWindow(" MAIN MENU ");
}
void OpenOpenPacketMenu() {
  OpenMenuWindow(" OPEN PACKET MENU ");
}
void OpenClosedPacketMenu() {
  OpenMenuWindow(" CLOSED PACKET MENU ");
}

void EndMenu() {
  ui_menu_end(0, kMenuVertical, 0, 0, kMenuAttr, kMenuHotKeyAttr, kMenuAttr, kMenuBarAttr);
}

void OpenMailPacketItem() {
  gShell.directoriesEditable = false;
  if (OpenMailPacket() == 1) {
    OpenPacketMenu();
    FreeAreaList();
    UseMainHotKeys();
    SetMenuFrameActive(true);
  }
  gShell.directoriesEditable = true;
}

}  // namespace

void RegisterHotKeys() {
  gShell.mainHotKeys = {};
  gShell.packetHotKeys = {};
  SetSharedHotKeys(gShell.mainHotKeys);
  SetSharedHotKeys(gShell.packetHotKeys);
  for (int k : {key::Esc, key::MouseCancel, key::MouseCancel2, key::MouseCancel3}) {
    ui_set_hotkey(gShell.mainHotKeys, k, ConfirmQuit);
  }
  ui_swap_hotkey_list(&gShell.mainHotKeys);
}

void UseMainHotKeys() {
  ui_swap_hotkey_list(&gShell.mainHotKeys);
  ui_cursor(kCursorHidden);
  for (int tag = 0; tag < kMainMenuItems; ++tag) ui_menu_item_redraw(tag);
}

void UsePacketHotKeys() {
  ui_swap_hotkey_list(&gShell.packetHotKeys);
  ui_cursor(kCursorHidden);
}

void SetMenuFrameActive(bool on) {
  if (on) {
    ui_set_border(1, 0x1B);
    ui_set_colours(0x1B, 0x1B);
    AddShadow();
  } else {
    ui_cursor(kCursorHidden);
    ui_set_border(0, 0x07);
    ui_set_colours(0x07, 0x0F);
    ui_window_shadow(-1);
  }
}

void ConfirmQuit() {
  ui_mouse_show(false);
  UsePacketHotKeys();
  if (!ui_open_window(10, 20, 14, 58, 0 | ExplodeStyle(), 0x4F, 0x4F, kCentreBoth)) FatalExit(1);
  AddShadow();
  ui_print(
      "\n Quit The Kestrel, are you sure? \x1B"
      "AnY\b");
  ui_flush_keys();
  ui_cursor(kCursorNormal);
  int answer = ReadYesNoKey();
  if (answer == kYesKey || answer == key::Enter) ShutDown();
  UseMainHotKeys();
  ui_close_window();
  ui_mouse_show(true);
}

void MainMenu() {
  ui_menu_begin(2, 40, 8, 72, 1 | ExplodeStyle(), kMenuAttr, kMenuAttr, OpenMainMenu);
  ui_menu_item(0, 1, "Open Mail Packet", 'O', 0, 0, OpenMailPacketItem);
  ui_menu_item(1, 1, "Closed Packet Menu", 'C', 1, 0, NothingYet);
  ui_menu_item(2, 1, "Purge Mail Packets", 'P', 2, 0, NothingYet);
  ui_menu_item(3, 1, "Setup Parameters", 'S', 3, 0, NothingYet);
  ui_menu_item(4, 1, "Quit The Kestrel Reader", 'Q', 4, 0, ConfirmQuit);
  EndMenu();
  ui_menu_run();
  if (ui_menu_failed()) FatalExit(1);
}

void OpenPacketMenu() {
  gShell.lastReplyFile.clear();
  do {
    ui_menu_begin(10, 40, 18, 72, 1 | ExplodeStyle(), kMenuAttr, kMenuAttr, OpenOpenPacketMenu);
    ui_menu_item(0, 1, "Read Mail Packet", 'R', 0, 0, ReadMailPacket);
    ui_menu_item(1, 1, "Enter New Mail in Any Area", 'E', 1, 0, NothingYet);
    ui_menu_item(2, 1, "View, Edit, or Kill Replies", 'V', 2, 0, NothingYet);
    ui_menu_item(3, 1, "Welcome Messages", 'W', 3, 0, ShowWelcomeFiles);
    ui_menu_item(4, 1, "Offline Configuration", 'O', 4, 0, NothingYet);
    ui_menu_item(5, 1, "File Request", 'F', 5, 0, NothingYet);
    ui_menu_item(6, 1, "Quit to Main Menu", 'Q', 6, kItemQuit, nullptr);
    EndMenu();
    ui_menu_run();
    if (ui_menu_failed()) FatalExit(1);
  } while (ClosePacket() == 0);
  gShell.lastReplyFile.clear();
}

void ClosedPacketMenu() {
  ui_menu_begin(11, 40, 17, 73, 1 | ExplodeStyle(), kMenuAttr, kMenuAttr, OpenClosedPacketMenu);
  ui_menu_item(0, 1, "Enter New Mail in Any Area", 'E', 0, 0, NothingYet);
  ui_menu_item(1, 1, "View, Edit, or Kill Replies", 'V', 1, 0, NothingYet);
  ui_menu_item(2, 1, "Offline Configuration", 'O', 2, 0, NothingYet);
  ui_menu_item(3, 1, "File Request", 'F', 3, 0, NothingYet);
  ui_menu_item(4, 1, "Quit to Main Menu", 'Q', 4, kItemQuit, nullptr);
  EndMenu();
  ui_menu_run();
  if (ui_menu_failed()) FatalExit(1);
  const std::string& board = gPacket.boardName;
  if (FileExists(gConfig.cfg.workDir.str() + "REPLY/" + board + ".UPI")) {
    ScreenImage screen = ui_save_screen();
    PackReplies(board + ".NEW");
    ui_restore_screen(screen);
  }
}
