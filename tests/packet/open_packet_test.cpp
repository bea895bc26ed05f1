#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "packet/reply_records.h"
#include "packet_home.h"
#include "platform/system.h"
#include "services/clock.h"

namespace {

namespace fs = std::filesystem;

std::string DayName(int daysBack, const std::string& base, int n = 1) {
  static const char* days[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  std::tm t{};
  platform::LocalTime(platform::Now(), &t);
  return base + "." + days[(t.tm_wday - daysBack + 7) % 7] + std::to_string(n);
}

class OpenPacketTest : public PacketHome {
 protected:
  int Open(const std::string& keys = "") {
    if (!keys.empty()) {
      EXPECT_TRUE(backend_.PushKeys(keys));
    }
    return OpenMailPacket(testPacket);
  }
  // A zip packet of kSmallPacket without one of its files.
  void BuildWithout(const std::string& ext, const std::string& name) {
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription(kSmallPacket, &d, &error));
    fs::create_directories(home_ + "parts");
    std::vector<std::string> files, kept;
    ASSERT_TRUE(WritePacketFiles(d, home_ + "parts/", &files, &error));
    for (const auto& f : files)
      if (f.size() < 4 || f.substr(f.size() - 4) != ext) kept.push_back(f);
    ASSERT_TRUE(PackPacketFiles("zip", kept, down_ + name, &error)) << error;
  }
};

// A configuration file may name a work directory setup would refuse: the
// packet being opened, another board's reply packet or the user's files
// would be erased with it. Nothing is unpacked there and nothing erased;
// the box says why and where to set another.
TEST_F(OpenPacketTest, AWorkDirectorySetupWouldRefuseIsNeverUsed) {
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  WriteFile(up_ + "OTHER.NEW", "other board's replies");
  WriteFile(home_ + "ALTF1.sh", "the user's script");
  struct Case {
    std::string work;
    const char* reason;
  };
  const Case cases[] = {
      {down_, "The download directory cannot be the work directory."},
      {up_, "The upload directory cannot be the work directory."},
      {"", "The configuration file's directory cannot be the work directory."},
      {"./", "The configuration file's directory cannot be the work directory."},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(gConfig.cfg.workDir.set(c.work));
    backend_.screens.clear();
    EXPECT_EQ(Open("Enter"), 0) << c.work;
    EXPECT_TRUE(backend_.Showed(c.reason)) << c.work << Screens();
    EXPECT_TRUE(backend_.Showed("Set another Work Directory in Setup Parameters.")) << Screens();
    EXPECT_TRUE(fs::exists(down_ + DayName(0, "TEST"))) << c.work;
    EXPECT_EQ(ReadFile(up_ + "OTHER.NEW"), "other board's replies") << c.work;
    EXPECT_EQ(ReadFile(home_ + "ALTF1.sh"), "the user's script") << c.work;
    EXPECT_FALSE(fs::exists(home_ + "TEST.INF")) << c.work;
  }
}

// A packet of a few kilobytes may claim millions of areas; one that claims
// more than the bound is refused with the bound named, before its local
// INF copy or its area list is made.
TEST_F(OpenPacketTest, APacketClaimingTooManyAreasIsRefused) {
  struct Case {
    const char* extension;
    size_t recordSize;
    const char* shown;
  };
  const Case cases[] = {
      {".INF", kInfAreaSize, "The packet's INF lists more than 65535 areas: it is refused."},
      {".MIX", kMixRecordSize, "The packet's MIX lists more than 65535 areas: it is refused."},
  };
  for (const Case& c : cases) {
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription(kSmallPacket, &d, &error));
    fs::remove_all(home_ + "parts");
    fs::create_directories(home_ + "parts");
    std::vector<std::string> files;
    ASSERT_TRUE(WritePacketFiles(d, home_ + "parts/", &files, &error));
    for (const std::string& f : files) {
      if (f.size() < 4 || f.substr(f.size() - 4) != c.extension) continue;
      std::ofstream(f, std::ios::binary | std::ios::app)
          << std::string((kMaxInfAreas + 1) * c.recordSize, '\0');
    }
    fs::remove(down_ + DayName(0, "TEST"));
    ASSERT_TRUE(PackPacketFiles("zip", files, down_ + DayName(0, "TEST"), &error)) << error;
    backend_.screens.clear();
    EXPECT_EQ(Open("Enter"), 0) << c.extension;
    EXPECT_TRUE(backend_.Showed(c.shown)) << Screens();
    EXPECT_FALSE(fs::exists(home_ + "TEST.INF")) << c.extension;
    EXPECT_TRUE(testPacket.areaList.empty());
  }
}

