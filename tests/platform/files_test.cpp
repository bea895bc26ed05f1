/*
 * Checks the file layer on real files: DOS time stamps, paths, whole-file reads and writes,
 * directory operations and the handling of links. Most tests use a fixture that gives them a
 * scratch directory, dir, with Write and Read working on names inside it. The later tests build a
 * work directory with links, fifos and subdirectories, next to a directory outside it. After an
 * operation they read the outside files again, since a followed link would show as a change or
 * loss there.
 */
#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"
#include "support/scratch_dir.h"

namespace {

// Packs a date as DOS does: the day in bits 0 to 4, the month in bits 5 to 8 and the years since
// 1980 above them. 20 September 1991 is 11 * 512 + 9 * 32 + 20 = 5940. The year must be 1980 or
// later.
uint16_t DosDate(int year, int month, int day) {
  return static_cast<uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
// Seconds are stored halved to fit five bits, so an odd second would come back one lower; the
// cases use even ones. 12:34:56 is 12 * 2048 + 34 * 32 + 28 = 25692.
uint16_t DosTime(int hour, int minute, int second) {
  return static_cast<uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

TEST(DateTexts, DosStampToTime) {
  EXPECT_EQ(platform::DosStampToTime(DosDate(1991, 9, 20), DosTime(12, 34, 56)),
            platform::MakeLocalTime(1991, 9, 20, 12, 34, 56));
  EXPECT_EQ(platform::DosStampToTime(DosDate(2024, 2, 29), DosTime(0, 0, 0)),
            platform::MakeLocalTime(2024, 2, 29, 0, 0, 0));
  EXPECT_EQ(DateStamp(platform::DosStampToTime(DosDate(1999, 7, 4), DosTime(23, 59, 58))),
            "04 Jul 99  23:59:58");
}

// An empty path turns into "/", the root, so a caller for whom empty means the current directory
// must test for that first.
TEST(Paths, AddTrailingSeparator) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c :
       {Case{"WORK", "WORK/"}, Case{"WORK/", "WORK/"}, Case{"", "/"}, Case{"/a/b", "/a/b/"}}) {
    std::string path = c.in;
    platform::AddTrailingSeparator(path);
    EXPECT_EQ(path, c.out);
  }
}

using WriteFileAtomicTest = ScratchDirTest;

TEST_F(WriteFileAtomicTest, ReplacesTheFileAndLeavesNoTemporary) {
  Write("KSTRL200.CFG", "old contents");
  // A mode unlike the usual default for new files shows that the replacement takes over the old
  // file's permissions.
  std::filesystem::permissions(dir + "KSTRL200.CFG", std::filesystem::perms(0640));
  // The length is given because of the NUL inside; writing only up to it would lose "bytes".
  const std::string bytes("new\0bytes", 9);
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "KSTRL200.CFG", bytes.data(), bytes.size()));
  EXPECT_EQ(Read("KSTRL200.CFG"), bytes);
  EXPECT_EQ(std::filesystem::status(dir + "KSTRL200.CFG").permissions(),
            std::filesystem::perms(0640));
  // One regular file left means the temporary used for the replacement is gone.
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
  // TARGET itself is a directory and is not counted, so zero means that neither failed write left
  // a file behind.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += !e.is_directory();
  EXPECT_EQ(entries, 0);
}

using ReadWholeFileTest = ScratchDirTest;

TEST_F(ReadWholeFileTest, ReadsEveryByte) {
  std::string bytes;
  // Steps of 7 run through all 256 byte values before they repeat, so NULs, line ends and high
  // bytes all occur in the 200000 bytes.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7);
  Write("BIG.DAT", bytes);
  std::string read;
  ASSERT_TRUE(platform::ReadWholeFile(dir + "BIG.DAT", &read));
  EXPECT_EQ(read, bytes);
  EXPECT_FALSE(platform::ReadWholeFile(dir + "NONE.DAT", &read));
  // A missing file has size -1, which keeps it apart from an empty one.
  EXPECT_EQ(platform::FileSizeOf(dir + "NONE.DAT"), -1);
}

TEST(MakeTempDirectory, EachCallMakesADirectoryOfItsOwn) {
  std::string first = platform::MakeTempDirectory("kestrel_temp_");
  std::string second = platform::MakeTempDirectory("kestrel_temp_");
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  for (const std::string& dir : {first, second}) {
    EXPECT_EQ(dir.back(), '/');
    EXPECT_TRUE(platform::IsDirectory(dir)) << dir;
    // The returned path ends in a slash, which is taken off before asking for the last part. The
    // prefix is only searched for, as the rest of the name differs from call to call.
    EXPECT_NE(platform::FileNamePart(platform::WithoutTrailingSeparator(dir)).find("kestrel_temp_"),
              std::string::npos);
    platform::RemoveDirectory(dir);
  }
}

