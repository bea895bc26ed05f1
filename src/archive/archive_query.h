// Searching the archive: the one-line query language, its translation into
// a full-text expression and bound parameters, and the hits.
//
//   lunch friday        messages holding both words
//   "lunch on friday"   the words in that order
//   lun*                words beginning so
//   from:"John Q"  to:sam  subj:meeting   in the sender, addressee, subject
//   board:DEMO  area:12 (or area:ECHOTAG)
//   after:2026-03-01 (from that day on)  before:2026-04-01 (until the day before)
//
// Every user word reaches the full-text index quoted as a string of its
// own, so nothing typed is taken as its operators; a quote left open runs
// to the end of the line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_store.h"

struct ArchiveQuery {
  // The full-text expression (built by the program, bound as a parameter),
  // "" when the query has no words.
  std::string match;
  std::string board;  // "" any
  std::string area;   // number or tag, "" any
  std::string after;  // "YYYY-MM-DD", "" none
  std::string before;
  // What is wrong with the query (a date that is none), "" when it can be
  // run.
  std::string error;
  bool empty() const {
    return match.empty() && board.empty() && area.empty() && after.empty() && before.empty();
  }
};
ArchiveQuery ParseArchiveQuery(const std::string& text);

// Marks around the words of a hit's snippet.
constexpr char kMarkStart = '\x02';
constexpr char kMarkEnd = '\x03';

struct ArchiveHit {
  int64_t id = 0;
  ArchivedKind kind = ArchivedKind::kMessage;
  std::string sortDate;
  std::string board, area, tag;
  int64_t number = 0;
  std::string from, subject;
  std::string snippet;  // one line; the words found between kMarkStart and kMarkEnd
};

// The hits from `offset` on, newest first, at most `limit` of them;
// kOk, or why the search failed.
DbStatus SearchArchive(const ArchiveDb& db, const ArchiveQuery& query, int64_t offset,
                       int64_t limit, std::vector<ArchiveHit>* hits);

// A message of the archive whole.
struct ArchiveEntry {
  ArchivedMessage message;
  int64_t id = 0;
  std::string packet;  // the packet's name, "" for a reply
};
DbStatus ReadArchiveEntry(const ArchiveDb& db, int64_t id, ArchiveEntry* out);
