/*
 * Checks how LoadMessageText fits a header's offset and length to what the data file holds, and
 * how changed attribute words get back into the index file. The loading tests write TEST.DAT, set
 * the header fields of testArea.message, load and compare. The write-back tests build an area,
 * copy the bytes of TEST.FTI, change attributes through scripted keys or directly in the nodes,
 * and compare the file with that copy. savePointersMode must be set before the area is left, since
 * it decides whether anything is written. A separate test covers the matching of user names.
 */
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "area_fixture.h"
#include "reader/reader_hooks.h"

namespace {

using MessageTextTest = AreaTest;

// The offset and length go into the header as they are, valid or not; the size of text is also the
// length that must come back.
struct TextCase {
  const char* name;
  int32_t offset, length;
  std::string text;  // what the message shows
};

TEST_F(MessageTextTest, ReadsWhatTheFileHoldsAndNoMore) {
  WriteFile("TEST.DAT", "0123456789");
  // The file has 10 bytes, so offset 7 with length 100 leaves 10 - 7 = 3 of them, "789". A range
  // that is negative or starts past the end gives an empty text, not a failure.
  const std::vector<TextCase> cases = {
      {"inside", 2, 3, "234"},
      {"whole file", 0, 10, "0123456789"},
      {"length past the end", 7, 100, "789"},
      {"offset at the end", 10, 5, ""},
      {"offset past the end", 50, 5, ""},
      {"negative offset", -4, 8, ""},
      {"negative length", 2, -1, ""},
      {"empty", 3, 0, ""},
  };
  std::FILE* dat = std::fopen(PathOf("TEST.DAT").c_str(), "rb");
  ASSERT_TRUE(dat);
  for (const TextCase& c : cases) {
    // Both fields are set afresh for each case because loading overwrites header.textLength with
    // the clipped length.
    testArea.message.header.textOffset = c.offset;
    testArea.message.header.textLength = c.length;
    ASSERT_TRUE(LoadMessageText(dat, testArea.message)) << c.name;
    EXPECT_EQ(testArea.message.textLength, static_cast<int32_t>(c.text.size())) << c.name;
    EXPECT_EQ(testArea.message.header.textLength, testArea.message.textLength) << c.name;
    // The buffer is larger than the text: one byte more, and 4 bytes at the least. "234" needs 4,
    // the whole file 11, and an empty text still 4.
    EXPECT_GE(testArea.message.text.size(), std::max<size_t>(c.text.size() + 1, 4)) << c.name;
    EXPECT_EQ(std::string(testArea.message.text.begin(),
                          testArea.message.text.begin() + testArea.message.textLength),
              c.text)
        << c.name;
  }
  std::fclose(dat);
}

TEST_F(MessageTextTest, KeepsTheByteAfterTheText) {
  WriteFile("TEST.DAT", "ab\r\ncd");
  std::FILE* dat = std::fopen(PathOf("TEST.DAT").c_str(), "rb");
  testArea.message.header.textOffset = 0;
  // Three bytes take in "ab" and the CR; the LF at index 3 lies just outside. The extra byte of
  // the buffer must hold what the file has there, not a terminator.
  testArea.message.header.textLength = 3;
  ASSERT_TRUE(LoadMessageText(dat, testArea.message));
  EXPECT_EQ(testArea.message.text[3], '\n');
  std::fclose(dat);
}

TEST_F(MessageTextTest, LongTextsAreReadWholeUpToTheBound) {
  // More than 16 bits can count: a length cut to 16 bits would come back as 200000 - 3 * 65536 =
  // 3392.
  const size_t big = 200000;
  WriteFile("TEST.DAT", std::string(big, 'x'));
  std::FILE* dat = std::fopen(PathOf("TEST.DAT").c_str(), "rb");
  testArea.message.header.textOffset = 0;
  testArea.message.header.textLength = static_cast<int32_t>(big);
  ASSERT_TRUE(LoadMessageText(dat, testArea.message));
  EXPECT_EQ(testArea.message.textLength, static_cast<int32_t>(big));
  std::fclose(dat);
}

TEST_F(MessageTextTest, TextsOverTheBoundAreCutThere) {
  WriteFile("TEST.DAT", "");
  const auto cut = static_cast<int32_t>(kMaxTextLength);
  // Growing the file sets its size without building so large a string. It ends 96 bytes after the
  // requested range, so only the bound can shorten the text, not the end of the file.
  std::filesystem::resize_file(PathOf("TEST.DAT"), cut + 4096);
  std::FILE* dat = std::fopen(PathOf("TEST.DAT").c_str(), "rb");
  testArea.message.header.textOffset = 0;
  testArea.message.header.textLength = cut + 4000;
  ASSERT_TRUE(LoadMessageText(dat, testArea.message));
  EXPECT_EQ(testArea.message.textLength, cut);
  // The byte after the text is kept at the bound too, hence one more than the length.
  EXPECT_EQ(testArea.message.text.size(), static_cast<size_t>(cut) + 1);
  std::fclose(dat);
}

using WriteBackTest = AreaTest;

// The area takes up records 2 to 4 of the index file. The keys show its first two messages and
// leave; the third is never opened, so its word must survive as it was.
TEST_F(WriteBackTest, OnlyTheAttributeBytesOfTheAreaChange) {
  std::vector<TestMessage> msgs(3);
  for (int i = 0; i < 3; ++i) {
    msgs[i].num = static_cast<uint16_t>(i + 1);
    msgs[i].text = NumberedLines(3);
  }
  msgs[2].attributes = attrPrivate;
  WriteArea(msgs, 2);
  gConfig.cfg.savePointersMode = kAskAlways;
  // The copy has to be taken before Read, which writes the marks on leaving the area.
  const std::vector<uint8_t> before = ReadFileBytes(PathOf("TEST.FTI"));
  Read("Right Esc");
  const std::vector<uint8_t> after = ReadFileBytes(PathOf("TEST.FTI"));
  // A fatal check, since the loop below indexes both vectors by the size of the first.
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    size_t record = i / kFtiRecordSize, field = i % kFtiRecordSize;
    // The attribute word is bytes 178 and 179 of a record. In record 3 these two may differ, while
    // the same bytes of record 1, before the area, may not.
    bool attributeOfArea = record >= 2 && record < 5 && (field == 178 || field == 179);
    if (!attributeOfArea) {
      EXPECT_EQ(before[i], after[i]) << "byte " << i;
    }
  }
  auto attributesOf = [&](size_t record) {
    return GetLE16(after.data() + record * kFtiRecordSize + kFtiAttributesOffset);
  };
  EXPECT_EQ(attributesOf(2), msgRead);
  EXPECT_EQ(attributesOf(3), msgRead);
  EXPECT_EQ(attributesOf(4), attrPrivate);  // never shown
  EXPECT_TRUE(testPacket.pointersWritten);
}