TEST_F(OpenPacketTest, NoPacketsSaysSo) {
  EXPECT_EQ(Open(), 0);
  EXPECT_TRUE(backend_.Showed("No mail packets found.")) << Screens();
}

TEST_F(OpenPacketTest, OpensTheOnlyPacketWithoutAsking) {
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  ASSERT_EQ(Open(), 1) << Screens();
  EXPECT_EQ(testPacket.boardName, "TEST");
  EXPECT_EQ(testPacket.packetFile, DayName(0, "TEST"));
  ASSERT_EQ(testPacket.areaList.size(), 2u);
  EXPECT_EQ(testPacket.areaList[0].personalMessages, 1);
  EXPECT_EQ(testPacket.infHeader.archiveType, kArchiveZip);
  EXPECT_TRUE(fs::exists(home_ + "TEST.INF"));
  EXPECT_TRUE(backend_.screens.empty()) << Screens();
  EXPECT_NE(KitRow(21).find("Current Packet: " + DayName(0, "TEST")), std::string::npos)
      << KitRow(21);
  EXPECT_NE(KitRow(22).find("Board Name: Test Board"), std::string::npos);
  EXPECT_NE(KitRow(23).find("SysOp Name: Sam Sysop"), std::string::npos);

  ASSERT_EQ(ClosePacket(testPacket), 1);
  EXPECT_TRUE(FilesIn(work_).empty());
}

TEST_F(OpenPacketTest, ListsNewestDayFirst) {
  for (const auto& name :
       {DayName(3, "CHARLIE"), DayName(0, "ALPHA"), DayName(1, "BRAVO"), DayName(6, "DELTA")})
    WriteFile(down_ + name, "x");
  WriteFile(down_ + "NOTAPKT.TXT", "x");
  EXPECT_EQ(Open("Esc"), 0);
  ASSERT_FALSE(backend_.screens.empty());
  const std::string& list = backend_.screens[0];
  size_t a = list.find("ALPHA."), b = list.find("BRAVO."), c = list.find("CHARLIE."),
         d = list.find("DELTA.");
  ASSERT_NE(d, std::string::npos) << list;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  EXPECT_LT(c, d);
  EXPECT_EQ(list.find("NOTAPKT"), std::string::npos);
  EXPECT_NE(list.find("Select Packet to Read"), std::string::npos);
  EXPECT_NE(list.find("      1 bytes"), std::string::npos);
}

// The size column keeps its width, so that big packets stay in the frame.
TEST(PacketListRowTest, TheSizeColumnKeepsItsWidth) {
  struct Case {
    uint32_t size;
    const char* shown;
  };
  const Case cases[] = {
      {16, "     16 bytes"},          {9'999'999, "9999999 bytes"},  {10'000'000, "   9766 KB   "},
      {123'456'789, " 120563 KB   "}, {0xFFFFFFFF, "4194304 KB   "},
  };
  for (const Case& c : cases) {
    std::string row = PacketListRow("BOARD.MO1", 0x5A21, c.size);
    EXPECT_EQ(row.size(), 46u) << row;
    EXPECT_EQ(row.substr(row.size() - 13), c.shown) << row;
  }
}

TEST_F(OpenPacketTest, ListsAtMostFiftyPackets) {
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) {
    char base[8];
    std::snprintf(base, sizeof base, "P%02d", i);
    names.push_back(DayName(i % 7, base));
    WriteFile(down_ + names.back(), "x");
  }
  // Walking the bar past every row shows each listed packet once.
  std::string keys;
  for (int i = 0; i < 60; ++i) keys += "Down ";
  EXPECT_EQ(Open(keys + "Esc"), 0);
  int listed = 0;
  for (const auto& name : names)
    if (backend_.Showed(name + "        ")) ++listed;
  EXPECT_EQ(listed, 50) << Screens();
}

