#include "shell/main_menu.h"

#include <initializer_list>

#include "archive/archive_run.h"
#include "archive/archive_search.h"
#include "config/reader_config.h"
#include "offline/file_request.h"
#include "offline/offline_config.h"
#include "offline/offline_config_editor.h"
#include "packet/area_list.h"
#include "packet/closed_packet.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "packet/purge.h"
#include "reader/read_area.h"
#include "reader/reader_state.h"
#include "reply/any_area_entry.h"
#include "reply/reply_keys.h"
#include "reply/reply_manager.h"
#include "services/boxes.h"
#include "services/run_program.h"
#include "setup/setup_editor.h"
#include "shell/shell_state.h"

namespace {

constexpr Attr kMenuAttr = 0x1B;
constexpr Attr kMenuHotKeyAttr = 0x1F;
constexpr Attr kMenuBarAttr = 0x71;
constexpr int kMainMenuItems = 5;

// Alt-F1 to Alt-F10: the scripts get the reply saved last of the packet
// in use; without one, none.
void SetScriptHotKeys(UiHotKeyList& list, const PacketSession* packet) {
  for (int n = 1; n <= 10; ++n)
    ui_set_hotkey(list, key::AltF1 + (n - 1) * 0x100, [n, packet] {
      RunAltKeyBatch(n, packet ? packet->lastReplyFile : std::string());
    });
}

void SetSharedHotKeys(ShellState& shell, UiHotKeyList& list) {
  ui_set_hotkey(list, key::AltD, DosShell);
  SetScriptHotKeys(list, nullptr);
  ui_set_hotkey(list, key::AltI, [&shell] { ShowAboutWindow(shell); });
}

UiMenuOpen MenuWindow(const char* title) {
  return [title] {
    AddShadow();
    ui_window_title(title, kTitleCentre, kMenuAttr);
  };
}

struct MenuEntry {
  const char* text;
  char hotKey;
  UiItemAction action;  // none: the item leaves the menu
};

// An item of a packet menu runs with the packet hot keys, without the keys
// of the menu itself.
UiItemAction WithPacketHotKeys(ShellState& shell, const UiItemAction& action) {
  if (!action) return action;
  return [&shell, action] {
    UiHotKeyList* menuKeys = ui_swap_hotkey_list(&shell.packetHotKeys);
    action();
    ui_swap_hotkey_list(menuKeys);
  };
}

// The three menus share their look; each item sits on its own row, tagged
// with that row. A packet menu waits with `menuKeys` active.
void RunMenu(ShellState& shell, int top, int left, int bottom, int right, const UiMenuOpen& open,
             std::initializer_list<MenuEntry> items, UiHotKeyList* menuKeys = nullptr) {
  ui_menu_begin(top, left, bottom, right, 1 | ExplodeStyle(), kMenuAttr, kMenuAttr, open);
  int row = 0;
  for (const MenuEntry& item : items) {
    ui_menu_item(row, 1, item.text, item.hotKey, row, item.action ? 0 : kItemQuit,
                 menuKeys ? WithPacketHotKeys(shell, item.action) : item.action);
    ++row;
  }
  ui_menu_end(0, kMenuVertical, 0, 0, kMenuAttr, kMenuHotKeyAttr, kMenuAttr, kMenuBarAttr);
  UiHotKeyList* before = menuKeys ? ui_swap_hotkey_list(menuKeys) : nullptr;
  ui_menu_run();
  if (menuKeys) ui_swap_hotkey_list(before);
  if (ui_menu_failed()) FatalExit(shell, 1);
}

// The packet keys that reach the session in use (none: no packet or board
// is in use). Alt-C: setup, its directories fixed while a packet or board
// is in use, whose session learns of a changed editor. Alt-A at a packet
// menu: replies to the messages of the board in use go to its session.
void SetSessionHotKeys(ShellState& shell, PacketSession* packet) {
  UiRoutine setup = [&shell, packet] { SetupEditor(shell.directoriesEditable, packet); };
  for (UiHotKeyList* list : {&shell.packetHotKeys, &shell.packetMenuHotKeys}) {
    ui_set_hotkey(*list, key::AltC, setup);
    SetScriptHotKeys(*list, packet);
  }
  ui_set_hotkey(shell.packetMenuHotKeys, key::AltA,
                WithPacketHotKeys(shell, [packet] { SearchArchiveItem(packet); }));
}

void OpenMailPacketItem(ShellState& shell) {
  PacketSession packet;
  InPacketUse(shell, &packet, [&shell, &packet] {
    if (!OpenMailPacket(packet)) return;
    OpenPacketMenu(shell, packet);
    FreeAreaList(packet);
  });
}

void PurgeMailPacketsItem(ShellState& shell) {
  InPacketUse(shell, nullptr, PurgePackets);
}

// Inside setup Esc belongs to its menus and Alt-C to its own guard, as
// when it is reached with Alt-C.
void SetupParametersItem(ShellState& shell) {
  UsePacketHotKeys(shell);
  SetupEditor(true);
  UseMainHotKeys(shell);
}

// A board chosen from its local INF copy is in use as an open packet is.
void ClosedPacketAction(ShellState& shell) {
  PacketSession packet;
  InPacketUse(shell, &packet, [&shell, &packet] {
    if (OpenLocalBoard(packet)) ClosedPacketMenu(shell, packet);
  });
}

// Alt-A at the MAIN MENU: the MAIN MENU looks idle while the archive is
// searched, and Esc leaves the search's screens instead of quitting.
void SearchArchiveFromMainMenu(ShellState& shell) {
  UsePacketHotKeys(shell);
  SetMenuFrameActive(false);
  SearchArchiveItem();
  SetMenuFrameActive(true);
  UseMainHotKeys(shell);
}

// The offline configuration is edited on a working copy of its own.
void EditOfflineConfiguration(PacketSession& packet) {
  OfflineState offline;
  OfflineConfigEditor(offline, packet);
}

}  // namespace

