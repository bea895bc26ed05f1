/*
 * Checks the functions that locate, remove and replace single records in an index file on disk.
 * Records are encoded with the real encoders and joined into file images, and the file is compared
 * byte for byte after each change. Positions are byte offsets from the start of the file, header
 * included. Removing and rewriting treat a truncated tail differently: removing drops it,
 * rewriting leaves it alone.
 */
#include "reply/reply_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reply_fixture.h"

namespace {

// A netmail record holding only its text name.
std::string NetNamed(const std::string& name) {
  NetRecord r;
  r.fileName.set(name);
  r.subject.set("About " + name);
  std::string bytes(kNetRecordSize, '\0');
  EncodeNetRecord(r, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

// Gives the bare record; a caller has to put the 55-byte header in front to get a valid index.
std::string UpiNamed(const std::string& name) {
  UpiRecord r;
  r.fileName.set(name);
  std::string bytes(kUpiRecordSize, '\0');
  EncodeUpiRecord(r, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

class IndexFileTest : public ReplyTest {
 protected:
  std::string Path() const { return dir_ + "INDEX"; }
};

TEST_F(IndexFileTest, PositionsOfWholeRecordsOnly) {
  struct Case {
    const char* what;
    std::string bytes;
    const IndexLayout& layout;
    std::vector<int64_t> positions;
  };
  const std::string header(kUpiHeaderSize, 'h');
  // A position is listed when a full record fits behind it: 232 + 231 bytes hold one netmail, at
  // 0. With a header the first record starts at 55, and a file shorter than the header holds none.
  const Case cases[] = {
      {"empty netmail index", "", kNetLayout, {}},
      {"two netmails", NetNamed("1.001") + NetNamed("1.002"), kNetLayout, {0, 232}},
      {"a netmail and a half", NetNamed("1.001") + std::string(231, 'x'), kNetLayout, {0}},
      {"header only", header, kUpiLayout, {}},
      {"shorter than its header", header.substr(0, 20), kUpiLayout, {}},
      {"a reply and a byte", header + UpiNamed("1.001") + "x", kUpiLayout, {55}},
  };
  for (const Case& c : cases) {
    WriteFile(Path(), c.bytes);
    EXPECT_EQ(RecordPositions(Path(), c.layout), c.positions) << c.what;
  }
  EXPECT_TRUE(RecordPositions(dir_ + "missing", kNetLayout).empty());
}

TEST_F(IndexFileTest, KillLeavesTheOthersByteForByte) {
  struct Case {
    const char* what;
    std::string before;
    const IndexLayout& layout;
    const char* killed;
    std::string after;
    int left;
  };
  // The header is 9 + 46 = 55 bytes of filler, so the comparison fails if the header is built anew
  // instead of being copied.
  const std::string header = std::string(9, 'r') + std::string(46, 'h');
  const std::string a = NetNamed("3.001"), b = NetNamed("3.002"), c = NetNamed("3.003");
  // Names match without regard to case, and duplicates go together: a + b + a without 3.001 leaves
  // b. A name that is not found still counts as a successful kill, with the records and their
  // number unchanged.
  const Case cases[] = {
      {"the middle netmail", a + b + c, kNetLayout, "3.002", a + c, 2},
      {"any letter case", a + NetNamed("AB.001") + c, kNetLayout, "ab.001", a + c, 2},
      {"every record of that name", a + b + a, kNetLayout, "3.001", b, 1},
      {"the only netmail", a, kNetLayout, "3.001", "", 0},
      {"a truncated tail goes", a + b + "tail", kNetLayout, "3.001", b, 1},
      {"a name nobody has", a + b, kNetLayout, "9.001", a + b, 2},
      {"the header stays", header + UpiNamed("1.001") + UpiNamed("1.002"), kUpiLayout, "1.001",
       header + UpiNamed("1.002"), 1},
      {"header only is left", header + UpiNamed("1.001"), kUpiLayout, "1.001", header, 0},
  };
  for (const Case& k : cases) {
    WriteFile(Path(), k.before);
    // -1 is no possible count, so a call that forgets to set it is noticed.
    int left = -1;
    EXPECT_EQ(KillIndexRecords(Path(), k.layout, k.killed, &left), KillResult::kKilled) << k.what;
    EXPECT_EQ(ReadFile(Path()), k.after) << k.what;
    EXPECT_EQ(left, k.left) << k.what;
  }
  int left = 0;
  EXPECT_EQ(KillIndexRecords(dir_ + "missing", kNetLayout, "3.001", &left),
            KillResult::kUnreadable);
  // Ten bytes cannot hold the 55-byte header. That is an error here, while RecordPositions just
  // returns an empty list for such a file.
  WriteFile(Path(), header.substr(0, 10));
  EXPECT_EQ(KillIndexRecords(Path(), kUpiLayout, "3.001", &left), KillResult::kUnreadable);
}

TEST_F(IndexFileTest, RewriteReplacesOneRecordOnly) {
  const std::string a = NetNamed("3.001"), b = NetNamed("3.002");
  std::string changed = b;
  // Byte 72 lies outside the text name; changing the name would make the rewrite below be refused.
  changed[72] = 'Z';
  WriteFile(Path(), a + b + "tail");
  EXPECT_TRUE(RewriteIndexRecord(Path(), kNetLayout, kNetRecordSize, changed));
  EXPECT_EQ(ReadFile(Path()), a + changed + "tail");
  // Refused, the file as it was: the record there has another text name,
  // the position holds no whole record, or the record is of another size.
  struct Case {
    const char* what;
    int64_t position;
    std::string record;
  };
  // The record at position 0 is named 3.001 and the new one 3.002, so a stale position cannot
  // overwrite a different message. At 2 * 232 = 464 there are just the four tail bytes, and the
  // last case passes 231 bytes instead of 232.
  const Case refused[] = {
      {"another name", 0, changed},
      {"the tail", 2 * kNetRecordSize, NetNamed("tail")},
      {"inside a record", 10, changed},
      {"before the file", -232, changed},
      {"a short record", kNetRecordSize, changed.substr(1)},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(RewriteIndexRecord(Path(), kNetLayout, c.position, c.record)) << c.what;
    EXPECT_EQ(ReadFile(Path()), a + changed + "tail") << c.what;
  }
}

}  // namespace
