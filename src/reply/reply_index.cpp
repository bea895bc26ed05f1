/*
 * Reads and changes index files made of a header and records of one fixed size; the layout passed
 * in gives the sizes, so the same code serves both kinds. Reading goes record by record through
 * the open file, while a rewrite or a kill loads the whole file, changes it in memory and writes
 * it back in one piece. A record is known by its byte position. A kill moves later records up, so
 * positions taken before it must be taken again.
 */
#include "reply/reply_index.h"

#include <cstdio>

#include "packet/archives.h"
#include "packet/packet_formats.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"

const IndexLayout& LayoutOf(ReplyKind kind) {
  return kind == ReplyKind::kReply ? kUpiLayout : kNetLayout;
}

namespace {

// The name as the folder has it, or as the reader writes it when it is not
// there.
std::string InFolder(const PacketSession& packet, const std::string& name) {
  std::string path = ReplyDirectory(packet) + name;
  std::string found = platform::ResolveCase(path);
  return found.empty() ? path : found;
}

}  // namespace

std::string IndexPath(const PacketSession& packet, ReplyKind kind) {
  return BoardReplyFile(packet, kind == ReplyKind::kReply ? ".UPI" : ".NET");
}

std::string ReplyTextPath(const PacketSession& packet, const std::string& fileName) {
  // The name is tested before it becomes part of a path, so callers must look for an empty result
  // before they open or delete anything.
  if (!IsReplyTextName(fileName)) return "";
  return InFolder(packet, fileName);
}

bool VisitIndexRecords(const std::string& path, const IndexLayout& layout,
                       const std::function<void(int64_t, const std::string&)>& visit) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  if (std::fseek(f, static_cast<long>(layout.headerSize), SEEK_SET) == 0) {
    std::string record(layout.recordSize, '\0');
    int64_t at = static_cast<int64_t>(layout.headerSize);
    // The buffer is used again for the next record, so visit must copy what it wants to keep.
    while (std::fread(record.data(), 1, record.size(), f) == record.size()) {
      visit(at, record);
      at += static_cast<int64_t>(layout.recordSize);
    }
  }
  std::fclose(f);
  return true;
}

void RemoveEmptyReplyIndex(const PacketSession& packet) {
  std::string upi = IndexPath(packet, ReplyKind::kReply);
  if (platform::FileSizeOf(upi) != static_cast<int64_t>(kUpiHeaderSize)) return;
  // The index itself turns up in this search; the first entry with another name ends the function
  // with the index still in place.
  for (const platform::DirEntry& e : platform::SearchDirectory(ReplyDirectory(packet) + "*.*"))
    if (!EqualsNoCase(e.name, platform::FileNamePart(upi))) return;
  platform::DeleteFile(upi);
}

std::vector<int64_t> RecordPositions(const std::string& path, const IndexLayout& layout) {
  std::vector<int64_t> positions;
  VisitIndexRecords(path, layout,
                    [&](int64_t position, const std::string&) { positions.push_back(position); });
  return positions;
}

bool ReadIndexRecord(const std::string& path, const IndexLayout& layout, int64_t position,
                     std::string* record) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  record->assign(layout.recordSize, '\0');
  // On false the record may hold zeros or part of a read, so callers must not decode it.
  bool whole = position >= 0 && std::fseek(f, static_cast<long>(position), SEEK_SET) == 0 &&
               std::fread(record->data(), 1, record->size(), f) == record->size();
  std::fclose(f);
  return whole;
}

std::string RecordFileName(const std::string& record, const IndexLayout& layout) {
  FixedText<13> name;
  name.decode(reinterpret_cast<const uint8_t*>(record.data()) + layout.fileNameOffset);
  return FieldText(name);
}

bool RewriteIndexRecord(const std::string& path, const IndexLayout& layout, int64_t position,
                        const std::string& record) {
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes) || record.size() != layout.recordSize) return false;
  if (position < static_cast<int64_t>(layout.headerSize) ||
      position + layout.recordSize > bytes.size())
    return false;
  size_t at = static_cast<size_t>(position);
  // The position may date from an earlier look at the file. Comparing the names notices when
  // another record stands there now, so an edit must leave the file name inside the record alone.
  if (!EqualsNoCase(RecordFileName(bytes.substr(at, layout.recordSize), layout),
                    RecordFileName(record, layout)))
    return false;
  bytes.replace(at, layout.recordSize, record);
  return platform::WriteFileAtomic(path, bytes.data(), bytes.size());
}

KillResult KillIndexRecords(const std::string& path, const IndexLayout& layout,
                            const std::string& fileName, int* left) {
  *left = 0;
  std::string bytes;
  if (!platform::ReadWholeFile(path, &bytes) || bytes.size() < layout.headerSize)
    return KillResult::kUnreadable;
  std::string kept = bytes.substr(0, layout.headerSize);
  for (size_t at = layout.headerSize; at + layout.recordSize <= bytes.size();
       at += layout.recordSize) {
    std::string record = bytes.substr(at, layout.recordSize);
    if (EqualsNoCase(RecordFileName(record, layout), fileName)) continue;
    kept += record;
    ++*left;
  }
  // *left is already counted here, but after a failed write the old file still has its old
  // records, so the count means something only with kKilled.
  if (!platform::WriteFileAtomic(path, kept.data(), kept.size())) return KillResult::kNotWritten;
  return KillResult::kKilled;
}
