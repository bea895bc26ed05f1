/*
 * Follows messages from a packet into the archive. The fixture opens a small packet and leaves it
 * through ClosePacket with ArchiveLeavingPacket, after which the tests look at the archive in the
 * home directory. The disk-full test calls ArchiveUnpackedPacket directly, as it has to limit the
 * database connection first. Keys for a box are queued before the call that shows the box, since
 * that call reads them itself.
 */
#include "archive/archive_packet.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "archive/archive_query.h"
#include "archive/archive_run.h"
#include "kit/reply_builder.h"
#include "packet/fti_format.h"
#include "packet/packet_home.h"

namespace {

// A failed statement or an empty result gives "<failed>", which no expected value equals, so a
// broken query fails the comparison instead of crashing the test.
std::string One(const ArchiveDb& db, const char* sql) {
  DbStatement s(db, sql);
  if (!s.ok() || s.Step() != SQLITE_ROW) return "<failed>";
  return s.Text(0);
}

// In a raw string the \x01 before MSGID stays four characters, so turning it into the control byte
// is left to the packet builder. Only message 2 has an attribute and a kludge line, so a mix-up
// between messages would show.
constexpr const char* kLunchPacket = R"(board TEST
user "Demo User"
area 1 ONE "Area one"
msg from="John Q Public" to="All" subj="Lunch" date="02 Mar 26  12:00:00" num=1
Shall we have lunch?
.
msg from="Ann" to="John Q Public" subj="Re: Lunch" date="03 Mar 26  09:30:00" num=2 attr=0x0001
\x01MSGID: 1:2/3 4567
Lunch is fine.
.
area 2 TWO "Area two"
msg from="Bob" to="All" subj="Other" date="04 Mar 26  10:00:00" num=7
Nothing here.
.
)";

class ArchiveOnLeaveTest : public PacketHome {
 protected:
  void SetUp() override {
    PacketHome::SetUp();
    packet_ = DefaultPacketName("TEST");
    BuildPacketFile(kLunchPacket, packet_);
  }
  // whileOpen runs between unpacking and archiving, so what it writes to the work files is what
  // the archive gets to see.
  bool OpenAndLeave(void (*whileOpen)() = nullptr) {
    if (!OpenMailPacket(testPacket)) return false;
    if (whileOpen) whileOpen();
    return ClosePacket(testPacket, ArchiveLeavingPacket) == 1;
  }
  std::vector<ArchiveHit> Hits(const ArchiveDb& db, const std::string& query) {
    std::vector<ArchiveHit> hits;
    EXPECT_EQ(SearchArchive(db, ParseArchiveQuery(query), 0, 50, &hits), DbStatus::kOk);
    return hits;
  }
  std::string packet_;
};

