// Reading the files of a reply packet back from their bytes (reply and
// netmail index, offline configuration, file requests), written
// apart from the reader's own decoders so that a test of what the reader
// wrote does not trust the code that wrote it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedReply {
  std::string from, to, subject, fileName, echoTag;
  uint32_t written = 0;
  uint16_t flags = 0;
};

struct DecodedNetmail {
  std::string from, to, subject, fileName, echoTag;
  int zone = 0, net = 0, node = 0, point = 0;
  uint16_t attribute = 0;
  uint32_t written = 0;
};

// A reply index: its version tag and its records; false when it is shorter
// than its header or its records do not fill it exactly.
bool DecodeReplyIndex(const std::string& bytes, std::string* version,
                      std::vector<DecodedReply>* replies);
// A netmail index; false when its size is no whole number of records.
bool DecodeNetmailIndex(const std::string& bytes, std::vector<DecodedNetmail>* netmails);

struct DecodedPdq {
  std::vector<std::string> keywords, filters;  // ten each
  std::vector<std::string> macros;             // three
  std::string storedPassword;                  // as the file holds it, scrambled
  uint8_t passwordType = 0;
  uint16_t doorFlags = 0;
  std::vector<std::string> areaTags;
};
// An offline configuration (BOARD.PDQ): its 678-byte header and the area
// tags behind it; false when it is shorter than the header or the tags do
// not fill it exactly.
bool DecodeOfflineConfig(const std::string& bytes, DecodedPdq* pdq);
// A file request list (BOARD.REQ); false when its size is no whole number
// of 13-byte records.
bool DecodeFileRequests(const std::string& bytes, std::vector<std::string>* names);
