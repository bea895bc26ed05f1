// Putting messages into the archive: one transaction per packet, a message
// already there (same board, area, number, date, sender and subject) not
// added twice but its marks brought up to date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive/archive_db.h"

enum class ArchivedKind : int { kMessage = 0, kReply = 1, kNetmail = 2 };

// One message as the archive keeps it; texts in UTF-8.
struct ArchivedMessage {
  ArchivedKind kind = ArchivedKind::kMessage;
  std::string board;
  std::string area;  // the area number
  std::string tag;
  std::string title;
  int64_t number = 0;
  std::string from, to, subject;
  std::string date;      // as the header gives it
  std::string sortDate;  // "YYYY-MM-DD HH:MM:SS", for ordering and after:/before:
  uint16_t attributes = 0;
  std::string body;     // the text without its kludge lines, lines ended by '\n'
  std::string kludges;  // the kludge lines, one a line
  // The body as PackArchiveText made it, when that was done already (empty:
  // the body is kept as it is); none: the writer packs it.
  std::optional<std::string> packedBody;
};

// The packet the messages of a transaction came in.
struct ArchivedPacket {
  std::string board;
  std::string name;  // BOARD.MO1, or "" for replies packed from the closed-packet menu
  std::string date;  // "YYYY-MM-DD HH:MM:SS"
};

// What adding one message did.
enum class AddResult { kAdded, kMarksUpdated, kFailed };

// A transaction putting one packet's messages in. Nothing is kept unless
// Commit succeeds; a writer destroyed before it rolls back.
class ArchiveWriter {
 public:
  explicit ArchiveWriter(const ArchiveDb& db);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Begins the transaction (waiting a while for another writer) and
  // records the packet.
  DbStatus Begin(const ArchivedPacket& packet);
  AddResult Add(const ArchivedMessage& m);
  DbStatus Commit();
  // The status of the first failure since Begin.
  DbStatus status() const { return status_; }
  int64_t added() const { return added_; }
  int64_t updated() const { return updated_; }

 private:
  void Fail(int code);
  // Runs a statement without results and readies it for the next run.
  bool Run(DbStatement& s);
  // The id of a new message of a date's key (ArchiveKeyOf).
  bool NextId(int64_t key, int64_t* id);
  // The id of the message archived already with the same fields, -1 none.
  bool FindArchived(const ArchivedMessage& m, int64_t fingerprint, int64_t* id);

  const ArchiveDb& db_;
  bool open_ = false;
  DbStatus status_ = DbStatus::kOk;
  int64_t packetId_ = 0;
  int64_t added_ = 0, updated_ = 0;
  DbStatement insert_;
  DbStatement index_;
  DbStatement find_;
  DbStatement update_;
  DbStatement lastId_;
  // The key of the last message, the id after the last one given, and how
  // far the ids from it are known to be free: the messages of a packet come
  // in the order of their dates, so the ids of one second are looked up
  // once.
  int64_t lastKey_ = 0;
  int64_t nextId_ = 0;
  int64_t freeUntil_ = 0;
  std::string packed_;
};

// The read and replied marks of an attribute word.
uint16_t MarksOf(uint16_t attributes);
