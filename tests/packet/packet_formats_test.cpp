/*
 * Pins the byte layout of the packet records by two routes. Fields are set through a record,
 * encoded, and compared with literal bytes at literal offsets, which catches a moved or
 * byte-swapped field. Random bytes are decoded and encoded again, which catches bytes that a
 * record fails to carry, such as text behind a terminator. The reply records at the end share the
 * template ExpectOffsets, which takes the encoder as a parameter. No test depends on another,
 * since each builds its own records and buffers.
 */
#include "packet/packet_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "packet/reply_records.h"

namespace {

// The same seed gives the same bytes on every platform, because the standard fixes the sequence of
// mt19937, so a failure can be repeated. The cast keeps the low eight bits of each number.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

// A field is found where the table says when a value set through the
// record shows up at exactly that offset of the encoded bytes.
struct FieldCase {
  const char* name;
  size_t offset;
  std::vector<uint8_t> expected;
  std::function<void(InfHeader&)> set;
};

// Numbers are stored low byte first: zone 0x1234 must appear as 34 12, and netmailCredit 10000,
// which is 0x2710, as 10 27. For arrays the first and last elements are checked, which also fixes
// the element size: readerFiles runs from 1 to 53 in four steps of 13 bytes, keywords from 309 to
// 498 in nine steps of 21, macros from 729 to 889 in two steps of 80.
TEST(InfHeaderTest, FieldsSitAtTheirOffsets) {
  const std::vector<FieldCase> cases = {
      {"readerFiles[0]", 1, {'A', '.', 'T', 0}, [](InfHeader& h) { h.readerFiles[0].set("A.T"); }},
      {"readerFiles[4]", 53, {'E', 0}, [](InfHeader& h) { h.readerFiles[4].set("E"); }},
      {"archiveType", 75, {4}, [](InfHeader& h) { h.archiveType = 4; }},
      {"loginName", 76, {'J', 'o', 0}, [](InfHeader& h) { h.loginName.set("Jo"); }},
      {"aliasName", 119, {'K', 0}, [](InfHeader& h) { h.aliasName.set("K"); }},
      {"packetPassword", 162, {'p', 0}, [](InfHeader& h) { h.packetPassword.set("p"); }},
      {"passwordType", 183, {3}, [](InfHeader& h) { h.passwordType = 3; }},
      {"zone", 184, {0x34, 0x12}, [](InfHeader& h) { h.zone = 0x1234; }},
      {"net", 186, {0x02, 0x01}, [](InfHeader& h) { h.net = 0x0102; }},
      {"node", 188, {0xFF, 0x00}, [](InfHeader& h) { h.node = 0x00FF; }},
      {"point", 190, {0x07, 0x00}, [](InfHeader& h) { h.point = 7; }},
      {"sysopName", 192, {'S', 0}, [](InfHeader& h) { h.sysopName.set("S"); }},
      {"systemName", 235, {'B', 'B', 0}, [](InfHeader& h) { h.systemName.set("BB"); }},
      {"maxFileRequests", 300, {9}, [](InfHeader& h) { h.maxFileRequests = 9; }},
      {"doorFlags", 307, {0x01, 0x80}, [](InfHeader& h) { h.doorFlags = 0x8001; }},
      {"keywords[0]", 309, {'k', 0}, [](InfHeader& h) { h.keywords[0].set("k"); }},
      {"keywords[9]", 498, {'z', 0}, [](InfHeader& h) { h.keywords[9].set("z"); }},
      {"filters[0]", 519, {'f', 0}, [](InfHeader& h) { h.filters[0].set("f"); }},
      {"filters[9]", 708, {'g', 0}, [](InfHeader& h) { h.filters[9].set("g"); }},
      {"macros[0]", 729, {'m', 0}, [](InfHeader& h) { h.macros[0].set("m"); }},
      {"macros[2]", 889, {'n', 0}, [](InfHeader& h) { h.macros[2].set("n"); }},
      {"netmailFlags", 969, {0x0F, 0x00}, [](InfHeader& h) { h.netmailFlags = 0x000F; }},
      {"netmailCredit", 971, {0x10, 0x27}, [](InfHeader& h) { h.netmailCredit = 10000; }},
      {"netmailDebit", 973, {0x05, 0x00}, [](InfHeader& h) { h.netmailDebit = 5; }},
  };
  for (const auto& c : cases) {
    InfHeader h;
    c.set(h);
    uint8_t bytes[kInfHeaderSize];
    // The filler is neither zero nor a value in the table, so an expected byte, a terminating zero
    // included, can only be there if the encoder wrote it.
    std::memset(bytes, 0xEE, sizeof bytes);
    EncodeInfHeader(h, bytes);
    std::vector<uint8_t> got(bytes + c.offset, bytes + c.offset + c.expected.size());
    EXPECT_EQ(got, c.expected) << c.name;
    // The decoded record is compared as a whole, so the fields this case left alone have to come
    // back as well, not just the one that was set.
    InfHeader back;
    DecodeInfHeader(bytes, &back);
    EXPECT_EQ(back, h) << c.name;
  }
}

TEST(InfHeaderTest, EveryByteSurvivesDecodeAndEncode) {
  // Text fields get arbitrary bytes here, often with no terminator or with data behind one.
  // Cutting or tidying them while decoding would change the output.
  std::vector<uint8_t> in = RandomBytes(kInfHeaderSize, 1);
  InfHeader h;
  DecodeInfHeader(in.data(), &h);
  std::vector<uint8_t> out(kInfHeaderSize, 0);
  EncodeInfHeader(h, out.data());
  EXPECT_EQ(out, in);
  // A decoder and an encoder that share the same wrong offset would still round-trip. These two
  // checks tie the decoded fields to raw input positions; bytes 184 and 185 form zone, low byte
  // first.
  EXPECT_EQ(h.archiveType, in[75]);
  EXPECT_EQ(h.zone, in[184] | (in[185] << 8));
}

TEST(InfAreaTest, FieldsSitAtTheirOffsets) {
  InfArea a;
  a.areaNumber.set("12345");
  a.echoTag.set("TAG");
  a.title.set("Title");
  a.areaFlags = 0x0128;
  a.networkType = 3;
  uint8_t bytes[kInfAreaSize];
  std::memset(bytes, 0xEE, sizeof bytes);
  EncodeInfArea(a, bytes);
  // The comparison takes in the terminator: five digits and a zero fill bytes 0 to 5, and the tag
  // follows directly at 6.
  EXPECT_EQ(0, std::memcmp(bytes, "12345\0", 6));
  EXPECT_EQ(0, std::memcmp(bytes + 6, "TAG\0", 4));
  EXPECT_EQ(0, std::memcmp(bytes + 27, "Title\0", 6));
  // areaFlags 0x0128 is split into 28 at 77 and 01 at 78, leaving 79 for the network type.
  EXPECT_EQ(bytes[77], 0x28);
  EXPECT_EQ(bytes[78], 0x01);
  EXPECT_EQ(bytes[79], 3);

  std::vector<uint8_t> in = RandomBytes(kInfAreaSize, 2);
  InfArea back;
  DecodeInfArea(in.data(), &back);
  std::vector<uint8_t> out(kInfAreaSize);
  EncodeInfArea(back, out.data());
  EXPECT_EQ(out, in);
}

TEST(MixRecordTest, FieldsSitAtTheirOffsets) {
  // This one starts from bytes instead of fields. The area number takes six bytes, two of them
  // used, then come two 16-bit counts at 6 and 8 and a 32-bit offset at 10, 14 bytes in total.
  const uint8_t bytes[kMixRecordSize] = {'a',  '1',  0,    0,    0,    0,    0x34,
                                         0x12, 0x02, 0x00, 0x78, 0x56, 0x34, 0x12};
  MixRecord m;
  DecodeMixRecord(bytes, &m);
  EXPECT_EQ(m.areaNumber.str(), "a1");
  EXPECT_EQ(m.totalMessages, 0x1234);
  EXPECT_EQ(m.personalMessages, 2);
  EXPECT_EQ(m.ftiOffset, 0x12345678u);
  uint8_t out[kMixRecordSize];
  EncodeMixRecord(m, out);
  EXPECT_EQ(0, std::memcmp(out, bytes, sizeof bytes));
}

TEST(PasswordTest, StoredFormIsShiftedByTheOffset) {
  std::string stored = ScramblePassword("Secret");
  // Asserted, not expected, because the next check reads stored[0].
  ASSERT_EQ(stored.size(), 6u);
  // The cast matters where char is signed: a shifted byte above 127 would otherwise turn negative
  // and not equal the sum.
  EXPECT_EQ(static_cast<uint8_t>(stored[0]), 'S' + kPasswordOffset);
  EXPECT_EQ(UnscramblePassword(stored), "Secret");
}

// The reply directory's records, field by field.
template <typename Record>
struct RecordField {
  const char* name;
  size_t offset;
  std::vector<uint8_t> expected;
  std::function<void(Record&)> set;
};

// Size cannot be deduced from the arguments, so callers name it. It must be the number of bytes
// that encode writes, since the buffer has no room to spare.
template <typename Record, size_t Size>
void ExpectOffsets(const std::vector<RecordField<Record>>& cases,
                   void (*encode)(const Record&, uint8_t*)) {
  for (const auto& c : cases) {
    // A new record for each row keeps an earlier row's value from hiding a fault in a later one.
    Record r;
    c.set(r);
    uint8_t bytes[Size];
    std::memset(bytes, 0xEE, sizeof bytes);
    encode(r, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes + c.offset, bytes + c.offset + c.expected.size()),
              c.expected)
        << c.name;
  }
}

TEST(UpiRecordTest, FieldsSitAtTheirOffsets) {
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
  // The three attribute bits combine to 0x1081, stored as 81 10, and a destNode of -1 is stored as
  // FF FF. No row covers the bytes from 176 to 183; the round trip below does.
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

TEST(ReplyRecordsTest, DecodingAndEncodingKeepEveryByte) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    // The output buffers start as zeros, so a byte the encoder leaves out differs from the input
    // unless that input byte happens to be zero. Four seeds make such a coincidence unlikely to
    // hide it.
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
    UpiHeader h;
    DecodeUpiHeader(head.data(), &h);
    EncodeUpiHeader(h, headBack.data());
    EXPECT_EQ(headBack, head);
  }
}

}  // namespace
