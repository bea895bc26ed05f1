/*
 * Tests windows through the cells they leave on the screen: opening, shadows, moving, borders,
 * titles, lines, colours, stacking and resizing. Most calls name no window and act on the active
 * one, normally the last opened, so the order of opening, activating and closing decides what each
 * test touches. Screen pictures taken before a step are compared with the screen after it is
 * undone. Expected positions are worked out for the 25 by 80 screen the tests start with.
 */
#include <vector>

#include "support/case_name.h"
#include "ui_fixture.h"

namespace {

// A screen where every cell differs, so that a wrong restore shows.
void PaintPattern() {
  // The mask keeps the colour below 0x80. Cell (7, 22) gets letter (49 + 22) % 26 = 19, a 'T', and
  // colour 134 & 0x7F = 6.
  for (int r = 0; r < ui_screen_rows(); ++r)
    for (int c = 0; c < ui_screen_cols(); ++c)
      ui_put_cell_abs(r, c, static_cast<uint8_t>('A' + (r * 7 + c) % 26),
                      static_cast<Attr>((r * 16 + c) & 0x7F));
}

// Stops at the first differing cell. The assertion leaves only this helper, so the calling test
// carries on after a failure.
void ExpectSameScreen(const ScreenImage& before, const std::string& dump) {
  ScreenImage now = ui_save_screen();
  for (int i = 0; i < ui_screen_rows() * ui_screen_cols(); ++i)
    ASSERT_EQ(now.cells[i], before.cells[i])
        << "row " << i / ui_screen_cols() << " col " << i % ui_screen_cols() << "\n"
        << dump;
}

// The second window overlaps the first and its shadow, so each close has to bring back the picture
// from just before that window was opened, shadows of lower windows included.
TEST_F(UiTest, OverlappingShadowedWindowsRestoreTheScreenExactly) {
  PaintPattern();
  ScreenImage before = ui_save_screen();
  ASSERT_NE(ui_open_window(2, 2, 10, 30, 1, 0x1F, 0x1E), 0);
  ui_window_shadow(0x08);
  // Taken after the first shadow is cast, because that shadow must still be there once the two
  // upper windows are gone.
  ScreenImage afterFirst = ui_save_screen();
  ASSERT_NE(ui_open_window(8, 25, 15, 60, 0, 0x4F, 0x4E), 0);
  ui_window_shadow(0x08);
  ui_print("text over both");
  ASSERT_NE(ui_open_window(14, 70, 24, 79, 3, 0x2F, 0x2E), 0);  // shadow off the screen
  ui_window_shadow(0x08);
  EXPECT_EQ(ui_window_count(), 3);

  ASSERT_TRUE(ui_close_window());
  ASSERT_TRUE(ui_close_window());
  ExpectSameScreen(afterFirst, Dump());
  ASSERT_TRUE(ui_close_window());
  ExpectSameScreen(before, Dump());
  // With no window left, closing reports false and the active handle is 0, the same value a
  // refused opening returns.
  EXPECT_FALSE(ui_close_window());
  EXPECT_EQ(ui_active_window(), 0);
}

// The shadow is two columns wide and one row high, shifted down by one row and right by two
// columns. For a window ending at row 8, column 20 it covers columns 21 and 22 on rows 6 to 9, and
// row 9 from column 12 on.
TEST_F(UiTest, ShadowDarkensTheCellsRightAndBelow) {
  PaintPattern();
  ASSERT_NE(ui_open_window(5, 10, 8, 20, 0, 0x1F, 0x1E), 0);
  ui_window_shadow(0x08);
  std::string dump = Dump();
  EXPECT_NE(ui_cell(5, 21).attr, 0x08) << dump;  // the top row casts none
  for (int r = 6; r <= 9; ++r) {
    EXPECT_EQ(ui_cell(r, 21).attr, 0x08) << r << "\n" << dump;
    EXPECT_EQ(ui_cell(r, 22).attr, 0x08) << r;
  }
  for (int c = 12; c <= 20; ++c) EXPECT_EQ(ui_cell(9, c).attr, 0x08) << c;
  // These cells bound the shadow's bottom row on both sides. The pattern gives them 0x1B and 0x27,
  // so neither can be 0x08 by chance.
  EXPECT_NE(ui_cell(9, 11).attr, 0x08);
  EXPECT_NE(ui_cell(9, 23).attr, 0x08);
  // The characters under a shadow stay readable.
  EXPECT_EQ(ui_cell(9, 15).ch, 'A' + (9 * 7 + 15) % 26);
  Cell under = ui_cell(7, 22);
  // A colour of -1 takes the shadow off and must bring back the colours it hid, here (112 + 22) &
  // 0x7F = 6.
  ui_window_shadow(-1);
  EXPECT_EQ(ui_cell(7, 22).ch, under.ch);
  EXPECT_EQ(ui_cell(7, 22).attr, (7 * 16 + 22) & 0x7F);
}

// Only the size of the given rectangle counts in a centred direction. The first box is 3 by 33, so
// its top is (25 - 3) / 2 = 11 and its left (80 - 33) / 2 = 23, rounded down. The second is 69
// wide, giving left 5, and keeps its rows because it is centred across only.
TEST_F(UiTest, CentringKeepsTheSize) {
  WindowHandle both = ui_open_window(9, 0, 11, 32, 0, 0x4F, 0x4F, kCentreBoth);
  WindowRect r;
  ASSERT_TRUE(ui_window_rect(both, &r));
  EXPECT_EQ(r.top, 11);
  EXPECT_EQ(r.bottom, 13);
  EXPECT_EQ(r.left, 23);
  EXPECT_EQ(r.right, 55);
  WindowHandle across = ui_open_window(6, 6, 13, 74, 0, 0x07, 0x07, kCentreH);
  ASSERT_TRUE(ui_window_rect(across, &r));
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.right, 73);
}

