// Packets made to hurt: links to files outside the work directory, names an
// archiver could misread, packers that die half-way.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "packet_home.h"
#include "platform/process.h"
#include "platform/system.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kWelcomePacket = R"(board TEST
system "Test Board"
welcome HELLO.TXT
Welcome!
.
area 1 ONE "Area one"
msg from="A" to="B" subj="Hi"
Hello.
.
)";

// Everything in a directory, subdirectories and links included.
std::vector<std::string> EntriesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

int RunQuietly(const std::vector<std::string>& words) {
  platform::RunOptions options;
  options.onOutput = [](const char*, size_t) {};
  int dosError = 0;
  return platform::RunChild(words, options, &dosError);
}

class HostilePacketTest : public PacketHome {
 protected:
  void SetUp() override {
    PacketHome::SetUp();
    outside_ = home_ + "outside/PRECIOUS.DAT";
    fs::create_directories(home_ + "outside");
    WriteFile(outside_, std::string(4096, 'p'));
    outsideTime_ = fs::last_write_time(outside_);
  }

  // A zip of the packet's files, after `change` has had its way with them
  // in the directory they are made in; links are stored as links.
  std::string BuildZip(const std::string& description, const std::string& name,
                       const std::function<void(const std::string& dir)>& change) {
    PacketDescription d;
    std::string error;
    EXPECT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
    std::string parts = home_ + "parts/";
    fs::remove_all(parts);
    fs::create_directories(parts);
    std::vector<std::string> files;
    EXPECT_TRUE(WritePacketFiles(d, parts, &files, &error)) << error;
    change(parts);
    std::vector<std::string> words = {"zip", "--symlinks", "-j", "-q", down_ + name};
    for (const auto& e : EntriesIn(parts)) words.push_back(parts + e);
    EXPECT_EQ(RunQuietly(words), 0);
    return down_ + name;
  }

  void ExpectOutsideUntouched() {
    EXPECT_EQ(ReadFile(outside_), std::string(4096, 'p'));
    EXPECT_EQ(fs::last_write_time(outside_), outsideTime_);
  }

  std::string outside_;
  fs::file_time_type outsideTime_;
};

TEST_F(HostilePacketTest, MemberLinkedOutsideIsRefused) {
  for (const char* member : {"TEST.FTI", "TEST.DAT", "HELLO.TXT"}) {
    BuildZip(kWelcomePacket, "TEST.MO1", [&](const std::string& dir) {
      fs::remove(dir + member);
      fs::create_symlink(outside_, dir + member);
    });
    testPacket = PacketSession{};
    testPacket.boardName = "TEST";
    backend_.screens.clear();
    EXPECT_EQ(UnpackMailPacket(testPacket, "TEST.MO1"), ArchiveResult::kRefused) << member;
    EXPECT_TRUE(
        backend_.Showed(std::string("Packet refused: its member ") + member + " is a link."))
        << Screens();
    EXPECT_EQ(EntriesIn(work_), std::vector<std::string>{"REPLY"}) << member;
    ExpectOutsideUntouched();
  }
}

TEST_F(HostilePacketTest, ReplyPacketHoldingALinkIsRefused) {
  BuildZip(kWelcomePacket, "TEST.NEW", [&](const std::string& dir) {
    WriteFile(dir + "TEST.UPI", "index");
    fs::create_symlink(outside_, dir + "TEST1.MSG");
  });
  fs::rename(down_ + "TEST.NEW", up_ + "TEST.NEW");
  testPacket.boardName = "TEST";
  EXPECT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), ArchiveResult::kRefused);
  EXPECT_TRUE(backend_.Showed("Reply packet refused: its member TEST1.MSG is a link."))
      << Screens();
  // Nothing of it joined the board's replies, and nothing is left aside.
  EXPECT_TRUE(!fs::exists(ReplyDirectory(testPacket)) ||
              EntriesIn(ReplyDirectory(testPacket)).empty());
  EXPECT_EQ(EntriesIn(work_), std::vector<std::string>{"REPLY"});
  EXPECT_TRUE(fs::exists(up_ + "TEST.NEW"));
  ExpectOutsideUntouched();
}

