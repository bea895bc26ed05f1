#include <algorithm>
#include <array>
#include <cstring>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reader/area_headers.h"
#include "reader/reader_ops.h"
#include "services/boxes.h"

namespace {

constexpr size_t kSortKeyLength = 15;
constexpr size_t kSubjectSize = 72;

// Opens the gathering box and the FTI file; nullptr (box closed, the
// reason on the console) when the file cannot be opened.
std::FILE* StartGathering(int boxWidth, const char* text) {
  ui_open_window(0, 0, 2, boxWidth - 1, 0 | ExplodeStyle(), 0x0E, 0x0E, kCentreBoth);
  AddShadow();
  ui_print_centred(text);
  ui_flush();
  gReader.highestMsgNum = 0;
  gReader.messages.clear();
  gReader.currentMessage = -1;
  std::string path = FtiPath();
  std::FILE* fti = platform::OpenNoFollow(path, "rb");
  if (!fti) {
    ui_console_write("File not there: " + path + "\r\n");
    ui_close_window();
  }
  return fti;
}

AreaHeaders CurrentAreaHeaders(std::FILE* fti) {
  const AreaNode* area = gPacket.currentArea;
  return AreaHeaders(fti, area ? area->ftiOffset : 0, area ? area->totalMessages : 0);
}

// What a node takes from its header.
struct HeaderFacts {
  uint16_t msgNum = 0;
  uint16_t attributes = 0;
};

HeaderFacts FactsOf(const uint8_t* header) {
  return {GetLE16(header + kFtiMsgNumOffset), GetLE16(header + kFtiAttributesOffset)};
}

// The node of the area's i-th header, at `position` in the reading order.
MessageNode NodeOf(const HeaderFacts& facts, size_t i, size_t position) {
  MessageNode node;
  node.msgNum = facts.msgNum;
  node.position = static_cast<uint16_t>(position);
  node.attributes = node.fileAttributes = facts.attributes;
  node.headerOffset = static_cast<int32_t>(gPacket.currentArea->ftiOffset + i * kFtiRecordSize);
  return node;
}

void FinishGathering(std::FILE* fti) {
  std::fclose(fti);
  if (!gReader.messages.empty()) gReader.currentMessage = 0;
  ui_close_window();
}

bool IsBlank(char c) {
  return static_cast<uint8_t>(c) <= 0x20;
}

struct Span {
  size_t start = 0, length = 0;
};

// Where a subject's sort key lies in it.
Span SortKeySpan(const char* text, size_t n) {
  size_t i = 0;
  while (i < n && IsBlank(text[i])) ++i;
  if (n - i >= 4 && AsciiUpper(text[i]) == 'R' && AsciiUpper(text[i + 1]) == 'E' &&
      text[i + 2] == ':' && text[i + 3] == ' ') {
    i += 4;
    while (i < n && IsBlank(text[i])) ++i;
  }
  size_t end = std::min(n, i + kSortKeyLength);
  while (end > i && IsBlank(text[end - 1])) --end;
  return {i, end - i};
}

// A header's place in the sort: its key, with a to z taken as capitals and
// NULs after it, and its place in the file. No key holds a NUL (a subject
// ends at its first), so comparing two keys byte by byte orders them as
// comparing the keys does, a shorter key before a longer one it begins.
struct SortRecord {
  uint8_t key[kSortKeyLength];
  uint16_t index;  // an area holds at most 65,535 headers
  HeaderFacts facts;
};

void SetSortKey(const uint8_t* subject, SortRecord& record) {
  const char* text = reinterpret_cast<const char*>(subject);
  Span span = SortKeySpan(text, FixedTextLength(text, kSubjectSize));
  std::memset(record.key, 0, kSortKeyLength);
  for (size_t i = 0; i < span.length; ++i) record.key[i] = AsciiUpper(subject[span.start + i]);
}

// Orders records by their keys, equal keys in the order they come: a radix
// sort on the most significant byte first, whose passes keep the order of
// equal bytes, skipping the bytes a run's keys share, with short runs
// finished by insertion. The passes move records between the records and a
// scratch copy, and each run ends where its caller wants it.
class KeySort {
 public:
  void Sort(std::vector<SortRecord>& records) {
    scratch_.resize(records.size());
    SortRun(records.data(), scratch_.data(), records.size(), 0, false);
  }

 private:
  static constexpr size_t kInsertionRun = 48;

  // Eight key bytes from `at` as one number that orders as they do.
  static uint64_t Word(const SortRecord& r, size_t at) {
    uint64_t word = 0;
    for (size_t i = 0; i < 8; ++i) word = word << 8 | r.key[at + i];
    return word;
  }
  static bool Less(const SortRecord& a, const SortRecord& b) {
    uint64_t x = Word(a, 0), y = Word(b, 0);
    return x != y ? x < y : Word(a, kSortKeyLength - 8) < Word(b, kSortKeyLength - 8);
  }

