/*
 * Checks work on a board without opening a mail packet: choosing it from the local INF files,
 * loading its header and packing its replies on leaving. WriteLocalInf makes the boards, and
 * Choose and Open queue keys, run the real screens and check that the keys are used up. A board
 * that Open reports as open must be closed with CloseLocalBoard, which packs waiting replies into
 * the upload directory. Rounds of a test share testPacket and the directories, so they clear what
 * would change the next one.
 */
#include "packet/closed_packet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packet_home.h"

namespace {

namespace fs = std::filesystem;

class ClosedPacketTest : public PacketHome {
 protected:
  // A board's local INF beside the configuration, as the opening of its
  // last packet left it (byte 75: the packet's archive type).
  void WriteLocalInf(const std::string& board, int archiveType = kArchiveZip,
                     const std::string& more = "") {
    PacketDescription d;
    std::string error;
    // A failed ASSERT leaves this helper but not the test that called it, which then runs on
    // without the INF.
    ASSERT_TRUE(ParsePacketDescription("system \"Board " + board + "\"\nsysop \"Sam\"\n" + more, &d,
                                       &error))
        << error;
    // Set after parsing, straight into the header; the cast to one byte still leaves room for the
    // 255 of the unknown type test.
    d.header.archiveType = static_cast<uint8_t>(archiveType);
    WriteFile(home_ + board + ".INF", InfFileBytes(d));
  }
  void WriteBoards(int count) {
    for (int i = 0; i < count; ++i) {
      // The padding to two digits makes the order by name the same as the order by number.
      WriteLocalInf((i < 10 ? "B0" : "B") + std::to_string(i));
    }
  }
  BoardChoice Choose(const std::string& keys) {
    EXPECT_TRUE(backend_.PushKeys(keys)) << keys;
    BoardChoice choice = ChooseBoard(testPacket);
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys << Screens();
    EXPECT_EQ(ui_window_count(), 0) << keys;
    return choice;
  }
  // Unlike Choose, this does not expect all windows to be closed: an open board keeps its screen
  // until CloseLocalBoard.
  bool Open(const std::string& keys) {
    EXPECT_TRUE(backend_.PushKeys(keys)) << keys;
    bool open = OpenLocalBoard(testPacket);
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys << Screens();
    return open;
  }
};

TEST_F(ClosedPacketTest, TheBoardListPagesBySeven) {
  // Pages start at B00, B07, B14 and so on. End stops at B06, the last row of the first page, and
  // Down from there turns to B07. Of 40 boards 36 are listed: five pages take 35, B35 stands alone
  // on the sixth, and Down stays on it.
  const struct {
    int boards;
    const char* keys;
    const char* board;  // "" after Esc
    std::vector<const char*> shown, notShown;
  } cases[] = {
      {1, "", "B00", {}, {}},
      {3, "Down Down Enter", "B02", {"B00.INF", "B02.INF"}, {"[PgDn]", "[PgUp]"}},
      {3, "Esc", "", {"Select BBS"}, {}},
      {10, "PgDn Enter", "B07", {"B06.INF", "[PgDn]", "B09.INF", "[PgUp]"}, {}},
      {10, "End Down Enter", "B07", {}, {}},
      {10, "PgDn Up Enter", "B06", {}, {}},
      {10, "Ctrl-End Enter", "B09", {}, {}},
      {10, "PgDn Ctrl-Home Enter", "B00", {}, {}},
      // At most 36 boards: the sixth page holds the last one.
      {40, "Ctrl-End Down Enter", "B35", {"B35.INF"}, {"B36.INF"}},
  };
  for (const auto& c : cases) {
    for (const auto& e : fs::directory_iterator(home_))
      if (e.path().extension() == ".INF") fs::remove(e.path());
    WriteBoards(c.boards);
    backend_.screens.clear();
    testPacket = PacketSession{};
    BoardChoice choice = Choose(c.keys);
    if (*c.board == '\0') {
      EXPECT_EQ(choice, BoardChoice::kCancelled) << c.keys;
    } else {
      EXPECT_EQ(choice, BoardChoice::kChosen) << c.keys;
      EXPECT_EQ(testPacket.boardName, c.board) << c.boards << " " << c.keys;
      EXPECT_EQ(testPacket.infPath, std::string(c.board) + ".INF");
    }
    // A single board is taken at once, without a list or a wait for a key.
    if (c.boards == 1) {
      EXPECT_TRUE(backend_.screens.empty()) << Screens();
    }
    for (const char* text : c.shown) EXPECT_TRUE(backend_.Showed(text)) << c.keys << text;
    for (const char* text : c.notShown) EXPECT_FALSE(backend_.Showed(text)) << c.keys << text;
  }
}

TEST_F(ClosedPacketTest, NoLocalInfNoBoard) {
  // ChooseBoard just returns its result here and waits for no key; the message, and the Enter that
  // closes it, belong to OpenLocalBoard.
  EXPECT_EQ(Choose(""), BoardChoice::kNoBoards);
  EXPECT_FALSE(Open("Enter"));
  EXPECT_TRUE(backend_.Showed("There are no .INF files to work with.")) << Screens();
}

TEST_F(ClosedPacketTest, OpeningLoadsTheBoardsHeaderAndArchiveType) {
  WriteLocalInf("ARJBOARD", kArchiveArj, "user \"Demo User\"\nrequests 4\n");
  ASSERT_TRUE(Open(""));
  EXPECT_EQ(testPacket.boardName, "ARJBOARD");
  EXPECT_EQ(testPacket.archiveType, kArchiveArj);
  EXPECT_EQ(testPacket.infHeader.loginName.str(), "Demo User");
  EXPECT_EQ(testPacket.infHeader.maxFileRequests, 4);
  EXPECT_NE(KitRow(ScreenLines() - 4).find("Current Packet: ARJBOARD "), std::string::npos);
  EXPECT_NE(KitRow(ScreenLines() - 3).find("Board Name: Board ARJBOARD"), std::string::npos);
  CloseLocalBoard(testPacket);
  EXPECT_EQ(ui_window_count(), 0);
  EXPECT_FALSE(fs::exists(up_ + "ARJBOARD.NEW")) << "nothing waited to be packed";
}

TEST_F(ClosedPacketTest, TheReaderPasswordIsAsked) {
  // The password is stored as "Secret", so the first case shows that upper and lower case are not
  // told apart. Three wrong answers end the asking, and Esc ends it at once.
  const struct {
    const char* keys;
    bool open;
  } cases[] = {{"Text:secret Enter", true},
               {"Text:a Enter Text:b Enter Text:c Enter", false},
               {"Esc", false}};
  WriteLocalInf("PW", kArchiveZip, "password Secret type=2\n");
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.keys), c.open) << c.keys;
    if (c.open) CloseLocalBoard(testPacket);
    EXPECT_EQ(ui_window_count(), 0) << c.keys;
  }
}

