/*
 * Tests the archive's storage from the file up: opening, migrating and replacing the database,
 * writing messages through ArchiveWriter, turning a typed query into full-text terms and filters,
 * searching, and decoding message texts and dates. Message builds a sample, Archive commits a list
 * of them as one packet, Search parses and runs a query, and One reads back a single value with
 * SQL. Two rules run through the tests. Ids follow the message dates, so the newest hit is the one
 * with the highest id, and a message met again changes its marks instead of adding a row.
 */
#include "archive/archive_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_query.h"
#include "archive/archive_text.h"
#include "packet/fti_format.h"
#include "platform/files.h"
#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

// Gives the first column of the first row as text, which is why counts are compared with strings
// such as "1". An error and an empty result both give "<failed>".
std::string One(const ArchiveDb& db, const char* sql) {
  DbStatement s(db, sql);
  if (!s.ok() || s.Step() != SQLITE_ROW) return "<failed>";
  return s.Text(0);
}
std::string One(const ArchiveDb& db, const std::string& sql) {
  return One(db, sql.c_str());
}

// date and sortDate get the same value here. As date is part of what makes a message the same one,
// two samples with different times count as different messages even if the rest is equal.
ArchivedMessage Message(const std::string& board, int number, const std::string& from,
                        const std::string& subject, const std::string& body,
                        const std::string& sortDate = "2026-05-01 12:00:00") {
  ArchivedMessage m;
  m.board = board;
  m.area = "1";
  m.tag = "GENERAL";
  m.title = "General talk";
  m.number = number;
  m.from = from;
  m.to = "All";
  m.subject = subject;
  m.date = sortDate;
  m.sortDate = sortDate;
  m.body = body;
  return m;
}

// A message that was already there is accepted as well; only kFailed stops the helper. It then
// returns before Commit, and the writer goes out of scope with nothing kept.
void Archive(const ArchiveDb& db, const std::vector<ArchivedMessage>& messages,
             const std::string& packet = "DEMO.MO1") {
  ArchiveWriter w(db);
  ASSERT_EQ(w.Begin({"DEMO", packet, "2026-05-01 00:00:00"}), DbStatus::kOk);
  for (const ArchivedMessage& m : messages) ASSERT_NE(w.Add(m), AddResult::kFailed);
  ASSERT_EQ(w.Commit(), DbStatus::kOk);
}

// Expects a query without a parse error and returns at most 100 hits, more than any test here
// stores. Queries with errors are tested on ParseArchiveQuery directly.
std::vector<ArchiveHit> Search(const ArchiveDb& db, const std::string& text) {
  std::vector<ArchiveHit> hits;
  ArchiveQuery q = ParseArchiveQuery(text);
  EXPECT_EQ(q.error, "") << text;
  EXPECT_EQ(SearchArchive(db, q, 0, 100, &hits), DbStatus::kOk) << text;
  return hits;
}

class ArchiveTest : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.path() + kArchiveFileName;
    ASSERT_EQ(OpenArchive(path_, &db_).status, DbStatus::kOk);
  }
  // Members are destroyed in reverse order, so db_ goes before the directory that holds its file.
  // Keep db_ declared after dir_.
  ScratchDir dir_;
  std::string path_;
  ArchiveDb db_;
};

TEST_F(ArchiveTest, ANewDatabaseHasTheSchemaInWalMode) {
  EXPECT_EQ(SchemaVersion(db_), kArchiveSchemaVersion);
  EXPECT_EQ(One(db_, "PRAGMA journal_mode"), "wal");
  for (const char* table : {"packets", "messages", "message_text"}) {
    // sqlite_master lists virtual tables too, so the full-text table message_text is found the
    // same way as the ordinary ones.
    DbStatement s(db_, "SELECT count(*) FROM sqlite_master WHERE name = ?1");
    s.Bind(1, std::string(table));
    ASSERT_EQ(s.Step(), SQLITE_ROW);
    EXPECT_EQ(s.Int(0), 1) << table;
  }
  EXPECT_EQ(IntegrityCheck(db_), "ok");
}

TEST(ArchiveOpen, AnEmptyFileIsMigratedFromTheStart) {
  ScratchDir dir;
  // SQLite takes a file of zero bytes for a new database with user_version 0, so it must not be
  // treated as damaged.
  std::string path = dir.Write(kArchiveFileName, "");
  ArchiveDb db;
  ArchiveOpening opening = OpenArchive(path, &db);
  ASSERT_EQ(opening.status, DbStatus::kOk);
  EXPECT_EQ(opening.movedAside, "");
  EXPECT_EQ(SchemaVersion(db), kArchiveSchemaVersion);
  // Opening again migrates nothing and keeps what is there.
  Archive(db, {Message("DEMO", 1, "Ann", "Hello", "lunch\n")});
  db.Close();
  // The same ArchiveDb can be opened again after Close. The message still being there shows that
  // the second opening did not start afresh.
  ASSERT_EQ(OpenArchive(path, &db).status, DbStatus::kOk);
  EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "1");
}

