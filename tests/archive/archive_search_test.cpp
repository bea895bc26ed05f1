/*
 * Drives the archive search and the replies to archived messages through their screens. A test
 * fills an archive or builds a message, queues the keys, and then calls SearchArchiveItem or
 * ReplyToArchived, which reads those keys while it runs. Whenever the backend waits for a key, the
 * onWait callback takes a copy of the screen into gScreens, and the checks search these copies
 * afterwards. Keys have to be queued before the call, and a test that runs several searches clears
 * gScreens in between, or an earlier screen could satisfy a later check.
 */
#include "archive/archive_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_run.h"
#include "archive/archive_store.h"
#include "packet/archives.h"
#include "packet/packet_formats.h"
#include "reader/message_text.h"
#include "support/files.h"
#include "support/kit_test.h"

namespace {

// Kept outside the fixture because Keep is a free function that is handed the backend and has no
// way to reach a test's members.
std::vector<std::string> gScreens;

void Keep(WatchingBackend&) {
  gScreens.push_back(KitScreenText());
}

bool AnyScreenShows(const std::string& text) {
  for (const std::string& s : gScreens)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

// Printed when a check fails, with a dashed line after each screen to tell them apart.
std::string AllScreens() {
  std::string all;
  for (const std::string& s : gScreens) all += s + "----\n";
  return all;
}

class ArchiveSearchTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    gScreens.clear();
    backend_.onWait = Keep;
    gConfig.configPath = Dir() + kConfigFileName;
  }
  // Message i is dated the i-th of March, so a higher number is a newer message, and count has to
  // stay within 31 for the dates to be real. Odd numbers go to the board DEMO and even ones to
  // OTHER. A failed ASSERT in here leaves Fill, while the calling test goes on.
  void Fill(int count) {
    ArchiveDb db;
    ASSERT_EQ(OpenArchive(ArchivePath(), &db).status, DbStatus::kOk);
    ArchiveWriter w(db);
    ASSERT_EQ(w.Begin({"DEMO", "DEMO.MO1", "2026-03-01 00:00:00"}), DbStatus::kOk);
    for (int i = 1; i <= count; ++i) {
      ArchivedMessage m;
      m.board = i % 2 ? "DEMO" : "OTHER";
      m.area = "1";
      m.tag = "GENERAL";
      m.title = "General talk";
      m.number = i;
      m.from = "Writer " + std::to_string(i);
      m.to = "All";
      m.subject = "Subject " + std::to_string(i);
      char date[32];
      std::snprintf(date, sizeof date, "2026-03-%02d 12:00:00", i);
      m.date = date;
      m.sortDate = date;
      m.body = "Words before lunch and after, number " + std::to_string(i) + ".\n";
      ASSERT_EQ(w.Add(m), AddResult::kAdded);
    }
    ASSERT_EQ(w.Commit(), DbStatus::kOk);
  }
};

