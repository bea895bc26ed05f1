/*
 * Checks the decoder that turns raw terminal bytes into key codes. Each call looks at the start of
 * the buffer and answers with a status, a code and the number of bytes used, so a caller can drop
 * that many and call again. Accepted input must give the right code and length, rejected input
 * must say how much to throw away, and an unfinished sequence must ask for more. The inputEnded
 * flag settles the last case: with it set, a prefix is decided as it stands.
 */
#include "ui/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct KeyCase {
  int code;
  std::vector<std::string> sequences;  // what different terminals send
};

// Makes failure messages readable: bytes outside 0x20 to 0x7E become decimal numbers in angle
// brackets, so Up shows as <27>[A. The loop variable is unsigned so that 0xC3 prints as 195 and
// not as a negative number.
std::string Printable(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    out += b < 0x20 || b >= 0x7F ? "<" + std::to_string(b) + ">"
                                 : std::string(1, static_cast<char>(b));
  }
  return out;
}

// Every sequence must decode whole into the code, and must not be taken for
// a prefix of something longer.
void ExpectKeys(const std::vector<KeyCase>& cases, bool inputEnded = false) {
  for (const KeyCase& c : cases) {
    for (const std::string& bytes : c.sequences) {
      KeyDecodeResult r = DecodeKeyBytes(bytes, inputEnded);
      std::string shown = Printable(bytes);
      EXPECT_EQ(r.status, KeyDecodeStatus::kAccepted) << shown;
      EXPECT_EQ(r.code, c.code) << std::hex << "0x" << c.code << " from " << shown;
      EXPECT_EQ(r.length, bytes.size()) << shown;
    }
  }
}

// The same key has several spellings, depending on the terminal and its cursor mode. A Shift
// modifier, the 2 in "1;2A", is ignored for these keys, so Shift-Up decodes as plain Up.
TEST(KeyDecoderTest, CursorAndEditingKeys) {
  ExpectKeys({
      {0x4800, {"\x1b[A", "\x1bOA", "\x1b[1;2A"}},
      {0x5000, {"\x1b[B", "\x1bOB"}},
      {0x4D00, {"\x1b[C", "\x1bOC", "\x1b[c"}},
      {0x4B00, {"\x1b[D", "\x1bOD", "\x1b[1;2D"}},
      {0x4700, {"\x1b[H", "\x1bOH", "\x1b[1~", "\x1b[7~"}},
      {0x4F00, {"\x1b[F", "\x1bOF", "\x1b[4~", "\x1b[8~"}},
      {0x4900, {"\x1b[5~"}},
      {0x5100, {"\x1b[6~"}},
      {0x5200, {"\x1b[2~"}},
      {0x5300, {"\x1b[3~"}},
      {0x4C00, {"\x1b[E", "\x1b[G"}},
  });
}

// The number after the semicolon is 1 plus a bit set: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta. So 7 is 1 +
// 2 + 4, where Ctrl wins over Alt and Left gives 0x7300; 6 is Ctrl with Shift and counts as Ctrl;
// 9 is Meta and counts as Alt. The forms ending in ^ or a lower-case letter carry Ctrl without a
// number.
TEST(KeyDecoderTest, CtrlAndAltCursorKeys) {
  ExpectKeys({
      {0x7300, {"\x1b[1;5D", "\x1bOd", "\x1bO5D", "\x1b[1;7D"}},
      {0x7400, {"\x1b[1;5C", "\x1bOc"}},
      {0x7700, {"\x1b[1;5H", "\x1b[7^", "\x1b[1;6H"}},
      {0x7500, {"\x1b[1;5F", "\x1b[8^"}},
      {0x8400, {"\x1b[5;5~", "\x1b[5^"}},
      {0x7600, {"\x1b[6;5~", "\x1b[6^"}},
      {0x8D00, {"\x1b[1;5A", "\x1bOa"}},
      {0x9100, {"\x1b[1;5B"}},
      {0x9200, {"\x1b[2;5~"}},
      {0x9300, {"\x1b[3;5~"}},
      {0x9800, {"\x1b[1;3A"}},
      {0x9B00, {"\x1b[1;3D", "\x1b[1;9D"}},
      {0x9900, {"\x1b[5;3~"}},
  });
}