// The tables, index and triggers of the first schema.
constexpr const char* kFirstSchema =
    "CREATE TABLE packets (id INTEGER PRIMARY KEY, board TEXT NOT NULL,"
    " name TEXT NOT NULL, date TEXT NOT NULL, archived TEXT NOT NULL,"
    " UNIQUE (board, name, date));"
    "CREATE TABLE messages (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL,"
    " board TEXT NOT NULL, area TEXT NOT NULL, tag TEXT NOT NULL,"
    " title TEXT NOT NULL, number INTEGER NOT NULL, sender TEXT NOT NULL,"
    " recipient TEXT NOT NULL, subject TEXT NOT NULL, date TEXT NOT NULL,"
    " sortdate TEXT NOT NULL, attributes INTEGER NOT NULL,"
    " marks INTEGER NOT NULL, packet INTEGER REFERENCES packets (id),"
    " body TEXT NOT NULL, kludges TEXT NOT NULL,"
    " UNIQUE (board, area, number, date, sender, subject));"
    "CREATE INDEX messages_by_date ON messages (sortdate);"
    "CREATE VIRTUAL TABLE message_text USING fts5 (sender, recipient,"
    " subject, body, content = 'messages', content_rowid = 'id',"
    " tokenize = 'unicode61 remove_diacritics 2');"
    "CREATE TRIGGER messages_indexed AFTER INSERT ON messages BEGIN"
    " INSERT INTO message_text (rowid, sender, recipient, subject, body)"
    " VALUES (new.id, new.sender, new.recipient, new.subject, new.body); END;"
    "CREATE TRIGGER messages_unindexed AFTER DELETE ON messages BEGIN"
    " INSERT INTO message_text (message_text, rowid, sender, recipient,"
    " subject, body) VALUES ('delete', old.id, old.sender, old.recipient,"
    " old.subject, old.body); END;";

// An archive of the first schema (ids in the order the messages came)
// gets ids that follow the dates; its messages and index stay whole.
TEST(ArchiveOpen, AnArchiveOfTheFirstSchemaIsMigrated) {
  ScratchDir dir;
  std::string path = dir.path() + kArchiveFileName;
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ArchiveDb db;
    // The file is made with SQLite itself, because OpenArchive would bring it to the current
    // schema at once. Adopt hands the raw handle to db so that the helpers can be used on it, and
    // the block ends its life before OpenArchive gets the file.
    db.Adopt(raw);
    // The ids run 1, 2, 3, but message 2 has the earliest date and messages 1 and 3 share a
    // second. The insert trigger fills the full-text index along the way, so the migration finds
    // an index tied to the old ids.
    ASSERT_EQ(Execute(db, (std::string(kFirstSchema) +
                           "INSERT INTO messages VALUES"
                           " (1, 0, 'B', '1', 'T', 'Ti', 1, 'Ann', 'All', 'One', 'd1',"
                           "  '2026-03-05 12:00:00', 0, 0, NULL, 'lunch one', ''),"
                           " (2, 0, 'B', '1', 'T', 'Ti', 2, 'Ann', 'All', 'Two', 'd2',"
                           "  '2026-03-01 08:00:00', 0, 0, NULL, 'lunch two', ''),"
                           " (3, 0, 'B', '1', 'T', 'Ti', 3, 'Ann', 'All', 'Three', 'd3',"
                           "  '2026-03-05 12:00:00', 0, 0, NULL, 'lunch three', '');"
                           "PRAGMA user_version = 1;")
                              .c_str()),
              SQLITE_OK)
        << LastError(db);
  }
  ArchiveDb db;
  ArchiveOpening opening = OpenArchive(path, &db);
  ASSERT_EQ(opening.status, DbStatus::kOk) << opening.error;
  EXPECT_EQ(SchemaVersion(db), kArchiveSchemaVersion);
  int64_t key = ArchiveKeyOf("2026-03-05 12:00:00");
  // Message 2 takes the first id of its own second and so comes first. Messages 1 and 3 share a
  // second and keep their old order within it, as key and key + 1.
  EXPECT_EQ(One(db,
                "SELECT group_concat(id || '=' || number, ' ') FROM"
                " (SELECT * FROM messages ORDER BY id)"),
            std::to_string(ArchiveKeyOf("2026-03-01 08:00:00")) + "=2 " + std::to_string(key) +
                "=1 " + std::to_string(key + 1) + "=3");
  std::vector<int64_t> numbers;
  for (const ArchiveHit& h : Search(db, "lunch")) numbers.push_back(h.number);
  // Newest first means descending ids: key + 1 is message 3, key is message 1, and the four days
  // older message 2 comes last.
  EXPECT_EQ(numbers, (std::vector<int64_t>{3, 1, 2}));
  EXPECT_EQ(Search(db, "three").size(), 1u);
  EXPECT_EQ(IntegrityCheck(db), "ok");
  // A message added afterwards takes the next id of its second.
  Archive(db, {Message("B", 4, "Ann", "Four", "lunch four\n", "2026-03-05 12:00:00")});
  EXPECT_EQ(One(db, "SELECT id FROM messages WHERE number = 4"), std::to_string(key + 2));
}