TEST_F(ArchiveSearchTest, HitsFillTheScreenNewestFirstAndEnterShowsTheMessage) {
  Fill(20);
  // The first Enter starts the search and the second opens the first hit. Esc goes back to the
  // list, End moves to the last hit, and the remaining Escs leave.
  ASSERT_TRUE(backend_.PushKeys("Text:lunch Enter Enter Esc End Esc Esc"));
  SearchArchiveItem();
  ASSERT_TRUE(AnyScreenShows("Find:")) << AllScreens();
  // The list: eleven hits on the 25 rows, two rows each, newest first.
  std::string list;
  // Takes the first screen that shows a hit without the "Find:" prompt, which is the list before
  // any message was opened or End was pressed.
  for (const std::string& s : gScreens)
    if (s.find("Subject 20") != std::string::npos && s.find("Find:") == std::string::npos) {
      list = s;
      break;
    }
  ASSERT_NE(list, "") << AllScreens();
  EXPECT_NE(list.find("2026-03-20 OTHER    GENERAL    Writer 20          Subject 20"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("Words before lunch and after, number 20."), std::string::npos) << list;
  EXPECT_NE(list.find("Subject 10"), std::string::npos) << list;
  // Eleven hits from 20 downwards end at 10, so 9 is the first one that must not be on the screen
  // yet.
  EXPECT_EQ(list.find("Subject 9 "), std::string::npos) << list;
  EXPECT_NE(list.find(" 20 hits "), std::string::npos) << list;
  // The message of the first hit on the message screen.
  EXPECT_TRUE(AnyScreenShows("Writer 20")) << AllScreens();
  // Both strings have to be on one screen. The list shows the snippet as well, but "From: Writer
  // 20" belongs to the message view.
  bool shown = false;
  for (const std::string& s : gScreens)
    shown = shown || (s.find("From: Writer 20") != std::string::npos &&
                      s.find("Words before lunch and after, number 20.") != std::string::npos);
  EXPECT_TRUE(shown) << AllScreens();
  // End reaches the last hit, every one read.
  EXPECT_TRUE(AnyScreenShows("Subject 1 ")) << AllScreens();
  // The spaces after the 1 matter: without them "Writer 1" would also match Writer 10 to Writer
  // 19, which the first screens show.
  EXPECT_TRUE(AnyScreenShows("Writer 1  ")) << AllScreens();
}

bool gMarked = false;

// Whether a row of the screen shows "lunch" of the snippet in the marking
// colour.
void LookForMark(WatchingBackend&) {
  for (int row = 0; row < ui_screen_rows(); ++row) {
    std::string line = KitRow(row);
    size_t col = line.find("before lunch");
    if (col == std::string::npos) continue;
    // "before " is seven characters long, so col + 7 is the l of "lunch" and col the b of
    // "before". Testing both cells keeps a row in one colour from passing, and the or keeps a mark
    // seen on an earlier screen.
    gMarked = gMarked || (ui_cell(row, static_cast<int>(col + 7)).attr == 0x1E &&
                          ui_cell(row, static_cast<int>(col)).attr == 0x1B);
  }
}

TEST_F(ArchiveSearchTest, TheWordsFoundAreMarkedInTheSnippet) {
  Fill(1);
  gMarked = false;
  // Replaces Keep, so gScreens stays empty in this test and gMarked carries the result.
  backend_.onWait = LookForMark;
  ASSERT_TRUE(backend_.PushKeys("Text:lunch Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(gMarked);
}

// What the user types never breaks the search: a stray quote, operators of
// the full-text syntax, SQL.
TEST_F(ArchiveSearchTest, AnyQueryEndsInHitsOrSaysNoneMatch) {
  Fill(3);
  for (const char* typed : {"\"lunch", "lunch\"", "NOT OR AND", "'); DROP TABLE messages; --",
                            "from:", "* ^ ( ) :", "area:\"", "lunch*"}) {
    gScreens.clear();
    // Queued one character at a time because PushKeys splits its argument at spaces, and several
    // of these queries contain spaces. The cast keeps a byte above 0x7F from turning negative.
    for (const char* c = typed; *c; ++c) backend_.PushKey(KeyCodeForChar(static_cast<uint8_t>(*c)));
    // How many keys are needed depends on whether the query has hits. The spare Escs make sure the
    // search can be left, and the loop at the end drops what is left over before the next query.
    ASSERT_TRUE(backend_.PushKeys("Enter Esc Esc Esc"));
    SearchArchiveItem();
    EXPECT_FALSE(AnyScreenShows("The archive failed")) << typed << AllScreens();
    // Keys a query without hits did not need.
    while (backend_.PendingKeys()) backend_.ReadKey(0, nullptr, nullptr);
  }
  gScreens.clear();
  ASSERT_TRUE(backend_.PushKeys("Text:\"lunch Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("Subject 3")) << AllScreens();
  gScreens.clear();
  ASSERT_TRUE(backend_.PushKeys("Text:zebra Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("No archived message matches.")) << AllScreens();
  gScreens.clear();
  ASSERT_TRUE(backend_.PushKeys("Text:after:March Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("after: takes a day as YYYY-MM-DD.")) << AllScreens();
}

// Alt-S saves the archived message with its own area's title and number,
// and leaves the open packet's area and the reader's message as they were.
TEST_F(ArchiveSearchTest, AltSSavesTheArchivedMessage) {
  Fill(1);
  AreaNode packetArea;
  packetArea.title = "Packet area";
  // Stands for a packet that is open while the archive is searched. Saving has to use the title
  // stored with the archived message, "General talk", and not this one.
  testPacket.currentArea = &packetArea;
  testArea.message.header.from.set("Reader's own");
  gConfig.saveFileName = Dir() + "SAVED.TXT";
  ASSERT_TRUE(backend_.PushKeys("Text:lunch Enter Enter Alt-S Enter Esc Esc Esc"));
  SearchArchiveItem();
  const std::string saved = ReadFile(Dir() + "SAVED.TXT");
  EXPECT_NE(saved.find("  From: Writer 1 "), std::string::npos) << saved;
  EXPECT_NE(saved.find("Msg Num:     1 of     1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("  Conf: General talk\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Words before lunch and after, number 1."), std::string::npos) << saved;
  // The pointer itself is compared, so putting back a copy of the area would not do.
  EXPECT_EQ(testPacket.currentArea, &packetArea);
  EXPECT_EQ(testArea.message.header.from.str(), "Reader's own");
  // packetArea ends with this test while testPacket lives on, so the pointer must not stay behind.
  testPacket.currentArea = nullptr;
}

// Replies to archived messages, into the board's folder of the work
// directory, the board read from its local INF copy beside the
// configuration.
class ArchiveReplyTest : public ArchiveSearchTest {
 protected:
  void SetUp() override {
    ArchiveSearchTest::SetUp();
    std::filesystem::create_directories(Dir() + "WORK");
    // set() fails when the path does not fit the field, which depends on how long the temporary
    // directory's name is.
    ASSERT_TRUE(gConfig.cfg.workDir.set(Dir() + "WORK/")) << "TMPDIR is too long";
    gConfig.cfg.quoteMode = kAskAlways;
    gConfig.cfg.quoteHeader.set(" -=> Quoting @F to @T <=-@N");
    const std::string editor = Dir() + "editor.sh";
    // Stands in for the user's editor. It appends to the file named by its first argument, so a
    // reply has to show the prepared quote first and "My answer." after it.
    WriteFile(editor, "#!/bin/sh\nprintf 'My answer.\\n' >> \"$1\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    ASSERT_TRUE(gConfig.cfg.editorPath.set(editor));
    message_.board = "DEMO";
    message_.area = "1";
    message_.tag = "GENERAL";
    message_.from = "Writer 7";
    message_.subject = "Lunch";
    text_.header.from.set("Writer 7");
    text_.header.to.set("All");
    text_.header.subject.set("Lunch");
    const std::string raw = "Words before lunch.\r";
    // The text is stored as raw bytes with a zero after them, and textLength leaves that zero out.
    // For this text that is 20 bytes of buffer and a length of 19.
    text_.text.assign(raw.begin(), raw.end());
    text_.text.push_back(0);
    text_.textLength = static_cast<int32_t>(raw.size());
    text_.header.textLength = text_.textLength;
    // Decoding comes first, because the line table has to describe the decoded text.
    ASSERT_TRUE(DecodeMessageText(text_, false));
    BuildLineTable(text_);
  }
  // The board's local INF copy with its areas.
  void WriteLocalInf(const std::vector<std::pair<std::string, uint16_t>>& areas) {
    InfHeader inf;
    inf.loginName.set("Demo User");
    std::string bytes(kInfHeaderSize, '\0');
    EncodeInfHeader(inf, reinterpret_cast<uint8_t*>(bytes.data()));
    for (const auto& [number, flags] : areas) {
      InfArea a;
      a.areaNumber.set(number);
      a.echoTag.set("GENERAL");
      a.title.set("General talk");
      a.areaFlags = flags;
      std::string record(kInfAreaSize, '\0');
      EncodeInfArea(a, reinterpret_cast<uint8_t*>(record.data()));
      bytes += record;
    }
    WriteFile(Dir() + "DEMO.INF", bytes);
  }
  ArchivedMessage message_;
  MessageText text_;
};

TEST_F(ArchiveReplyTest, RWritesAQuotedReplyInTheBoardsFolder) {
  WriteLocalInf({{"1", 0x28}});
  ArchiveReplyBoards boards;
  ASSERT_TRUE(backend_.PushKeys("F10 S"));
  ReplyToArchived(boards, message_, text_);
  ASSERT_EQ(boards.opened.size(), 1u);
  const PacketSession& board = boards.opened.front();
  EXPECT_EQ(board.boardName, "DEMO");
  const std::string folder = ReplyDirectory(board);
  EXPECT_EQ(folder, Dir() + "WORK/REPLY/DEMO/");
  // The quote header's @F and @T have become "Writer 7" and "All", and the quoted line carries the
  // sender's initials. The editor's line comes last, with its line feed turned into CR LF.
  EXPECT_EQ(ReadFile(folder + "1.001"),
            " -=> Quoting Writer 7 to All <=-\r\n\r\n"
            " W7> Words before lunch.\r\n\r\n\r\nMy answer.\r\n");
  EXPECT_TRUE(platform::IsRegularFile(BoardReplyFile(board, ".UPI")));
  EXPECT_TRUE(AnyScreenShows("Subj: Re: Lunch")) << AllScreens();
  EXPECT_TRUE(AnyScreenShows("From: Demo User")) << AllScreens();
  // A second reply to the board goes to the same session.
  ASSERT_TRUE(backend_.PushKeys("F10 S"));
  ReplyToArchived(boards, message_, text_);
  EXPECT_EQ(boards.opened.size(), 1u);
  EXPECT_TRUE(platform::IsRegularFile(folder + "1.002"));
  // Each reply used up its own F10 and S, so neither of them stopped early or asked for something
  // more.
  EXPECT_EQ(backend_.PendingKeys(), 0u);
}

// The packet or board in use is the one replies to its messages go to.
TEST_F(ArchiveReplyTest, TheBoardInUseTakesTheReply) {
  WriteLocalInf({{"1", 0x28}});
  PacketSession inUse;
  inUse.boardName = "DEMO";
  inUse.infPath = Dir() + "DEMO.INF";
  ArchiveReplyBoards boards;
  // The session carries the same board name as the message, so it is used as it stands and opened
  // stays empty.
  boards.inUse = &inUse;
  ASSERT_TRUE(backend_.PushKeys("F10 S"));
  ReplyToArchived(boards, message_, text_);
  EXPECT_TRUE(boards.opened.empty());
  EXPECT_TRUE(platform::IsRegularFile(ReplyDirectory(inUse) + "1.001"));
}

// Without the board's local INF copy, or the area in it, a box says why
// and nothing is written.
TEST_F(ArchiveReplyTest, WithoutTheBoardOrItsAreaABoxSaysWhy) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, uint16_t>> areas;
    bool writeInf;
    const char* shown;
  };
  // The flags tell the last case from a board that takes replies: 0x28 is 0x08 with 0x20 added,
  // and with 0x08 alone the area counts as read only.
  const Case cases[] = {
      {"no local INF", {}, false, "No DEMO.INF here: open a packet of that board once to reply."},
      {"area gone", {{"2", 0x28}}, true, "DEMO no longer offers the area 1."},
      {"read only", {{"1", 0x08}}, true, "This is a read ONLY area."},
  };
  for (const Case& c : cases) {
    gScreens.clear();
    // Clears the INF of the case before, so that "no local INF" depends on writeInf alone.
    // Removing a file that does not exist is no error here.
    std::filesystem::remove(Dir() + "DEMO.INF");
    if (c.writeInf) WriteLocalInf(c.areas);
    ArchiveReplyBoards boards;
    ASSERT_TRUE(backend_.PushKeys("Esc"));
    ReplyToArchived(boards, message_, text_);
    while (backend_.PendingKeys()) backend_.ReadKey(0, nullptr, nullptr);
    EXPECT_TRUE(AnyScreenShows(c.shown)) << c.what << AllScreens();
    EXPECT_FALSE(std::filesystem::exists(Dir() + "WORK/REPLY/DEMO/1.001")) << c.what;
  }
}

// R in the archive's message view, for a board without a local INF copy.
TEST_F(ArchiveSearchTest, RInTheMessageViewSaysWhenTheBoardIsUnknown) {
  Fill(1);
  // One Esc more than a plain visit to the message view takes, because the box that R brings up
  // has to be closed too.
  ASSERT_TRUE(backend_.PushKeys("Text:lunch Enter Enter R Esc Esc Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("No DEMO.INF here: open a packet of that board once to reply."))
      << AllScreens();
  EXPECT_TRUE(AnyScreenShows("R Reply  Alt-S Save  Alt-P Print")) << AllScreens();
}

TEST_F(ArchiveSearchTest, WithoutAnArchiveItSaysSo) {
  // Fill was not called, so there is no archive file; the one Esc closes the box that says so.
  ASSERT_TRUE(backend_.PushKeys("Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("Nothing has been archived yet.")) << AllScreens();
}

}  // namespace