TEST_F(OpenPacketTest, OpensThePacketChosenFromTheList) {
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  BuildPacketFile(kSmallPacket, DayName(2, "TEST"));
  ASSERT_EQ(Open("Down Enter"), 1) << Screens();
  EXPECT_EQ(testPacket.packetFile, DayName(2, "TEST"));
}

TEST_F(OpenPacketTest, ReportsEachMissingFile) {
  struct Case {
    const char* ext;
    const char* message;
  };
  const Case cases[] = {{".INF", "Missing *.INF file."},
                        {".DAT", "Missing *.DAT file."},
                        {".FTI", "Missing *.FTI file."},
                        {".MIX", "Missing *.MIX file."}};
  for (const auto& c : cases) {
    std::string name = DayName(0, "TEST");
    BuildWithout(c.ext, name);
    backend_.screens.clear();
    EXPECT_EQ(Open(), 0) << c.ext;
    EXPECT_TRUE(backend_.Showed(c.message)) << c.ext << Screens();
    fs::remove(down_ + name);
  }
}

TEST_F(OpenPacketTest, NotAnArchiveRunsTheExternalCommand) {
  WriteFile(down_ + DayName(0, "TEST"), "just some text");
  gConfig.cfg.unpackCommand[kArchiveExternal].set("false @F");
  EXPECT_EQ(Open(), 0);
  EXPECT_EQ(testPacket.archiveType, kArchiveExternal);
  EXPECT_TRUE(backend_.Showed("Warning: Possible Execution failure on Command Line:")) << Screens();
  EXPECT_TRUE(backend_.Showed("FALSE exited with status 1.")) << Screens();
}

TEST_F(OpenPacketTest, EmptyPacketsAndMissingCommandLinesSayWhatIsWrong) {
  std::string noise;
  for (int i = 0; i < 3000; ++i) noise += static_cast<char>((i * 7919 + 13) % 251 + 1);
  noise[0] = 'x';
  struct Case {
    std::string bytes;
    const char* shown[3];  // what the box says, line by line
  };
  const Case cases[] = {
      {"", {"The packet ", " is empty.", nullptr}},
      {noise,
       {"No command line to unpack ",
        "Not a known archive type, and External has no unpack command line.",
        "Enter one in Setup Parameters, Archivers, External."}},
      {" a PAK archive, as far as its first byte goes",
       {"PAK archives have no unpack command line.",
        "Enter one in Setup Parameters, Archivers, PAK.",
        "@F stands for the archive, @I for the directory to unpack into."}},
  };
  gConfig.cfg.unpackCommand[kArchiveExternal].set("");
  gConfig.cfg.unpackCommand[kArchivePak].set("   ");
  for (const Case& c : cases) {
    WriteFile(down_ + DayName(0, "TEST"), c.bytes);
    backend_.screens.clear();
    EXPECT_EQ(Open(), 0);
    for (const char* line : c.shown) {
      if (!line) continue;
      EXPECT_TRUE(backend_.Showed(line)) << line << Screens();
    }
    EXPECT_FALSE(backend_.Showed("Execution failure")) << Screens();
    EXPECT_FALSE(backend_.Showed("Missing *.INF file.")) << Screens();
    EXPECT_EQ(backend_.screens.size(), 1u) << "one box, one key";
    EXPECT_EQ(ui_window_count(), 0);
  }
}