TEST_F(ClosedPacketTest, AShortLocalInfIsRefused) {
  // A hundred bytes reach past the archive type at byte 75 but do not make a whole header.
  WriteFile(home_ + "CUT.INF", std::string(100, '\0'));
  EXPECT_FALSE(Open("Esc"));
  EXPECT_TRUE(backend_.Showed("Problem accessing *.INF file.")) << Screens();
}

TEST_F(ClosedPacketTest, LeavingPacksTheRepliesWithTheBoardsArchiver) {
  const struct {
    int type;
    std::string signature;
  } cases[] = {{kArchiveZip, "PK"}, {kArchiveArj, "\x60\xEA"}};
  for (const auto& c : cases) {
    fs::remove(home_ + "TEST.INF");
    WriteLocalInf("TEST", c.type);
    ASSERT_TRUE(Open(""));
    ASSERT_TRUE(MakeReplyDirectory(testPacket));
    WriteFile(ReplyDirectory(testPacket) + "TEST.UPI", std::string(55, '\0'));
    // The name has 10 characters and is filled with NULs to 13. The length must be given, or the
    // string would end at the first NUL.
    WriteFile(ReplyDirectory(testPacket) + "TEST.REQ", std::string("WANTED.ZIP\0\0\0", 13));
    CloseLocalBoard(testPacket);
    std::string packet = ReadFile(up_ + "TEST.NEW");
    EXPECT_EQ(packet.substr(0, 2), c.signature) << c.type;
    EXPECT_FALSE(fs::exists(work_ + "REPLY/TEST")) << c.type;
    EXPECT_EQ(ui_window_count(), 0);
    // With the packet still there, the next Open would ask whether to add to it and find no key
    // queued.
    fs::remove(up_ + "TEST.NEW");
  }
}

