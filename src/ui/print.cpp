/*
 * Prints text in windows, wrapping and scrolling inside the interior. ForEachPrinted strips the
 * attribute escapes and hands on each remaining byte with its colour; printing and width measuring
 * both use it, so they agree on what is visible. The calls without a handle work on the active
 * window, whose own row and col carry the position from one print to the next. SyncCursor follows
 * once the position has settled.
 */
#include <algorithm>
#include <string>

#include "ui/kit_state.h"

namespace {

// Attribute after an escape with its argument byte.
Attr ApplyEscape(Attr attr, char code, uint8_t arg) {
  switch (code) {
    case 'A':
      // Sets both colours but keeps the current 0x80 bit: attribute 0x87 with argument 0x1E gives
      // 0x9E.
      return static_cast<Attr>((arg & 0x7F) | (attr & 0x80));
    case 'F':
      return static_cast<Attr>((attr & ~0x07) | (arg & 0x07));
    case 'B':
      return static_cast<Attr>((attr & ~0x70) | (arg & 0x70));
    case '+':
      return static_cast<Attr>(attr + 1);
    case '-':
      return static_cast<Attr>(attr - 1);
    case 'I':
      return static_cast<Attr>(attr ^ 0x08);
    default:
      return attr;
  }
}

bool TakesArgument(char code) {
  return code == 'A' || code == 'F' || code == 'B';
}

// Reads the escape whose ESC is at p: its code and argument byte (0 when it
// takes none). Returns its last byte, or nullptr when the text ends inside it.
const char* ReadEscape(const char* p, char* code, uint8_t* arg) {
  *code = p[1];
  *arg = 0;
  if (!*code) return nullptr;
  if (!TakesArgument(*code)) return p + 1;
  // A zero argument can't be written, since that byte ends the text.
  if (!p[2]) return nullptr;
  *arg = static_cast<uint8_t>(p[2]);
  return p + 2;
}

// Calls emit(byte, attribute) for every byte of text that is not part of an
// attribute escape, the attribute being the one the escapes before it set.
template <class Emit>
void ForEachPrinted(const char* text, Attr attr, Emit emit) {
  for (const char* p = text; *p; ++p) {
    if (*p == 0x1B) {
      char code;
      uint8_t arg;
      // An escape cut off by the end of the text prints nothing. p is null by then, so the loop
      // must not go on.
      if (!(p = ReadEscape(p, &code, &arg))) return;
      attr = ApplyEscape(attr, code, arg);
    } else {
      emit(static_cast<uint8_t>(*p), attr);
    }
  }
}

void NewLine(KitWindow& w) {
  w.col = 0;
  if (w.row + 1 < w.InRows()) {
    ++w.row;
    return;
  }
  // On the last row the contents move up instead, and the cursor row stays where it is.
  ui_scroll_abs(w.InTop(), w.InLeft(), w.InBottom(), w.InRight(), 1, w.attr);
}

void PutPrintable(KitWindow& w, uint8_t ch, Attr attr) {
  // Wraps only when another character arrives, so a text that exactly fills the last row does not
  // scroll the window.
  if (w.col >= w.InCols()) NewLine(w);
  PutCell(w.InTop() + w.row, w.InLeft() + w.col, ch, attr);
  ++w.col;
}

// Prints text in window w from its cursor, starting in attr.
void PrintIn(KitWindow& w, const char* text, Attr attr) {
  if (!text || w.InRows() <= 0 || w.InCols() <= 0) return;
  ForEachPrinted(text, attr, [&w](uint8_t ch, Attr at) {
    if (ch == '\b') {
      // After a full line col equals the width, so in 10 columns a backspace goes from 10 to 9,
      // onto the last character. It never goes back to the row above.
      if (w.col > 0) w.col = std::min(w.col, w.InCols()) - 1;
    } else if (ch == '\r') {
      w.col = 0;
    } else if (ch == '\n') {
      NewLine(w);
    } else {
      PutPrintable(w, ch, at);
    }
  });
  SyncCursor(w);
}

void PrintCentredOn(KitWindow& w, int row, Attr attr, const char* text) {
  if (!text || row < 0 || row >= w.InRows()) return;
  w.row = row;
  // A width of 6 in 20 columns starts at column 7. A text wider than the window starts at 0 and
  // wraps.
  w.col = std::max((w.InCols() - ui_text_width(text)) / 2, 0);
  PrintIn(w, text, attr);
}

}  // namespace

