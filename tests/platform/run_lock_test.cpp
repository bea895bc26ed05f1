#include "platform/run_lock.h"

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "platform/process.h"
#include "support/scratch_dir.h"

namespace {

using RunLockTest = ScratchDirTest;

int Sh(const std::string& script) {
  int dosError = 0;
  platform::RunOptions options;
  options.onOutput = [](const char*, size_t) {};
  return platform::RunChild({"sh", "-c", script}, options, &dosError);
}

// A second open of the lock file counts as a second run: flock locks belong
// to an open file, not to the process.
TEST_F(RunLockTest, ASecondTakerIsToldWhoHoldsIt) {
  std::string lock = dir + "KSTRL200.CFG.lock";
  long holder = -1;
  ASSERT_EQ(platform::TakeRunLock(lock, &holder), platform::RunLock::kTaken);
  EXPECT_EQ(holder, 0);
  EXPECT_TRUE(platform::RunLockHeld(lock));
  EXPECT_EQ(platform::TakeRunLock(lock, &holder), platform::RunLock::kHeld);
  EXPECT_EQ(holder, platform::ProcessId());
  platform::ReleaseRunLocks();
  EXPECT_FALSE(std::filesystem::exists(lock));
  EXPECT_FALSE(platform::RunLockHeld(lock));
  ASSERT_EQ(platform::TakeRunLock(lock, &holder), platform::RunLock::kTaken);
  platform::ReleaseRunLocks();
}

// A holder killed with SIGKILL cleans nothing up, and its lock goes all the
// same; the file it left is taken over.
TEST_F(RunLockTest, AKilledHolderLeavesNoLock) {
  std::string lock = dir + "home.lock";
  ASSERT_EQ(Sh("cd '" + dir +
               "' && echo 777 > home.lock && "
               "(flock -n -o home.lock sleep 20 >/dev/null 2>&1 & echo $! > holder)"),
            0);
  long holder = 0;
  for (int i = 0; i < 200 && !platform::RunLockHeld(lock); ++i) Sh("sleep 0.01");
  EXPECT_EQ(platform::TakeRunLock(lock, &holder), platform::RunLock::kHeld);
  EXPECT_EQ(holder, 777);
  ASSERT_EQ(Sh("cd '" + dir + "' && kill -9 $(cat holder) && sleep 0.1"), 0);
  EXPECT_FALSE(platform::RunLockHeld(lock));
  EXPECT_EQ(platform::TakeRunLock(lock, &holder), platform::RunLock::kTaken);
  platform::ReleaseRunLocks();
}

TEST_F(RunLockTest, NoLockWhereNoFileCanBeMade) {
  long holder = 0;
  EXPECT_EQ(platform::TakeRunLock(dir + "none/x.lock", &holder), platform::RunLock::kNotPossible);
}

// Directories a run made are its own while it runs; those of ended runs
// (nobody holds them) are removed, and only those with the prefix.
TEST_F(RunLockTest, OnlyAbandonedDirectoriesAreRemoved) {
  std::string mine = platform::MakeUniqueDirectory(dir + ".kstrl-");
  ASSERT_FALSE(mine.empty());
  Write(".kstrl-old1/PACKET.ZIP");
  Write(".kstrl-old2/x");
  Write("other/x");
  Write(".kstrl-file");
  EXPECT_EQ(platform::RemoveAbandonedDirectories(dir, ".kstrl-"), 2);
  EXPECT_TRUE(std::filesystem::is_directory(mine));
  EXPECT_FALSE(std::filesystem::exists(dir + ".kstrl-old1"));
  EXPECT_FALSE(std::filesystem::exists(dir + ".kstrl-old2"));
  EXPECT_TRUE(std::filesystem::exists(dir + "other/x"));
  EXPECT_TRUE(std::filesystem::exists(dir + ".kstrl-file"));
  // A run that holds one (here another open of it) keeps it.
  ASSERT_EQ(Sh("cd '" + dir +
               "' && mkdir .kstrl-busy && "
               "(flock -n -o .kstrl-busy sleep 20 >/dev/null 2>&1 & echo $! > holder)"),
            0);
  for (int i = 0; i < 200 && !platform::RunLockHeld(dir + ".kstrl-busy"); ++i) Sh("sleep 0.01");
  EXPECT_EQ(platform::RemoveAbandonedDirectories(dir, ".kstrl-"), 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir + ".kstrl-busy"));
  Sh("cd '" + dir + "' && kill -9 $(cat holder)");
  EXPECT_TRUE(platform::RemoveTree(platform::WithoutTrailingSeparator(mine)));
}

}  // namespace