TEST_F(ClosedPacketTest, AnUnknownArchiveTypeIsToldAndTheRepliesWait) {
  for (int type : {6, 255}) {
    fs::remove(home_ + "TEST.INF");
    WriteLocalInf("TEST", type);
    // In the second round the replies of the first still lie in the reply folder. Opening asks
    // nothing about them; the question comes for a reply packet in the upload directory.
    ASSERT_TRUE(Open(""));
    ASSERT_TRUE(MakeReplyDirectory(testPacket));
    WriteFile(ReplyDirectory(testPacket) + "TEST.UPI", std::string(55, '\0'));
    WriteFile(ReplyDirectory(testPacket) + "12.001", "Text.\r\n");
    backend_.screens.clear();
    // Queued before closing, because the message about the unknown type waits for a key.
    ASSERT_TRUE(backend_.PushKeys("Enter"));
    CloseLocalBoard(testPacket);
    EXPECT_EQ(backend_.PendingKeys(), 0u) << type;
    EXPECT_TRUE(backend_.Showed(
        "The board's archive type is unknown: its replies wait in its reply folder."))
        << type << Screens();
    EXPECT_FALSE(fs::exists(up_ + "TEST.NEW")) << type;
    EXPECT_EQ(ReadFile(work_ + "REPLY/TEST/12.001"), "Text.\r\n") << type;
    EXPECT_TRUE(fs::exists(work_ + "REPLY/TEST/TEST.UPI")) << type;
    EXPECT_EQ(ui_window_count(), 0);
  }
}

TEST_F(ClosedPacketTest, ALeftoverReplyPacket) {
  // Enter takes the offered Y. Both y and n use up the old packet, but n does not bring its files
  // into the reply folder. Esc leaves the board closed and the packet where it was.
  const struct {
    const char* keys;
    bool open, packetKept, merged;
  } cases[] = {{"y", true, false, true},
               {"Enter", true, false, true},
               {"n", true, false, false},
               {"Esc", false, true, false}};
  WriteLocalInf("TEST");
  for (const auto& c : cases) {
    fs::remove_all(work_ + "REPLY/TEST");
    // A reply packet of the board's from an earlier session.
    testPacket.boardName = "TEST";
    ASSERT_TRUE(MakeReplyDirectory(testPacket));
    WriteFile(ReplyDirectory(testPacket) + "TEST.UPI", std::string(55, '\0'));
    WriteFile(ReplyDirectory(testPacket) + "TEST.REQ", std::string("OLD.ZIP\0\0\0\0\0\0", 13));
    // Set by hand, since no board has been opened yet whose INF would supply it.
    testPacket.archiveType = kArchiveZip;
    // Packing moves the replies out of the folder, so a TEST.REQ found there after Open has come
    // from the packet.
    ASSERT_EQ(PackReplies(testPacket, "TEST.NEW"), ArchiveResult::kDone);
    backend_.screens.clear();
    EXPECT_EQ(Open(c.keys), c.open) << c.keys;
    EXPECT_TRUE(backend_.Showed("A Reply Packet Exists for TEST.  Add to it? Y")) << Screens();
    EXPECT_EQ(fs::exists(up_ + "TEST.NEW"), c.packetKept) << c.keys;
    EXPECT_EQ(fs::exists(work_ + "REPLY/TEST/TEST.REQ"), c.merged) << c.keys;
    if (c.open) {
      // The archiver's screen is gone again: the menu's screen is back.
      EXPECT_EQ(KitRow(4).find("UnMashing"), std::string::npos) << c.keys;
      CloseLocalBoard(testPacket);
    }
    // Removes the packet that Esc kept, or the one that closing the board made from merged
    // replies.
    fs::remove(up_ + "TEST.NEW");
  }
}

}  // namespace
