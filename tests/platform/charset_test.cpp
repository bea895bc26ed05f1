/*
 * Checks how bytes in several character sets become UTF-8, and how UTF-8 is written back into a
 * named set or the locale's. For a whole text, detection goes first by a kludge, a line that
 * begins with byte 0x01 and names a set, then by whether the bytes are valid UTF-8, and falls back
 * to CP437. Short fields go by their bytes alone. The cases sit in tables whose loops print the
 * row or value that failed. The locale test changes state of the whole process and puts it back at
 * its end.
 */
#include "platform/charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using platform::Charset;

// The text is built from a plain literal, so a row with a NUL inside would be cut there without
// warning.
struct DetectCase {
  const char* name;
  std::string text;
  Charset charset;
};

// A kludge counts only at a line start: "see \x01CHRS: UTF-8 4" is pure ASCII otherwise and ends
// as CP437. One bad sequence is enough to rule out UTF-8: in "\xC3\xA9 \xC3" the first pair is
// valid, but the last byte has no continuation, so the whole text is CP437.
TEST(Charset, DetectsATextsSetByKludgeThenByItsBytes) {
  // The literals are split after a hex escape because the escape takes in all hex digits that
  // follow: "\x01CHRS" in one piece would read the C as part of the number.
  const std::vector<DetectCase> cases = {
      {"UTF-8 kludge",
       "\x01"
       "CHRS: UTF-8 4\r\nGr\xC3\xBC\xC3\x9F"
       "e",
       Charset::kUtf8},
      {"IBMPC kludge",
       "\x01"
       "CHRS: IBMPC 2\rtext",
       Charset::kCp437},
      {"CP437 kludge",
       "\x01"
       "CHRS: CP437 2\r",
       Charset::kCp437},
      {"CP850 kludge",
       "\x01"
       "CHRS: CP850 2\r",
       Charset::kCp850},
      {"CP852 kludge",
       "\x01"
       "CHRS: CP852 2\r",
       Charset::kCp852},
      {"CP866 kludge",
       "\x01"
       "CHRS: CP866 2\r\x8F\xE0\xA8\xA2\xA5\xE2",
       Charset::kCp866},
      {"LATIN-1 kludge",
       "\x01"
       "CHRS: LATIN-1 2\r\xC7"
       "a va",
       Charset::kLatin1},
      {"ISO-8859-1 kludge",
       "\x01"
       "CHRS: ISO-8859-1 2\r",
       Charset::kLatin1},
      {"ISO-8859-5 kludge",
       "\x01"
       "CHRS: ISO-8859-5 2\r",
       Charset::kIso8859_5},
      {"ISO-8859-15 kludge",
       "\x01"
       "CHRS: ISO-8859-15 2\r",
       Charset::kIso8859_15},
      {"KOI8-R kludge",
       "\x01"
       "CHRS: KOI8-R 2\r",
       Charset::kKoi8R},
      {"ASCII kludge",
       "\x01"
       "CHRS: ASCII 1\r",
       Charset::kAscii},
      {"letter case of the kludge",
       "\x01"
       "chrs: utf-8 4\r",
       Charset::kUtf8},
      {"CODEPAGE kludge",
       "\x01"
       "CODEPAGE: 866\r",
       Charset::kCp866},
      {"kludge after other kludges",
       "\x01MSGID: 2:1/2 1\r\n\x01"
       "CHRS: KOI8-R 2\r\n",
       Charset::kKoi8R},
      {"kludge on an LF-only line",
       "hello\n\x01"
       "CHRS: CP850 2\n",
       Charset::kCp850},
      {"kludge wins over UTF-8 bytes",
       "\x01"
       "CHRS: LATIN-1 2\r\xC3\xA9",
       Charset::kLatin1},
      {"unknown kludge set falls to the bytes",
       "\x01"
       "CHRS: EBCDIC 2\r\xC3\xA9",
       Charset::kUtf8},
      {"kludge text not at a line start",
       "see \x01"
       "CHRS: UTF-8 4",
       Charset::kCp437},
      {"no kludge, valid UTF-8", "K\xC3\xB6ln \xE2\x80\x94 5 \xE2\x82\xAC", Charset::kUtf8},
      {"no kludge, plain ASCII", "just ascii\r\n", Charset::kCp437},
      {"no kludge, CP437 box", "\xC9\xCD\xCD\xBB\r\xBA  \xBA", Charset::kCp437},
      {"no kludge, one bad sequence among good", "\xC3\xA9 \xC3", Charset::kCp437},
      {"no kludge, overlong sequence", "\xC0\xAF", Charset::kCp437},
      {"no kludge, surrogate", "\xED\xA0\x80", Charset::kCp437},
      {"empty", "", Charset::kCp437},
  };
  for (const DetectCase& c : cases)
    EXPECT_EQ(platform::DetectTextCharset(c.text), c.charset) << c.name;
}