// The work directory may hold folders of the user's own: opening and
// closing packets takes files only, and a folder an archiver makes is still
// refused.
TEST_F(HostilePacketTest, FoldersOfTheUserInTheWorkDirectoryStay) {
  fs::create_directories(work_ + "NOTES/deep");
  WriteFile(work_ + "NOTES/deep/PLAN.TXT", "plan");
  // An unpack line that keeps the archive's folders.
  ASSERT_TRUE(gConfig.cfg.unpackCommand[kArchiveZip].set("unzip -o -qq @F -d @I"));
  struct Case {
    const char* folder;  // a folder the archive holds, or none
    ArchiveResult unpacked;
  };
  for (const Case& c : {Case{"", ArchiveResult::kDone}, Case{"SUB", ArchiveResult::kRefused}}) {
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription(kWelcomePacket, &d, &error)) << error;
    std::string parts = home_ + "parts/";
    fs::remove_all(parts);
    fs::create_directories(parts + c.folder);
    std::vector<std::string> files;
    ASSERT_TRUE(WritePacketFiles(d, parts, &files, &error)) << error;
    if (*c.folder) WriteFile(parts + c.folder + "/INNER.TXT", "inner");
    fs::remove(down_ + "TEST.MO1");
    platform::ChangeDirectory(parts);
    EXPECT_EQ(RunQuietly({"zip", "-q", "-r", down_ + "TEST.MO1", "."}), 0);
    platform::ChangeDirectory(home_);
    testPacket = PacketSession{};
    testPacket.boardName = "TEST";
    EXPECT_EQ(UnpackMailPacket(testPacket, "TEST.MO1"), c.unpacked) << c.folder << Screens();
    EmptyDirectory(work_);
    EXPECT_EQ(EntriesIn(work_), (std::vector<std::string>{"NOTES", "REPLY"})) << c.folder;
    EXPECT_EQ(ReadFile(work_ + "NOTES/deep/PLAN.TXT"), "plan") << c.folder;
  }
  EXPECT_TRUE(backend_.Showed("Packet refused: its member SUB is a directory.")) << Screens();
}

// The system name in the one INF file of the work directory.
std::string UnpackedSystemName(const std::string& work) {
  std::vector<platform::DirEntry> infs = platform::SearchDirectory(work + "*.INF");
  if (infs.size() != 1) return "(" + std::to_string(infs.size()) + " INF files)";
  std::string bytes = ReadFile(work + infs[0].name);
  if (bytes.size() < kInfHeaderSize) return "(short INF)";
  InfHeader h;
  DecodeInfHeader(reinterpret_cast<const uint8_t*>(bytes.data()), &h);
  return h.systemName.str();
}

// unzip takes its archive name for a pattern, and a name with a tab is two
// words to a splitter: each of these packets must open itself, next to
// packets its name would match.
TEST_F(HostilePacketTest, PacketNamesAreTakenLiterally) {
  struct Case {
    std::string board;
    std::vector<std::string> decoys;
    ArchiveResult unpacked;
  };
  const Case cases[] = {
      {"?1", {"01", "A1"}, ArchiveResult::kDone},
      {"B*", {"BOARD", "BX"}, ArchiveResult::kDone},
      {"[AB]", {"A", "B"}, ArchiveResult::kDone},
      {"-d", {"D"}, ArchiveResult::kDone},
      {"A\"B", {"AB"}, ArchiveResult::kDone},
      // unzip drops control characters from the names it writes: the right
      // packet's files come out as TB.*, and open under the name of its INF.
      {"T\tB", {"T", "B"}, ArchiveResult::kDone},
  };
  for (const Case& c : cases) {
    fs::remove_all(down_);
    fs::create_directories(down_);
    auto build = [&](const std::string& board) {
      std::string description = kSmallPacket;
      std::string quoted;
      for (char ch : board) quoted += ch == '"' ? std::string("\\\"") : std::string(1, ch);
      description.replace(description.find("board TEST"), 10, "board \"" + quoted + "\"");
      description.replace(description.find("Test Board"), 10, "Board " + quoted);
      BuildPacketFile(description, board + ".WE1");
    };
    for (const auto& decoy : c.decoys) build(decoy);
    build(c.board);
    std::string decoyBytes = ReadFile(down_ + c.decoys.front() + ".WE1");
    testPacket = PacketSession{};
    testPacket.boardName = c.board;
    testPacket.packetFile = c.board + ".WE1";
    backend_.screens.clear();
    ASSERT_EQ(UnpackMailPacket(testPacket, testPacket.packetFile), c.unpacked)
        << c.board << Screens();
    EXPECT_EQ(FilesIn(work_).size(), 4u) << c.board;
    EXPECT_EQ(UnpackedSystemName(work_), "Board " + c.board);
    if (c.unpacked != ArchiveResult::kDone) continue;

    std::string fti = WorkFilePath(testPacket, ".FTI");
    std::string marked = ReadFile(fti);
    marked[kFtiAttributesOffset + 1] |= static_cast<char>(msgRead >> 8);
    WriteFile(fti, marked);
    ASSERT_TRUE(UpdatePacketTags(testPacket, down_ + testPacket.packetFile, fti))
        << c.board << Screens();
    EXPECT_EQ(ReadFile(down_ + c.decoys.front() + ".WE1"), decoyBytes) << c.board;
    ASSERT_EQ(UnpackMailPacket(testPacket, testPacket.packetFile), ArchiveResult::kDone) << c.board;
    EXPECT_EQ(ReadFile(WorkFilePath(testPacket, ".FTI")), marked) << c.board;
    EXPECT_EQ(EntriesIn(down_).size(), c.decoys.size() + 1) << c.board;
  }
}

