/*
 * Feeds scripted keys to the yes/no questions and message boxes and checks what they return, draw
 * and leave behind. A box is closed by the time its call returns, so its look is caught in
 * backend_.onWait, which runs while the box waits. The hooks capture nothing and hand their
 * findings over in static or global variables.
 */
#include "services/boxes.h"

#include <gtest/gtest.h>

#include "support/kit_test.h"

namespace {

class ReadYesNoKeyTest : public KitTest {};

TEST_F(ReadYesNoKeyTest, OnlyTheFullCodesCount) {
  struct Case {
    const char* script;
    int result;
  };
  // Enter and Esc come back as themselves, for the caller to interpret. In the last two rows codes
  // such as 0x0059 or 0x0079 carry a letter's ASCII value in the low byte but are not the full key
  // code, so they are passed over until the plain y or n at the end.
  const Case cases[] = {
      {"y", kYesKey},
      {"Y", kYesKey},
      {"n", kNoKey},
      {"N", kNoKey},
      {"Enter", key::Enter},
      {"Esc", key::Esc},
      {"Click:1,1", kYesKey},
      {"RightClick", kNoKey},
      {"Space x F1 Alt-Y 0x0059 0x2C59 0x006E Tab y", kYesKey},
      {"0x0079 0x1C0A Down n", kNoKey},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(backend_.PushKeys(c.script)) << c.script;
    EXPECT_EQ(ReadYesNoKey(), c.result) << c.script;
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.script;
  }
}

TEST_F(ReadYesNoKeyTest, AskYesNo) {
  struct Case {
    const char* script;
    int result;
  };
  // Without a default given, Enter means yes.
  for (const Case& c :
       {Case{"y", 1}, Case{"Enter", 1}, Case{"n", 0}, Case{"Esc", 0}, Case{"Space N", 0}}) {
    backend_.PushKeys(c.script);
    EXPECT_EQ(AskYesNo("Delete it?"), c.result) << c.script;
  }
  EXPECT_EQ(ui_window_count(), 0);
}

// A question that defaults to no shows "N", and Enter answers no.
std::string gAsked;
// Appends, since a script such as "Space Y" makes the question wait more than once.
void KeepScreen(WatchingBackend&) {
  gAsked += KitScreenText();
}

TEST_F(ReadYesNoKeyTest, AskYesNoDefaultingToNo) {
  struct Case {
    const char* script;
    bool yes;
  };
  backend_.onWait = KeepScreen;
  for (const Case& c : {Case{"y", true}, Case{"Enter", false}, Case{"n", false}, Case{"Esc", false},
                        Case{"Space Y", true}}) {
    backend_.PushKeys(c.script);
    gAsked.clear();
    EXPECT_EQ(AskYesNo("Delete it? ", YesNoDefault::kDefaultNo), c.yes) << c.script;
    EXPECT_NE(gAsked.find("Delete it? N"), std::string::npos) << c.script << "\n" << gAsked;
  }
  EXPECT_EQ(ui_window_count(), 0);
}

class ErrorBoxTest : public KitTest {
 protected:
  // Column span of the box's top frame line on row 11, found on the screen
  // while the box waits.
  static inline int boxLeft = -1, boxRight = -1;
  // 0xDA and 0xBF are the top corners in the PC character set. Both columns are reset first, so a
  // missing box cannot pass with the span of the one before.
  static void FindBox(WatchingBackend&) {
    boxLeft = boxRight = -1;
    for (int c = 0; c < ui_screen_cols(); ++c) {
      if (ui_cell(11, c).ch == 0xDA) boxLeft = c;
      if (ui_cell(11, c).ch == 0xBF) boxRight = c;
    }
  }
};

TEST_F(ErrorBoxTest, WidthCountsOnlyVisibleText) {
  struct Case {
    const char* message;
    int visible;
  };
  // The escape sequences take no room: "Disk" and " full." make 10 columns, "ab" and "cd" make 4.
  // The literals are split because a hex escape swallows any hex digit after it, as the A after
  // \x1B would be.
  const Case cases[] = {
      {"Disk full.", 10},
      {"\x1B"
       "A\x1F"
       "Disk\x1B"
       "A\x4E full.",
       10},
      {"\x1B"
       "F\x01"
       "ab\x1B+\x1B-\x1BIcd",
       4},
  };
  backend_.onWait = FindBox;
  for (const Case& c : cases) {
    backend_.PushKeys("Enter");
    ShowError(c.message);
    // The 4 are two frame columns and a blank inside each: 10 visible characters need a box 14
    // wide.
    EXPECT_EQ(boxRight - boxLeft + 1, c.visible + 4) << KitScreenText();
  }
}

TEST_F(ErrorBoxTest, TitleTextAndCursor) {
  static std::string seen;
  backend_.onWait = [](WatchingBackend&) { seen = KitScreenText(); };
  // A known place, to show below that the box puts the cursor back.
  ui_cursor_abs(20, 5);
  backend_.PushKeys("x");
  ShowError("Trouble opening file.");
  EXPECT_NE(seen.find("[ Error ]"), std::string::npos) << seen;
  EXPECT_NE(seen.find("│ Trouble opening file. │"), std::string::npos) << seen;
  int row = 0, col = 0;
  ui_get_cursor_abs(&row, &col);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(col, 5);
  EXPECT_EQ(ui_window_count(), 0);
  EXPECT_EQ(backend_.PendingKeys(), 0u);
}

TEST_F(ErrorBoxTest, BellOnlyWithNoiseOnErrors) {
  for (uint16_t options : {uint16_t{0}, optNoiseOnErrors}) {
    gConfig.cfg.options = options;
    // The count keeps running across rounds, so the difference is what is compared.
    int before = backend_.BellCount();
    backend_.PushKeys("Enter");
    ShowError("Oops.");
    EXPECT_EQ(backend_.BellCount() - before, options ? 1 : 0) << options;
  }
}

TEST_F(KitTest, NoticeGoesByItself) {
  static std::string seen;
  backend_.onWait = [](WatchingBackend&) { seen = KitScreenText(); };
  // No key is queued, so the return itself shows that the notice does not depend on one.
  ShowNotice("Configuration saved.");
  EXPECT_NE(seen.find("Configuration saved."), std::string::npos) << seen;
  EXPECT_EQ(ui_window_count(), 0);
  EXPECT_EQ(ui_cursor_shape(), kCursorHidden);
}

}  // namespace
