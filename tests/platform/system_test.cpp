/*
 * Runs the clock, memory, environment, home path and program search calls of the platform layer
 * against the live process. HOME, PATH and the current directory belong to the whole process, so
 * the tests that change them save the old value first and put it back last; otherwise later tests
 * would run with it. The search tests build a small tree in a scratch directory and point PATH at
 * that tree alone.
 */
#include "platform/system.h"

#include <ctime>
#include <filesystem>

#include "platform/files.h"
#include "support/scratch_dir.h"

namespace {

// std::tm counts years from 1900 and months from 0, so 2026 and December come back as 126 and 11.
TEST(LocalTimeTest, MakeLocalTimeAndLocalTimeAgree) {
  int64_t t = platform::MakeLocalTime(2026, 12, 22, 9, 5, 7);
  std::tm tm{};
  ASSERT_TRUE(platform::LocalTime(t, &tm));
  EXPECT_EQ(tm.tm_year, 126);
  EXPECT_EQ(tm.tm_mon, 11);
  EXPECT_EQ(tm.tm_mday, 22);
  EXPECT_EQ(tm.tm_hour, 9);
  EXPECT_EQ(tm.tm_min, 5);
  EXPECT_EQ(tm.tm_sec, 7);
}

// The ticks run at about 18.2065 a second, so 09:05:07, which is 32707 seconds, is near tick
// 595480. A full day of 86400 seconds comes to about 1573041, just above the upper limit checked
// here.
TEST(BiosTicksTest, CountsFromLocalMidnight) {
  std::tm tm{};
  ASSERT_TRUE(platform::LocalTime(platform::Now(), &tm));
  uint32_t ticks = platform::BiosTicks();
  double seconds = tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  EXPECT_LE(ticks, 0x1800AFu);
  // Within a few seconds of the clock read just before (midnight aside).
  if (seconds > 10 && seconds < 86390) {
    EXPECT_NEAR(ticks / 18.2065, seconds, 3.0);
  }
}

TEST(AvailableMemoryTest, ReportsSomething) {
  EXPECT_GT(platform::AvailableMemory(), 0u);
}

// GetEnv returns "" both for an unset variable and for an empty one; only the flag tells them
// apart. It starts out true here, so the first call has to clear it.
TEST(EnvironmentTest, SetUnsetAndTellEmptyFromUnset) {
  bool isSet = true;
  platform::UnsetEnv("KESTREL_TEST_VAR");
  EXPECT_EQ(platform::GetEnv("KESTREL_TEST_VAR", &isSet), "");
  EXPECT_FALSE(isSet);
  platform::SetEnv("KESTREL_TEST_VAR", "");
  EXPECT_EQ(platform::GetEnv("KESTREL_TEST_VAR", &isSet), "");
  EXPECT_TRUE(isSet);
  platform::SetEnv("KESTREL_TEST_VAR", "a b");
  EXPECT_EQ(platform::GetEnv("KESTREL_TEST_VAR"), "a b");
  platform::UnsetEnv("KESTREL_TEST_VAR");
}

// "~" stands for the home directory at the start of a path only, and a
// path inside the home directory can be written with it.
TEST(HomePathTest, ExpandAndAbbreviate) {
  struct Case {
    const char* home;
    const char* written;
    const char* expanded;
  };
  const Case expansions[] = {
      {"/home/me", "~", "/home/me"},
      {"/home/me", "~/", "/home/me/"},
      {"/home/me/", "~/.local/share/kestrel/WORK/", "/home/me/.local/share/kestrel/WORK/"},
      {"/home/me", "~other/x", "~other/x"},
      {"/home/me", "/tmp/~/x", "/tmp/~/x"},
      {"/home/me", "WORK/", "WORK/"},
      {"/home/me", "", ""},
      {"/", "~/x", "/x"},
      {"/", "~", "/"},
  };
  bool wasSet = false;
  const std::string saved = platform::GetEnv("HOME", &wasSet);
  // HOME is set anew for each row because the rows differ in it: with a trailing slash no double
  // slash may appear, and with "/" the path "~/x" must give "/x".
  for (const Case& c : expansions) {
    platform::SetEnv("HOME", c.home);
    EXPECT_EQ(platform::ExpandHome(c.written), c.expanded) << c.home << " " << c.written;
  }
  // The home directory has to match up to a whole path component, so "/home/menu/x" stays as it is
  // under "/home/me". Under a home of "/" nothing is shortened.
  const Case abbreviations[] = {
      {"/home/me", "/home/me/.config/kestrel/", "~/.config/kestrel/"},
      {"/home/me/", "/home/me/x", "~/x"},
      {"/home/me", "/home/me", "~"},
      {"/home/me", "/home/menu/x", "/home/menu/x"},
      {"/home/me", "/tmp/x", "/tmp/x"},
      {"/", "/x", "/x"},
  };
  for (const Case& c : abbreviations) {
    platform::SetEnv("HOME", c.home);
    EXPECT_EQ(platform::AbbreviateHome(c.written), c.expanded) << c.home << " " << c.written;
    EXPECT_EQ(platform::ExpandHome(platform::AbbreviateHome(c.written)), c.written) << c.written;
  }
  if (wasSet)
    platform::SetEnv("HOME", saved);
  else
    platform::UnsetEnv("HOME");
}

// Both bin1 and bin2 hold an executable "tool", so the result shows which directory was searched
// first. "notexec" and "ALTF1.sh" are given no execute permission. PATH begins with a directory
// that does not exist, which a search has to pass over.
class FindOnPathTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    savedPath_ = platform::GetEnv("PATH");
    Write("bin1/tool", "#!/bin/sh\n");
    Write("bin2/tool", "#!/bin/sh\n");
    Write("bin2/ALTF1.sh", "echo\n");
    Write("bin1/notexec", "");
    namespace fs = std::filesystem;
    fs::permissions(dir + "bin1/tool", fs::perms::owner_all);
    fs::permissions(dir + "bin2/tool", fs::perms::owner_all);
    platform::SetEnv("PATH", dir + "none:" + dir + "bin1:" + dir + "bin2");
  }
  void TearDown() override {
    platform::SetEnv("PATH", savedPath_);
    ScratchDirTest::TearDown();
  }

 private:
  std::string savedPath_;
};

