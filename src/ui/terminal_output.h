// What the terminal backend writes to the terminal once curses has set it
// up: characters, cursor moves, colours and erasing, from the terminfo
// entry, kept as short as the terminal allows. Curses' own refresh would
// repaint whole rows with a cursor address for each and trailing blanks
// where the entry claims no background-colour erase; this writer knows
// where the terminal's cursor is and what each row holds, so that a page
// of new lines costs little more than the lines themselves.
#pragma once

#include <cstdint>
#include <string>

// How a cell is shown: colours as the terminal numbers them (-1 in
// monochrome) and the video attributes.
struct TerminalLook {
  int fg = -1, bg = -1;
  uint8_t bits = 0;  // kLook* below
  bool operator==(const TerminalLook&) const = default;
};
constexpr uint8_t kLookBold = 1, kLookBlink = 2, kLookReverse = 4, kLookUnderline = 8,
                  kLookInvisible = 16;

class TerminalOutput {
 public:
  // Reads the capabilities of the terminal curses has set up; the terminal
  // has `lines` x `cols` cells.
  void Start(int lines, int cols);
  void Resize(int lines, int cols) {
    lines_ = lines;
    cols_ = cols;
    Forget();
  }
  // Curses wrote to the terminal: the cursor and the look are not known.
  void Forget();

  void MoveTo(int row, int col);
  void SetLook(const TerminalLook& look);
  // One character of `width` columns at the cursor, as UTF-8 bytes or, with
  // `lineDrawing`, a byte of the terminal's line-drawing set.
  void Put(const char* bytes, size_t length, int width, bool lineDrawing);
  // Erases from the cursor to the end of the terminal's row in the look
  // set; false (nothing written) when the terminal would erase in other
  // colours than the look's.
  bool EraseToEnd();
  // Blanks `count` rows from `row` on in the look set, the rows below them
  // kept (deleted and inserted lines); false (nothing written) when the
  // terminal cannot.
  bool BlankRows(int row, int count);
  size_t BlankRowsCost(int count) const;
  // 0 hidden, 1 normal, 2 very visible (a block where the terminal has one).
  void SetCursorVisibility(int visibility);
  // The whole terminal blank, the cursor at the top; true when blanked in
  // the look's colours, false when in the terminal's own.
  bool Clear(const TerminalLook& look);
  void Bell();
  // Writes what is buffered.
  void Flush();

  // Where the cursor is, -1 when not known.
  int row() const { return row_; }
  int col() const { return col_; }
  int cols() const { return cols_; }
  // The cost in bytes of moving there from where the cursor is.
  size_t MoveCost(int row, int col) const;
  // True when writing the terminal's bottom-right cell would scroll it.
  bool LastCellScrolls() const { return lastCellScrolls_; }
  // The bytes that put the terminal's look back to normal, for the routine
  // that restores the terminal (safe in a signal handler).
  const char* NormalLook() const { return normal_.c_str(); }
  const char* VisibleCursor() const { return cnorm_.c_str(); }

 private:
  std::string MoveBytes(int row, int col) const;

  std::string out_;
  int lines_ = 0, cols_ = 0;
  int row_ = -1, col_ = -1;  // col_ == cols_: the last column written, a wrap pending
  bool lookKnown_ = false;
  TerminalLook look_;
  int lineDrawing_ = -1;  // -1 not known
  bool eraseInColour_ = false, lastCellScrolls_ = false, newlineMovesDown_ = false;
  bool newlineReturns_ = false;
  std::string il_, dl_;
  std::string cup_, hpa_, vpa_, el_, sgr0_, smacs_, rmacs_, bold_, blink_, rev_, smul_, invis_;
  std::string civis_, cnorm_, cvvis_, bel_, clear_, normal_;
  std::string setaf_[16], setab_[16];
  bool sgr0EndsLineDrawing_ = false;
};
