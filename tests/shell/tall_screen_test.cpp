// A terminal taller than 25 rows: every full screen is laid out for the
// kit's rows, from the MAIN MENU to the message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/packet_builder.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "support/kit_test.h"

namespace {

constexpr int kRows = 30;

// What each screen showed at its first wait, printed when the program ends.
std::string seen;
bool menuSeen, areasSeen, scanSeen, messageSeen;

bool Shows(const std::string& screen, const char* text) {
  return screen.find(text) != std::string::npos;
}

void WatchScreens(WatchingBackend&) {
  std::string screen = KitScreenText();
  int last = ui_screen_rows() - 1;
  if (!menuSeen && Shows(screen, " MAIN MENU ")) {
    menuSeen = true;
    // The backdrop's frame closes on the last row, its shade on the one above.
    bool reaches = ui_cell(last, 0).ch == 0xC8 && ui_cell(last, 79).ch == 0xBC &&
                   ui_cell(last - 1, 1).ch == 0xB0 && ui_cell(last - 1, 0).ch == 0xBA;
    seen += reaches ? "menu:backdrop-to-29 " : "menu:short ";
  }
  if (!areasSeen && Shows(screen, "Choose Area to Read")) {
    areasSeen = true;
    // Rows - 16 areas a page, between the frame rows 9 and rows - 6; the
    // packet's bar from rows - 4.
    bool page = Shows(KitRow(23), "Area 14 ") && !Shows(screen, "Area 15 ") &&
                Shows(KitRow(24), "[PgDn]") && Shows(KitRow(26), "Current Packet:");
    seen += page ? "areas:14 " : "areas:wrong ";
  }
  if (!scanSeen && Shows(screen, "Previously Read")) {
    scanSeen = true;
    // Rows - 4 lines from row 3; the legend on the last row.
    bool page = Shows(KitRow(3), "    1  ") && Shows(KitRow(last - 1), "   26  ") &&
                !Shows(screen, "   27  ") && Shows(KitRow(last), "Previously Read");
    seen += page ? "scan:26 " : "scan:wrong ";
  }
  if (!messageSeen && Shows(screen, "Pos: 1 of 30")) {
    messageSeen = true;
    // Rows - 7 text lines from row 6, the status line on the last row.
    bool text = Shows(KitRow(6), "Line 1 ") && Shows(KitRow(last - 1), "Line 23 ") &&
                !Shows(screen, "Line 24 ") && Shows(KitRow(last), "Pos: 1 of 30");
    seen += text ? "message:23 " : "message:wrong ";
  }
}

void PrintSeen(int code) {
  std::fprintf(stderr, "code %d: %s\n", code, seen.c_str());
}

class TallScreenTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    UseScreenRows(kRows);
    std::filesystem::create_directories(Dir() + "cfg");
    gConfig.configPath = Dir() + "cfg/KSTRL200.CFG";
    platform::ChangeDirectory(Dir() + "cfg");
    BuildDefaultConfiguration();
    ASSERT_TRUE(SaveConfiguration());
    platform::ChangeDirectory(dir_.string());

    std::string description = "board TALL\n";
    for (int a = 1; a <= 20; ++a) {
      description += "area " + std::to_string(a) + " TAG" + std::to_string(a) + " \"Area " +
                     std::to_string(a) + " \"\n";
      if (a < 20) description += "bulk count=1\n";
    }
    description += "msg from=\"Someone\" to=\"All\" subj=\"Long\"\n";
    for (int line = 1; line <= 40; ++line) description += "Line " + std::to_string(line) + " \n";
    description += ".\nbulk count=29\n";
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
    ASSERT_TRUE(BuildPacket(d, Dir() + "cfg/DOWN/" + DefaultPacketName("TALL"), &error)) << error;

    seen.clear();
    menuSeen = areasSeen = scanSeen = messageSeen = false;
    backend_.onWait = WatchScreens;
    backend_.pollsGetNothing = true;
    gShell.exitHook = PrintSeen;
  }
};

TEST_F(TallScreenTest, EveryScreenUsesTheRows) {
  // The last area holds the messages: CtrlPgDn and End reach it.
  ASSERT_TRUE(backend_.PushKeys("Space o r CtrlPgDn Enter Enter Esc Esc Esc Esc n Esc y"));
  EXPECT_EXIT(RunReader(&backend_), testing::ExitedWithCode(0),
              "code 0: menu:backdrop-to-29 areas:14 scan:26 message:23 \n");
}

}  // namespace
