#include "archive/archive_db.h"

#include <sqlite3.h>

#include <ctime>
#include <iterator>
#include <string>

#include "archive/archive_pack.h"
#include "platform/files.h"
#include "platform/system.h"

namespace {

// Each step brings the schema from the version of its place in the list to
// the next one; a step, once released, never changes: a later change is a
// step of its own.
constexpr const char* kSchemaSteps[] = {
    // 0 -> 1: packets, messages, and the full-text index over the messages'
    // names, subjects and texts, kept in step by triggers. The index holds
    // no copy of the texts (its content is the messages table).
    "CREATE TABLE packets ("
    "  id INTEGER PRIMARY KEY,"
    "  board TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  date TEXT NOT NULL,"
    "  archived TEXT NOT NULL,"
    "  UNIQUE (board, name, date));"
    "CREATE TABLE messages ("
    "  id INTEGER PRIMARY KEY,"
    "  kind INTEGER NOT NULL,"
    "  board TEXT NOT NULL,"
    "  area TEXT NOT NULL,"
    "  tag TEXT NOT NULL,"
    "  title TEXT NOT NULL,"
    "  number INTEGER NOT NULL,"
    "  sender TEXT NOT NULL,"
    "  recipient TEXT NOT NULL,"
    "  subject TEXT NOT NULL,"
    "  date TEXT NOT NULL,"
    "  sortdate TEXT NOT NULL,"
    "  attributes INTEGER NOT NULL,"
    "  marks INTEGER NOT NULL,"
    "  packet INTEGER REFERENCES packets (id),"
    "  body TEXT NOT NULL,"
    "  kludges TEXT NOT NULL,"
    "  UNIQUE (board, area, number, date, sender, subject));"
    "CREATE INDEX messages_by_date ON messages (sortdate);"
    "CREATE VIRTUAL TABLE message_text USING fts5 ("
    "  sender, recipient, subject, body,"
    "  content = 'messages', content_rowid = 'id',"
    "  tokenize = 'unicode61 remove_diacritics 2');"
    "CREATE TRIGGER messages_indexed AFTER INSERT ON messages BEGIN"
    "  INSERT INTO message_text (rowid, sender, recipient, subject, body)"
    "    VALUES (new.id, new.sender, new.recipient, new.subject, new.body);"
    "END;"
    "CREATE TRIGGER messages_unindexed AFTER DELETE ON messages BEGIN"
    "  INSERT INTO message_text (message_text, rowid, sender, recipient, subject, body)"
    "    VALUES ('delete', old.id, old.sender, old.recipient, old.subject, old.body);"
    "END;",
    // 1 -> 2: a message's id is its date's key (ArchiveKeyOf): the newest
    // hits come first in the index's own order, and a range of days is a
    // range of ids, so the index on the dates goes.
    "DROP INDEX messages_by_date;"
    "UPDATE messages SET id = -id;"
    "UPDATE messages SET id = r.key FROM ("
    "  SELECT id AS old, coalesce(unixepoch(sortdate), 0) * 1048576"
    "    + row_number() OVER (PARTITION BY sortdate ORDER BY id DESC) - 1 AS key"
    "  FROM messages) AS r"
    "  WHERE messages.id = r.old;"
    "INSERT INTO message_text (message_text) VALUES ('rebuild');",
    // 2 -> 3: what the database holds made smaller, the messages the same.
    // - The texts are kept packed (archive_pack.h, a BLOB; a text packing
    //   does not make smaller stays TEXT); the full-text index reads them
    //   through the view `message_content`, which unpacks them.
    // - A message's id is its date's second times 16 (ArchiveKeyOf), the
    //   messages of a busier second taking the ids after it in order: the
    //   index stores the gaps between ids, and large ones cost bytes in
    //   every entry.
    // - A message met again is found by a fingerprint of its fields
    //   (MessageFingerprint), each match compared field by field, instead
    //   of by an index holding all six.
    // - The writer puts each new message into the index itself: a trigger
    //   makes each insert a statement of its own, and the index writes out
    //   what it holds at each one.
    "CREATE TABLE packed_messages ("
    "  id INTEGER PRIMARY KEY,"
    "  kind INTEGER NOT NULL,"
    "  board TEXT NOT NULL,"
    "  area TEXT NOT NULL,"
    "  tag TEXT NOT NULL,"
    "  title TEXT NOT NULL,"
    "  number INTEGER NOT NULL,"
    "  sender TEXT NOT NULL,"
    "  recipient TEXT NOT NULL,"
    "  subject TEXT NOT NULL,"
    "  date TEXT NOT NULL,"
    "  sortdate TEXT NOT NULL,"
    "  attributes INTEGER NOT NULL,"
    "  marks INTEGER NOT NULL,"
    "  packet INTEGER REFERENCES packets (id),"
    "  body BLOB NOT NULL,"
    "  kludges TEXT NOT NULL,"
    "  fingerprint INTEGER NOT NULL);"
    // New id n + max(k - n) over the rows so far, in the order of the old
    // ids (seconds times 2^20, then arrival): its second's first id k when
    // that is free, else the one after the id before it.
    "INSERT INTO packed_messages SELECT"
    "  n + max(k - n) OVER (ORDER BY id ROWS UNBOUNDED PRECEDING),"
    "  kind, board, area, tag, title, number, sender, recipient, subject, date, sortdate,"
    "  attributes, marks, packet, packed_text(body), kludges,"
    "  message_fingerprint(board, area, number, date, sender, subject)"
    "  FROM (SELECT *, (id >> 20) * 16 AS k, row_number() OVER (ORDER BY id) AS n"
    "    FROM messages) ORDER BY id;"
    "DROP TRIGGER messages_indexed;"
    "DROP TRIGGER messages_unindexed;"
    "DROP TABLE message_text;"
    "DROP TABLE messages;"
    "ALTER TABLE packed_messages RENAME TO messages;"
    "CREATE INDEX messages_by_fingerprint ON messages (fingerprint);"
    "CREATE VIEW message_content AS"
    "  SELECT id, sender, recipient, subject, unpacked_text(body) AS body FROM messages;"
    "CREATE VIRTUAL TABLE message_text USING fts5 ("
    "  sender, recipient, subject, body,"
    "  content = 'message_content', content_rowid = 'id',"
    "  tokenize = 'unicode61 remove_diacritics 2');"
    "CREATE TRIGGER messages_unindexed AFTER DELETE ON messages BEGIN"
    "  INSERT INTO message_text (message_text, rowid, sender, recipient, subject, body)"
    "    VALUES ('delete', old.id, old.sender, old.recipient, old.subject,"
    "      unpacked_text(old.body));"
    "END;"
    "INSERT INTO message_text (message_text) VALUES ('rebuild');",
};
static_assert(std::size(kSchemaSteps) == kArchiveSchemaVersion);

// How long a writer waits for another program's transaction to end.
constexpr int kBusyWaitMs = 3000;

// packed_text(x): x packed when that makes it smaller (a BLOB), else x.
void PackedTextFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
    sqlite3_result_value(context, args[0]);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  std::string packed;
  if (!PackArchiveText(std::string(text, static_cast<size_t>(sqlite3_value_bytes(args[0]))),
                       &packed)) {
    sqlite3_result_value(context, args[0]);
    return;
  }
  sqlite3_result_blob(context, packed.data(), static_cast<int>(packed.size()), SQLITE_TRANSIENT);
}

