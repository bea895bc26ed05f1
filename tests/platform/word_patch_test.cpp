/*
 * Checks that platform::WordPatcher stores 16-bit words, low byte first, in an open file and
 * leaves the other bytes alone. Original makes the file's contents, Spread picks offsets and
 * values, and PatchWords sends them through Store and returns what Finish says. Tests then compare
 * the whole file with a copy patched by hand. They use few words and many, since the patcher may
 * write words singly or through a mapping.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/scratch_dir.h"

namespace {

using PatchWordsTest = ScratchDirTest;

struct Word {
  int64_t offset;
  uint16_t value;
};

bool PatchWords(std::FILE* f, const std::vector<Word>& words) {
  // The patcher is told the number of words before the first one. Store's outcome is not looked at
  // here, so a failure has to show in Finish.
  platform::WordPatcher patcher(f, words.size());
  for (const Word& w : words) patcher.Store(w.offset, w.value);
  return patcher.Finish();
}

std::string Original(size_t size) {
  std::string bytes;
  // Neighbouring bytes differ (7, 38, 69 and so on), so a byte stored one place off is noticed.
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 31 + 7);
  return bytes;
}

// Every 186th word from `first`, `count` of them, each a different value.
std::vector<Word> Spread(int64_t first, int count) {
  // Spread(178, 5) gives the offsets 178, 364, 550, 736 and 922 with the values 0xA000 to 0xA004.
  std::vector<Word> words;
  for (int i = 0; i < count; ++i)
    words.push_back({first + i * 186, static_cast<uint16_t>(0xA000 + i)});
  return words;
}

TEST_F(PatchWordsTest, StoresOnlyTheWordsGiven) {
  // 37200 bytes. The 200th word from 178 starts at 37192 and fits; the 201st would start at 37378,
  // past the end.
  const size_t size = 200 * 186;
  struct Case {
    const char* what;
    std::vector<Word> words;
    bool stored;
  };
  const std::vector<Case> cases = {
      {"one word", {{178, 0x2400}}, true},
      {"a few words, one by one", Spread(178, 5), true},
      {"every header, through a mapping", Spread(178, 200), true},
      {"many words from the middle of a page", Spread(5000, 100), true},
      {"the last two bytes", {{static_cast<int64_t>(size) - 2, 0x1234}}, true},
      {"a word past the end among many", Spread(178, 201), false},
      {"a word reaching past the end", {{static_cast<int64_t>(size) - 1, 0xFFFF}}, false},
      {"a negative offset", {{-2, 1}}, false},
      {"nothing", {}, true},
  };
  for (const Case& c : cases) {
    const std::string before = Original(size);
    Write("AREA.FTI", before);
    std::FILE* f = std::fopen((dir + "AREA.FTI").c_str(), "r+b");
    ASSERT_TRUE(f);
    EXPECT_EQ(PatchWords(f, c.words), c.stored) << c.what;
    std::fclose(f);
    std::string expected = before;
    for (const Word& w : c.words) {
      // A word that does not fit wholly in the file makes Finish return false, but the others are
      // still expected to be stored: with 201 words, the first 200 are.
      if (w.offset < 0 || w.offset + 2 > static_cast<int64_t>(size)) continue;
      // 0x2400 at 178 becomes the byte 00 at 178 and 24 at 179.
      expected[w.offset] = static_cast<char>(w.value & 0xFF);
      expected[w.offset + 1] = static_cast<char>(w.value >> 8);
    }
    EXPECT_EQ(Read("AREA.FTI"), expected) << c.what;
  }
}

// Past the first steps of the mapping, and a word behind what is still
// mapped, which is written on its own.
TEST_F(PatchWordsTest, ALongFileInAndOutOfOrder) {
  const size_t size = 7 * 1024 * 1024 + 100;
  const std::string before = Original(size);
  Write("AREA.FTI", before);
  // 39462 words, the last at 7339924. The values pass 0xFFFF and wrap to 0, but stay distinct
  // because there are fewer than 65536.
  std::vector<Word> words = Spread(178, static_cast<int>((size - 178) / 186));
  // Offset 1000 falls between the spread words at 922 and 1108, so it overwrites neither.
  words.push_back({1000, 0x5555});
  words.push_back({static_cast<int64_t>(size) - 2, 0x6666});
  std::FILE* f = std::fopen((dir + "AREA.FTI").c_str(), "r+b");
  ASSERT_TRUE(f);
  EXPECT_TRUE(PatchWords(f, words));
  std::fclose(f);
  std::string expected = before;
  for (const Word& w : words) {
    expected[w.offset] = static_cast<char>(w.value & 0xFF);
    expected[w.offset + 1] = static_cast<char>(w.value >> 8);
  }
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of 7 MB.
  EXPECT_TRUE(Read("AREA.FTI") == expected);
}

TEST_F(PatchWordsTest, TheStreamReadsTheNewWords) {
  Write("AREA.FTI", Original(100 * 186));
  for (int count : {1, 100}) {
    std::FILE* f = std::fopen((dir + "AREA.FTI").c_str(), "r+b");
    ASSERT_TRUE(f);
    uint8_t bytes[186];
    ASSERT_EQ(std::fread(bytes, 1, sizeof bytes, f), sizeof bytes);  // fills the buffer
    ASSERT_TRUE(PatchWords(f, Spread(178, count)));
    // Offset 178 lies within the 186 bytes already read. A stale buffer would give the old word,
    // 0xB495, instead of 0xA000.
    ASSERT_EQ(std::fseek(f, 178, SEEK_SET), 0);
    ASSERT_EQ(std::fread(bytes, 1, 2, f), 2u);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8), 0xA000) << count;
    std::fclose(f);
  }
}

TEST_F(PatchWordsTest, AReadOnlyStreamChangesNothing) {
  const std::string before = Original(100 * 186);
  Write("AREA.FTI", before);
  // One word and many, so that both ways of writing have to report the failure.
  for (int count : {1, 100}) {
    std::FILE* f = std::fopen((dir + "AREA.FTI").c_str(), "rb");
    ASSERT_TRUE(f);
    EXPECT_FALSE(PatchWords(f, Spread(178, count))) << count;
    std::fclose(f);
    EXPECT_EQ(Read("AREA.FTI"), before) << count;
  }
}

}  // namespace
