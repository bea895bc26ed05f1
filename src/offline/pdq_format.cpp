/*
 * Converts the offline configuration header between its file bytes and PdqHeader, and words
 * password types for display. Decoder and encoder use the same offsets, so a change to one must be
 * made in the other.
 */
#include "offline/pdq_format.h"

namespace {

constexpr const char* kTypeNames[kPasswordTypes] = {"Inactive", "Door Only", "Reader Only",
                                                    "Reader and Door"};
constexpr const char* kTypeStatus[kPasswordTypes] = {"Inactive.", "DOOR Only.", "READER Only.",
                                                     "Reader and Door."};

}  // namespace

const char* PasswordTypeName(int type) {
  // The range is checked first because a type can be a raw byte from the file, beyond the table.
  return type >= 0 && type < kPasswordTypes ? kTypeNames[type] : "";
}

const char* PasswordTypeStatus(int type) {
  return type >= 0 && type < kPasswordTypes ? kTypeStatus[type] : "UNKNOWN!";
}

void DecodePdqHeader(const uint8_t* p, PdqHeader* h) {
  for (size_t i = 0; i < kPdqKeywords; ++i) h->keywords[i].decode(p + 21 * i);
  for (size_t i = 0; i < kPdqKeywords; ++i) h->filters[i].decode(p + 210 + 21 * i);
  for (size_t i = 0; i < kPdqMacros; ++i) h->macros[i].decode(p + 420 + 78 * i);
  // The fields lie without gaps: 210 + 210 + 3 * 78 puts the password at 654, and its 21 bytes put
  // the type at 675.
  h->password.decode(p + 654);
  h->passwordType = p[675];
  h->doorFlags = GetLE16(p + 676);
}

void EncodePdqHeader(const PdqHeader& h, uint8_t* p) {
  for (size_t i = 0; i < kPdqKeywords; ++i) h.keywords[i].encode(p + 21 * i);
  for (size_t i = 0; i < kPdqKeywords; ++i) h.filters[i].encode(p + 210 + 21 * i);
  for (size_t i = 0; i < kPdqMacros; ++i) h.macros[i].encode(p + 420 + 78 * i);
  h.password.encode(p + 654);
  p[675] = h.passwordType;
  PutLE16(p + 676, h.doorFlags);
}
