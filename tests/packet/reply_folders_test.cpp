// Every board's replies wait in a folder of their own inside REPLY/: packing
// one board never takes another's replies, equal text names never meet, and
// no failed pack or unpack loses a reply.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packet/reply_records.h"
#include "packet_home.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

class ReplyFoldersTest : public PacketHome {
 protected:
  void SetUp() override {
    PacketHome::SetUp();
    testPacket.archiveType = kArchiveZip;
  }
  // The board's replies: its index, naming one text of the board.
  std::string Replies(const std::string& board, const std::string& text = "12.001") {
    testPacket.boardName = board;
    EXPECT_TRUE(MakeReplyDirectory(testPacket));
    std::string folder = ReplyDirectory(testPacket);
    WriteFile(folder + board + ".UPI", ReplyIndexNaming({text}));
    WriteFile(folder + text, board + "'s reply");
    return folder;
  }
  std::vector<std::string> Unzipped(const std::string& packet) {
    std::string out = home_ + "unzipped/";
    fs::remove_all(out);
    fs::create_directories(out);
    EXPECT_EQ(std::system(("unzip -qq '" + up_ + packet + "' -d '" + out + "'").c_str()), 0);
    std::vector<std::string> names = FilesIn(out);
    std::sort(names.begin(), names.end());
    return names;
  }
  // TEST.NEW in UPLOAD/ made anew of these files (name, bytes), and the
  // board's replies gone.
  void ZipReplyPacket(const std::vector<std::pair<std::string, std::string>>& files) {
    testPacket.boardName = "TEST";
    fs::remove_all(work_ + "REPLY");
    std::string made = home_ + "made/";
    fs::remove_all(made);
    fs::create_directories(made);
    std::string list;
    for (const auto& [name, bytes] : files) {
      WriteFile(made + name, bytes);
      list += " '" + name + "'";
    }
    fs::remove(up_ + "TEST.NEW");
    ASSERT_EQ(std::system(("cd '" + made + "' && zip -qq '" + up_ + "TEST.NEW'" + list).c_str()),
              0);
  }
  // A packer that ends with an error level needs a key for the report box.
  void FailingPacker(const std::string& body, bool reported = true) {
    std::string script = home_ + "packer.sh";
    WriteFile(script, "#!/bin/sh\n" + body);
    fs::permissions(script, fs::perms::owner_all);
    ASSERT_TRUE(
        gConfig.cfg.packCommand[kArchiveZip].set(platform::QuoteIfNeeded(script) + " @F @I"));
    if (reported) backend_.PushKeys("Enter");
  }
};

TEST_F(ReplyFoldersTest, EachBoardPacksOnlyItsOwnReplies) {
  std::string packer = gConfig.cfg.packCommand[kArchiveZip].str();
  if (packer.empty()) GTEST_SKIP() << "zip not installed";
  std::string a = Replies("ALPHA");
  FailingPacker("exit 1\n");
  ASSERT_EQ(PackReplies(testPacket, "ALPHA.NEW"), ArchiveResult::kArchiverFailed) << Screens();

  gConfig.cfg.packCommand[kArchiveZip].set(packer);
  std::string b = Replies("BETA");
  ASSERT_NE(a, b);
  ASSERT_EQ(PackReplies(testPacket, "BETA.NEW"), ArchiveResult::kDone) << Screens();
  EXPECT_EQ(Unzipped("BETA.NEW"), (std::vector<std::string>{"12.001", "BETA.UPI"}));
  EXPECT_EQ(ReadFile(home_ + "unzipped/12.001"), "BETA's reply");
  EXPECT_FALSE(fs::exists(b));
  EXPECT_EQ(ReadFile(a + "12.001"), "ALPHA's reply");
  EXPECT_EQ(ReadFile(a + "ALPHA.UPI"), ReplyIndexNaming({"12.001"}));

  testPacket.boardName = "ALPHA";
  ASSERT_EQ(PackReplies(testPacket, "ALPHA.NEW"), ArchiveResult::kDone) << Screens();
  EXPECT_EQ(Unzipped("ALPHA.NEW"), (std::vector<std::string>{"12.001", "ALPHA.UPI"}));
  EXPECT_EQ(ReadFile(home_ + "unzipped/12.001"), "ALPHA's reply");
}

