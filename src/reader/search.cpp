// Moving by other means than next and previous: the header search (a mode
// of the reader), the personal scan, the jump to a number and the reply
// links.
#include "reader/search.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/charset.h"
#include "platform/text.h"
#include "platform/text_match.h"
#include "platform/text_words.h"
#include "reader/area_headers.h"
#include "reader/find_text.h"
#include "reader/gather.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "services/boxes.h"

namespace {

constexpr Attr kFieldAttr = 0x70;
constexpr Attr kFormAttr = 0x1B;
constexpr int kIndicatorRow = 0;
constexpr int kIndicatorCol = 34;
constexpr const char* kIndicator = " SEARCHING ";
constexpr int kIndicatorWidth = 11;
constexpr size_t kNameFieldSize = 36;
constexpr size_t kSubjectFieldSize = 72;

// Copies a name into a pattern field, cut to what the field holds.
template <size_t N>
void SetPattern(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

void ClearCriteria(AreaSession& session) {
  session.criteria = SearchCriteria{};
  session.hitShown = false;
}

// The text of a field: up to its first NUL, or all of it.
template <size_t N>
std::string_view FieldText(const char* field) {
  return std::string_view(field, FixedTextLength(field, N));
}

// Sixteen bytes of a field taken at once.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// A pattern folded once for testing many headers: its text with a to z as
// capitals, and its first two bytes as they are looked for in a field, a
// letter made small in both the field's byte (by the bits) and the one
// looked for, every other byte as it is, each in all sixteen places; a
// pattern of one byte takes any second byte. An empty text (the pattern
// was blank) takes no part.
// A pattern with a letter beyond ASCII is compared with the fields in
// their own character sets instead, as the lists show them: the typed
// CP437 text and each field decoded, letters in either case.
struct FoldedPattern {
  std::string text;
  Bytes16 firsts{}, firstsBits{}, seconds{}, secondsBits{};
  platform::TextNeedle needle;  // of a pattern beyond ASCII alone

  bool decoded() const { return !needle.empty(); }
};

struct FoldedCriteria {
  FoldedPattern subject, to, from;
  bool matchAll = false;
};

template <size_t N>
FoldedPattern Fold(const char (&pattern)[N]) {
  FoldedPattern folded;
  std::string text(FieldText<N>(pattern));
  if (ui_is_blank(text.c_str())) return folded;
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) >= 0x80; }))
    folded.needle = TypedFindText(text);
  for (char& c : text) c = static_cast<char>(AsciiUpper(static_cast<uint8_t>(c)));
  auto lookFor = [](uint8_t byte, uint8_t* looked, uint8_t* bits) {
    const bool letter = byte >= 'A' && byte <= 'Z';
    *bits = letter ? 0x20 : 0;
    *looked = letter ? byte | 0x20 : byte;
  };
  uint8_t first, firstBits, second, secondBits;
  lookFor(static_cast<uint8_t>(text[0]), &first, &firstBits);
  if (text.size() > 1) {
    lookFor(static_cast<uint8_t>(text[1]), &second, &secondBits);
  } else {
    second = secondBits = 0xFF;  // every byte
  }
  folded.text = std::move(text);
  folded.firsts = first - Bytes16{};
  folded.firstsBits = firstBits - Bytes16{};
  folded.seconds = second - Bytes16{};
  folded.secondsBits = secondBits - Bytes16{};
  return folded;
}

FoldedCriteria Fold(const SearchCriteria& criteria) {
  return {Fold(criteria.subject), Fold(criteria.to), Fold(criteria.from), criteria.matchAll == 1};
}

// The places of a comparison of sixteen bytes that held, as the bits of a
// number, the first place the lowest bit.
uint32_t PlacesOf(Bytes16 held) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(held)));
#else
  uint64_t halves[2];
  std::memcpy(halves, &held, sizeof halves);
  auto bits = [](uint64_t half) {
    return static_cast<uint32_t>(((half & text_words::kTops) * 0x0002040810204081u) >> 56);
  };
  return bits(halves[0]) | bits(halves[1]) << 8;
#endif
}

