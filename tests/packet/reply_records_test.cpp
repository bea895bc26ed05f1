/*
 * Checks the records of the reply directory in two ways: table rows set one field and compare its
 * encoded bytes at a literal offset, and random bytes must come through decoding and encoding
 * unchanged. ExpectOffsets runs the tables for both record types, with the encoder passed in.
 * UpiHeader has no table here and is covered by the round trip alone.
 */
#include "packet/reply_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

// Seeded, so that a failing input can be produced again.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// One row of an offset table; expected also sets how many bytes are compared, so for text it
// covers the characters and the terminator but not the rest of the field.
template <typename Record>
struct FieldCase {
  const char* name;
  size_t offset;
  std::vector<uint8_t> expected;
  std::function<void(Record&)> set;
};

// Both template arguments are written out by the callers, as the buffer size appears in no
// parameter.
template <typename Record, size_t Size>
void ExpectOffsets(const std::vector<FieldCase<Record>>& cases,
                   void (*encode)(const Record&, uint8_t*)) {
  for (const auto& c : cases) {
    Record r;
    c.set(r);
    uint8_t bytes[Size];
    // Without the filler, stack contents that happened to be right could pass for encoded output.
    std::memset(bytes, 0xEE, sizeof bytes);
    encode(r, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes + c.offset, bytes + c.offset + c.expected.size()),
              c.expected)
        << c.name;
  }
}

TEST(UpiRecordTest, FieldsSitAtTheirOffsets) {
  // The text offsets also show the field widths: fileName has 13 bytes from 148 to 160, echoTag 21
  // from 161 to 181, and flags follows at 182.
  ExpectOffsets<UpiRecord, kUpiRecordSize>(
      {
          {"from", 0, {'A', 0}, [](UpiRecord& r) { r.from.set("A"); }},
          {"to", 36, {'B', 0}, [](UpiRecord& r) { r.to.set("B"); }},
          {"subject", 72, {'S', 0}, [](UpiRecord& r) { r.subject.set("S"); }},
          {"written", 144, {0x04, 0x03, 0x02, 0x01}, [](UpiRecord& r) { r.written = 0x01020304; }},
          {"fileName",
           148,
           {'1', '.', '0', '0', '1', 0},
           [](UpiRecord& r) { r.fileName.set("1.001"); }},
          {"echoTag", 161, {'E', 0}, [](UpiRecord& r) { r.echoTag.set("E"); }},
          {"flags", 182, {0x40, 0x00}, [](UpiRecord& r) { r.flags = upiPrivate; }},
      },
      EncodeUpiRecord);
}

TEST(NetRecordTest, FieldsSitAtTheirOffsets) {
  // The rows use small, distinct values so that swapped neighbours show: origNet 4 at 172 and
  // destNet 234, or EA 00, at 174. written, 0x01020304, comes out as 04 03 02 01, low byte first.
  ExpectOffsets<NetRecord, kNetRecordSize>(
      {
          {"fromUserName", 0, {'A', 0}, [](NetRecord& r) { r.fromUserName.set("A"); }},
          {"toUserName", 36, {'B', 0}, [](NetRecord& r) { r.toUserName.set("B"); }},
          {"subject", 72, {'S', 0}, [](NetRecord& r) { r.subject.set("S"); }},
          {"timesRead", 164, {0x01, 0x00}, [](NetRecord& r) { r.timesRead = 1; }},
          {"destNode", 166, {0xFF, 0xFF}, [](NetRecord& r) { r.destNode = -1; }},
          {"origNode", 168, {0x02, 0x00}, [](NetRecord& r) { r.origNode = 2; }},
          {"cost", 170, {0x03, 0x00}, [](NetRecord& r) { r.cost = 3; }},
          {"origNet", 172, {0x04, 0x00}, [](NetRecord& r) { r.origNet = 4; }},
          {"destNet", 174, {0xEA, 0x00}, [](NetRecord& r) { r.destNet = 234; }},
          {"replyTo", 184, {0x05, 0x00}, [](NetRecord& r) { r.replyTo = 5; }},
          {"attribute",
           186,
           {0x81, 0x10},
           [](NetRecord& r) { r.attribute = netPrivate | netKillSent | netDirect; }},
          {"nextReply", 188, {0x06, 0x00}, [](NetRecord& r) { r.nextReply = 6; }},
          {"fileName",
           190,
           {'9', '.', '0', '0', '2', 0},
           [](NetRecord& r) { r.fileName.set("9.002"); }},
          {"echoTag", 203, {'N', 0}, [](NetRecord& r) { r.echoTag.set("N"); }},
          {"destZone", 224, {0x02, 0x00}, [](NetRecord& r) { r.destZone = 2; }},
          {"destPoint", 226, {0x07, 0x00}, [](NetRecord& r) { r.destPoint = 7; }},
          {"written", 228, {0x04, 0x03, 0x02, 0x01}, [](NetRecord& r) { r.written = 0x01020304; }},
      },
      EncodeNetRecord);
}

// Covers what the tables skip, such as the bytes of a NetRecord between subject and timesRead that
// no row names.
TEST(ReplyRecordsTest, DecodingAndEncodingKeepEveryByte) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::vector<uint8_t> upi = RandomBytes(kUpiRecordSize, seed), back(kUpiRecordSize);
    UpiRecord u;
    DecodeUpiRecord(upi.data(), &u);
    EncodeUpiRecord(u, back.data());
    EXPECT_EQ(back, upi);
    std::vector<uint8_t> net = RandomBytes(kNetRecordSize, seed), netBack(kNetRecordSize);
    NetRecord n;
    DecodeNetRecord(net.data(), &n);
    EncodeNetRecord(n, netBack.data());
    EXPECT_EQ(netBack, net);
    std::vector<uint8_t> head = RandomBytes(kUpiHeaderSize, seed), headBack(kUpiHeaderSize);
    // The header goes through the same round trip, so unknown content in it has to survive as
    // well.
    UpiHeader h;
    DecodeUpiHeader(head.data(), &h);
    EncodeUpiHeader(h, headBack.data());
    EXPECT_EQ(headBack, head);
  }
}

}  // namespace
