#include "archive/archive_store.h"

#include <sqlite3.h>

#include <ctime>

#include "archive/archive_text.h"
#include "packet/fti_format.h"

namespace {

constexpr const char* kInsertMessage =
    "INSERT OR IGNORE INTO messages (kind, board, area, tag, title, number, sender, recipient,"
    " subject, date, sortdate, attributes, marks, packet, body, kludges, id)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";
// The last id taken in a second of dates.
constexpr const char* kLastId = "SELECT max(id) FROM messages WHERE id BETWEEN ?1 AND ?2";
constexpr const char* kUpdateMarks =
    "UPDATE messages SET marks = ?1, attributes = ?2"
    " WHERE board = ?3 AND area = ?4 AND number = ?5 AND date = ?6 AND sender = ?7"
    " AND subject = ?8";

}  // namespace

uint16_t MarksOf(uint16_t attributes) {
  return attributes & (msgRead | msgReplied);
}

ArchiveWriter::ArchiveWriter(const ArchiveDb& db)
    : db_(db), insert_(db, kInsertMessage), update_(db, kUpdateMarks), lastId_(db, kLastId) {}

ArchiveWriter::~ArchiveWriter() {
  if (open_) Execute(db_, "ROLLBACK");
}

void ArchiveWriter::Fail(int code) {
  if (status_ == DbStatus::kOk) {
    status_ = StatusOfCode(code);
    if (status_ == DbStatus::kOk) status_ = DbStatus::kFailed;
  }
}

DbStatus ArchiveWriter::Begin(const ArchivedPacket& packet) {
  for (const DbStatement* s : {&insert_, &update_, &lastId_}) {
    if (!s->ok()) {
      Fail(s->prepareCode());
      return status_;
    }
  }
  // IMMEDIATE takes the write lock now, so that a second program waits here
  // (or is told the archive is busy) instead of failing half-way.
  int rc = Execute(db_, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    Fail(rc);
    return status_;
  }
  open_ = true;
  DbStatement find(db_, "SELECT id FROM packets WHERE board = ?1 AND name = ?2 AND date = ?3");
  find.Bind(1, packet.board);
  find.Bind(2, packet.name);
  find.Bind(3, packet.date);
  rc = find.Step();
  if (rc == SQLITE_ROW) {
    packetId_ = find.Int(0);
    return status_;
  }
  if (rc != SQLITE_DONE) {
    Fail(rc);
    return status_;
  }
  DbStatement add(db_, "INSERT INTO packets (board, name, date, archived) VALUES (?1, ?2, ?3, ?4)");
  add.Bind(1, packet.board);
  add.Bind(2, packet.name);
  add.Bind(3, packet.date);
  add.Bind(4, SortableDateOf(static_cast<int64_t>(std::time(nullptr))));
  rc = add.Step();
  if (rc != SQLITE_DONE) {
    Fail(rc);
    return status_;
  }
  packetId_ = sqlite3_last_insert_rowid(db_.handle());
  return status_;
}

AddResult ArchiveWriter::Add(const ArchivedMessage& m) {
  if (!open_ || status_ != DbStatus::kOk) return AddResult::kFailed;
  int64_t key = ArchiveKeyOf(m.sortDate);
  lastId_.Bind(1, key);
  lastId_.Bind(2, key + kIdsPerSecond - 1);
  int rc = lastId_.Step();
  if (rc != SQLITE_ROW) {
    lastId_.Reset();
    Fail(rc);
    return AddResult::kFailed;
  }
  int64_t id = lastId_.IsNull(0) ? key : lastId_.Int(0) + 1;
  lastId_.Reset();
  insert_.Bind(1, static_cast<int64_t>(m.kind));
  insert_.Bind(2, m.board);
  insert_.Bind(3, m.area);
  insert_.Bind(4, m.tag);
  insert_.Bind(5, m.title);
  insert_.Bind(6, m.number);
  insert_.Bind(7, m.from);
  insert_.Bind(8, m.to);
  insert_.Bind(9, m.subject);
  insert_.Bind(10, m.date);
  insert_.Bind(11, m.sortDate);
  insert_.Bind(12, static_cast<int64_t>(m.attributes));
  insert_.Bind(13, static_cast<int64_t>(MarksOf(m.attributes)));
  insert_.Bind(14, packetId_);
  insert_.Bind(15, m.body);
  insert_.Bind(16, m.kludges);
  insert_.Bind(17, id);
  rc = insert_.Step();
  insert_.Reset();
  if (rc != SQLITE_DONE) {
    Fail(rc);
    return AddResult::kFailed;
  }
  if (sqlite3_changes(db_.handle()) > 0) {
    ++added_;
    return AddResult::kAdded;
  }
  update_.Bind(1, static_cast<int64_t>(MarksOf(m.attributes)));
  update_.Bind(2, static_cast<int64_t>(m.attributes));
  update_.Bind(3, m.board);
  update_.Bind(4, m.area);
  update_.Bind(5, m.number);
  update_.Bind(6, m.date);
  update_.Bind(7, m.from);
  update_.Bind(8, m.subject);
  rc = update_.Step();
  update_.Reset();
  if (rc != SQLITE_DONE) {
    Fail(rc);
    return AddResult::kFailed;
  }
  ++updated_;
  return AddResult::kMarksUpdated;
}

DbStatus ArchiveWriter::Commit() {
  if (!open_) return status_ == DbStatus::kOk ? DbStatus::kFailed : status_;
  if (status_ != DbStatus::kOk) {
    Execute(db_, "ROLLBACK");
    open_ = false;
    return status_;
  }
  int rc = Execute(db_, "COMMIT");
  if (rc != SQLITE_OK) {
    Fail(rc);
    Execute(db_, "ROLLBACK");
  }
  open_ = false;
  return status_;
}
