#include <algorithm>
#include <string_view>

#include "platform/charset.h"
#include "reader/line_breaks.h"
#include "reader/message_text.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSoftCr = 0x8D;
// A kludge line shown (Alt-K) has this in place of its 0x01.
constexpr uint8_t kKludgeMark = 0x01;
constexpr char kKludgeShown = '@';

}  // namespace

void BuildLineTable(MessageText& m) {
  // The rules look at the byte after the text, so the length never exceeds
  // what the buffer holds before that byte.
  int32_t length = std::max<int32_t>(m.header.textLength, 0);
  int32_t room = m.text.empty() ? 0 : static_cast<int32_t>(m.text.size()) - 1;
  m.textLength = std::min(length, room);
  m.lineTable = BreakLines(m.text.data(), m.textLength, kReaderLineRules);
}

uint8_t LineByte(const MessageText& m, int32_t i) {
  return ByteAsRead(m.text.data(), m.textLength, i);
}

std::string ShownLine(const MessageText& m, int k) {
  std::string line;
  if (k < 0 || k >= m.lineCount()) return line;
  int32_t from = m.lineTable[k];
  int32_t to = m.lineTable[k + 1];
  if (from < to && m.text[from] == ' ') ++from;
  const std::string_view text(reinterpret_cast<const char*>(m.text.data()),
                              static_cast<size_t>(to));
  for (int32_t i = from; i < to;) {
    platform::TextUnit unit = platform::NextTextUnit(text, static_cast<size_t>(i));
    uint8_t c = m.text[i];
    if (unit.length > 1)
      line.append(text.substr(static_cast<size_t>(i), static_cast<size_t>(unit.length)));
    else if (c == kKludgeMark)
      line += kKludgeShown;
    else if (c != kCr && c != kLf && c != kSoftCr && c != 0xFF)
      line += static_cast<char>(c);
    i += unit.length;
  }
  return line;
}

void FreeLineTable(MessageText& m) {
  m.lineTable.clear();
  m.text.clear();
  m.text.shrink_to_fit();
  m.textLength = 0;
}
