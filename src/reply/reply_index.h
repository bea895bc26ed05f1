// The waiting replies as the reply manager sees them: the records of both
// index files by position, read, rewritten and removed. Whole index files
// are replaced atomically (a new file beside the old one, renamed over it),
// so a crash or a full disk leaves the old index or the new one, never a
// part of either.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "reply/reply_formats.h"

struct PacketSession;

enum class ReplyKind { kReply, kNetmail };

// A saved reply: where its record starts in its index file.
struct ReplyEntry {
  int64_t position = 0;
  ReplyKind kind = ReplyKind::kReply;
  bool operator==(const ReplyEntry&) const = default;
};

const IndexLayout& LayoutOf(ReplyKind kind);
// The board's index file of a kind in its reply folder, in whatever letter
// case a reply packet brought it back.
std::string IndexPath(const PacketSession& packet, ReplyKind kind);
// The text file a record names, in any letter case; "" for a name that is
// no reply text's (one that could lead out of the reply folder, or name
// the index itself).
std::string ReplyTextPath(const PacketSession& packet, const std::string& fileName);

// Removes the reply index when it holds no record and nothing else waits in
// the board's reply folder. The packer sends the folder only when a reply
// index is there, so netmail, the offline configuration or file requests
// waiting beside it keep it.
void RemoveEmptyReplyIndex(const PacketSession& packet);

// Hands every whole record of an index file, with its position, to
// `visit`, in file order; a truncated last record is left out. False when
// the file cannot be opened.
bool VisitIndexRecords(
    const std::string& path, const IndexLayout& layout,
    const std::function<void(int64_t position, const std::string& record)>& visit);
// The positions of the whole records; a missing file holds none.
std::vector<int64_t> RecordPositions(const std::string& path, const IndexLayout& layout);
// The record at a position; false when the file does not hold a whole
// record there.
bool ReadIndexRecord(const std::string& path, const IndexLayout& layout, int64_t position,
                     std::string* record);
// The text file name a record holds.
std::string RecordFileName(const std::string& record, const IndexLayout& layout);

// Replaces the record at a position, every other byte of the file kept;
// false (the file as it was) when no record with that text name stands
// there any more or the new file cannot be written.
bool RewriteIndexRecord(const std::string& path, const IndexLayout& layout, int64_t position,
                        const std::string& record);

enum class KillResult { kKilled, kUnreadable, kNotWritten };
// Leaves out every record whose text name is `fileName` (in any letter
// case), and a truncated last record; the header and the other records
// stay in their order. *left gets the number of records left.
KillResult KillIndexRecords(const std::string& path, const IndexLayout& layout,
                            const std::string& fileName, int* left);
