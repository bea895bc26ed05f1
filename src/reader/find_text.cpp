#include "reader/find_text.h"

#include <algorithm>

#include "platform/text.h"
#include "reader/reader_state.h"

std::string FoldedFindText(const std::string& text) {
  std::string folded = text;
  for (char& c : folded) c = AsciiUpper(c);
  return folded;
}

int32_t FindTextIn(const MessageText& m, const std::string& folded, int32_t from) {
  const int32_t n = std::min<int32_t>(m.textLength, static_cast<int32_t>(m.text.size()));
  const auto size = static_cast<int32_t>(folded.size());
  if (size == 0) return -1;
  for (int32_t i = std::max(from, 0); i + size <= n; ++i) {
    int32_t k = 0;
    // A line end is no letter of the text, so no match runs across one.
    while (k < size && AsciiUpper(static_cast<char>(m.text[static_cast<size_t>(i + k)])) ==
                           folded[static_cast<size_t>(k)])
      ++k;
    if (k == size) return i;
  }
  return -1;
}

int LineOfByte(const MessageText& m, int32_t at) {
  if (m.lineTable.size() < 2) return 0;
  const auto next = std::upper_bound(m.lineTable.begin(), m.lineTable.end(), at);
  const auto line = static_cast<int>(next - m.lineTable.begin()) - 1;
  return std::clamp(line, 0, static_cast<int>(m.lineTable.size()) - 2);
}

namespace {

bool HeaderHolds(const MessageText& m, const std::string& folded) {
  for (const std::string& field :
       {HeaderFieldText(m, m.header.subject.str()), HeaderFieldText(m, m.header.from.str()),
        HeaderFieldText(m, m.header.to.str())})
    if (FoldedFindText(field).find(folded) != std::string::npos) return true;
  return false;
}

// The hit in the message on screen, from byte `from` of its text (the
// header too when withHeader).
bool HitIn(const MessageText& m, const std::string& folded, int32_t from, bool withHeader,
           int* line) {
  const int32_t at = FindTextIn(m, folded, from);
  *line = at >= 0 ? LineOfByte(m, at) : 0;
  return at >= 0 || (withHeader && HeaderHolds(m, folded));
}

}  // namespace

bool FindNextHit(const std::string& folded, int afterLine, TextHit* hit) {
  const int count = static_cast<int>(gReader.messages.size());
  const int current = gReader.currentMessage;
  if (folded.empty() || current < 0 || current >= count) return false;
  const MessageText& shown = gReader.message;
  const int32_t from = afterLine < 0 ? 0
                       : afterLine + 1 < static_cast<int>(shown.lineTable.size())
                           ? shown.lineTable[static_cast<size_t>(afterLine + 1)]
                           : shown.textLength;
  if (HitIn(shown, folded, from, afterLine < 0, &hit->line)) {
    hit->message = current;
    return true;
  }
  MessageText m;
  for (int i = current + 1; i < count; ++i) {
    if (!ReadHeader(gReader.fti, gReader.messages[static_cast<size_t>(i)], &m.header) ||
        !LoadMessageText(gReader.dat, m) || !DecodeMessageText(m, gReader.showControlLines))
      return false;
    // Only a text that holds a match is broken into lines.
    const int32_t at = FindTextIn(m, folded, 0);
    if (at < 0 && !HeaderHolds(m, folded)) continue;
    if (at >= 0) BuildLineTable(m);
    hit->line = at >= 0 ? LineOfByte(m, at) : 0;
    hit->message = i;
    return true;
  }
  return false;
}
