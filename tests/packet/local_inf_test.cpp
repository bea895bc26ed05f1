/*
 * Checks how a board's INF file in the work directory is copied to the home directory and how its
 * header is read back. The fixture names the board TEST. The tests prepare a work copy, call
 * UpdateLocalInf and look at what the home directory then holds.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "packet_home.h"

namespace {

namespace fs = std::filesystem;

class LocalInfTest : public PacketHome {
 protected:
  void SetUp() override {
    PacketHome::SetUp();
    testPacket.boardName = "TEST";
  }
  std::string RandomInf(unsigned seed, size_t areas, size_t extra = 0) {
    std::mt19937 rng(seed);
    std::string bytes(kInfHeaderSize + areas * kInfAreaSize + extra, '\0');
    // The standard fixes the generator's sequence for a given seed, so a failure repeats with the
    // same bytes.
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
  }
  void SetAge(const std::string& path, std::chrono::seconds age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
  }
  std::string WorkInf() const { return work_ + "TEST.INF"; }
  std::string LocalInf() const { return home_ + "TEST.INF"; }
};

TEST_F(LocalInfTest, CopiesEveryByteButTheArchiveType) {
  std::string inf = RandomInf(7, 3, 17);  // a cut-off last record is not copied
  WriteFile(WorkInf(), inf);
  testPacket.archiveType = kArchiveArj;
  UpdateLocalInf(testPacket);
  std::string local = ReadFile(LocalInf());
  std::string expected = inf.substr(0, kInfHeaderSize + 3 * kInfAreaSize);
  expected[kInfArchiveTypeOffset] = kArchiveArj;
  EXPECT_EQ(local, expected);
  EXPECT_EQ(testPacket.infHeader.archiveType, kArchiveArj);

  ASSERT_TRUE(ReadLocalInfHeader(testPacket, LocalInf()));
  EXPECT_EQ(testPacket.archiveType, kArchiveArj);
}

TEST_F(LocalInfTest, RewrittenOnlyWhenTheWorkCopyIsNewer) {
  // Ages count back from now, so 10 against 100 makes the work copy 90 seconds newer.
  struct Case {
    const char* name;
    int workAge, localAge;  // seconds
    bool rewritten;
  };
  const Case cases[] = {
      {"work newer", 10, 100, true},
      {"same time", 100, 100, false},
      {"local newer", 100, 10, false},
  };
  for (const auto& c : cases) {
    WriteFile(LocalInf(), "old local copy");
    WriteFile(WorkInf(), RandomInf(3, 1));
    // Both ages are set after both writes, since a write would renew the file's time.
    SetAge(WorkInf(), std::chrono::seconds(c.workAge));
    SetAge(LocalInf(), std::chrono::seconds(c.localAge));
    testPacket.archiveType = kArchiveZip;
    UpdateLocalInf(testPacket);
    EXPECT_EQ(ReadFile(LocalInf()) != "old local copy", c.rewritten) << c.name;
  }
}

TEST_F(LocalInfTest, SecondOpeningLeavesTheCopyAlone) {
  WriteFile(WorkInf(), RandomInf(5, 2));
  // Backdated so that the local copy, written now, is the newer one and the second call has no
  // reason to write.
  SetAge(WorkInf(), std::chrono::seconds(60));
  testPacket.archiveType = kArchiveZip;
  UpdateLocalInf(testPacket);
  auto first = fs::last_write_time(LocalInf());
  // A different type, so that a second write would show in the archive type byte too.
  testPacket.archiveType = kArchiveArc;
  UpdateLocalInf(testPacket);
  EXPECT_EQ(fs::last_write_time(LocalInf()), first);
  EXPECT_EQ(ReadFile(LocalInf())[kInfArchiveTypeOffset], kArchiveZip);
}

TEST_F(LocalInfTest, ShortOrMissingWorkCopyWritesNothing) {
  UpdateLocalInf(testPacket);
  EXPECT_FALSE(fs::exists(LocalInf()));
  // Too short for a whole header, so neither the copy nor the header read accepts it.
  WriteFile(WorkInf(), std::string(100, 'x'));
  UpdateLocalInf(testPacket);
  EXPECT_FALSE(fs::exists(LocalInf()));
  EXPECT_FALSE(ReadLocalInfHeader(testPacket, WorkInf()));
  EXPECT_FALSE(ReadLocalInfHeader(testPacket, home_ + "NONE.INF"));
}

}  // namespace
