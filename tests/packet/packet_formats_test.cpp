#include "packet/packet_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace {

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
    std::memset(bytes, 0xEE, sizeof bytes);
    EncodeInfHeader(h, bytes);
    std::vector<uint8_t> got(bytes + c.offset, bytes + c.offset + c.expected.size());
    EXPECT_EQ(got, c.expected) << c.name;
    InfHeader back;
    DecodeInfHeader(bytes, &back);
    EXPECT_EQ(back, h) << c.name;
  }
}

TEST(InfHeaderTest, EveryByteSurvivesDecodeAndEncode) {
  std::vector<uint8_t> in = RandomBytes(kInfHeaderSize, 1);
  InfHeader h;
  DecodeInfHeader(in.data(), &h);
  std::vector<uint8_t> out(kInfHeaderSize, 0);
  EncodeInfHeader(h, out.data());
  EXPECT_EQ(out, in);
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
  EXPECT_EQ(0, std::memcmp(bytes, "12345\0", 6));
  EXPECT_EQ(0, std::memcmp(bytes + 6, "TAG\0", 4));
  EXPECT_EQ(0, std::memcmp(bytes + 27, "Title\0", 6));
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
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_EQ(static_cast<uint8_t>(stored[0]), 'S' + kPasswordOffset);
  EXPECT_EQ(UnscramblePassword(stored), "Secret");
}

}  // namespace