using DirectoryOpsTest = ScratchDirTest;

// Each operation reports failure by returning false: making a directory that exists, removing one
// that still holds a file, deleting a file already gone. The steps build on each other, so their
// order matters.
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

using FileTestsTest = ScratchDirTest;

// FileExists accepts wildcards in the file name and does not count directories. DirectoryExists
// takes a path with or without the closing slash and says no to an empty one.
TEST_F(FileTestsTest, FileAndDirectoryTests) {
  std::filesystem::create_directories(dir + "sub");
  Write("BOARD.MO1", "packet");
  EXPECT_TRUE(platform::FileExists(dir + "BOARD.MO1"));
  EXPECT_TRUE(platform::FileExists(dir + "*.MO?"));
  EXPECT_FALSE(platform::FileExists(dir + "*.TU?"));
  EXPECT_FALSE(platform::FileExists(dir + "sub"));
  EXPECT_FALSE(platform::FileExists(dir + "nowhere/BOARD.MO1"));

  EXPECT_TRUE(platform::DirectoryExists(dir + "sub"));
  EXPECT_TRUE(platform::DirectoryExists(dir + "sub/"));
  EXPECT_TRUE(platform::DirectoryExists("/"));
  EXPECT_FALSE(platform::DirectoryExists(dir + "missing"));
  EXPECT_FALSE(platform::DirectoryExists(""));
  // A plain file is no place to put files in.
  EXPECT_FALSE(platform::DirectoryExists(dir + "BOARD.MO1"));
}

TEST_F(FileTestsTest, FileSizeKeepsThePosition) {
  Write("f", "0123456789");
  std::FILE* f = std::fopen((dir + "f").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Position 3 is neither the start nor the end, so a size check that left the file at either
  // would be noticed.
  std::fseek(f, 3, SEEK_SET);
  EXPECT_EQ(platform::FileSizeOf(f), 10);
  EXPECT_EQ(std::ftell(f), 3);
  std::fclose(f);
}

// Reads at an offset see the file's bytes, stop at its end, and leave
// its position and what its buffer holds as they were.
TEST_F(FileTestsTest, ReadAtReadsFromTheOffsetAndKeepsThePosition) {
  Write("f", "0123456789");
  std::FILE* f = std::fopen((dir + "f").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fgetc(f), '0');  // fills the file's buffer
  // A read past the end is cut short: offset 7 with 10 bytes wanted gives the three bytes "789".
  // At or beyond the end, and at a negative offset, nothing is read.
  const struct {
    int64_t offset;
    size_t n;
    std::string read;
  } cases[] = {
      {0, 10, "0123456789"}, {4, 3, "456"}, {7, 10, "789"}, {10, 5, ""}, {50, 5, ""}, {-1, 5, ""},
  };
  for (const auto& c : cases) {
    std::string bytes(c.n, '\0');
    const size_t got = platform::ReadAt(f, c.offset, bytes.data(), c.n);
    EXPECT_EQ(bytes.substr(0, got), c.read) << c.offset << " " << c.n;
  }
  // One byte was taken before the loop, so the position must still be 1 and the next character
  // '1', whatever offsets were read in between.
  EXPECT_EQ(std::ftell(f), 1);
  EXPECT_EQ(std::fgetc(f), '1');
  std::fclose(f);
}

using SamePlaceTest = ScratchDirTest;

// Directories that exist are the same when they lead to one place, even through a symbolic link.
// Names not there yet can only be compared as paths, so "DOWN/../NEW" has to be reduced to NEW
// first.
TEST_F(SamePlaceTest, NamesOfOneDirectory) {
  ASSERT_TRUE(platform::MakeDirectory(dir + "WORK"));
  ASSERT_TRUE(platform::MakeDirectory(dir + "DOWN"));
  std::filesystem::create_directory_symlink(dir + "WORK", dir + "LINK");
  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      {dir + "WORK", dir + "WORK/", true},
      {dir + "WORK/", dir + "DOWN/../WORK", true},
      {dir + "LINK/", dir + "WORK", true},
      {dir + "WORK/", dir + "DOWN/", false},
      {dir + "NEW/", dir + "NEW", true},  // not there yet: by the path
      {dir + "NEW/./", dir + "DOWN/../NEW", true},
      {dir + "NEW/", dir + "WORK/", false},
      {"/", "//", true},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::SamePlace(c.a, c.b), c.same) << c.a << " " << c.b;

  // The current directory belongs to the whole process, so it is put back at the end for later
  // tests. The relative names below, and the empty one, are resolved against WORK.
  std::string old = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeDirectory(dir + "WORK"));
  EXPECT_TRUE(platform::SamePlace("", dir + "WORK"));
  EXPECT_TRUE(platform::SamePlace("./", dir + "LINK/"));
  EXPECT_TRUE(platform::SamePlace("../WORK/", "."));
  platform::ChangeDirectory(old);
}