// An archive of the second schema (ids of 2^20 a second, texts as they
// are): the texts are packed, the ids are 16 a second with the messages of
// a busier second after it in order, and the messages, their index and
// the rule for messages met again hold as before.
TEST(ArchiveOpen, AnArchiveOfTheSecondSchemaIsMigrated) {
  ScratchDir dir;
  std::string path = dir.path() + kArchiveFileName;
  // Dividing a key by kIdsPerSecond gives back its second, and the shift by 20 turns that into the
  // first id the second schema gave to this second.
  const int64_t busy = (ArchiveKeyOf("2026-03-05 12:00:00") / kIdsPerSecond) << 20;
  const int64_t next = (ArchiveKeyOf("2026-03-05 12:00:01") / kIdsPerSecond) << 20;
  const int64_t early = (ArchiveKeyOf("2026-03-01 08:00:00") / kIdsPerSecond) << 20;
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "a long lunch text, line " + std::to_string(i) + "\n";
  {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ArchiveDb db;
    db.Adopt(raw);
    // Builds the second schema from the first by taking away the date index, which ids in date
    // order make needless.
    std::string sql = std::string(kFirstSchema) + "DROP INDEX messages_by_date;";
    // The body goes into the SQL between single quotes without escaping, so a sample text must not
    // contain a quote. The date is the plain 'd' for every row; sortdate holds the real time.
    auto row = [&](int64_t id, int number, const char* sortDate, const std::string& body) {
      sql += "INSERT INTO messages VALUES (" + std::to_string(id) + ", 0, 'B', '1', 'T', 'Ti', " +
             std::to_string(number) + ", 'Ann', 'All', 'S" + std::to_string(number) + "', 'd', '" +
             sortDate + "', 0, 0, NULL, '" + body + "', '');";
    };
    row(early, 1, "2026-03-01 08:00:00", "lunch early");
    // Eighteen messages in one second, and one in the second after it.
    for (int i = 0; i < 18; ++i) row(busy + i, 10 + i, "2026-03-05 12:00:00", "lunch busy");
    row(next, 40, "2026-03-05 12:00:01", longText);
    sql += "PRAGMA user_version = 2;";
    ASSERT_EQ(Execute(db, sql.c_str()), SQLITE_OK) << LastError(db);
  }
  ArchiveDb db;
  ArchiveOpening opening = OpenArchive(path, &db);
  ASSERT_EQ(opening.status, DbStatus::kOk) << opening.error;
  EXPECT_EQ(SchemaVersion(db), kArchiveSchemaVersion);
  const int64_t key = ArchiveKeyOf("2026-03-05 12:00:00");
  // Shows ids relative to the busy second. Its 18 messages, numbers 10 to 27, take 0 to 17, so
  // number 24 is at 14. The next second would begin at 16, but 16 and 17 are taken by numbers 26
  // and 27, so number 40 lands on 18.
  EXPECT_EQ(One(db, "SELECT group_concat((id - " + std::to_string(key) +
                        ") || '=' || number, ' ') FROM (SELECT * FROM messages WHERE number >= 24"
                        " ORDER BY id)"),
            "14=24 15=25 16=26 17=27 18=40");
  EXPECT_EQ(One(db, "SELECT id FROM messages WHERE number = 1"),
            std::to_string(ArchiveKeyOf("2026-03-01 08:00:00")));
  // The 40 long, repetitive lines shrink when packed and are stored as a blob. SQL that needs the
  // words has to go through unpacked_text, as the next check does.
  EXPECT_EQ(One(db, "SELECT typeof(body) FROM messages WHERE number = 40"), "blob");
  EXPECT_EQ(One(db, "SELECT unpacked_text(body) FROM messages WHERE number = 40"), longText);
  // One early message, 18 of the busy second and the long one. The phrase search below can be met
  // by the long text alone, which shows that its words are still indexed after packing.
  EXPECT_EQ(Search(db, "lunch").size(), 20u);
  EXPECT_EQ(Search(db, "\"long lunch\"").size(), 1u);
  // A special FTS5 insert that adds no row: it makes the module check its own index and fails if
  // it finds that damaged.
  EXPECT_EQ(Execute(db, "INSERT INTO message_text (message_text) VALUES ('integrity-check')"),
            SQLITE_OK)
      << LastError(db);
  EXPECT_EQ(IntegrityCheck(db), "ok");
  // The same message again only has its marks brought up to date.
  ArchivedMessage again = Message("B", 40, "Ann", "S40", longText, "2026-03-05 12:00:01");
  // Message sets date to the sort date, but the row was stored with 'd'. Date belongs to the
  // unique key with board, area, number, sender and subject, so without this line the message
  // would be added as a new one.
  again.date = "d";
  again.attributes = msgRead;
  ArchiveWriter w(db);
  ASSERT_EQ(w.Begin({"B", "B.MO2", "2026-03-06 00:00:00"}), DbStatus::kOk);
  EXPECT_EQ(w.Add(again), AddResult::kMarksUpdated);
  ASSERT_EQ(w.Commit(), DbStatus::kOk);
  EXPECT_EQ(One(db, "SELECT marks FROM messages WHERE number = 40"), std::to_string(msgRead));
  // A message taken out leaves the index with it.
  ASSERT_EQ(Execute(db, "DELETE FROM messages WHERE number = 40"), SQLITE_OK);
  // FTS5 has to be given the same words on removal that it was given on insertion. With a packed
  // body this works only if the delete trigger passes on the unpacked text, and the index check
  // after it would show leftovers.
  EXPECT_EQ(Search(db, "\"long lunch\"").size(), 0u);
  EXPECT_EQ(Execute(db, "INSERT INTO message_text (message_text) VALUES ('integrity-check')"),
            SQLITE_OK);
}

