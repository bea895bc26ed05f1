// Screens of 25 rows and more: every full screen is laid out for the kit's
// rows, from the MAIN MENU to the message, and laid out again when the
// terminal is resized under it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/packet_builder.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "support/kit_test.h"

namespace {

// What each screen showed at its first wait, printed when the program ends.
std::string seen;
bool menuSeen, areasSeen, scanSeen, messageSeen;

bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}

std::string Padded(int n, int width) {
  std::string text = std::to_string(n);
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

void WatchScreens(WatchingBackend&) {
  std::string screen = KitScreenText();
  int rows = ui_screen_rows(), last = rows - 1;
  if (!menuSeen && Shows(screen, " MAIN MENU ")) {
    menuSeen = true;
    // The backdrop's frame closes on the last row, its shade on the one above.
    bool reaches = ui_cell(last, 0).ch == 0xC8 && ui_cell(last, 79).ch == 0xBC &&
                   ui_cell(last - 1, 1).ch == 0xB0 && ui_cell(last - 1, 0).ch == 0xBA;
    seen += reaches ? "menu:backdrop " : "menu:short ";
  }
  if (!areasSeen && Shows(screen, "Choose Area to Read")) {
    areasSeen = true;
    // Rows - 16 areas a page, between the frame rows 9 and rows - 6; the
    // packet's bar from rows - 4.
    int page = rows - 16;
    bool shown = Shows(KitRow(9 + page), "Area " + std::to_string(page) + " ") &&
                 !Shows(screen, "Area " + std::to_string(page + 1) + " ") &&
                 Shows(KitRow(rows - 6), "[PgDn]") && Shows(KitRow(rows - 4), "Current Packet:");
    seen += "areas:" + std::to_string(shown ? page : -1) + " ";
  }
  if (!scanSeen && Shows(screen, "Previously Read")) {
    scanSeen = true;
    // Rows - 4 lines from row 3; the legend on the last row.
    int page = rows - 4;
    bool shown =
        Shows(KitRow(3), Padded(1, 5) + "  ") && Shows(KitRow(last - 1), Padded(page, 5) + "  ") &&
        !Shows(screen, Padded(page + 1, 5) + "  ") && Shows(KitRow(last), "Previously Read");
    seen += "scan:" + std::to_string(shown ? page : -1) + " ";
  }
  if (!messageSeen && Shows(screen, "Pos: 1 of 100")) {
    messageSeen = true;
    // Rows - 7 text lines from row 6, the status line on the last row.
    int lines = rows - 7;
    bool shown = Shows(KitRow(6), "Line 1 ") &&
                 Shows(KitRow(last - 1), "Line " + std::to_string(lines) + " ") &&
                 !Shows(screen, "Line " + std::to_string(lines + 1) + " ") &&
                 Shows(KitRow(last), "Pos: 1 of 100");
    seen += "message:" + std::to_string(shown ? lines : -1) + " ";
  }
}

// While resizing: the reader's rows, the first text line shown and a jump
// form's typed number, each time they change.
std::string lastReader;

void WatchResizes(WatchingBackend&) {
  std::string screen = KitScreenText();
  int last = ui_screen_rows() - 1;
  std::string now;
  if (Shows(KitRow(last), "Pos: 1 of 100")) {
    std::string first = KitRow(6);
    now = "reader@" + std::to_string(last + 1) + ":" + first.substr(0, first.find("  ")) + " ";
  }
  size_t jump = screen.find("message number? ");
  if (jump != std::string::npos) now = "jump:" + screen.substr(jump + 16, 2) + " ";
  if (Shows(screen, "Choose Area to Read"))
    now = Shows(KitRow(last - 5), "[PgUp]") ? "areas@" + std::to_string(last + 1) + " " : "";
  if (!now.empty() && now != lastReader) seen += now;
  lastReader = now.empty() ? lastReader : now;
}

void PrintSeen(int code) {
  std::fprintf(stderr, "code %d: %s\n", code, seen.c_str());
}

class TallScreenTest : public KitTest {
 protected:
  void StartHome(int rows) {
    UseScreenRows(rows);
    std::filesystem::create_directories(Dir() + "cfg");
    gConfig.configPath = Dir() + "cfg/KSTRL200.CFG";
    platform::ChangeDirectory(Dir() + "cfg");
    BuildDefaultConfiguration();
    ASSERT_TRUE(SaveConfiguration());
    platform::ChangeDirectory(dir_.string());

    // Fifty areas of a message each, then one of 100 whose first message
    // has 80 lines.
    std::string description = "board TALL\n";
    for (int a = 1; a <= 51; ++a) {
      description += "area " + std::to_string(a) + " TAG" + std::to_string(a) + " \"Area " +
                     std::to_string(a) + " \"\n";
      if (a < 51) description += "bulk count=1\n";
    }
    description += "msg from=\"Someone\" to=\"All\" subj=\"Long\"\n";
    for (int line = 1; line <= 80; ++line) description += "Line " + std::to_string(line) + " \n";
    description += ".\nbulk count=99\n";
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
    ASSERT_TRUE(BuildPacket(d, Dir() + "cfg/DOWN/" + DefaultPacketName("TALL"), &error)) << error;

    seen.clear();
    lastReader.clear();
    menuSeen = areasSeen = scanSeen = messageSeen = false;
    backend_.pollsGetNothing = true;
    testShell.exitHook = PrintSeen;
  }
};

TEST_F(TallScreenTest, EveryScreenUsesTheRows) {
  for (int rows : {25, 30, 60}) {
    StartHome(rows);
    backend_.onWait = WatchScreens;
    // The last area holds the long message: CtrlPgDn reaches it.
    ASSERT_TRUE(backend_.PushKeys("Space o r CtrlPgDn Enter Enter Esc Esc Esc Esc n Esc y"));
    std::string expected = "code 0: menu:backdrop areas:" + std::to_string(rows - 16) +
                           " scan:" + std::to_string(rows - 4) +
                           " message:" + std::to_string(rows - 7) + " \n";
    EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(0), expected) << rows;
  }
}

// The message stays with its top line through every new size, a form keeps
// what was typed, and the screens under them follow when they close.
TEST_F(TallScreenTest, ResizingKeepsTheMessageAndWhatWasTyped) {
  StartHome(30);
  backend_.onWait = WatchResizes;
  ASSERT_TRUE(
      backend_.PushKeys("Space o r CtrlPgDn Enter Enter Down Down Resize:60 Resize:25 Resize:40 "
                        "j 9 Resize:60 Esc Resize:30 Esc Esc Resize:25 Esc Esc n Esc y"));
  EXPECT_EXIT(
      RunReader(testShell, &backend_), testing::ExitedWithCode(0),
      "code 0: areas@30 reader@30:Line 1 reader@30:Line 2 reader@30:Line 3 reader@60:Line 3 "
      "reader@25:Line 3 reader@40:Line 3 jump:   jump:9  reader@60:Line 3 "
      "reader@30:Line 3 areas@30 areas@25 \n");
}

}  // namespace
