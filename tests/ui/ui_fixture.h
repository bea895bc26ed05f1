// A kit running on the headless backend, for the kit's own tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/headless.h"
#include "ui/ui.h"

// Pictures of the screen taken from inside a running wait (a menu, a list,
// a form), with the screen as text for failure messages.
inline HeadlessBackend* gShotBackend = nullptr;
inline std::vector<ScreenImage> gShots;
inline std::vector<std::string> gShotTexts;

inline void TakeShot() {
  ui_flush();
  gShots.push_back(ui_save_screen());
  gShotTexts.push_back(gShotBackend->ScreenText());
}

inline Cell ShotCell(int shot, int row, int col) {
  return gShots.at(shot).cells[row * ui_screen_cols() + col];
}

class UiTest : public testing::Test {
 protected:
  void SetUp() override {
    ui_init(&backend);
    gShotBackend = &backend;
    gShots.clear();
    gShotTexts.clear();
  }
  void TearDown() override { ui_end(); }

  // The screen as the kit holds it, for failure messages.
  std::string Dump() {
    ui_flush();
    return backend.ScreenText();
  }
  // Characters of one screen row from col, as CP437 bytes.
  static std::string Chars(int row, int col, int count) {
    std::string out;
    for (int c = col; c < col + count; ++c) out += static_cast<char>(ui_cell(row, c).ch);
    return out;
  }

  HeadlessBackend backend;
};
