// Moving by other means than next and previous: the header search (a mode
// of the reader), the personal scan, the jump to a number and the reply
// links.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "reader/reader_ops.h"
#include "services/boxes.h"

namespace {

constexpr Attr kFieldAttr = 0x70;
constexpr Attr kFormAttr = 0x1B;
constexpr int kIndicatorRow = 0;
constexpr int kIndicatorCol = 34;
constexpr const char* kIndicator = " SEARCHING ";
constexpr int kIndicatorWidth = 11;

// Copies a name into a pattern field, cut to what the field holds.
template <size_t N>
void SetPattern(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A text field as a C string even when it fills its buffer without a NUL;
// on the stack, since a search tests every header of an area.
template <size_t N>
struct CText {
  explicit CText(const char* bytes) {
    std::memcpy(text, bytes, N);
    text[N] = 0;
  }
  char text[N + 1];
};
template <size_t N>
CText<N> Terminated(const char (&field)[N]) {
  return CText<N>(field);
}
template <size_t N>
CText<N> Terminated(const FixedText<N>& field) {
  return CText<N>(field.bytes.data());
}

void ClearCriteria() {
  gReader.criteria = SearchCriteria{};
  gReader.hitShown = false;
}

// The headers one search step walks over, read ahead from the FTI file in
// the direction of the walk and kept inside the area's records. A walk in
// file order slides a window along the file whose size doubles up to a
// limit, so each header is read once with a handful of reads. A walk in
// another order (subject sorting) widens the window to cover each header
// it jumps to, reading only what it does not hold yet, so after a few
// jumps it holds the whole area instead of seeking for every header.
class HeaderReadAhead {
 public:
  HeaderReadAhead(std::FILE* fti, const std::vector<MessageNode>& nodes, bool forward)
      : fti_(fti), nodes_(nodes), forward_(forward) {}

  void Read(const MessageNode& node, FtiRecord* out) {
    if (!Holds(node.headerOffset)) Load(node.headerOffset);
    if (!Holds(node.headerOffset)) {
      ReadHeader(fti_, node, out);  // a short file: as the reader reads it
      return;
    }
    DecodeFtiRecord(bytes_.data() + (node.headerOffset - start_), out);
  }

 private:
  static constexpr long kRecord = static_cast<long>(kFtiRecordSize);
  static constexpr long kMaxChunkRecords = 2048;

  long End() const { return start_ + static_cast<long>(bytes_.size()); }
  bool Holds(long offset) const { return offset >= start_ && offset + kRecord <= End(); }

  void FindAreaSpan() {
    auto [lo, hi] = std::minmax_element(
        nodes_.begin(), nodes_.end(),
        [](const MessageNode& a, const MessageNode& b) { return a.headerOffset < b.headerOffset; });
    areaBegin_ = lo->headerOffset;
    areaEnd_ = hi->headerOffset + kRecord;
  }

  void Load(long offset) {
    if (areaEnd_ == 0) FindAreaSpan();
    long chunk = chunkRecords_ * kRecord;
    chunkRecords_ = std::min(chunkRecords_ * 2, kMaxChunkRecords);
    long from = std::max(areaBegin_, forward_ ? offset : offset + kRecord - chunk);
    long to = std::min(areaEnd_, forward_ ? offset + chunk : offset + kRecord);
    bool walkingOn = forward_ ? offset == End() : offset + kRecord == start_;
    long widenedFrom = std::min(from, start_), widenedTo = std::max(to, End());
    // An area's headers are contiguous, so a wider span means a corrupt offset.
    if (!bytes_.empty() && !walkingOn &&
        widenedTo - widenedFrom <= static_cast<long>(nodes_.size()) * kRecord) {
      from = widenedFrom;
      to = widenedTo;
    }
    Fill(from, to);
  }

  size_t ReadAt(long offset, uint8_t* into, size_t count) {
    if (count == 0 || std::fseek(fti_, offset, SEEK_SET) != 0) return 0;
    return std::fread(into, 1, count, fti_);
  }

  // Makes bytes_ the file's bytes from..to (fewer at the end of the file),
  // reusing the bytes held when they lie inside.
  void Fill(long from, long to) {
    std::vector<uint8_t> fresh(static_cast<size_t>(to - from));
    size_t valid = 0;
    if (!bytes_.empty() && from <= start_ && End() <= to) {
      auto lead = static_cast<size_t>(start_ - from);
      valid = ReadAt(from, fresh.data(), lead);
      if (valid == lead) {
        std::memcpy(fresh.data() + lead, bytes_.data(), bytes_.size());
        valid += bytes_.size();
        valid += ReadAt(End(), fresh.data() + valid, static_cast<size_t>(to - End()));
      }
    } else {
      valid = ReadAt(from, fresh.data(), fresh.size());
    }
    fresh.resize(valid);
    bytes_.swap(fresh);
    start_ = from;
  }

  std::FILE* fti_;
  const std::vector<MessageNode>& nodes_;
  bool forward_;
  long areaBegin_ = 0, areaEnd_ = 0;
  long chunkRecords_ = 32;
  long start_ = 0;
  std::vector<uint8_t> bytes_;
};

void ShowNoMoreMatches() {
  ShowTimedBox(26, 1, Colours().windowColour(), "No more matches found!", 50);
}

bool InRange(uint16_t n) {
  return !gReader.messages.empty() && n >= gReader.messages.front().msgNum &&
         n <= gReader.highestMsgNum;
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
  bool all = true, any = false;
  auto test = [&](const char* pattern, const char* field) {
    if (ui_is_blank(pattern)) return;
    if (ui_count_occurrences(field, pattern, true) > 0)
      any = true;
    else
      all = false;
  };
  test(Terminated(criteria.subject).text, Terminated(header.subject).text);
  test(Terminated(criteria.to).text, Terminated(header.to).text);
  test(Terminated(criteria.from).text, Terminated(header.from).text);
  return criteria.matchAll == 1 ? all : any;
}

void StartSearch() {
  ui_print_abs(kIndicatorRow, kIndicatorCol, 0xCF, kIndicator);
  gReader.searching = true;
  gReader.searchForward = true;
  gReader.searchStart = gReader.currentMessage;
  gReader.currentMessage = 0;
}

void RemoveSearchIndicator() {
  ui_fill_attr_abs(kIndicatorRow, kIndicatorCol, kIndicatorRow, kIndicatorCol + kIndicatorWidth - 1,
                   0xC4, Colours().headerTitleColour());
}

void SearchStep() {
  const int count = static_cast<int>(gReader.messages.size());
  HeaderReadAhead headers(gReader.fti, gReader.messages, gReader.searchForward);
  while (!MatchesCriteria(gReader.criteria, gReader.currentHeader)) {
    int next = gReader.currentMessage + (gReader.searchForward ? 1 : -1);
    if (next < 0 || next >= count) {
      if (gReader.hitShown) {
        ShowNoMoreMatches();
      } else {
        gReader.searching = false;
        ShowError("No match found!");
        RemoveSearchIndicator();
      }
      gReader.currentMessage =
          gReader.searchStart >= 0 && gReader.searchStart < count ? gReader.searchStart : 0;
      headers.Read(gReader.messages[gReader.currentMessage], &gReader.currentHeader);
      return;
    }
    gReader.currentMessage = next;
    headers.Read(gReader.messages[next], &gReader.currentHeader);
  }
  gReader.hitShown = true;
}

// The form works on fresh criteria: leaving it leaves a running search as
// it was, instead of running on with blank patterns that match nothing.
bool SearchCommand() {
  SearchCriteria criteria;
  if (SearchForm(criteria) != 0) return false;
  ClearCriteria();
  gReader.criteria = criteria;
  StartSearch();
  return true;
}

bool PersonalScan() {
  const AreaNode* area = gPacket.currentArea;
  if (area == nullptr || area->personalMessages == 0) {
    ShowTimedBox(31, 1 | ExplodeStyle(), Colours().windowColour(), "No personal messages found!",
                 50);
    return false;
  }
  ClearCriteria();
  if (area->areaFlags & areaAlias)
    SetPattern(gReader.criteria.to, gPacket.infHeader.aliasName.str());
  else if (area->areaFlags & areaAnyName)
    SetPattern(gReader.criteria.to, gConfig.cfg.anyName.str());
  else
    SetPattern(gReader.criteria.to, gPacket.infHeader.loginName.str());
  StartSearch();
  return true;
}

bool JumpToMessage() {
  Attr colour = Colours().windowColour();
  ui_open_window(10, 24, 12, 55, 0, colour, colour, kCentreBoth);
  AddShadow();
  ui_print_at(0, 1, colour, "Jump to message number? ");
  ui_form_begin(kFieldAttr, kFieldAttr);
  ui_form_field(0, 25, gReader.jumpText, "####", nullptr);
  ui_form_callbacks(AcceptOnF10);
  int aborted = ui_form_run();
  ui_close_window();
  ui_cursor(kCursorHidden);
  if (aborted != 0) return false;
  auto n = static_cast<uint16_t>(std::strtoul(gReader.jumpText, nullptr, 10));
  if (!InRange(n)) {
    ShowError("Invalid message number");
    return false;
  }
  if (FindMessage(n) != 0) {
    ShowNotAvailable();
    return false;
  }
  return true;
}

bool FollowReplyLink(uint16_t number) {
  if (!InRange(number) || FindMessage(number) != 0) {
    ShowNotAvailable();
    return false;
  }
  return true;
}