TEST_F(ArchiveOnLeaveTest, LeavingAPacketArchivesEveryMessageOnce) {
  ASSERT_TRUE(OpenAndLeave()) << Screens();
  EXPECT_TRUE(FilesIn(work_).empty());
  ArchiveDb db;
  ASSERT_EQ(OpenArchive(home_ + kArchiveFileName, &db).status, DbStatus::kOk);
  EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "3");
  // The header date "02 Mar 26  12:00:00" has to arrive as "2026-03-02 12:00:00", and attr=0x0001
  // as 1. Ordering by id also checks that the ids follow the dates.
  EXPECT_EQ(One(db,
                "SELECT group_concat(board || '/' || area || '/' || tag || '/' || title"
                " || '/' || number || '/' || sortdate || '/' || attributes, ';')"
                " FROM (SELECT * FROM messages ORDER BY id)"),
            "TEST/1/ONE/Area one/1/2026-03-02 12:00:00/0;"
            "TEST/1/ONE/Area one/2/2026-03-03 09:30:00/1;"
            "TEST/2/TWO/Area two/7/2026-03-04 10:00:00/0");
  EXPECT_EQ(One(db, "SELECT body || '|' || kludges FROM messages WHERE number = 2"),
            "Lunch is fine.\n|MSGID: 1:2/3 4567\n");
  EXPECT_EQ(One(db, "SELECT name FROM packets"), packet_);
  // Message 2 has lunch in it too, but John Q Public is its recipient and not its sender, so the
  // from: filter leaves message 1 alone.
  std::vector<ArchiveHit> hits = Hits(db, "from:\"John Q\" lunch");
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].number, 1);

  // Left again with a message marked read: still three, the mark kept.
  db.Close();
  // The lambda captures nothing, as it must to become a plain function pointer. A failed ASSERT
  // inside it leaves the lambda and not the test.
  ASSERT_TRUE(OpenAndLeave([] {
    std::FILE* fti = std::fopen(WorkFilePath(testPacket, ".FTI").c_str(), "r+b");
    ASSERT_NE(fti, nullptr);
    // The attribute word is written low byte first. The offset counts from the start of the file,
    // so it is the first record, message number 1, that gets marked.
    uint8_t word[2] = {static_cast<uint8_t>(msgRead & 0xFF), static_cast<uint8_t>(msgRead >> 8)};
    std::fseek(fti, kFtiAttributesOffset, SEEK_SET);
    std::fwrite(word, 1, 2, fti);
    std::fclose(fti);
  })) << Screens();
  ASSERT_EQ(OpenArchive(home_ + kArchiveFileName, &db).status, DbStatus::kOk);
  EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "3");
  EXPECT_EQ(One(db, "SELECT marks FROM messages WHERE number = 1"), std::to_string(msgRead));
  EXPECT_EQ(IntegrityCheck(db), "ok");
  EXPECT_FALSE(backend_.Showed("[ Error ]")) << Screens();
}

TEST_F(ArchiveOnLeaveTest, TheSettingOffArchivesNothing) {
  gConfig.settings.archiveMessages = false;
  ASSERT_TRUE(OpenAndLeave()) << Screens();
  EXPECT_FALSE(platform::EntryExists(home_ + kArchiveFileName));
  EXPECT_TRUE(FilesIn(work_).empty());
}

TEST_F(ArchiveOnLeaveTest, ADamagedArchiveIsMovedAsideOnceAndTheMessagesGoIntoANewOne) {
  WriteFile(home_ + kArchiveFileName, std::string(3000, '#'));
  // Answers the box that tells of the moved file; without a queued key the box would have nothing
  // to read.
  backend_.PushKey(key::Enter);
  ASSERT_TRUE(OpenAndLeave()) << Screens();
  EXPECT_TRUE(backend_.Showed("Damaged archive moved to KESTREL.DB.damaged-")) << Screens();
  ArchiveDb db;
  ArchiveOpening opening = OpenArchive(home_ + kArchiveFileName, &db);
  ASSERT_EQ(opening.status, DbStatus::kOk);
  // The file opened here is the new archive, so a second opening has nothing to move aside.
  EXPECT_EQ(opening.movedAside, "");
  EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "3");
  int aside = 0;
  // rfind from position 0 tests for a prefix, and the comparison adds 1 for a name that has it.
  // More than 1 would mean the new archive was moved aside as well.
  for (const std::string& name : FilesIn(home_)) aside += name.rfind("KESTREL.DB.damaged-", 0) == 0;
  EXPECT_EQ(aside, 1);
}

