/*
 * Checks date texts, caseless matching, path and file tests, yes/no prompts, the error box, the
 * notice and the clock. Plain functions are compared with tables of inputs and results.
 * Interactive ones run on the headless backend: a test queues scripted keys, makes the call, then
 * looks at the result, the open windows and the cells. What shows only while a box waits is caught
 * through the onWait hook. The clock tests set the tick count by hand and flush before they read
 * the backend.
 */
#include "shell/screen_helpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "shell/kit_fixture.h"

namespace {

// Packs the years since 1980 from bit 9, the month from bit 5 and the day below: 1991-09-20 is 11
// * 512 + 9 * 32 + 20 = 5940. The month has four bits, so the impossible months 0, 13 and 15 can
// be packed too.
uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are stored halved, so an odd second would come back one lower; the times used below have
// even seconds.
uint16_t DosTime(int hour, int minute, int second) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

TEST(DateTexts, DosDateText) {
  struct Case {
    uint16_t date;
    const char* text;
  };
  // The day is padded with a blank to two places. A month outside 1 to 12 gives no name, which
  // leaves the separating blank and the padded day.
  const Case cases[] = {
      {DosDate(1991, 9, 20), "Sep 20, 1991"},  {DosDate(1991, 9, 5), "Sep  5, 1991"},
      {DosDate(2026, 12, 31), "Dec 31, 2026"}, {DosDate(1980, 1, 1), "Jan  1, 1980"},
      {DosDate(1995, 0, 7), "  7, 1995"},      {DosDate(1995, 13, 7), "  7, 1995"},
      {DosDate(1995, 15, 7), "  7, 1995"},
  };
  for (const Case& c : cases) EXPECT_EQ(DosDateText(c.date), c.text) << c.date;
}

TEST(DateTexts, DateStampKeepsTwoYearDigits) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* text;
  };
  // Here the day is padded with a zero, and the year is cut to its last two digits, so 2100 ends
  // as 00.
  const Case cases[] = {
      {1991, 9, 20, 12, 0, 0, "20 Sep 91  12:00:00"},
      {2005, 1, 2, 3, 4, 5, "02 Jan 05  03:04:05"},
      {2100, 12, 31, 23, 59, 58, "31 Dec 00  23:59:58"},
  };
  for (const Case& c : cases) {
    std::string text =
        DateStamp(platform::MakeLocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), 19u);
  }
}

TEST(DateTexts, DosStampToTime) {
  EXPECT_EQ(DosStampToTime(DosDate(1991, 9, 20), DosTime(12, 34, 56)),
            platform::MakeLocalTime(1991, 9, 20, 12, 34, 56));
  EXPECT_EQ(DosStampToTime(DosDate(2024, 2, 29), DosTime(0, 0, 0)),
            platform::MakeLocalTime(2024, 2, 29, 0, 0, 0));
  EXPECT_EQ(DateStamp(DosStampToTime(DosDate(1999, 7, 4), DosTime(23, 59, 58))),
            "04 Jul 99  23:59:58");
}

TEST(FindTextNoCase, Positions) {
  struct Case {
    const char* text;
    const char* pattern;
    int at;
  };
  // In "aaab" the try at 0 fails on its third letter, and the search has to go on from 1, not from
  // behind the letters already compared. A pattern longer than the text gives -1.
  const Case cases[] = {
      {"Hello World", "world", 6},
      {"Hello World", "HELLO", 0},
      {"Hello", "hello!", -1},
      {"abcabc", "CA", 2},
      {"abc", "x", -1},
      {"", "a", -1},
      {"aaab", "aab", 1},
      {"Re: MEETING", "meeting", 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindTextNoCase(c.text, c.pattern), c.at) << c.text << " / " << c.pattern;
  }
}