// In "J\x94rg" the byte 0x94 is a continuation byte with no lead byte, so the field is not UTF-8
// and is read as CP437, where 0x94 is the letter ö.
TEST(Charset, ReadsAFieldByItsOwnBytes) {
  EXPECT_EQ(platform::DetectFieldCharset("J\xC3\xB6rg"), Charset::kUtf8);
  EXPECT_EQ(platform::DetectFieldCharset("J\x94rg"), Charset::kCp437);
  // A field has no kludges: the same bytes that would select UTF-8 in a text are taken as plain
  // ASCII here, which gives CP437.
  EXPECT_EQ(platform::DetectFieldCharset("\x01"
                                         "CHRS: UTF-8 4"),
            Charset::kCp437);
  EXPECT_EQ(platform::DecodeFieldToUtf8("J\x94rg M\x81ller"), "J\xC3\xB6rg M\xC3\xBCller");
  EXPECT_EQ(platform::DecodeFieldToUtf8("J\xC3\xB6rg"), "J\xC3\xB6rg");
}

struct DecodeCase {
  const char* name;
  Charset charset;
  std::string bytes;
  std::string utf8;
};

// What a set cannot express becomes a question mark, and the good bytes around it stay. In
// "a\xC3b\xFF" the 0xC3 wants a continuation byte, finds b, and yields one mark; b is kept and
// 0xFF yields another. Control bytes pass through unchanged, not as the glyphs CP437 has for them.
TEST(Charset, DecodesEachSetToUtf8) {
  const std::vector<DecodeCase> cases = {
      {"CP437 letters", Charset::kCp437, "J\x94rg M\x81ller", "J\xC3\xB6rg M\xC3\xBCller"},
      {"CP437 box", Charset::kCp437, "\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},
      {"CP437 soft CR and 0xFF", Charset::kCp437, "\x8D\xFF", "\xC3\xAC\xC2\xA0"},
      {"CP850", Charset::kCp850, "\x9D", "\xC3\x98"},
      {"CP852", Charset::kCp852, "\x9F", "\xC4\x8D"},
      {"CP866", Charset::kCp866, "\x8F\xE0\xA8\xA2\xA5\xE2",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"Latin-1", Charset::kLatin1,
       "\xC7"
       "a va",
       "\xC3\x87"
       "a va"},
      {"ISO-8859-5", Charset::kIso8859_5, "\xBF", "\xD0\x9F"},
      {"ISO-8859-15 euro", Charset::kIso8859_15, "5 \xA4", "5 \xE2\x82\xAC"},
      {"KOI8-R", Charset::kKoi8R, "\xF0\xD2\xC9\xD7\xC5\xD4",
       "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"ASCII with a high byte", Charset::kAscii,
       "a\xE9"
       "b",
       "a?b"},
      {"UTF-8 kept", Charset::kUtf8, "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"UTF-8 broken bytes", Charset::kUtf8,
       "a\xC3"
       "b\xFF",
       "a?b?"},
      {"controls stay in CP437", Charset::kCp437, "\x01\t\r\n\x1B\x7F", "\x01\t\r\n\x1B\x7F"},
      {"controls stay in KOI8-R", Charset::kKoi8R, "\x01\t\r\n\x1B\x7F", "\x01\t\r\n\x1B\x7F"},
  };
  for (const DecodeCase& c : cases)
    EXPECT_EQ(platform::DecodeToUtf8(c.bytes, c.charset), c.utf8) << c.name;
}

// With the last argument true, 0x8D and 0xFF stay raw bytes, so the result is not valid UTF-8 as a
// whole and its reader must expect them. Other high bytes still decode: 0x81 becomes the two bytes
// of ü.
TEST(Charset, KeepsTheCp437LineMarksOnlyWhenAsked) {
  EXPECT_EQ(platform::DecodeToUtf8("a\x8D\xFF"
                                   "b\x81",
                                   Charset::kCp437, true),
            "a\x8D\xFF"
            "b\xC3\xBC");
  // In another set the same bytes are letters.
  EXPECT_EQ(platform::DecodeToUtf8("\x8D", Charset::kCp866, true), "\xD0\x9D");
}

// Widths are in columns: 2 for wide characters, 0 for a combining mark that joins the one before
// it, and -1 for control codes and the noncharacter 0x10FFFE. Code that adds up widths must handle
// -1 first.
TEST(Charset, RatesTheWidthOfCharacters) {
  struct WidthCase {
    char32_t cp;
    int width;
  };
  const WidthCase cases[] = {
      {U'a', 1},   {0x00FC, 1}, {0x20AC, 1}, {0x2014, 1}, {0x041F, 1}, {0x4E2D, 2},    {0x1F600, 2},
      {0xFF21, 2}, {0x0301, 0}, {0x01, -1},  {0x7F, -1},  {0x8D, -1},  {0x10FFFE, -1},
  };
  // The cast prints the code point as a number; from C++20 on a char32_t cannot be written to a
  // narrow stream at all.
  for (const WidthCase& c : cases)
    EXPECT_EQ(platform::CharWidth(c.cp), c.width) << std::hex << static_cast<uint32_t>(c.cp);
}

// A character the set lacks gives one question mark, not one for each of its bytes: the three
// bytes of the euro sign become a single "?" in ISO-8859-1, while ISO-8859-15 has it at 0xA4.
TEST(Charset, WritesUtf8InANamedSet) {
  const std::string text = "J\xC3\xB6rg \xE2\x82\xAC \xD0\x9F";
  EXPECT_EQ(platform::Utf8ToCharset(text, "ISO-8859-1"), "J\xF6rg ? ?");
  EXPECT_EQ(platform::Utf8ToCharset(text, "ISO-8859-15"), "J\xF6rg \xA4 ?");
  EXPECT_EQ(platform::Utf8ToCharset(text, "ASCII"), "J?rg ? ?");
  EXPECT_EQ(platform::Utf8ToCharset("a\xC3"
                                    "b",
                                    "ISO-8859-1"),
            "a?b");
  // The long run puts the character without a form far into the text, so a conversion that lost
  // its place or stopped at the end of a buffer would show.
  EXPECT_EQ(platform::Utf8ToCharset(std::string(10000, 'x') + "\xE2\x82\xAC", "ASCII"),
            std::string(10000, 'x') + "?");
}

TEST(Charset, WritesTheLocalesSet) {
  const std::string text = "J\xC3\xB6rg \xE2\x82\xAC";
  // The pointer setlocale returns may be overwritten by the next call, so the name is copied into
  // a string before the locale changes.
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_EQ(platform::Utf8ToLocale(text), text);
  std::setlocale(LC_CTYPE, "C");
  EXPECT_EQ(platform::Utf8ToLocale(text), "J?rg ?");
  std::setlocale(LC_CTYPE, previous.c_str());
}

}  // namespace