// Ids follow the dates, 16 a second: the messages of a busier second take
// the ids after it, a later second's come after those, and a message of an
// earlier date than the last one gets an id of its own date.
TEST_F(ArchiveTest, IdsFollowTheDatesThroughBusySeconds) {
  // Made so that seconds overlap: 18 messages in one second that has 16 ids, one in the second
  // after it, one an hour later, and then one more for the busy second, which arrives after newer
  // messages.
  std::vector<ArchivedMessage> messages;
  for (int i = 0; i < 18; ++i)
    messages.push_back(Message("DEMO", i + 1, "Ann", "Busy", "lunch\n", "2026-05-01 12:00:00"));
  messages.push_back(Message("DEMO", 30, "Ann", "Next", "lunch\n", "2026-05-01 12:00:01"));
  messages.push_back(Message("DEMO", 31, "Ann", "Later", "lunch\n", "2026-05-01 13:00:00"));
  messages.push_back(Message("DEMO", 32, "Ann", "Earlier", "lunch\n", "2026-05-01 12:00:00"));
  Archive(db_, messages);
  // A second packet of the busy second goes after what it holds already.
  Archive(db_, {Message("DEMO", 33, "Bob", "Again", "lunch\n", "2026-05-01 12:00:01")}, "DEMO.MO2");
  const int64_t key = ArchiveKeyOf("2026-05-01 12:00:00");
  // Gives an id as its distance from the first id of the busy second, so the expected values are
  // small numbers.
  auto idOf = [this, key](int number) {
    return std::stoll(One(
               db_, ("SELECT id FROM messages WHERE number = " + std::to_string(number)).c_str())) -
           key;
  };
  EXPECT_EQ(idOf(1), 0);
  EXPECT_EQ(idOf(18), 17);
  // The second after the busy one would start at 16, but the busy one has run on to 17, so number
  // 30 gets 18. Number 32 of the busy second then finds 18 taken and gets 19, and number 33 gets
  // 20.
  EXPECT_EQ(idOf(30), 18);
  EXPECT_EQ(idOf(32), 19);
  EXPECT_EQ(idOf(33), 20);
  // An hour later is 3600 seconds of 16 ids, 57600 further on. That stretch is still empty, so the
  // message gets the first id of its own second.
  EXPECT_EQ(idOf(31), ArchiveKeyOf("2026-05-01 13:00:00") - key);
  std::vector<int64_t> numbers;
  for (const ArchiveHit& h : Search(db_, "lunch")) numbers.push_back(h.number);
  // The 18 busy messages, the three after them and the one of the second packet.
  ASSERT_EQ(numbers.size(), 22u);
  EXPECT_EQ(numbers[0], 31);
  EXPECT_EQ(numbers[1], 33);
  EXPECT_EQ(numbers.back(), 1);
}

