/*
 * Runs the text helpers over tables of inputs and expected results: DOS dates and local times
 * turned into text, and searching and comparing without regard to case.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/system.h"

namespace {

// Packs the years since 1980 above 4 bits of month and 5 of day. 20 September 1991 is 11 * 512 + 9
// * 32 + 20 = 5940.
uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

TEST(DateTexts, DosDateText) {
  struct Case {
    uint16_t date;
    const char* text;
  };
  // Four bits can hold the months 0, 13 and 15, which have no name. The name is then empty, but
  // the blank after it stays, so the day keeps its two places.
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
  // Only the year modulo 100 is shown, so 2100 gives 00. Padding keeps the length at 19.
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

TEST(FindTextNoCase, Positions) {
  struct Case {
    const char* text;
    const char* pattern;
    int at;
  };
  // Results count from 0 and -1 means not found. In "aaab" the match at 0 fails on its third
  // character, and the search must go back to 1 to find "aab".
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

TEST(Text, EqualsNoCase) {
  EXPECT_TRUE(EqualsNoCase("Board.INF", "BOARD.inf"));
  EXPECT_FALSE(EqualsNoCase("BOARD", "BOARDS"));
  EXPECT_EQ(AsciiUpper('q'), 'Q');
  // Only ASCII letters are changed; a byte above 0x7F comes back as it was.
  EXPECT_EQ(AsciiUpper('\x84'), '\x84');
}

}  // namespace
