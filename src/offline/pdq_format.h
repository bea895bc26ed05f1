// The offline configuration file (BOARD.PDQ) a door reads back: a 678-byte
// header of door settings, then the echo tags of the areas to pack, 21
// bytes each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "packet/packet_formats.h"
#include "platform/binary.h"

constexpr size_t kPdqHeaderSize = 678;
constexpr size_t kPdqAreaTagSize = 21;
constexpr size_t kPdqKeywords = 10;
constexpr size_t kPdqMacros = 3;

constexpr uint16_t pdqHotkeys = 0x0001;
constexpr uint16_t pdqXpert = 0x0002;
constexpr uint16_t pdqAreaList = 0x0004;
constexpr uint16_t pdqGraphics = 0x0008;
// Set when the user does not want his own messages in his packets.
constexpr uint16_t pdqNoOwnMail = 0x0010;

// "Inactive", "Door Only", "Reader Only", "Reader and Door".
const char* PasswordTypeName(int type);
// "Inactive.", "DOOR Only." ...; "UNKNOWN!" for a value outside the four.
const char* PasswordTypeStatus(int type);

struct PdqHeader {
  std::array<FixedText<21>, kPdqKeywords> keywords;
  std::array<FixedText<21>, kPdqKeywords> filters;
  std::array<FixedText<78>, kPdqMacros> macros;
  FixedText<21> password;  // scrambled in the file
  uint8_t passwordType = 0;
  uint16_t doorFlags = 0;
  bool operator==(const PdqHeader&) const = default;
};
void DecodePdqHeader(const uint8_t* bytes, PdqHeader* out);
void EncodePdqHeader(const PdqHeader& h, uint8_t* bytes);
