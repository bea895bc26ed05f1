#include "reply/reply_formats.h"

#include <cstdlib>

#include "config/version.h"
#include "packet/packet_formats.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/boxes.h"

namespace {

// Offset 34 of the header holds a blank; it lies in the last reserved run.
constexpr size_t kHeaderBlankAt = 34 - 22;

std::string ReaderVersionTag() {
  return std::string("Kestrel ") + VersionNumber();
}

// The decimal value at the start of a text, as the C library reads one.
int LeadingNumber(const std::string& text) {
  return std::atoi(text.c_str());
}

}  // namespace

void DecodeUpiHeader(const uint8_t* p, UpiHeader* h) {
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
  h.readerVersion.set(ReaderVersionTag());
  h.reserved22.bytes[kHeaderBlankAt] = ' ';
  return h;
}

void DecodeUpiRecord(const uint8_t* p, UpiRecord* r) {
  r->from.decode(p);
  r->to.decode(p + 36);
  r->subject.decode(p + 72);
  r->written = GetLE32(p + 144);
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
  r->destNode = GetLE16s(p + 166);
  r->origNode = GetLE16s(p + 168);
  r->cost = GetLE16(p + 170);
  r->origNet = GetLE16s(p + 172);
  r->destNet = GetLE16s(p + 174);
  r->reserved176.decode(p + 176);
  r->replyTo = GetLE16(p + 184);
  r->attribute = GetLE16(p + 186);
  r->nextReply = GetLE16(p + 188);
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

int NextReplyNumber(std::FILE* index, const IndexLayout& layout, const std::string& areaNumber) {
  std::string remembered;
  if (std::fseek(index, static_cast<long>(layout.headerSize), SEEK_SET) == 0) {
    std::string record(layout.recordSize, '\0');
    while (std::fread(record.data(), 1, record.size(), index) == record.size()) {
      FixedText<13> field;
      field.decode(reinterpret_cast<const uint8_t*>(record.data()) + layout.fileNameOffset);
      std::string name = FieldText(field);
      if (EqualsNoCase(name.substr(0, name.find('.')), areaNumber)) remembered = name;
    }
  }
  std::fseek(index, 0, SEEK_END);
  if (remembered.find_first_not_of(' ') == std::string::npos) return 1;
  size_t tail = remembered.size() >= 3 ? remembered.size() - 3 : 0;
  return LeadingNumber(remembered.substr(tail)) + 1;
}

int NextReplyNumber(const std::string& indexPath, const IndexLayout& layout,
                    const std::string& areaNumber) {
  std::FILE* index = std::fopen(indexPath.c_str(), "rb");
  if (!index) return 1;
  int number = NextReplyNumber(index, layout, areaNumber);
  std::fclose(index);
  return number;
}

std::string ReplyTextName(const std::string& areaNumber, int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s.%03d", areaNumber.c_str(), number);
  return name;
}

bool IsPlainAreaNumber(const std::string& areaNumber) {
  if (areaNumber.empty() || areaNumber.size() > 5) return false;
  for (char c : areaNumber) {
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    bool digit = c >= '0' && c <= '9';
    if (!letter && !digit && c != '-' && c != '_') return false;
  }
  return true;
}

bool CreateReplyIndex(const std::string& path) {
  if (std::FILE* existing = std::fopen(path.c_str(), "rb")) {
    std::fclose(existing);
    return true;
  }
  uint8_t bytes[kUpiHeaderSize] = {};
  EncodeUpiHeader(NewUpiHeader(), bytes);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool written = f && std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    // A half-written header would pass for a reply index with no replies.
    if (f) platform::DeleteFile(path);
    ShowError("Disk write error, cannot create *.UPI file.");
  }
  return written;
}

bool AppendUpiRecord(std::FILE* index, const UpiRecord& r) {
  uint8_t bytes[kUpiRecordSize];
  EncodeUpiRecord(r, bytes);
  if (std::fseek(index, 0, SEEK_END) != 0) return false;
  bool written = std::fwrite(bytes, 1, sizeof bytes, index) == sizeof bytes;
  return std::fflush(index) == 0 && written;
}

bool AppendNetRecord(const std::string& path, const NetRecord& r) {
  uint8_t bytes[kNetRecordSize];
  EncodeNetRecord(r, bytes);
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) return false;
  bool written = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
  return std::fclose(f) == 0 && written;
}

void StripTrailingEof(const std::string& textPath) {
  std::FILE* f = std::fopen(textPath.c_str(), "r+b");
  if (!f) return;
  if (std::fseek(f, -1, SEEK_END) == 0) {
    int last = std::fgetc(f);
    if (last == 0x1A && std::fseek(f, -1, SEEK_END) == 0) std::fputc(' ', f);
  }
  std::fclose(f);
}
