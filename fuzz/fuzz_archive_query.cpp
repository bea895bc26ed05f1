// Any line typed as an archive query: it is refused with a reason, or it
// runs on an archive without an error of the database (a stray quote, an
// operator of the full-text syntax or SQL is never one).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_query.h"
#include "archive/archive_store.h"

namespace {

const ArchiveDb& SmallArchive() {
  static const ArchiveDb db = [] {
    ArchiveDb d;
    if (OpenArchive(":memory:", &d).status != DbStatus::kOk) std::abort();
    ArchiveWriter w(d);
    ArchivedMessage m;
    m.board = "DEMO";
    m.area = "1";
    m.tag = "GENERAL";
    m.number = 1;
    m.from = "John Q Public";
    m.to = "All";
    m.subject = "Lunch";
    m.date = "02 Mar 26  12:00:00";
    m.sortDate = "2026-03-02 12:00:00";
    m.body = "Shall we have lunch on Friday?\n";
    if (w.Begin({"DEMO", "DEMO.MO1", "2026-03-02 00:00:00"}) != DbStatus::kOk ||
        w.Add(m) != AddResult::kAdded || w.Commit() != DbStatus::kOk)
      std::abort();
    return d;
  }();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ArchiveQuery query = ParseArchiveQuery(text);
  if (!query.error.empty()) return 0;
  std::vector<ArchiveHit> hits;
  if (SearchArchive(SmallArchive(), query, 0, 10, &hits) != DbStatus::kOk) std::abort();
  return 0;
}
