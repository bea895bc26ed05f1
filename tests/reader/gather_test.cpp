#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "area_fixture.h"

namespace {

TEST(SubjectSortKey, DropsBlanksAndOneReply) {
  // Leading blanks and control bytes go, then one "RE: " in either case, then the blanks after it.
  // What is left is cut to 15 characters and loses its trailing blanks, which is how "def" and the
  // gap before it vanish. "RE:Hello" has no blank after the colon, so it does not count as a
  // reply.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Hello", "Hello"},
      {"RE: Hello", "Hello"},
      {"re: Hello", "Hello"},
      {"   RE:   Hello", "Hello"},
      {"RE: RE: Hello", "RE: Hello"},
      {"RE:Hello", "RE:Hello"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmno"},
      {"abc            def", "abc"},
      {"\x01\x09 tabbed", "tabbed"},
      {"", ""},
  };
  for (const auto& [subject, key] : cases) EXPECT_EQ(SubjectSortKey(subject), key) << subject;
}

TEST(SubjectSortKey, ComparesIgnoringAsciiCaseOnly) {
  // Neither being less than the other makes the keys equal, and equal keys stay in file order when
  // sorted.
  EXPECT_FALSE(SortKeyLess("hello", "HELLO"));
  EXPECT_FALSE(SortKeyLess("HELLO", "hello"));
  EXPECT_TRUE(SortKeyLess("Hello", "Hello world"));
  EXPECT_TRUE(SortKeyLess("apple", "Banana"));
  // This needs bytes compared as unsigned: as a signed char, 0x84 would be negative and sort
  // before the letters.
  EXPECT_TRUE(SortKeyLess("zebra", "\x84hnlich"));  // bytes above 0x7F sort last
}

class GatherTest : public AreaTest {
 protected:
  // Messages 1, 2, ... whose subject fields hold exactly these bytes, NULs
  // after a shorter one.
  std::vector<TestMessage> WriteSubjectFields(const std::vector<std::string>& fields) {
    std::vector<TestMessage> msgs(fields.size());
    for (size_t i = 0; i < msgs.size(); ++i) msgs[i].num = static_cast<uint16_t>(i + 1);
    WriteArea(msgs);
    std::FILE* fti = std::fopen(PathOf("TEST.FTI").c_str(), "r+b");
    if (!fti) {
      ADD_FAILURE() << "cannot write the subjects";
      return msgs;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string field = fields[i];
      field.resize(72, '\0');
      std::fseek(fti, static_cast<long>((2 + i) * kFtiRecordSize + kFtiSubjectOffset), SEEK_SET);
      std::fwrite(field.data(), 1, field.size(), fti);
    }
    std::fclose(fti);
    return msgs;
  }
};

std::vector<uint16_t> Numbers() {
  std::vector<uint16_t> n;
  for (const MessageNode& m : testArea.messages) n.push_back(m.msgNum);
  return n;
}

TEST_F(GatherTest, FileOrderWithOffsetsAndPositions) {
  std::vector<TestMessage> msgs(3);
  msgs[0].num = 10, msgs[1].num = 30, msgs[2].num = 20;
  msgs[1].attributes = msgRead;
  WriteArea(msgs, 2);
  ASSERT_EQ(GatherMessages(testArea), 0);
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10, 30, 20}));
  EXPECT_EQ(testArea.highestMsgNum, 20);  // the last header's number
  EXPECT_EQ(testArea.currentMessage, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(testArea.messages[i].position, i + 1);
    EXPECT_EQ(testArea.messages[i].headerOffset, static_cast<int32_t>((2 + i) * kFtiRecordSize));
  }
  EXPECT_EQ(testArea.messages[1].attributes, msgRead);
  EXPECT_EQ(testArea.messages[1].fileAttributes, msgRead);  // as the file holds it
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(GatherTest, ShortFileEndsGatheringEarly) {
  WriteArea(std::vector<TestMessage>(3), 0);
  testPacket.currentArea->totalMessages = 10;  // the file holds 3 + 1 headers
  ASSERT_EQ(GatherMessages(testArea), 0);
  EXPECT_EQ(testArea.messages.size(), 4u);
  testPacket.currentArea->ftiOffset = 100 * kFtiRecordSize;
  ASSERT_EQ(GatherMessages(testArea), 0);
  EXPECT_TRUE(testArea.messages.empty());
  EXPECT_EQ(testArea.currentMessage, -1);
}