// A pack command that kills the real zip when it renames its temporary
// file over the archive: the moment zip has already deleted the old one.
class KilledPackerTest : public HostilePacketTest {
 protected:
  void SetUp() override {
    HostilePacketTest::SetUp();
    if (platform::FindOnPath("strace").empty()) GTEST_SKIP() << "strace not installed";
    std::string wrapper = home_ + "killed-zip";
    WriteFile(wrapper,
              "#!/bin/sh\n"
              "exec strace -f -o /dev/null -e trace=rename,renameat,renameat2 "
              "-e inject=rename,renameat,renameat2:signal=SIGKILL zip \"$@\"\n");
    fs::permissions(wrapper, fs::perms::owner_all);
    ASSERT_TRUE(gConfig.cfg.packCommand[kArchiveZip].set(platform::QuoteIfNeeded(wrapper) +
                                                         " -j -q @F @I"));
  }
};

TEST_F(KilledPackerTest, PutingTheMarksBackLeavesTheOldPacketWhole) {
  std::string packet = BuildPacketFile(kSmallPacket, "TEST.MO1");
  std::string before = ReadFile(packet);
  testPacket.boardName = "TEST";
  ASSERT_EQ(UnpackMailPacket(testPacket, "TEST.MO1"), ArchiveResult::kDone);
  backend_.PushKeys("Enter Enter");
  EXPECT_FALSE(UpdatePacketTags(testPacket, packet, WorkFilePath(testPacket, ".FTI")));
  EXPECT_TRUE(backend_.Showed("Error updating reply tags.  Not enough drive space?")) << Screens();
  EXPECT_EQ(ReadFile(packet), before);
  EXPECT_EQ(EntriesIn(down_), std::vector<std::string>{"TEST.MO1"});
}

TEST_F(KilledPackerTest, AddingToAReplyPacketLeavesItAndTheRepliesWhole) {
  std::string error;
  WriteFile(home_ + "TEST.UPI", "old index");
  ASSERT_TRUE(PackPacketFiles("zip", {home_ + "TEST.UPI"}, up_ + "TEST.NEW", &error)) << error;
  std::string before = ReadFile(up_ + "TEST.NEW");
  testPacket.boardName = "TEST";
  testPacket.archiveType = kArchiveZip;
  ASSERT_TRUE(MakeReplyDirectory(testPacket));
  WriteFile(ReplyDirectory(testPacket) + "TEST.UPI", "new index");
  WriteFile(ReplyDirectory(testPacket) + "TEST1.MSG", "a reply");
  backend_.PushKeys("Enter");
  EXPECT_EQ(PackReplies(testPacket, "TEST.NEW"), ArchiveResult::kArchiverFailed);
  EXPECT_EQ(ReadFile(up_ + "TEST.NEW"), before);
  EXPECT_EQ(EntriesIn(up_), std::vector<std::string>{"TEST.NEW"});
  EXPECT_EQ(EntriesIn(ReplyDirectory(testPacket)),
            (std::vector<std::string>{"TEST.UPI", "TEST1.MSG"}));
  EXPECT_TRUE(backend_.Showed("Warning: Possible Execution failure on Command Line:")) << Screens();
}

}  // namespace
