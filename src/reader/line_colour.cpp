/*
 * Sorts a screen line into a kind by its first characters and gives that kind its colour from the
 * configured scheme. LineColour asks ClassifyLine, which reads the message's line table and text,
 * so BuildLineTable has to run first; a line number outside the table counts as plain text.
 */
#include <string_view>

#include "config/reader_config.h"
#include "packet/message_body.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"

namespace {

// Kludge and SEEN-BY lines (Alt-K) in dark grey on the text's background,
// or black on a light one.
Attr ControlLineColour(const ColourScheme& colours) {
  // Masking with 0x70 keeps the three background bits. A text colour of 0x1F becomes 0x10 and then
  // 0x18, while 0x70 is light and stays 0x70, which is black on it.
  Attr background = colours.textColour() & 0x70;
  return static_cast<Attr>(background | (background >= 0x40 ? 0x00 : 0x08));
}

}  // namespace

LineKind ClassifyLine(const MessageText& m, int k) {
  if (k < 0 || k >= m.lineCount()) return LineKind::kText;
  int32_t from = m.lineTable[k];
  int32_t to = m.lineTable[k + 1];
  // One leading blank is passed over, as ShownLine does, so the tests see the line as it is shown.
  if (from < to && m.text[from] == ' ') ++from;
  const std::string_view line(reinterpret_cast<const char*>(m.text.data()) + from,
                              static_cast<size_t>(to - from));
  if (IsControlLine(line)) return LineKind::kControl;
  // Only the line's own bytes count: a short line never borrows the start
  // of the next one.
  uint8_t c[7] = {};
  // LineByte gives a line after a hard line end its CR first, so c[0] is 0x0D there and the marks
  // start at c[1]. A line that merely wrapped has no CR, so "---" at its start makes no tear line.
  // A '>' among these seven bytes decides before the tests below.
  for (int i = 0; i < 7 && from + i < to; ++i) {
    c[i] = LineByte(m, from + i);
    if (c[i] == '>') return LineKind::kQuote;
  }
  if (c[0] == 0x0D) {
    if (c[1] == '.' && c[2] == '.' && c[3] == '.' && c[4] == ' ') return LineKind::kSignature;
    if ((c[1] == '-' && c[2] == '-' && c[3] == '-') || (c[1] == '~' && c[2] == '~' && c[3] == '~'))
      return LineKind::kTear;
  }
  if ((c[0] == 0x0D || c[0] == 0x0A) && c[1] == ' ' && c[2] == '*' && c[3] == ' ' && c[4] == 'O' &&
      c[5] == 'r' && c[6] == 'i')
    return LineKind::kOrigin;
  return LineKind::kText;
}

Attr LineColour(const MessageText& m, int k) {
  const ColourScheme& colours = Colours();
  switch (ClassifyLine(m, k)) {
    case LineKind::kQuote:
      return colours.quoteColour();
    case LineKind::kSignature:
      return colours.signatureColour();
    case LineKind::kTear:
      return colours.tearColour();
    case LineKind::kOrigin:
      return colours.originColour();
    case LineKind::kControl:
      return ControlLineColour(colours);
    case LineKind::kText:
      break;
  }
  return colours.textColour();
}
