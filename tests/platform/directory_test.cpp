/*
 * Checks how file names are matched, listed, resolved and deleted under DOS rules on a file system
 * that may tell upper from lower case. Pattern matching is tested on strings alone first;
 * searching and deleting then apply it to real files in the fixture's `dir`. Listings also carry
 * sizes and packed DOS stamps, which are checked against times built in local time, so the results
 * don't depend on the time zone. Splitting a path into its directory and name closes the set.
 */
#include <chrono>
#include <filesystem>

#include "platform/files.h"
#include "platform/system.h"
#include "support/scratch_dir.h"

namespace {

struct MatchCase {
  const char* pattern;
  const char* name;
  bool matches;
};

// A final .* also fits a name with no extension, so KSTRL matches KSTRL.* but KSTRLX does not. A
// star may stand for nothing, a ? needs exactly one character, and the whole name must be used up:
// xAyyba fails *A*B because of its last letter.
TEST(MatchPatternTest, DosPatternsIgnoreCase) {
  const MatchCase cases[] = {
      {"*.*", "BOARD.MO1", true},
      {"*.*", "README", true},  // names without a dot too
      {"*.*", "a.b.c", true},
      {"*", "BOARD.MO1", true},
      {"*.MO?", "board.mo1", true},
      {"*.MO?", "BOARD.MO", false},
      {"*.MO?", "BOARD.MO12", false},
      {"BOARD*.SU?", "BOARD.SU3", true},
      {"BOARD*.SU?", "boardx.su3", true},
      {"BOARD*.SU?", "BOAR.SU3", false},
      {"BOARD.INF", "board.inf", true},
      {"BOARD.INF", "board.inff", false},
      {"KSTRL.*", "KSTRL", true},
      {"KSTRL.*", "KSTRL.CFG", true},
      {"KSTRL.*", "KSTRLX", false},
      {"?.TXT", "a.txt", true},
      {"?.TXT", "ab.txt", false},
      {"*A*B", "xAyyb", true},
      {"*A*B", "xAyyba", false},
      {"DIR/*.FTI", "BOARD.FTI", true},  // the directory part is not the name's
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(platform::MatchPattern(c.pattern, c.name), c.matches)
        << c.pattern << " vs " << c.name;
  }
}

// Takes seconds since 1970. The file clock may count from another start, so the value goes through
// from_sys and is not handed over as a bare number.
void SetModified(const std::string& path, int64_t t) {
  using namespace std::chrono;
  std::filesystem::last_write_time(path, file_clock::from_sys(sys_seconds(seconds(t))));
}

using SearchDirectoryTest = ScratchDirTest;

// SUB.MO3 fits the pattern but is a directory, so two entries remain. The order is by name, not by
// creation: board.mo2 is written first and comes second.
TEST_F(SearchDirectoryTest, ListsMatchingFilesSortedWithDosStamps) {
  SetModified(Write("board.mo2", "12345"), platform::MakeLocalTime(2024, 3, 9, 14, 25, 37));
  Write("BOARD.MO1", "ab");
  Write("BOARD.TU1");
  Write("OTHER.MO1");
  std::filesystem::create_directory(dir + "SUB.MO3");

  std::vector<platform::DirEntry> found = platform::SearchDirectory(dir + "BOARD.MO?");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].name, "BOARD.MO1");
  EXPECT_EQ(found[0].size, 2u);
  EXPECT_EQ(found[1].name, "board.mo2");
  EXPECT_EQ(found[1].size, 5u);
  EXPECT_FALSE(found[1].isDirectory);
  // The year is kept as an offset from 1980 and the seconds in steps of two: 2024 becomes 44, and
  // 37 seconds become 18, which reads back as 36.
  EXPECT_EQ(found[1].dosDate, ((2024 - 1980) << 9) | (3 << 5) | 9);
  EXPECT_EQ(found[1].dosTime, (14 << 11) | (25 << 5) | (37 / 2));

  // Asking for one file's stamp must agree with what the search reported for it.
  uint16_t date = 0, time = 0;
  ASSERT_TRUE(platform::FileDosStamp(dir + "board.mo2", &date, &time));
  EXPECT_EQ(date, found[1].dosDate);
  EXPECT_EQ(time, found[1].dosTime);
}

TEST_F(SearchDirectoryTest, DirectoriesOnlyWhenAsked) {
  Write("A.TXT");
  std::filesystem::create_directory(dir + "SUB");
  EXPECT_EQ(platform::SearchDirectory(dir + "*.*").size(), 1u);
  std::vector<platform::DirEntry> all = platform::SearchDirectory(dir + "*.*", true);
  ASSERT_EQ(all.size(), 2u);  // never "." or ".."
  EXPECT_EQ(all[1].name, "SUB");
  EXPECT_TRUE(all[1].isDirectory);
}

// A name without wildcards is also searched for without regard to case, and the entry carries the
// spelling on disk. A missing directory gives an empty list, just like a missing file.
TEST_F(SearchDirectoryTest, PlainNameFindsTheFileWhateverItsCase) {
  Write("board.inf", "abc");
  std::vector<platform::DirEntry> found = platform::SearchDirectory(dir + "BOARD.INF");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "board.inf");
  EXPECT_TRUE(platform::SearchDirectory(dir + "BOARD.FTI").empty());
  EXPECT_TRUE(platform::SearchDirectory(dir + "NOWHERE/*.*").empty());
}

