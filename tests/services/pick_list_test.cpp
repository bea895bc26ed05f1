/*
 * Feeds keys and clicks to PickList and checks what it returns, an index and the way the list was
 * left, together with the cells it drew. SetUp draws the frame beforehand, and the screen can be
 * read after the call because the list leaves its last state standing. Paging is shared between
 * two functions: PickList reports that the user wants another page, and TurnPage turns that
 * outcome into the first item and bar position for the next call.
 */
#include "services/pick_list.h"

#include <gtest/gtest.h>

#include "support/kit_test.h"

namespace {

// A frame over rows 2-10 (seven item rows), columns 10-50.
PickArgs Frame(int items) {
  // The geometry the tests count on: items from row 3, tags in column 11, texts from column 12,
  // the bar up to column 48, arrows on the right frame at column 50 and page labels on row 10.
  PickArgs a;
  a.top = 2, a.left = 10, a.bottom = 10, a.right = 50;
  a.borderStyle = 1;
  a.frameAttr = 0x1B, a.normalAttr = 0x1B, a.barAttr = 0x71;
  for (int i = 0; i < items; ++i) a.items.push_back("Item " + std::to_string(i));
  return a;
}

class PickListTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    ui_draw_box_abs(2, 10, 10, 50, 1, 0x1B);
  }
  // n cells of a row from col on, as UTF-8.
  static std::string Cells(int row, int col, int n) {
    std::string bytes;
    for (int c = col; c < col + n; ++c) bytes += static_cast<char>(ui_cell(row, c).ch);
    return platform::Cp437ToUtf8(bytes);
  }
};

TEST_F(PickListTest, KeyOutcomes) {
  struct Case {
    const char* script;
    int items, initial;
    bool previous, next;
    int result;
    PickExit exit;
  };
  // What a paging key does depends on hasPrevious and hasNext: PgDn from item 1 of five ends the
  // list with index 1 when there is a next page, and otherwise moves the bar to 4. An initial of
  // 99 is held to 4 and -3 to 0. Twelve items in seven rows let End reach only 6. With kUpPast and
  // kDownPast the index, 1 and 0, is not the bar's row, and the extra key gives -10.
  const Case cases[] = {
      {"Enter", 5, 2, false, false, 2, PickExit::kChosen},
      {"Down Down Enter", 5, 0, false, false, 2, PickExit::kChosen},
      {"Down Up Enter", 5, 0, false, false, 0, PickExit::kChosen},
      {"Right Right Left Enter", 5, 0, false, false, 1, PickExit::kChosen},
      {"Up Enter", 5, 0, false, false, 0, PickExit::kChosen},
      {"Up", 5, 0, true, false, 1, PickExit::kUpPast},
      {"Left", 5, 0, true, false, 1, PickExit::kUpPast},
      {"Down Down Enter", 3, 1, false, false, 2, PickExit::kChosen},
      {"Down", 5, 4, false, true, 0, PickExit::kDownPast},
      {"End Down", 5, 0, false, true, 0, PickExit::kDownPast},
      {"End Enter", 5, 0, false, false, 4, PickExit::kChosen},
      {"End Home Enter", 5, 3, false, false, 0, PickExit::kChosen},
      {"PgDn Enter", 5, 1, false, false, 4, PickExit::kChosen},
      {"PgUp Enter", 5, 3, false, false, 0, PickExit::kChosen},
      {"PgDn", 5, 1, false, true, 1, PickExit::kPgDn},
      {"PgUp", 5, 3, true, false, 3, PickExit::kPgUp},
      {"Ctrl-PgUp", 5, 3, true, true, 3, PickExit::kFirstPage},
      {"Ctrl-Home", 5, 3, true, true, 3, PickExit::kFirstPage},
      {"Ctrl-PgDn", 5, 2, true, true, 2, PickExit::kLastPage},
      {"Ctrl-End", 5, 2, true, true, 2, PickExit::kLastPage},
      {"Ctrl-PgUp Enter", 5, 3, false, false, 0, PickExit::kChosen},
      {"Ctrl-End Enter", 5, 0, false, false, 4, PickExit::kChosen},
      {"Esc", 5, 3, false, false, 3, PickExit::kEsc},
      {"RightClick", 5, 1, false, false, 1, PickExit::kEsc},
      {"x Space F1 Tab Enter", 5, 1, false, false, 1, PickExit::kChosen},
      {"F10", 5, 1, false, false, -10, PickExit::kExtraKey},
      {"Enter", 5, 99, false, false, 4, PickExit::kChosen},
      {"Enter", 5, -3, false, false, 0, PickExit::kChosen},
      {"End Enter", 12, 0, false, false, 6, PickExit::kChosen},
  };
  for (const Case& c : cases) {
    PickArgs a = Frame(c.items);
    a.initial = c.initial;
    a.hasPrevious = c.previous;
    a.hasNext = c.next;
    a.extraKey = key::F10;
    ASSERT_TRUE(backend_.PushKeys(c.script)) << c.script;
    PickResult picked = PickList(a);
    EXPECT_EQ(picked.index, c.result) << c.script;
    EXPECT_EQ(picked.exit, c.exit) << c.script;
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.script;
  }
}

