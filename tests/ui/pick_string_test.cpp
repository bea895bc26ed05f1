/*
 * Drives the modal pick list with scripted keys and checks the index it returns, -1 standing for
 * no choice. Pick, the fixture's helper, queues the script, runs the list in a fixed window and
 * checks that the keys were used up and the window is gone. F2 is a hot key that fires inside the
 * list's own wait, so TakeShot can capture the screen while the list is still open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

int gOpened = 0;

void OpenTitle() {
  ++gOpened;
  ui_window_title(" Pick ", kTitleCentre, 0x1E);
}

std::string ShotRow(int shot, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c)
    out += static_cast<char>(gShots.at(shot).cells[row * ui_screen_cols() + c].ch);
  return out;
}

std::vector<std::string> TenItems() {
  std::vector<std::string> items;
  for (int i = 0; i < 10; ++i) items.push_back("Item " + std::to_string(i));
  return items;
}

// Three interior rows (screen rows 6 to 8), columns 21 to 39.
class PickStringTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gOpened = 0;
    ui_set_hotkey(hotKeys, key::F1 + 0x100, TakeShot);  // F2
    ui_swap_hotkey_list(&hotKeys);
  }
  void TearDown() override {
    ui_swap_hotkey_list(nullptr);
    UiTest::TearDown();
  }

  int Pick(const std::vector<std::string>& items, int initial, const std::string& script) {
    // EXPECT, not ASSERT, since an ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(backend.PushKeys(script)) << script;
    const int chosen = ui_pick_string(5, 20, 9, 40, 0, 0x1B, 0x1B, 0x71, items, initial, OpenTitle);
    EXPECT_EQ(backend.PendingKeys(), 0u) << script;
    EXPECT_EQ(ui_window_count(), 0) << script << "\n" << Dump();
    return chosen;
  }

  UiHotKeyList hotKeys;
};

TEST_F(PickStringTest, KeysMoveTheBarAndChoose) {
  struct Case {
    const char* script;
    int initial, chosen;
  };
  // Up and Down go round the ends, while PgUp and PgDn move by the three visible rows and stop at
  // the ends. A start out of range is clamped: 42 gives 9 and -3 gives 0. A click on a row chooses
  // at once; after End the top row holds item 7. Clicks on the frame or outside are ignored.
  const Case cases[] = {
      {"Enter", 0, 0},
      {"Down Down Enter", 0, 2},
      {"Up Enter", 0, 9},
      {"End Down Enter", 0, 0},
      {"PgDn Enter", 0, 3},
      {"End PgUp Enter", 0, 6},
      {"PgDn PgDn PgDn PgDn Enter", 0, 9},
      {"PgUp Enter", 2, 0},
      {"Home Enter", 5, 0},
      {"Enter", 5, 5},
      {"Enter", 42, 9},
      {"Enter", -3, 0},
      {"Esc", 3, -1},
      {"RightClick", 0, -1},
      {"Click:7,25", 0, 1},
      {"End Click:6,25", 0, 7},
      {"Click:3,3 Enter", 0, 0},
      {"Click:5,25 Enter", 4, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pick(TenItems(), c.initial, c.script), c.chosen) << c.script;
  EXPECT_EQ(gOpened, static_cast<int>(std::size(cases)));
}

TEST_F(PickStringTest, ScrollsToKeepTheBarInView) {
  Pick(TenItems(), 0, "F2 Down Down Down F2 End F2 Up Up Up F2 Esc");
  ASSERT_EQ(gShots.size(), 4u);
  // The list scrolls no more than it must: item 3 sits on the last row with item 1 on top, End
  // shows 7 to 9, and three steps up from 9 reach 6 on the first row.
  const struct { int first, barRow; } expected[] = {{0, 6}, {1, 8}, {7, 8}, {6, 6}};
  for (int s = 0; s < 4; ++s) {
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(ShotRow(s, 6 + r, 21, 7), "Item " + std::to_string(expected[s].first + r) + " ")
          << "picture " << s << "\n"
          << gShotTexts[s];
      const Attr want = 6 + r == expected[s].barRow ? 0x71 : 0x1B;
      EXPECT_EQ(ShotCell(s, 6 + r, 21).attr, want) << "picture " << s << "\n" << gShotTexts[s];
      EXPECT_EQ(ShotCell(s, 6 + r, 39).attr, want) << "picture " << s << "\n" << gShotTexts[s];
    }
  }
  EXPECT_NE(gShotTexts[0].find(" Pick "), std::string::npos) << gShotTexts[0];
}

TEST_F(PickStringTest, ShortListLeavesRowsBlank) {
  const std::vector<std::string> items = {"Yes", "No "};
  EXPECT_EQ(Pick(items, 1, "F2 Down Enter"), 0);
  ASSERT_EQ(gShots.size(), 1u);
  EXPECT_EQ(ShotRow(0, 7, 21, 4), "No  ") << gShotTexts[0];
  EXPECT_EQ(ShotCell(0, 7, 21).attr, 0x71) << gShotTexts[0];
  EXPECT_EQ(ShotRow(0, 8, 21, 4), "    ") << gShotTexts[0];
}

TEST_F(PickStringTest, EmptyListOrMissingWindowGivesNothing) {
  EXPECT_EQ(Pick({}, 0, ""), -1);
  EXPECT_EQ(ui_pick_string(20, 0, 30, 10, 0, 0x1B, 0x1B, 0x71, TenItems(), 0, OpenTitle), -1);
  // The opening routine isn't run for an empty list either.
  EXPECT_EQ(gOpened, 0);
}

}  // namespace