void InPacketUse(ShellState& shell, PacketSession* packet, const UiRoutine& work) {
  shell.directoriesEditable = false;
  SetSessionHotKeys(shell, packet);
  UsePacketHotKeys(shell);
  SetMenuFrameActive(false);
  work();
  UseMainHotKeys(shell);
  SetMenuFrameActive(true);
  SetSessionHotKeys(shell, nullptr);
  shell.directoriesEditable = true;
}

void RegisterHotKeys(ShellState& shell) {
  shell.mainHotKeys = {};
  shell.packetHotKeys = {};
  SetSharedHotKeys(shell, shell.mainHotKeys);
  SetSharedHotKeys(shell, shell.packetHotKeys);
  for (int k : {key::Esc, key::MouseCancel, key::MouseCancel2, key::MouseCancel3}) {
    ui_set_hotkey(shell.mainHotKeys, k, [&shell] { ConfirmQuit(shell); });
  }
  // "Search Archive" is a key of the three menus only: the screens below
  // them have keys of their own.
  ui_set_hotkey(shell.mainHotKeys, key::AltA, [&shell] { SearchArchiveFromMainMenu(shell); });
  shell.packetMenuHotKeys = shell.packetHotKeys;
  SetSessionHotKeys(shell, nullptr);
  ui_swap_hotkey_list(&shell.mainHotKeys);
}

void UseMainHotKeys(ShellState& shell) {
  ui_swap_hotkey_list(&shell.mainHotKeys);
  ui_cursor(kCursorHidden);
  for (int tag = 0; tag < kMainMenuItems; ++tag) ui_menu_item_redraw(tag);
}

void UsePacketHotKeys(ShellState& shell) {
  ui_swap_hotkey_list(&shell.packetHotKeys);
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

void ConfirmQuit(ShellState& shell) {
  ui_mouse_show(false);
  UsePacketHotKeys(shell);
  if (!ui_open_window(10, 20, 14, 58, 0 | ExplodeStyle(), 0x4F, 0x4F, kCentreBoth))
    FatalExit(shell, 1);
  AddShadow();
  ui_print(
      "\n Quit The Kestrel, are you sure? \x1B"
      "AnY\b");
  ui_flush_keys();
  ui_cursor(kCursorNormal);
  int answer = ReadYesNoKey();
  if (answer == kYesKey || answer == key::Enter) ShutDown(shell);
  UseMainHotKeys(shell);
  ui_close_window();
  ui_mouse_show(true);
}

void MainMenu(ShellState& shell) {
  RunMenu(shell, 2, 40, 8, 72, MenuWindow(" MAIN MENU "),
          {{"Open Mail Packet", 'O', [&shell] { OpenMailPacketItem(shell); }},
           {"Closed Packet Menu", 'C', [&shell] { ClosedPacketAction(shell); }},
           {"Purge Mail Packets", 'P', [&shell] { PurgeMailPacketsItem(shell); }},
           {"Setup Parameters", 'S', [&shell] { SetupParametersItem(shell); }},
           {"Quit The Kestrel Reader", 'Q', [&shell] { ConfirmQuit(shell); }}});
}

void OpenPacketMenu(ShellState& shell, PacketSession& packet) {
  // The packet's areas as Read Mail Packet reads them, the texts last
  // looked for kept from one reading to the next.
  AreaSession reading;
  reading.packet = &packet;
  reading.hooks = ReplyHooks();
  do {
    RunMenu(shell, 10, 40, 18, 72, MenuWindow(" OPEN PACKET MENU "),
            {{"Read Mail Packet", 'R', [&reading] { ReadMailPacket(reading); }},
             {"Enter New Mail in Any Area", 'E', [&packet] { EnterMailInAnyArea(packet); }},
             {"View, Edit, or Kill Replies", 'V', [&packet] { ReplyManager(packet); }},
             {"Welcome Messages", 'W', [&packet] { ShowWelcomeFiles(packet); }},
             {"Offline Configuration", 'O', [&packet] { EditOfflineConfiguration(packet); }},
             {"File Request", 'F', [&packet] { FileRequest(packet); }},
             {"Quit to Main Menu", 'Q', nullptr}},
            &shell.packetMenuHotKeys);
  } while (ClosePacket(packet, ArchiveLeavingPacket) == 0);
}

void ClosedPacketMenu(ShellState& shell, PacketSession& packet) {
  RunMenu(shell, 11, 40, 17, 73, MenuWindow(" CLOSED PACKET MENU "),
          {{"Enter New Mail in Any Area", 'E', [&packet] { EnterMailInAnyArea(packet); }},
           {"View, Edit, or Kill Replies", 'V', [&packet] { ReplyManager(packet); }},
           {"Offline Configuration", 'O', [&packet] { EditOfflineConfiguration(packet); }},
           {"File Request", 'F', [&packet] { FileRequest(packet); }},
           {"Quit to Main Menu", 'Q', nullptr}},
          &shell.packetMenuHotKeys);
  CloseLocalBoard(packet, ArchiveLeavingPacket);
}
