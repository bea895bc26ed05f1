/*
 * Checks the mapping between CP437 bytes and Unicode, first for single characters and then for
 * whole strings. The later tests cover the conversion of edited text, where bytes such as 0x01
 * stay control codes instead of turning into their glyphs. Broken UTF-8 and characters without a
 * CP437 form give a replacement character.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/case_name.h"

namespace {

// Distinct glyphs let a character be mapped back to one byte. Zero is left out of the loop because
// it shows as a blank, the same as 0x20.
TEST(Cp437Test, EveryByteHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; ++b) seen.insert(platform::Cp437ToUnicode(static_cast<uint8_t>(b)));
  EXPECT_EQ(seen.size(), 255u);
  EXPECT_EQ(platform::Cp437ToUnicode(0x00), U' ');
}

struct GlyphCase {
  uint8_t byte;
  char32_t cp;
};

class Cp437GlyphTest : public testing::TestWithParam<GlyphCase> {};

// 0xFF must come back as 255: a result narrowed to a signed byte would be -1, which is the answer
// for "no such character".
TEST_P(Cp437GlyphTest, MapsBothWays) {
  EXPECT_EQ(platform::Cp437ToUnicode(GetParam().byte), GetParam().cp);
  EXPECT_EQ(platform::UnicodeToCp437(GetParam().cp), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(
    Platform, Cp437GlyphTest,
    testing::Values(GlyphCase{0x01, U'☺'}, GlyphCase{0x1F, U'▼'}, GlyphCase{0x7F, U'⌂'},
                    GlyphCase{0x20, U' '}, GlyphCase{'A', U'A'}, GlyphCase{0x80, U'Ç'},
                    GlyphCase{0x9B, U'¢'}, GlyphCase{0xB0, U'░'}, GlyphCase{0xB3, U'│'},
                    GlyphCase{0xC4, U'─'}, GlyphCase{0xC9, U'╔'}, GlyphCase{0xCD, U'═'},
                    GlyphCase{0xDA, U'┌'}, GlyphCase{0xDB, U'█'}, GlyphCase{0xDF, U'▀'},
                    GlyphCase{0xE1, U'ß'}, GlyphCase{0xE3, U'π'}, GlyphCase{0xFA, U'·'},
                    GlyphCase{0xFE, U'■'}, GlyphCase{0xFF, U'\u00A0'}),
    [](const auto& c) { return CaseName(HexName(c.param.byte), c.index); });

TEST(Cp437Test, UnknownCodePoints) {
  EXPECT_EQ(platform::UnicodeToCp437(U'€'), -1);
  EXPECT_EQ(platform::UnicodeToCp437(U'\n'), '\n');
}

TEST(Cp437Test, TextRoundTrip) {
  std::string cp437 =
      "Gr\x81\xE1"
      "e \xC9\xCD\xBB\r\n\tend";
  std::string utf8 = platform::Cp437ToUtf8(cp437);
  EXPECT_EQ(utf8, "Grüße ╔═╗\r\n\tend");
  EXPECT_EQ(platform::Utf8ToCp437(utf8), cp437);
  std::string all;
  for (int b = 0x20; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(platform::Utf8ToCp437(platform::Cp437ToUtf8(all)), all);
}

TEST(Cp437Test, Utf8WithoutACp437FormOrBroken) {
  EXPECT_EQ(platform::Utf8ToCp437("5 €"), "5 ?");
  EXPECT_EQ(platform::Utf8ToCp437("a\xC3", '_'), "a_");
  // The broken sequence costs one mark per byte, and the x after it survives. The valid four-byte
  // character below is a single "?".
  EXPECT_EQ(platform::Utf8ToCp437("\xE2\x82x"), "??x");
  EXPECT_EQ(platform::Utf8ToCp437("\xF0\x9F\x98\x80!"), "?!");
}

// Texts the user edits: control codes stay themselves, glyphs that would
// become control codes in a file have no form.
TEST(Cp437TextTest, ControlCodesAndTheirGlyphs) {
  struct Case {
    const char* what;
    std::string utf8, pc;
  };
  // The control code row passes its length because the text holds a NUL; the count of 11 includes
  // the literal's closing NUL.
  const Case cases[] = {
      {"letters", "Caf\xC3\xA9 \xE2\x94\x80", "Caf\x82 \xC4"},
      {"control codes", std::string("a\tb\x1B[0m\x1A\0\x07", 11),
       std::string("a\tb\x1B[0m\x1A\0\x07", 11)},
      {"a bullet", "\xE2\x80\xA2", "?"},
      {"the note and the arrows", "\xE2\x99\xAA\xE2\x86\x92\xE2\x86\x90", "???"},
      {"the house", "\xE2\x8C\x82", "?"},
      {"an overlong NUL", "\xE0\x80\x80", "???"},
      {"a surrogate", "\xED\xA0\x80", "???"},
      {"no PC form", "\xE2\x82\xAC", "?"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::Utf8TextToCp437(c.utf8), c.pc) << c.what;
  // For this pair of functions all 256 byte values must survive the way to UTF-8 and back, NUL
  // included.
  for (int b = 0; b < 256; ++b) {
    std::string one(1, static_cast<char>(b));
    EXPECT_EQ(platform::Utf8TextToCp437(platform::Cp437TextToUtf8(one)), one) << b;
  }
  EXPECT_EQ(platform::Cp437TextToUtf8("\x01\x82"), "\x01\xC3\xA9");
}

}  // namespace