// The key numbers have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23, so they can't be
// computed by one subtraction. The codes jump as well, from 0x4400 for F10 to 0x8500 for F11. With
// Ctrl the row starts at 0x5E00, which puts F10 at 0x5E00 + 9 * 0x100 = 0x6700.
TEST(KeyDecoderTest, FunctionKeys) {
  ExpectKeys({
      {0x3B00, {"\x1bOP", "\x1b[11~", "\x1b[[A"}},
      {0x3C00, {"\x1bOQ", "\x1b[12~", "\x1b[[B"}},
      {0x3D00, {"\x1bOR", "\x1b[13~"}},
      {0x3E00, {"\x1bOS", "\x1b[14~"}},
      {0x3F00, {"\x1b[15~", "\x1b[[E"}},
      {0x4000, {"\x1b[17~"}},
      {0x4100, {"\x1b[18~"}},
      {0x4200, {"\x1b[19~"}},
      {0x4300, {"\x1b[20~"}},
      {0x4400, {"\x1b[21~"}},
      {0x8500, {"\x1b[23~"}},
      {0x8600, {"\x1b[24~"}},
      {0x5400, {"\x1b[1;2P"}},
      {0x5E00, {"\x1b[1;5P"}},
      {0x6700, {"\x1b[21;5~"}},
  });
}

// Alt codes run without a gap from 0x6800, so F3 is 0x6A00 and F10 is 0x7100, although the
// sequences change from letters to numbers after F4.
TEST(KeyDecoderTest, AltFunctionKeys) {
  ExpectKeys({
      {0x6800, {"\x1b[1;3P", "\x1bO3P"}},
      {0x6900, {"\x1b[1;3Q"}},
      {0x6A00, {"\x1b[1;3R"}},
      {0x6B00, {"\x1b[1;3S"}},
      {0x6C00, {"\x1b[15;3~"}},
      {0x6D00, {"\x1b[17;3~"}},
      {0x6E00, {"\x1b[18;3~"}},
      {0x6F00, {"\x1b[19;3~"}},
      {0x7000, {"\x1b[20;3~"}},
      {0x7100, {"\x1b[21;3~"}},
  });
}

// ESC followed by the text: how terminals send Alt + key.
std::string Alt(const char* text) {
  // ESC stays in a literal of its own because a hex escape takes every hex digit that follows:
  // "\x1ba" would be read as a single escape, not as ESC and 'a'.
  return std::string("\x1b") + text;
}

TEST(KeyDecoderTest, AltLettersFoldCase) {
  ExpectKeys({
      {0x1E00, {Alt("a"), Alt("A")}},
      {0x2E00, {Alt("c"), Alt("C")}},
      {0x2000, {Alt("d"), Alt("D")}},
      {0x1700, {Alt("i"), Alt("I")}},
      {0x1900, {Alt("p"), Alt("P")}},
      {0x1F00, {Alt("s"), Alt("S")}},
      {0x2F00, {Alt("v"), Alt("V")}},
      {0x2D00, {Alt("x")}},
      {0x7800, {Alt("1")}},
      {0x8100, {Alt("0")}},
      {0x1C00, {Alt("\r")}},
      {0x0E00, {Alt("\x7f")}},
  });
  // "ESC O" and "ESC [" begin sequences; alone they are Alt-O and Alt-[.
  ExpectKeys({{0x1800, {"\x1bO", "\x1bo"}}}, true);
  // Alt-[ has no key code, so the prefix is rejected with both bytes. Dropping ESC alone would
  // leave a '[' to be read as typed.
  KeyDecodeResult bracket = DecodeKeyBytes("\x1b[", true);
  EXPECT_EQ(bracket.status, KeyDecodeStatus::kRejected);
  EXPECT_EQ(bracket.length, 2u);
}

