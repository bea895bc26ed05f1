// The kit's virtual screen as tests read it: a row's CP437 bytes, or rows
// as UTF-8 text (what the next Present would show).
#pragma once

#include <string>

#include "platform/cp437.h"
#include "ui/ui.h"

inline std::string KitRowBytes(int row) {
  std::string bytes;
  for (int c = 0; c < ui_screen_cols(); ++c) bytes += static_cast<char>(ui_cell(row, c).ch);
  return bytes;
}

// A row in UTF-8: a Unicode cell as its character, the right half of a wide
// one as nothing.
inline std::string KitRow(int row) {
  std::string text;
  for (int c = 0; c < ui_screen_cols(); ++c) {
    Cell cell = ui_cell(row, c);
    if (cell.uc == kWideTail) continue;
    if (cell.uc)
      platform::AppendUtf8(text, cell.uc);
    else
      text += platform::Cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
  }
  return text;
}

// The whole screen, one line per row.
inline std::string KitScreenText() {
  std::string text;
  for (int r = 0; r < ui_screen_rows(); ++r) text += KitRow(r) + "\n";
  return text;
}
