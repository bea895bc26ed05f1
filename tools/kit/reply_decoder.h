// Reading reply and netmail index files back from their bytes, written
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