// Both values start at 1, so the 0 for the time proves that it was written. A date before 1980
// becomes 1 January 1980 at midnight; its own noon is not kept. The year has seven bits, so 1980 +
// 127 = 2107 is the last that fits.
TEST(DosStampTest, ClampsToTheRangeDosHolds) {
  uint16_t date = 1, time = 1;
  platform::DosStampFromTime(platform::MakeLocalTime(1975, 6, 1, 12, 0, 0), &date, &time);
  EXPECT_EQ(date, (1 << 5) | 1);
  EXPECT_EQ(time, 0);
  platform::DosStampFromTime(platform::MakeLocalTime(1980, 1, 1, 0, 0, 0), &date, &time);
  EXPECT_EQ(date, (1 << 5) | 1);
  platform::DosStampFromTime(platform::MakeLocalTime(2107, 12, 31, 23, 59, 58), &date, &time);
  EXPECT_EQ(date, (127 << 9) | (12 << 5) | 31);
  EXPECT_EQ(time, (23 << 11) | (59 << 5) | 29);
}

using ResolveCaseTest = ScratchDirTest;

// An empty string means no match. The second half needs a file system that keeps Board.Fti and
// BOARD.FTI apart; with both there, the exact spelling wins.
TEST_F(ResolveCaseTest, FindsTheNameInAnyCaseAndPrefersTheExactOne) {
  Write("Board.Fti");
  EXPECT_EQ(platform::ResolveCase(dir + "BOARD.FTI"), dir + "Board.Fti");
  EXPECT_EQ(platform::ResolveCase(dir + "board.fti"), dir + "Board.Fti");
  EXPECT_EQ(platform::ResolveCase(dir + "BOARD.DAT"), "");
  Write("BOARD.FTI");
  EXPECT_EQ(platform::ResolveCase(dir + "BOARD.FTI"), dir + "BOARD.FTI");
}

using DeleteMatchingTest = ScratchDirTest;

// SUB.UPI fits the pattern but stays, because directories are not deleted.
TEST_F(DeleteMatchingTest, DeletesOnlyMatchingFiles) {
  Write("A.UPI");
  Write("b.upi");
  Write("KEEP.TXT");
  std::filesystem::create_directory(dir + "SUB.UPI");
  platform::DeleteMatching(dir, "*.UPI");
  EXPECT_FALSE(platform::PathExists(dir + "A.UPI"));
  EXPECT_FALSE(platform::PathExists(dir + "b.upi"));
  EXPECT_TRUE(platform::IsRegularFile(dir + "KEEP.TXT"));
  EXPECT_TRUE(platform::IsDirectory(dir + "SUB.UPI"));
  // Without the trailing separator too.
  platform::DeleteMatching(dir.substr(0, dir.size() - 1), "*.*");
  EXPECT_FALSE(platform::PathExists(dir + "KEEP.TXT"));
}

// Emptying a work directory never reaches past it: a link goes, never what
// it leads to, and nothing inside a subdirectory is touched.
TEST_F(DeleteMatchingTest, TakesLinksNotWhatTheyLeadTo) {
  Write("OUTSIDE/PRECIOUS.TXT", "keep");
  Write("WORK/SUB/INNER.TXT");
  Write("WORK/PLAIN.TXT");
  std::filesystem::create_symlink(dir + "OUTSIDE/PRECIOUS.TXT", dir + "WORK/LINK.TXT");
  std::filesystem::create_directory_symlink(dir + "OUTSIDE", dir + "WORK/DIRLINK");
  platform::DeleteMatching(dir + "WORK/", "*.*");
  EXPECT_FALSE(platform::EntryExists(dir + "WORK/PLAIN.TXT"));
  // EntryExists looks at the link itself. PathExists would also say no if the link had stayed and
  // its target had been deleted, and would hide that mistake.
  EXPECT_FALSE(platform::EntryExists(dir + "WORK/LINK.TXT"));
  EXPECT_EQ(Read("OUTSIDE/PRECIOUS.TXT"), "keep");
  EXPECT_TRUE(platform::IsRegularFile(dir + "WORK/SUB/INNER.TXT"));
  // A link that leads to a directory is left in place, as a directory would be.
  EXPECT_TRUE(platform::IsDirectory(dir + "WORK/DIRLINK"));
}

// The separator stays with the directory part, so the two parts put together give the path again.
// Without a separator the directory part is empty, not "./".
TEST(PathPartsTest, SplitsAtTheLastSeparator) {
  EXPECT_EQ(platform::DirectoryPart("/a/b/NAME.TXT"), "/a/b/");
  EXPECT_EQ(platform::FileNamePart("/a/b/NAME.TXT"), "NAME.TXT");
  EXPECT_EQ(platform::DirectoryPart("NAME.TXT"), "");
  EXPECT_EQ(platform::FileNamePart("NAME.TXT"), "NAME.TXT");
  EXPECT_EQ(platform::DirectoryPart("/a/"), "/a/");
  EXPECT_EQ(platform::FileNamePart("/a/"), "");
  EXPECT_EQ(platform::AbsolutePath("/x/y"), "/x/y");
  EXPECT_EQ(platform::AbsolutePath("y"), platform::CurrentDirectory() + "/y");
}

}  // namespace
