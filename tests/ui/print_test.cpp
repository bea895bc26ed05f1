/*
 * Checks how text reaches a window: escape sequences, control characters, wrapping, scrolling,
 * centring and clearing. The window tests open a framed window, print, and read cells back from
 * the library's own screen, so no flush is needed. Window coordinates count from the first cell
 * inside the frame, whereas ui_cell and Chars take screen positions; in a window opened at 0, 0
 * the two differ by one each way.
 */
#include <string>

#include "support/case_name.h"
#include "ui_fixture.h"

namespace {

struct EscapeCase {
  const char* text;
  Attr start;
  Attr expected;  // attribute of the last character printed
};

class EscapeTest : public UiTest, public testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, SetsTheAttributeOfWhatFollows) {
  const EscapeCase& c = GetParam();
  ASSERT_NE(ui_open_window(0, 0, 4, 30, 0, 0x07, c.start), 0);
  ui_print(c.text);
  int row, col;
  ui_window_cursor(&row, &col);
  // The cursor stands one past the last character and the frame shifts columns by one, so col
  // itself is the screen column of that character. For a lone x the cursor is at 0, 1 and the cell
  // at 1, 1.
  EXPECT_EQ(ui_cell(1 + row, col).attr, c.expected) << Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Print, EscapeTest,
    testing::Values(EscapeCase{"\x1B"
                               "A\x4Fx",
                               0x1E, 0x4F},
                    EscapeCase{"\x1B"
                               "A\x4Fx",
                               0x9E, 0xCF},  // blink stays
                    EscapeCase{"\x1B"
                               "A\xCFx",
                               0x1E, 0x4F},  // blink is not set by A
                    EscapeCase{"\x1B"
                               "F\x0Cx",
                               0x1A, 0x1C},  // fg & 7: intensity kept
                    EscapeCase{"\x1B"
                               "F\x04x",
                               0x12, 0x14},
                    EscapeCase{"\x1B"
                               "B\x47x",
                               0x1E, 0x4E},
                    EscapeCase{"\x1B"
                               "B\xF0x",
                               0x9E, 0xFE},
                    EscapeCase{"\x1B+x", 0x1E, 0x1F}, EscapeCase{"\x1B-x", 0x1E, 0x1D},
                    EscapeCase{"\x1BIx", 0x17, 0x1F}, EscapeCase{"\x1BI\x1BIx", 0x17, 0x17},
                    EscapeCase{"ab\x1B"
                               "AnY",
                               0x4F, 0x6E}),
    [](const auto& c) {
      return CaseName(HexName(c.param.start) + "_to_" + HexName(c.param.expected), c.index);
    });

struct WidthCase {
  const char* text;
  int width;
};

class TextWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(TextWidthTest, CountsOnlyVisibleCharacters) {
  EXPECT_EQ(ui_text_width(GetParam().text), GetParam().width) << GetParam().text;
}

// Escapes with their argument and the backspace take no room, so Quit? with its coloured Y is 7
// wide. Of several lines the longest counts: 9, not 12. A sequence cut off by the end of the text
// adds nothing.
INSTANTIATE_TEST_SUITE_P(Print, TextWidthTest,
                         testing::Values(WidthCase{"", 0}, WidthCase{"hello", 5},
                                         WidthCase{"\x1B"
                                                   "A\x4Fhi",
                                                   2},
                                         WidthCase{"Quit? \x1B"
                                                   "AnY\b",
                                                   7},
                                         WidthCase{"\x1B+\x1B-\x1BIab", 2},
                                         WidthCase{"\x1B"
                                                   "F\x41"
                                                   "\x1B"
                                                   "B\x42x",
                                                   1},
                                         WidthCase{"one\ntwo three", 9}, WidthCase{"cut\x1B", 3},
                                         WidthCase{"cut\x1B"
                                                   "A",
                                                   3}),
                         [](const auto& c) {
                           return CaseName("width_" + std::to_string(c.param.width), c.index);
                         });

TEST_F(UiTest, QuestionLeavesTheCursorOnTheDefaultAnswer) {
  ASSERT_NE(ui_open_window(10, 10, 12, 40, 1, 0x4F, 0x4F), 0);
  ui_print(
      " Quit? \x1B"
      "AnY\b");
  // Seven characters come before the Y, so it lands in screen column 10 + 1 + 7 = 18. The
  // backspace then moves the cursor back onto it.
  EXPECT_EQ(ui_cell(11, 18).ch, 'Y') << Dump();
  EXPECT_EQ(ui_cell(11, 18).attr, 0x6E);
  int row, col;
  ui_get_cursor_abs(&row, &col);
  EXPECT_EQ(row, 11);
  EXPECT_EQ(col, 18);
  // The escape colours the rest of that text only.
  EXPECT_EQ(ui_window_attr(), 0x4F);
}