TEST_F(FindOnPathTest, FirstExecutableAlongPath) {
  EXPECT_EQ(platform::FindOnPath("tool"), dir + "bin1/tool");
  EXPECT_EQ(platform::FindOnPath("notexec"), "");
  EXPECT_EQ(platform::FindOnPath("ALTF1.sh"), "");
  EXPECT_EQ(platform::FindOnPath("missing"), "");
  EXPECT_EQ(platform::FindOnPath(""), "");
  EXPECT_EQ(platform::FindOnPath(dir + "bin2/tool"), dir + "bin2/tool");
  EXPECT_EQ(platform::FindOnPath(dir + "bin1/notexec"), "");
}

// PATH lists bin1 before bin2, so getting bin2/tool by bare name proves that the current directory
// came first, and bin1/tool that it was left out. A name with a directory in it is taken as it
// stands by both calls.
TEST_F(FindOnPathTest, CurrentDirectoryFirstExceptForExec) {
  std::string saved = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeDirectory(dir + "bin2"));
  EXPECT_EQ(platform::FindOnPath("tool"), dir + "bin2/tool");
  EXPECT_EQ(platform::FindOnExecPath("tool"), dir + "bin1/tool");
  EXPECT_EQ(platform::FindOnExecPath(dir + "bin2/tool"), dir + "bin2/tool");
  ASSERT_TRUE(platform::ChangeDirectory(saved));
}

TEST_F(FindOnPathTest, AnyRegularFileForFindFileOnPath) {
  EXPECT_EQ(platform::FindFileOnPath("ALTF1.sh"), dir + "bin2/ALTF1.sh");
  EXPECT_EQ(platform::FindFileOnPath("notexec"), dir + "bin1/notexec");
  EXPECT_EQ(platform::FindFileOnPath("bin1"), "");  // a directory is no file
}

}  // namespace