TEST_F(OpenPacketTest, PackingWithoutACommandLineKeepsTheReplies) {
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"), "lzh");
  ASSERT_EQ(Open(), 1) << Screens();
  ASSERT_EQ(testPacket.archiveType, kArchiveLzh);
  gConfig.cfg.packCommand[kArchiveLzh].set("");
  gConfig.cfg.savePointersMode = kAskAlways;
  testPacket.pointersWritten = true;
  ASSERT_TRUE(MakeReplyDirectory(testPacket));
  WriteFile(work_ + "REPLY/TEST/TEST.UPI", "index");
  backend_.screens.clear();
  ASSERT_EQ(ClosePacket(testPacket), 1);
  EXPECT_TRUE(backend_.Showed("No command line to pack the replies into TEST.NEW.")) << Screens();
  EXPECT_TRUE(backend_.Showed("No command line to put the read marks back into " +
                              DayName(0, "TEST") + "."))
      << Screens();
  EXPECT_TRUE(backend_.Showed("LZH archives have no pack command line.")) << Screens();
  EXPECT_TRUE(backend_.Showed("@F stands for the archive, @I for the files to put into it."));
  EXPECT_FALSE(backend_.Showed("Error updating reply tags.")) << Screens();
  EXPECT_EQ(backend_.screens.size(), 2u);
  EXPECT_TRUE(fs::exists(work_ + "REPLY/TEST/TEST.UPI"));
  EXPECT_FALSE(fs::exists(up_ + "TEST.NEW"));
}

TEST_F(OpenPacketTest, FailingArchiverLeavesNothingBehind) {
  WriteFile(work_ + "STALE.TXT", "from an earlier packet");
  WriteFile(down_ + DayName(0, "TEST"), "PK\3\4 but not really a zip archive");
  EXPECT_EQ(Open(), 0);
  EXPECT_TRUE(backend_.Showed("Warning: Possible Execution failure on Command Line:")) << Screens();
  EXPECT_TRUE(FilesIn(work_).empty());
}

TEST_F(OpenPacketTest, PacketNameWithBlanksOpens) {
  std::string description = kSmallPacket;
  description.replace(description.find("board TEST"), 10, "board \"MY BOARD\"");
  BuildPacketFile(description, DayName(0, "MY BOARD"));
  ASSERT_EQ(Open(), 1) << Screens();
  EXPECT_EQ(testPacket.boardName, "MY BOARD");
  EXPECT_EQ(testPacket.areaList.size(), 2u);
}

TEST_F(OpenPacketTest, RenamedPacketTakesTheBoardNameOfItsOnlyInf) {
  struct Case {
    const char* archiver;
    bool leftoverReplies;  // a reply packet of the board waits, in ZIP
    const char* keys;
  };
  const Case cases[] = {{"zip", false, ""}, {"arj", true, "y"}, {"zip", true, "n"}};
  for (const Case& c : cases) {
    std::string name = DayName(0, "te st");
    BuildPacketFile(kSmallPacket, name, c.archiver);
    if (c.leftoverReplies) {
      std::string error;
      WriteFile(home_ + "TEST.UPI", "index");
      ASSERT_TRUE(PackPacketFiles("zip", {home_ + "TEST.UPI"}, up_ + "TEST.NEW", &error)) << error;
    }
    backend_.screens.clear();
    ASSERT_EQ(Open(c.keys), 1) << c.archiver << Screens();
    EXPECT_EQ(testPacket.packetFile, name);
    EXPECT_EQ(testPacket.boardName, "TEST");
    EXPECT_EQ(testPacket.areaList.size(), 2u);
    EXPECT_TRUE(fs::exists(home_ + "TEST.INF"));
    EXPECT_EQ(testPacket.archiveType, c.archiver == std::string("arj") ? kArchiveArj : kArchiveZip);
    EXPECT_EQ(testPacket.infHeader.archiveType, testPacket.archiveType);
    EXPECT_EQ(backend_.Showed("A Reply Packet Exists for TEST."), c.leftoverReplies) << Screens();
    EXPECT_FALSE(fs::exists(up_ + "TEST.NEW"));
    bool added = c.keys == std::string("y");
    EXPECT_EQ(fs::exists(work_ + "REPLY/TEST/TEST.UPI"), added);
    // The replies go back out in the mail packet's archiver, named after
    // the board.
    gConfig.cfg.savePointersMode = kAskAlways;
    ASSERT_EQ(ClosePacket(testPacket), 1);
    EXPECT_EQ(fs::exists(up_ + "TEST.NEW"), added) << c.archiver;
    if (added) {
      EXPECT_EQ(DetectArchiveType("TEST.NEW", up_), kArchiveArj);
    }
    fs::remove(up_ + "TEST.NEW");
    fs::remove(down_ + name);
    fs::remove(home_ + "TEST.INF");
  }
}