void ui_print(const char* text) {
  KitWindow& w = ActiveWindow();
  PrintIn(w, text, w.attr);
}

void ui_print_at(int row, int col, Attr attr, const char* text) {
  ui_goto(row, col);
  PrintIn(ActiveWindow(), text, attr);
}

void ui_print_centred(const char* text) {
  KitWindow& w = ActiveWindow();
  PrintCentredOn(w, w.row, w.attr, text);
  // Moves on to the next row for a following call, but on the last row it stays put and does not
  // scroll.
  if (w.row + 1 < w.InRows()) {
    ++w.row;
    w.col = 0;
  }
  SyncCursor(w);
}

void ui_print_centred_row(int row, Attr attr, const char* text) {
  PrintCentredOn(ActiveWindow(), row, attr, text);
}

void ui_print_in_window(WindowHandle w, int row, int col, Attr attr, const char* text) {
  KitWindow* win = FindWindow(w);
  if (!win) return;
  WindowHandle previous = gKit.active;
  // ui_print_at works on the active window, so w takes that place for the one call. The screen
  // cursor then goes back to the previous window, if that still exists.
  gKit.active = w;
  ui_print_at(row, col, attr, text);
  gKit.active = previous;
  if (KitWindow* back = FindWindow(previous)) SyncCursor(*back);
}

void ui_put_char(uint8_t ch) {
  const char text[2] = {static_cast<char>(ch), '\0'};
  // A zero byte would only end the text. A lone ESC prints nothing either, being an unfinished
  // escape.
  if (ch == 0) return;
  ui_print(text);
}

// Stores the byte as it is, so control codes show as glyphs, and leaves the window's cursor alone.
void ui_put_char_at(int row, int col, Attr attr, uint8_t ch) {
  KitWindow& w = ActiveWindow();
  if (row < 0 || row >= w.InRows() || col < 0 || col >= w.InCols()) return;
  PutCell(w.InTop() + row, w.InLeft() + col, ch, attr);
}

void ui_goto(int row, int col) {
  KitWindow& w = ActiveWindow();
  // The inner max keeps the upper bound from falling below 0 in a window without an interior, as
  // std::clamp requires.
  w.row = std::clamp(row, 0, std::max(w.InRows() - 1, 0));
  w.col = std::clamp(col, 0, std::max(w.InCols() - 1, 0));
  SyncCursor(w);
}

void ui_window_cursor(int* row, int* col) {
  const KitWindow& w = ActiveWindow();
  if (row) *row = w.row;
  if (col) *col = w.ShownCol();
}

void ui_clear_to_eol() {
  KitWindow& w = ActiveWindow();
  // After a full line the cursor is past the last column, and there is nothing to clear.
  if (w.InRows() <= 0 || w.col >= w.InCols()) return;
  int r = w.InTop() + w.row;
  ui_clear_region_abs(r, w.InLeft() + w.col, r, w.InRight(), w.attr);
}

void ui_clear_to_end() {
  KitWindow& w = ActiveWindow();
  ui_clear_to_eol();
  if (w.row + 1 < w.InRows())
    ui_clear_region_abs(w.InTop() + w.row + 1, w.InLeft(), w.InBottom(), w.InRight(), w.attr);
}

// Gives the widest line, not the total: "ab\ncde" is 3 wide. Escapes and backspaces add nothing.
int ui_text_width(const char* text) {
  if (!text) return 0;
  int widest = 0, width = 0;
  ForEachPrinted(text, 0, [&](uint8_t ch, Attr) {
    if (ch == '\r' || ch == '\n')
      width = 0;
    else if (ch != '\b')
      widest = std::max(widest, ++width);
  });
  return widest;
}
