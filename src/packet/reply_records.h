// The records of the reply directory's index files: the reply index (UPI:
// a 55-byte header, then one 184-byte record per echo or local reply) and
// the netmail index (NET: 232-byte records, no header), field by field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/binary.h"

constexpr size_t kUpiHeaderSize = 55;
constexpr size_t kUpiRecordSize = 184;
constexpr size_t kNetRecordSize = 232;
// The most replies a reply packet may hold, echo and netmail together: its
// index files then stay within a few megabytes, read whole as they are
// when a reply is killed. A leftover reply packet holding more is refused.
constexpr int64_t kMaxReplies = 65535;

constexpr uint16_t upiPrivate = 0x0040;

// The netmail attribute word; the bits it shares with message headers are
// those of reader/fti_format.h.
constexpr uint16_t netPrivate = 0x0001;
constexpr uint16_t netCrash = 0x0002;
constexpr uint16_t netFileAttach = 0x0010;
constexpr uint16_t netKillSent = 0x0080;
constexpr uint16_t netHold = 0x0200;
constexpr uint16_t netImmediate = 0x0400;
constexpr uint16_t netFileRequest = 0x0800;
constexpr uint16_t netDirect = 0x1000;

struct UpiHeader {
  RawBytes<9> reserved0;
  FixedText<13> readerVersion;
  RawBytes<33> reserved22;
  bool operator==(const UpiHeader&) const = default;
};
void DecodeUpiHeader(const uint8_t* bytes, UpiHeader* out);
void EncodeUpiHeader(const UpiHeader& h, uint8_t* bytes);
// The header this reader writes: its version tag, zeros, a blank at 34.
UpiHeader NewUpiHeader();

struct UpiRecord {
  FixedText<36> from;
  FixedText<36> to;
  FixedText<72> subject;
  uint32_t written = 0;  // seconds since 1970, local clock
  FixedText<13> fileName;
  FixedText<21> echoTag;
  uint16_t flags = 0;
  bool operator==(const UpiRecord&) const = default;
};
void DecodeUpiRecord(const uint8_t* bytes, UpiRecord* out);
void EncodeUpiRecord(const UpiRecord& r, uint8_t* bytes);

struct NetRecord {
  FixedText<36> fromUserName;
  FixedText<36> toUserName;
  FixedText<72> subject;
  FixedText<20> dateTime;
  uint16_t timesRead = 0;
  int16_t destNode = 0;
  int16_t origNode = 0;
  uint16_t cost = 0;
  int16_t origNet = 0;
  int16_t destNet = 0;
  RawBytes<8> reserved176;
  uint16_t replyTo = 0;
  uint16_t attribute = 0;
  uint16_t nextReply = 0;
  FixedText<13> fileName;
  FixedText<21> echoTag;
  int16_t destZone = 0;
  int16_t destPoint = 0;
  uint32_t written = 0;
  bool operator==(const NetRecord&) const = default;
};
void DecodeNetRecord(const uint8_t* bytes, NetRecord* out);
void EncodeNetRecord(const NetRecord& r, uint8_t* bytes);

// Where the records of an index file start, how long they are and where
// their text file name lies.
struct IndexLayout {
  size_t headerSize;
  size_t recordSize;
  size_t fileNameOffset;
};
constexpr IndexLayout kUpiLayout = {kUpiHeaderSize, kUpiRecordSize, 148};
constexpr IndexLayout kNetLayout = {0, kNetRecordSize, 190};
