/*
 * Checks the colour editor from the arithmetic of one colour step up to the bytes of the saved
 * file. The step functions and the sample message are tested directly, the latter cell by cell
 * against the colours in force. The interactive tests queue their keys first and then run the
 * editor until it is left; afterwards they look at the colour table, the file and the screens
 * recorded on the way.
 */
#include "setup/colour_editor.h"

#include <gtest/gtest.h>

#include <array>

#include "services/clock.h"
#include "setup/colour_sample.h"
#include "setup_home.h"

namespace {

using ColourEditorTest = SetupHome;

// Foreground is the low four bits and goes round through 16 values: 0x0F plus 1 is 0x00.
// Background is bits 4 to 6 and goes round through 8, while bit 7 stays as it is: 0x70 plus 1 is
// 0x00, and 0x8F minus 1 is 0xFF.
TEST(ColourSteps, ForegroundAndBackgroundGoRound) {
  struct Case {
    Attr attr;
    int step;
    Attr foreground, background;
  };
  const Case cases[] = {
      {0x1B, 1, 0x1C, 0x2B}, {0x1B, -1, 0x1A, 0x0B}, {0x0F, 1, 0x00, 0x1F},  {0x00, -1, 0x0F, 0x70},
      {0x70, 1, 0x71, 0x00}, {0x8F, 1, 0x80, 0x9F},  {0x8F, -1, 0x8E, 0xFF}, {0xF0, 1, 0xF1, 0x80},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepForeground(c.attr, c.step), c.foreground) << int(c.attr) << " " << c.step;
    EXPECT_EQ(StepBackground(c.attr, c.step), c.background) << int(c.attr) << " " << c.step;
  }
}

TEST(ColourSteps, BackgroundColorMovesTheMessageColoursOnly) {
  ColourScheme colours;
  colours.bytes = {0x09, 0x71, 0x03, 0x0E, 0x4F, 0x09, 0x1B, 0x0A,
                   0x1B, 0x07, 0x03, 0x0A, 0x84, 0x7F, 0x0D};
  const ColourScheme start = colours;
  // Each message colour takes one background step down on its own and keeps its foreground and top
  // bit: 0x1B becomes 0x0B, 0x03 becomes 0x73 and 0x84 becomes 0xF4. The other seven bytes must
  // not move.
  StepMessageBackgrounds(&colours);
  const std::array<Attr, kColourCount> once = {0x09, 0x71, 0x73, 0x7E, 0x4F, 0x09, 0x0B, 0x0A,
                                               0x1B, 0x07, 0x73, 0x7A, 0xF4, 0x6F, 0x7D};
  EXPECT_EQ(colours.bytes, once);
  for (int i = 1; i < 8; ++i) StepMessageBackgrounds(&colours);
  EXPECT_EQ(colours.bytes, start.bytes) << "eight presses come back";
}

TEST_F(ColourEditorTest, SampleMessageInTheColoursInForce) {
  SetVersionColours(2);
  ui_clear_screen(0x0B);
  DrawSampleMessage();
  DrawSamplePart(SamplePart::kStatusLine);
  const ColourScheme& c = Colours();
  struct Case {
    int row, col;
    const char* text;
    Attr attr;
  };
  const Case cases[] = {
      {1, 2, "From: ", c.headerTitleColour()},
      {3, 71, "Read: ", c.headerTitleColour()},
      {2, 60, "20 Sep 91  12:00:00", c.headerColour()},
      {1, 8, "Kestrel Software", c.textColour()},
      {8, 1, "This is normal text.", c.textColour()},
      {2, 8, "All", c.quoteColour()},
      {6, 1, "KS> This is quoted text.", c.quoteColour()},
      {10, 0, "... A Programmer's job is never finished.", c.signatureColour()},
      {11, 0, "--- The Kestrel v2.01", c.tearColour()},
      {12, 1, "* Origin:  The Kestrel Support BBS; Anytown, ST (1:234/567.89)", c.originColour()},
      {13, 0, "The Kestrel Software Support Echo", c.statusColour()},
      {13, 76, "    ", c.statusColour()},
      {9, 0, "          ", c.signatureColour()},
  };
  // The blank texts in the table matter too, since a blank still carries a colour: columns 76 to
  // 79 of row 13 show that the status line's colour runs to the right edge.
  for (const Case& k : cases) {
    std::string text(k.text);
    for (size_t i = 0; i < text.size(); ++i) {
      EXPECT_EQ(ui_cell(k.row, k.col + static_cast<int>(i)),
                (Cell{static_cast<uint8_t>(text[i]), k.attr}))
          << k.text << " at " << i;
    }
  }
  EXPECT_EQ(ui_cell(0, 0), (Cell{0xDA, c.headerTitleColour()}));
  EXPECT_EQ(ui_cell(4, 79), (Cell{0xD9, c.headerTitleColour()}));
}