TEST(ArchiveOpen, ADatabaseOfANewerProgramIsLeftAsItIs) {
  ScratchDir dir;
  std::string path = dir.path() + kArchiveFileName;
  {
    ArchiveDb db;
    ASSERT_EQ(OpenArchive(path, &db).status, DbStatus::kOk);
    // Stands for a database written by a later program. The block closes it, so the next opening
    // reads the version from the file.
    Execute(db, "PRAGMA user_version = 99");
  }
  ArchiveDb db;
  ArchiveOpening opening = OpenArchive(path, &db);
  EXPECT_EQ(opening.status, DbStatus::kOk);
  EXPECT_EQ(opening.movedAside, "");
  EXPECT_EQ(SchemaVersion(db), 99);
}

// A file that is no database, or one whose header is damaged, is moved
// aside with its journal and a new archive begins.
TEST(ArchiveOpen, DamagedFilesAreMovedAsideAndANewOneStarted) {
  struct Case {
    const char* name;
    // A plain function pointer, so the makers below capture nothing and get the path as an
    // argument.
    std::string (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"text",
       [](const std::string& path) {
         WriteFile(path, std::string(5000, 'x'));
         return path;
       }},
      {"damaged header",
       [](const std::string& path) {
         {
           ArchiveDb db;
           OpenArchive(path, &db);
           Archive(db, {Message("DEMO", 1, "Ann", "Hello", "lunch\n")});
           // In WAL mode new pages may still be in the journal beside the database. The checkpoint
           // writes them into the main file and empties the journal, so the file damaged below
           // holds the message.
           Execute(db, "PRAGMA wal_checkpoint(TRUNCATE)");
         }
         std::string bytes;
         platform::ReadWholeFile(path, &bytes);
         // The first 16 bytes of a database file are the signature by which SQLite recognises it.
         // The rest stays whole, so this is a real archive that can no longer be opened.
         for (size_t i = 0; i < 16; ++i) bytes[i] = 'Z';
         WriteFile(path, bytes);
         return path;
       }},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::string path = c.make(dir.path() + kArchiveFileName);
    std::string before;
    platform::ReadWholeFile(path, &before);
    ArchiveDb db;
    ArchiveOpening opening = OpenArchive(path, &db);
    ASSERT_EQ(opening.status, DbStatus::kOk) << c.name << ": " << opening.error;
    ASSERT_NE(opening.movedAside, "") << c.name;
    EXPECT_EQ(opening.movedAside.rfind(path + ".damaged-", 0), 0u) << c.name;
    std::string aside;
    ASSERT_TRUE(platform::ReadWholeFile(opening.movedAside, &aside)) << c.name;
    // The damaged file has to be kept byte for byte under its new name, so that something may
    // still be got out of it by other means.
    EXPECT_EQ(aside, before) << c.name;
    EXPECT_EQ(SchemaVersion(db), kArchiveSchemaVersion) << c.name;
    EXPECT_EQ(One(db, "SELECT count(*) FROM messages"), "0") << c.name;
  }
}

TEST_F(ArchiveTest, AMessageArchivedAgainIsKeptOnceWithItsMarksUpdated) {
  ArchivedMessage m = Message("DEMO", 7, "Ann", "Lunch", "lunch on friday\n");
  Archive(db_, {m});
  struct Case {
    const char* change;
    void (*apply)(ArchivedMessage&);
    AddResult expected;
  };
  // The first three cases leave board, area, number, date, sender and subject alone, so they meet
  // the stored message. The other six change one of these fields each and so add a message. A
  // changed text by itself does not make a new message.
  const Case cases[] = {
      {"nothing", [](ArchivedMessage&) {}, AddResult::kMarksUpdated},
      {"text", [](ArchivedMessage& x) { x.body = "other words\n"; }, AddResult::kMarksUpdated},
      {"marks", [](ArchivedMessage& x) { x.attributes = msgRead | msgReplied; },
       AddResult::kMarksUpdated},
      {"board", [](ArchivedMessage& x) { x.board = "OTHER"; }, AddResult::kAdded},
      {"area", [](ArchivedMessage& x) { x.area = "2"; }, AddResult::kAdded},
      {"number", [](ArchivedMessage& x) { x.number = 8; }, AddResult::kAdded},
      {"date", [](ArchivedMessage& x) { x.date = "02 May 26  10:00:00"; }, AddResult::kAdded},
      {"from", [](ArchivedMessage& x) { x.from = "Bob"; }, AddResult::kAdded},
      {"subject", [](ArchivedMessage& x) { x.subject = "Dinner"; }, AddResult::kAdded},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that a case differs from the stored message in its own field
    // alone.
    ArchivedMessage again = m;
    c.apply(again);
    ArchiveWriter w(db_);
    ASSERT_EQ(w.Begin({"DEMO", "DEMO.TU1", "2026-05-02 00:00:00"}), DbStatus::kOk);
    EXPECT_EQ(w.Add(again), c.expected) << c.change;
    ASSERT_EQ(w.Commit(), DbStatus::kOk);
  }
  // The message stored at the start and the six cases that add one.
  EXPECT_EQ(One(db_, "SELECT count(*) FROM messages"), "7");
  // Picks out the original among the seven. Each condition shuts out one of the added messages,
  // and date = sortdate shuts out the one whose date alone was changed. Its marks come from the
  // "marks" case, the last one to meet it.
  EXPECT_EQ(One(db_,
                "SELECT marks FROM messages WHERE number = 7 AND board = 'DEMO'"
                " AND sender = 'Ann' AND subject = 'Lunch' AND area = '1'"
                " AND date = sortdate"),
            std::to_string(msgRead | msgReplied));
  // The full-text index holds each message once, with the text it came with.
  EXPECT_EQ(Search(db_, "lunch").size(), 7u);
  // The text of the "text" case was not taken over, so its word "other" is not indexed. The board
  // named OTHER does not count, as the board is not a column of the index.
  EXPECT_EQ(Search(db_, "other").size(), 0u);
}