// unpacked_text(x): the text of a packed BLOB; any other value as it is.
void UnpackedTextFunction(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_BLOB) {
    sqlite3_result_value(context, args[0]);
    return;
  }
  const auto* packed = static_cast<const uint8_t*>(sqlite3_value_blob(args[0]));
  std::string text;
  if (!UnpackArchiveText(packed, static_cast<size_t>(sqlite3_value_bytes(args[0])), &text)) {
    sqlite3_result_error(context, "a damaged text in the archive", -1);
    return;
  }
  sqlite3_result_text(context, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ValueText(sqlite3_value* v) {
  const unsigned char* text = sqlite3_value_text(v);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_value_bytes(v)))
              : std::string();
}

// message_fingerprint(board, area, number, date, sender, subject).
void FingerprintFunction(sqlite3_context* context, int, sqlite3_value** args) {
  sqlite3_result_int64(context, MessageFingerprint(ValueText(args[0]), ValueText(args[1]),
                                                   sqlite3_value_int64(args[2]), ValueText(args[3]),
                                                   ValueText(args[4]), ValueText(args[5])));
}

int AddTextFunctions(sqlite3* db) {
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int fingerprint = sqlite3_create_function(db, "message_fingerprint", 6, kFlags, nullptr,
                                            FingerprintFunction, nullptr, nullptr);
  if (fingerprint != SQLITE_OK) return fingerprint;
  int rc = sqlite3_create_function(db, "packed_text", 1, kFlags, nullptr, PackedTextFunction,
                                   nullptr, nullptr);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_create_function(db, "unpacked_text", 1, kFlags, nullptr, UnpackedTextFunction,
                                 nullptr, nullptr);
}

