#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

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
                    GlyphCase{0xFE, U'■'}, GlyphCase{0xFF, U'\u00A0'}));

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
  EXPECT_EQ(platform::Utf8ToCp437("\xE2\x82x"), "??x");
  EXPECT_EQ(platform::Utf8ToCp437("\xF0\x9F\x98\x80!"), "?!");
}

}  // namespace