// The places in the sixteen bytes from p where the pattern's first two
// bytes stand (the bits of *hits, the first place the lowest bit) and where
// NULs stand (*nuls).
void ScanBlock(const uint8_t* p, const FoldedPattern& pattern, uint32_t* hits, uint32_t* nuls) {
  Bytes16 block, next;
  std::memcpy(&block, p, sizeof block);
  std::memcpy(&next, p + 1, sizeof next);
  *nuls = PlacesOf(block == 0);
  *hits = PlacesOf(((block | pattern.firstsBits) == pattern.firsts) &
                   ((next | pattern.secondsBits) == pattern.seconds));
}

// Whether the whole pattern stands at one of the places the hits mark,
// within the text's first `end` bytes.
bool HitHolds(const uint8_t* field, size_t end, const FoldedPattern& pattern, uint64_t hits) {
  const std::string& text = pattern.text;
  const size_t m = text.size();
  for (; hits; hits &= hits - 1) {
    const size_t i = static_cast<size_t>(std::countr_zero(hits));
    if (i + m > end) return false;
    size_t k = 0;
    while (k < m && AsciiUpper(field[i + k]) == static_cast<uint8_t>(text[k])) ++k;
    if (k == m) return true;
  }
  return false;
}

// True when the pattern occurs in the text of a header's field of `size`
// bytes (up to its first NUL, or all of it), letters a to z in either case.
// The field is looked at sixteen places at a time for the pattern's first
// two bytes, so that a place is compared whole only where both stand (a
// byte of a common letter alone stands in most subjects). The first 48
// places are taken at once, without a test between blocks: most texts end
// in them, at a place that differs from header to header. The blocks never
// reach past the header (see Matches), and bytes past the field take no
// part.
bool Contains(const uint8_t* field, size_t size, const FoldedPattern& pattern) {
  constexpr size_t kFirstPlaces = 48;
  uint64_t hits = 0, nuls = 0;
  for (size_t b = 0; b < kFirstPlaces / 16; ++b) {
    uint32_t blockHits, blockNuls;
    ScanBlock(field + 16 * b, pattern, &blockHits, &blockNuls);
    hits |= uint64_t{blockHits} << (16 * b);
    nuls |= uint64_t{blockNuls} << (16 * b);
  }
  const size_t end = std::min<size_t>(size, nuls ? std::countr_zero(nuls) : kFirstPlaces);
  if (end == kFirstPlaces && size > kFirstPlaces) {
    // A long text: the rest sixteen places at a time.
    if (HitHolds(field, size, pattern, hits)) return true;
    for (size_t at = kFirstPlaces; at < size; at += 16) {
      uint32_t blockHits, blockNuls;
      ScanBlock(field + at, pattern, &blockHits, &blockNuls);
      const size_t blockEnd = std::min<size_t>(size - at, std::countr_zero(blockNuls | 0x10000));
      blockHits &= (uint32_t{1} << blockEnd) - 1;
      for (; blockHits; blockHits &= blockHits - 1) {
        const size_t i = at + static_cast<size_t>(std::countr_zero(blockHits));
        if (HitHolds(field + i, size - i, pattern, 1)) return true;
      }
      if (blockEnd < 16) return false;
    }
    return false;
  }
  return HitHolds(field, end, pattern, hits & ((uint64_t{1} << end) - 1));
}

bool ContainsDecoded(const uint8_t* field, size_t size, const FoldedPattern& pattern) {
  const std::string_view bytes(reinterpret_cast<const char*>(field),
                               FixedTextLength(reinterpret_cast<const char*>(field), size));
  return platform::FindTextNeedle(platform::DecodeFieldToUtf8(bytes), pattern.needle).found();
}

// The test of a header, given by its bytes.
bool Matches(const FoldedCriteria& criteria, const uint8_t* header) {
  static_assert(kFtiSubjectOffset + (kSubjectFieldSize + 15) / 16 * 16 + 1 <= kFtiRecordSize);
  static_assert(kFtiToOffset + 48 + 1 <= kFtiRecordSize);
  bool all = true, any = false;
  auto test = [&](const FoldedPattern& pattern, size_t offset, size_t size) {
    if (pattern.text.empty()) return;
    if (pattern.decoded() ? ContainsDecoded(header + offset, size, pattern)
                          : Contains(header + offset, size, pattern))
      any = true;
    else
      all = false;
  };
  test(criteria.subject, kFtiSubjectOffset, kSubjectFieldSize);
  test(criteria.to, kFtiToOffset, kNameFieldSize);
  test(criteria.from, kFtiFromOffset, kNameFieldSize);
  return criteria.matchAll ? all : any;
}