// Bottom row 25 is one past the last row, a left edge of -1 is off the screen, and a width of 91
// can't be helped by centring. A refusal returns 0 and leaves no window counted.
TEST_F(UiTest, WindowsThatDoNotFitAreRefused) {
  EXPECT_EQ(ui_open_window(20, 0, 25, 10, 0, 0x07, 0x07), 0);
  EXPECT_EQ(ui_open_window(0, -1, 5, 10, 0, 0x07, 0x07), 0);
  EXPECT_EQ(ui_open_window(0, 0, 5, 90, 0, 0x07, 0x07, kCentreBoth), 0);
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(UiTest, MovedWindowTakesItsContentAndShadowAlong) {
  PaintPattern();
  ScreenImage before = ui_save_screen();
  ASSERT_NE(ui_open_window(2, 2, 6, 20, 0, 0x1F, 0x1E), 0);
  ui_window_shadow(0x08);
  ui_print_at(1, 1, 0x1E, "hello");
  ASSERT_TRUE(ui_move_window(12, 40));
  std::string dump = Dump();
  // The text sits at interior (1, 1), which lies one further cell inside the frame: 12 + 1 + 1 =
  // 14 and 40 + 1 + 1 = 42.
  EXPECT_EQ(Chars(14, 42, 5), "hello") << dump;
  EXPECT_EQ(ui_cell(12, 40).ch, 0xDA);
  EXPECT_EQ(ui_cell(13, 59).attr, 0x08);
  EXPECT_EQ(ui_cell(17, 50).attr, 0x08);
  // The old place shows what was there before.
  EXPECT_EQ(ui_cell(2, 2), before.cells[2 * ui_screen_cols() + 2]);
  // Row 7 held the old shadow, not the window itself, so the shadow's cells must be put back too.
  EXPECT_EQ(ui_cell(7, 10), before.cells[7 * ui_screen_cols() + 10]);
  // Five rows from row 22 would end at row 26. The refused move must leave the window able to
  // close cleanly afterwards.
  EXPECT_FALSE(ui_move_window(22, 40));
  ASSERT_TRUE(ui_close_window());
  ExpectSameScreen(before, Dump());
}

struct BorderCase {
  int style;
  uint8_t topLeft, top, topRight, side, bottomLeft, bottomRight;
};

// Takes the screen setup from UiTest and adds the parameter, so every border style starts on a
// freshly initialised kit.
class BorderStyleTest : public UiTest, public testing::WithParamInterface<BorderCase> {};

TEST_P(BorderStyleTest, DrawsTheFrameGlyphs) {
  const BorderCase& b = GetParam();
  ASSERT_NE(ui_open_window(3, 3, 7, 12, b.style, 0x1F, 0x17), 0);
  std::string dump = Dump();
  EXPECT_EQ(ui_cell(3, 3).ch, b.topLeft) << dump;
  EXPECT_EQ(ui_cell(3, 7).ch, b.top);
  EXPECT_EQ(ui_cell(3, 12).ch, b.topRight);
  EXPECT_EQ(ui_cell(5, 3).ch, b.side);
  EXPECT_EQ(ui_cell(5, 12).ch, b.side);
  EXPECT_EQ(ui_cell(7, 3).ch, b.bottomLeft);
  EXPECT_EQ(ui_cell(7, 12).ch, b.bottomRight);
  EXPECT_EQ(ui_cell(3, 3).attr, 0x1F);
  // The frame takes one cell on each side: 5 by 10 outside leaves 3 by 8 inside.
  EXPECT_EQ(ui_window_rows(), 3);
  EXPECT_EQ(ui_window_cols(), 8);
}

// Styles 0 and 1 are single and double lines, 2 has double sides only, 3 has double top and bottom
// only, and 4 is made of blocks. The last case sets the 0x80 bit on top of style 1 and expects the
// same glyphs as style 1.
INSTANTIATE_TEST_SUITE_P(Window, BorderStyleTest,
                         testing::Values(BorderCase{0, 0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},
                                         BorderCase{1, 0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},
                                         BorderCase{2, 0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD},
                                         BorderCase{3, 0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE},
                                         BorderCase{4, 0xDC, 0xDC, 0xDC, 0xDB, 0xDF, 0xDF},
                                         BorderCase{0x81, 0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC}),
                         [](const auto& c) {
                           return CaseName("style_" + HexName(c.param.style), c.index);
                         });

// Style 5 has no frame, so the interior size equals the outer size and printing starts in the
// window's own corner cell.
TEST_F(UiTest, FramelessWindowIsAllInterior) {
  ui_fill_char(0xB0);
  ASSERT_NE(ui_open_window(1, 1, 19, 78, 5, 0x1B, 0x3B), 0);
  // The fill character is kept between calls and used at opening. Setting it back here must not
  // change the window already open, and later windows depend on it.
  ui_fill_char(' ');
  EXPECT_EQ(ui_window_rows(), 19);
  EXPECT_EQ(ui_window_cols(), 78);
  EXPECT_EQ(ui_cell(1, 1), (Cell{0xB0, 0x3B})) << Dump();
  EXPECT_EQ(ui_cell(19, 78), (Cell{0xB0, 0x3B}));
  ui_print("x");
  EXPECT_EQ(ui_cell(1, 1).ch, 'x');
  // Later windows are filled with the blank again.
  ASSERT_NE(ui_open_window(5, 5, 8, 8, 0, 0x07, 0x07), 0);
  EXPECT_EQ(ui_cell(6, 6).ch, ' ');
}

TEST_F(UiTest, TitlesAndBorderTexts) {
  ASSERT_NE(ui_open_window(0, 0, 4, 21, 0, 0x4F, 0x4F), 0);
  ui_window_title("[ Error ]", kTitleCentre, 0x4E);
  // The interior is 20 columns wide from column 1, so nine characters start at 1 + (20 - 9) / 2 =
  // 6.
  EXPECT_EQ(Chars(0, 6, 9), "[ Error ]") << Dump();
  EXPECT_EQ(ui_cell(0, 6).attr, 0x4E);
  ui_window_title("L", kTitleLeft, 0x4F);
  EXPECT_EQ(ui_cell(0, 1).ch, 'L');
  EXPECT_EQ(ui_cell(0, 6).ch, 0xC4);  // the old title is gone
  ui_window_title("R", kTitleRight, 0x4F);
  EXPECT_EQ(ui_cell(0, 20).ch, 'R');
  EXPECT_EQ(ui_cell(0, 1).ch, 0xC4);
  // The position counts from the frame's left corner. The text is too long for the columns from 3
  // to 20 and has to be cut before the corner at 21.
  ui_border_text(kBorderBottom, 3, " F10 - Accept and more than fits ", 0x1F);
  EXPECT_EQ(Chars(4, 3, 5), " F10 ") << Dump();
  EXPECT_EQ(ui_cell(4, 21).ch, 0xD9);  // never over the corner
}

// The joining glyph depends on both the line's style and the frame's current style, so double and
// single lines are tried on a double frame, then a double line on a single one. Rows and columns
// are interior ones: row 1 is drawn on screen row 2.
TEST_F(UiTest, HorizontalLinesJoinTheFrame) {
  ASSERT_NE(ui_open_window(0, 0, 10, 79, 1, 0x1B, 0x1B), 0);
  ui_hline(1, 0, 78, 1, 0x1E);
  EXPECT_EQ(ui_cell(2, 0), (Cell{0xCC, 0x1E})) << Dump();
  EXPECT_EQ(ui_cell(2, 40).ch, 0xCD);
  EXPECT_EQ(ui_cell(2, 79).ch, 0xB9);
  ui_hline(3, 0, 78, 0, 0x1E);
  EXPECT_EQ(ui_cell(4, 0).ch, 0xC7);
  EXPECT_EQ(ui_cell(4, 79).ch, 0xB6);
  // A line that does not reach a side leaves that side alone.
  ui_hline(5, 2, 10, 0, 0x1E);
  EXPECT_EQ(ui_cell(6, 0).ch, 0xBA);
  EXPECT_EQ(ui_cell(6, 3).ch, 0xC4);
  ui_set_border(0, 0x1B);
  // A count of 200 is far beyond the 78 interior columns; the line must end in a join on the right
  // side.
  ui_hline(7, 0, 200, 1, 0x1B);
  EXPECT_EQ(ui_cell(8, 0).ch, 0xC6);
  EXPECT_EQ(ui_cell(8, 79).ch, 0xB5);
}

// The first colour goes to the frame and the second to the interior, while the characters stay.
// Changing the border afterwards redraws the frame only.
TEST_F(UiTest, SetColoursRecoloursFrameAndInterior) {
  ASSERT_NE(ui_open_window(0, 0, 3, 10, 1, 0x1B, 0x1B), 0);
  ui_print("abc");
  ui_set_colours(0x07, 0x0F);
  EXPECT_EQ(ui_cell(0, 0), (Cell{0xC9, 0x07})) << Dump();
  EXPECT_EQ(ui_cell(1, 1), (Cell{'a', 0x0F}));
  EXPECT_EQ(ui_cell(2, 9).attr, 0x0F);
  ui_set_border(0, 0x07);
  EXPECT_EQ(ui_cell(0, 0).ch, 0xDA);
  EXPECT_EQ(ui_cell(1, 1).ch, 'a');
}

// Releasing drops the window from the stack without putting back what it covered. Its handle is
// dead from then on, and the window below becomes active.
TEST_F(UiTest, ReleasedWindowStaysOnScreen) {
  WindowHandle lower = ui_open_window(0, 0, 5, 20, 0, 0x07, 0x07);
  WindowHandle upper = ui_open_window(2, 2, 8, 30, 1, 0x1F, 0x1F);
  ui_release_window();
  EXPECT_EQ(ui_window_count(), 1);
  EXPECT_EQ(ui_active_window(), lower);
  EXPECT_EQ(ui_cell(2, 2).ch, 0xC9) << Dump();
  EXPECT_FALSE(ui_activate_window(upper));
}

TEST_F(UiTest, ActivatedWindowReceivesThePrinting) {
  WindowHandle lower = ui_open_window(0, 0, 5, 20, 0, 0x07, 0x07);
  WindowHandle upper = ui_open_window(10, 0, 15, 20, 0, 0x07, 0x07);
  // Printing follows the active window, not the order of opening. Closing that window by its
  // handle then makes the other one active.
  ASSERT_TRUE(ui_activate_window(lower));
  ui_print("low");
  EXPECT_EQ(Chars(1, 1, 3), "low") << Dump();
  ASSERT_TRUE(ui_close_window(lower));
  EXPECT_EQ(ui_active_window(), upper);
}

// The flag is combined with the style number, and the finished frame and interior must be there as
// soon as the opening call returns.
TEST_F(UiTest, ExplodingWindowIsDrawnAtOnce) {
  ASSERT_NE(ui_open_window(5, 5, 10, 20, 1 | kBorderExplode, 0x1F, 0x1E), 0);
  EXPECT_EQ(ui_cell(5, 5).ch, 0xC9) << Dump();
  EXPECT_EQ(ui_cell(6, 6).attr, 0x1E);
}

}  // namespace

