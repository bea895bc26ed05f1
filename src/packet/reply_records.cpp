/*
 * Moves the reply index header and records and the netmail records between raw bytes and structs,
 * field by field at fixed offsets, so neither struct padding nor the byte order of the machine
 * reaches the files. Each Decode function mirrors an Encode function, and an offset changed in one
 * must change in the other. They work on bare pointers and check no length, so the caller provides
 * a buffer of the full record size.
 */
#include "packet/reply_records.h"

#include <string>

#include "config/version.h"

namespace {

// Offset 34 of the header holds a blank; it lies in the last reserved run.
constexpr size_t kHeaderBlankAt = 34 - 22;

}  // namespace

void DecodeUpiHeader(const uint8_t* p, UpiHeader* h) {
  // The three fields leave no gap: 9 + 13 = 22 and 22 + 33 = 55, the header size.
  h->reserved0.decode(p);
  h->readerVersion.decode(p + 9);
  h->reserved22.decode(p + 22);
}

void EncodeUpiHeader(const UpiHeader& h, uint8_t* p) {
  h.reserved0.encode(p);
  h.readerVersion.encode(p + 9);
  h.reserved22.encode(p + 22);
}

UpiHeader NewUpiHeader() {
  UpiHeader h;
  // set() keeps 12 characters here; "Kestrel " takes 8, which leaves 4 for the version number.
  h.readerVersion.set(std::string("Kestrel ") + VersionNumber());
  h.reserved22.bytes[kHeaderBlankAt] = ' ';
  return h;
}

void DecodeUpiRecord(const uint8_t* p, UpiRecord* r) {
  r->from.decode(p);
  r->to.decode(p + 36);
  r->subject.decode(p + 72);
  r->written = GetLE32(p + 144);
  // This offset is repeated in kUpiLayout.fileNameOffset, so the two must agree.
  r->fileName.decode(p + 148);
  r->echoTag.decode(p + 161);
  r->flags = GetLE16(p + 182);
}

void EncodeUpiRecord(const UpiRecord& r, uint8_t* p) {
  r.from.encode(p);
  r.to.encode(p + 36);
  r.subject.encode(p + 72);
  PutLE32(p + 144, r.written);
  r.fileName.encode(p + 148);
  r.echoTag.encode(p + 161);
  PutLE16(p + 182, r.flags);
}

void DecodeNetRecord(const uint8_t* p, NetRecord* r) {
  r->fromUserName.decode(p);
  r->toUserName.decode(p + 36);
  r->subject.decode(p + 72);
  r->dateTime.decode(p + 144);
  r->timesRead = GetLE16(p + 164);
  // The node pair is stored destination first, the net pair below origin first.
  r->destNode = GetLE16s(p + 166);
  r->origNode = GetLE16s(p + 168);
  r->cost = GetLE16(p + 170);
  r->origNet = GetLE16s(p + 172);
  r->destNet = GetLE16s(p + 174);
  r->reserved176.decode(p + 176);
  r->replyTo = GetLE16(p + 184);
  r->attribute = GetLE16(p + 186);
  r->nextReply = GetLE16(p + 188);
  // The same offset stands in kNetLayout.fileNameOffset.
  r->fileName.decode(p + 190);
  r->echoTag.decode(p + 203);
  r->destZone = GetLE16s(p + 224);
  r->destPoint = GetLE16s(p + 226);
  r->written = GetLE32(p + 228);
}

void EncodeNetRecord(const NetRecord& r, uint8_t* p) {
  r.fromUserName.encode(p);
  r.toUserName.encode(p + 36);
  r.subject.encode(p + 72);
  r.dateTime.encode(p + 144);
  PutLE16(p + 164, r.timesRead);
  // The cast keeps the bits: -1 is written as 0xFFFF, and GetLE16s reads it back as -1.
  PutLE16(p + 166, static_cast<uint16_t>(r.destNode));
  PutLE16(p + 168, static_cast<uint16_t>(r.origNode));
  PutLE16(p + 170, r.cost);
  PutLE16(p + 172, static_cast<uint16_t>(r.origNet));
  PutLE16(p + 174, static_cast<uint16_t>(r.destNet));
  r.reserved176.encode(p + 176);
  PutLE16(p + 184, r.replyTo);
  PutLE16(p + 186, r.attribute);
  PutLE16(p + 188, r.nextReply);
  r.fileName.encode(p + 190);
  r.echoTag.encode(p + 203);
  PutLE16(p + 224, static_cast<uint16_t>(r.destZone));
  PutLE16(p + 226, static_cast<uint16_t>(r.destPoint));
  PutLE32(p + 228, r.written);
}
