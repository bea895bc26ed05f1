// Finding a text in every area of the packet. The DAT file is read once,
// straight, a large block at a time, and only a text whose bytes may show
// the text (platform/text_match.h) is decoded, and only one that holds it
// is broken into lines: memory stays a block and the hits, whatever the
// size of the packet.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "packet/packet_state.h"
#include "platform/text_match.h"
#include "ui/callback.h"

// A message that holds the text.
struct PacketHit {
  uint16_t area = 0;         // its index in the area list
  int32_t headerOffset = 0;  // of its header in the FTI file
  int32_t line = -1;         // of the first match in its line table; -1 in the header alone
};

// The hits a scan keeps; a scan that finds more stops there.
constexpr size_t kMaxPacketHits = 100000;

enum class ScanEnd {
  kDone,
  kStopped,  // the progress routine asked to stop
  kFull,     // kMaxPacketHits were found
};

struct PacketScan {
  std::vector<PacketHit> hits;  // in area and reading order
  ScanEnd end = ScanEnd::kDone;
};

struct ScanRequest {
  std::FILE* fti = nullptr;
  std::FILE* dat = nullptr;
  const std::vector<AreaNode>* areas = nullptr;
  platform::TextNeedle needle;
  // The texts as the reader shows them: with their control lines or not,
  // each area's hits in subject order or in file order.
  bool withControlLines = false;
  bool bySubject = false;
  // Called before each area and every few thousand messages within one
  // with the areas done and their count; false stops the scan.
  UiCallback<bool(int done, int count)> progress;
};

PacketScan ScanPacket(const ScanRequest& request);

// The bytes of the DAT file read straight on, a block at a time, for a walk
// over texts in the order they are written (a text behind the block is
// read again).
class DatBlocks {
 public:
  static constexpr size_t kBlockSize = 256 * 1024;

  explicit DatBlocks(std::FILE* dat);
  // The bytes from `offset` on, up to `length` of them (at most
  // kBlockSize): fewer at the end of the file.
  std::string_view Bytes(int64_t offset, size_t length);

 private:
  std::FILE* dat_;
  std::vector<char> block_;
  int64_t start_ = 0;  // of the bytes held
  size_t held_ = 0;
};