// EntryExists looks at the name itself and PathExists at what it leads to, so a dangling link
// answers yes to the first and no to the second.
TEST_F(SamePlaceTest, EntryExistsSeesLinksThatLeadNowhere) {
  std::filesystem::create_symlink(dir + "GONE", dir + "DANGLING");
  EXPECT_TRUE(platform::EntryExists(dir + "DANGLING"));
  EXPECT_FALSE(platform::PathExists(dir + "DANGLING"));
  EXPECT_FALSE(platform::EntryExists(dir + "GONE"));
}

namespace fs = std::filesystem;

// The standard library has no call that makes a fifo, so the mkfifo program is run; a status of 0
// means it was made.
bool MakeFifo(const std::string& path) {
  int dosError = 0;
  return platform::RunChild({"mkfifo", path}, platform::RunOptions{}, &dosError) == 0;
}

// A work directory whose files came out of an archive, and a file outside
// it that links in the work directory point at.
class HostileDirTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    // The base class must be set up first, because dir and Write are used right after it.
    ScratchDirTest::SetUp();
    // Write returns the full path of the file, which the tests use as the target of their links.
    outside = Write("outside/SECRET", "outside bytes");
    Write("outside/deep/KEEP", "kept");
    // The path keeps its closing slash because the tests append names to it directly.
    work = dir + "WORK/";
    Write("WORK/BOARD.INF", "inf");
  }
  std::string outside, work;
};

// A link is refused in all four modes tried. With "wb" that has to happen before the file is
// emptied, or the target outside would lose its bytes; the read at the end checks this. The fifo
// must be refused at once too, as waiting for a writer would hang the test.
TEST_F(HostileDirTest, OpenNoFollowTakesOnlyPlainFiles) {
  fs::create_symlink(outside, work + "BOARD.FTI");
  ASSERT_TRUE(MakeFifo(work + "BOARD.DAT"));
  fs::create_directory(work + "BOARD.MIX");
  struct Case {
    const char* name;
    const char* mode;
    bool opens;
  };
  const Case cases[] = {
      {"BOARD.INF", "rb", true},   {"BOARD.INF", "r+b", true}, {"BOARD.FTI", "rb", false},
      {"BOARD.FTI", "r+b", false}, {"BOARD.FTI", "wb", false}, {"BOARD.FTI", "ab", false},
      {"BOARD.DAT", "rb", false},  {"BOARD.MIX", "rb", false}, {"NEW.TXT", "wb", true},
      {"NONE.TXT", "rb", false},
  };
  for (const Case& c : cases) {
    std::FILE* f = platform::OpenNoFollow(work + c.name, c.mode);
    EXPECT_EQ(f != nullptr, c.opens) << c.name << " " << c.mode;
    if (f) std::fclose(f);
  }
  EXPECT_EQ(Read("outside/SECRET"), "outside bytes");
}

// Here a link is judged by what it leads to: LINK.TXT opens because its target is a plain file,
// TOFIFO.TXT does not because its target is a fifo. Append mode may still create a file that is
// missing, while read mode may not.
TEST_F(HostileDirTest, OpenRegularFileFollowsLinksToPlainFilesOnly) {
  // A fifo would block the open until another program read it.
  fs::create_symlink(outside, work + "LINK.TXT");
  ASSERT_TRUE(MakeFifo(work + "FIFO.TXT"));
  fs::create_symlink(work + "FIFO.TXT", work + "TOFIFO.TXT");
  fs::create_directory(work + "DIR.TXT");
  struct Case {
    const char* name;
    const char* mode;
    bool opens;
  };
  const Case cases[] = {
      {"BOARD.INF", "ab", true}, {"LINK.TXT", "rb", true},    {"FIFO.TXT", "ab", false},
      {"FIFO.TXT", "rb", false}, {"TOFIFO.TXT", "ab", false}, {"DIR.TXT", "ab", false},
      {"NEW.TXT", "ab", true},   {"NONE.TXT", "rb", false},
  };
  for (const Case& c : cases) {
    std::FILE* f = platform::OpenRegularFile(work + c.name, c.mode);
    EXPECT_EQ(f != nullptr, c.opens) << c.name << " " << c.mode;
    if (f) std::fclose(f);
  }
}

