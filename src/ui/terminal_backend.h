// The backend of the real program: the kit's screen drawn on a curses
// terminal, keys and mouse clicks read from it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/key_decoder.h"
#include "ui/terminal_output.h"

class TerminalBackend : public UiBackend {
 public:
  // Takes the terminal over. With `monochrome`, or on a terminal without
  // colours, attributes are shown as reverse, bold, underline and blink.
  // The screen has the terminal's rows (25 at least), or `fixedRows` on any
  // terminal when that is not 0.
  TerminalBackend(bool monochrome, int fixedRows);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  int ScreenRows() override { return rows_; }
  void Present(const Cell* cells, int rows, int cursorRow, int cursorCol, int cursorShape) override;
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override;
  void FlushInput() override;
  uint32_t Ticks() override;
  void Bell() override;
  void Explode(int top, int left, int bottom, int right) override;
  void Suspend() override;
  void Resume() override;
  void WaitKeySuspended() override;
  void SetMouse(bool enabled) override;
  bool HasMouse() override { return hasMouse_; }
  bool IsMonochrome() override { return mono_; }
  bool ScreenHidden() override { return tooSmall_; }
  void Invalidate() override;

 private:
  void SetUpColours();
  int PutCell(Cell cell);
  static Cell ShownCell(const Cell* cells, size_t i);
  void MarkWideRows(const Cell* cells, size_t count);
  bool LookAlike(const Cell& a, const Cell& b) const;
  bool Changed(const Cell* cells, size_t i) const;
  int TrailingBlanks(const Cell* cells, int row) const;
  std::optional<int> BlankingSaves(const Cell* cells, int row) const;
  void BlankBands(const Cell* cells, int rows);
  void Shown(const Cell* cells, size_t i);
  void DrawRow(const Cell* cells, int row);
  void ShowCursor();
  // Curses writes the screen it holds (blank, or the notice) over the whole
  // terminal.
  void CursesRefresh();
  void WriteNormalLook();
  // After the terminal's size changed: true when the screen gets a new row
  // count (the kit must follow), false when it stays (redrawn already) or
  // the notice stands.
  bool CheckSize();
  // Decodes what is already read; false when nothing is waiting.
  bool TakePending(int* code, int* mouseRow, int* mouseCol);
  // One read of at most waitMs into the pending bytes or key; curses' result.
  int ReadCurses(int waitMs);
  // Reads one more character when it has already come; false otherwise.
  bool ReadMoreNow();
  int CursesKey(int code, int* mouseRow, int* mouseCol);

  CursesKeyMap keys_;
  std::string pendingBytes_;
  int pendingKey_ = -1;

  // The rows the kit's screen has: the terminal's (25 at least), or fixed.
  int RowsWanted() const;

  int fixedRows_ = 0;
  int rows_ = kMinRows;
  // Where the screen's top-left cell is on the terminal: the screen is
  // centred on a larger one.
  int rowOffset_ = 0, colOffset_ = 0;
  std::vector<Cell> frame_;  // what the kit asked for last
  std::vector<Cell> shown_;  // what the terminal shows
  std::vector<bool> dirty_;
  int cursorRow_ = 0, cursorCol_ = 0, cursorShape_ = 1;
  int shownShape_ = -1;

  TerminalOutput out_;
  bool clearFirst_ = false;  // the next Present blanks the terminal first
  // Per PC attribute: how the terminal shows it.
  std::array<TerminalLook, 256> looks_{};
  // Per CP437 byte on terminals without UTF-8: line drawing or ASCII.
  std::array<unsigned long, 256> glyphs_{};

  bool utf8_ = false;
  bool mono_ = false;
  bool tooSmall_ = false;
  bool suspended_ = false;
  bool hasMouse_ = false;
  bool mouseOn_ = false;
};

// fixedRows 0: the terminal's rows.
UiBackend* CreateTerminalBackend(bool monochrome, int fixedRows = 0);
// Why the reader cannot run on the terminal it was started on ("" when it
// can): TERM unset, unknown or without cursor addressing, or standard input
// or output not a terminal.
std::string TerminalProblem();