TEST_F(WriteBackTest, NeverModeLeavesTheFileUnchanged) {
  std::vector<TestMessage> msgs(2);
  msgs[1].num = 2;
  WriteArea(msgs);
  gConfig.cfg.savePointersMode = kAskNever;
  const std::vector<uint8_t> before = ReadFileBytes(PathOf("TEST.FTI"));
  // The same keys as in the test above, which there mark two messages as read; here the mode alone
  // keeps them out of the file.
  Read("Right Esc");
  EXPECT_EQ(ReadFileBytes(PathOf("TEST.FTI")), before);
  EXPECT_FALSE(testPacket.pointersWritten);
}

TEST(IsUserName, MatchesLoginAliasAndAnyNameIgnoringAsciiCase) {
  // This test has no fixture, so it clears the globals that earlier tests may have filled.
  testPacket = PacketSession{};
  gConfig = ConfigState{};
  testPacket.infHeader.loginName.set("JOHN SMITH");
  testPacket.infHeader.aliasName.set("Handle");
  gConfig.cfg.anyName.set(
      "\x8e"
      "ke");  // capital A with diaeresis
  // A name must match over its full length, so a blank at either end or a missing last letter
  // fails. Only ASCII letters are folded: "KE" matches "ke", but 0x84 does not match 0x8E.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"JOHN SMITH", true},
      {"john smith", true},
      {"John Smith ", false},
      {" John Smith", false},
      {"HANDLE", true},
      {"handl", false},
      {"\x8e"
       "KE",
       true},
      {"\x84"
       "ke",
       false},  // the lower-case accented letter is another byte
      {"", false},
      {"Someone", false},
  };
  for (const auto& [name, match] : cases)
    EXPECT_EQ(IsUserName(testPacket.infHeader, name), match) << name;

  gConfig.cfg.anyName.set("");
  EXPECT_TRUE(IsUserName(testPacket.infHeader, ""));
}