// What a kill leaves in the folder never goes out: the temporary files of
// rewrites cut off and a text whose record was never written. The packet
// holds the index files, the texts they name, the PDQ and the REQ; the
// text without a record stays where it is, for nothing typed is dropped.
TEST_F(ReplyFoldersTest, OnlyTheIndexesTheirTextsAndTheSettingsGoOut) {
  if (gConfig.cfg.packCommand[kArchiveZip].str().empty()) GTEST_SKIP() << "zip not installed";
  std::string folder = Replies("TEST");
  WriteFile(folder + "12.002", "no record names this");
  WriteFile(folder + "12.001.TXvQhC", "half a rewrite");
  WriteFile(folder + "TEST.PDQ", "settings");
  WriteFile(folder + "TEST.PDQ.zJ1plB", "half a rewrite");
  WriteFile(folder + "TEST.REQ", "requests");
  std::string net(kNetRecordSize, '\0');
  net.replace(kNetLayout.fileNameOffset, 5, "0.001");
  WriteFile(folder + "TEST.NET", net);
  WriteFile(folder + "0.001", "a netmail");
  ASSERT_EQ(PackReplies(testPacket, "TEST.NEW"), ArchiveResult::kDone) << Screens();
  EXPECT_EQ(Unzipped("TEST.NEW"), (std::vector<std::string>{"0.001", "12.001", "TEST.NET",
                                                            "TEST.PDQ", "TEST.REQ", "TEST.UPI"}));
  EXPECT_EQ(ReadFile(folder + "12.002"), "no record names this");
  // Nothing of the packing stays beside the reply packet.
  for (const auto& e : fs::directory_iterator(up_))
    EXPECT_EQ(e.path().filename().string().rfind(".kstrl-", 0), std::string::npos) << e.path();
}

TEST_F(ReplyFoldersTest, AFailedPackLosesNothingAndLeavesNoPacket) {
  struct Case {
    const char* what;
    const char* packer;
    ArchiveResult result;
  };
  const Case cases[] = {
      {"fails half way", "printf 'PK partial' > \"$1\"\nexit 2\n", ArchiveResult::kArchiverFailed},
      {"fails at once", "exit 9\n", ArchiveResult::kArchiverFailed},
      {"claims success but writes nothing", "exit 0\n", ArchiveResult::kNoReplyPacket},
  };
  for (const Case& c : cases) {
    std::string folder = Replies("TEST");
    FailingPacker(c.packer, c.result == ArchiveResult::kArchiverFailed);
    EXPECT_EQ(PackReplies(testPacket, "TEST.NEW"), c.result) << c.what << Screens();
    EXPECT_FALSE(fs::exists(up_ + "TEST.NEW")) << c.what;
    EXPECT_EQ(ReadFile(folder + "12.001"), "TEST's reply") << c.what;
    EXPECT_EQ(ReadFile(folder + "TEST.UPI"), ReplyIndexNaming({"12.001"})) << c.what;
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.what;
  }
}

TEST_F(ReplyFoldersTest, AReplyPacketIsUnpackedBesideTheWaitingReplies) {
  if (gConfig.cfg.packCommand[kArchiveZip].str().empty()) GTEST_SKIP() << "zip not installed";
  std::string folder = Replies("TEST");
  ASSERT_EQ(PackReplies(testPacket, "TEST.NEW"), ArchiveResult::kDone) << Screens();
  // A text left in the folder whose name the packet does not hold.
  testPacket.boardName = "TEST";
  ASSERT_TRUE(MakeReplyDirectory(testPacket));
  WriteFile(folder + "7.001", "left behind");
  ASSERT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), ArchiveResult::kDone) << Screens();
  EXPECT_EQ(ReadFile(folder + "12.001"), "TEST's reply");
  EXPECT_EQ(ReadFile(folder + "7.001"), "left behind");
  EXPECT_FALSE(fs::exists(work_ + "UNPACK"));
}

