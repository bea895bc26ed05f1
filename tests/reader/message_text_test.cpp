#include <vector>

#include "area_fixture.h"

namespace {

using MessageTextTest = AreaTest;

struct TextCase {
  const char* name;
  int32_t offset, length;
  std::string text;  // what the message shows
};

TEST_F(MessageTextTest, ReadsWhatTheFileHoldsAndNoMore) {
  WriteFile("TEST.DAT", "0123456789");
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
    gReader.currentHeader.textOffset = c.offset;
    gReader.currentHeader.textLength = c.length;
    ASSERT_TRUE(LoadMessageText(dat)) << c.name;
    EXPECT_EQ(gReader.textLength, static_cast<int32_t>(c.text.size())) << c.name;
    EXPECT_EQ(gReader.currentHeader.textLength, gReader.textLength) << c.name;
    EXPECT_GE(gReader.messageText.size(), std::max<size_t>(c.text.size() + 1, 4)) << c.name;
    EXPECT_EQ(
        std::string(gReader.messageText.begin(), gReader.messageText.begin() + gReader.textLength),
        c.text)
        << c.name;
  }
  std::fclose(dat);
}

TEST_F(MessageTextTest, KeepsTheByteAfterTheText) {
  WriteFile("TEST.DAT", "ab\r\ncd");
  std::FILE* dat = std::fopen(PathOf("TEST.DAT").c_str(), "rb");
  gReader.currentHeader.textOffset = 0;
  gReader.currentHeader.textLength = 3;
  ASSERT_TRUE(LoadMessageText(dat));
  EXPECT_EQ(gReader.messageText[3], '\n');
  std::fclose(dat);
}

TEST_F(MessageTextTest, LongTextsAreReadWholeUpTo16MiB) {
  const size_t big = 200000;
  WriteFile("TEST.DAT", std::string(big, 'x'));
  std::FILE* dat = std::fopen(PathOf("TEST.DAT").c_str(), "rb");
  gReader.currentHeader.textOffset = 0;
  gReader.currentHeader.textLength = static_cast<int32_t>(big);
  ASSERT_TRUE(LoadMessageText(dat));
  EXPECT_EQ(gReader.textLength, static_cast<int32_t>(big));
  std::fclose(dat);
}

TEST_F(MessageTextTest, TextsOver16MiBAreCutThere) {
  WriteFile("TEST.DAT", "");
  const int32_t cut = 16 * 1024 * 1024;
  std::filesystem::resize_file(PathOf("TEST.DAT"), cut + 4096);
  std::FILE* dat = std::fopen(PathOf("TEST.DAT").c_str(), "rb");
  gReader.currentHeader.textOffset = 0;
  gReader.currentHeader.textLength = cut + 4000;
  ASSERT_TRUE(LoadMessageText(dat));
  EXPECT_EQ(gReader.textLength, cut);
  EXPECT_EQ(gReader.messageText.size(), static_cast<size_t>(cut) + 1);
  std::fclose(dat);
}

using WriteBackTest = AreaTest;

TEST_F(WriteBackTest, OnlyTheAttributeBytesOfTheAreaChange) {
  std::vector<TestMessage> msgs(3);
  for (int i = 0; i < 3; ++i) {
    msgs[i].num = static_cast<uint16_t>(i + 1);
    msgs[i].text = NumberedLines(3);
  }
  msgs[2].attributes = attrPrivate;
  WriteArea(msgs, 2);
  gConfig.cfg.savePointersMode = kAskAlways;
  const std::vector<uint8_t> before = ReadBytes(PathOf("TEST.FTI"));
  Read("Right Esc");
  const std::vector<uint8_t> after = ReadBytes(PathOf("TEST.FTI"));
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    size_t record = i / kFtiRecordSize, field = i % kFtiRecordSize;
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
  EXPECT_TRUE(gPacket.pointersWritten);
}

TEST_F(WriteBackTest, NeverModeLeavesTheFileUnchanged) {
  std::vector<TestMessage> msgs(2);
  msgs[1].num = 2;
  WriteArea(msgs);
  gConfig.cfg.savePointersMode = kAskNever;
  const std::vector<uint8_t> before = ReadBytes(PathOf("TEST.FTI"));
  Read("Right Esc");
  EXPECT_EQ(ReadBytes(PathOf("TEST.FTI")), before);
  EXPECT_FALSE(gPacket.pointersWritten);
}

TEST(IsUserName, MatchesLoginAliasAndAnyNameIgnoringAsciiCase) {
  gPacket = PacketState{};
  gConfig = ConfigState{};
  gPacket.infHeader.loginName.set("JOHN SMITH");
  gPacket.infHeader.aliasName.set("Handle");
  gConfig.cfg.anyName.set(
      "\x8e"
      "ke");  // capital A with diaeresis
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
  for (const auto& [name, match] : cases) EXPECT_EQ(IsUserName(name), match) << name;

  gConfig.cfg.anyName.set("");
  EXPECT_TRUE(IsUserName(""));
}

}  // namespace
