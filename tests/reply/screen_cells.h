// A recorder that also keeps, at every key wait, the cells of the screen
// and where the cursor stood.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reply_fixture.h"

class CellRecorder : public ScreenRecorder {
 public:
  std::vector<std::vector<Cell>> cells;
  std::vector<std::pair<int, int>> cursors;
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override {
    if (timeoutMs != 0) {
      std::vector<Cell> screen;
      for (int r = 0; r < ui_screen_rows(); ++r)
        for (int c = 0; c < ui_screen_cols(); ++c) screen.push_back(CellAt(r, c));
      cells.push_back(std::move(screen));
      cursors.emplace_back(CursorRow(), CursorCol());
    }
    return ScreenRecorder::ReadKey(timeoutMs, mouseRow, mouseCol);
  }
  void Clear() {
    screens.clear();
    cells.clear();
    cursors.clear();
  }
};

// Lines of a recorded screen.
inline std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t nl = screen.find('\n'); nl != std::string::npos; nl = screen.find('\n', start)) {
    rows.push_back(screen.substr(start, nl - start));
    start = nl + 1;
  }
  return rows;
}

// The screen column where a text stands in a row (UTF-8, one character a
// cell); -1 when it is not there.
inline int ColumnOf(const std::string& row, const std::string& text) {
  size_t at = row.find(text);
  if (at == std::string::npos) return -1;
  int col = 0;
  for (size_t i = 0; i < at; ++i)
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++col;
  return col;
}

inline int RowOf(const std::string& screen, const std::string& text) {
  std::vector<std::string> rows = Rows(screen);
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
  return -1;
}