  static void InsertionSort(SortRecord* run, size_t n) {
    for (size_t i = 1; i < n; ++i) {
      SortRecord item = run[i];
      size_t j = i;
      for (; j > 0 && Less(item, run[j - 1]); --j) run[j] = run[j - 1];
      run[j] = item;
    }
  }

  // The first byte from `depth` on in which the run's keys differ
  // (kSortKeyLength when they are all equal).
  static size_t FirstDifference(const SortRecord* run, size_t n, size_t depth) {
    size_t end = kSortKeyLength;
    for (size_t i = 1; i < n && end > depth; ++i) {
      size_t d = depth;
      while (d < end && run[i].key[d] == run[0].key[d]) ++d;
      end = d;
    }
    return end;
  }

  static void Copy(SortRecord* to, const SortRecord* from, size_t n) {
    std::memcpy(static_cast<void*>(to), from, n * sizeof *from);
  }

  // Sorts the n records at `run` (their keys agree before `depth`) into
  // `run`, or into `other` when intoOther is set; the other is scratch.
  void SortRun(SortRecord* run, SortRecord* other, size_t n, size_t depth, bool intoOther) {
    if (n > 1) depth = FirstDifference(run, n, depth);
    if (n < 2 || depth == kSortKeyLength || n <= kInsertionRun) {
      if (n > 1 && depth < kSortKeyLength) InsertionSort(run, n);
      if (intoOther) Copy(other, run, n);
      return;
    }
    size_t counts[256] = {};
    for (size_t i = 0; i < n; ++i) ++counts[run[i].key[depth]];
    size_t next[256];
    for (size_t b = 0, at = 0; b < 256; ++b) {
      next[b] = at;
      at += counts[b];
    }
    for (size_t i = 0; i < n; ++i) other[next[run[i].key[depth]]++] = run[i];
    // Each bucket now lies in `other`; keys that ended here (byte 0) are
    // equal from here on, and already in order.
    for (size_t b = 0, at = 0; b < 256; at += counts[b], ++b) {
      if (counts[b] == 0) continue;
      if (b == 0 || counts[b] == 1) {
        if (!intoOther) Copy(run + at, other + at, counts[b]);
      } else {
        SortRun(other + at, run + at, counts[b], depth + 1, !intoOther);
      }
    }
  }

  std::vector<SortRecord> scratch_;
};

}  // namespace

std::string SubjectSortKey(const std::string& subject) {
  Span span = SortKeySpan(subject.data(), subject.size());
  return subject.substr(span.start, span.length);
}

bool SortKeyLess(const std::string& a, const std::string& b) {
  auto folded = [](std::string text) {
    for (char& c : text) c = static_cast<char>(AsciiUpper(static_cast<uint8_t>(c)));
    return text;
  };
  return folded(a) < folded(b);
}

int GatherMessages() {
  std::FILE* fti = StartGathering(25, " Gathering Messages...");
  if (!fti) return -1;
  AreaHeaders headers = CurrentAreaHeaders(fti);
  gReader.messages.reserve(gPacket.currentArea ? gPacket.currentArea->totalMessages : 0);
  while (const uint8_t* header = headers.Next()) {
    size_t i = gReader.messages.size();
    gReader.messages.push_back(NodeOf(FactsOf(header), i, i + 1));
  }
  if (!gReader.messages.empty()) gReader.highestMsgNum = gReader.messages.back().msgNum;
  FinishGathering(fti);
  return 0;
}

int GatherSorted() {
  std::FILE* fti = StartGathering(33, " Gathering/Sorting Messages...");
  if (!fti) return -1;
  AreaHeaders headers = CurrentAreaHeaders(fti);
  std::vector<SortRecord> records(gPacket.currentArea ? gPacket.currentArea->totalMessages : 0);
  size_t count = 0;
  while (const uint8_t* header = headers.Next()) {
    SortRecord& record = records[count];
    record.index = static_cast<uint16_t>(count++);
    record.facts = FactsOf(header);
    SetSortKey(header + kFtiSubjectOffset, record);
    gReader.highestMsgNum = std::max(gReader.highestMsgNum, record.facts.msgNum);
  }
  records.resize(count);
  KeySort().Sort(records);
  gReader.messages.reserve(records.size());
  for (const SortRecord& record : records)
    gReader.messages.push_back(NodeOf(record.facts, record.index, gReader.messages.size() + 1));
  FinishGathering(fti);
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
