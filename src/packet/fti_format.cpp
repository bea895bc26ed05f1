/*
 * Converts message headers between their 186-byte records and FtiRecord, and words the attribute
 * bits for display. Both directions go field by field at fixed offsets, so the struct's layout in
 * memory does not matter, but a change to one must be made in the other. Neither checks the size
 * of the buffer it is given.
 */
#include "packet/fti_format.h"

void DecodeFtiRecord(const uint8_t* bytes, FtiRecord* out) {
  out->from.decode(bytes + kFtiFromOffset);
  out->to.decode(bytes + kFtiToOffset);
  out->subject.decode(bytes + kFtiSubjectOffset);
  out->date.decode(bytes + 144);
  out->msgNum = GetLE16(bytes + kFtiMsgNumOffset);
  out->replyTo = GetLE16(bytes + 166);
  out->replyAt = GetLE16(bytes + 168);
  // Signed and not range-checked: the bytes FF FF FF FF give -1.
  out->textOffset = GetLE32s(bytes + kFtiTextOffsetOffset);
  out->textLength = GetLE32s(bytes + kFtiTextLengthOffset);
  out->attributes = GetLE16(bytes + kFtiAttributesOffset);
  out->origZone = GetLE16(bytes + 180);
  out->origNet = GetLE16(bytes + 182);
  out->origNode = GetLE16(bytes + 184);
}

void EncodeFtiRecord(const FtiRecord& r, uint8_t* bytes) {
  r.from.encode(bytes + kFtiFromOffset);
  r.to.encode(bytes + kFtiToOffset);
  r.subject.encode(bytes + kFtiSubjectOffset);
  r.date.encode(bytes + 144);
  PutLE16(bytes + kFtiMsgNumOffset, r.msgNum);
  PutLE16(bytes + 166, r.replyTo);
  PutLE16(bytes + 168, r.replyAt);
  PutLE32(bytes + 170, static_cast<uint32_t>(r.textOffset));
  PutLE32(bytes + 174, static_cast<uint32_t>(r.textLength));
  PutLE16(bytes + kFtiAttributesOffset, r.attributes);
  PutLE16(bytes + 180, r.origZone);
  PutLE16(bytes + 182, r.origNet);
  PutLE16(bytes + 184, r.origNode);
}

std::string FormatAttributes(uint16_t attributes) {
  static const char* const kBitTexts[] = {
      "Pvt  ",        "Crash  ",  "Rec'd  ",     "Sent  ",  "F/Attach  ",
      "In Transit  ", "Orphan  ", "Kill/Sent  ", "Local  ", "Hold  ",
  };
  std::string text;
  for (int bit = 0; bit < 10; ++bit) {
    // The table is in bit order: 0x0101 gives "Pvt  Local  ".
    if (attributes & (1u << bit)) text += kBitTexts[bit];
  }
  // With both request bits set only the file request is shown.
  if (attributes & attrFileRequest) {
    text += "File Request";
  } else if (attributes & attrUpdateRequest) {
    text += "UpdateRequest";
  }
  // Cuts as well as pads: the ten texts together take 79 characters.
  text.resize(52, ' ');
  return text;
}
