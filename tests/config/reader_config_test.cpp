/*
 * Pins down the byte layout of the configuration record and the reading and writing of the
 * configuration and colour files. One sample record with recognisable values is encoded and
 * compared at fixed offsets, then decoded again, and random bytes make the same trip the other
 * way. The file tests work through the global gConfig: they fill it, write it, and compare what
 * comes back from disk.
 */
#include "config/reader_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "support/kit_test.h"

namespace {

// The two-byte values have unequal halves, so swapped bytes would show, and both the first and the
// last command slots are filled. No byte is 0xEE, which the offset test needs as its mark.
ReaderConfig SampleConfig() {
  ReaderConfig c;
  c.workDir.set("/w/WORK/");
  c.uploadDir.set("/w/UP/");
  c.downloadDir.set("/w/DOWN/");
  c.swapDir.set("/w/");
  c.signatureFile.set("/w/KSSIGS.TXT");
  c.packCommand[0].set("zip @F @I");
  c.packCommand[6].set("slot six");
  c.unpackCommand[0].set("unzip @F @I");
  c.unpackCommand[6].set("unpack six");
  c.editorPath.set("/usr/bin/vi");
  c.screenLines = 0x1234;
  c.signatureMode = 3;
  c.spareText.set(">");
  c.quoteHeader.set(" -=> Quoting @F to @T <=-@N");
  c.quoteMode = 1;
  c.spareText2.set("spare");
  c.reserved.bytes.fill(0xA5);
  c.anyName.set("Any Body");
  c.mouseSupport = 1;
  c.options = 0x05EF;
  c.spareWord = 0xBEEF;
  c.savePointersMode = 0x0102;
  c.reserved2.bytes.fill(0x5A);
  return c;
}

struct FieldCase {
  size_t offset;
  std::vector<uint8_t> bytes;
};

// The NUL is included, so a comparison also proves that the text ends where it should.
std::vector<uint8_t> Text(const char* s) {
  std::vector<uint8_t> v(s, s + std::strlen(s));
  v.push_back(0);
  return v;
}

TEST(ReaderConfigRecord, FieldsSitAtTheirOffsets) {
  uint8_t bytes[kConfigSize];
  // Bytes the encoder fails to write keep this value and are caught by the last loop.
  std::memset(bytes, 0xEE, sizeof bytes);
  EncodeReaderConfig(SampleConfig(), bytes);
  // The offsets follow from the field sizes: seven commands of 71 bytes from 205 end at 702, and
  // seven more end at 1199, where the editor path starts. Words are stored low byte first, so
  // 0x1234 becomes 0x34, 0x12. The reserved blocks are probed at two places each.
  const FieldCase cases[] = {
      {0, Text("/w/WORK/")},
      {41, Text("/w/UP/")},
      {82, Text("/w/DOWN/")},
      {123, Text("/w/")},
      {164, Text("/w/KSSIGS.TXT")},
      {205, Text("zip @F @I")},
      {205 + 6 * 71, Text("slot six")},
      {702, Text("unzip @F @I")},
      {702 + 6 * 71, Text("unpack six")},
      {1199, Text("/usr/bin/vi")},
      {1239, {0x34, 0x12}},
      {1241, {3}},
      {1242, {'>', 0}},
      {1247, Text(" -=> Quoting @F to @T <=-@N")},
      {1307, {1}},
      {1308, Text("spare")},
      {1378, {0xA5}},
      {1422, {0xA5}},
      {1423, Text("Any Body")},
      {1459, {1}},
      {1460, {0xEF, 0x05}},
      {1462, {0xEF, 0xBE}},
      {1464, {0x02, 0x01}},
      {1466, {0x5A}},
      {1505, {0x5A}},
  };
  for (const FieldCase& c : cases) {
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      EXPECT_EQ(bytes[c.offset + i], c.bytes[i]) << "offset " << c.offset << " + " << i;
    }
  }
  // Text fields are zero after their NUL, so no byte of the 0xEE fill stays.
  for (size_t i = 0; i < kConfigSize; ++i) EXPECT_NE(bytes[i], 0xEE) << "byte " << i;
}

TEST(ReaderConfigRecord, DecodesWhatItEncodes) {
  ReaderConfig original = SampleConfig();
  uint8_t bytes[kConfigSize];
  EncodeReaderConfig(original, bytes);
  ReaderConfig decoded;
  DecodeReaderConfig(bytes, &decoded);
  EXPECT_EQ(decoded, original);
  // These two checks do not depend on the comparison operator of the record.
  EXPECT_EQ(decoded.editorPath.str(), "/usr/bin/vi");
  EXPECT_EQ(decoded.options, 0x05EF);
}