TEST_F(PickListTest, MouseClicks) {
  struct Case {
    int row, col;
    bool previous, next;
    int result;
    PickExit exit;
  };
  // Each click is followed by Enter, for the clicks that do not end the
  // list.
  const Case cases[] = {
      {5, 20, false, false, 2, PickExit::kChosen},  // third item
      {3, 12, false, false, 0, PickExit::kChosen},  // first column of the texts
      {7, 48, false, false, 4, PickExit::kChosen},  // last column of the bar
      {10, 30, true, true, 1, PickExit::kPgUp},     // [PgUp] at right - 20
      {10, 35, true, true, 1, PickExit::kPgUp},
      {10, 40, true, true, 1, PickExit::kPgDn},  // [PgDn] at right - 10
      {10, 45, true, true, 1, PickExit::kPgDn},
      {10, 40, false, false, 4, PickExit::kChosen},  // no next page: End, then Enter
      {3, 50, true, false, 0, PickExit::kChosen},    // up arrow moves the bar
      {9, 50, false, false, 2, PickExit::kChosen},   // down arrow moves the bar
      {9, 20, false, false, 1, PickExit::kChosen},   // row without an item
      {5, 11, false, false, 1, PickExit::kChosen},   // tag column
  };
  for (const Case& c : cases) {
    PickArgs a = Frame(5);
    // Starting on 1 makes each effect visible: row 5 is item 5 - 3 = 2, the up arrow gives 0, the
    // down arrow 2, and an ignored click leaves 1.
    a.initial = 1;
    a.hasPrevious = c.previous;
    a.hasNext = c.next;
    backend_.PushClick(c.row, c.col);
    backend_.PushKeys("Enter");
    // When the click itself ends the list, the Enter behind it stays queued; the loop at the end
    // takes it out so that it cannot answer the next case.
    PickResult picked = PickList(a);
    EXPECT_EQ(picked.index, c.result) << c.row << "," << c.col;
    EXPECT_EQ(picked.exit, c.exit) << c.row << "," << c.col;
    while (backend_.PendingKeys()) backend_.ReadKey(0, nullptr, nullptr);
  }
}

TEST_F(PickListTest, TagsToggleWithSpace) {
  PickArgs a = Frame(4);
  uint8_t tags[4] = {0, 0, 1, 0};
  a.tags = tags;
  // Item 0 is toggled once, item 1 twice, items 2 and 3 once, which turns 0 0 1 0 into 1 0 0 1 in
  // the caller's own array. Space leaves the bar where it is, hence the Down keys.
  backend_.PushKeys("Space Down Space Space Down Space Down Space Enter");
  EXPECT_EQ(PickList(a).index, 3);
  EXPECT_EQ(tags[0], 1);
  EXPECT_EQ(tags[1], 0);
  EXPECT_EQ(tags[2], 0);
  EXPECT_EQ(tags[3], 1);
  EXPECT_EQ(ui_cell(3, 11).ch, 0xFE);
  EXPECT_EQ(ui_cell(3, 11).attr, 0x1E);
  EXPECT_EQ(ui_cell(4, 11).ch, ' ');
  EXPECT_EQ(ui_cell(4, 11).attr, 0x1B);
}