TEST(Paths, AddTrailingBackslash) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The separator added is '/', at most once. An empty path turns into "/", the root, so a caller
  // that means the current directory must not pass an empty one.
  for (const Case& c :
       {Case{"WORK", "WORK/"}, Case{"WORK/", "WORK/"}, Case{"", "/"}, Case{"/a/b", "/a/b/"}}) {
    std::string path = c.in;
    AddTrailingBackslash(path);
    EXPECT_EQ(path, c.out);
  }
}

TEST(Text, EqualsNoCase) {
  EXPECT_TRUE(EqualsNoCase("Board.INF", "BOARD.inf"));
  EXPECT_FALSE(EqualsNoCase("BOARD", "BOARDS"));
  EXPECT_EQ(AsciiUpper('q'), 'Q');
  // Bytes outside ASCII pass through unchanged.
  EXPECT_EQ(AsciiUpper('\x84'), '\x84');
}

class FileTestsTest : public KitTest {};

TEST_F(FileTestsTest, FileAndDirectoryTests) {
  std::filesystem::create_directories(Dir() + "sub");
  WriteFile(Dir() + "BOARD.MO1", "packet");
  EXPECT_TRUE(FileExists(Dir() + "BOARD.MO1"));
  // A name may hold wildcards; one matching file is enough. A directory does not count as a file,
  // and a missing parent directory just gives false.
  EXPECT_TRUE(FileExists(Dir() + "*.MO?"));
  EXPECT_FALSE(FileExists(Dir() + "*.TU?"));
  EXPECT_FALSE(FileExists(Dir() + "sub"));
  EXPECT_FALSE(FileExists(Dir() + "nowhere/BOARD.MO1"));

  EXPECT_TRUE(DirectoryExists(Dir() + "sub"));
  EXPECT_TRUE(DirectoryExists(Dir() + "sub/"));
  EXPECT_TRUE(DirectoryExists("/"));
  EXPECT_FALSE(DirectoryExists(Dir() + "missing"));
  EXPECT_FALSE(DirectoryExists(""));
  // A plain file is no place to put files in.
  EXPECT_FALSE(DirectoryExists(Dir() + "BOARD.MO1"));
}

TEST_F(FileTestsTest, FileSizeKeepsThePosition) {
  WriteFile(Dir() + "f", "0123456789");
  std::FILE* f = std::fopen((Dir() + "f").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Start away from both ends, so that a size routine that left the position at 0 or at 10 would
  // be noticed.
  std::fseek(f, 3, SEEK_SET);
  EXPECT_EQ(FileSize(f), 10);
  EXPECT_EQ(std::ftell(f), 3);
  std::fclose(f);
}

class ReadYesNoKeyTest : public KitTest {};

TEST_F(ReadYesNoKeyTest, OnlyTheFullCodesCount) {
  struct Case {
    const char* script;
    int result;
  };
  // Enter and Esc come back as themselves, and the mouse buttons stand in for yes and no. The last
  // two scripts begin with keys that must be passed over. 0x0059 has the letter Y in its low byte
  // and still does not count, as the whole code is compared.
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
  for (const Case& c :
       {Case{"y", 1}, Case{"Enter", 1}, Case{"n", 0}, Case{"Esc", 0}, Case{"Space N", 0}}) {
    backend_.PushKeys(c.script);
    EXPECT_EQ(AskYesNo("Delete it?"), c.result) << c.script;
  }
  // Five prompts have run by now; a window left open by one of them would show here.
  EXPECT_EQ(ui_window_count(), 0);
}

class ErrorBoxTest : public KitTest {
 protected:
  // Column span of the box's top frame line on row 11, found on the screen
  // while the box waits.
  static inline int boxLeft = -1, boxRight = -1;
  // The hook is a plain function pointer and cannot capture the test, hence the static results.
  // Without a box both stay -1, which gives a width of 1 and fails the comparison.
  static void FindBox(WatchingBackend&) {
    boxLeft = boxRight = -1;
    for (int c = 0; c < kScreenCols; ++c) {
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
    // Two frame columns and a blank on either side of the text make the 4: "Disk full." needs 14
    // columns.
    EXPECT_EQ(boxRight - boxLeft + 1, c.visible + 4) << KitScreenText();
  }
}

TEST_F(ErrorBoxTest, TitleTextAndCursor) {
  static std::string seen;
  // The box is gone once ShowError returns, so its picture is taken during the wait.
  backend_.onWait = [](WatchingBackend&) { seen = KitScreenText(); };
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
    // The backend goes on counting through both rounds, so only the difference matters.
    int before = backend_.BellCount();
    backend_.PushKeys("Enter");
    ShowError("Oops.");
    EXPECT_EQ(backend_.BellCount() - before, options ? 1 : 0) << options;
  }
}

class ClockTest : public KitTest {
 protected:
  std::string ClockText() { return backend_.RowText(0).substr(67, 10); }
  // Marks the clock's cells, so that a redraw can be told from a tick that drew nothing.
  void Scribble() { ui_print_abs(0, 67, 0x07, "XXXXXXXXXX"); }
};

TEST_F(ClockTest, RedrawsAboutOnceASecond) {
  uint32_t tenOClock = 655440;  // a third of a second after ten
  backend_.SetTicks(tenOClock);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 10:00:00 ");
  EXPECT_EQ(backend_.CellAt(0, 67).attr, 0x0F);
  EXPECT_NE(backend_.RowText(0).substr(3, 6), "      ");

  Scribble();
  // At about 18.2 ticks a second, 17 ticks are too few for a redraw, although the time has already
  // reached 10:00:01. The ticks since the last drawing decide, not a change of the second.
  backend_.SetTicks(tenOClock + 17);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), "XXXXXXXXXX");

  backend_.SetTicks(tenOClock + 19);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 10:00:01 ");
}