TEST_F(GatherTest, MissingFtiFails) {
  WriteArea(std::vector<TestMessage>(1));
  testPacket.boardName = "NONE";
  EXPECT_EQ(GatherMessages(testArea), -1);
  EXPECT_EQ(GatherSorted(testArea), -1);
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(GatherTest, FindsLowerCaseFileNames) {
  WriteArea(std::vector<TestMessage>(2));
  std::filesystem::rename(PathOf("TEST.FTI"), PathOf("test.fti"));
  ASSERT_EQ(GatherMessages(testArea), 0);
  EXPECT_EQ(testArea.messages.size(), 2u);
}

TEST_F(GatherTest, SortedBySubjectKeepsFileOrderForEqualKeys) {
  const std::vector<std::pair<uint16_t, std::string>> inFile = {
      {1, "beta"},
      {2, "RE: Alpha"},
      {3, "alpha"},
      {4, "Same fifteen chars B"},
      {5, "ALPHA"},
      {6, "Alpha extended"},
      {7, "Same fifteen chars A"},
      {8, "  RE: alpha"},
  };
  std::vector<TestMessage> msgs;
  for (const auto& [num, subject] : inFile) {
    TestMessage m;
    m.num = num;
    m.subject = subject;
    msgs.push_back(m);
  }
  msgs[3].num = 40;  // the highest number is not the last one
  WriteArea(msgs);
  ASSERT_EQ(GatherSorted(testArea), 0);
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{2, 3, 5, 8, 6, 1, 40, 7}));
  EXPECT_EQ(testArea.highestMsgNum, 40);
  for (size_t i = 0; i < testArea.messages.size(); ++i)
    EXPECT_EQ(testArea.messages[i].position, i + 1);
  EXPECT_EQ(testArea.messages[0].headerOffset, static_cast<int32_t>(3 * kFtiRecordSize));
}

// Subjects that share keys in every way a key can be shared (letter case,
// leading blanks, one "RE: ", the first 15 characters), in an area longer
// than one read of the file, come out in the order of sorting their keys
// with a stable sort, so equal keys keep their file order.
TEST_F(GatherTest, SortedOrderIsTheStableOrderOfTheKeys) {
  const std::vector<std::string> starts = {
      "", " ", "  ", "\t", "RE: ", "re: ", "Re:", "RE: RE: ", " RE:  ", "RE:"};
  const std::vector<std::string> bodies = {"alpha",
                                           "Alpha",
                                           "ALPHA beta",
                                           "alpha beta gamma delta",
                                           "Same fifteen chars A",
                                           "Same fifteen chars B",
                                           "zeta",
                                           "\x84hnlich",
                                           "\x8E",
                                           "a",
                                           "",
                                           "abc   ",
                                           "abc\x01",
                                           "  x",
                                           "a b",
                                           "A B",
                                           "Topic 12",
                                           "topic 123",
                                           "`grave",
                                           "@at",
                                           "{brace",
                                           "[bracket",
                                           "~\x7F",
                                           "abcdefghijklmn\x01z",
                                           "abcdefghijklmn z",
                                           "a\xE1"};
  std::mt19937 random(11);
  std::vector<TestMessage> msgs(2000);
  for (size_t i = 0; i < msgs.size(); ++i) {
    msgs[i].num = static_cast<uint16_t>(i + 1);
    msgs[i].subject = starts[random() % starts.size()] + bodies[random() % bodies.size()];
    if (random() % 4 == 0) msgs[i].subject += std::to_string(random() % 10);
  }
  WriteArea(msgs);
  std::vector<size_t> expected(msgs.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = i;
  std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
    return SortKeyLess(SubjectSortKey(msgs[a].subject), SubjectSortKey(msgs[b].subject));
  });
  ASSERT_EQ(GatherSorted(testArea), 0);
  ASSERT_EQ(testArea.messages.size(), msgs.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const MessageNode& node = testArea.messages[i];
    ASSERT_EQ(node.msgNum, msgs[expected[i]].num) << "place " << i;
    EXPECT_EQ(node.position, i + 1);
    EXPECT_EQ(node.headerOffset, static_cast<int32_t>((2 + expected[i]) * kFtiRecordSize));
  }
  EXPECT_EQ(testArea.highestMsgNum, 2000);
}