// Tests every header of the area in one pass over the FTI file, in file
// order, whatever the reading order.
void FindMatches(AreaSession& session, SearchMatches& found) {
  const std::vector<MessageNode>& nodes = session.messages;
  found.known = true;
  found.criteria = session.criteria;
  found.matches.clear();
  found.none = false;
  if (nodes.empty()) return;
  // The lowest and highest header, and whether every header lies a whole
  // number of headers from the first node's.
  int32_t lo = nodes[0].headerOffset, hi = lo;
  bool onHeaders = true;
  for (const MessageNode& node : nodes) {
    const int32_t offset = node.headerOffset;
    lo = std::min(lo, offset);
    hi = std::max(hi, offset);
    onHeaders &= (static_cast<int64_t>(offset) - nodes[0].headerOffset) %
                     static_cast<int64_t>(kFtiRecordSize) ==
                 0;
  }
  found.firstOffset = lo;
  // An area's headers are contiguous: the span is never wider than the area.
  const size_t wide = static_cast<size_t>(hi - lo) / kFtiRecordSize + 1;
  size_t span = std::min(nodes.size(), wide);
  found.matches.assign(span, false);
  const FoldedCriteria criteria = Fold(session.criteria);
  AreaHeaders headers(session.fti, found.firstOffset, span);
  bool any = false;
  for (size_t i = 0; const uint8_t* header = headers.Next(); ++i) {
    if (Matches(criteria, header)) {
      found.matches[i] = true;
      any = true;
    }
  }
  found.none = !any && onHeaders && wide <= nodes.size();
}

// Whether the header of the node matches, by the matches found for the
// running search.
bool HeaderMatches(AreaSession& session, const SearchMatches& found, const MessageNode& node) {
  // A header before the first one wraps round to a distance past them all.
  const auto distance = static_cast<uint64_t>(static_cast<int64_t>(node.headerOffset) -
                                              static_cast<int64_t>(found.firstOffset));
  const uint64_t index = distance / kFtiRecordSize;
  if (index < found.matches.size() && index * kFtiRecordSize == distance)
    return found.matches[index];
  FtiRecord header;  // not where one of the area's headers lies: read it
  return ReadHeader(session.fti, node, &header) && MatchesCriteria(session.criteria, header);
}

void ShowNoMoreMatches() {
  ShowTimedBox(26, 1, Colours().windowColour(), "No more matches found!", 50);
}

// Between the area's lowest and highest numbers, whatever the reading
// order: sorted by subject, the first message read need not be the lowest.
bool InRange(AreaSession& session, uint16_t n) {
  const std::vector<MessageNode>& nodes = session.messages;
  if (nodes.empty()) return false;
  auto lowest = std::min_element(
      nodes.begin(), nodes.end(),
      [](const MessageNode& a, const MessageNode& b) { return a.msgNum < b.msgNum; });
  return n >= lowest->msgNum && n <= session.highestMsgNum;
}

}  // namespace

int SearchForm(SearchCriteria& criteria) {
  char answer[2] = "Y";
  criteria.matchAll = 0;
  Attr colour = Colours().windowColour();
  ui_open_window(9, 0, 14, 79, 0, colour, colour, kCentreBoth);
  AddShadow();
  ui_border_text(kBorderBottom, 26, " F10 - Accept    ESC - Abort ", colour);
  ui_border_text(kBorderTop, 30, " Enter Search Fields ", colour);
  ui_print_at(0, 1, colour, "Must match all criteria: ");
  ui_print_at(1, 1, colour, "From: ");
  ui_print_at(2, 1, colour, "To  : ");
  ui_print_at(3, 1, colour, "Subj: ");
  const std::string nameTemplate(35, '*'), subjectTemplate(71, '*');
  ui_form_begin(kFieldAttr, kFieldAttr);
  ui_form_field(0, 26, answer, "Y", nullptr);
  ui_form_field(1, 7, criteria.from, nameTemplate.c_str(), nullptr);
  ui_form_field(2, 7, criteria.to, nameTemplate.c_str(), nullptr);
  ui_form_field(3, 7, criteria.subject, subjectTemplate.c_str(), nullptr);
  ui_form_callbacks(AcceptOnF10);
  ui_form_attr(kFormAttr);
  int aborted = ui_form_run();
  ui_close_window();
  criteria.matchAll = (answer[0] == 'Y' || answer[0] == 'y') && answer[1] == 0 ? 1 : 0;
  if (aborted != 0 || ui_is_blank(answer) ||
      (ui_is_blank(criteria.from) && ui_is_blank(criteria.to) && ui_is_blank(criteria.subject))) {
    ui_cursor(kCursorHidden);
    return -1;
  }
  return 0;
}