TEST_F(ArchiveTest, AWriterThatDoesNotCommitKeepsNothing) {
  {
    // The writer goes out of scope without Commit, which has to undo the packet row, the message
    // and its entry in the full-text index together.
    ArchiveWriter w(db_);
    ASSERT_EQ(w.Begin({"DEMO", "DEMO.MO1", "2026-05-01 00:00:00"}), DbStatus::kOk);
    ASSERT_EQ(w.Add(Message("DEMO", 1, "Ann", "Hello", "lunch\n")), AddResult::kAdded);
  }
  EXPECT_EQ(One(db_, "SELECT count(*) FROM messages"), "0");
  EXPECT_EQ(One(db_, "SELECT count(*) FROM packets"), "0");
  EXPECT_EQ(Search(db_, "lunch").size(), 0u);
}

TEST_F(ArchiveTest, ASecondWriterIsToldTheArchiveIsBusy) {
  ArchiveWriter first(db_);
  ASSERT_EQ(first.Begin({"DEMO", "DEMO.MO1", "2026-05-01 00:00:00"}), DbStatus::kOk);
  ArchiveDb other;
  ASSERT_EQ(OpenArchive(path_, &other).status, DbStatus::kOk);
  // Shortens the wait for the lock to 50 milliseconds. The first writer holds it until this same
  // thread commits, so a longer wait could not succeed and would only slow the test.
  sqlite3_busy_timeout(other.handle(), 50);
  ArchiveWriter second(other);
  EXPECT_EQ(second.Begin({"DEMO", "DEMO.TU1", "2026-05-02 00:00:00"}), DbStatus::kBusy);
  // Commit after a refused Begin reports the same status, so a caller that looks at the end result
  // alone still learns of the failure. The first writer is not disturbed by it.
  EXPECT_EQ(second.Commit(), DbStatus::kBusy);
  EXPECT_EQ(first.Commit(), DbStatus::kOk);
}

