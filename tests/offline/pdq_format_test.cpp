/*
 * Pins the PDQ header's byte layout and the texts of the password types. The layout test fills a
 * header, encodes it, reads the raw bytes at literal offsets and decodes them again, so a mistake
 * that encoder and decoder share still shows.
 */
#include "offline/pdq_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const uint8_t* bytes, size_t at) {
  return std::string(reinterpret_cast<const char*>(bytes) + at);
}

TEST(PdqFormat, FieldsLieAtTheirOffsets) {
  PdqHeader h;
  for (size_t i = 0; i < kPdqKeywords; ++i) {
    h.keywords[i].set("K" + std::to_string(i));
    h.filters[i].set("F" + std::to_string(i));
  }
  for (size_t i = 0; i < kPdqMacros; ++i) h.macros[i].set("M" + std::to_string(i));
  h.password.set("pass");
  h.passwordType = 3;
  h.doorFlags = 0x1234;
  uint8_t bytes[kPdqHeaderSize] = {};
  EncodePdqHeader(h, bytes);

  // Keyword and filter slots are 21 bytes apart and macro slots 78. Filters therefore start at 10
  // * 21 = 210, macros at 420 and the password at 420 + 3 * 78 = 654.
  const struct {
    size_t offset;
    const char* text;
  } texts[] = {{0, "K0"},   {21, "K1"},  {189, "K9"}, {210, "F0"}, {231, "F1"},
               {399, "F9"}, {420, "M0"}, {498, "M1"}, {576, "M2"}, {654, "pass"}};
  for (const auto& t : texts) EXPECT_EQ(Text(bytes, t.offset), t.text) << t.offset;
  EXPECT_EQ(bytes[675], 3);
  // The flags are stored low byte first: 0x1234 gives 0x34, then 0x12.
  EXPECT_EQ(bytes[676], 0x34);
  EXPECT_EQ(bytes[677], 0x12);

  PdqHeader back;
  DecodePdqHeader(bytes, &back);
  EXPECT_EQ(back, h);
}

TEST(PdqFormat, PasswordTypeTexts) {
  const struct {
    int type;
    const char* name;
    const char* status;
  } cases[] = {{0, "Inactive", "Inactive."},
               {1, "Door Only", "DOOR Only."},
               {2, "Reader Only", "READER Only."},
               {3, "Reader and Door", "Reader and Door."},
               {4, "", "UNKNOWN!"},
               {255, "", "UNKNOWN!"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(PasswordTypeName(c.type), c.name) << c.type;
    EXPECT_STREQ(PasswordTypeStatus(c.type), c.status) << c.type;
  }
}

}  // namespace