TEST_F(OpenPacketTest, RenamedPacketWithSeveralInfsIsRefused) {
  std::string other = kSmallPacket;
  other.replace(other.find("board TEST"), 10, "board OTHER");
  std::vector<std::string> files;
  for (const std::string& description : {std::string(kSmallPacket), other}) {
    PacketDescription d;
    std::string error;
    std::vector<std::string> written;
    ASSERT_TRUE(ParsePacketDescription(description, &d, &error));
    fs::create_directories(home_ + "parts");
    ASSERT_TRUE(WritePacketFiles(d, home_ + "parts/", &written, &error)) << error;
    files.insert(files.end(), written.begin(), written.end());
  }
  std::string error;
  ASSERT_TRUE(PackPacketFiles("zip", files, down_ + DayName(0, "BOTH"), &error)) << error;
  EXPECT_EQ(Open(), 0);
  EXPECT_TRUE(backend_.Showed("Missing *.INF file.")) << Screens();
  EXPECT_EQ(testPacket.boardName, "BOTH");
}

TEST_F(OpenPacketTest, LowerCasePacketNameKeepsTheBoardsUpperCaseFiles) {
  std::string name = DayName(0, "test");
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  BuildPacketFile(kSmallPacket, name);
  std::string error;
  WriteFile(home_ + "TEST.UPI", "index");
  ASSERT_TRUE(PackPacketFiles("zip", {home_ + "TEST.UPI"}, up_ + "TEST.NEW", &error)) << error;
  EXPECT_EQ(Open("n"), 1) << Screens();
  EXPECT_TRUE(backend_.Showed("A Reply Packet Exists for TEST.")) << Screens();
  EXPECT_EQ(testPacket.packetFile, name);
  EXPECT_EQ(testPacket.boardName, "TEST");
  EXPECT_TRUE(fs::exists(home_ + "TEST.INF"));
  EXPECT_FALSE(fs::exists(home_ + "test.INF"));
}

TEST_F(OpenPacketTest, LongBoardNameFitsTheQuestionAndTheInfoBar) {
  const std::string board = "A VERY LONG BOARD NAME THAT GOES ON AND ON AND ON FOREVER";
  std::string description = kSmallPacket;
  description.replace(description.find("board TEST"), 10, "board \"" + board + "\"");
  BuildPacketFile(description, DayName(0, board));
  std::string error;
  WriteFile(home_ + board + ".UPI", "index");
  ASSERT_TRUE(PackPacketFiles("zip", {home_ + board + ".UPI"}, up_ + board + ".NEW", &error))
      << error;
  ASSERT_EQ(Open("n"), 1) << Screens();
  bool framed = false;
  for (const auto& screen : backend_.screens) {
    std::istringstream rows(screen);
    for (std::string row; std::getline(rows, row);) {
      size_t at = row.find("│ A Reply Packet Exists for A VERY LONG");
      if (at != std::string::npos && row.find("Add to it? Y │", at) != std::string::npos)
        framed = true;
    }
  }
  EXPECT_TRUE(framed) << Screens();
  EXPECT_EQ(ui_cell(21, 78).ch, 0xBF) << KitRow(21);
}

TEST_F(OpenPacketTest, LongSystemAndSysopNamesStayInsideTheInfoBar) {
  std::string description = kSmallPacket;
  description.replace(description.find("system \"Test Board\""), 19,
                      "system \"" + std::string(64, 'S') + "\"");
  description.replace(description.find("sysop \"Sam Sysop\""), 17,
                      "sysop \"" + std::string(42, 'O') + "\"");
  BuildPacketFile(description, DayName(0, "TEST"));
  ASSERT_EQ(Open(""), 1) << Screens();
  EXPECT_EQ(ui_cell(22, 77).ch, 'S') << KitRow(22);
  EXPECT_EQ(ui_cell(22, 78).ch, 0xB3) << KitRow(22);
}

