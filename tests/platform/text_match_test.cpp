/*
 * Checks a text search that ignores the case of letters, also beyond ASCII. MakeTextNeedle
 * prepares the wanted text once, and the needle then serves two calls: MayHoldNeedle, a quick test
 * on bytes not yet decoded, and FindTextNeedle, the exact search in decoded UTF-8. The folding of
 * single characters and the byte search are checked on their own as well.
 */
#include "platform/text_match.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/charset.h"

namespace {

using platform::Charset;
using platform::DecodeToUtf8;

constexpr size_t kNone = std::string::npos;

TEST(TextMatch, FindsTheNeedleInEitherCase) {
  const struct {
    const char* name;
    std::string text;  // decoded
    std::string find;
    // All three are byte offsets, with end one past the last byte. In the UTF-8 row the two
    // letters before "e aus" take two bytes each, so the match starts at 12, and its four letters
    // take five bytes, up to 17.
    size_t from, at, end;
  } cases[] = {
      {"ASCII either case", "New FirmWare out", "firmWARE", 0, 4, 12},
      {"UTF-8 capitals",
       "Gr\xC3\xBC\xC3\x9F"
       "e aus K\xC3\x96LN",
       "k\xC3\xB6ln", 0, 12, 17},
      {"small letters found by capitals", "k\xC3\xB6ln", "K\xC3\x96LN", 0, 0, 5},
      {"CP437 text decoded",
       DecodeToUtf8("Gr\x81\xE1"
                    "e aus K\x99LN",
                    Charset::kCp437),
       "k\xC3\xB6ln", 0, 12, 17},
      {"CP866 text decoded", DecodeToUtf8("\x8F\xE0\xA8\xA2\xA5\xE2", Charset::kCp866),
       "\xD0\xBF\xD0\xA0\xD0\x98\xD0\xB2\xD0\x95\xD0\xA2", 0, 0, 12},
      {"Latin-1 text decoded",
       DecodeToUtf8("\xC7"
                    "a va",
                    Charset::kLatin1),
       "\xC3\xA7"
       "A",
       0, 0, 3},
      {"a letter is not its neighbour", "k\xC3\xB6ln", "koln", 0, kNone, 0},
      {"never across a line end", "firm\rware", "firmware", 0, kNone, 0},
      {"never across a line end, beyond ASCII", "K\xC3\xB6\rln", "k\xC3\xB6ln", 0, kNone, 0},
      {"from a byte on", "a firmware b firmware", "FIRMWARE", 3, 13, 21},
      {"the empty text finds nothing", "abc", "", 0, kNone, 0},
      {"longer than the text", "abc", "abcd", 0, kNone, 0},
      {"only letters fold", "[x] {x}", "{X}", 0, 4, 7},
      {"the long s is no s", "\xC5\xBF", "S", 0, kNone, 0},
      {"a kept CP437 mark is no letter",
       "a\x8D"
       "b",
       "a\xC3\xAC"
       "b",
       0, kNone, 0},
  };
  for (const auto& c : cases) {
    const platform::TextMatch match =
        platform::FindTextNeedle(c.text, platform::MakeTextNeedle(c.find), c.from);
    EXPECT_EQ(match.at, c.at) << c.name;
    // On a miss only the position counts; the end of 0 in those rows is a filler and is not
    // compared.
    if (c.at != kNone) {
      EXPECT_EQ(match.end, c.end) << c.name;
    }
  }
}

// The raw bytes may be in a character set not known yet, so only a run of ASCII from the needle
// can be looked for. False has to mean that the text cannot match, while true only means that it
// is worth decoding. For "k\xC3\xB6ln" the piece is "ln", which "Koeh n" lacks.
TEST(TextMatch, RawBytesMayHoldTheNeedleByItsAsciiPiece) {
  const struct {
    const char* name;
    std::string raw;
    std::string find;
    bool may;
  } cases[] = {
      {"ASCII in either case", "the FIRMWARE is out", "firmware", true},
      {"absent", "the firmwar is out", "firmware", false},
      {"the piece beyond the blank", "new\tfirmware", "new firmware", true},
      {"the piece beside a letter beyond ASCII", "K\x99LN", "k\xC3\xB6ln", true},
      {"no piece: any bytes may", "\x8F\xE0", "\xD0\xBF\xD1\x80", true},
      {"a question mark is no piece", "xx", "?", true},
      {"the piece is missing", "Koeh n", "k\xC3\xB6ln", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::MayHoldNeedle(c.raw, platform::MakeTextNeedle(c.find)), c.may) << c.name;
}

// The places overlap: "abab" fits at 2, 4, 6 and 8, so a skip by the whole length after a partial
// match could miss one. From 3 on the next is 4; from 9 on only three bytes are left.
TEST(TextMatch, FoldedBytesSkipAheadAndStillFindEveryPlace) {
  const platform::FoldedBytes bytes = platform::MakeFoldedBytes("abab");
  const std::string text = "xxABaBabABAB";
  size_t at = platform::FindFoldedBytes(text, bytes);
  EXPECT_EQ(at, 2u);
  EXPECT_EQ(platform::FindFoldedBytes(text, bytes, 3), 4u);
  EXPECT_EQ(platform::FindFoldedBytes(text, bytes, 9), kNone);
  EXPECT_EQ(platform::FindFoldedBytes("ab", bytes), kNone);
}

// Folding goes to the capital. Capitals, digits and the dotless i map to themselves, so the last
// is not taken for a plain I.
TEST(TextMatch, FoldedCaseTakesTheLettersOfEverySet) {
  const struct {
    char32_t small, capital;
  } letters[] = {{U'a', U'A'}, {U'ö', U'Ö'}, {U'ç', U'Ç'}, {U'п', U'П'}, {U'α', U'Α'},
                 {U'ł', U'Ł'}, {U'ё', U'Ё'}, {U'A', U'A'}, {U'1', U'1'}, {U'ı', U'ı'}};
  for (const auto& l : letters)
    EXPECT_EQ(platform::FoldedCase(l.small), l.capital) << static_cast<uint32_t>(l.small);
}

}  // namespace
