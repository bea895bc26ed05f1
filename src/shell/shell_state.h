// Run-time state of the program's spine: saved screen, hot-key lists, the
// title window, the flags other screens consult.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui.h"

struct ShellState {
  ScreenImage savedScreen;
  int savedCursorRow = 0, savedCursorCol = 0;
  WindowHandle backgroundWindow = 0;
  WindowHandle titleWindow = 0;
  UiHotKeyList mainHotKeys;
  UiHotKeyList packetHotKeys;
  // The packet hot keys and Alt-A, while a packet menu waits.
  UiHotKeyList packetMenuHotKeys;
  bool aboutShowing = false;
  bool directoriesEditable = true;
  // Video options of the switches (-c 1, -b 2, -m 3), applied once the kit
  // has started.
  std::vector<int> videoOptions;
  // -25: the classic 25 rows on any terminal (0: the terminal's rows).
  int fixedRows = 0;
  bool kitStarted = false;
  // The command line's query of --search, and the packets of --archive.
  std::string searchQuery;
  std::vector<std::string> packetsToArchive;
  // Called with the exit code just before the program exits (tests watch
  // the screen at that moment).
  void (*exitHook)(int code) = nullptr;
};
