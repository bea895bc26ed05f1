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

inline std::string KitRow(int row) {
  return platform::Cp437ToUtf8(KitRowBytes(row));
}

// The whole screen, one line per row.
inline std::string KitScreenText() {
  std::string text;
  for (int r = 0; r < ui_screen_rows(); ++r) text += KitRow(r) + "\n";
  return text;
}
