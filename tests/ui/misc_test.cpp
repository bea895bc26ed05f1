/*
 * Exercises the smaller services of the UI library: text tests and counts, the fold to monochrome,
 * bells, suspending, saved screens, scrolling, cursor handling and raw printing. Pure functions
 * run in plain or table-driven tests, the screen services on the UiTest fixture. There ui_cell
 * reads the library's own screen, while backend.CellAt reads what was last sent to the terminal,
 * and some tests hang on that difference. The printer tests choose the print command through an
 * environment variable.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/system.h"
#include "support/case_name.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "ui_fixture.h"

namespace {

TEST(MiscTest, BlankTexts) {
  EXPECT_TRUE(ui_is_blank(""));
  EXPECT_TRUE(ui_is_blank("   \t\r\n"));
  EXPECT_FALSE(ui_is_blank("  x "));
  EXPECT_FALSE(ui_is_blank("\xFF"));
}

struct CountCase {
  const char* text;
  const char* pattern;
  bool ignoreCase;
  int count;
};

class CountTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountTest, CountsOccurrences) {
  const CountCase& c = GetParam();
  EXPECT_EQ(ui_count_occurrences(c.text, c.pattern, c.ignoreCase), c.count)
      << c.text << " / " << c.pattern;
}

// Matches don't overlap: aa is found in aaaa at 0 and 2, which gives 2, not 3. An empty pattern
// counts as 0.
INSTANTIATE_TEST_SUITE_P(
    Misc, CountTest,
    testing::Values(CountCase{"John Smithson", "smith", true, 1},
                    CountCase{"John Smithson", "smith", false, 0}, CountCase{"aaaa", "aa", true, 2},
                    CountCase{"Re: re: RE:", "re:", true, 3}, CountCase{"abc", "", true, 0},
                    CountCase{"ab", "abc", true, 0},
                    // CP437 letters above 0x7F have no case here.
                    CountCase{"B\x84r", "b\x8Er", true, 0}, CountCase{"B\x84r", "b\x84R", true, 1}),
    [](const auto& c) {
      return CaseName(std::string(c.param.pattern) + (c.param.ignoreCase ? "_any_case" : ""),
                      c.index);
    });

struct MonoCase {
  Attr colour, mono;
};

class MonoTest : public testing::TestWithParam<MonoCase> {};

TEST_P(MonoTest, FoldsColoursToMonochrome) {
  EXPECT_EQ(ui_mono_attr(GetParam().colour), GetParam().mono) << int(GetParam().colour);
}

// Attributes keep blink in bit 7, background in bits 4 to 6 and foreground below. Black on a
// colour turns to reverse video (0x30 to 0x70), light cyan stays bright (0x1B to 0x0F), blink
// survives (0x8C to 0x8F), and text in its own background colour stays hidden (0x11 to 0x00).
INSTANTIATE_TEST_SUITE_P(
    Misc, MonoTest,
    testing::Values(MonoCase{0x07, 0x07}, MonoCase{0x0F, 0x0F}, MonoCase{0x02, 0x07},
                    MonoCase{0x01, 0x01}, MonoCase{0x09, 0x09}, MonoCase{0x70, 0x70},
                    MonoCase{0x71, 0x70}, MonoCase{0x1B, 0x0F}, MonoCase{0x30, 0x70},
                    MonoCase{0x4E, 0x0F}, MonoCase{0x8C, 0x8F}, MonoCase{0x00, 0x00},
                    MonoCase{0x11, 0x00}, MonoCase{0x19, 0x0F}, MonoCase{0x08, 0x07},
                    MonoCase{0x88, 0x87}, MonoCase{0x80, 0x80}),
    [](const auto& c) { return CaseName(HexName(c.param.colour), c.index); });

TEST(MonoTest, MappingTwiceChangesNothing) {
  for (int a = 0; a < 256; ++a) {
    Attr once = ui_mono_attr(static_cast<Attr>(a));
    EXPECT_EQ(ui_mono_attr(once), once) << a;
  }
}

TEST_F(UiTest, MonochromeChangesWhatIsShownNotTheScreen) {
  ui_put_cell_abs(0, 0, 'a', 0x1E);
  ui_flush();
  EXPECT_EQ(backend.CellAt(0, 0).attr, 0x1E);
  ui_video_option(3);
  EXPECT_TRUE(ui_is_mono());
  // Nothing was drawn since the last flush, yet the new video option must get the cell shown
  // afresh: 0x1E goes out as 0x0F while ui_cell keeps the colour.
  ui_flush();
  EXPECT_EQ(backend.CellAt(0, 0).attr, 0x0F);
  EXPECT_EQ(ui_cell(0, 0).attr, 0x1E);
}

TEST_F(UiTest, BellAndToneRingTheBackend) {
  ui_bell();
  ui_tone(3000, 1);
  EXPECT_EQ(backend.BellCount(), 2);
}

TEST_F(UiTest, SuspendAndResumeHandTheTerminalOver) {
  ui_put_cell_abs(1, 1, 'q', 0x07);
  ui_suspend();
  EXPECT_EQ(backend.SuspendCount(), 1);
  ui_resume();
  // No ui_flush is called in this test, so suspending and resuming must themselves bring the cell
  // to the terminal.
  EXPECT_EQ(backend.CellAt(1, 1).ch, 'q');
}

TEST_F(UiTest, SavedScreenComesBackWithItsCursor) {
  ui_print_abs(3, 3, 0x1F, "keep");
  ui_cursor_abs(3, 5);
  ui_cursor(kCursorHidden);
  ScreenImage image = ui_save_screen();
  ui_clear_screen(0x0B);
  ui_cursor(kCursorNormal);
  EXPECT_EQ(ui_cell(3, 3), (Cell{' ', 0x0B}));
  ui_restore_screen(image);
  EXPECT_EQ(ui_cell(3, 3), (Cell{'k', 0x1F}));
  EXPECT_EQ(ui_cursor_shape(), kCursorHidden);
  int row, col;
  ui_get_cursor_abs(&row, &col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 5);
}

TEST_F(UiTest, ScrollingARegion) {
  for (int r = 0; r < 5; ++r) ui_put_cell_abs(r, 2, static_cast<uint8_t>('0' + r), 0x07);
  // Rows 1 to 3 of column 2 move up by one, so 1 is lost, row 3 turns blank and rows 0 and 4 stay.
  // The count of -2 further down moves the region down instead, leaving 2 in row 3.
  ui_scroll_abs(1, 2, 3, 2, 1, 0x70);
  EXPECT_EQ(Chars(0, 2, 1) + Chars(1, 2, 1) + Chars(2, 2, 1) + Chars(3, 2, 1) + Chars(4, 2, 1),
            "023 4");
  EXPECT_EQ(ui_cell(3, 2).attr, 0x70);
  ui_scroll_abs(1, 2, 3, 2, -2, 0x07);
  EXPECT_EQ(Chars(1, 2, 1) + Chars(2, 2, 1) + Chars(3, 2, 1), "  2");
  ui_scroll_abs(0, 0, 99, 99, 30, 0x1F);  // clipped, all cleared
  EXPECT_EQ(ui_cell(24, 79), (Cell{' ', 0x1F}));
}

TEST_F(UiTest, ClosingAWindowPutsTheCursorBack) {
  ui_cursor_abs(20, 30);
  ASSERT_NE(ui_open_window(2, 2, 6, 20, 0, 0x07, 0x07), 0);
  ui_print("abc");
  ui_close_window();
  int row, col;
  ui_get_cursor_abs(&row, &col);
  EXPECT_EQ(row, 20);
  EXPECT_EQ(col, 30);
  // With no window open, printing starts where the cursor is.
  ui_print("x");
  EXPECT_EQ(ui_cell(20, 30).ch, 'x') << Dump();
}

}  // namespace

namespace {

class PrinterTest : public testing::Test {
 protected:
  // The environment belongs to the whole process, so the setting must not outlast the test.
  void TearDown() override { platform::UnsetEnv("KSTRL_PRINT"); }
  ScratchDir scratch_{"kestrel_printer_"};
};

TEST_F(PrinterTest, BytesGoOutAsTheyAre) {
  std::string path = scratch_.path() + "printer_out.txt";
  // dd copies its standard input into the file unchanged. The file is read as soon as the write
  // returns, so the call has to wait for the command to finish.
  platform::SetEnv("KSTRL_PRINT", "dd status=none of=" + path);
  const char text[] = "one\ntwo\r\n\x0C";
  EXPECT_EQ(ui_printer_write(text, sizeof text - 1), 0);
  std::string printed = ReadFile(path);
  EXPECT_EQ(printed, "one\ntwo\r\n\x0C");
}

TEST_F(PrinterTest, MissingPrintCommandFails) {
  platform::SetEnv("KSTRL_PRINT", "/nonexistent/print-command");
  EXPECT_EQ(ui_printer_write("x\n", 2), -1);
}

}  // namespace
