#include "reader/gather.h"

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
#include "reader/reader_state.h"
#include "services/boxes.h"

namespace {

constexpr size_t kSortKeyLength = 15;
constexpr size_t kSubjectSize = 72;

// Opens the gathering box and the FTI file; nullptr (box closed, the
// reason on the console) when the file cannot be opened.
std::FILE* StartGathering(AreaSession& session, int boxWidth, const char* text) {
  ui_open_window(0, 0, 2, boxWidth - 1, 0 | ExplodeStyle(), 0x0E, 0x0E, kCentreBoth);
  AddShadow();
  ui_print_centred(text);
  ui_flush();
  session.highestMsgNum = 0;
  session.messages.clear();
  session.currentMessage = -1;
  std::string path = FtiPath(session);
  std::FILE* fti = platform::OpenNoFollow(path, "rb");
  if (!fti) {
    ui_console_write("File not there: " + path + "\r\n");
    ui_close_window();
  }
  return fti;
}

// The byte where the area's headers begin.
int64_t FirstHeaderOffset(AreaSession& session) {
  return session.area ? session.area->ftiOffset : 0;
}

AreaHeaders CurrentAreaHeaders(AreaSession& session, std::FILE* fti) {
  const AreaNode* area = session.area;
  return AreaHeaders(fti, FirstHeaderOffset(session), area ? area->totalMessages : 0);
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
MessageNode NodeOf(const HeaderFacts& facts, int64_t first, size_t i, size_t position) {
  MessageNode node;
  node.msgNum = facts.msgNum;
  node.position = static_cast<uint16_t>(position);
  node.attributes = node.fileAttributes = facts.attributes;
  node.headerOffset = static_cast<int32_t>(first + static_cast<int64_t>(i * kFtiRecordSize));
  return node;
}

void FinishGathering(AreaSession& session, std::FILE* fti) {
  std::fclose(fti);
  if (!session.messages.empty()) session.currentMessage = 0;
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

// Where a subject's sort key begins: past the blanks and one "RE: " (in
// either case) with the blanks after it. The reply is found without a
// branch, since a board's subjects are replies or not at random.
size_t KeyStart(const uint8_t* subject) {
  constexpr uint64_t kReply = 'R' | 'E' << 8 | ':' << 16 | ' ' << 24;
  constexpr uint64_t kCapitals = 0xFFFFDFDF;  // 'r' and 'e' as 'R' and 'E'
  const size_t start = SkipBlanks(subject, 0);
  const bool reply =
      start + 4 <= kSubjectSize && (text_words::Load(subject + start) & kCapitals) == kReply;
  return SkipBlanks(subject, start + 4 * reply);
}

// A header's sort key: its subject's (see SortKeySpan) with a to z taken
// as capitals and NULs after it, as two words, bytes 0 to 7 and 8 to 14.
// No key holds a NUL (a subject ends at its first), so comparing two keys
// byte by byte orders them as comparing the keys does, a shorter key before
// a longer one it begins.
struct SortKey {
  uint64_t words[2];
  bool operator==(const SortKey&) const = default;
};

// The 16 bytes from any place in the subject lie within the header.
static_assert(kFtiSubjectOffset + kSubjectSize + 16 <= kFtiRecordSize);

SortKey SortKeyOf(const uint8_t* header) {
  using namespace text_words;
  const uint8_t* subject = header + kFtiSubjectOffset;
  const size_t start = KeyStart(subject);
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

// The bytes a header's sort key is made of, as they stand: the 15 from
// where the key begins, and that place when the subject's end may cut the
// key short. Headers with equal raw keys have equal sort keys. Most
// subjects have no blank before their key, which then begins at 0 or after
// a "RE: ", found without a branch: a board's subjects are replies or not
// at random.
SortKey RawKeyOf(const uint8_t* header) {
  using namespace text_words;
  constexpr uint64_t kReply = 'R' | 'E' << 8 | ':' << 16 | ' ' << 24;
  constexpr uint64_t kCapitals = 0xFFFFDFDF;  // 'r' and 'e' as 'R' and 'E'
  const uint8_t* subject = header + kFtiSubjectOffset;
  const uint64_t head = Load(subject);
  size_t start = (head & kCapitals) == kReply ? 4 : 0;
  if (IsBlank(static_cast<char>(head)) || IsBlank(static_cast<char>(subject[start])))
    start = KeyStart(subject);
  const uint64_t cut = start + kSortKeyLength > kSubjectSize ? start : 0;
  return {{Load(subject + start), Prefix(Load(subject + start + 8), 7) | cut << 56}};
}

// The distinct keys of those met, numbered as first met: an open table of
// twice as many slots as keys, at least. A slot holds a part of its key's
// hash beside the key's number, so that a slot of another key is passed
// over without looking at the key, and the table stays small.
class KeySet {
 public:
  KeySet() { Resize(kFirstBits); }

  // The key's number, a new one when the key was not met before (*added
  // set then).
  uint32_t NumberOf(const SortKey& key, bool* added) {
    const uint64_t hash = HashOf(key);
    const auto tag = static_cast<uint32_t>(hash);
    for (size_t slot = SlotOf(hash);; slot = (slot + 1) & mask_) {
      const Slot& s = slots_[slot];
      if (s.number == 0) break;
      if (s.tag == tag && keys_[s.number - 1] == key) {
        *added = false;
        return s.number - 1;
      }
    }
    const auto number = static_cast<uint32_t>(keys_.size());
    keys_.push_back(key);
    Put(hash, number);
    if (2 * keys_.size() > slots_.size()) Resize(bits_ + 1);
    *added = true;
    return number;
  }
  const std::vector<SortKey>& keys() const { return keys_; }

 private:
  static constexpr unsigned kFirstBits = 10;
  struct Slot {
    uint32_t tag = 0;
    uint32_t number = 0;  // the key's number + 1, 0 for an empty slot
  };

  static uint64_t HashOf(const SortKey& key) {
    const uint64_t w = key.words[0] ^ (key.words[1] << 29 | key.words[1] >> 35);
    return (w ^ w >> 32) * 0x9E3779B97F4A7C15u;
  }
  size_t SlotOf(uint64_t hash) const { return static_cast<size_t>(hash >> (64 - bits_)); }
  void Put(uint64_t hash, uint32_t number) {
    size_t slot = SlotOf(hash);
    while (slots_[slot].number != 0) slot = (slot + 1) & mask_;
    slots_[slot] = {static_cast<uint32_t>(hash), number + 1};
  }
  void Resize(unsigned bits) {
    bits_ = bits;
    slots_.assign(size_t{1} << bits, Slot{});
    mask_ = slots_.size() - 1;
    for (uint32_t k = 0; k < keys_.size(); ++k) Put(HashOf(keys_[k]), k);
  }

  std::vector<SortKey> keys_;
  std::vector<Slot> slots_;
  unsigned bits_ = 0;
  size_t mask_ = 0;
};

// The headers of an area taken in file order, and their nodes written in
// the order of their keys, equal keys in file order. A board's subjects come
// in threads, so an area holds few keys and fewer raw keys than headers:
// each header's raw key is looked up, a sort key made only for a raw key
// not met before, only the distinct sort keys are sorted, and one pass in
// file order puts each node after the nodes of every key before its own.
class SubjectSort {
 public:
  explicit SubjectSort(size_t capacity) { headers_.reserve(capacity); }

  void Add(const uint8_t* header) {
    bool added;
    const uint32_t raw = raw_.NumberOf(RawKeyOf(header), &added);
    if (added) {
      sortKeyOf_.push_back(sorted_.NumberOf(SortKeyOf(header), &added));
    }
    headers_.push_back({sortKeyOf_[raw], FactsOf(header)});
  }

  // The area's first header is at `first`.
  void WriteNodes(std::vector<MessageNode>& nodes, int64_t first) const {
    nodes.resize(headers_.size());
    // The keys as numbers that order as their bytes do, the first byte
    // the highest.
    struct Ordered {
      uint64_t high, low;
      uint32_t key;
    };
    const std::vector<SortKey>& keys = sorted_.keys();
    std::vector<Ordered> ordered(keys.size());
    for (uint32_t k = 0; k < keys.size(); ++k)
      ordered[k] = {BytesInOrder(keys[k].words[0]), BytesInOrder(keys[k].words[1]), k};
    std::sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
      return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    // The headers of each key, counted four ways at once so that a key
    // met in a row does not wait on its own count.
    std::vector<uint32_t> counts(4 * keys.size());
    {
      size_t i = 0;
      for (; i + 4 <= headers_.size(); i += 4)
        for (size_t w = 0; w < 4; ++w) ++counts[4 * headers_[i + w].key + w];
      for (; i < headers_.size(); ++i) ++counts[4 * headers_[i].key];
    }
    auto count = [&counts](uint32_t k) {
      return counts[4 * k] + counts[4 * k + 1] + counts[4 * k + 2] + counts[4 * k + 3];
    };
    // Where each key's next node goes.
    std::vector<uint32_t> next(keys.size());
    uint32_t at = 0;
    for (const Ordered& o : ordered) next[o.key] = std::exchange(at, at + count(o.key));
    for (size_t i = 0; i < headers_.size(); ++i) {
      const uint32_t place = next[headers_[i].key]++;
      nodes[place] = NodeOf(headers_[i].facts, first, i, place + 1);
    }
  }

 private:
  static uint64_t BytesInOrder(uint64_t word) {
    uint64_t reversed = 0;
    for (int i = 0; i < 8; ++i, word >>= 8) reversed = reversed << 8 | (word & 0xFF);
    return reversed;
  }

  struct Header {
    uint32_t key;  // the number of its sort key
    HeaderFacts facts;
  };
  std::vector<Header> headers_;  // in file order
  KeySet raw_, sorted_;
  std::vector<uint32_t> sortKeyOf_;  // the sort key number of each raw key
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

int GatherMessages(AreaSession& session) {
  std::FILE* fti = StartGathering(session, 25, " Gathering Messages...");
  if (!fti) return -1;
  AreaHeaders headers = CurrentAreaHeaders(session, fti);
  session.messages.reserve(session.area ? session.area->totalMessages : 0);
  const int64_t first = FirstHeaderOffset(session);
  while (const uint8_t* header = headers.Next()) {
    size_t i = session.messages.size();
    session.messages.push_back(NodeOf(FactsOf(header), first, i, i + 1));
  }
  if (!session.messages.empty()) session.highestMsgNum = session.messages.back().msgNum;
  FinishGathering(session, fti);
  return 0;
}

int GatherSorted(AreaSession& session) {
  std::FILE* fti = StartGathering(session, 33, " Gathering/Sorting Messages...");
  if (!fti) return -1;
  AreaHeaders headers = CurrentAreaHeaders(session, fti);
  SubjectSort sort(session.area ? session.area->totalMessages : 0);
  while (const uint8_t* header = headers.Next()) {
    sort.Add(header);
    session.highestMsgNum = std::max(session.highestMsgNum, GetLE16(header + kFtiMsgNumOffset));
  }
  sort.WriteNodes(session.messages, FirstHeaderOffset(session));
  FinishGathering(session, fti);
  return 0;
}

void SelectMessageAt(AreaSession& session, int n) {
  session.currentMessage = n >= 0 && n < static_cast<int>(session.messages.size()) ? n : -1;
}

int FindMessage(AreaSession& session, uint16_t number) {
  for (size_t i = 0; i < session.messages.size(); ++i) {
    if (session.messages[i].msgNum == number) {
      session.currentMessage = static_cast<int>(i);
      return 0;
    }
  }
  return -1;
}
