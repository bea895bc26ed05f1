// The message archive's database: KESTREL.DB beside the configuration, in
// WAL mode, its schema brought up to date when it is opened. See
// docs/archive.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

constexpr const char* kArchiveFileName = "KESTREL.DB";
// The version the schema steps of archive_db.cpp lead to; a database of a
// higher one comes from a newer program and is left alone.
constexpr int kArchiveSchemaVersion = 3;

// How a database call ended, as far as its caller branches on it.
enum class DbStatus {
  kOk,
  kBusy,     // another program writes the archive
  kFull,     // the disk (or the file system's quota) is full
  kDamaged,  // not a database, or a damaged one
  kFailed,   // anything else (read-only directory, no memory ...)
};
DbStatus StatusOfCode(int sqliteCode);

// An open archive database; closes itself.
class ArchiveDb {
 public:
  ArchiveDb() = default;
  ~ArchiveDb();
  ArchiveDb(ArchiveDb&& other) noexcept;
  ArchiveDb& operator=(ArchiveDb&& other) noexcept;
  ArchiveDb(const ArchiveDb&) = delete;
  ArchiveDb& operator=(const ArchiveDb&) = delete;

  sqlite3* handle() const { return db_; }
  bool isOpen() const { return db_ != nullptr; }
  void Close();
  // Takes over a handle sqlite3_open_v2 gave.
  void Adopt(sqlite3* db);

 private:
  sqlite3* db_ = nullptr;
};

// A prepared statement over an open database; its parameters are always
// bound, never spliced into the SQL.
class DbStatement {
 public:
  DbStatement(const ArchiveDb& db, const char* sql);
  ~DbStatement();
  DbStatement(const DbStatement&) = delete;
  DbStatement& operator=(const DbStatement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  int prepareCode() const { return prepareCode_; }
  // Parameters count from 1.
  void Bind(int index, const std::string& text);
  void Bind(int index, int64_t value);
  void BindBlob(int index, const std::string& bytes);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  void Reset();
  std::string Text(int column) const;
  bool IsNull(int column) const;
  int64_t Int(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int prepareCode_ = 0;
};

// Runs SQL without results; the SQLite result code.
int Execute(const ArchiveDb& db, const char* sql);

// The key a message met again is found by: a hash of the fields that make
// it the same message. Kept in the database, so it never changes.
int64_t MessageFingerprint(const std::string& board, const std::string& area, int64_t number,
                           const std::string& date, const std::string& sender,
                           const std::string& subject);

// What opening the archive found.
struct ArchiveOpening {
  DbStatus status = DbStatus::kFailed;
  // A damaged file that was moved aside (a new database is open then), or
  // "".
  std::string movedAside;
  // SQLite's words for a failure.
  std::string error;
};
// Opens (creating) the database at `path`, in WAL mode, and migrates its
// schema. A file that is not a database, or is damaged, is moved aside as
// `path`.damaged-YYYYMMDD-HHMMSS with its journal files, and a new one is
// started.
ArchiveOpening OpenArchive(const std::string& path, ArchiveDb* out);
// The schema version the database holds (0 for a new one), -1 on failure.
int SchemaVersion(const ArchiveDb& db);
// Moves a damaged database and its -wal and -shm files aside; the new
// name, or "" when it could not be moved.
std::string MoveDamagedAside(const std::string& path);
// SQLite's words for the last failure on the database.
std::string LastError(const ArchiveDb& db);
// "ok", or what the integrity check found.
std::string IntegrityCheck(const ArchiveDb& db);
