#include "platform/files.h"

#include <filesystem>

#include "scratch_dir.h"

namespace {

using WriteFileAtomicTest = ScratchDirTest;

TEST_F(WriteFileAtomicTest, ReplacesTheFileAndLeavesNoTemporary) {
  Write("KSTRL200.CFG", "old contents");
  std::filesystem::permissions(dir + "KSTRL200.CFG", std::filesystem::perms(0640));
  const std::string bytes("new\0bytes", 9);
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "KSTRL200.CFG", bytes.data(), bytes.size()));
  EXPECT_EQ(Read("KSTRL200.CFG"), bytes);
  EXPECT_EQ(std::filesystem::status(dir + "KSTRL200.CFG").permissions(),
            std::filesystem::perms(0640));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(WriteFileAtomicTest, CreatesANewFile) {
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "NEW.PDQ", "abc", 3));
  EXPECT_EQ(Read("NEW.PDQ"), "abc");
  EXPECT_EQ(platform::FileSizeOf(dir + "NEW.PDQ"), 3);
}

TEST_F(WriteFileAtomicTest, FailsWithoutTouchingAnything) {
  EXPECT_FALSE(platform::WriteFileAtomic(dir + "MISSING/FILE", "abc", 3));
  // The target is a directory: the rename fails and the temporary goes.
  std::filesystem::create_directory(dir + "TARGET");
  EXPECT_FALSE(platform::WriteFileAtomic(dir + "TARGET", "abc", 3));
  EXPECT_TRUE(platform::IsDirectory(dir + "TARGET"));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += !e.is_directory();
  EXPECT_EQ(entries, 0);
}

using ReadWholeFileTest = ScratchDirTest;

TEST_F(ReadWholeFileTest, ReadsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  Write("BIG.DAT", bytes);
  std::string read;
  ASSERT_TRUE(platform::ReadWholeFile(dir + "BIG.DAT", &read));
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(platform::ReadWholeFile(dir + "NONE.DAT", &read));
  EXPECT_EQ(platform::FileSizeOf(dir + "NONE.DAT"), -1);
}

using DirectoryOpsTest = ScratchDirTest;

TEST_F(DirectoryOpsTest, MakeRenameDeleteRemove) {
  ASSERT_TRUE(platform::MakeDirectory(dir + "WORK/"));
  EXPECT_FALSE(platform::MakeDirectory(dir + "WORK"));
  Write("WORK/A.TXT");
  EXPECT_FALSE(platform::RemoveDirectory(dir + "WORK"));  // not empty
  ASSERT_TRUE(platform::RenameFile(dir + "WORK/A.TXT", dir + "WORK/B.TXT"));
  EXPECT_TRUE(platform::IsRegularFile(dir + "WORK/B.TXT"));
  ASSERT_TRUE(platform::DeleteFile(dir + "WORK/B.TXT"));
  EXPECT_FALSE(platform::DeleteFile(dir + "WORK/B.TXT"));
  EXPECT_TRUE(platform::RemoveDirectory(dir + "WORK"));
  EXPECT_FALSE(platform::PathExists(dir + "WORK"));
}

}  // namespace
