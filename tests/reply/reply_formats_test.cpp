/*
 * Checks how reply index files and reply text files are numbered, created, extended and named.
 * Index files are written byte by byte into the fixture's directory, so that damaged ones can be
 * made as easily as whole ones, and the functions under test then read or change them on disk.
 * Appending is checked by asking for the next number afterwards, which ties the writer to the
 * reader. Both index kinds go through the same helper: one starts with a header, the other holds
 * records from its first byte.
 */
#include "reply/reply_formats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "reply_fixture.h"

namespace {

class ReplyIndexTest : public ReplyTest {
 protected:
  // An index file of records with these text names (an empty name list
  // still gets the header when `header` is set).
  std::string Index(const std::vector<std::string>& names, const IndexLayout& layout,
                    const std::string& tail = "") {
    // Records are filled with 'x' rather than zeros, so a reader that looks outside the name field
    // meets junk. The 13 name bytes are cleared first, which ends a name of up to 12 characters
    // with a null; a longer one would lose its terminator or run past the field.
    std::string bytes(layout.headerSize, '\0');
    for (const std::string& name : names) {
      std::string record(layout.recordSize, 'x');
      std::memset(record.data() + layout.fileNameOffset, 0, 13);
      std::memcpy(record.data() + layout.fileNameOffset, name.data(), name.size());
      bytes += record;
    }
    std::string path = dir_ + "index";
    WriteFile(path, bytes + tail);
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
  // The answer is one more than the number in the last record that fits the area, so 12.005
  // followed by 12.002 gives 3. Records with a malformed name are passed over and the search falls
  // back to an earlier one: 12.003 followed by "12." gives 4. The result itself can reach 1000,
  // after 12.999.
  const Case cases[] = {
      {"no replies", {}, "12", 1},
      {"after two", {"12.001", "12.002"}, "12", 3},
      {"the last record wins, not the highest", {"12.005", "12.002"}, "12", 3},
      {"12.002 killed: its number comes again", {"12.001"}, "12", 2},
      {"area 1 ignores area 10", {"1.001", "10.007", "1.002", "10.008"}, "1", 3},
      {"area 10 ignores area 1", {"10.007", "1.002"}, "10", 8},
      {"the area part in any case", {"ab.004"}, "AB", 5},
      {"other areas only", {"7.003"}, "12", 1},
      // Garbage records of a reply packet made elsewhere never steer the
      // number out of 1..999.
      {"a negative number", {"12.001", "12.-99"}, "12", 2},
      {"a four-digit number", {"12.1000"}, "12", 1},
      {"letters after the dot", {"12.005", "12.0a1"}, "12", 6},
      {"no number at all", {"12.003", "12."}, "12", 4},
      {"blanks only", {"12.004", "   "}, "12", 5},
      {"a path", {"12.001", "12.002/../x"}, "12", 2},
      {"the highest name", {"12.999"}, "12", 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextReplyNumber(Index(c.names, kUpiLayout), kUpiLayout, c.area), c.expected)
        << c.what;
  }
}

TEST_F(ReplyIndexTest, RecordsAreCountedBySize) {
  // 55 bytes: no replies; a truncated last record is ignored.
  EXPECT_EQ(NextReplyNumber(Index({}, kUpiLayout), kUpiLayout, "12"), 1);
  // The 100 extra bytes are less than a record, so 12.001 remains the last one and 2 follows.
  EXPECT_EQ(NextReplyNumber(Index({"12.001"}, kUpiLayout, std::string(100, 'x')), kUpiLayout, "12"),
            2);
  // Two netmails in 464 bytes, no header.
  std::string net = Index({"3.001", "3.002"}, kNetLayout);
  EXPECT_EQ(std::filesystem::file_size(net), 464u);
  EXPECT_EQ(NextReplyNumber(net, kNetLayout, "3"), 3);
  // A missing index counts as an empty one, and numbering starts at 1.
  EXPECT_EQ(NextReplyNumber(dir_ + "missing", kNetLayout, "3"), 1);
}

TEST_F(ReplyIndexTest, AppendingGoesBehindTheLastWholeRecord) {
  // A truncated last record is skipped by every reader: a record written
  // after it would be read out of step, and lost.
  struct Case {
    const char* what;
    std::vector<std::string> names;
    size_t tail;
  };
  const Case cases[] = {
      {"a whole index", {"12.001"}, 0},
      {"a truncated last record", {"12.001"}, 100},
      {"a truncated first record", {}, 1},
  };
  for (const IndexLayout* layout : {&kUpiLayout, &kNetLayout}) {
    for (const Case& c : cases) {
      // The tail is shorter than a record in both layouts. With a tail of 1 and no names, the
      // netmail file is a single byte long before the append.
      std::string path = Index(c.names, *layout, std::string(c.tail, 'x'));
      bool appended = false;
      if (layout == &kUpiLayout) {
        UpiRecord r;
        r.fileName.set("12.009");
        // "r+b" keeps the contents and starts at the beginning of the file, so AppendUpiRecord has
        // to find the end of the last whole record itself.
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        appended = AppendUpiRecord(f, r);
        // Closing flushes the record; the size and number checks below read the file by its path.
        std::fclose(f);
      } else {
        NetRecord r;
        r.fileName.set("12.009");
        appended = AppendNetRecord(path, r);
      }
      ASSERT_TRUE(appended) << c.what;
      size_t records = c.names.size() + 1;
      // The new record overwrites the tail instead of following it. One netmail and 100 stray
      // bytes become exactly 2 * 232 = 464 bytes.
      EXPECT_EQ(std::filesystem::file_size(path), layout->headerSize + records * layout->recordSize)
          << c.what;
      EXPECT_EQ(NextReplyNumber(path, *layout, "12"), 10) << c.what;
    }
  }
  // The first netmail creates the file.
  NetRecord r;
  r.fileName.set("3.001");
  ASSERT_TRUE(AppendNetRecord(dir_ + "NEW.NET", r));
  EXPECT_EQ(std::filesystem::file_size(dir_ + "NEW.NET"), kNetRecordSize);
}

TEST_F(ReplyIndexTest, CreatesTheHeaderOnceAndNeverRewritesIt) {
  std::string path = dir_ + "TEST.UPI";
  ASSERT_TRUE(CreateReplyIndex(path));
  std::string header = ReadFile(path);
  ASSERT_EQ(header.size(), kUpiHeaderSize);
  EXPECT_EQ(header.substr(0, 9), std::string(9, '\0'));
  std::string tag = header.substr(9, 13);
  EXPECT_EQ(tag.substr(0, tag.find('\0')), "Kestrel 2.00");
  // Behind the 9 zero bytes and the 13-byte tag, the header is zero up to its end at byte 54,
  // except for a blank at 34.
  for (size_t i = 22; i < kUpiHeaderSize; ++i) EXPECT_EQ(header[i], i == 34 ? ' ' : '\0') << i;

  // The six bytes stand for existing records: a second call must succeed and leave them there.
  WriteFile(path, header + "record");
  ASSERT_TRUE(CreateReplyIndex(path));
  EXPECT_EQ(ReadFile(path), header + "record");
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
  // A final 0x1A becomes a blank, so the file keeps its length. Just the last byte is looked at:
  // two in a row leave the first in place, and one at the start of the text is kept.
  const Case cases[] = {
      {"text\r\n\x1A", "text\r\n "},
      {"text\r\n", "text\r\n"},
      {"\x1Atext", "\x1Atext"},
      {"\x1A\x1A", "\x1A "},
      {"", ""},
  };
  std::string path = dir_ + "12.001";
  for (const Case& c : cases) {
    WriteFile(path, c.before);
    StripTrailingEof(path);
    EXPECT_EQ(ReadFile(path), c.after) << c.before;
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
  // The area field holds a whole text name in this table. A four-digit number passes here,
  // although NextReplyNumber skips 12.1000 when it looks for the last number.
  const Case names[] = {{"12.001", true},   {"ab-1.1000", true},  {"12.", false},
                        {"12", false},      {"BOARD.UPI", false}, {"../12.001", false},
                        {"12.001/", false}, {".001", false},      {"12.0a1", false}};
  for (const Case& c : names) EXPECT_EQ(IsReplyTextName(c.area), c.plain) << c.area;
}

}  // namespace
