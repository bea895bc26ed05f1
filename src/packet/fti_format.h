// Message headers (FTI records) and their attribute bits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/binary.h"

// Four texts of 36 + 36 + 72 + 20 = 164 bytes, then 22 bytes of numbers.
constexpr size_t kFtiRecordSize = 186;
// Where the fields the reader takes straight from a header's bytes lie.
constexpr size_t kFtiFromOffset = 0;
constexpr size_t kFtiToOffset = 36;
constexpr size_t kFtiSubjectOffset = 72;
constexpr size_t kFtiMsgNumOffset = 164;
constexpr size_t kFtiTextOffsetOffset = 170;
constexpr size_t kFtiTextLengthOffset = 174;
constexpr size_t kFtiAttributesOffset = 178;

// FormatAttributes finds its texts by bit number for 0x0001 to 0x0200, so changing one of these
// values means changing its table.
constexpr uint16_t attrPrivate = 0x0001;
constexpr uint16_t attrCrash = 0x0002;
constexpr uint16_t attrReceived = 0x0004;
constexpr uint16_t attrSent = 0x0008;
constexpr uint16_t attrFileAttach = 0x0010;
constexpr uint16_t attrInTransit = 0x0020;
constexpr uint16_t attrOrphan = 0x0040;
constexpr uint16_t attrKillSent = 0x0080;
constexpr uint16_t attrLocal = 0x0100;
constexpr uint16_t attrHold = 0x0200;
// Shares the word with the attributes, but FormatAttributes gives it no text, nor msgReplied.
constexpr uint16_t msgRead = 0x0400;
constexpr uint16_t attrFileRequest = 0x0800;
constexpr uint16_t msgReplied = 0x2000;
constexpr uint16_t attrUpdateRequest = 0x8000;

// Equality compares each field, so two headers that differ only in msgRead are unequal.
struct FtiRecord {
  FixedText<36> from;
  FixedText<36> to;
  FixedText<72> subject;
  FixedText<20> date;
  uint16_t msgNum = 0;
  uint16_t replyTo = 0;
  uint16_t replyAt = 0;
  int32_t textOffset = 0;
  int32_t textLength = 0;
  uint16_t attributes = 0;
  uint16_t origZone = 0, origNet = 0, origNode = 0;
  bool operator==(const FtiRecord&) const = default;
};
// The caller provides kFtiRecordSize bytes; the encoder likewise writes up to that size.
void DecodeFtiRecord(const uint8_t* bytes, FtiRecord* out);
void EncodeFtiRecord(const FtiRecord& r, uint8_t* bytes);

// Exactly 52 characters.
std::string FormatAttributes(uint16_t attributes);
