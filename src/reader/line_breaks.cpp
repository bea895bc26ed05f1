/*
 * Finds where a text breaks into lines, as a table that begins with 0 and closes with the place
 * where the scan ended. An entry between them is the place of the blank or line end that made the
 * break, or of the character that no longer fitted. The code looks one byte past the text, so t
 * needs length + 1 readable bytes.
 */
#include "reader/line_breaks.h"

#include <cstddef>
#include <string_view>

#include "platform/charset.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSoftCr = 0x8D;

// Neither ends a line by itself: each takes a byte of the text but no column.
bool IsLineFeed(uint8_t c) {
  return c == kLf || c == kSoftCr;
}

}  // namespace

// With a width of 5, "ab cdef" gives {0, 2, 7}: the line is full after 'd', so it breaks at the
// blank and the scan starts again at 3.
std::vector<int32_t> BreakLines(const uint8_t* t, int32_t length, const LineRules& rules) {
  std::vector<int32_t> starts;
  if (length <= 1) return starts;
  enum class Break { kNone, kBlank, kHardEnd };
  starts.push_back(0);
  int32_t pos = 0;  // characters consumed
  int32_t p = 0;    // scan position
  bool join = false;
  // A decoded text's character may take more than one byte or two cells:
  // `visible` counts columns, `bytes` the bytes that show.
  const std::string_view text(reinterpret_cast<const char*>(t), static_cast<size_t>(length));
  while (pos < length) {
    int32_t visible = 0, bytes = 0, hidden = 0, width = rules.width;
    Break kind = Break::kNone;
    int32_t breakAt = 0, breakLength = 0;
    while (visible < width && pos + bytes + hidden < length) {
      uint8_t c = t[p];
      if (rules.decoded && c >= 0x80 && c != kSoftCr) {
        platform::TextUnit unit = platform::NextTextUnit(text, static_cast<size_t>(p));
        int32_t columns = unit.raw ? 1 : platform::CellWidth(unit.cp);
        // A wide character that no longer fits starts the next line.
        if (visible + columns > width) break;
        visible += columns;
        bytes += unit.length;
        p += unit.length;
        if (rules.wrapJoinsNextCr && visible == width) join = true;
        continue;
      }
      if (visible < rules.markReach && c == '>') width = rules.markedWidth;
      bool ends = false;
      if (c == kCr) {
        if (rules.pairEndsLine && IsLineFeed(t[p + 1])) {
          ++p;
          ++hidden;
        }
        ++hidden;
        kind = Break::kHardEnd;
        breakAt = p;
        breakLength = bytes + hidden - 1;
        ends = true;
      } else if (IsLineFeed(c)) {
        ++hidden;
      } else if (c == ' ') {
        ++visible;
        ++bytes;
        kind = Break::kBlank;
        breakAt = p;
        breakLength = bytes + hidden - 1;
      } else {
        ++visible;
        ++bytes;
      }
      // A full line sets join, and the next CR then does not end its line. With a width of 5 and
      // cutCharacterCounts, "abcde", CR, "fg" gives {0, 5, 8}; without join the CR would add an
      // empty line, {0, 5, 5, 8}.
      if (rules.wrapJoinsNextCr) {
        if (visible == width) join = true;
        if (ends && join) {
          join = false;
          ends = false;
        }
      }
      if (ends) break;
      ++p;
    }
    if (kind == Break::kNone) {
      breakAt = p;
      breakLength = bytes + hidden;
    }
    // The rest of the text fits, so a blank met on the way makes no break.
    if (pos + bytes + hidden == length) {
      breakAt = p;
      pos = length;
    } else {
      pos += breakLength;
    }
    starts.push_back(breakAt);
    if (kind == Break::kNone && rules.cutCharacterCounts) {
      p = breakAt;
    } else {
      p = breakAt + 1;
      ++pos;
    }
  }
  return starts;
}

uint8_t ByteAsRead(const uint8_t* t, int32_t length, int32_t i) {
  // A text of one byte has no lines, and no pair is read.
  if (length <= 1) return t[i];
  // A CR and the line feed after it change places, so that the CR comes last: 0D 0A is read as 0A
  // 0D.
  if (t[i] == kCr && i < length && IsLineFeed(t[i + 1])) return t[i + 1];
  if (IsLineFeed(t[i]) && i > 0 && t[i - 1] == kCr) return kCr;
  return t[i];
}

std::vector<uint8_t> TextAsRead(const uint8_t* t, int32_t length) {
  std::vector<uint8_t> out(static_cast<std::size_t>(length) + 1);
  for (int32_t i = 0; i <= length; ++i) out[static_cast<std::size_t>(i)] = ByteAsRead(t, length, i);
  return out;
}