TEST_F(OpenPacketTest, PasswordGetsThreeTries) {
  std::string description = std::string(kSmallPacket) + "password Secret\n";
  struct Case {
    const char* keys;
    int result;
    int bells;
  };
  const Case cases[] = {
      {"Text:wrong Enter Text:bad Enter Text:nope Enter", 0, 3},
      {"Text:wrong Enter Text:sEcReT Enter", 1, 1},
      {"Esc", 0, 0},
  };
  BuildPacketFile(description, DayName(0, "TEST"));
  for (const auto& c : cases) {
    int bells = backend_.BellCount();
    backend_.screens.clear();
    EXPECT_EQ(Open(c.keys), c.result) << c.keys << Screens();
    EXPECT_EQ(backend_.BellCount() - bells, c.bells) << c.keys;
    EXPECT_TRUE(backend_.Showed("Please enter it now!")) << c.keys;
    EXPECT_EQ(gClock.attribute, 0x0F);
    if (c.result == 1) ClosePacket(testPacket);
  }
  EXPECT_TRUE(backend_.Showed(" You have 3 tries to get it right. ")) << Screens();
}

TEST_F(OpenPacketTest, EachPasswordTitleStandsAloneOnTheFrame) {
  BuildPacketFile(std::string(kSmallPacket) + "password Secret\n", DayName(0, "TEST"));
  EXPECT_EQ(Open("Text:a Enter Text:b Enter Text:c Enter"), 0);
  for (const char* frame :
       {"┌── You have 3 tries to get it right. ──┐", "┌── You have 2 tries to get it right. ──┐",
        "┌─────── This is your last try. ────────┐"})
    EXPECT_TRUE(backend_.Showed(frame)) << frame << Screens();
}

TEST_F(OpenPacketTest, LeftoverReplyPacket) {
  struct Case {
    const char* keys;
    int result;
    bool replyPacketKept;
    bool repliesUnpacked;
  };
  const Case cases[] = {
      {"Esc", 0, true, false},
      {"n", 1, false, false},
      {"y", 1, false, true},
  };
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  for (const auto& c : cases) {
    std::string error;
    WriteFile(home_ + "TEST.UPI", "index");
    ASSERT_TRUE(PackPacketFiles("zip", {home_ + "TEST.UPI"}, up_ + "TEST.NEW", &error)) << error;
    backend_.screens.clear();
    EXPECT_EQ(Open(c.keys), c.result) << c.keys << Screens();
    EXPECT_TRUE(backend_.Showed("A Reply Packet Exists for TEST.  Add to it?")) << Screens();
    EXPECT_TRUE(backend_.Showed("NO will delete this Reply Packet."));
    EXPECT_EQ(fs::exists(up_ + "TEST.NEW"), c.replyPacketKept) << c.keys;
    EXPECT_EQ(fs::exists(work_ + "REPLY/TEST/TEST.UPI"), c.repliesUnpacked) << c.keys;
    fs::remove(work_ + "REPLY/TEST/TEST.UPI");
    fs::remove(up_ + "TEST.NEW");
  }
}

// N on a reply packet that holds replies asks again, with their number,
// and keeps the packet unless the answer is yes: Enter takes the No.
TEST_F(OpenPacketTest, NoOnAReplyPacketWithRepliesSaysHowMany) {
  struct Case {
    const char* keys;
    int result;
    bool replyPacketKept;
  };
  const Case cases[] = {
      {"n Enter", 0, true}, {"n n", 0, true}, {"n Esc", 0, true}, {"n y", 1, false}};
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  for (const auto& c : cases) {
    std::string error;
    WriteFile(home_ + "TEST.UPI", std::string(kUpiHeaderSize + 2 * kUpiRecordSize, 'u'));
    WriteFile(home_ + "TEST.NET", std::string(kNetRecordSize, 'n'));
    ASSERT_TRUE(
        PackPacketFiles("zip", {home_ + "TEST.UPI", home_ + "TEST.NET"}, up_ + "TEST.NEW", &error))
        << error;
    backend_.screens.clear();
    EXPECT_EQ(Open(c.keys), c.result) << c.keys << Screens();
    EXPECT_TRUE(backend_.Showed("The Reply Packet holds 3 replies.  Delete them? N")) << Screens();
    EXPECT_EQ(fs::exists(up_ + "TEST.NEW"), c.replyPacketKept) << c.keys;
    EXPECT_FALSE(fs::exists(work_ + "REPLY/TEST/TEST.UPI")) << c.keys;
    EXPECT_FALSE(fs::exists(work_ + "UNPACK")) << c.keys;
    if (c.result == 1) ClosePacket(testPacket);
    fs::remove(up_ + "TEST.NEW");
  }
}

