// UTF-8 texts (message texts and headers in any character set, decoded) in
// the cells of the screen.
#include "platform/charset.h"
#include "platform/cp437.h"
#include "ui/kit_state.h"

void ui_set_cell_abs(int row, int col, Cell cell) {
  // A position off the screen is dropped without a word, so callers need not clip first.
  if (OnScreen(row, col)) ScreenCell(row, col) = cell;
}

int ui_put_text_abs(int row, int col, Attr attr, std::string_view utf8, int lastCol) {
  // With this limit, the col + 1 test below also keeps a wide character's second cell on the row.
  lastCol = std::min(lastCol, kKitCols - 1);
  if (row < 0 || row >= gKit.rows) return col;
  for (size_t i = 0; i < utf8.size() && col <= lastCol;) {
    platform::TextUnit unit = platform::NextTextUnit(utf8, i);
    i += static_cast<size_t>(unit.length);
    // A raw unit has no code point to look up: -1 here and as its width leads it to the '?'
    // branch.
    int pc = unit.raw ? -1 : platform::UnicodeToCp437(unit.cp);
    if (pc >= 0) {
      PutCell(row, col++, static_cast<uint8_t>(pc), attr);
      continue;
    }
    int width = unit.raw ? -1 : platform::CharWidth(unit.cp);
    if (width <= 0) {
      PutCell(row, col++, '?', attr);
    } else if (width == 1) {
      ui_set_cell_abs(row, col++, Cell{'?', attr, unit.cp});
    } else if (col + 1 > lastCol) {
      // With lastCol 79 and col 79 the tail would need column 80.
      PutCell(row, col++, ' ', attr);
      break;
    } else {
      ui_set_cell_abs(row, col++, Cell{'?', attr, unit.cp});
      ui_set_cell_abs(row, col++, Cell{' ', attr, kWideTail});
    }
  }
  return col;
}
