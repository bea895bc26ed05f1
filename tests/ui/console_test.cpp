/*
 * Feeds escape sequences and control characters to the kit's console writer and reads the result
 * back from the virtual screen's cells, the cursor and the backend's bell count. The fixture
 * blanks the screen in 0x07 before each test, so expected colours start from there. Sequences
 * count rows and columns from 1 and cells from 0, so ESC[5;10H lands on cell (4, 9). Parser state,
 * colours and cursor carry over from one write to the next, and the steps within a test build on
 * that.
 */
#include <random>
#include <string>

#include "support/case_name.h"
#include "ui_fixture.h"

namespace {

class ConsoleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ui_clear_screen(0x07);
  }
  static int CursorRow() {
    int row, col;
    ui_get_cursor_abs(&row, &col);
    return row;
  }
  static int CursorCol() {
    int row, col;
    ui_get_cursor_abs(&row, &col);
    return col;
  }
};

struct SgrCase {
  const char* sequence;
  Attr expected;
};

class SgrTest : public ConsoleTest, public testing::WithParamInterface<SgrCase> {};

TEST_P(SgrTest, MapsToPcAttributes) {
  ui_console_write(std::string(GetParam().sequence) + "x");
  EXPECT_EQ(ui_cell(0, 0), (Cell{'x', GetParam().expected})) << GetParam().sequence;
}

// ANSI has red as 1 and blue as 4, the PC attribute the other way round, so 31 gives 4 and 34
// gives 1. Bold adds 0x08 and blink 0x80: 41;37;1 is 0x40 + 0x07 + 0x08 = 0x4F. Reverse is
// remembered, not swapped once: after 7, a 32 makes the pair 0x02, shown as 0x20.
INSTANTIATE_TEST_SUITE_P(
    Console, SgrTest,
    testing::Values(SgrCase{"", 0x07}, SgrCase{"\x1B[31m", 0x04}, SgrCase{"\x1B[34m", 0x01},
                    SgrCase{"\x1B[33m", 0x06}, SgrCase{"\x1B[36m", 0x03},
                    SgrCase{"\x1B[1;32m", 0x0A}, SgrCase{"\x1B[44m", 0x17},
                    SgrCase{"\x1B[41;37;1m", 0x4F}, SgrCase{"\x1B[5;35m", 0x85},
                    SgrCase{"\x1B[1;5;31;44m\x1B[0m", 0x07}, SgrCase{"\x1B[1;31m\x1B[m", 0x07},
                    SgrCase{"\x1B[1;31m\x1B[22m", 0x04}, SgrCase{"\x1B[5;31m\x1B[25m", 0x04},
                    SgrCase{"\x1B[31;44m\x1B[39m", 0x17}, SgrCase{"\x1B[31;44m\x1B[49m", 0x04},
                    SgrCase{"\x1B[31;44m\x1B[7m", 0x41}, SgrCase{"\x1B[7m\x1B[27m", 0x07},
                    SgrCase{"\x1B[7m\x1B[32m", 0x20}),
    [](const auto& c) { return CaseName(HexName(c.param.expected), c.index); });

TEST_F(ConsoleTest, SequenceSplitAcrossWritesStillWorks) {
  ui_console_write("\x1B");
  // The number 31 is itself cut between two writes, so a half-read parameter has to survive the
  // call.
  ui_console_write("[3");
  ui_console_write("1mR");
  EXPECT_EQ(ui_cell(0, 0), (Cell{'R', 0x04})) << Dump();
  EXPECT_EQ(ui_cell(0, 1).ch, ' ');
}

TEST_F(ConsoleTest, CursorMovesAndPositions) {
  ui_console_write("\x1B[5;10Ha");
  EXPECT_EQ(ui_cell(4, 9).ch, 'a') << Dump();
  ui_console_write(
      "\x1B[2A"
      "b");
  EXPECT_EQ(ui_cell(2, 10).ch, 'b');
  // 'b' left the cursor at (2, 11); three down and four right give (5, 15).
  ui_console_write(
      "\x1B[3B\x1B[4C"
      "c");
  EXPECT_EQ(ui_cell(5, 15).ch, 'c');
  ui_console_write(
      "\x1B[10D"
      "d\x1B[f"
      "e");
  EXPECT_EQ(ui_cell(5, 6).ch, 'd');
  EXPECT_EQ(ui_cell(0, 0).ch, 'e');
  ui_console_write("\x1B[99;99H");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorCol(), 79);
  ui_console_write("\x1B[99A\x1B[99D");
  EXPECT_EQ(CursorRow(), 0);
  EXPECT_EQ(CursorCol(), 0);
  ui_console_write(
      "\x1B[3;4H\x1B[s\x1B[20;1H\x1B[u"
      "f");
  EXPECT_EQ(ui_cell(2, 3).ch, 'f') << Dump();
}