TEST_F(PickListTest, SpaceWithoutTagsDoesNothing) {
  PickArgs a = Frame(3);
  backend_.PushKeys("Space Enter");
  EXPECT_EQ(PickList(a).index, 0);
  EXPECT_EQ(ui_cell(3, 11).ch, ' ');
}

TEST_F(PickListTest, DrawsArrowsLabelsItemsAndBar) {
  PickArgs a = Frame(3);
  a.hasNext = true;
  a.initial = 1;
  a.itemAttrs = {0x1B, 0x1B, 0x1C};
  backend_.PushKeys("Enter");
  PickList(a);
  EXPECT_EQ(ui_cell(3, 50).ch, 24);
  EXPECT_EQ(ui_cell(9, 50).ch, 25);
  EXPECT_EQ(ui_cell(3, 50).attr, 0x1B);
  // There is no previous page, so the double line of the frame remains where [PgUp] would stand.
  EXPECT_EQ(Cells(10, 30, 6), "══════") << KitScreenText();
  EXPECT_EQ(Cells(10, 40, 6), "[PgDn]");
  EXPECT_EQ(Cells(3, 12, 6), "Item 0");
  // Rows without an item are blanked across the inside of the frame, columns 11 to 49.
  EXPECT_EQ(Cells(6, 11, 39), std::string(39, ' '));
  EXPECT_EQ(ui_cell(4, 12).attr, 0x71);
  EXPECT_EQ(ui_cell(4, 48).attr, 0x71);
  // The bar ends at column 48, so the cell before the frame keeps its own colour.
  EXPECT_NE(ui_cell(4, 49).attr, 0x71);
  EXPECT_EQ(ui_cell(5, 12).attr, 0x1C);
}

TEST_F(PickListTest, BarKeepsAnItemsOwnForeground) {
  PickArgs a = Frame(3);
  a.itemAttrs = {0x1B, 0x1C, 0x1B};
  backend_.PushKeys("Down");
  backend_.PushKeys("Enter");
  EXPECT_EQ(PickList(a).index, 1);
  // The bar supplies background 7 and the item its foreground: 0xC without the intensity bit is 4,
  // which makes 0x74. An item in the list's normal colour gets the plain 0x71, as in the test
  // before.
  EXPECT_EQ(ui_cell(4, 20).attr, 0x74);  // light red dimmed to red on grey
  int row = 0, col = 0;
  ui_get_cursor_abs(&row, &col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 12);
}

TEST_F(PickListTest, PagingAwayClearsTheItems) {
  PickArgs a = Frame(3);
  a.hasNext = true;
  a.normalAttr = 0x17;
  backend_.PushKeys("PgDn");
  PickList(a);
  // Leaving for another page blanks the item area in normalAttr, so no text of the old page
  // remains if the next one is shorter.
  EXPECT_EQ(Cells(3, 11, 39), std::string(39, ' '));
  EXPECT_EQ(ui_cell(3, 12).attr, 0x17);
  EXPECT_EQ(Cells(10, 20, 6), "══════");
}

TEST_F(PickListTest, WithoutFrameNoArrows) {
  PickArgs a = Frame(3);
  // Style 5 drops the arrows, so the frame drawn by SetUp shows through at column 50, but the page
  // label still appears.
  a.borderStyle = 5;
  a.hasPrevious = true;
  backend_.PushKeys("Enter");
  PickList(a);
  EXPECT_EQ(ui_cell(3, 50).ch, 0xBA);
  EXPECT_EQ(Cells(10, 30, 6), "[PgUp]");
}

