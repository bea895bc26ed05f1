/*
 * Numbers and names the reply text files and appends records to the two index files. A new number
 * comes from the last matching index record plus one, and FreeReplyNumber can move it past texts
 * already on disk. IsPlainAreaNumber is the base of IsReplyTextName, which NextReplyNumber relies
 * on before it parses digits. Both append functions encode a record into a byte buffer and share
 * AppendRecord, which works out the write position from the file size.
 */
#include "reply/reply_formats.h"

#include <cstdlib>

#include "packet/packet_formats.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/boxes.h"

namespace {

// Only a name this reader could have written counts: "12.-99" or "12.1000"
// would give a number outside 1..999.
bool IsNumberedTextName(const std::string& name) {
  // The subtraction counts only because IsReplyTextName is tested first and proves there is a dot:
  // "12.007" has 6 characters with the dot at 2, so 6 - 2 - 1 = 3.
  size_t dot = name.find('.');
  return IsReplyTextName(name) && name.size() - dot - 1 == 3;
}

}  // namespace

int NextReplyNumber(std::FILE* index, const IndexLayout& layout, const std::string& areaNumber) {
  std::string remembered;
  if (std::fseek(index, static_cast<long>(layout.headerSize), SEEK_SET) == 0) {
    std::string record(layout.recordSize, '\0');
    while (std::fread(record.data(), 1, record.size(), index) == record.size()) {
      FixedText<13> field;
      field.decode(reinterpret_cast<const uint8_t*>(record.data()) + layout.fileNameOffset);
      std::string name = FieldText(field);
      // A later match replaces an earlier one even if its number is lower: 12.007 followed by
      // 12.003 leads to 4, not 8.
      if (IsNumberedTextName(name) && EqualsNoCase(name.substr(0, name.find('.')), areaNumber))
        remembered = name;
    }
  }
  // Clears the end-of-file state too, and gives the repositioning that C requires on an update
  // stream before a caller goes from reading to writing.
  std::fseek(index, 0, SEEK_END);
  if (remembered.empty()) return 1;
  // IsNumberedTextName has made sure of three closing digits: 12.007 gives 7 + 1 = 8, and 12.999
  // gives 1000.
  return std::atoi(remembered.c_str() + remembered.size() - 3) + 1;
}

int NextReplyNumber(const std::string& indexPath, const IndexLayout& layout,
                    const std::string& areaNumber) {
  std::FILE* index = std::fopen(indexPath.c_str(), "rb");
  if (!index) return 1;
  int number = NextReplyNumber(index, layout, areaNumber);
  std::fclose(index);
  return number;
}

int FreeReplyNumber(const std::string& dir, const std::string& areaNumber, int number) {
  // The limit is tested first, so the search ends at 1000 without looking for such a file. With
  // 12.005 and 12.006 present, 5 becomes 7.
  while (number <= kMaxReplyNumber &&
         !platform::ResolveCase(dir + ReplyTextName(areaNumber, number)).empty())
    ++number;
  return number;
}

std::string ReplyTextName(const std::string& areaNumber, int number) {
  char name[32];
  // The padding matters: NextReplyNumber passes over names without exactly three digits, so 7 has
  // to be written as 007.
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

bool IsReplyTextName(const std::string& fileName) {
  size_t dot = fileName.find('.');
  // The split is at the first dot, so "12.7.1" fails on its second one. The number of digits is
  // left open here; "12.7" passes.
  if (dot == std::string::npos || dot + 1 == fileName.size()) return false;
  if (!IsPlainAreaNumber(fileName.substr(0, dot))) return false;
  return fileName.find_first_not_of("0123456789", dot + 1) == std::string::npos;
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
  // Buffered bytes may reach the disk only on closing, so a failing fclose counts as a failed
  // write.
  if (f && std::fclose(f) != 0) written = false;
  if (!written) {
    // A half-written header would pass for a reply index with no replies.
    if (f) platform::DeleteFile(path);
    ShowError("Disk write error, cannot create *.UPI file.");
  }
  return written;
}

namespace {

// Writes a record behind the last whole record of an index open for
// update. Every reader of the file skips a truncated last record, so a
// record put behind one would be read out of step with its bytes; it goes
// over the truncated bytes instead.
bool AppendRecord(std::FILE* index, const IndexLayout& layout, const uint8_t* bytes) {
  int64_t size = platform::FileSizeOf(index);
  if (size < 0) return false;
  int64_t header = static_cast<int64_t>(layout.headerSize);
  // The division drops a partial record. If the header took 100 bytes and a record 50, a file of
  // 270 bytes would hold 170 / 50 = 3 records and the new one would start at 250, over the 20 odd
  // bytes.
  int64_t records = size > header ? (size - header) / static_cast<int64_t>(layout.recordSize) : 0;
  int64_t at = header + records * static_cast<int64_t>(layout.recordSize);
  if (std::fseek(index, static_cast<long>(at), SEEK_SET) != 0) return false;
  bool written = std::fwrite(bytes, 1, layout.recordSize, index) == layout.recordSize;
  // The flush stands first so that it runs after a short write as well; it brings out a full disk
  // while the caller can still report it.
  return std::fflush(index) == 0 && written;
}

}  // namespace

bool AppendUpiRecord(std::FILE* index, const UpiRecord& r) {
  uint8_t bytes[kUpiRecordSize];
  EncodeUpiRecord(r, bytes);
  return AppendRecord(index, kUpiLayout, bytes);
}

bool AppendNetRecord(const std::string& path, const NetRecord& r) {
  uint8_t bytes[kNetRecordSize];
  EncodeNetRecord(r, bytes);
  // "r+b" keeps the records but fails on a missing file; "w+b" creates the file but empties an
  // existing one, so it must come second.
  std::FILE* f = std::fopen(path.c_str(), "r+b");
  if (!f) f = std::fopen(path.c_str(), "w+b");
  if (!f) return false;
  bool written = AppendRecord(f, kNetLayout, bytes);
  return std::fclose(f) == 0 && written;
}

void StripTrailingEof(const std::string& textPath) {
  std::FILE* f = std::fopen(textPath.c_str(), "r+b");
  if (!f) return;
  // On an empty file this seek fails and nothing is changed.
  if (std::fseek(f, -1, SEEK_END) == 0) {
    int last = std::fgetc(f);
    // The second seek goes back over the byte just read and is also what allows writing after
    // reading on the same stream.
    if (last == 0x1A && std::fseek(f, -1, SEEK_END) == 0) std::fputc(' ', f);
  }
  std::fclose(f);
}