// The query language as the full-text expression and the filters it
// becomes.
TEST(ArchiveQueryParse, QueriesBecomeQuotedTermsAndFilters) {
  // The defaults let a case name just the leading fields it needs; a field left out is expected to
  // be empty.
  struct Case {
    const char* text;
    const char* match;
    const char* board = "";
    const char* area = "";
    const char* after = "";
    const char* before = "";
    const char* error = "";
  };
  // A word becomes a quoted term and the terms are joined with AND, so FTS5 operators such as NOT
  // and OR are taken as words. A star for a prefix search goes outside the quotes, as in "lun"*.
  // from: and subj: turn into the columns sender and subject, while board:, area:, after: and
  // before: become filters and leave match empty when they stand alone.
  const Case cases[] = {
      {"lunch", "\"lunch\""},
      {"lunch friday", "\"lunch\" AND \"friday\""},
      {"  \"lunch on friday\"  ", "\"lunch on friday\""},
      {"lun*", "\"lun\"*"},
      {"\"lunch on\"*", "\"lunch on\"*"},
      {"from:\"John Q\" lunch", "sender : \"John Q\" AND \"lunch\""},
      {"FROM:ann to:bob subj:meet*",
       "sender : \"ann\" AND recipient : \"bob\" AND subject : \"meet\"*"},
      {"subject:x", "subject : \"x\""},
      {"board:DEMO area:12", "", "DEMO", "12"},
      {"area:GENERAL lunch", "\"lunch\"", "", "GENERAL"},
      {"after:2026-03-01 before:2026-04-01", "", "", "", "2026-03-01", "2026-04-01"},
      {"after:March", "", "", "", "", "", "after: takes a day as YYYY-MM-DD."},
      {"before:2026-13-01", "", "", "", "", "", "before: takes a day as YYYY-MM-DD."},
      // What the full-text syntax would take as its own stays words.
      {"\"lunch", "\"lunch\""},
      {"lunch\"", "\"lunch \""},
      {"a\"b", "\"a b\""},
      {"NOT lunch OR x", "\"NOT\" AND \"lunch\" AND \"OR\" AND \"x\""},
      {"sender:ann", "\"sender:ann\""},
      {"(lunch) -x ^y", "\"(lunch)\" AND \"-x\" AND \"^y\""},
      {"* \" ** - ''", ""},
      {"from: lunch", "\"lunch\""},
      {"'); DROP TABLE messages; --", "\"DROP\" AND \"TABLE\" AND \"messages;\""},
      {"café", "\"café\""},
      {"lun\x01"
       "ch \"a\tb\"",
       "\"lun\" AND \"ch\" AND \"a b\""},
  };
  for (const Case& c : cases) {
    // Among the odd inputs, lunch" becomes "lunch ", as a quote inside a word turns into a space.
    // Terms without a letter or digit, such as '); and --, are dropped, and so is a bare from:. A
    // day that cannot be read leaves its filter empty and sets error instead.
    ArchiveQuery q = ParseArchiveQuery(c.text);
    EXPECT_EQ(q.match, c.match) << c.text;
    EXPECT_EQ(q.board, c.board) << c.text;
    EXPECT_EQ(q.area, c.area) << c.text;
    EXPECT_EQ(q.after, c.after) << c.text;
    EXPECT_EQ(q.before, c.before) << c.text;
    EXPECT_EQ(q.error, c.error) << c.text;
  }
}

TEST_F(ArchiveTest, SearchFindsTheHitsNewestFirstWithTheWordsMarked) {
  Archive(db_, {
                   Message("DEMO", 1, "John Q Public", "Lunch", "Shall we have lunch today?\n",
                           "2026-03-02 12:00:00"),
                   Message("DEMO", 2, "Ann Other", "Re: Lunch", "Lunch is fine.\n",
                           "2026-03-05 09:00:00"),
                   Message("DEMO", 3, "John Q Public", "Dinner", "No lunches here.\n",
                           "2026-02-01 18:00:00"),
               });
  // Differs from the other three in board, area and tag, and its subject is Launch, so a query can
  // single it out or leave it out.
  ArchivedMessage other = Message("SECOND", 9, "John Q Public", "Launch", "lunch at the launch\n",
                                  "2026-04-01 10:00:00");
  other.area = "5";
  other.tag = "ROCKETS";
  Archive(db_, {other}, "SECOND.TH1");

  struct Case {
    const char* query;
    std::vector<int64_t> numbers;  // newest first
  };
  // Number 3 has "lunches", which lunch does not match but lunch* does. area: accepts the area's
  // number as well as its tag, in either case. after: includes the day given, so number 2 of 5
  // March is found by after:2026-03-05, while before: leaves that day out and finds number 1
  // alone. In the same way before:2026-04-01 excludes number 9, sent on that day.
  const Case cases[] = {
      {"lunch", {9, 2, 1}},
      {"LUNCH", {9, 2, 1}},
      {"lunch*", {9, 2, 1, 3}},
      {"\"have lunch\"", {1}},
      {"from:\"John Q\" lunch", {9, 1}},
      {"from:ann", {2}},
      {"subj:lunch", {2, 1}},
      {"board:demo lunch", {2, 1}},
      {"area:rockets", {9}},
      {"area:5", {9}},
      {"after:2026-03-05", {9, 2}},
      {"before:2026-03-05 lunch", {1}},
      {"after:2026-03-01 before:2026-04-01", {2, 1}},
      {"\"lunch", {9, 2, 1}},
      {"nothing", {}},
      {"'); DROP TABLE messages; --", {}},
  };
  for (const Case& c : cases) {
    std::vector<int64_t> numbers;
    for (const ArchiveHit& h : Search(db_, c.query)) numbers.push_back(h.number);
    EXPECT_EQ(numbers, c.numbers) << c.query;
  }
  std::vector<ArchiveHit> hits = Search(db_, "have lunch");
  ASSERT_EQ(hits.size(), 1u);
  // The bytes 2 and 3 stand before and after a word that was found, and the line end of the body
  // shows as a space, so a snippet fits on one row.
  EXPECT_EQ(hits[0].snippet, std::string("Shall we \x02have\x03 \x02lunch\x03 today? "));
  EXPECT_EQ(hits[0].board, "DEMO");
  EXPECT_EQ(hits[0].sortDate, "2026-03-02 12:00:00");
  // The query with DROP TABLE was run above as well; the table and its four messages are still
  // there.
  EXPECT_EQ(One(db_, "SELECT count(*) FROM messages"), "4");

  ArchiveEntry entry;
  ASSERT_EQ(ReadArchiveEntry(db_, hits[0].id, &entry), DbStatus::kOk);
  EXPECT_EQ(entry.message.subject, "Lunch");
  EXPECT_EQ(entry.message.body, "Shall we have lunch today?\n");
  EXPECT_EQ(entry.packet, "DEMO.MO1");
}

