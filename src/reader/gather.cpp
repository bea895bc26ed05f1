#include <algorithm>
#include <cstring>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reader/reader_ops.h"
#include "services/boxes.h"

namespace {

struct AreaRecords {
  std::vector<uint8_t> bytes;
  size_t count = 0;
};

// Opens the gathering box and reads every header of the current area in one
// pass; false (box closed) when the FTI file cannot be opened.
bool ReadAreaRecords(int boxWidth, const char* text, AreaRecords* out) {
  ui_open_window(0, 0, 2, boxWidth - 1, 0 | ExplodeStyle(), 0x0E, 0x0E, kCentreBoth);
  AddShadow();
  ui_print_centred(text);
  ui_flush();
  gReader.highestMsgNum = 0;
  gReader.messages.clear();
  gReader.currentMessage = -1;
  std::string path = FtiPath();
  std::FILE* fti = std::fopen(path.c_str(), "rb");
  if (!fti) {
    ui_console_write("File not there: " + path + "\r\n");
    ui_close_window();
    return false;
  }
  const AreaNode* area = gPacket.currentArea;
  size_t total = area ? area->totalMessages : 0;
  out->count = 0;
  // A short file ends the area early, so never ask for more than it holds.
  int64_t fileSize = platform::FileSizeOf(fti);
  int64_t start = area ? static_cast<int64_t>(area->ftiOffset) : 0;
  size_t available = fileSize > start ? static_cast<size_t>(fileSize - start) : 0;
  out->bytes.resize(std::min(total * kFtiRecordSize, available));
  if (!out->bytes.empty() && std::fseek(fti, start, SEEK_SET) == 0) {
    out->count = std::fread(out->bytes.data(), 1, out->bytes.size(), fti) / kFtiRecordSize;
  }
  std::fclose(fti);
  return true;
}

FtiRecord HeaderAt(const AreaRecords& records, size_t i) {
  FtiRecord header;
  DecodeFtiRecord(records.bytes.data() + i * kFtiRecordSize, &header);
  return header;
}

// The node of the area's i-th header.
MessageNode NodeFromHeader(const FtiRecord& header, size_t i) {
  MessageNode node;
  node.msgNum = header.msgNum;
  node.replyTo = header.replyTo;
  node.attributes = header.attributes;
  node.headerOffset = static_cast<int32_t>(gPacket.currentArea->ftiOffset + i * kFtiRecordSize);
  return node;
}

std::string StripLeading(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && static_cast<uint8_t>(text[i]) <= 0x20) ++i;
  return text.substr(i);
}

int CompareKeys(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    uint8_t x = static_cast<uint8_t>(AsciiUpper(a[i]));
    uint8_t y = static_cast<uint8_t>(AsciiUpper(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::string SubjectSortKey(const std::string& subject) {
  std::string text = StripLeading(subject);
  if (text.size() >= 4 && AsciiUpper(text[0]) == 'R' && AsciiUpper(text[1]) == 'E' &&
      text[2] == ':' && text[3] == ' ') {
    text = StripLeading(text.substr(4));
  }
  text = StripLeading(text.substr(0, 15));
  while (!text.empty() && static_cast<uint8_t>(text.back()) <= 0x20) text.pop_back();
  return text;
}

bool SortKeyLess(const std::string& a, const std::string& b) {
  return CompareKeys(a, b) < 0;
}

int GatherMessages() {
  AreaRecords records;
  if (!ReadAreaRecords(25, " Gathering Messages...", &records)) return -1;
  gReader.messages.reserve(records.count);
  for (size_t i = 0; i < records.count; ++i) {
    MessageNode node = NodeFromHeader(HeaderAt(records, i), i);
    node.position = static_cast<uint16_t>(i + 1);
    gReader.messages.push_back(node);
  }
  if (!gReader.messages.empty()) {
    gReader.highestMsgNum = gReader.messages.back().msgNum;
    gReader.currentMessage = 0;
  }
  ui_close_window();
  return 0;
}

int GatherSorted() {
  AreaRecords records;
  if (!ReadAreaRecords(33, " Gathering/Sorting Messages...", &records)) return -1;
  struct Keyed {
    std::string key;
    MessageNode node;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(records.count);
  for (size_t i = 0; i < records.count; ++i) {
    FtiRecord header = HeaderAt(records, i);
    keyed.push_back({SubjectSortKey(header.subject.str()), NodeFromHeader(header, i)});
    gReader.highestMsgNum = std::max(gReader.highestMsgNum, header.msgNum);
  }
  // Stable, so equal keys keep their file order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return SortKeyLess(a.key, b.key); });
  gReader.messages.reserve(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) {
    keyed[i].node.position = static_cast<uint16_t>(i + 1);
    gReader.messages.push_back(keyed[i].node);
  }
  if (!gReader.messages.empty()) gReader.currentMessage = 0;
  ui_close_window();
  return 0;
}

void SelectMessageAt(int n) {
  gReader.currentMessage = n >= 0 && n < static_cast<int>(gReader.messages.size()) ? n : -1;
}

int FindMessage(uint16_t number) {
  for (size_t i = 0; i < gReader.messages.size(); ++i) {
    if (gReader.messages[i].msgNum == number) {
      gReader.currentMessage = static_cast<int>(i);
      return 0;
    }
  }
  return -1;
}
