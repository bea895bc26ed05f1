/*
 * Translates the INF header, INF area and MIX records between their packed bytes and the structs,
 * and shifts passwords to and from their stored form. Each decoder has an encoder that uses the
 * same offsets, so a change to one must be made in the other. No function checks a length: the
 * caller supplies a buffer of the full record size.
 */
#include "packet/packet_formats.h"

void DecodeInfHeader(const uint8_t* p, InfHeader* h) {
  h->byte0 = p[0];
  // Five names of 13 bytes start at 1, 14, 27, 40 and 53; the last ends at 65, just before
  // unused66.
  for (size_t i = 0; i < h->readerFiles.size(); ++i) h->readerFiles[i].decode(p + 1 + 13 * i);
  h->unused66.decode(p + 66);
  h->archiveType = p[75];
  h->loginName.decode(p + 76);
  h->aliasName.decode(p + 119);
  h->packetPassword.decode(p + 162);
  h->passwordType = p[183];
  h->zone = GetLE16(p + 184);
  h->net = GetLE16(p + 186);
  h->node = GetLE16(p + 188);
  h->point = GetLE16(p + 190);
  h->sysopName.decode(p + 192);
  h->systemName.decode(p + 235);
  h->maxFileRequests = p[300];
  h->unused301.decode(p + 301);
  h->doorFlags = GetLE16(p + 307);
  // Ten entries of 21 bytes fill 309 to 518, so the filters begin at 519; they end at 728, where
  // the macros take over.
  for (size_t i = 0; i < h->keywords.size(); ++i) h->keywords[i].decode(p + 309 + 21 * i);
  for (size_t i = 0; i < h->filters.size(); ++i) h->filters[i].decode(p + 519 + 21 * i);
  for (size_t i = 0; i < h->macros.size(); ++i) h->macros[i].decode(p + 729 + 80 * i);
  h->netmailFlags = GetLE16(p + 969);
  h->netmailCredit = GetLE16(p + 971);
  h->netmailDebit = GetLE16(p + 973);
  // 975 + 255 = 1230, which is kInfHeaderSize: a decode reads right up to the end of the header.
  h->unused975.decode(p + 975);
}

void EncodeInfHeader(const InfHeader& h, uint8_t* p) {
  p[0] = h.byte0;
  for (size_t i = 0; i < h.readerFiles.size(); ++i) h.readerFiles[i].encode(p + 1 + 13 * i);
  // The unused ranges are written back from the struct too, so a header that is decoded and
  // encoded again keeps its bytes there.
  h.unused66.encode(p + 66);
  p[75] = h.archiveType;
  h.loginName.encode(p + 76);
  h.aliasName.encode(p + 119);
  h.packetPassword.encode(p + 162);
  p[183] = h.passwordType;
  PutLE16(p + 184, h.zone);
  PutLE16(p + 186, h.net);
  PutLE16(p + 188, h.node);
  PutLE16(p + 190, h.point);
  h.sysopName.encode(p + 192);
  h.systemName.encode(p + 235);
  p[300] = h.maxFileRequests;
  h.unused301.encode(p + 301);
  PutLE16(p + 307, h.doorFlags);
  for (size_t i = 0; i < h.keywords.size(); ++i) h.keywords[i].encode(p + 309 + 21 * i);
  for (size_t i = 0; i < h.filters.size(); ++i) h.filters[i].encode(p + 519 + 21 * i);
  for (size_t i = 0; i < h.macros.size(); ++i) h.macros[i].encode(p + 729 + 80 * i);
  PutLE16(p + 969, h.netmailFlags);
  PutLE16(p + 971, h.netmailCredit);
  PutLE16(p + 973, h.netmailDebit);
  h.unused975.encode(p + 975);
}

// The fields fill the 80-byte record without gaps: 6 + 21 + 50 + 2 + 1.
void DecodeInfArea(const uint8_t* p, InfArea* a) {
  a->areaNumber.decode(p);
  a->echoTag.decode(p + 6);
  a->title.decode(p + 27);
  a->areaFlags = GetLE16(p + 77);
  a->networkType = p[79];
}

void EncodeInfArea(const InfArea& a, uint8_t* p) {
  a.areaNumber.encode(p);
  a.echoTag.encode(p + 6);
  a.title.encode(p + 27);
  PutLE16(p + 77, a.areaFlags);
  p[79] = a.networkType;
}

void DecodeMixRecord(const uint8_t* p, MixRecord* m) {
  m->areaNumber.decode(p);
  m->totalMessages = GetLE16(p + 6);
  m->personalMessages = GetLE16(p + 8);
  // The offset takes four bytes, 10 to 13, and completes the 14-byte record.
  m->ftiOffset = GetLE32(p + 10);
}

void EncodeMixRecord(const MixRecord& m, uint8_t* p) {
  m.areaNumber.encode(p);
  PutLE16(p + 6, m.totalMessages);
  PutLE16(p + 8, m.personalMessages);
  PutLE32(p + 10, m.ftiOffset);
}

std::string UnscramblePassword(const std::string& stored) {
  std::string plain = stored;
  // Going through uint8_t makes the shift wrap within a byte whatever the sign of char: a stored
  // 80 gives 65, and a stored 5 gives 246.
  for (char& c : plain) c = static_cast<char>(static_cast<uint8_t>(c) - kPasswordOffset);
  return plain;
}

std::string ScramblePassword(const std::string& plain) {
  std::string stored = plain;
  // The exact inverse: 65 becomes 80, and 246 becomes 261, which wraps to 5.
  for (char& c : stored) c = static_cast<char>(static_cast<uint8_t>(c) + kPasswordOffset);
  return stored;
}