// Leaving an area writes the attribute words that differ from the file's,
// whatever bit changed and whatever the reading order, and nothing when none
// did: the file keeps even its modification time, and closing the packet has
// no marks to put back.
TEST_F(WriteBackTest, WritesOnlyTheWordsThatChanged) {
  // inFile is what the index file is built with, shown what the nodes hold when the area is left.
  // Both go by place in the file, even in the sorted cases.
  struct Case {
    const char* what;
    bool sorted;
    std::vector<uint16_t> inFile, shown;  // by place in the file
  };
  const uint16_t both = msgRead | msgReplied;
  const std::vector<Case> cases = {
      {"nothing changed",
       false,
       {msgRead, msgRead | attrPrivate, 0},
       {msgRead, msgRead | attrPrivate, 0}},
      {"nothing changed, sorted", true, {msgRead, 0, attrLocal}, {msgRead, 0, attrLocal}},
      {"the replied bit alone", false, {msgRead, msgRead, msgRead}, {msgRead, both, msgRead}},
      {"a bit cleared", false, {msgRead | attrLocal, 0, 0}, {attrLocal, 0, 0}},
      {"every word, sorted", true, {0, 0, attrPrivate}, {msgRead, msgReplied, both}},
      {"one word, sorted", true, {0, 0, 0}, {0, 0, msgRead}},
  };
  const char* subjects[] = {"charlie", "alpha", "bravo"};  // sorted: 2nd, 3rd, 1st
  for (const Case& c : cases) {
    std::vector<TestMessage> msgs(3);
    for (size_t i = 0; i < msgs.size(); ++i) {
      msgs[i].num = static_cast<uint16_t>(i + 1);
      msgs[i].subject = subjects[i];
      msgs[i].attributes = c.inFile[i];
    }
    WriteArea(msgs, 2);
    const auto fti = PathOf("TEST.FTI");
    // The file is dated an hour back, so that even a write within the clock's resolution would
    // show as a new time.
    const auto stamp = std::filesystem::last_write_time(fti) - std::chrono::hours(1);
    std::filesystem::last_write_time(fti, stamp);
    const std::vector<uint8_t> before = ReadFileBytes(fti);
    gConfig.cfg.savePointersMode = kAskAlways;
    // The flag outlasts a case, so one that writes nothing would otherwise see the value of the
    // case before.
    testPacket.pointersWritten = false;
    ASSERT_EQ(c.sorted ? GatherSorted(testArea) : GatherMessages(testArea), 0);
    // The node's header offset gives its place whatever the list order: record 3 is place 3 - 2 =
    // 1. Sorted, the nodes come as places 1, 2, 0.
    for (MessageNode& node : testArea.messages)
      node.attributes = c.shown[node.headerOffset / kFtiRecordSize - 2];
    // Opened for update, which keeps the contents; "w+b" would empty the file.
    testArea.fti = std::fopen(fti.c_str(), "r+b");
    WriteBackPointers(testArea);
    // Closing flushes what is still buffered, so the file can be read back below.
    std::fclose(testArea.fti);
    testArea.fti = nullptr;

    // All three words are put into the copy; where nothing changed this stores the same value
    // again, so any other difference in the file is an error.
    std::vector<uint8_t> expected = before;
    for (size_t i = 0; i < msgs.size(); ++i)
      PutLE16(expected.data() + (2 + i) * kFtiRecordSize + kFtiAttributesOffset, c.shown[i]);
    EXPECT_EQ(ReadFileBytes(fti), expected) << c.what;
    if (c.inFile == c.shown) {
      EXPECT_EQ(std::filesystem::last_write_time(fti), stamp) << c.what;
    }
    EXPECT_EQ(testPacket.pointersWritten, c.inFile != c.shown) << c.what;
    EXPECT_EQ(ui_window_count(), 0) << c.what;
  }
}

