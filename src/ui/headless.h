// The headless backend: scripted keys, a virtual clock and a readable
// screen, for tests.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "ui/backend.h"

class HeadlessBackend : public UiBackend {
 public:
  // A screen of `rows` rows (the kit takes at least 25).
  explicit HeadlessBackend(int rows = kMinRows);

  // Queues keys written as a readable script, blank-separated:
  // "Alt-I Esc Enter", "Down Down F10", "y N", "Text:hello" (each character
  // of the word after "Text:" as its key), "Click:5,72" (first button at
  // row 5, column 72), "RightClick", "WheelUp", "WheelDown", "Ctrl-Left",
  // "Alt-F3", "0x1C0D".
  // "Shrink" and "Enlarge" make the terminal too small for the screen and
  // big enough again, at that point of the script; "Resize:40" gives it 40
  // rows (the kit takes 25 at least).
  // Returns false (and queues nothing) when a word is not understood.
  bool PushKeys(const std::string& script);
  void PushKey(int code);
  void PushClick(int row, int col);
  size_t PendingKeys() const { return keys_.size(); }

  // The screen as the kit last presented it, one line per row, CP437 bytes
  // shown as UTF-8.
  std::string ScreenText() const;
  // One row as text (UTF-8), trailing blanks kept.
  std::string RowText(int row) const;
  Cell CellAt(int row, int col) const { return cells_[static_cast<size_t>(row * kKitCols + col)]; }
  int BellCount() const { return bells_; }
  int PresentCount() const { return presents_; }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  int CursorShape() const { return cursorShape_; }
  void SetTicks(uint32_t t) { ticks_ = t; }
  void SetMonochrome(bool mono) { mono_ = mono; }
  int SuspendCount() const { return suspends_; }

  // When the script has run out, waits give Esc; after this many in a row
  // the test is stuck and the process aborts with the screen printed.
  int exhaustedLimit = 200;

  int ScreenRows() override { return rows_; }
  void Present(const Cell* cells, int rows, int cursorRow, int cursorCol, int cursorShape) override;
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override;
  uint32_t Ticks() override { return ticks_; }
  void TimeoutElapsed(long ticks) override {
    ticks_ = static_cast<uint32_t>((ticks_ + ticks) % kTicksPerDay);
  }
  void Bell() override { ++bells_; }
  void Suspend() override { ++suspends_; }
  // Takes the next scripted key, as the plain terminal would.
  void WaitKeySuspended() override;
  int SuspendedKeyWaits() const { return suspendedWaits_; }
  bool HasMouse() override { return true; }
  bool IsMonochrome() override { return mono_; }
  bool ScreenHidden() override { return hidden_; }

 private:
  struct Input {
    int code, row, col;
  };
  std::deque<Input> keys_;
  int rows_;
  std::vector<Cell> cells_;
  int cursorRow_ = 0, cursorCol_ = 0, cursorShape_ = 1;
  uint32_t ticks_ = 18 * 3600 * 10;  // ten in the morning
  int bells_ = 0, presents_ = 0, suspends_ = 0, suspendedWaits_ = 0, exhausted_ = 0, timedOut_ = 0;
  bool mono_ = false;
  bool hidden_ = false;
};

// Parses one key word of the script notation; -1 if unknown.
int ParseKeyName(const std::string& word);
