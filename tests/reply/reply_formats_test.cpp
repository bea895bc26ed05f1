#include "reply/reply_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "reply_fixture.h"

namespace {

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(rng());
  return bytes;
}

template <typename Record>
struct FieldCase {
  const char* name;
  size_t offset;
  std::vector<uint8_t> expected;
  std::function<void(Record&)> set;
};

template <typename Record, size_t Size>
void ExpectOffsets(const std::vector<FieldCase<Record>>& cases,
                   void (*encode)(const Record&, uint8_t*)) {
  for (const auto& c : cases) {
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

class ReplyIndexTest : public ReplyTest {
 protected:
  // An index file of records with these text names (an empty name list
  // still gets the header when `header` is set).
  std::string Index(const std::vector<std::string>& names, const IndexLayout& layout,
                    const std::string& tail = "") {
    std::string bytes(layout.headerSize, '\0');
    for (const std::string& name : names) {
      std::string record(layout.recordSize, 'x');
      std::memset(record.data() + layout.fileNameOffset, 0, 13);
      std::memcpy(record.data() + layout.fileNameOffset, name.data(), name.size());
      bytes += record;
    }
    std::string path = dir_ + "index";
    WriteBytes(path, bytes + tail);
    return path;
  }
};

TEST_F(ReplyIndexTest, NextReplyNumber) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    const char* area;
    int expected;
  };
  const Case cases[] = {
      {"no replies", {}, "12", 1},
      {"after two", {"12.001", "12.002"}, "12", 3},
      {"the last record wins, not the highest", {"12.005", "12.002"}, "12", 3},
      {"12.002 killed: its number comes again", {"12.001"}, "12", 2},
      {"area 1 ignores area 10", {"1.001", "10.007", "1.002", "10.008"}, "1", 3},
      {"area 10 ignores area 1", {"10.007", "1.002"}, "10", 8},
      {"the area part in any case", {"ab.004"}, "AB", 5},
      {"other areas only", {"7.003"}, "12", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextReplyNumber(Index(c.names, kUpiLayout), kUpiLayout, c.area), c.expected)
        << c.what;
  }
}

TEST_F(ReplyIndexTest, RecordsAreCountedBySize) {
  // 55 bytes: no replies; a truncated last record is ignored.
  EXPECT_EQ(NextReplyNumber(Index({}, kUpiLayout), kUpiLayout, "12"), 1);
  EXPECT_EQ(NextReplyNumber(Index({"12.001"}, kUpiLayout, std::string(100, 'x')), kUpiLayout, "12"),
            2);
  // Two netmails in 464 bytes, no header.
  std::string net = Index({"3.001", "3.002"}, kNetLayout);
  EXPECT_EQ(std::filesystem::file_size(net), 464u);
  EXPECT_EQ(NextReplyNumber(net, kNetLayout, "3"), 3);
  EXPECT_EQ(NextReplyNumber(dir_ + "missing", kNetLayout, "3"), 1);
}

TEST_F(ReplyIndexTest, CreatesTheHeaderOnceAndNeverRewritesIt) {
  std::string path = dir_ + "TEST.UPI";
  ASSERT_TRUE(CreateReplyIndex(path));
  std::string header = ReadBytes(path);
  ASSERT_EQ(header.size(), kUpiHeaderSize);
  EXPECT_EQ(header.substr(0, 9), std::string(9, '\0'));
  std::string tag = header.substr(9, 13);
  EXPECT_EQ(tag.substr(0, tag.find('\0')), "Kestrel 2.00");
  for (size_t i = 22; i < kUpiHeaderSize; ++i) EXPECT_EQ(header[i], i == 34 ? ' ' : '\0') << i;

  WriteBytes(path, header + "record");
  ASSERT_TRUE(CreateReplyIndex(path));
  EXPECT_EQ(ReadBytes(path), header + "record");
}

TEST_F(ReplyIndexTest, AnIndexThatCannotBeCreatedIsReported) {
  Keys("Enter");
  EXPECT_FALSE(CreateReplyIndex(dir_ + "no/such/dir/TEST.UPI"));
  EXPECT_TRUE(backend_.Showed("Disk write error, cannot create *.UPI file.")) << backend_.All();
}

TEST_F(ReplyIndexTest, StripTrailingEof) {
  struct Case {
    std::string before, after;
  };
  const Case cases[] = {
      {"text\r\n\x1A", "text\r\n "},
      {"text\r\n", "text\r\n"},
      {"\x1Atext", "\x1Atext"},
      {"\x1A\x1A", "\x1A "},
      {"", ""},
  };
  std::string path = dir_ + "12.001";
  for (const Case& c : cases) {
    WriteBytes(path, c.before);
    StripTrailingEof(path);
    EXPECT_EQ(ReadBytes(path), c.after) << c.before;
  }
  StripTrailingEof(dir_ + "missing");
  EXPECT_FALSE(std::filesystem::exists(dir_ + "missing"));
}

TEST(ReplyNamesTest, TextNamesAndAreaNumbers) {
  EXPECT_EQ(ReplyTextName("12", 3), "12.003");
  EXPECT_EQ(ReplyTextName("12345", 999), "12345.999");
  struct Case {
    const char* area;
    bool plain;
  };
  const Case cases[] = {{"12", true},      {"12345", true}, {"A-1_b", true}, {"", false},
                        {"123456", false}, {"..", false},   {"1/2", false},  {"1\\2", false},
                        {"1 2", false},    {".12", false}};
  for (const Case& c : cases) EXPECT_EQ(IsPlainAreaNumber(c.area), c.plain) << c.area;
}

}  // namespace
