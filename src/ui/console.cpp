/*
 * Draws a stream of bytes with ANSI escape sequences on the kit's screen. ConsoleByte is a state
 * machine that takes one byte at a time: text goes to PlainByte, a finished control sequence to
 * RunControl. Its state lives in gKit.console, so a sequence may be split between two writes.
 * Colours and flags are kept apart there, and UpdateAttr joins them into gKit.consoleAttr, which
 * glyphs, erasing and scrolling use.
 */
#include <algorithm>

#include "ui/kit_state.h"

namespace {

// ANSI colour numbers name red 1 and blue 4; the PC has them the other way.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Keeps long digit strings from overflowing an int: the largest value met on the way is 9999 * 10
// + 9 = 99999.
constexpr int kMaxParam = 9999;

ConsoleState& Con() {
  return gKit.console;
}

// Call it after changing a colour or flag, or the change stays unseen. Reverse swaps the two
// colours but not bold or blink: 7 on 0 gives 0x70, and with bold 0x78.
void UpdateAttr() {
  const ConsoleState& s = Con();
  int fg = s.reverse ? s.bg : s.fg;
  int bg = s.reverse ? s.fg : s.bg;
  gKit.consoleAttr = static_cast<Attr>((bg << 4) | fg | (s.bold ? 0x08 : 0) | (s.blink ? 0x80 : 0));
}

void ScrollScreen() {
  ui_scroll_abs(0, 0, gKit.rows - 1, kKitCols - 1, 1, gKit.consoleAttr);
}

// Keeps the column. On the last row the screen scrolls and the cursor stays where it is.
void LineFeed() {
  if (gKit.cursorRow + 1 < gKit.rows)
    ++gKit.cursorRow;
  else
    ScrollScreen();
}

void PutGlyph(uint8_t ch) {
  PutCell(gKit.cursorRow, gKit.cursorCol, ch, gKit.consoleAttr);
  // Wraps at once, not at the next glyph, so a character in the bottom right cell scrolls the
  // screen.
  if (++gKit.cursorCol >= kKitCols) {
    gKit.cursorCol = 0;
    LineFeed();
  }
}

// Clears in reading order with both ends included, not as a rectangle: (2,10) to (4,5) takes row 2
// from column 10, all of row 3, and row 4 up to column 5.
void Erase(int fromRow, int fromCol, int toRow, int toCol) {
  for (int r = fromRow; r <= toRow; ++r) {
    int c0 = r == fromRow ? fromCol : 0;
    int c1 = r == toRow ? toCol : kKitCols - 1;
    ui_clear_region_abs(r, c0, r, c1, gKit.consoleAttr);
  }
}

// A parameter left out and one of 0 both give the fallback: ESC[;5H means row 1, column 5.
int Param(int i, int fallback) {
  const ConsoleState& s = Con();
  return i < s.paramCount && s.params[i] > 0 ? s.params[i] : fallback;
}

// SGR parameters that switch one flag of the console on or off.
struct FlagParam {
  int param;
  bool ConsoleState::*flag;
  bool on;
};
constexpr FlagParam kFlagParams[] = {
    {1, &ConsoleState::bold, true},    {5, &ConsoleState::blink, true},
    {7, &ConsoleState::reverse, true}, {22, &ConsoleState::bold, false},
    {25, &ConsoleState::blink, false}, {27, &ConsoleState::reverse, false},
};

// Changes the parts only; SelectGraphics calls UpdateAttr once after the last parameter. Unknown
// numbers are ignored.
void SelectGraphic(ConsoleState& s, int p) {
  for (const FlagParam& f : kFlagParams) {
    if (f.param == p) {
      s.*f.flag = f.on;
      return;
    }
  }
  if (p == 0) {
    s.fg = 7;
    s.bg = 0;
    s.bold = s.blink = s.reverse = false;
  } else if (p >= 30 && p <= 37) {
    s.fg = kAnsiToPc[p - 30];
  } else if (p == 39) {
    s.fg = 7;
  } else if (p >= 40 && p <= 47) {
    s.bg = kAnsiToPc[p - 40];
  } else if (p == 49) {
    s.bg = 0;
  }
}

void SelectGraphics() {
  ConsoleState& s = Con();
  int count = std::max(s.paramCount, 1);
  // ESC[m without parameters counts as one 0, a reset. Parameters work from left to right:
  // 0;1;31;44 resets, sets bold, then red (4) on blue (1), which makes 0x1C.
  for (int i = 0; i < count; ++i) SelectGraphic(s, i < s.paramCount ? s.params[i] : 0);
  UpdateAttr();
}

void RunControl(uint8_t final) {
  ConsoleState& s = Con();
  // References to the kit's own cursor: assigning to them moves it.
  int& row = gKit.cursorRow;
  int& col = gKit.cursorCol;
  if (s.privateMode) return;  // modes of other terminals: nothing to do here
  switch (final) {
    case 'H':
    case 'f':
      // The sequence counts from 1, the kit from 0, and positions beyond the screen stop at its
      // edge: 99;99 on 25 rows gives row 24, column 79.
      row = std::min(Param(0, 1), gKit.rows) - 1;
      col = std::min(Param(1, 1), kKitCols) - 1;
      break;
    case 'A':
      row = std::max(row - Param(0, 1), 0);
      break;
    case 'B':
      row = std::min(row + Param(0, 1), gKit.rows - 1);
      break;
    case 'C':
      col = std::min(col + Param(0, 1), kKitCols - 1);
      break;
    case 'D':
      col = std::max(col - Param(0, 1), 0);
      break;
    case 'J': {
      int mode = s.paramCount > 0 ? s.params[0] : 0;
      if (mode == 0) Erase(row, col, gKit.rows - 1, kKitCols - 1);
      if (mode == 1) Erase(0, 0, row, col);
      if (mode == 2) {
        Erase(0, 0, gKit.rows - 1, kKitCols - 1);
        row = col = 0;
      }
      break;
    }
    case 'K': {
      int mode = s.paramCount > 0 ? s.params[0] : 0;
      if (mode == 0) Erase(row, col, row, kKitCols - 1);
      if (mode == 1) Erase(row, 0, row, col);
      if (mode == 2) Erase(row, 0, row, kKitCols - 1);
      break;
    }
    case 'm':
      SelectGraphics();
      break;
    case 's':
      s.savedRow = row;
      s.savedCol = col;
      break;
    case 'u':
      row = s.savedRow;
      col = s.savedCol;
      break;
    default:
      break;
  }
}

void PlainByte(uint8_t ch) {
  switch (ch) {
    case '\r':
      gKit.cursorCol = 0;
      break;
    case '\n':
      gKit.cursorCol = 0;
      LineFeed();
      break;
    // Moves back without erasing, and never to the row above.
    case '\b':
      if (gKit.cursorCol > 0) --gKit.cursorCol;
      break;
    case '\t': {
      // The next multiple of 8: column 10 goes to 16, and 16 to 24. From column 72 on it would be
      // 80, so the cursor goes to the next row.
      int next = (gKit.cursorCol / 8 + 1) * 8;
      if (next >= kKitCols) {
        gKit.cursorCol = 0;
        LineFeed();
      } else {
        gKit.cursorCol = next;
      }
      break;
    }
    case 0x07:
      ui_bell();
      break;
    case 0x1B:
      Con().mode = ConsoleState::kEscape;
      break;
    default:
      PutGlyph(ch);
  }
}

void ConsoleByte(uint8_t ch) {
  ConsoleState& s = Con();
  switch (s.mode) {
    case ConsoleState::kText:
      PlainByte(ch);
      break;
    case ConsoleState::kEscape:
      if (ch == '[') {
        s.mode = ConsoleState::kControl;
        s.paramCount = 0;
        s.privateMode = false;
        std::fill(std::begin(s.params), std::end(s.params), 0);
      } else if (ch != 0x1B) {
        s.mode = ConsoleState::kText;  // a sequence we do not know: dropped
      }
      break;
    case ConsoleState::kControl:
      if (ch >= '0' && ch <= '9') {
        // The count stays 0 until a digit or ';' comes, which is how a sequence without parameters
        // is told apart.
        if (s.paramCount == 0) s.paramCount = 1;
        int& p = s.params[s.paramCount - 1];
        p = std::min(p * 10 + (ch - '0'), kMaxParam);
      } else if (ch == ';') {
        if (s.paramCount == 0) s.paramCount = 1;
        if (s.paramCount < ConsoleState::kMaxParams) s.params[s.paramCount++] = 0;
      } else if (ch >= 0x3C && ch <= 0x3F) {
        s.privateMode = true;
      } else if (ch >= 0x20 && ch <= 0x2F) {
        // intermediate bytes: part of the sequence, no meaning here
      } else if (ch >= 0x40 && ch <= 0x7E) {
        s.mode = ConsoleState::kText;
        RunControl(ch);
      } else if (ch == 0x1B) {
        s.mode = ConsoleState::kEscape;
      } else {
        // A broken sequence: give up on it and show the byte as text.
        s.mode = ConsoleState::kText;
        PlainByte(ch);
      }
      break;
  }
}

}  // namespace

void ui_console_write(const char* bytes, size_t n) {
  if (!bytes) return;
  // The cast keeps bytes above 0x7F from turning negative, as char may be signed.
  for (size_t i = 0; i < n; ++i) ConsoleByte(static_cast<uint8_t>(bytes[i]));
}

void ui_console_write(const std::string& text) {
  ui_console_write(text.data(), text.size());
}

// Splits the attribute into its parts, so that a later sequence can change just one: after 0x9E (6
// on 1, bold, blinking) ESC[32m gives 0x9A.
void ui_console_attr(Attr attr) {
  ConsoleState& s = Con();
  s.fg = attr & 0x07;
  s.bg = (attr >> 4) & 0x07;
  s.bold = attr & 0x08;
  s.blink = attr & 0x80;
  s.reverse = false;
  gKit.consoleAttr = attr;
}
