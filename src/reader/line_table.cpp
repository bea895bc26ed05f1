#include <algorithm>

#include "reader/line_breaks.h"
#include "reader/message_text.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSoftCr = 0x8D;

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
  for (int32_t i = from; i < to; ++i) {
    uint8_t c = m.text[i];
    if (c == kCr || c == kLf || c == kSoftCr || c == 0xFF) continue;
    line += static_cast<char>(c);
  }
  return line;
}

void FreeLineTable(MessageText& m) {
  m.lineTable.clear();
  m.text.clear();
  m.text.shrink_to_fit();
  m.textLength = 0;
}
