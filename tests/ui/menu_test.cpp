/*
 * Checks menus from definition to result. A menu is described by a begin call, its items and an
 * end call, then ui_menu_run shows it, reads keys and returns the chosen tag, or -1 when it is
 * left without a choice. A run uses up the definition, so the loops define the menu again for each
 * script. Hot keys fire inside the menu's waits and take screen shots in mid-run, and global logs
 * record which hooks and actions ran. The last tests nest pull-downs in a horizontal bar.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

// Tags passed to the highlight hook, in the order of the calls.
std::vector<int> gHooked;
int gActions = 0;
int gInnerResult = 0;
int gTagInAction = 0;

void LogHook(int tag) {
  gHooked.push_back(tag);
}

// F3 scribbles over Charlie and asks for it to be drawn again.
void Scribble() {
  // The cell holds Charlie's first letter in the DefineVertical menu, and 30 is Charlie's tag, so
  // the routine makes sense in that menu only.
  ui_put_cell_abs(5, 43, 'X', 0x4F);
  ui_menu_item_redraw(30);
}

void OpenTitle() {
  ui_window_shadow(0x08);
  ui_window_title(" Test ", kTitleCentre, 0x1B);
}

void CountAction() {
  ++gActions;
}

// Opens a window over the menu and runs a menu of its own inside it.
void NestedAction() {
  ++gActions;
  // Read before the inner menu is defined, so it names the outer item whose action is running.
  gTagInAction = ui_menu_current_tag();
  ui_open_window(3, 35, 12, 75, 0, 0x4F, 0x4F);
  ui_print_at(0, 0, 0x4F, "covering the menu");
  ui_menu_begin(4, 45, 8, 65, 0, 0x70, 0x70, nullptr);
  ui_menu_item(0, 0, "One", 'O', 1, 0, nullptr);
  ui_menu_item(1, 0, "Two", 'T', 2, 0, nullptr);
  ui_menu_end(1, kMenuVertical, 0, 0, 0x70, 0x7F, 0x78, 0x07);
  gInnerResult = ui_menu_run();
  ui_close_window();
}

// Rows 3 to 5, the bar from column 42 over ten columns, text from 43.
void DefineVertical(int initialTag = 10, int bravoFlags = 0, UiItemAction bravo = nullptr,
                    int charlieFlags = 0, UiItemAction charlie = nullptr) {
  // The window's left edge at 40, its border of 1 and the item column 1 put the bar at column 42.
  // The padding of 1 given to ui_menu_end moves the text to 43.
  ui_menu_begin(2, 40, 6, 60, 1, 0x1B, 0x1B, OpenTitle);
  ui_menu_item(0, 1, "Alpha", 'A', 10, 0, nullptr);
  // Applies to the item defined just before it, so the order of these calls matters.
  ui_menu_item_hooks(LogHook);
  ui_menu_item(1, 1, "Bravo", 'B', 20, bravoFlags, bravo);
  ui_menu_item_hooks(LogHook);
  ui_menu_item(2, 1, "Charlie", 'C', 30, charlieFlags, charlie);
  ui_menu_item_hooks(LogHook);
  ui_menu_end(initialTag, kMenuVertical, 10, 1, 0x1B, 0x1F, 0x18, 0x71);
}

// A bar on screen row 1 with two pull-downs and a plain Quit item.
void DefineBar(int quitFlags = 0, UiItemAction save = nullptr) {
  // A begin and end pair placed after an item makes that menu the item's pull-down. Quit has none
  // and is therefore chosen directly. File's pull-down starts on its first item, tag 11, but
  // Edit's starts on its second, tag 22, which the expected results below rely on.
  ui_menu_begin(0, 0, 2, 79, 1, 0x0B, 0x09, nullptr);
  ui_menu_item(0, 2, "File", 'F', 1, 0, nullptr);
  ui_menu_item_hooks(LogHook);
  ui_menu_begin(2, 2, 5, 20, 3, 0x0B, 0x0E, nullptr);
  ui_menu_item(0, 0, "Open", 'O', 11, 0, nullptr);
  ui_menu_item_hooks(LogHook);
  ui_menu_item(1, 0, "Save", 'S', 12, 0, save);
  ui_menu_item_hooks(LogHook);
  ui_menu_end(11, kMenuVertical, 17, 0, 0x03, 0x03, 0x07, 0x1B);
  ui_menu_item(0, 12, "Edit", 'E', 2, 0, nullptr);
  ui_menu_item_hooks(LogHook);
  ui_menu_begin(2, 12, 5, 30, 3, 0x0B, 0x0E, nullptr);
  ui_menu_item(0, 0, "Copy", 'C', 21, 0, nullptr);
  ui_menu_item_hooks(LogHook);
  ui_menu_item(1, 0, "Paste", 'P', 22, 0, nullptr);
  ui_menu_item_hooks(LogHook);
  ui_menu_end(22, kMenuVertical, 17, 0, 0x03, 0x03, 0x07, 0x1B);
  ui_menu_item(0, 22, "Quit", 'Q', 3, quitFlags, nullptr);
  ui_menu_item_hooks(LogHook);
  ui_menu_end(1, kMenuHorizontal, 0, 1, 0x0B, 0x0B, 0x08, 0x1E);
}

class MenuTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gHooked.clear();
    gActions = gInnerResult = gTagInAction = 0;
    // The scan code sits in the high byte and function keys follow one another, so adding 0x100
    // gives the next key: F1 is 0x3B00 and F2 is 0x3C00.
    ui_set_hotkey(hotKeys, key::F1 + 0x100, TakeShot);  // F2
    ui_set_hotkey(hotKeys, key::F1 + 0x200, Scribble);
    ui_swap_hotkey_list(&hotKeys);
  }
  void TearDown() override {
    // The list is a member of this fixture, so it is detached before the fixture is destroyed.
    ui_swap_hotkey_list(nullptr);
    UiTest::TearDown();
  }

  // Every key of the script must be used and every window closed again, since leftovers would
  // spoil the next case of a loop. A script that is too short doesn't hang, because the backend
  // answers further untimed reads with Esc.
  int Run(const std::string& script) {
    EXPECT_TRUE(backend.PushKeys(script)) << script;
    const int tag = ui_menu_run();
    EXPECT_EQ(backend.PendingKeys(), 0u) << script;
    EXPECT_EQ(ui_window_count(), 0) << script << "\n" << backend.ScreenText();
    return tag;
  }

  UiHotKeyList hotKeys;
};

struct KeyCase {
  const char* script;
  int tag;
};

// The bar wraps at both ends, so three Downs come back to Alpha. A letter or a click on an item
// chooses it without Enter. The bar covers columns 42 to 51, so a click at column 52 does nothing
// and Enter then takes Alpha.
TEST_F(MenuTest, KeysMoveTheBarAndChoose) {
  const KeyCase cases[] = {
      {"Enter", 10},
      {"Down Enter", 20},
      {"Down Down Down Enter", 10},
      {"Up Enter", 30},
      {"End Enter", 30},
      {"End Home Enter", 10},
      {"b", 20},
      {"C", 30},
      {"KeypadEnter", 10},
      {"Esc", -1},
      {"RightClick", -1},
      {"Click:5,45", 30},
      {"Click:5,52 Enter", 10},
      {"F5 x Enter", 10},
  };
  for (const KeyCase& c : cases) {
    DefineVertical();
    EXPECT_EQ(Run(c.script), c.tag) << c.script;
    EXPECT_FALSE(ui_menu_failed()) << c.script;
  }
}

// A tag that no item has makes the menu start on its first item.
TEST_F(MenuTest, StartsOnTheInitialTag) {
  DefineVertical(30);
  EXPECT_EQ(Run("Enter"), 30);
  DefineVertical(99);
  EXPECT_EQ(Run("Enter"), 10);
}

// A disabled item has one colour over its whole width, hot letter included. An enabled one shows
// its letter in 0x1F and the rest, with the blanks around the label, in 0x1B.
TEST_F(MenuTest, DrawsItemsBarAndHotKeys) {
  DefineVertical(10, kItemDisabled);
  Run("F2 Esc");
  ASSERT_EQ(gShots.size(), 1u);
  const std::string& text = gShotTexts[0];
  EXPECT_NE(text.find("Test"), std::string::npos) << text;
  for (int col = 42; col < 52; ++col) {
    EXPECT_EQ(ShotCell(0, 3, col).attr, 0x71) << "bar at " << col << "\n" << text;
    EXPECT_EQ(ShotCell(0, 4, col).attr, 0x18) << "disabled at " << col << "\n" << text;
  }
  EXPECT_EQ(ShotCell(0, 3, 43).ch, 'A');
  EXPECT_EQ(ShotCell(0, 5, 42), (Cell{' ', 0x1B})) << text;
  EXPECT_EQ(ShotCell(0, 5, 43), (Cell{'C', 0x1F})) << text;
  EXPECT_EQ(ShotCell(0, 5, 44), (Cell{'h', 0x1B})) << text;
  EXPECT_EQ(ShotCell(0, 5, 51), (Cell{' ', 0x1B})) << text;
}

// A label longer than a fixed bar shows whole, the bar keeping its width.
TEST_F(MenuTest, LongLabelShowsPastTheBar) {
  // The text starts at column 41, so the 24-column bar ends at column 64. The label has 25
  // characters, and its last one, at column 65, keeps the normal colour even while the item is
  // selected.
  ui_menu_begin(2, 40, 5, 70, 1, 0x1B, 0x1B, nullptr);
  ui_menu_item(0, 0, "Sort Messages By Subjects", 'S', 1, 0, nullptr);
  ui_menu_item(1, 0, "Short", 'H', 2, 0, nullptr);
  ui_menu_end(1, kMenuVertical, 24, 0, 0x03, 0x03, 0x07, 0x1B);
  Run("F2 Down F2 Esc");
  ASSERT_EQ(gShots.size(), 2u);
  EXPECT_EQ(ShotCell(0, 3, 64), (Cell{'t', 0x1B})) << gShotTexts[0];
  EXPECT_EQ(ShotCell(0, 3, 65), (Cell{'s', 0x03})) << gShotTexts[0];
  EXPECT_EQ(ShotCell(1, 3, 65), (Cell{'s', 0x03})) << gShotTexts[1];
  EXPECT_EQ(ShotCell(1, 3, 64), (Cell{'t', 0x03}));
}

// Up from Alpha wraps to Charlie, and a second Up passes over Bravo back to Alpha. A disabled
// initial item isn't used either. Items can also be switched by tag after the definition has ended
// and before the run.
TEST_F(MenuTest, DisabledItemsAreSkipped) {
  const KeyCase cases[] = {
      {"Down Enter", 30}, {"b Enter", 10}, {"Click:4,44 Enter", 10}, {"Up Up Enter", 10}};
  for (const KeyCase& c : cases) {
    DefineVertical(10, kItemDisabled);
    EXPECT_EQ(Run(c.script), c.tag) << c.script;
  }
  DefineVertical(20, kItemDisabled);
  EXPECT_EQ(Run("Enter"), 10);

  DefineVertical();
  ui_menu_disable_item(20);
  ui_menu_disable_item(30);
  EXPECT_EQ(Run("Down Enter"), 10);
  DefineVertical(10, kItemDisabled);
  ui_menu_enable_item(20);
  EXPECT_EQ(Run("Down Enter"), 20);
}

TEST_F(MenuTest, HighlightHooksFollowTheBar) {
  DefineVertical();
  Run("Down Down Up Esc");
  // The hook runs for the starting item as well, but leaving with Esc adds no call.
  EXPECT_EQ(gHooked, (std::vector<int>{10, 20, 30, 20}));
}

TEST_F(MenuTest, ActionRunsAnotherMenuAndTheMenuStays) {
  DefineVertical(10, 0, NestedAction);
  // Choosing Bravo runs the action, whose inner menu takes Down and Enter. F2 and Esc then go to
  // the outer menu, which is still open.
  EXPECT_EQ(Run("b Down Enter F2 Esc"), -1);
  EXPECT_EQ(gActions, 1);
  EXPECT_EQ(gTagInAction, 20);
  EXPECT_EQ(gInnerResult, 2);
  // The bar landed on Bravo, then the hook ran again after the action.
  EXPECT_EQ(gHooked, (std::vector<int>{10, 20, 20}));
  ASSERT_EQ(gShots.size(), 1u);
  EXPECT_EQ(ShotCell(0, 4, 43), (Cell{'B', 0x71})) << gShotTexts[0];
  EXPECT_EQ(ShotCell(0, 3, 43), (Cell{'A', 0x1F})) << gShotTexts[0];
  EXPECT_EQ(gShotTexts[0].find("covering"), std::string::npos) << gShotTexts[0];
}

// With kItemQuit the menu ends with the item's tag once the action has run. Without it the action
// runs for each Enter and the menu stays until Esc.
TEST_F(MenuTest, QuitItemLeavesAfterItsAction) {
  DefineVertical(10, 0, nullptr, kItemQuit, CountAction);
  EXPECT_EQ(Run("c"), 30);
  EXPECT_EQ(gActions, 1);
  DefineVertical(10, 0, CountAction);
  EXPECT_EQ(Run("Down Enter Enter Esc"), -1);
  EXPECT_EQ(gActions, 3);
}

TEST_F(MenuTest, ReportsAWindowThatCannotOpen) {
  // The window would reach row 30 of a 25-row screen. Esc also returns -1, so ui_menu_failed is
  // what tells the two apart, and the next successful run clears it.
  ui_menu_begin(20, 40, 30, 60, 1, 0x1B, 0x1B, nullptr);
  ui_menu_item(0, 1, "Alpha", 'A', 10, 0, nullptr);
  ui_menu_end(10, kMenuVertical, 0, 0, 0x1B, 0x1F, 0x18, 0x71);
  EXPECT_EQ(ui_menu_run(), -1);
  EXPECT_TRUE(ui_menu_failed());
  EXPECT_EQ(ui_menu_run(), -1) << "nothing left to run";
  EXPECT_TRUE(ui_menu_failed());
  DefineVertical();
  EXPECT_EQ(Run("Enter"), 10);
  EXPECT_FALSE(ui_menu_failed());
}

TEST_F(MenuTest, MarkedItemsAreDrawnAgainAtTheNextWait) {
  DefineVertical();
  // The first shot is taken within the same wait as the scribble and still shows the X. Down ends
  // that wait, and Charlie is redrawn before the next one although the bar only moves to Bravo.
  Run("F3 F2 Down F2 Esc");
  ASSERT_EQ(gShots.size(), 2u);
  EXPECT_EQ(ShotCell(0, 5, 43).ch, 'X') << gShotTexts[0];
  EXPECT_EQ(ShotCell(1, 5, 43), (Cell{'C', 0x1F})) << gShotTexts[1];
}

// Right in an open pull-down opens the neighbour's, so "Enter Right Enter" takes Paste, where
// Edit's starts. Left from File wraps to Quit, which Enter then chooses. Esc closes a pull-down
// first and leaves the bar on the second press.
TEST_F(MenuTest, BarWithPullDowns) {
  const KeyCase cases[] = {
      {"Enter Down Enter", 12},
      {"Down Enter", 11},
      {"Enter Right Enter", 22},
      {"Right Down Enter", 22},
      {"F Esc Right Right Enter", 3},
      {"Esc", -1},
      {"Enter Esc Esc", -1},
      {"Enter Left Enter", 3},
      {"e c", 21},
      {"q", 3},
      {"Enter Click:1,15 Up Enter", 21},
      {"Enter Click:4,5", 12},
      {"Click:1,25", 3},
      {"Enter Right Right Enter", 3},
  };
  for (const KeyCase& c : cases) {
    DefineBar();
    EXPECT_EQ(Run(c.script), c.tag) << c.script;
  }
}

TEST_F(MenuTest, HooksRunInBarAndPullDowns) {
  DefineBar();
  Run("Enter Down Esc Esc");
  // The final 1 comes from closing the pull-down, which puts the highlight back on File.
  EXPECT_EQ(gHooked, (std::vector<int>{1, 11, 12, 1}));
}

TEST_F(MenuTest, StuffedKeyOpensAPullDownAtOnce) {
  // A bare character without a scan code is enough to match an item's letter. The key waits until
  // the menu's first read, so Edit is already open when F2 takes the shot.
  ui_stuff_key('E');
  DefineBar();
  EXPECT_EQ(Run("F2 Enter"), 22);
  ASSERT_EQ(gShots.size(), 1u);
  const std::string& text = gShotTexts[0];
  EXPECT_EQ(ShotCell(0, 1, 14), (Cell{'E', 0x1E})) << text;
  EXPECT_EQ(ShotCell(0, 4, 13), (Cell{'P', 0x1B})) << text;
  EXPECT_EQ(ShotCell(0, 3, 13), (Cell{'C', 0x03})) << text;
}

// Save's hook runs twice, once when the bar lands on it and once after its action. Down then wraps
// to Open, which has no action and ends the menu.
TEST_F(MenuTest, PullDownStaysAfterAnAction) {
  DefineBar(0, CountAction);
  EXPECT_EQ(Run("Enter s Down Enter"), 11);
  EXPECT_EQ(gActions, 1);
  EXPECT_EQ(gHooked, (std::vector<int>{1, 11, 12, 12, 11}));
}

// With kItemEscape on Quit, one Esc gives its tag even from an open pull-down, where it would
// otherwise close just that pull-down.
TEST_F(MenuTest, EscapeItemIsChosenFromAnywhere) {
  const KeyCase cases[] = {{"Esc", 3}, {"Enter Esc", 3}, {"Right Down Esc", 3}};
  for (const KeyCase& c : cases) {
    DefineBar(kItemEscape);
    EXPECT_EQ(Run(c.script), c.tag) << c.script;
  }
}

}  // namespace