TEST_F(HostileDirTest, RemovesWhatIsNotAPlainFileWithoutFollowingLinks) {
  using Kind = platform::EntryKind;
  fs::create_symlink(outside, work + "BOARD.FTI");
  fs::create_symlink(dir + "outside", work + "LINKDIR");
  fs::create_symlink(dir + "nowhere", work + "DANGLING");
  Write("WORK/SUB/INNER", "x");
  // This link lies one level down, inside a directory that will be removed with its contents. The
  // removal must drop the link and not descend into it, or KEEP outside would be deleted.
  fs::create_directory_symlink(dir + "outside", work + "SUB/OUT");
  ASSERT_TRUE(MakeFifo(work + "FIFO"));
  // A hard link looks like a plain file but shares its bytes with SECRET, so writing to it would
  // change the outside file. It is therefore removed and reported under a kind of its own.
  fs::create_hard_link(outside, work + "HARD");
  Write("WORK/REPLY/BOARD.UPI", "replies");
  std::vector<platform::IrregularEntry> removed = platform::RemoveIrregularEntries(work, {"REPLY"});
  std::vector<std::pair<std::string, Kind>> got;
  for (const auto& e : removed) got.emplace_back(e.name, e.kind);
  // The report is sorted by name and lists only the entries at the top of the work directory: SUB
  // appears once, without INNER or OUT.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, Kind>>{{"BOARD.FTI", Kind::kLink},
                                                            {"DANGLING", Kind::kLink},
                                                            {"FIFO", Kind::kSpecial},
                                                            {"HARD", Kind::kHardLink},
                                                            {"LINKDIR", Kind::kLink},
                                                            {"SUB", Kind::kDirectory}}));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work)) left.push_back(e.path().filename());
  // A directory iterator gives no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"BOARD.INF", "REPLY"}));
  EXPECT_EQ(Read("WORK/REPLY/BOARD.UPI"), "replies");
  EXPECT_EQ(Read("outside/SECRET"), "outside bytes");
  EXPECT_EQ(Read("outside/deep/KEEP"), "kept");
  // Without a directory to keep, REPLY goes too.
  ASSERT_EQ(platform::RemoveIrregularEntries(work).size(), 1u);
  EXPECT_FALSE(fs::exists(work + "REPLY"));
}

// Kept directories stay with all they hold, down to deeper levels. MADE is not on the list and
// goes with its file, and LINKDIR goes as a link while its target stays.
TEST_F(HostileDirTest, DirectoriesNamedToKeepStayWithWhatTheyHold) {
  Write("WORK/REPLY/BOARD.UPI", "replies");
  Write("WORK/NOTES/deep/PLAN.TXT", "plan");
  Write("WORK/MADE/X", "x");
  fs::create_directory_symlink(dir + "outside", work + "LINKDIR");
  // LINKDIR leads to a directory but is not one itself, so it is missing from this list.
  EXPECT_EQ(platform::SubdirectoryNames(work),
            (std::vector<std::string>{"MADE", "NOTES", "REPLY"}));
  std::vector<platform::IrregularEntry> removed =
      platform::RemoveIrregularEntries(work, {"NOTES", "REPLY"});
  std::vector<std::string> names;
  for (const auto& e : removed) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"LINKDIR", "MADE"}));
  EXPECT_EQ(Read("WORK/NOTES/deep/PLAN.TXT"), "plan");
  EXPECT_EQ(Read("WORK/REPLY/BOARD.UPI"), "replies");
  EXPECT_EQ(Read("outside/SECRET"), "outside bytes");
}

TEST_F(HostileDirTest, TemporaryDirectoryAndCopy) {
  std::string temp = platform::MakeUniqueDirectory(dir + ".pack-");
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '/');
  // The new directory is open to its owner alone, so other users can neither list it nor reach the
  // files in it.
  EXPECT_EQ(fs::status(temp).permissions(), fs::perms::owner_all);
  // Group read without read for others differs from the usual default, so equal permissions on the
  // copy show that they were carried over.
  fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(platform::CopyFile(outside, temp + "COPY"));
  // Read takes a name relative to dir, so that part is cut from the front of the full path.
  EXPECT_EQ(Read(temp.substr(dir.size()) + "COPY"), "outside bytes");
  EXPECT_EQ(fs::status(temp + "COPY").permissions(), fs::status(outside).permissions());
  EXPECT_FALSE(platform::CopyFile(outside, temp + "COPY"));  // never over a file
  EXPECT_FALSE(platform::CopyFile(dir + "NONE", temp + "NONE"));
  // A copy whose source is missing must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(temp + "NONE"));
  ASSERT_TRUE(platform::MakeSymbolicLink(dir + "outside", temp + "LINK"));
  // The tree holds a link to the outside directory; removing the tree takes the link away, and
  // KEEP must still be readable afterwards.
  EXPECT_TRUE(platform::RemoveTree(temp));
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_EQ(Read("outside/deep/KEEP"), "kept");
  // Removing a tree that does not exist counts as success, so clean-up code need not check for it
  // first.
  EXPECT_TRUE(platform::RemoveTree(dir + "NONE"));
}

}  // namespace
