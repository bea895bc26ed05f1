#include <algorithm>

#include "reader/reader_ops.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSoftCr = 0x8D;
constexpr int kLineWidth = 80;

}  // namespace

void BuildLineTable() {
  gReader.lineTable.clear();
  std::vector<uint8_t>& t = gReader.messageText;
  // The scan may look at (and swap into) the byte after the text, so the
  // length never exceeds what the buffer holds beyond that byte.
  int32_t length = std::max<int32_t>(gReader.currentHeader.textLength, 0);
  int32_t room = t.empty() ? 0 : static_cast<int32_t>(t.size()) - 1;
  length = std::min(length, room);
  gReader.textLength = length;
  if (length <= 1) return;

  enum class Break { kNone, kBlank, kHardEnd };
  gReader.lineTable.push_back(0);
  int32_t pos = 0;
  int32_t p = 0;
  while (pos < length) {
    int32_t visible = 0, hidden = 0;
    Break kind = Break::kNone;
    int32_t breakAt = 0, breakLength = 0;
    while (visible < kLineWidth && pos + visible + hidden < length) {
      uint8_t c = t[p];
      if (c == kCr) {
        if (t[p + 1] == kLf || t[p + 1] == kSoftCr) {
          // The pair's second byte stays with this line, so the CR starts
          // the next one and marks it as following a hard line end.
          std::swap(t[p], t[p + 1]);
          ++p;
          ++hidden;
        }
        ++hidden;
        kind = Break::kHardEnd;
        breakAt = p;
        breakLength = visible + hidden - 1;
      } else if (c == kLf || c == kSoftCr) {
        ++hidden;
      } else if (c == ' ') {
        ++visible;
        kind = Break::kBlank;
        breakAt = p;
        breakLength = visible + hidden - 1;
      } else {
        ++visible;
      }
      if (t[p] == kCr) break;
      ++p;
    }
    if (kind == Break::kNone) {
      breakAt = p;
      breakLength = visible + hidden;
    }
    if (pos + visible + hidden == length) {
      breakAt = p;
      pos = length;
    } else {
      pos += breakLength;
    }
    gReader.lineTable.push_back(breakAt);
    if (kind == Break::kNone) {
      p = breakAt;
    } else {
      p = breakAt + 1;
      ++pos;
    }
  }
}

std::string ShownLine(int k) {
  std::string line;
  if (k < 0 || k >= gReader.lineCount()) return line;
  int32_t from = gReader.lineTable[k];
  int32_t to = gReader.lineTable[k + 1];
  if (from < to && gReader.messageText[from] == ' ') ++from;
  for (int32_t i = from; i < to; ++i) {
    uint8_t c = gReader.messageText[i];
    if (c == kCr || c == kLf || c == kSoftCr || c == 0xFF) continue;
    line += static_cast<char>(c);
  }
  return line;
}

void FreeLineTable() {
  gReader.lineTable.clear();
  gReader.messageText.clear();
  gReader.messageText.shrink_to_fit();
  gReader.textLength = 0;
}
