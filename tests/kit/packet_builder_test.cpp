/*
 * Checks the builder that turns a text description into the binary files of a mail packet. A
 * description is parsed into a PacketDescription, which is then written as files or as INF bytes,
 * and the tests decode these or read them at fixed offsets. Broken descriptions must fail in the
 * parser with a message that names a line.
 */
#include "kit/packet_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packet/packet_home.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class PacketBuilderTest : public ::testing::Test {
 protected:
  // Must stay declared before dir_, which is initialised from it.
  ScratchDir scratch_{"kestrel_builder_"};
  std::string dir_ = scratch_.path();
};

TEST_F(PacketBuilderTest, WritesTheFourFilesADoorWould) {
  // The raw literal passes backslashes on to the parser. In the message body a lone "." ends the
  // text, ".." stands for a line holding one dot, and \e becomes the escape byte 0x1B.
  const char* description = R"(board B
user "Me"
alias "Alias"
area 1 ONE "One \"quoted\"" flags=0x28
msg from="X" to="me" subj="first" reply=7 attr=0x0001 orig=1:2/3
line one
..
\e[1m
.
area 2 NONE "No mail"
area 3 THREE "Three"
bulk count=4 to="ALIAS" text="gen"
)";
  PacketDescription d;
  std::string error;
  ASSERT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
  std::vector<std::string> files;
  ASSERT_TRUE(WritePacketFiles(d, dir_, &files, &error)) << error;

  std::string inf = ReadFile(dir_ + "B.INF"), mix = ReadFile(dir_ + "B.MIX"),
              fti = ReadFile(dir_ + "B.FTI"), dat = ReadFile(dir_ + "B.DAT");
  // All three areas get an INF record, even the one without mail.
  ASSERT_EQ(inf.size(), kInfHeaderSize + 3 * kInfAreaSize);
  InfArea area;
  DecodeInfArea(reinterpret_cast<const uint8_t*>(inf.data()) + kInfHeaderSize, &area);
  EXPECT_EQ(area.title.str(), "One \"quoted\"");
  EXPECT_EQ(area.areaFlags, 0x28);

  ASSERT_EQ(mix.size(), 2 * kMixRecordSize);  // the area without mail has none
  MixRecord one, three;
  DecodeMixRecord(reinterpret_cast<const uint8_t*>(mix.data()), &one);
  DecodeMixRecord(reinterpret_cast<const uint8_t*>(mix.data()) + kMixRecordSize, &three);
  EXPECT_EQ(one.areaNumber.str(), "1");
  EXPECT_EQ(one.totalMessages, 1);
  // Personal mail is matched without regard to case: "me" against the user "Me" here, and "ALIAS"
  // against the alias "Alias" for the four bulk messages.
  EXPECT_EQ(one.personalMessages, 1);
  EXPECT_EQ(three.areaNumber.str(), "3");
  EXPECT_EQ(three.totalMessages, 4);
  EXPECT_EQ(three.personalMessages, 4);
  // The offset counts bytes, not records: one message of area 1 comes before.
  EXPECT_EQ(three.ftiOffset, kFtiRecordSize);

  // One message in area 1 and four in area 3, all in the same file.
  ASSERT_EQ(fti.size(), 5 * kFtiRecordSize);
  FtiRecord first, last;
  DecodeFtiRecord(reinterpret_cast<const uint8_t*>(fti.data()), &first);
  DecodeFtiRecord(reinterpret_cast<const uint8_t*>(fti.data()) + 4 * kFtiRecordSize, &last);
  EXPECT_EQ(first.replyTo, 7);
  EXPECT_EQ(first.attributes, attrPrivate);
  EXPECT_EQ(first.origNode, 3);
  // Each line of the text ends in a carriage return alone.
  EXPECT_EQ(dat.substr(first.textOffset, first.textLength), "line one\r.\r\x1B[1m\r");
  // The fifth record overall has number 4, as the numbering starts again in each area.
  EXPECT_EQ(last.msgNum, 4);
  EXPECT_EQ(dat.substr(last.textOffset, last.textLength), "gen\r");
}

TEST_F(PacketBuilderTest, WritesTheDoorSettingsOfTheInf) {
  const char* description = R"(board B
keyword "ONE"
keyword "TWO"
filter "NOISE"
macro "M1"
macro "M2"
doorflags 0x0119
requests 5
netmail 0x0803
credit 300
debit 12
)";
  PacketDescription d;
  std::string error;
  ASSERT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
  std::string inf = InfFileBytes(d);
  // Without areas the file is just the header.
  ASSERT_EQ(inf.size(), kInfHeaderSize);
  auto text = [&](size_t at) { return std::string(inf.c_str() + at); };
  // Reads a word stored low byte first: 300 is 0x012C and lies there as 0x2C, 0x01. The casts to
  // uint8_t keep a char above 0x7F from turning negative.
  auto word = [&](size_t at) {
    return static_cast<unsigned>(static_cast<uint8_t>(inf[at]) | static_cast<uint8_t>(inf[at + 1])
                                                                     << 8);
  };
  // Keywords lie 21 bytes apart, and the slot after the last one used is empty. The two macros lie
  // 80 bytes apart.
  EXPECT_EQ(text(309), "ONE");
  EXPECT_EQ(text(330), "TWO");
  EXPECT_EQ(text(351), "");
  EXPECT_EQ(text(519), "NOISE");
  EXPECT_EQ(text(729), "M1");
  EXPECT_EQ(text(809), "M2");
  EXPECT_EQ(word(307), 0x0119u);
  EXPECT_EQ(static_cast<uint8_t>(inf[300]), 5);
  EXPECT_EQ(word(969), 0x0803u);
  EXPECT_EQ(word(971), 300u);
  EXPECT_EQ(word(973), 12u);
}

TEST_F(PacketBuilderTest, RefusesBrokenDescriptions) {
  // Among these are values just past their field, such as 256 for a byte and 0x10000 for a word, a
  // message before any area, a text without its closing dot, a fourth macro and a sixth welcome.
  const char* cases[] = {
      "bogus line",
      "user \"unclosed",
      "msg from=a\ntext\n.",
      "area 1 A \"A\"\nmsg from=a\nno end",
      "area 1 A \"A\" flags=zz",
      "area 1 A \"A\"\nbulk count=70000",
      "password x type=9",
      "macro a\nmacro b\nmacro c\nmacro d",
      "requests 256",
      "doorflags 0x10000",
      "netmail flags=1",
      "credit 70000",
      "debit x",
      "welcome A\n.\nwelcome B\n.\nwelcome C\n.\nwelcome D\n.\nwelcome E\n.\nwelcome F\n.",
  };
  for (const char* text : cases) {
    PacketDescription d;
    std::string error;
    EXPECT_FALSE(ParsePacketDescription(text, &d, &error)) << text;
    EXPECT_NE(error.find("line "), std::string::npos) << text;
  }
}

}  // namespace