TEST_F(UiTest, RestyledFrameKeepsItsTitleAndBorderTexts) {
  ASSERT_NE(ui_open_window(2, 40, 8, 72, 1, 0x1B, 0x1B), 0);
  ui_window_title(" MAIN MENU ", kTitleCentre, 0x1B);
  ui_border_text(kBorderBottom, 2, " F1 ", 0x1E);
  // The frame is redrawn twice in other styles and colours. Title and bottom text must survive
  // both times in their own colours, which the 0x1E text shows best, since no frame here uses that
  // colour.
  ui_set_border(0, 0x07);
  ui_set_border(1, 0x1B);
  EXPECT_EQ(Chars(2, 51, 11), " MAIN MENU ") << Dump();
  EXPECT_EQ(ui_cell(2, 51).attr, 0x1B);
  EXPECT_EQ(Chars(8, 42, 4), " F1 ") << Dump();
  EXPECT_EQ(ui_cell(8, 42).attr, 0x1E);
  EXPECT_EQ(ui_cell(2, 40).ch, 0xC9);  // double-line corner again
}

TEST_F(UiTest, NewTitleReplacesTheOldOne) {
  ASSERT_NE(ui_open_window(10, 0, 12, 40, 0, 0x4F, 0x4F), 0);
  ui_window_title(" You have 3 tries to get it right. ", kTitleCentre, 0x4E);
  ui_window_title(" This is your last try. ", kTitleCentre, 0x4E);
  std::string top = Chars(10, 1, 39);
  // The interior is 39 wide and the new title 24 long, leaving 7 line glyphs before it and 8
  // after. The old title, 35 long, began at column 3, so leftovers would show on both sides.
  EXPECT_EQ(top, std::string(7, '\xC4') + " This is your last try. " + std::string(8, '\xC4'))
      << Dump();
  EXPECT_EQ(ui_cell(10, 2).attr, 0x4F);
}