// Files twice in one reply packet are no clash with waiting replies.
TEST_F(OpenPacketTest, ANameTwiceInTheReplyPacketIsSaidAsSuch) {
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  std::string made = home_ + "made/";
  fs::create_directories(made);
  WriteFile(made + "TEST.UPI", "one");
  WriteFile(made + "test.upi", "two");
  ASSERT_EQ(
      std::system(("cd '" + made + "' && zip -qq '" + up_ + "TEST.NEW' TEST.UPI test.upi").c_str()),
      0);
  EXPECT_EQ(Open("y Enter"), 0);
  EXPECT_TRUE(backend_.Showed("The Reply Packet holds a file name twice")) << Screens();
  EXPECT_FALSE(backend_.Showed("clash with")) << Screens();
  EXPECT_TRUE(fs::exists(up_ + "TEST.NEW"));
}

TEST_F(OpenPacketTest, ClosingAsksAboutPointersWhenMarksWereWritten) {
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  ASSERT_EQ(Open(), 1);
  testPacket.pointersWritten = true;
  gConfig.cfg.savePointersMode = kAskPrompt;
  backend_.PushKeys("Esc");
  EXPECT_EQ(ClosePacket(testPacket), 0);
  EXPECT_TRUE(backend_.Showed("Save Message Read/Reply Pointers?")) << Screens();
  EXPECT_FALSE(FilesIn(work_).empty());

  gConfig.cfg.savePointersMode = kAskNever;
  EXPECT_EQ(ClosePacket(testPacket), 1);
  EXPECT_TRUE(FilesIn(work_).empty());
}

TEST_F(OpenPacketTest, ClosingPacksTheReplies) {
  BuildPacketFile(kSmallPacket, DayName(0, "TEST"));
  gConfig.cfg.savePointersMode = kAskAlways;
  // The second as an unpacker that lower-cases names leaves it.
  for (const char* index : {"TEST.UPI", "test.upi"}) {
    ASSERT_EQ(Open(), 1);
    ASSERT_TRUE(MakeReplyDirectory(testPacket));
    WriteFile(work_ + "REPLY/TEST/" + index, "index");
    EXPECT_EQ(ClosePacket(testPacket), 1) << index << Screens();
    EXPECT_TRUE(fs::exists(up_ + "TEST.NEW")) << index;
    EXPECT_FALSE(fs::exists(work_ + "REPLY/TEST")) << index;
    fs::remove(up_ + "TEST.NEW");
  }
}

class WelcomeTest : public PacketHome {};

TEST_F(WelcomeTest, PauseBeepAndColours) {
  struct Case {
    const char* name;
    std::string text;
    const char* keys;
    size_t waits;
    bool shows2;
  };
  const Case cases[] = {
      {"pause then end", "one\r\n{pause}\r\ntwo\r\n", "Space Space", 2, true},
      {"last line pause", "one\r\n{PAUSE}\r\ntwo\r\n{PAUSE}\r\n", "Space Space", 2, true},
      {"esc at pause", "one\r\n{PAUSE}\r\ntwo\r\n", "Esc", 1, false},
      {"no pause", "one\r\ntwo\r\n", "Space", 1, true},
      {"ctrl-z ends the text", "one\r\n{PAUSE}\r\n\x1ASAUCE00two\r\n", "Space", 1, false},
      {"ctrl-z inside a line", "one\r\ntail\x1Atwo\r\n", "Space", 1, false},
  };
  for (const auto& c : cases) {
    WriteFile(work_ + "W.TXT", c.text);
    backend_.screens.clear();
    backend_.PushKeys(c.keys);
    EXPECT_EQ(DisplayTextFile(work_ + "W.TXT"), 1) << c.name;
    EXPECT_EQ(backend_.screens.size(), c.waits) << c.name << Screens();
    EXPECT_EQ(backend_.Showed("two"), c.shows2) << c.name << Screens();
    EXPECT_TRUE(backend_.Showed("Press any key to Continue")) << c.name;
    EXPECT_FALSE(backend_.Showed("PAUSE")) << c.name;
  }
  EXPECT_EQ(DisplayTextFile(work_ + "NONE.TXT"), 0);
}

