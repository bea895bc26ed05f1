/*
 * Checks that a text survives being packed and unpacked, that a text too short to gain from
 * packing is turned down, and that a damaged value is refused. PackArchiveText builds a value that
 * starts with a four-byte little-endian length, and Unpacked hands the value back to
 * UnpackArchiveText. The damage cases are mostly made from one good value by altering its length
 * or its tail.
 */
#include "archive/archive_pack.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/binary.h"

namespace {

std::string Unpacked(const std::string& packed, bool* ok) {
  // Starts with text in it, so a refusal that did not clear the output would show up as "left
  // over".
  std::string text = "left over";
  *ok = UnpackArchiveText(reinterpret_cast<const uint8_t*>(packed.data()), packed.size(), &text);
  return text;
}

TEST(ArchivePack, TextsComeBackAsTheyWere) {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "Line " + std::to_string(i) + " of a long message.\n";
  const std::string texts[] = {lines, std::string(100000, 'x'),
                               "caf\xC3\xA9 \xE2\x82\xAC " + lines};
  for (const std::string& text : texts) {
    std::string packed;
    ASSERT_TRUE(PackArchiveText(text, &packed)) << text.size();
    EXPECT_LT(packed.size(), text.size());
    EXPECT_EQ(GetLE32(reinterpret_cast<const uint8_t*>(packed.data())), text.size());
    bool ok = false;
    EXPECT_EQ(Unpacked(packed, &ok), text);
    EXPECT_TRUE(ok);
  }
}

// A text packing would not make smaller is kept as it is.
TEST(ArchivePack, ShortTextsAreNotPacked) {
  for (const std::string text : {"", "Hi", "lunch", "\x01\x9F\x33\xC0\x7E\x11\x80"}) {
    std::string packed = "old";
    EXPECT_FALSE(PackArchiveText(text, &packed)) << text;
    EXPECT_EQ(packed, "");
  }
}

// A damaged value is refused, never read past its end nor unpacked to a
// size it does not hold.
TEST(ArchivePack, DamagedValuesAreRefused) {
  std::string lines;
  for (int i = 0; i < 50; ++i) lines += "Line " + std::to_string(i) + "\n";
  std::string good;
  ASSERT_TRUE(PackArchiveText(lines, &good));
  auto withLength = [&good](uint32_t length) {
    // Works on a copy, so the good value stays intact for the other cases.
    std::string bytes = good;
    PutLE32(reinterpret_cast<uint8_t*>(bytes.data()), length);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The last case needs the explicit count of 4 because its length holds zero bytes. 0x10 is 16,
  // just the length of the plain text after it, so the data is what gets it refused, not the
  // length.
  const Case cases[] = {
      {"empty", ""},
      {"length only", good.substr(0, kPackedLengthBytes)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"bytes after the end", good + "tail"},
      {"length too small", withLength(static_cast<uint32_t>(lines.size() - 1))},
      {"length too large", withLength(static_cast<uint32_t>(lines.size() + 1))},
      {"length beyond any text", withLength(0xFFFFFFFFu)},
      {"not deflated", std::string("\x10\x00\x00\x00", 4) + "plain text here!"},
  };
  for (const Case& c : cases) {
    bool ok = true;
    EXPECT_EQ(Unpacked(c.bytes, &ok), "") << c.what;
    EXPECT_FALSE(ok) << c.what;
  }
}

}  // namespace
