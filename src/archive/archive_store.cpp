#include "archive/archive_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>

#include "archive/archive_pack.h"
#include "archive/archive_text.h"
#include "packet/fti_format.h"

namespace {

constexpr const char* kInsertMessage =
    "INSERT INTO messages (kind, board, area, tag, title, number, sender, recipient,"
    " subject, date, sortdate, attributes, marks, packet, body, kludges, id, fingerprint)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18)";
constexpr const char* kIndexMessage =
    "INSERT INTO message_text (rowid, sender, recipient, subject, body)"
    " VALUES (?1, ?2, ?3, ?4, ?5)";
// The message archived already that has the same fields.
constexpr const char* kFindMessage =
    "SELECT id FROM messages WHERE fingerprint = ?1 AND board = ?2 AND area = ?3"
    " AND number = ?4 AND date = ?5 AND sender = ?6 AND subject = ?7";
// The last id taken from one up to (not including) another.
constexpr const char* kLastId = "SELECT max(id) FROM messages WHERE id >= ?1 AND id < ?2";
constexpr const char* kUpdateMarks =
    "UPDATE messages SET marks = ?1, attributes = ?2 WHERE id = ?3";

// The end of the ids of the second an id is in.
int64_t SecondEnd(int64_t id) {
  return (id / kIdsPerSecond + 1) * kIdsPerSecond;
}

}  // namespace

uint16_t MarksOf(uint16_t attributes) {
  return attributes & (msgRead | msgReplied);
}

ArchiveWriter::ArchiveWriter(const ArchiveDb& db)
    : db_(db),
      insert_(db, kInsertMessage),
      index_(db, kIndexMessage),
      find_(db, kFindMessage),
      update_(db, kUpdateMarks),
      lastId_(db, kLastId) {}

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
  for (const DbStatement* s : {&insert_, &index_, &find_, &update_, &lastId_}) {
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

bool ArchiveWriter::Run(DbStatement& s) {
  const int rc = s.Step();
  s.Reset();
  if (rc == SQLITE_DONE) return true;
  Fail(rc);
  return false;
}

bool ArchiveWriter::NextId(int64_t key, int64_t* id) {
  // After the ids given before, as long as the dates grow: a message of a
  // busier second takes the ids after its own. An earlier date (a reply
  // after the packet's messages) is looked up afresh.
  int64_t at = std::max(key, nextId_);
  if (key < lastKey_) {
    at = key;
    freeUntil_ = key;
  }
  lastKey_ = key;
  while (at >= freeUntil_) {
    // The ids from `at` to the end of its second are free after the last
    // one taken there, if any.
    const int64_t end = SecondEnd(at);
    lastId_.Bind(1, at);
    lastId_.Bind(2, end);
    int rc = lastId_.Step();
    if (rc != SQLITE_ROW) {
      lastId_.Reset();
      Fail(rc);
      return false;
    }
    if (!lastId_.IsNull(0)) at = lastId_.Int(0) + 1;
    lastId_.Reset();
    freeUntil_ = at < end ? end : at;
  }
  *id = at;
  return true;
}

bool ArchiveWriter::FindArchived(const ArchivedMessage& m, int64_t fingerprint, int64_t* id) {
  *id = -1;
  find_.Bind(1, fingerprint);
  find_.Bind(2, m.board);
  find_.Bind(3, m.area);
  find_.Bind(4, m.number);
  find_.Bind(5, m.date);
  find_.Bind(6, m.from);
  find_.Bind(7, m.subject);
  int rc = find_.Step();
  if (rc == SQLITE_ROW) *id = find_.Int(0);
  find_.Reset();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Fail(rc);
    return false;
  }
  return true;
}

AddResult ArchiveWriter::Add(const ArchivedMessage& m) {
  if (!open_ || status_ != DbStatus::kOk) return AddResult::kFailed;
  const int64_t fingerprint =
      MessageFingerprint(m.board, m.area, m.number, m.date, m.from, m.subject);
  int64_t archived = -1;
  if (!FindArchived(m, fingerprint, &archived)) return AddResult::kFailed;
  if (archived >= 0) {
    update_.Bind(1, static_cast<int64_t>(MarksOf(m.attributes)));
    update_.Bind(2, static_cast<int64_t>(m.attributes));
    update_.Bind(3, archived);
    if (!Run(update_)) return AddResult::kFailed;
    ++updated_;
    return AddResult::kMarksUpdated;
  }
  int64_t id = 0;
  if (!NextId(ArchiveKeyOf(m.sortDate), &id)) return AddResult::kFailed;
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
  // PackArchiveText leaves nothing when packing is not worth it.
  const std::string* packed = &packed_;
  if (m.packedBody) {
    packed = &*m.packedBody;
  } else {
    PackArchiveText(m.body, &packed_);
  }
  if (!packed->empty()) {
    insert_.BindBlob(15, *packed);
  } else {
    insert_.Bind(15, m.body);
  }
  insert_.Bind(16, m.kludges);
  insert_.Bind(17, id);
  insert_.Bind(18, fingerprint);
  if (!Run(insert_)) return AddResult::kFailed;
  nextId_ = id + 1;
  index_.Bind(1, id);
  index_.Bind(2, m.from);
  index_.Bind(3, m.to);
  index_.Bind(4, m.subject);
  index_.Bind(5, m.body);
  if (!Run(index_)) return AddResult::kFailed;
  ++added_;
  return AddResult::kAdded;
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