std::string ErrorText(sqlite3* db, int code) {
  return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// Runs the steps the database lacks, each in a transaction of its own with
// the version it leads to.
int Migrate(const ArchiveDb& db, int from) {
  for (int v = from; v < kArchiveSchemaVersion; ++v) {
    int rc = Execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    rc = Execute(db, kSchemaSteps[v]);
    if (rc == SQLITE_OK) {
      rc = Execute(db, ("PRAGMA user_version = " + std::to_string(v + 1)).c_str());
    }
    if (rc != SQLITE_OK) {
      Execute(db, "ROLLBACK");
      return rc;
    }
    rc = Execute(db, "COMMIT");
    if (rc != SQLITE_OK) {
      Execute(db, "ROLLBACK");
      return rc;
    }
  }
  return SQLITE_OK;
}

// Opens and readies the database once; the SQLite code of the first
// failure.
int TryOpen(const std::string& path, ArchiveDb* out) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  out->Adopt(raw);
  if (rc != SQLITE_OK) return rc;
  sqlite3_extended_result_codes(raw, 0);
  sqlite3_busy_timeout(raw, kBusyWaitMs);
  rc = AddTextFunctions(raw);
  if (rc != SQLITE_OK) return rc;
  // Reading the schema tells a file that is no database at once.
  int version = SchemaVersion(*out);
  if (version < 0) return sqlite3_errcode(raw);
  // Pages of a new database hold more of the messages' rows (a packed
  // text is a few hundred bytes) with less left over; an existing one
  // keeps its own.
  if (version == 0) {
    rc = Execute(*out, "PRAGMA page_size = 8192");
    if (rc != SQLITE_OK) return rc;
  }
  {
    DbStatement wal(*out, "PRAGMA journal_mode = WAL");
    if (!wal.ok()) return wal.prepareCode();
    rc = wal.Step();
    if (rc != SQLITE_ROW) return rc;
  }
  // In WAL mode a commit that reached the log survives a crash of the
  // program; only the power failing may lose the last one.
  rc = Execute(*out, "PRAGMA synchronous = NORMAL");
  if (rc != SQLITE_OK) return rc;
  // A packet's transaction touches many pages of the full-text index; a
  // cache of its own (well inside the memory archiving may take) keeps them
  // from being written out and read back.
  rc = Execute(*out, "PRAGMA cache_size = -16384");
  if (rc != SQLITE_OK) return rc;
  if (version > kArchiveSchemaVersion) return SQLITE_OK;
  return Migrate(*out, version);
}

std::string StampNow() {
  std::tm t{};
  platform::LocalTime(static_cast<int64_t>(std::time(nullptr)), &t);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &t);
  return text;
}

}  // namespace

int64_t MessageFingerprint(const std::string& board, const std::string& area, int64_t number,
                           const std::string& date, const std::string& sender,
                           const std::string& subject) {
  // 64-bit FNV-1a over the fields, each ended by a NUL (no field holds one),
  // the number as decimal digits.
  uint64_t h = 0xcbf29ce484222325ULL;
  auto add = [&h](const std::string& field) {
    for (char c : field) {
      h ^= static_cast<unsigned char>(c);
      h *= 0x100000001b3ULL;
    }
    h *= 0x100000001b3ULL;
  };
  add(board);
  add(area);
  add(std::to_string(number));
  add(date);
  add(sender);
  add(subject);
  return static_cast<int64_t>(h);
}