// The item list and what leaving it does to the colours and the file.
TEST_F(ColourEditorTest, EditingSavingAndTheQuestion) {
  struct Case {
    const char* keys;
    int byte;
    // From 0x03, Right twice gives 0x05. From 0x71, Up twice takes the background round from 7 to
    // 1 and Left takes the foreground from 1 to 0, which gives 0x10.
    Attr after;
    // Follows use, not difference: Up then Down ends at 0x03 again and the question still comes,
    // while F10 saves without asking.
    bool asked;
    bool written;
    const char* notice;
  };
  // Version 1: normal text 0x03, status line 0x71.
  const Case cases[] = {
      {"Enter Right Right Enter F10", kTextColour, 0x05, false, true, nullptr},
      {"Enter Up Down Esc Esc y", kTextColour, 0x03, true, true, "Color Configuration Saved."},
      {"Enter Esc Esc n", kTextColour, 0x03, true, false, "Color Configuration not saved."},
      {"Esc", kTextColour, 0x03, false, false, nullptr},
      {"End Up Enter Up Up Left Enter Esc Enter", kStatusColour, 0x10, true, true,
       "Color Configuration Saved."},
      {"Down Down Down Down Down Enter Down Enter Esc n", kHeaderTitleColour, 0x03, true, false,
       nullptr},
  };
  for (const Case& c : cases) {
    SetVersionColours(1);
    // Removed so that finding the file afterwards proves a write by this case.
    platform::DeleteFile(kColourFileName);
    backend_.screens.clear();
    ASSERT_TRUE(backend_.PushKeys(c.keys));
    ColourEditor();
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.keys << "\n" << Screens();
    EXPECT_EQ(Colours().bytes[c.byte], c.after) << c.keys;
    EXPECT_EQ(Asked("Save your color configuration?"), c.asked) << c.keys;
    EXPECT_EQ(platform::PathExists(kColourFileName), c.written) << c.keys;
    if (c.written) {
      std::string file = ReadFile(kColourFileName);
      EXPECT_EQ(file, std::string(Colours().bytes.begin(), Colours().bytes.end())) << c.keys;
    }
    if (c.notice) {
      EXPECT_TRUE(Asked(c.notice)) << c.keys;
    }
  }
}

TEST_F(ColourEditorTest, BackgroundColorEightTimesComesBack) {
  SetVersionColours(1);
  const ColourScheme start = Colours();
  ASSERT_TRUE(backend_.PushKeys("End Enter Enter Enter Enter Enter Enter Enter Enter F10"));
  ColourEditor();
  EXPECT_EQ(Colours().bytes, start.bytes);
  EXPECT_EQ(ReadFile(kColourFileName).size(), kColourCount);
}

TEST_F(ColourEditorTest, TheScreenAndTheClockComeBack) {
  ui_print_abs(5, 5, 0x1E, "under the editor");
  ScreenImage before = ui_save_screen();
  ui_set_idle_hook(ClockTick);
  SetClockColour(0x1B);
  ASSERT_TRUE(backend_.PushKeys("Enter Esc Esc n"));
  ColourEditor();
  ScreenImage after = ui_save_screen();
  EXPECT_EQ(after.cells, before.cells);
  EXPECT_EQ(ui_idle_hook(), ClockTick);
  // The hook comes back as it was found, while the clock's colour is expected to be
  // kFrameClockColour rather than whatever was set before the call.
  EXPECT_EQ(gClock.attribute, kFrameClockColour);
  EXPECT_TRUE(Asked("Command Keys"));
  EXPECT_TRUE(Asked("Press <ESC> or <ENTER> to Quit"));
}

TEST_F(ColourEditorTest, FixedSets) {
  struct Case {
    int version;
    const char* keys;
    bool written;
    const char* question;
    const char* notice;
  };
  const Case cases[] = {
      {1, "y", true, "Save default color configuration?", "Color Configuration Saved."},
      {2, "Enter", true, "Save version 2.00 color configuration?", "Color Configuration Saved."},
      {2, "n", false, "Save version 2.00 color configuration?", "Color Configuration not Saved."},
  };
  for (const Case& c : cases) {
    // Starts from the other set, so the colours cannot match just by having been there already.
    SetVersionColours(c.version == 1 ? 2 : 1);
    platform::DeleteFile(kColourFileName);
    backend_.screens.clear();
    ASSERT_TRUE(backend_.PushKeys(c.keys));
    ApplyColourSet(c.version);
    // Builds the wanted set by lending gConfig a spare scheme: the first swap saves the colours in
    // force, SetVersionColours fills the spare, and the second swap puts the colours in force back
    // before the comparison.
    ColourScheme expected;
    std::swap(expected, gConfig.colours);
    SetVersionColours(c.version);
    std::swap(expected, gConfig.colours);
    EXPECT_EQ(Colours().bytes, expected.bytes) << "in force either way";
    EXPECT_EQ(platform::PathExists(kColourFileName), c.written) << c.keys;
    EXPECT_TRUE(Asked(c.question)) << Screens();
    EXPECT_TRUE(Asked(c.notice)) << Screens();
  }
  SetVersionColours(1);
  ASSERT_TRUE(backend_.PushKeys("y"));
  ApplyColourSet(1);
  // None of the 15 bytes is zero, so building the string from a literal takes them all.
  const std::string v1 = "\x09\x71\x03\x0E\x4F\x09\x1B\x0A\x1B\x07\x03\x0A\x04\x0F\x0D";
  EXPECT_EQ(ReadFile(kColourFileName), v1);
}

// From the setup editor's Colors menu; the colours do not count as a
// change of the configuration.
TEST_F(ColourEditorTest, ReachedFromSetup) {
  // F10 saves the colours and goes back to setup, so one more Esc is needed to leave.
  RunSetup("Left c m F10 Esc");
  EXPECT_EQ(ReadFile(kColourFileName).size(), kColourCount);
  EXPECT_FALSE(Asked("Permanently save"));
  RunSetup("Left c 2 y Esc");
  EXPECT_EQ(Colours().statusColour(), 0x31);
}

}  // namespace