TEST_F(ReplyFoldersTest, ClashingNamesKeepBothTheWaitingRepliesAndThePacket) {
  if (gConfig.cfg.packCommand[kArchiveZip].str().empty()) GTEST_SKIP() << "zip not installed";
  Replies("TEST");
  ASSERT_EQ(PackReplies(testPacket, "TEST.NEW"), ArchiveResult::kDone) << Screens();
  std::string folder = Replies("TEST");
  WriteFile(folder + "12.001", "written since");
  EXPECT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), ArchiveResult::kRepliesClash) << Screens();
  EXPECT_EQ(ReadFile(folder + "12.001"), "written since");
  EXPECT_TRUE(fs::exists(up_ + "TEST.NEW"));
  EXPECT_FALSE(fs::exists(work_ + "UNPACK"));
}

// A file of the packet that is in the folder already is the same reply
// only when every byte is, however long the files are.
TEST_F(ReplyFoldersTest, AFileWaitingAlreadyIsNoClashOnlyWhenItsBytesAreEqual) {
  const size_t block = 65536;
  std::string longer(block + 10, 'r'), lastByteOther = longer;
  lastByteOther.back() = 's';
  struct Case {
    std::string inPacket, waiting;
    ArchiveResult joined;
  } cases[] = {
      {"", "", ArchiveResult::kDone},
      {"a reply", "a reply", ArchiveResult::kDone},
      {std::string(block, 'r'), std::string(block, 'r'), ArchiveResult::kDone},
      {longer, longer, ArchiveResult::kDone},
      {"", "a reply", ArchiveResult::kRepliesClash},
      {"a reply", "a reply, longer", ArchiveResult::kRepliesClash},
      {std::string(block, 'r'), std::string(block + 1, 'r'), ArchiveResult::kRepliesClash},
      {longer, lastByteOther, ArchiveResult::kRepliesClash},
  };
  std::string from = home_ + "packet/", to = home_ + "folder/";
  for (const Case& c : cases) {
    for (const std::string& dir : {from, to}) {
      fs::remove_all(dir);
      fs::create_directories(dir);
    }
    WriteFile(from + "12.001", c.inPacket);
    WriteFile(to + "12.001", c.waiting);
    EXPECT_EQ(JoinReplyFiles(from, to), c.joined)
        << c.inPacket.size() << " bytes beside " << c.waiting.size();
    EXPECT_EQ(ReadFile(to + "12.001"), c.waiting);
  }
}

// A join cut off by a kill leaves the first files moved and the reply
// packet in place (and maybe a half-filled UNPACK/): whatever point it
// reached, the next join finds the moved files equal to the packet's and
// completes it, losing and doubling nothing.
TEST_F(ReplyFoldersTest, AJoinCutOffAnywhereIsCompletedByTheNext) {
  if (gConfig.cfg.packCommand[kArchiveZip].str().empty()) GTEST_SKIP() << "zip not installed";
  // In the order the join moves them: the texts, then the indexes.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"12.001", "first reply"},
      {"12.002", "second reply"},
      {"TEST.NET", std::string(232, 'n')},
      {"TEST.UPI", std::string(55 + 2 * 184, 'u')}};
  std::string made = home_ + "made/";
  fs::create_directories(made);
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : files) {
    WriteFile(made + name, bytes);
    paths.push_back(made + name);
  }
  for (size_t moved = 0; moved <= files.size(); ++moved) {
    testPacket.boardName = "TEST";
    fs::remove_all(work_ + "REPLY");
    fs::remove(up_ + "TEST.NEW");
    std::string error;
    ASSERT_TRUE(PackPacketFiles("zip", paths, up_ + "TEST.NEW", &error)) << error;
    ASSERT_TRUE(MakeReplyDirectory(testPacket));
    for (size_t i = 0; i < moved; ++i)
      WriteFile(ReplyDirectory(testPacket) + files[i].first, files[i].second);
    WriteFile(work_ + "UNPACK/12.001", "half");
    EXPECT_EQ(CountRepliesInReplyPacket(testPacket, "TEST.NEW"), 3) << moved;
    EXPECT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), ArchiveResult::kDone)
        << moved << Screens();
    std::vector<std::string> names = FilesIn(ReplyDirectory(testPacket));
    EXPECT_EQ(names.size(), files.size()) << moved;
    for (const auto& [name, bytes] : files)
      EXPECT_EQ(ReadFile(ReplyDirectory(testPacket) + name), bytes);
    EXPECT_FALSE(fs::exists(work_ + "UNPACK")) << moved;
  }
}