TEST_F(UiTest, PrintWrapsAtTheEdgeAndScrollsAtTheBottom) {
  ASSERT_NE(ui_open_window(5, 5, 8, 10, 0, 0x07, 0x1E), 0);  // 2 x 4 interior
  // Eight characters fill the window exactly and nothing scrolls yet; the move to a new row waits
  // for the next character, here the i.
  ui_print("abcdefgh");
  EXPECT_EQ(Chars(6, 6, 4), "abcd") << Dump();
  EXPECT_EQ(Chars(7, 6, 4), "efgh");
  ui_print("ij");
  EXPECT_EQ(Chars(6, 6, 4), "efgh") << Dump();
  EXPECT_EQ(Chars(7, 6, 4), "ij  ");
  EXPECT_EQ(ui_cell(7, 9).attr, 0x1E);
  // The frame is never written over.
  EXPECT_EQ(ui_cell(7, 10).ch, 0xB3);
  EXPECT_EQ(ui_cell(8, 6).ch, 0xC4);
}

TEST_F(UiTest, NewlinesAndCarriageReturns) {
  ASSERT_NE(ui_open_window(0, 0, 5, 20, 0, 0x07, 0x07), 0);
  // A carriage return goes to column 0 without clearing, so X replaces only the a. The newline
  // goes to the start of the next row by itself, and the backspace lets g overwrite f.
  ui_print("abc\rX\nde\r\nf\bg");
  EXPECT_EQ(Chars(1, 1, 3), "Xbc") << Dump();
  EXPECT_EQ(Chars(2, 1, 2), "de");
  EXPECT_EQ(Chars(3, 1, 2), "g ");
}

TEST_F(UiTest, FullLineThenNewlineDoesNotSkipARow) {
  ASSERT_NE(ui_open_window(0, 0, 4, 5, 0, 0x07, 0x07), 0);  // 3 x 4 interior
  ui_print("abcd\nef");
  EXPECT_EQ(Chars(2, 1, 2), "ef") << Dump();
}

TEST_F(UiTest, CentredPrinting) {
  ASSERT_NE(ui_open_window(0, 0, 4, 21, 0, 0x07, 0x17), 0);  // 20 columns inside
  ui_print_centred(
      "\x1B"
      "A\x1Fmid\x1B"
      "A\x17"
      "dl");  // width 5
  // 20 columns less 5 visible characters leave 15, of which 7 go on the left; the frame adds one.
  // Afterwards the cursor is at the start of the next row.
  EXPECT_EQ(Chars(1, 1 + 7, 5), "middl") << Dump();
  EXPECT_EQ(ui_cell(1, 8).attr, 0x1F);
  int row, col;
  ui_window_cursor(&row, &col);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 0);
  ui_print_centred_row(2, 0x70, "ab");
  EXPECT_EQ(Chars(3, 10, 2), "ab");
  EXPECT_EQ(ui_cell(3, 10).attr, 0x70);
}

TEST_F(UiTest, ClearingToTheEndOfLineAndWindow) {
  ASSERT_NE(ui_open_window(0, 0, 4, 6, 0, 0x07, 0x07), 0);  // 3 x 5
  ui_print("aaaaabbbbbccccc");
  ui_set_window_attr(0x30);
  ui_goto(1, 2);
  ui_clear_to_eol();
  EXPECT_EQ(Chars(2, 1, 5), "bb   ") << Dump();
  EXPECT_EQ(ui_cell(2, 3).attr, 0x30);
  ui_goto(0, 3);
  ui_clear_to_end();
  EXPECT_EQ(Chars(1, 1, 5), "aaa  ");
  EXPECT_EQ(Chars(2, 1, 5), "     ");
  EXPECT_EQ(Chars(3, 1, 5), "     ");
}

TEST_F(UiTest, PrintInAnotherWindowKeepsTheActiveOne) {
  WindowHandle lower = ui_open_window(0, 0, 4, 20, 0, 0x07, 0x07);
  WindowHandle upper = ui_open_window(10, 0, 14, 20, 0, 0x07, 0x07);
  ui_print_in_window(lower, 1, 2, 0x0B, "value");
  EXPECT_EQ(Chars(2, 3, 5), "value") << Dump();
  EXPECT_EQ(ui_cell(2, 3).attr, 0x0B);
  EXPECT_EQ(ui_active_window(), upper);
}

TEST_F(UiTest, PutCharAtStaysInsideTheWindow) {
  ASSERT_NE(ui_open_window(0, 0, 3, 3, 0, 0x07, 0x07), 0);  // 2 x 2
  ui_put_char_at(1, 1, 0x70, 'x');
  // Rows and columns run from 0 to 1 here. This call and the next would hit the frame and must be
  // dropped.
  ui_put_char_at(2, 0, 0x70, 'y');
  ui_put_char_at(0, 2, 0x70, 'z');
  EXPECT_EQ(ui_cell(2, 2).ch, 'x') << Dump();
  EXPECT_EQ(ui_cell(3, 1).ch, 0xC4);
  EXPECT_EQ(ui_cell(1, 3).ch, 0xB3);
}

TEST_F(UiTest, PrintWithoutAWindowUsesTheWholeScreen) {
  ui_goto(24, 78);
  ui_print("ab");
  EXPECT_EQ(Chars(24, 78, 2), "ab") << Dump();
  // The last cell was filled without scrolling; only this character moves the screen up and starts
  // the bottom row.
  ui_print("c");
  EXPECT_EQ(Chars(23, 78, 2), "ab") << Dump();
  EXPECT_EQ(ui_cell(24, 0).ch, 'c');
}

}  // namespace
