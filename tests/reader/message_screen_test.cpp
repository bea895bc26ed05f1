/*
 * Drives the message screen with queued keys and clicks and checks what it draws: the ANSI view,
 * the help window and control bytes in header and text. A test writes an area, lets Read play the
 * keys until the reader is left, then looks at the snapshots that Alt-H put into gShots and at the
 * final screen.
 */
#include <vector>

#include "area_fixture.h"

namespace {

using MessageScreenTest = AreaTest;

TEST_F(MessageScreenTest, AnsiViewShowsTheTextAndReturnsOnAnyKey) {
  std::vector<TestMessage> msgs(1);
  msgs[0].text = " Indented\r\n\x1b[1;31mRed\x1b[0m line\r";
  WriteArea(msgs);
  // The x only closes the view; the Esc after it leaves the message.
  Read("Alt-V Alt-H x Esc");
  ASSERT_EQ(gShots.size(), 1u);
  const auto& shot = gShots[0];
  EXPECT_EQ(ShotRow(shot, 0).substr(0, 9), " Indented") << ShotRow(shot, 0);
  EXPECT_EQ(ShotRow(shot, 1).substr(0, 8), "Red line") << ShotRow(shot, 1);
  // Bold adds 8 to red, 4 on the PC palette, which gives 0x0C; the reset brings back 0x07.
  EXPECT_EQ(ShotAttr(shot, 1, 0), 0x0C);
  EXPECT_EQ(ShotAttr(shot, 1, 4), 0x07);
  // Back on the message screen, the view gone.
  EXPECT_EQ(At(6, 0, 8), "Indented") << Dump();
  EXPECT_EQ(backend_.PendingKeys(), 0u);
}

TEST_F(MessageScreenTest, HelpWindowListsTheKeys) {
  std::vector<TestMessage> msgs(1);
  msgs[0].text = "Hi\r";
  WriteArea(msgs);
  Read("F1 Alt-H Esc Esc");
  ASSERT_EQ(gShots.size(), 1u);
  std::string all = ShotText(gShots[0]);
  EXPECT_NE(all.find("Kestrel Message Command Keys"), std::string::npos) << all;
  // In CP437 the bytes 0x1B and 0x1A are the left and right arrows.
  EXPECT_NE(all.find("\x1b - Previous Message in Area"), std::string::npos) << all;
  EXPECT_NE(all.find("<Ctrl-\x1a> - Read Message Reply"), std::string::npos) << all;
  EXPECT_NE(all.find("<Alt-K> - Kludge Lines On/Off"), std::string::npos) << all;
  EXPECT_NE(all.find("/ - Find Text in Every Area"), std::string::npos) << all;
  EXPECT_EQ(At(6, 0, 2), "Hi") << Dump();  // closed again
}

TEST_F(MessageScreenTest, ClickOnTheHelpTextOpensHelp) {
  std::vector<TestMessage> msgs(1);
  WriteArea(msgs);
  backend_.PushClick(24, 51);
  Read("Alt-H Esc Esc");
  ASSERT_EQ(gShots.size(), 1u);
  EXPECT_NE(ShotRow(gShots[0], 5).find("Kestrel Message Command Keys"), std::string::npos)
      << ShotRow(gShots[0], 5);
}

TEST_F(MessageScreenTest, ControlBytesShowAsGlyphs) {
  std::vector<TestMessage> msgs(1);
  msgs[0].subject =
      "Esc\x1b"
      "A\x4f here";
  // The tab stands at column 3 and fills up to 7, so "bell" starts at 8 and the byte 0x07 takes
  // column 12.
  msgs[0].text =
      "Tab\x09"
      "bell\x07\r";
  WriteArea(msgs);
  Read("Esc");
  EXPECT_EQ(At(3, 8, 11),
            "Esc\x1b"
            "AO here")
      << Dump();
  // Column 12 holds the A after the escape byte, which must not have changed the colour.
  EXPECT_EQ(ui_cell(3, 12).attr, kHeader);
  // A tab advances to the next multiple of 8 columns.
  EXPECT_EQ(At(6, 0, 13), "Tab     bell\x07");
}

}  // namespace