// The archive's file cannot grow: the packet's transaction is rolled back
// and nothing of it is kept.
TEST(ArchivePacket, AFullDiskLosesOnlyThatPacketsTransaction) {
  ScratchDir dir;
  PacketDescription d;
  std::string error;
  ASSERT_TRUE(
      ParsePacketDescription("board BULK\narea 1 BIG \"Big\"\nbulk count=400\n", &d, &error))
      << error;
  std::vector<std::string> files;
  ASSERT_TRUE(WritePacketFiles(d, dir.path(), &files, &error)) << error;
  ArchiveDb db;
  ASSERT_EQ(OpenArchive(dir.path() + kArchiveFileName, &db).status, DbStatus::kOk);
  int64_t pages = std::stoll(One(db, "PRAGMA page_count"));
  // Leaves room for four more pages, too few for 400 messages, so the write fails partway. SQLite
  // keeps this limit per connection, so the archiving has to run on this same db.
  Execute(db, ("PRAGMA max_page_count = " + std::to_string(pages + 4)).c_str());
  PacketArchiving done = ArchiveUnpackedPacket(db, dir.path(), "BULK", "BULK.MO1", "", nullptr);
  EXPECT_EQ(done.status, DbStatus::kFull);
  EXPECT_EQ(ArchiveFailureText(done.status, ""),
            "The disk is full: the messages were not archived.");
  EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "0");
  EXPECT_EQ(One(db, "SELECT count(*) FROM packets"), "0");
  EXPECT_EQ(IntegrityCheck(db), "ok");

  // With room again the packet goes in whole.
  Execute(db, "PRAGMA max_page_count = 1000000");
  // The same packet under the same name is accepted, because the rollback left neither messages
  // nor a packets row behind. All 400 therefore count as added.
  done = ArchiveUnpackedPacket(db, dir.path(), "BULK", "BULK.MO1", "", nullptr);
  EXPECT_EQ(done.status, DbStatus::kOk);
  EXPECT_EQ(done.added, 400);
  EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "400");
}

TEST_F(ArchiveOnLeaveTest, RepliesAndNetmailsGoInWhenTheyArePacked) {
  ASSERT_TRUE(OpenMailPacket(testPacket));
  ASSERT_TRUE(MakeReplyDirectory(testPacket));
  ReplyPacketDescription d;
  d.board = "TEST";
  BuiltReply r;
  r.record.from.set("Demo User");
  r.record.to.set("John Q Public");
  r.record.subject.set("Re: Lunch");
  r.record.written = 1772000000;
  r.record.fileName.set("1.001");
  r.record.echoTag.set("ONE");
  // Reply texts end their lines with CR LF; the archive is expected to hold the same text with a
  // bare line feed.
  r.text = "Count me in for lunch.\r\n";
  d.replies.push_back(r);
  BuiltNetmail n;
  n.record.fromUserName.set("Demo User");
  n.record.toUserName.set("Sam Sysop");
  n.record.subject.set("Private lunch");
  n.record.written = 1772000100;
  n.record.fileName.set("NET.001");
  n.text = "A netmail about lunch.\r\n";
  d.netmails.push_back(n);
  std::vector<std::string> files;
  std::string error;
  ASSERT_TRUE(WriteReplyFiles(d, ReplyDirectory(testPacket), &files, &error)) << error;
  backend_.PushKey(key::Enter);  // the read marks question
  ASSERT_EQ(ClosePacket(testPacket, ArchiveLeavingPacket), 1) << Screens();

  ArchiveDb db;
  ASSERT_EQ(OpenArchive(home_ + kArchiveFileName, &db).status, DbStatus::kOk);
  // The three messages of the packet plus one reply (kind 1) and one netmail (kind 2).
  EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "5");
  EXPECT_EQ(One(db,
                "SELECT kind || '/' || area || '/' || tag || '/' || body FROM messages"
                " WHERE sender = 'Demo User' AND kind = 1"),
            "1/1/ONE/Count me in for lunch.\n");
  EXPECT_EQ(One(db, "SELECT kind || '/' || body FROM messages WHERE kind = 2"),
            "2/A netmail about lunch.\n");
  // Messages 1 and 2, the reply and the netmail. Bob's message in area 2 has no lunch in it.
  EXPECT_EQ(Hits(db, "lunch").size(), 4u);
}

}  // namespace
