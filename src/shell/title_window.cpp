/*
 * Draws the opening screen and the about box. The opening screen's two windows, a full-screen
 * background and the title over it, stay open, with their handles kept in the shell state. The
 * about box closes after one key and puts back the hot keys and cursor shape it found.
 */
#include <cstdio>

#include "config/reader_config.h"
#include "config/version.h"
#include "platform/system.h"
#include "services/boxes.h"
#include "services/clock.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"

namespace {

constexpr const char* kNoticeLine = " Offline mail for bulletin-board users ";

std::string VersionText() {
  return std::string("Version ") + VersionNumber();
}

}  // namespace

void ShowTitleWindow(ShellState& shell) {
  ui_cursor(kCursorHidden);
  // The shade character is meant for the background alone, so the blank comes back right after
  // that window opens, before the title window is made.
  ui_fill_char(0xB0);
  shell.backgroundWindow =
      ui_open_window(0, 0, ScreenLines() - 1, 79, 1 | ExplodeStyle(), 0x09, 0x3B);
  ui_fill_char(' ');
  if (!shell.backgroundWindow) FatalExit(shell, 1);
  ui_window_anchor(shell.backgroundWindow, kAnchorBottom);
  SetClockFrameWindow(shell.backgroundWindow);
  ui_border_text(kBorderBottom, 20, kNoticeLine, 0x0F);

  shell.titleWindow = ui_open_window(9, 27, 17, 52, 0 | ExplodeStyle(), 0x1E, 0x1B, kCentreH);
  if (!shell.titleWindow) FatalExit(shell, 1);
  AddShadow();
  ui_print_centred_row(0, 0x1B, "K E S T R E L");
  ui_print_centred_row(1, 0x1B, "Offline Mail Reader");
  ui_print_centred_row(2, 0x1B, VersionText().c_str());
  ui_print_centred_row(4, 0x1B, "Read your board's mail");
  ui_print_centred_row(5, 0x1B, "at leisure, then send");
  ui_print_centred_row(6, 0x1B, "the replies back.");
  ui_set_window_attr(0x1F);
  ui_get_key_timeout(37);
  ui_move_window(2, 3);

  RegisterHotKeys(shell);
}

void ShowAboutWindow(ShellState& shell) {
  // A hot key pressed while the box waits for its key could call this again; the flag makes that
  // call return at once.
  if (shell.aboutShowing) return;
  int shape = ui_cursor_shape();
  ui_cursor(kCursorHidden);
  shell.aboutShowing = true;
  // Only the main list is exchanged, and only then is it put back below; any other active list
  // stays.
  bool switched = ui_active_hotkey_list() == &shell.mainHotKeys;
  if (switched) UsePacketHotKeys(shell);

  if (ui_open_window(0, 0, 10, 60, 1 | ExplodeStyle(), 0x1E, 0x1B, kCentreBoth)) {
    AddShadow();
    char memory[64];
    // At most 18 + 20 + 6 = 44 characters, even for the largest 64-bit number, so 64 are enough.
    std::snprintf(memory, sizeof memory, "Memory Available: %llu bytes",
                  static_cast<unsigned long long>(platform::AvailableMemory()));
    ui_print_centred_row(0, 0x1B, "The Kestrel Offline Mail Reader");
    ui_print_centred_row(1, 0x1B, VersionText().c_str());
    ui_print_centred_row(2, 0x1B, "Written by the Kestrel developers");
    ui_print_centred_row(4, 0x1F, "Free to use and to pass on.");
    ui_print_centred_row(5, 0x1F, "Mail packets stay yours: nothing leaves this computer.");
    ui_print_centred_row(8, 0x1B, memory);
    ui_get_key();
    ui_close_window();
  }

  // Runs even when the window could not be opened, so the flag, keys and cursor never stay
  // changed.
  if (switched) UseMainHotKeys(shell);
  shell.aboutShowing = false;
  ui_cursor(shape);
}