bool MatchesCriteria(const SearchCriteria& criteria, const FtiRecord& header) {
  uint8_t bytes[kFtiRecordSize];
  EncodeFtiRecord(header, bytes);
  return Matches(Fold(criteria), bytes);
}

void ShowSearchIndicator() {
  ui_print_abs(kIndicatorRow, kIndicatorCol, 0xCF, kIndicator);
}

void StartSearch(AreaSession& session) {
  ShowSearchIndicator();
  session.searching = true;
  session.searchForward = true;
  session.searchStart = session.currentMessage;
  session.currentMessage = 0;
  session.matches.known = false;  // the file is read afresh for every new search
}

void RemoveSearchIndicator() {
  ui_fill_attr_abs(kIndicatorRow, kIndicatorCol, kIndicatorRow, kIndicatorCol + kIndicatorWidth - 1,
                   0xC4, Colours().headerTitleColour());
}

void SearchStep(AreaSession& session) {
  if (MatchesCriteria(session.criteria, session.message.header)) {
    session.hitShown = true;
    return;
  }
  SearchMatches& found = session.matches;
  if (!found.known || !(found.criteria == session.criteria)) FindMatches(session, found);
  const int count = static_cast<int>(session.messages.size());
  const int step = session.searchForward ? 1 : -1;
  int next = found.none ? (step > 0 ? count : -1) : session.currentMessage + step;
  while (next >= 0 && next < count && !HeaderMatches(session, found, session.messages[next]))
    next += step;
  if (next >= 0 && next < count) {
    session.currentMessage = next;
    ReadHeader(session.fti, session.messages[next], &session.message.header);
    session.hitShown = true;
    return;
  }
  // The search ran off an end.
  if (session.hitShown) {
    ShowNoMoreMatches();
  } else {
    session.searching = false;
    ShowError("No match found!");
    RemoveSearchIndicator();
  }
  if (count == 0) return;
  session.currentMessage =
      session.searchStart >= 0 && session.searchStart < count ? session.searchStart : 0;
  ReadHeader(session.fti, session.messages[session.currentMessage], &session.message.header);
}

// The form works on fresh criteria: leaving it leaves a running search as
// it was, instead of running on with blank patterns that match nothing.
bool SearchCommand(AreaSession& session) {
  SearchCriteria criteria;
  if (SearchForm(criteria) != 0) return false;
  ClearCriteria(session);
  session.criteria = criteria;
  StartSearch(session);
  return true;
}

bool PersonalScan(AreaSession& session) {
  const AreaNode* area = session.area;
  if (area == nullptr || area->personalMessages == 0) {
    ShowTimedBox(31, 1 | ExplodeStyle(), Colours().windowColour(), "No personal messages found!",
                 50);
    return false;
  }
  ClearCriteria(session);
  if (area->areaFlags & areaAlias)
    SetPattern(session.criteria.to, session.packet->infHeader.aliasName.str());
  else if (area->areaFlags & areaAnyName)
    SetPattern(session.criteria.to, gConfig.cfg.anyName.str());
  else
    SetPattern(session.criteria.to, session.packet->infHeader.loginName.str());
  StartSearch(session);
  return true;
}

bool JumpToMessage(AreaSession& session) {
  Attr colour = Colours().windowColour();
  ui_open_window(10, 24, 12, 55, 0, colour, colour, kCentreBoth);
  AddShadow();
  ui_print_at(0, 1, colour, "Jump to message number? ");
  if (!RunOneFieldForm(0, 25, session.jumpText, "####")) return false;
  auto n = static_cast<uint16_t>(std::strtoul(session.jumpText, nullptr, 10));
  if (!InRange(session, n)) {
    ShowError("Invalid message number");
    return false;
  }
  if (FindMessage(session, n) != 0) {
    ShowNotAvailable();
    return false;
  }
  return true;
}

bool FollowReplyLink(AreaSession& session, uint16_t number) {
  if (!InRange(session, number) || FindMessage(session, number) != 0) {
    ShowNotAvailable();
    return false;
  }
  return true;
}
