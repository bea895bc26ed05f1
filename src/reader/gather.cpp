#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/text_words.h"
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

// The first place from `at` on that holds no blank, or the end of the
// subject (its first NUL, or its size).
size_t SkipBlanks(const uint8_t* subject, size_t at) {
  while (at < kSubjectSize && subject[at] != 0 && IsBlank(static_cast<char>(subject[at]))) ++at;
  return at;
}

// Whether "RE: " (either case) stands at `at` in the subject.
bool IsReplyAt(const uint8_t* subject, size_t at) {
  return at + 4 <= kSubjectSize && AsciiUpper(subject[at]) == 'R' &&
         AsciiUpper(subject[at + 1]) == 'E' && subject[at + 2] == ':' && subject[at + 3] == ' ';
}

// A header's sort key: its subject's (see SortKeySpan) with a to z taken
// as capitals and NULs after it, as two words, bytes 0 to 7 and 8 to 14.
// No key holds a NUL (a subject ends at its first), so comparing two keys
// byte by byte orders them as comparing the keys does, a shorter key before
// a longer one it begins.
struct SortKey {
  uint64_t words[2];
};

SortKey SortKeyOf(const uint8_t* header) {
  // The 16 bytes from any place in the subject lie within the header.
  static_assert(kFtiSubjectOffset + kSubjectSize + 16 <= kFtiRecordSize);
  using namespace text_words;
  const uint8_t* subject = header + kFtiSubjectOffset;
  size_t start = SkipBlanks(subject, 0);
  if (IsReplyAt(subject, start)) start = SkipBlanks(subject, start + 4);
  const uint64_t first = Load(subject + start), rest = Load(subject + start + 8);
  size_t length = std::min(kSortKeyLength, kSubjectSize - start);
  const uint64_t firstNuls = Nuls(first), restNuls = Nuls(rest);
  if (firstNuls)
    length = std::min(length, FirstFlagged(firstNuls));
  else if (restNuls)
    length = std::min(length, 8 + FirstFlagged(restNuls));
  while (length > 0 && IsBlank(static_cast<char>(subject[start + length - 1]))) --length;
  return {{Upper(Prefix(first, length)), Upper(Prefix(rest, length > 8 ? length - 8 : 0))}};
}

// The headers of an area taken in file order, and their nodes written in
// the order of their keys, equal keys in file order: a radix sort on
// digits of two key bytes each, the last digit first, whose passes keep the
// order of equal digits. A digit every key shares takes no pass, and the
// last pass writes the nodes.
class SubjectSort {
 public:
  explicit SubjectSort(size_t capacity) {
    keys_.reserve(capacity);
    facts_.reserve(capacity);
  }

  void Add(const uint8_t* header) {
    const SortKey key = SortKeyOf(header);
    for (size_t w = 0; w < 2; ++w) {
      anyBits_[w] |= key.words[w];
      allBits_[w] &= key.words[w];
    }
    keys_.push_back(key);
    facts_.push_back(FactsOf(header));
  }

  void WriteNodes(std::vector<MessageNode>& nodes) const {
    const size_t n = keys_.size();
    nodes.resize(n);
    if (n == 0) return;
    std::vector<size_t> passes;  // where the digits that take one lie, the last first
    for (size_t digit = kKeyDigits; digit-- > 0;) {
      const size_t at = 2 * digit;
      if (DigitOf(anyBits_, at) != DigitOf(allBits_, at)) passes.push_back(at);
    }
    std::vector<uint16_t> order(n), sorted(n), digits(n);
    for (size_t i = 0; i < n; ++i) order[i] = static_cast<uint16_t>(i);
    std::vector<uint32_t> next;
    for (size_t pass = 0; pass < passes.size(); ++pass) {
      // A digit's value has every bit all keys have there, and no bit no
      // key has: the counts need only the values between those two.
      const uint16_t lowest = DigitOf(allBits_, passes[pass]);
      next.assign(DigitOf(anyBits_, passes[pass]) - lowest + 1, 0);
      for (size_t i = 0; i < n; ++i)
        ++next[digits[i] = DigitOf(keys_[i].words, passes[pass]) - lowest];
      uint32_t at = 0;
      for (uint32_t& count : next) count = std::exchange(at, at + count);
      if (pass + 1 < passes.size()) {
        for (uint16_t i : order) sorted[next[digits[i]]++] = i;
        order.swap(sorted);
      } else {
        for (uint16_t i : order) {
          const uint32_t place = next[digits[i]]++;
          nodes[place] = NodeOf(facts_[i], i, place + 1);
        }
        return;
      }
    }
    for (size_t i = 0; i < n; ++i) nodes[i] = NodeOf(facts_[i], i, i + 1);
  }

 private:
  static constexpr size_t kKeyDigits = 8;  // the two words, byte 15 always a NUL

  // Key bytes `at` and `at` + 1 (at even) as one number that orders as they do.
  static uint16_t DigitOf(const uint64_t (&words)[2], size_t at) {
    const uint64_t pair = words[at / 8] >> (8 * (at % 8));
    return static_cast<uint16_t>((pair & 0xFF) << 8 | (pair >> 8 & 0xFF));
  }

  std::vector<SortKey> keys_;
  std::vector<HeaderFacts> facts_;
  // Bits set in some key, and in every key.
  uint64_t anyBits_[2] = {0, 0}, allBits_[2] = {~uint64_t{0}, ~uint64_t{0}};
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
  SubjectSort sort(gPacket.currentArea ? gPacket.currentArea->totalMessages : 0);
  while (const uint8_t* header = headers.Next()) {
    sort.Add(header);
    gReader.highestMsgNum = std::max(gReader.highestMsgNum, GetLE16(header + kFtiMsgNumOffset));
  }
  sort.WriteNodes(gReader.messages);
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