TEST_F(PickListTest, CursorShapeComesBack) {
  for (int items : {2, 0}) {
    ui_cursor(kCursorBlock);
    PickArgs a = Frame(items);
    // The routine changes the cursor after the list has started, yet the shape from before the
    // call must return, also for a list without items.
    a.openRoutine = [] { ui_cursor(kCursorHidden); };
    backend_.PushKeys("Esc");
    PickList(a);
    EXPECT_EQ(ui_cursor_shape(), kCursorBlock) << items;
  }
}

TEST_F(PickListTest, OpenRoutineRunsFirst) {
  // Static because the lambda captures nothing; it is set to 0 separately, since a static keeps
  // its value if the test is repeated in one process.
  static int calls;
  calls = 0;
  PickArgs a = Frame(2);
  a.openRoutine = [] { ++calls; };
  backend_.PushKeys("Enter");
  PickList(a);
  EXPECT_EQ(calls, 1);
}

TEST_F(PickListTest, AnEmptyListIsAChoiceOfNothing) {
  static std::string seen;
  backend_.onWait = [](WatchingBackend&) { seen = KitScreenText(); };
  backend_.PushKeys("Enter");
  PickArgs a = Frame(0);
  // An empty list reports an error, whose box takes the Enter, and then counts as Esc, so a caller
  // needs no special case for it.
  EXPECT_EQ(PickList(a).exit, PickExit::kEsc);
  EXPECT_NE(seen.find("Array of pointers is invalid."), std::string::npos) << seen;
  EXPECT_EQ(ui_window_count(), 0);
}

}  // namespace

namespace {

class PickListMonoTest : public KitTest {};

TEST_F(PickListMonoTest, AttributesMappedOnAMonochromeDisplay) {
  ui_video_option(3);
  PickArgs a = Frame(2);
  a.itemAttrs = {0x1B, 0x1C};
  backend_.PushKeys("Enter");
  PickList(a);
  // The bar and the items' own colours both go through the monochrome mapping; item 0 carries the
  // bar and item 1 its own 0x1C.
  EXPECT_EQ(ui_cell(3, 12).attr, ui_mono_attr(0x71));
  EXPECT_EQ(ui_cell(4, 12).attr, ui_mono_attr(0x1C));
}

}  // namespace

// 20 items in pages of 9: pages start at 0, 9 and 18.
TEST(TurnPageTest, MovesPageAndSelectionAsTheOutcomeSays) {
  struct Case {
    PickExit exit;
    int result, first;
    bool goesOn;
    int wantFirst, wantSelection;
  } cases[] = {
      {PickExit::kDownPast, 0, 0, true, 9, 0},  {PickExit::kPgDn, 4, 9, true, 18, 4},
      {PickExit::kPgDn, 4, 18, true, 18, 4},    {PickExit::kUpPast, 0, 9, true, 0, 8},
      {PickExit::kPgUp, 3, 9, true, 0, 3},      {PickExit::kFirstPage, 5, 18, true, 0, 0},
      {PickExit::kLastPage, 2, 0, true, 18, 1}, {PickExit::kChosen, 6, 9, false, 9, 6},
      {PickExit::kEsc, 2, 9, false, 9, 2},
  };
  // From the last page PgDn stays at 18 but still asks for another round. It keeps selection 4
  // though only items 18 and 19 are there; PickList holds too large an initial to the last item.
  // kLastPage gives 19 - 18 = 1, the last item, and kUpPast gives 8, the bottom of a page of nine.
  for (const Case& c : cases) {
    int first = c.first, selection = -1;
    const int shown = static_cast<int>(c.exit);
    EXPECT_EQ(TurnPage({c.result, c.exit}, 9, 20, &first, &selection), c.goesOn) << shown;
    EXPECT_EQ(first, c.wantFirst) << shown;
    EXPECT_EQ(selection, c.wantSelection) << shown;
  }
}
