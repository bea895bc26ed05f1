/*
 * Pins the byte layout of an FTI record and the text made from its attribute bits. The first test
 * encodes a record, checks chosen offsets, then decodes the same buffer and compares it with the
 * original. The second expects space-padded text of fixed width from FormatAttributes.
 */
#include "packet/fti_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FtiRecord, FieldsSitAtTheirOffsets) {
  FtiRecord r;
  r.from.set("From");
  r.to.set("To");
  r.subject.set("Subject");
  r.date.set("Date");
  r.msgNum = 0x0102;
  r.replyTo = 0x0304;
  r.replyAt = 0x0506;
  r.textOffset = 0x0A0B0C0D;
  // Negative to check the sign: -2 is stored as FE FF FF FF, so 174 holds 0xFE and 177 holds 0xFF.
  r.textLength = -2;
  r.attributes = 0x8421;
  r.origZone = 0x1112, r.origNet = 0x1314, r.origNode = 0x1516;
  uint8_t bytes[kFtiRecordSize];
  EncodeFtiRecord(r, bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 36), 2), "To");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 72), 7), "Subject");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 144), 4), "Date");
  // Numbers are stored low byte first: 0x0102 puts 02 at 164 and 01 at 165.
  const std::vector<std::pair<size_t, uint8_t>> expected = {
      {164, 0x02}, {165, 0x01}, {166, 0x04}, {168, 0x06}, {170, 0x0D}, {173, 0x0A}, {174, 0xFE},
      {177, 0xFF}, {178, 0x21}, {179, 0x84}, {180, 0x12}, {183, 0x13}, {184, 0x16}, {185, 0x15}};
  for (auto [offset, value] : expected) EXPECT_EQ(bytes[offset], value) << offset;
  FtiRecord back;
  DecodeFtiRecord(bytes, &back);
  EXPECT_EQ(back, r);
}

TEST(FormatAttributes, ShowsTheSetBitsIn52Characters) {
  // Names run upward from bit 0; cutting at 52 ends inside the seventh, leaving "Orpha".
  const std::string all =
      "Pvt  Crash  Rec'd  Sent  F/Attach  In Transit  Orphan  Kill/Sent  Local  Hold  ";
  const std::vector<std::pair<uint16_t, std::string>> cases = {
      {0x0000, ""},
      {0x0101, "Pvt  Local  "},
      {0x8800, "File Request"},
      {0x8000, "UpdateRequest"},
      {0x0800, "File Request"},
      {0x0210, "F/Attach  Hold  "},
      {0x5400, ""},  // read mark and the carried-along bits are not shown
      {0x2000, ""},
      {0x03FF, all.substr(0, 52)},
  };
  for (const auto& [bits, text] : cases) {
    std::string shown = FormatAttributes(bits);
    EXPECT_EQ(shown.size(), 52u) << std::hex << bits;
    std::string expected = text;
    expected.resize(52, ' ');
    EXPECT_EQ(shown, expected) << std::hex << bits;
  }
}

}  // namespace