TEST_F(ArchiveTest, SearchPagesThroughEveryHit) {
  std::vector<ArchivedMessage> messages;
  for (int i = 1; i <= 25; ++i) {
    char date[32];
    std::snprintf(date, sizeof date, "2026-01-%02d 00:00:00", i);
    messages.push_back(Message("DEMO", i, "Ann", "Note", "lunch\n", date));
  }
  Archive(db_, messages);
  ArchiveQuery q = ParseArchiveQuery("lunch");
  std::vector<int64_t> seen;
  // An empty page is what ends the loop. With 25 hits the offsets 0, 10 and 20 give 10, 10 and 5,
  // and offset 30, past the end, has to give an empty page and kOk, not an error.
  for (int64_t offset = 0;; offset += 10) {
    std::vector<ArchiveHit> page;
    ASSERT_EQ(SearchArchive(db_, q, offset, 10, &page), DbStatus::kOk);
    if (page.empty()) break;
    for (const ArchiveHit& h : page) seen.push_back(h.number);
  }
  ASSERT_EQ(seen.size(), 25u);
  // Counting down from 25 without a gap shows that no hit is repeated or lost where one page meets
  // the next.
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 25 - static_cast<int64_t>(i));
}

TEST(ArchiveText, TextsAreDecodedWithTheirKludgesApart) {
  struct Case {
    std::string bytes;
    std::string body;
    std::string kludges;
  };
  const Case cases[] = {
      {"Hello\rWorld\r", "Hello\nWorld\n", ""},
      {"Hello\r\nWorld", "Hello\nWorld\n", ""},
      {"soft\x8D\nwrap\xFF\r", "softwrap\n", ""},
      {"\x01MSGID: 1:2/3 abc\rHi\rSEEN-BY: 1/2\r\x01PATH: 1/2\r", "Hi\n",
       "MSGID: 1:2/3 abc\nSEEN-BY: 1/2\nPATH: 1/2\n"},
      {"caf\x82 \xE1\r", "café ß\n", ""},
      {"\x01"
       "CHRS: LATIN-1 2\rcaf\xE9\r",
       "café\n", "CHRS: LATIN-1 2\n"},
      {"Hello\nWorld\n", "Hello\nWorld\n", ""},
      // Every ^A that begins a kludge line goes; one inside a line stays.
      {"\x01\x01X: y\rA\x01"
       "B\r",
       "A\x01"
       "B\n",
       "X: y\n"},
      {"a\tb\r", "a       b\n", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    ArchiveText t = DecodeArchiveText(c.bytes);
    EXPECT_EQ(t.body, c.body) << c.bytes;
    EXPECT_EQ(t.kludges, c.kludges) << c.bytes;
  }
}

TEST(ArchiveText, HeaderDatesBecomeSortable) {
  struct Case {
    const char* date;
    const char* sortable;
  };
  // The years 80 and 91 fall in the 1900s and 27 in the 2000s. A weekday in front is skipped, the
  // month's case does not matter, and missing seconds or a missing time become zeros. Day 32 and
  // hour 25 make the whole date unusable, so the fallback is returned rather than a date partly
  // read.
  const Case cases[] = {
      {"20 Sep 91  12:00:00", "1991-09-20 12:00:00"},
      {"01 Jan 27  08:05:09", "2027-01-01 08:05:09"},
      {"Fri 20 Sep 1991 12:00", "1991-09-20 12:00:00"},
      {"5 may 80", "1980-05-05 00:00:00"},
      {"", "fallback"},
      {"garbage", "fallback"},
      {"32 Jan 91", "fallback"},
      {"20 Sep 91 25:00", "fallback"},
  };
  for (const Case& c : cases) EXPECT_EQ(SortableDate(c.date, "fallback"), c.sortable) << c.date;
}

}  // namespace