TEST_F(ConsoleTest, ErasesInTheCurrentAttribute) {
  for (int r = 0; r < 3; ++r) ui_console_write(std::string(80, 'x'));
  ui_console_write("\x1B[44m\x1B[2;5H\x1B[K");
  EXPECT_EQ(Chars(1, 0, 6), "xxxx  ") << Dump();
  EXPECT_EQ(ui_cell(1, 79).attr, 0x17);
  ui_console_write("\x1B[1;3H\x1B[1K");
  EXPECT_EQ(Chars(0, 0, 4), "   x");
  ui_console_write("\x1B[3;10H\x1B[2K");
  EXPECT_EQ(Chars(2, 0, 80), std::string(80, ' '));
  // Column 79 is cell 78 and the erase includes the cursor's own cell, so the x in cell 77 stays.
  ui_console_write("\x1B[1;79H\x1B[0J");
  EXPECT_EQ(Chars(0, 77, 3), "x  ");
  ui_console_write("\x1B[2J");
  EXPECT_EQ(CursorRow(), 0);
  EXPECT_EQ(CursorCol(), 0);
  EXPECT_EQ(ui_cell(0, 10), (Cell{' ', 0x17}));
}

TEST_F(ConsoleTest, ControlCharacters) {
  ui_console_write("ab\bX\rY\tZ\a");
  EXPECT_EQ(Chars(0, 0, 3), "YX ") << Dump();
  EXPECT_EQ(ui_cell(0, 8).ch, 'Z');
  EXPECT_EQ(backend.BellCount(), 1);
  // The cursor stood at column 9 after 'Z', yet "line" starts at column 0: a line feed returns the
  // carriage too.
  ui_console_write("\nline\r\nnext");
  EXPECT_EQ(Chars(1, 0, 4), "line");
  EXPECT_EQ(Chars(2, 0, 4), "next");
}

TEST_F(ConsoleTest, WrapsAtColumn80AndScrollsTheWholeScreen) {
  // Eighty z fill the bottom row and the w needs a new one, so the screen scrolls once and the z
  // move up to row 23.
  ui_console_write("\x1B[25;1H" + std::string(80, 'z') + "w");
  EXPECT_EQ(Chars(23, 0, 3), "zzz") << Dump();
  EXPECT_EQ(Chars(24, 0, 2), "w ");
  ui_console_write("\x1B[1;1Htop\x1B[25;1H\n");
  EXPECT_EQ(ui_cell(0, 0).ch, ' ') << Dump();
  EXPECT_EQ(Chars(22, 0, 3), "zzz");
}

TEST_F(ConsoleTest, UnknownSequencesAreSwallowed) {
  // The literal is broken after \x1B because a hex escape takes in all hex digits that follow, and
  // 7c would join it. The long sequence has 41 parameters, the last beyond 32 bits, and must still
  // end at its m.
  ui_console_write(
      "\x1B[?25l\x1B[=7ha\x1B[12;3zb\x1B"
      "7c\x1B[" +
      std::string(40, ';') + "99999999999md\x1B[#x\x1B[1 qe");
  EXPECT_EQ(Chars(0, 0, 6), "abcde ") << Dump();
  EXPECT_EQ(ui_cell(0, 4).attr, 0x07);
}

TEST_F(ConsoleTest, ConsoleAttributeSetsTheStart) {
  ui_console_attr(0x1E);
  // Red replaces the three colour bits and keeps brightness and background: 0x1E becomes 0x1C.
  ui_console_write("a\x1B[31mb");
  EXPECT_EQ(ui_cell(0, 0).attr, 0x1E);
  EXPECT_EQ(ui_cell(0, 1).attr, 0x1C);
}

TEST_F(ConsoleTest, GarbageNeverLeavesTheScreen) {
  std::mt19937 random(1234);
  const char alphabet[] = "\x1B[;0123456789HfABCDJKsumx\r\n\b\t\a\x7F\xFF?=";
  for (int round = 0; round < 200; ++round) {
    std::string bytes;
    int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i)
      bytes += random() % 3 == 0 ? static_cast<char>(random() % 256)
                                 : alphabet[random() % (sizeof alphabet - 1)];
    // The length is passed because the bytes may include zeros. Nothing is reset between rounds,
    // so one can start inside a sequence the last left unfinished.
    ui_console_write(bytes.data(), bytes.size());
    ASSERT_GE(CursorRow(), 0);
    ASSERT_LT(CursorRow(), ui_screen_rows());
    ASSERT_GE(CursorCol(), 0);
    ASSERT_LT(CursorCol(), ui_screen_cols());
  }
  // Whatever came before, a fresh sequence is understood.
  ui_console_write("\x1B[m\x1B[1;1H\x1B[2Jok");
  EXPECT_EQ(Chars(0, 0, 3), "ok ") << Dump();
  for (int r = 0; r < ui_screen_rows(); ++r)
    for (int c = 0; c < ui_screen_cols(); ++c) ASSERT_NE(ui_cell(r, c).ch, 0x1B) << r << "," << c;
}

}  // namespace