TEST(ReaderConfigRecord, RoundTripKeepsEveryByte) {
  // The fixed seed makes each run use the same bytes. Random text fields may lack a NUL or carry
  // bytes after one, so decoding must keep whole fields and not just the strings in them.
  std::mt19937 random(7);
  uint8_t bytes[kConfigSize];
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  ReaderConfig decoded;
  DecodeReaderConfig(bytes, &decoded);
  uint8_t again[kConfigSize];
  EncodeReaderConfig(decoded, again);
  EXPECT_EQ(std::memcmp(bytes, again, kConfigSize), 0);
}

class SaveConfigurationTest : public KitTest {};

TEST_F(SaveConfigurationTest, WritesTheWholeRecord) {
  gConfig.cfg = SampleConfig();
  gConfig.configPath = Dir() + "KSTRL200.CFG";
  ASSERT_TRUE(SaveConfiguration());
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(gConfig.configPath, &bytes));
  // Must hold before decoding, which reads a full record from the buffer.
  ASSERT_EQ(bytes.size(), kConfigSize);
  ReaderConfig back;
  DecodeReaderConfig(reinterpret_cast<const uint8_t*>(bytes.data()), &back);
  EXPECT_EQ(back, gConfig.cfg);
}

TEST_F(SaveConfigurationTest, ReportsAnUnwritableFile) {
  // The directory "missing" is not created, so the file cannot be opened.
  gConfig.configPath = Dir() + "missing/KSTRL200.CFG";
  EXPECT_FALSE(SaveConfiguration());
}

// A configuration or colour file kept elsewhere (with the user's other
// settings) and linked into the configuration directory is written where
// it lives; the link stays.
TEST_F(SaveConfigurationTest, FilesReachedThroughALinkAreWrittenWhereTheyLive) {
  namespace fs = std::filesystem;
  fs::create_directories(Dir() + "dotfiles");
  struct Case {
    const char* name;
    // Both writers take no arguments and return success, so one loop can test them.
    bool (*write)();
    size_t size;
  };
  gConfig.cfg = SampleConfig();
  gConfig.configPath = Dir() + "KSTRL200.CFG";
  const Case cases[] = {{"KSTRL200.CFG", SaveConfiguration, kConfigSize},
                        {kColourFileName, WriteColourFile, kColourCount}};
  for (const Case& c : cases) {
    WriteFile(Dir() + "dotfiles/" + c.name, "old");
    // The relative target is resolved from the directory of the link, not from the current one.
    fs::create_symlink("dotfiles/" + std::string(c.name), Dir() + c.name);
    ASSERT_TRUE(c.write()) << c.name;
    EXPECT_TRUE(fs::is_symlink(Dir() + c.name)) << c.name;
    // The target held 3 bytes of "old"; the full size proves that the write went through the link.
    EXPECT_EQ(platform::FileSizeOf(Dir() + "dotfiles/" + c.name), static_cast<int64_t>(c.size))
        << c.name;
  }
}

class ColourFileTest : public KitTest {};

// The status colour is checked under both versions, so the second call must replace the first set.
TEST_F(ColourFileTest, VersionColours) {
  SetVersionColours(1);
  EXPECT_EQ(Colours().statusColour(), 0x71);
  EXPECT_EQ(Colours().signatureColour(), 0x0D);
  SetVersionColours(2);
  EXPECT_EQ(Colours().statusColour(), 0x31);
  EXPECT_EQ(Colours().headerTitleColour(), 0x1B);
  EXPECT_EQ(Colours().promptColour(), 0x4F);
}

TEST_F(ColourFileTest, WritesFifteenBytesAndReadsThemBack) {
  // Gives each colour its own value from 0x80 to 0x8E, all with the high bit set, so neither a
  // changed order nor a lost bit goes unnoticed.
  for (size_t i = 0; i < kColourCount; ++i) gConfig.colours.bytes[i] = static_cast<Attr>(i + 0x80);
  ASSERT_TRUE(WriteColourFile());
  EXPECT_EQ(platform::FileSizeOf(kColourFileName), 15);
  // Overwrites the colours in memory, so that only reading the file can bring them back.
  SetVersionColours(1);
  ReadColourFile();
  for (size_t i = 0; i < kColourCount; ++i) EXPECT_EQ(gConfig.colours.bytes[i], i + 0x80);
}

TEST_F(ColourFileTest, AShortFileChangesOnlyTheBytesItHolds) {
  SetVersionColours(1);
  WriteFile(kColourFileName, "\x11\x22");
  ReadColourFile();
  EXPECT_EQ(gConfig.colours.bytes[0], 0x11);
  EXPECT_EQ(gConfig.colours.bytes[1], 0x22);
  // The file holds two bytes; the third colour still comes from version 1.
  EXPECT_EQ(gConfig.colours.bytes[2], 0x03);
}

}  // namespace