TEST_F(ClockTest, KeepsRunningAcrossMidnight) {
  backend_.SetTicks(1573030);  // a few seconds before midnight
  gShell.clockAttribute = 0x1F;
  ClockTick();
  Scribble();
  // The count starts again at midnight. A count lower than the last one must lead to a redraw, or
  // the clock would stand still until the next evening.
  backend_.SetTicks(4);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 00:00:00 ");
  EXPECT_EQ(backend_.CellAt(0, 67).attr, 0x1F);

  // After midnight still no more than once a second.
  Scribble();
  backend_.SetTicks(10);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), "XXXXXXXXXX");
  // 19 ticks after the drawing at 4, but only 13 after the call at 10: a call that draws nothing
  // must not restart the wait.
  backend_.SetTicks(23);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 00:00:01 ");
}

TEST_F(KitTest, NoticeGoesByItself) {
  static std::string seen;
  backend_.onWait = [](WatchingBackend&) { seen = KitScreenText(); };
  // No key is queued; the notice has to end without one.
  ShowNotice("Configuration saved.");
  EXPECT_NE(seen.find("Configuration saved."), std::string::npos) << seen;
  EXPECT_EQ(ui_window_count(), 0);
  EXPECT_EQ(ui_cursor_shape(), kCursorHidden);
}

}  // namespace

TEST_F(ClockTest, ShorterDateGivesItsCellsBackToTheFrame) {
  ui_fill_attr_abs(0, 0, 0, 79, 0xCD, 0x09);
  DrawClockDate(" September 30, 2026 ");
  // The first date covers columns 3 to 22, this one 3 to 19. Columns 20 to 22 must get back the
  // frame's character and its attribute.
  DrawClockDate(" October 1, 2026 ");
  ui_flush();
  std::string row;
  for (int c = 3; c < 24; ++c) row += static_cast<char>(backend_.CellAt(0, c).ch);
  EXPECT_EQ(row, " October 1, 2026 \xCD\xCD\xCD\xCD") << backend_.ScreenText();
  EXPECT_EQ(backend_.CellAt(0, 21).attr, 0x09);
}
