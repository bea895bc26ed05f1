// A kit running on the headless backend, for the kit's own tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ui/headless.h"
#include "ui/ui.h"

class UiTest : public testing::Test {
 protected:
  void SetUp() override { ui_init(&backend); }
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