// A text longer than the screen stops at each screenful, unless it pauses
// where it wants to; Esc at "-- More --" leaves it.
TEST_F(WelcomeTest, ALongTextStopsAtEachScreen) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + "\r\n";
  const int rows = ui_screen_rows();
  struct Case {
    const char* name;
    std::string text;
    const char* keys;
    size_t waits;
    bool more;
  };
  const Case cases[] = {
      {"paged", text, "Space Space", 2, true},
      {"esc at more", text, "Esc", 1, true},
      {"its own pause", text + "{PAUSE}\r\n", "Space", 1, false},
  };
  for (const auto& c : cases) {
    WriteFile(work_ + "W.TXT", c.text);
    backend_.screens.clear();
    backend_.PushKeys(c.keys);
    DisplayTextFile(work_ + "W.TXT");
    EXPECT_EQ(backend_.screens.size(), c.waits) << c.name << Screens();
    EXPECT_EQ(backend_.Showed("-- More --"), c.more) << c.name << Screens();
    if (c.more) {
      const std::string& first = backend_.screens[0];
      EXPECT_NE(first.find("line 1 "), std::string::npos) << c.name << first;
      EXPECT_NE(first.find("line " + std::to_string(rows - 1) + " "), std::string::npos) << first;
      EXPECT_EQ(first.find("line " + std::to_string(rows)), std::string::npos) << first;
    }
    EXPECT_EQ(backend_.Showed("line 30"), c.waits == 2 || !c.more) << c.name << Screens();
  }
}

TEST_F(WelcomeTest, BeepLinesRingOnlyWithNoiseOn) {
  WriteFile(work_ + "W.TXT", "{BEEP}\r\nhello\r\n");
  for (bool noise : {false, true}) {
    gConfig.cfg.options = noise ? optNoiseOnErrors : 0;
    int bells = backend_.BellCount();
    backend_.screens.clear();
    DisplayTextFile(work_ + "W.TXT");
    EXPECT_EQ(backend_.BellCount() - bells, noise ? 1 : 0);
    EXPECT_FALSE(backend_.Showed("BEEP"));
  }
}

TEST_F(WelcomeTest, AnsiColoursReachTheScreen) {
  WriteFile(work_ + "W.TXT", "\x1B[1;31mRED\x1B[0m plain\r\n");
  DisplayTextFile(work_ + "W.TXT");
  EXPECT_EQ(ui_cell(0, 0).ch, 'R');
  EXPECT_EQ(ui_cell(0, 0).attr, 0x0C);
  EXPECT_EQ(ui_cell(0, 4).ch, 'p');
}

TEST_F(WelcomeTest, OnlyPlainNamesInTheWorkDirectoryAreShown) {
  WriteFile(home_ + "OUTSIDE.TXT", "outside text");
  fs::create_directories(work_ + "SUB");
  WriteFile(work_ + "SUB/IN.TXT", "subdirectory text");
  WriteFile(work_ + "good.txt", "inside text");
  const char* names[] = {"../OUTSIDE.TXT", "SUB/IN.TXT", "SUB\\IN.TXT", "SUB", "GOOD.TXT"};
  for (int i = 0; i < 5; ++i) testPacket.infHeader.readerFiles[i].set(names[i]);
  ShowWelcomeFiles(testPacket);
  EXPECT_TRUE(backend_.Showed("inside text")) << Screens();
  EXPECT_FALSE(backend_.Showed("outside text"));
  EXPECT_FALSE(backend_.Showed("subdirectory text"));
  EXPECT_EQ(backend_.screens.size(), 1u);
}

}  // namespace