// A covered window's row written across: what the windows above hide shows
// when they close, what a shadow darkens shows darkened until then.
TEST_F(UiTest, FillInCoveredWindowShowsAsTheWindowsAboveClose) {
  PaintPattern();
  WindowHandle bottom = ui_open_window(0, 0, 24, 79, 1, 0x09, 0x3B);
  ASSERT_NE(bottom, 0);
  ScreenImage beforeCover = ui_save_screen();
  ASSERT_NE(ui_open_window(0, 10, 3, 30, 0, 0x1F, 0x1E), 0);  // covers row 0, 10..30
  ASSERT_NE(ui_open_window(1, 40, 4, 50, 0, 0x2F, 0x2E), 0);  // shadow reaches row 5 only
  ui_window_shadow(0x08);
  ASSERT_NE(ui_open_window(0, 60, 1, 65, 0, 0x4F, 0x4E), 0);
  ui_window_shadow(0x08);  // darkens 66..67 on row 1, not row 0

  // Writes to a window that isn't active, by absolute position: columns 1 to 78 of row 0. Free
  // cells change at once, while those under other windows must appear only when these close.
  ui_fill_in_window_abs(bottom, 0, 1, 78, '=', 0x0C);
  std::string dump = Dump();
  EXPECT_EQ(ui_cell(0, 1), (Cell{'=', 0x0C})) << dump;
  EXPECT_EQ(ui_cell(0, 78), (Cell{'=', 0x0C}));
  EXPECT_EQ(ui_cell(0, 79), beforeCover.cells[79]) << "beyond the count";
  EXPECT_EQ(ui_cell(0, 20), (Cell{0xC4, 0x1F})) << "covered cells wait";
  EXPECT_EQ(ui_cell(0, 62), (Cell{0xC4, 0x4F}));

  // Closes the three covering windows from the top down; the bottom window stays open, so its own
  // row is what shows.
  ui_close_window();
  ui_close_window();
  ui_close_window();
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(ui_cell(0, c), (Cell{'=', 0x0C})) << c << "\n" << Dump();
  EXPECT_EQ(ui_cell(1, 20), beforeCover.cells[ui_screen_cols() + 20]) << "other rows untouched";
}

