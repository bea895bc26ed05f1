/*
 * Decodes four kinds of reply packet file from fixed byte offsets, low byte first. Each decoder
 * clears its list or struct, checks the total size, then walks the records. The helpers do no size
 * check of their own, so that check must come before any field is read.
 */
#include "kit/reply_decoder.h"

namespace {

constexpr size_t kHeader = 55;
constexpr size_t kReply = 184;
constexpr size_t kNetmail = 232;
constexpr size_t kPdqHeader = 678;
constexpr size_t kPdqTag = 21;
constexpr size_t kRequest = 13;

// The NUL-terminated text at an offset, never past the field.
std::string Text(const std::string& bytes, size_t at, size_t field) {
  // A field filled to its last byte has no NUL; find then gives npos and the whole field is kept.
  std::string raw = bytes.substr(at, field);
  return raw.substr(0, raw.find('\0'));
}

unsigned Byte(const std::string& bytes, size_t at) {
  // Where char is signed, 0xFF would otherwise widen to a huge unsigned value instead of 255.
  return static_cast<unsigned char>(bytes[at]);
}

uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(Byte(bytes, at) + 256 * Byte(bytes, at + 1));
}

int SignedWord(const std::string& bytes, size_t at) {
  int w = Word(bytes, at);
  // Two's complement by hand: 0xFFFF becomes 65535 - 65536 = -1, while 0x7FFF stays 32767.
  return w >= 0x8000 ? w - 0x10000 : w;
}

uint32_t Long(const std::string& bytes, size_t at) {
  // The low word comes first: bytes 78 56 34 12 give 0x5678 + 65536 * 0x1234 = 0x12345678.
  return Word(bytes, at) + 65536u * Word(bytes, at + 2);
}

}  // namespace

bool DecodeReplyIndex(const std::string& bytes, std::string* version,
                      std::vector<DecodedReply>* replies) {
  replies->clear();
  // The length test must come first, as the unsigned subtraction would wrap on a shorter file. 55
  // bytes are a valid index without replies, 239 hold one, 240 fail.
  if (bytes.size() < kHeader || (bytes.size() - kHeader) % kReply != 0) return false;
  *version = Text(bytes, 9, 13);
  for (size_t at = kHeader; at < bytes.size(); at += kReply) {
    DecodedReply r;
    r.from = Text(bytes, at, 36);
    r.to = Text(bytes, at + 36, 36);
    r.subject = Text(bytes, at + 72, 72);
    r.written = Long(bytes, at + 144);
    r.fileName = Text(bytes, at + 148, 13);
    r.echoTag = Text(bytes, at + 161, 21);
    r.flags = Word(bytes, at + 182);
    replies->push_back(r);
  }
  return true;
}

bool DecodeNetmailIndex(const std::string& bytes, std::vector<DecodedNetmail>* netmails) {
  netmails->clear();
  // An empty file passes and gives no netmails.
  if (bytes.size() % kNetmail != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += kNetmail) {
    DecodedNetmail n;
    n.from = Text(bytes, at, 36);
    n.to = Text(bytes, at + 36, 36);
    n.subject = Text(bytes, at + 72, 72);
    n.node = SignedWord(bytes, at + 166);
    n.net = SignedWord(bytes, at + 174);
    n.attribute = Word(bytes, at + 186);
    n.fileName = Text(bytes, at + 190, 13);
    n.echoTag = Text(bytes, at + 203, 21);
    n.zone = SignedWord(bytes, at + 224);
    n.point = SignedWord(bytes, at + 226);
    n.written = Long(bytes, at + 228);
    netmails->push_back(n);
  }
  return true;
}

bool DecodeOfflineConfig(const std::string& bytes, DecodedPdq* pdq) {
  *pdq = DecodedPdq{};
  if (bytes.size() < kPdqHeader || (bytes.size() - kPdqHeader) % kPdqTag != 0) return false;
  for (size_t i = 0; i < 10; ++i) {
    // Empty slots are kept, so a position in the list is the slot number. The filters start where
    // ten keywords of 21 bytes end, at 210.
    pdq->keywords.push_back(Text(bytes, 21 * i, 21));
    pdq->filters.push_back(Text(bytes, 210 + 21 * i, 21));
  }
  for (size_t i = 0; i < 3; ++i) pdq->macros.push_back(Text(bytes, 420 + 78 * i, 78));
  pdq->storedPassword = Text(bytes, 654, 21);
  pdq->passwordType = static_cast<uint8_t>(Byte(bytes, 675));
  pdq->doorFlags = Word(bytes, 676);
  for (size_t at = kPdqHeader; at < bytes.size(); at += kPdqTag)
    pdq->areaTags.push_back(Text(bytes, at, kPdqTag));
  return true;
}

bool DecodeFileRequests(const std::string& bytes, std::vector<std::string>* names) {
  names->clear();
  if (bytes.size() % kRequest != 0) return false;
  for (size_t at = 0; at < bytes.size(); at += kRequest)
    names->push_back(Text(bytes, at, kRequest));
  return true;
}