// Subjects that fill all 72 bytes of their field, with no NUL: the key
// ends with the field, never in the date after it.
TEST_F(GatherTest, SortedKeysEndWithAFullSubjectField) {
  const std::vector<std::string> subjects = {
      "ab!" + std::string(69, '\0'),        // after "AB", before "AB" run on into the date
      std::string(62, ' ') + "abcdefghij",  // the key's bytes end with the field
      std::string(68, ' ') + "RE: ",        // a reply of nothing
      std::string(69, ' ') + "re:",         // too short for a reply
      std::string(70, ' ') + "ab",          // before the longer one with the same start
      "x" + std::string(71, 'y'),
      std::string(72, ' '),
      std::string(57, ' ') + "abcdefghijklmnz",  // 15 bytes up to the end
      std::string(57, ' ') + "ABCDEFGHIJKLMN ",  // the blank at the end is no part of it
  };
  for (const std::string& subject : subjects) ASSERT_EQ(subject.size(), 72u);
  const std::vector<TestMessage> msgs = WriteSubjectFields(subjects);
  std::vector<size_t> expected(subjects.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = i;
  std::stable_sort(expected.begin(), expected.end(), [&](size_t a, size_t b) {
    return SortKeyLess(SubjectSortKey(subjects[a]), SubjectSortKey(subjects[b]));
  });
  ASSERT_EQ(GatherSorted(testArea), 0);
  ASSERT_EQ(testArea.messages.size(), subjects.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(testArea.messages[i].msgNum, msgs[expected[i]].num) << "place " << i;
}

// What a field holds after its subject's NUL takes no part in the key,
// however it differs from header to header.
TEST_F(GatherTest, BytesAfterASubjectsEndTakeNoPartInItsKey) {
  using namespace std::string_literals;
  const std::vector<std::string> subjects = {
      "abc\0xyz"s, "abd"s, "ABC\0\0qq"s, "abc"s, "RE: abc\0zz"s, "  abc\0 ~"s,
  };
  WriteSubjectFields(subjects);
  ASSERT_EQ(GatherSorted(testArea), 0);
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{1, 3, 4, 5, 6, 2}));
}

TEST_F(GatherTest, SelectAndFind) {
  std::vector<TestMessage> msgs(4);
  msgs[0].num = 5, msgs[1].num = 7, msgs[2].num = 7, msgs[3].num = 9;
  WriteArea(msgs);
  ASSERT_EQ(GatherMessages(testArea), 0);
  SelectMessageAt(testArea, 3);
  EXPECT_EQ(testArea.currentMessage, 3);
  SelectMessageAt(testArea, 4);
  EXPECT_EQ(testArea.currentMessage, -1);
  EXPECT_EQ(FindMessage(testArea, 7), 0);
  EXPECT_EQ(testArea.currentMessage, 1);  // the first with that number
  EXPECT_EQ(FindMessage(testArea, 6), -1);
  EXPECT_EQ(testArea.currentMessage, 1);
}

}  // namespace
