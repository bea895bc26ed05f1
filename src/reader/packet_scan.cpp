#include "reader/packet_scan.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "reader/area_headers.h"
#include "reader/find_text.h"
#include "reader/gather.h"
#include "reader/message_text.h"

DatBlocks::DatBlocks(std::FILE* dat) : dat_(dat), block_(kBlockSize) {}

std::string_view DatBlocks::Bytes(int64_t offset, size_t length) {
  length = std::min(length, kBlockSize);
  const int64_t end = start_ + static_cast<int64_t>(held_);
  if (offset < start_ || offset + static_cast<int64_t>(length) > end) {
    // The part of the block from offset on stays; the rest is read after it.
    size_t kept = 0;
    if (offset >= start_ && offset < end) {
      kept = static_cast<size_t>(end - offset);
      std::memmove(block_.data(), block_.data() + (offset - start_), kept);
    }
    start_ = offset;
    held_ = kept + platform::ReadAt(dat_, offset + static_cast<int64_t>(kept), block_.data() + kept,
                                    kBlockSize - kept);
  }
  const size_t at = static_cast<size_t>(offset - start_);
  return std::string_view(block_.data() + at, std::min(length, held_ - std::min(held_, at)));
}

namespace {

constexpr int kProgressEvery = 4096;  // messages

// Whether a header field's bytes (up to its first NUL) may show the text.
bool FieldMayHold(const uint8_t* field, size_t size, const platform::TextNeedle& needle) {
  const char* text = reinterpret_cast<const char*>(field);
  return platform::MayHoldNeedle(std::string_view(text, FixedTextLength(text, size)), needle);
}

bool HeaderMayHold(const uint8_t* header, const platform::TextNeedle& needle) {
  return FieldMayHold(header + kFtiSubjectOffset, 72, needle) ||
         FieldMayHold(header + kFtiFromOffset, 36, needle) ||
         FieldMayHold(header + kFtiToOffset, 36, needle);
}

// Whether the text's bytes may show the text, read block by block; a text
// longer than a block is looked at in pieces that overlap by the probe.
bool TextMayHold(DatBlocks& blocks, int64_t offset, int64_t length,
                 const platform::TextNeedle& needle) {
  if (needle.probe.upper.empty()) return true;
  const auto overlap = static_cast<int64_t>(needle.probe.upper.size() - 1);
  for (int64_t at = offset; at < offset + length;) {
    const auto want = static_cast<size_t>(
        std::min<int64_t>(offset + length - at, static_cast<int64_t>(DatBlocks::kBlockSize)));
    const std::string_view bytes = blocks.Bytes(at, want);
    if (platform::MayHoldNeedle(bytes, needle)) return true;
    if (bytes.size() < want || at + static_cast<int64_t>(want) >= offset + length) break;
    at += static_cast<int64_t>(bytes.size()) - overlap;
  }
  return false;
}

// The message decoded as the reader shows it; its hit, or false. A text
// no longer than a block is decoded from the block that holds it, so that
// the DAT file is read once.
bool Confirm(const ScanRequest& request, DatBlocks& blocks, const FtiRecord& header, int64_t length,
             PacketHit* hit) {
  MessageText m;
  m.header = header;
  const bool inBlock = length <= static_cast<int64_t>(DatBlocks::kBlockSize);
  const std::string_view bytes = inBlock && length > 0
                                     ? blocks.Bytes(header.textOffset, static_cast<size_t>(length))
                                     : std::string_view();
  const bool decoded =
      inBlock && bytes.size() == static_cast<size_t>(length)
          ? DecodeMessageBytes(m, bytes, request.withControlLines)
          : LoadMessageText(request.dat, m) && DecodeMessageText(m, request.withControlLines);
  return decoded && MessageHolds(m, request.needle, &hit->line);
}

struct AreaHit {
  PacketHit hit;
  std::string sortKey;  // of its subject, when the order is by subject
};

}  // namespace

PacketScan ScanPacket(const ScanRequest& request) {
  PacketScan scan;
  if (request.needle.empty()) return scan;
  const std::vector<AreaNode>& areas = *request.areas;
  const int count = static_cast<int>(areas.size());
  const int64_t datSize = std::max<int64_t>(platform::FileSizeOf(request.dat), 0);
  DatBlocks blocks(request.dat);
  std::vector<AreaHit> areaHits;
  for (int a = 0; a < count && scan.end == ScanEnd::kDone; ++a) {
    if (request.progress && !request.progress(a, count)) {
      scan.end = ScanEnd::kStopped;
      break;
    }
    const AreaNode& area = areas[static_cast<size_t>(a)];
    AreaHeaders headers(request.fti, area.ftiOffset, area.totalMessages);
    areaHits.clear();
    int64_t headerOffset = area.ftiOffset;
    int seen = 0;
    for (const uint8_t* header; (header = headers.Next()) != nullptr;
         headerOffset += static_cast<int64_t>(kFtiRecordSize)) {
      if (++seen % kProgressEvery == 0 && request.progress && !request.progress(a, count)) {
        scan.end = ScanEnd::kStopped;
        break;
      }
      // What the reader would load of the text (LoadMessageText).
      const int64_t offset = GetLE32s(header + kFtiTextOffsetOffset);
      const int64_t length =
          LoadedTextLength(offset, GetLE32s(header + kFtiTextLengthOffset), datSize);
      if (!TextMayHold(blocks, offset, length, request.needle) &&
          !HeaderMayHold(header, request.needle))
        continue;
      FtiRecord h;
      DecodeFtiRecord(header, &h);
      AreaHit found;
      found.hit.area = static_cast<uint16_t>(a);
      found.hit.headerOffset = static_cast<int32_t>(headerOffset);
      if (!Confirm(request, blocks, h, length, &found.hit)) continue;
      if (request.bySubject) found.sortKey = SubjectSortKey(h.subject.str());
      areaHits.push_back(std::move(found));
      if (scan.hits.size() + areaHits.size() >= kMaxPacketHits) {
        scan.end = ScanEnd::kFull;
        break;
      }
    }
    // The reader's order: equal subjects stay in file order.
    if (request.bySubject)
      std::stable_sort(areaHits.begin(), areaHits.end(), [](const AreaHit& x, const AreaHit& y) {
        return SortKeyLess(x.sortKey, y.sortKey);
      });
    for (const AreaHit& h : areaHits) scan.hits.push_back(h.hit);
  }
  if (scan.end == ScanEnd::kDone && request.progress) request.progress(count, count);
  return scan;
}