TEST_F(ReplyFoldersTest, NamesAnUnpackerLoweredComeBackInUpperCase) {
  // Left in lower case, the next reply would create TEST.UPI beside
  // test.upi, and the door would take only one of them.
  if (gConfig.cfg.packCommand[kArchiveZip].str().empty()) GTEST_SKIP() << "zip not installed";
  struct Case {
    const char* what;
    std::vector<std::string> names;
    ArchiveResult result;
  };
  const Case cases[] = {
      {"lower case", {"test.upi", "12.001", "ab.002"}, ArchiveResult::kDone},
      {"a name twice", {"TEST.UPI", "test.upi"}, ArchiveResult::kNamesTwice},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : c.names) files.emplace_back(name, name);
    ZipReplyPacket(files);
    EXPECT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), c.result) << c.what << Screens();
    if (c.result != ArchiveResult::kDone) continue;
    std::vector<std::string> names = FilesIn(ReplyDirectory(testPacket));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"12.001", "AB.002", "TEST.UPI"})) << c.what;
    EXPECT_EQ(ReadFile(ReplyDirectory(testPacket) + "TEST.UPI"), "test.upi") << c.what;
  }
}

// A reply packet listing more replies than any may is refused and kept, so
// that its index files are never read whole; up to the bound it joins.
TEST_F(ReplyFoldersTest, AReplyPacketListingTooManyRepliesIsRefusedAndKept) {
  if (gConfig.cfg.packCommand[kArchiveZip].str().empty()) GTEST_SKIP() << "zip not installed";
  struct Case {
    int64_t echo, netmail;
    ArchiveResult result;
  } cases[] = {
      {kMaxReplies, 0, ArchiveResult::kDone},
      {kMaxReplies + 1, 0, ArchiveResult::kTooManyReplies},
      {0, kMaxReplies + 1, ArchiveResult::kTooManyReplies},
      {kMaxReplies / 2 + 1, kMaxReplies / 2 + 1, ArchiveResult::kTooManyReplies},
  };
  for (const Case& c : cases) {
    // The reply index is always there: a packet without one is another fault.
    std::vector<std::pair<std::string, std::string>> files = {
        {"TEST.UPI",
         std::string(kUpiHeaderSize + static_cast<size_t>(c.echo) * kUpiRecordSize, '\0')}};
    if (c.netmail > 0)
      files.emplace_back("TEST.NET",
                         std::string(static_cast<size_t>(c.netmail) * kNetRecordSize, '\0'));
    ZipReplyPacket(files);
    EXPECT_EQ(UnpackReplyPacket(testPacket, "TEST.NEW"), c.result)
        << c.echo << " echo and " << c.netmail << " netmail replies" << Screens();
    EXPECT_TRUE(fs::exists(up_ + "TEST.NEW"));
    EXPECT_FALSE(fs::exists(work_ + "UNPACK"));
    if (c.result != ArchiveResult::kDone && fs::exists(ReplyDirectory(testPacket))) {
      EXPECT_TRUE(FilesIn(ReplyDirectory(testPacket)).empty()) << c.echo << " " << c.netmail;
    }
  }
}

TEST_F(ReplyFoldersTest, ABoardNameOfDotsStaysInsideTheReplyDirectory) {
  for (const char* board : {"", ".", ".."}) {
    testPacket.boardName = board;
    std::string folder = ReplyDirectory(testPacket);
    EXPECT_EQ(folder, work_ + "REPLY/_" + board + "/") << board;
  }
}

}  // namespace