TEST_F(UiTest, FillInWindowDarkenedByAShadowAbove) {
  WindowHandle bottom = ui_open_window(0, 0, 24, 79, 1, 0x09, 0x3B);
  ASSERT_NE(ui_open_window(2, 10, 5, 20, 0, 0x1F, 0x1E), 0);
  ui_window_shadow(0x08);  // columns 21..22 from row 3 down
  // A count of 200 runs beyond the 80 columns. Row 4 crosses the upper window at columns 10 to 20
  // and its shadow at 21 and 22, so one call meets free, covered and darkened cells.
  ui_fill_in_window_abs(bottom, 4, 0, 200, '*', 0x0E);
  EXPECT_EQ(ui_cell(4, 21), (Cell{'*', 0x08})) << Dump();
  EXPECT_EQ(ui_cell(4, 15).ch, ' ');
  ui_close_window();
  EXPECT_EQ(ui_cell(4, 21), (Cell{'*', 0x0E})) << Dump();
  EXPECT_EQ(ui_cell(4, 15), (Cell{'*', 0x0E}));
  EXPECT_EQ(ui_cell(4, 0), (Cell{'*', 0x0E})) << "the frame is part of the window's picture";
}

// A new size puts every window back showing what it showed: the anchored
// ones follow the last row, a box centred from top to bottom is centred
// again, a form's window keeps its place; only waits that ask see it.
TEST_F(UiTest, ResizingPutsTheWindowsBackForTheNewRows) {
  ui_fill_char(0xB0);
  WindowHandle backdrop = ui_open_window(0, 0, 24, 79, 1, 0x09, 0x3B);
  // The backdrop has to remember its own fill: rows gained by a later resize must show 0xB0
  // although the setting is a blank by then.
  ui_fill_char(' ');
  ui_border_text(kBorderBottom, 20, " notice ", 0x0F);
  ui_window_anchor(backdrop, kAnchorBottom);
  WindowHandle bar = ui_open_window(21, 1, 23, 78, 0, 0x1B, 0x1B);
  ui_print_at(0, 1, 0x1E, "Current Packet");
  ui_window_anchor(bar, kAnchorMove);
  int relayouts = 0;
  // The callback names no window and runs while the box is the active one, so its text reaches the
  // bar only if the bar is made active for the call. The loop checks that the box is active again
  // afterwards.
  ui_window_relayout(bar, [&relayouts] {
    ++relayouts;
    ui_print_at(0, 20, 0x1E, "again");
  });
  WindowHandle fixed = ui_open_window(2, 40, 8, 72, 1, 0x1B, 0x1B);
  ui_print_at(0, 1, 0x1B, "MAIN MENU");
  WindowHandle box = ui_open_window(0, 0, 2, 21, 0, 0x4F, 0x4F, kCentreBoth);
  ui_print_at(0, 1, 0x4F, "Question?");
  ui_goto(0, 11);
  ui_window_shadow(0x08);

  struct Step {
    const char* script;
    int rows;
  };
  int serial = ui_screen_serial();
  // Asking for 20 rows is expected to give 25. The sizes grow, shrink and grow again, so
  // stretching and cutting back are both covered.
  for (const Step& s : {Step{"Resize:40 y", 40}, Step{"Resize:60 y", 60}, Step{"Resize:20 y", 25},
                        Step{"Resize:31 y", 31}}) {
    ASSERT_TRUE(backend.PushKeys(s.script));
    EXPECT_EQ(ui_get_key(), 0x1579) << s.script;  // the plain wait goes on
    EXPECT_NE(ui_screen_serial(), serial) << s.script;
    // No key is left in the queue: the call reports the resize because the serial it is given is
    // older than the screen's. Storing the new serial afterwards prepares the next step.
    EXPECT_EQ(ui_get_key_or_resize(serial), key::Resize) << s.script;
    serial = ui_screen_serial();
    int last = s.rows - 1;
    ASSERT_EQ(ui_screen_rows(), s.rows);
    WindowRect r;
    ASSERT_TRUE(ui_window_rect(backdrop, &r));
    EXPECT_EQ(r.bottom, last) << s.script;
    EXPECT_EQ(ui_cell(last, 0).ch, 0xC8) << s.script << "\n" << Dump();
    EXPECT_EQ(ui_cell(last, 79).ch, 0xBC) << s.script;
    EXPECT_EQ(Chars(last, 20, 8), " notice ") << s.script;
    // The bar takes the three rows above the backdrop's bottom frame, so last - 4 is the nearest
    // row where the backdrop itself shows.
    EXPECT_EQ(ui_cell(last - 4, 0).ch, 0xBA) << s.script;
    EXPECT_EQ(ui_cell(last - 4, 1).ch, 0xB0) << s.script;
    ASSERT_TRUE(ui_window_rect(bar, &r));
    EXPECT_EQ(r.top, last - 3) << s.script;
    EXPECT_EQ(Chars(last - 2, 3, 14), "Current Packet") << s.script;
    EXPECT_EQ(Chars(last - 2, 22, 5), "again") << s.script;
    EXPECT_EQ(Chars(3, 42, 9), "MAIN MENU") << s.script;
    ASSERT_TRUE(ui_window_rect(box, &r));
    // The box is 3 rows high: with 40 rows its top is (40 - 3) / 2 = 18.
    EXPECT_EQ(r.top, (s.rows - 3) / 2) << s.script;
    EXPECT_EQ(Chars(r.top + 1, r.left + 2, 9), "Question?") << s.script;
    EXPECT_EQ(ui_cell(r.top + 3, r.left + 4).attr, 0x08) << s.script << " shadow";
    int row = 0, col = 0;
    ui_get_cursor_abs(&row, &col);
    // The cursor was placed on the box's first interior row and has to travel with the box.
    EXPECT_EQ(row, r.top + 1) << s.script;
    EXPECT_EQ(ui_active_window(), box);
  }
  // One call for each of the four sizes, although several waits run in each step.
  EXPECT_EQ(relayouts, 4);
  // Closing them leaves the screen as the backdrop was stretched to.
  ui_close_window(box);
  ui_close_window(fixed);
  ui_close_window(bar);
  // With 31 rows the bar stood on rows 27 to 29 and its text began at this cell, so the backdrop's
  // fill must be back here.
  EXPECT_EQ(ui_cell(28, 3).ch, 0xB0);
  ui_close_window(backdrop);
  EXPECT_EQ(ui_cell(30, 0).ch, ' ');
}
