#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

const std::vector<std::string> kTypes = {"Inactive", "Door Only", "Reader Only", "Reader and Door"};

class PickInPlaceTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui_open_window(5, 10, 8, 40, 0, 0x0B, 0x09);
  }
  UiHotKeyList hotKeys;
};

TEST_F(PickInPlaceTest, KeysStepThroughTheTexts) {
  struct Case {
    int initial;
    const char* keys;
    int chosen;
  } cases[] = {
      {0, "Enter", 0},      {2, "Enter", 2},
      {0, "Down Enter", 1}, {0, "Right Space Enter", 2},
      {0, "Up Enter", 3},  // round from the first to the last
      {3, "Down Enter", 0}, {1, "Left Left Enter", 3},
      {2, "Home Enter", 0}, {0, "End Enter", 3},
      {0, "r Enter", 2},  // the next text beginning with the letter
      {2, "R Enter", 3},    {0, "x Enter", 0},
      {1, "Down Esc", -1},  {1, "RightClick", -1},
      {9, "Enter", 0},  // a start outside the texts starts on the first
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(backend.PushKeys(c.keys)) << c.keys;
    EXPECT_EQ(ui_pick_in_place(1, 1, 0x3E, kTypes, c.initial), c.chosen) << c.keys;
  }
}

TEST_F(PickInPlaceTest, AShortTextCoversALongOne) {
  ui_set_hotkey(hotKeys, key::F1 + 0x100, TakeShot);  // F2
  ui_swap_hotkey_list(&hotKeys);
  backend.PushKeys("F2 Up F2 Enter");
  EXPECT_EQ(ui_pick_in_place(1, 1, 0x3E, kTypes, 3), 2);
  ui_swap_hotkey_list(nullptr);
  ASSERT_EQ(gShots.size(), 2u);
  // Interior row 1 is screen row 7, column 1 is screen column 12.
  std::string first, second;
  for (int c = 12; c < 12 + 15; ++c) {
    first += static_cast<char>(ShotCell(0, 7, c).ch);
    second += static_cast<char>(ShotCell(1, 7, c).ch);
  }
  EXPECT_EQ(first, "Reader and Door");
  EXPECT_EQ(second, "Reader Only    ");
  EXPECT_EQ(ShotCell(1, 7, 26).attr, 0x3E);
}

}  // namespace