DbStatus StatusOfCode(int code) {
  switch (code & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return DbStatus::kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return DbStatus::kBusy;
    case SQLITE_FULL:
      return DbStatus::kFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return DbStatus::kDamaged;
    default:
      return DbStatus::kFailed;
  }
}

ArchiveDb::~ArchiveDb() {
  Close();
}

ArchiveDb::ArchiveDb(ArchiveDb&& other) noexcept : db_(other.db_) {
  other.db_ = nullptr;
}

ArchiveDb& ArchiveDb::operator=(ArchiveDb&& other) noexcept {
  if (this != &other) {
    Close();
    db_ = other.db_;
    other.db_ = nullptr;
  }
  return *this;
}

void ArchiveDb::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void ArchiveDb::Adopt(sqlite3* db) {
  Close();
  db_ = db;
}

DbStatement::DbStatement(const ArchiveDb& db, const char* sql) {
  prepareCode_ =
      db.isOpen() ? sqlite3_prepare_v2(db.handle(), sql, -1, &stmt_, nullptr) : SQLITE_MISUSE;
  if (prepareCode_ != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

DbStatement::~DbStatement() {
  sqlite3_finalize(stmt_);
}

void DbStatement::Bind(int index, const std::string& text) {
  sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void DbStatement::BindBlob(int index, const std::string& bytes) {
  sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void DbStatement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
}

int DbStatement::Step() {
  return stmt_ ? sqlite3_step(stmt_) : prepareCode_;
}

void DbStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::string DbStatement::Text(int column) const {
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool DbStatement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int64_t DbStatement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

int Execute(const ArchiveDb& db, const char* sql) {
  if (!db.isOpen()) return SQLITE_MISUSE;
  return sqlite3_exec(db.handle(), sql, nullptr, nullptr, nullptr);
}

int SchemaVersion(const ArchiveDb& db) {
  DbStatement s(db, "PRAGMA user_version");
  if (!s.ok() || s.Step() != SQLITE_ROW) return -1;
  return static_cast<int>(s.Int(0));
}

std::string MoveDamagedAside(const std::string& path) {
  std::string stamp = StampNow();
  std::string aside = path + ".damaged-" + stamp;
  for (int n = 2; platform::EntryExists(aside); ++n) {
    aside = path + ".damaged-" + stamp + "-" + std::to_string(n);
  }
  if (!platform::RenameFile(path, aside)) return {};
  for (const char* journal : {"-wal", "-shm", "-journal"}) {
    if (platform::EntryExists(path + journal)) {
      platform::RenameFile(path + journal, aside + journal);
    }
  }
  return aside;
}

ArchiveOpening OpenArchive(const std::string& path, ArchiveDb* out) {
  ArchiveOpening opening;
  int rc = TryOpen(path, out);
  if (StatusOfCode(rc) == DbStatus::kDamaged) {
    out->Close();
    opening.movedAside = MoveDamagedAside(path);
    if (opening.movedAside.empty()) {
      opening.status = DbStatus::kDamaged;
      opening.error = "it cannot be moved aside";
      return opening;
    }
    rc = TryOpen(path, out);
  }
  opening.status = StatusOfCode(rc);
  if (opening.status != DbStatus::kOk) {
    opening.error = ErrorText(out->handle(), rc);
    out->Close();
  }
  return opening;
}

std::string LastError(const ArchiveDb& db) {
  return db.isOpen() ? sqlite3_errmsg(db.handle()) : "the archive is not open";
}

std::string IntegrityCheck(const ArchiveDb& db) {
  DbStatement s(db, "PRAGMA integrity_check");
  if (!s.ok()) return ErrorText(db.handle(), s.prepareCode());
  std::string found;
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    if (!found.empty()) found += "\n";
    found += s.Text(0);
  }
  if (rc != SQLITE_DONE) return ErrorText(db.handle(), rc);
  return found;
}