// A reply marks the message it answers; leaving the area stores that mark
// even when the message had been read before.
TEST_F(WriteBackTest, AReplyMarkReachesTheFile) {
  std::vector<TestMessage> msgs(2);
  // Both messages are already read, so showing them changes nothing and the replied bit is the
  // only difference to store.
  msgs[0].attributes = msgRead;
  msgs[1].num = 2;
  msgs[1].attributes = msgRead;
  WriteArea(msgs, 2);
  gConfig.cfg.savePointersMode = kAskAlways;
  // Stands in for writing a reply: it only sets the bit on the message being shown, which after
  // Right is the second, in record 3.
  testArea.hooks.reply = [](AreaSession& session) { session.current()->attributes |= msgReplied; };
  Read("Right R Esc");
  testArea.hooks = ReaderHooks{};
  const std::vector<uint8_t> after = ReadFileBytes(PathOf("TEST.FTI"));
  EXPECT_EQ(GetLE16(after.data() + 2 * kFtiRecordSize + kFtiAttributesOffset), msgRead);
  EXPECT_EQ(GetLE16(after.data() + 3 * kFtiRecordSize + kFtiAttributesOffset),
            msgRead | msgReplied);
}

// Enough changed words to go through a mapping of the file, walked in
// subject order: still exactly the changed words, with their new values.
TEST_F(WriteBackTest, ManyChangedWordsInSubjectOrder) {
  // The fixed seed gives the same messages and changes on every run.
  std::mt19937 random(3);
  std::vector<TestMessage> msgs(3000);
  for (size_t i = 0; i < msgs.size(); ++i) {
    msgs[i].num = static_cast<uint16_t>(i + 1);
    // 3000 messages share at most 500 subjects, so many subjects are equal and the sorted order is
    // far from the file order.
    msgs[i].subject = "Topic " + std::to_string(random() % 500);
    msgs[i].attributes = static_cast<uint16_t>(random() % 2 ? msgRead : 0);
  }
  WriteArea(msgs, 2);
  const std::vector<uint8_t> before = ReadFileBytes(PathOf("TEST.FTI"));
  gConfig.cfg.savePointersMode = kAskAlways;
  ASSERT_EQ(GatherSorted(testArea), 0);
  std::vector<uint8_t> expected = before;
  for (MessageNode& node : testArea.messages) {
    // About a third of the nodes stay as they are. In the others XOR flips one bit, so each of
    // them surely differs from the file, whether the bit was set or not.
    if (random() % 3 == 0) continue;
    node.attributes ^= static_cast<uint16_t>(random() % 2 ? msgRead : msgReplied);
    PutLE16(expected.data() + node.headerOffset + kFtiAttributesOffset, node.attributes);
  }
  testArea.fti = std::fopen(PathOf("TEST.FTI").c_str(), "r+b");
  WriteBackPointers(testArea);
  std::fclose(testArea.fti);
  testArea.fti = nullptr;
  // Compared as one bool, so a failure doesn't print the bytes of both files.
  EXPECT_TRUE(ReadFileBytes(PathOf("TEST.FTI")) == expected);
  // After the write fileAttributes must agree with attributes again, as it stands for what the
  // file now holds.
  for (const MessageNode& node : testArea.messages) EXPECT_EQ(node.fileAttributes, node.attributes);
}

}  // namespace