// In these sequences the final letter is the key's character plus 0x40: 'k' is 0x6B, and 0x6B -
// 0x40 = 0x2B, a '+'. The scan code keeps the keypad apart from the main keys, so this plus is
// 0x4E2B while a typed one is 0x0D2B.
TEST(KeyDecoderTest, KeypadKeys) {
  ExpectKeys({
      {0xE00D, {"\x1bOM"}},
      {0x4E2B, {"\x1bOk"}},
      {0x4A2D, {"\x1bOm"}},
      {0x372A, {"\x1bOj"}},
      {0xE02F, {"\x1bOo"}},
      {0x4F31, {"\x1bOq"}},
      {0x5230, {"\x1bOp"}},
  });
}

// Carriage return and line feed stay different keys, Enter and Ctrl-Enter, while 0x7F and 0x08
// both mean Backspace. A lone ESC becomes the Esc key once input has ended, since until then it
// may begin a sequence.
TEST(KeyDecoderTest, PlainAndControlCharacters) {
  ExpectKeys({
      {0x1C0D, {"\r"}},
      {0x1C0A, {"\n"}},
      {0x3920, {" "}},
      {0x0E08, {"\x7f", "\b"}},
      {0x0F09, {"\t"}},
      {0x0F00, {"\x1b[Z"}},
      // Ctrl-X; the reader's other Down code 0x0018 has no key of its own.
      {0x2D18, {"\x18"}},
      {0x2E03, {"\x03"}},  // Ctrl-C is a key like the others in raw mode
      // The letter commands of the menus and the reader, both cases.
      {0x1559, {"Y"}},
      {0x1579, {"y"}},
      {0x314E, {"N"}},
      {0x316E, {"n"}},
      {0x2146, {"F"}},
      {0x2166, {"f"}},
      {0x264C, {"L"}},
      {0x266C, {"l"}},
      {0x1454, {"T"}},
      {0x1474, {"t"}},
      {0x1352, {"R"}},
      {0x1372, {"r"}},
      {0x1245, {"E"}},
      {0x1265, {"e"}},
      {0x1F53, {"S"}},
      {0x1F73, {"s"}},
      {0x1950, {"P"}},
      {0x1970, {"p"}},
      {0x244A, {"J"}},
      {0x246A, {"j"}},
      {0x1051, {"Q"}},
      {0x1071, {"q"}},
      {0x1655, {"U"}},
      {0x0B30, {"0"}},
      {0x0D2B, {"+"}},
      {0x0C2D, {"-"}},
  });
  ExpectKeys({{0x011B, {"\x1b"}}}, true);
}

// A character outside ASCII arrives as its CP437 byte with scan code 0: é is two bytes in UTF-8
// and byte 0x82 in CP437.
TEST(KeyDecoderTest, Utf8CharactersBecomeCp437) {
  ExpectKeys({
      {0x0082, {"\xC3\xA9"}},      // é
      {0x0081, {"\xC3\xBC"}},      // ü
      {0x009C, {"\xC2\xA3"}},      // £
      {0x00E1, {"\xC3\x9F"}},      // ß
      {0x00B0, {"\xE2\x96\x91"}},  // light shade
  });
}

// Button 64 gives 0xD414 and 65 gives 0xD415. Modifier bits are ignored, as in 80 = 64 + 16. The
// old form adds 32 to every value, so '`' (96) is button 64, 'p' (112) is 80 and 'a' (97) is 65.
TEST(KeyDecoderTest, MouseWheelReportsCursesLeft) {
  ExpectKeys({
      {0xD414, {"\x1b[<64;10;5M", "\x1b[<80;1;1M", "\x1b[M`!!", "\x1b[Mp!!"}},
      {0xD415, {"\x1b[<65;200;100M", "\x1b[Ma!!"}},
  });
}

struct RejectCase {
  std::string bytes;
  size_t length;  // bytes dropped
};

