// The packet control file (INF) and the area index (MIX), field by field.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/binary.h"

constexpr size_t kInfHeaderSize = 1230;
constexpr size_t kInfAreaSize = 80;
constexpr size_t kMixRecordSize = 14;
// The most areas a packet may list (as many as a 16-bit count holds): the
// area list of such a packet and its local INF copy stay within a few tens
// of megabytes. A packet whose INF or MIX claims more is refused, and a
// local INF copy is read no further.
constexpr size_t kMaxInfAreas = 65535;
constexpr size_t kInfArchiveTypeOffset = 75;
// Every character of a stored password is the plain character plus this;
// the door uses the same value.
constexpr int kPasswordOffset = 15;

// Where the packet password applies.
enum PasswordType : uint8_t {
  kPasswordInactive = 0,
  kPasswordDoorOnly = 1,
  kPasswordReaderOnly = 2,
  kPasswordReaderAndDoor = 3,
};
constexpr int kPasswordTypes = 4;
constexpr bool ReaderAsksPassword(int type) {
  return type == kPasswordReaderOnly || type == kPasswordReaderAndDoor;
}

constexpr uint16_t areaDownload = 0x0001;
constexpr uint16_t areaAlias = 0x0002;
constexpr uint16_t areaAnyName = 0x0004;
constexpr uint16_t areaEcho = 0x0008;
constexpr uint16_t areaNetmail = 0x0010;
constexpr uint16_t areaWritable = 0x0020;
constexpr uint16_t areaPrivateLocked = 0x0040;
constexpr uint16_t areaPrivateForced = 0x0080;

struct InfHeader {
  uint8_t byte0 = 0;
  std::array<FixedText<13>, 5> readerFiles;
  RawBytes<9> unused66;
  uint8_t archiveType = 0;
  FixedText<43> loginName;
  FixedText<43> aliasName;
  FixedText<21> packetPassword;
  uint8_t passwordType = 0;
  uint16_t zone = 0, net = 0, node = 0, point = 0;
  FixedText<43> sysopName;
  FixedText<65> systemName;
  uint8_t maxFileRequests = 0;
  RawBytes<6> unused301;
  uint16_t doorFlags = 0;
  std::array<FixedText<21>, 10> keywords;
  std::array<FixedText<21>, 10> filters;
  std::array<FixedText<80>, 3> macros;
  uint16_t netmailFlags = 0;
  uint16_t netmailCredit = 0;
  uint16_t netmailDebit = 0;
  RawBytes<255> unused975;

  bool operator==(const InfHeader&) const = default;
};
void DecodeInfHeader(const uint8_t* bytes, InfHeader* out);
void EncodeInfHeader(const InfHeader& h, uint8_t* bytes);

struct InfArea {
  FixedText<6> areaNumber;
  FixedText<21> echoTag;
  FixedText<50> title;
  uint16_t areaFlags = 0;
  uint8_t networkType = 0;
  bool operator==(const InfArea&) const = default;
};
void DecodeInfArea(const uint8_t* bytes, InfArea* out);
void EncodeInfArea(const InfArea& a, uint8_t* bytes);

struct MixRecord {
  FixedText<6> areaNumber;
  uint16_t totalMessages = 0;
  uint16_t personalMessages = 0;
  uint32_t ftiOffset = 0;
  bool operator==(const MixRecord&) const = default;
};
void DecodeMixRecord(const uint8_t* bytes, MixRecord* out);
void EncodeMixRecord(const MixRecord& m, uint8_t* bytes);

// A text field as the reader keeps it: at most the field's capacity, so a
// field written without its terminator cannot grow past its width.
template <size_t N>
std::string FieldText(const FixedText<N>& field) {
  return field.str().substr(0, FixedText<N>::capacity());
}

// Packet extensions by weekday (Sunday first); a door adds a digit.
inline constexpr const char* kDayExtensions[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// Password as stored <-> as typed.
std::string UnscramblePassword(const std::string& stored);
std::string ScramblePassword(const std::string& plain);
// Whether a character of a plain password survives scrambling: its code
// raised by the offset must stay a byte, or it would be stored as another
// character (0xF1 as the NUL that ends the password).
constexpr bool PasswordCharStorable(uint8_t c) {
  return c <= 0xFF - kPasswordOffset;
}