// The length matters as much as the status: too short, and the tail of a report is read as typed
// keys; too long, and a real key is lost. The broken UTF-8 pair drops just its lead byte, so the
// 'a' after it survives.
TEST(KeyDecoderTest, RejectsWhatIsNoKey) {
  const RejectCase cases[] = {
      {"\xE2\x82\xAC", 3},  // € has no CP437 form
      {"\xE2\x98\xBA", 3},  // ☺ is a glyph of a control code
      {"\xFF", 1},          // no UTF-8 lead byte
      {"\xC3"
       "a",
       1},                     // broken sequence
      {"\x1b[99~", 5},         // unknown key number
      {"\x1b[<0;10;5M", 10},   // SGR mouse report
      {"\x1b[?1;2c", 7},       // a terminal's answer
      {"\x1b[M !!", 6},        // old mouse report
      {"\x1b[<64;10;5m", 11},  // a wheel "release"
      {"\x1b[<66;10;5M", 11},  // wheel left
      {"\x1b[M\x62!!", 6},     // old report, wheel left
      {"\x1bOX", 3},
      {"\x1b\xC3\xA9", 3},  // Alt + é
  };
  for (const RejectCase& c : cases) {
    KeyDecodeResult r = DecodeKeyBytes(c.bytes);
    EXPECT_EQ(r.status, KeyDecodeStatus::kRejected) << Printable(c.bytes);
    EXPECT_EQ(r.length, c.length) << Printable(c.bytes);
  }
}

// Each prefix could still grow into a key, and an empty buffer counts as one too.
TEST(KeyDecoderTest, WaitsForTheRestOfASequence) {
  for (const char* prefix :
       {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1bO5", "\x1b[[", "\xC3", "\xE2\x96"}) {
    EXPECT_EQ(DecodeKeyBytes(prefix).status, KeyDecodeStatus::kNeedMore) << Printable(prefix);
  }
  EXPECT_EQ(DecodeKeyBytes("", false).status, KeyDecodeStatus::kNeedMore);
  // When nothing more comes the prefix is given up whole.
  KeyDecodeResult r = DecodeKeyBytes("\x1b[1;5", true);
  EXPECT_EQ(r.status, KeyDecodeStatus::kRejected);
  EXPECT_EQ(r.length, 5u);
}

// A parameter too long for any number decodes like the largest one.
TEST(KeyDecoderTest, HugeParametersSaturate) {
  const std::pair<std::string, std::string> cases[] = {
      {"\x1b[99999999999A", "\x1b[65535A"},
      {"\x1b[1;99999999999A", "\x1b[1;65535A"},
      {"\x1b[99999999999999999999~", "\x1b[65535~"},
      {"\x1bO99999999999P", "\x1bO65535P"},
  };
  // The two results are compared with each other, so the test doesn't fix which status they have.
  // Wrapping instead of saturating could turn a huge number into a real key: 65539 cut to 16 bits
  // is 3, the number of Delete.
  for (const auto& [huge, largest] : cases) {
    KeyDecodeResult got = DecodeKeyBytes(huge), want = DecodeKeyBytes(largest);
    EXPECT_EQ(got.status, want.status) << Printable(huge);
    EXPECT_EQ(got.code, want.code) << Printable(huge);
    // All the digits are consumed even though the value stopped growing, so none are left to be
    // read as typed.
    EXPECT_EQ(got.length, huge.size()) << Printable(huge);
  }
}

// Bytes after the first key must stay in the buffer. In the double ESC case one byte is taken as
// Esc, which leaves a complete Up sequence for the next call.
TEST(KeyDecoderTest, TakesOneKeyFromSeveral) {
  struct Case {
    std::string bytes;
    int code;
    size_t length;
  };
  const Case cases[] = {
      {"\x1b[Ax", 0x4800, 3},
      {"\x1b"
       "ab",
       0x1E00, 2},
      {"\x1b\x1b[A", 0x011B, 1},  // Esc, then Up
      {"ab", 0x1E61, 1},
      {"\xC3\xA9z", 0x0082, 2},
  };
  for (const Case& c : cases) {
    KeyDecodeResult r = DecodeKeyBytes(c.bytes);
    EXPECT_EQ(r.status, KeyDecodeStatus::kAccepted) << Printable(c.bytes);
    EXPECT_EQ(r.code, c.code) << Printable(c.bytes);
    EXPECT_EQ(r.length, c.length) << Printable(c.bytes);
  }
}

}  // namespace
