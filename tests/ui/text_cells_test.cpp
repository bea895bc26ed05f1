/*
 * Draws UTF-8 strings at row 1, column 2 and compares the resulting cells, the returned column and
 * the first cell past the text with a table. A second test takes two characters outside CP437
 * through recolouring, saving and restoring, and on to the backend's text.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

struct TextCellsCase {
  const char* name;
  std::string utf8;
  // Last usable column, inclusive: with 3, "abc" from column 2 fills columns 2 and 3 and 'c' is
  // dropped.
  int lastCol;
  std::vector<Cell> cells;  // from column 2 on
  // Column after the last cell written: two cells from column 2 give 4.
  int end;
};

constexpr Attr kA = 0x1E;

TEST_F(UiTest, UnicodeTextGoesIntoCells) {
  const std::vector<TextCellsCase> cases = {
      {"ASCII", "ab", 79, {{'a', kA}, {'b', kA}}, 4},
      {"CP437 letters stay bytes", "\xC3\xBC\xC3\x9F", 79, {{0x81, kA}, {0xE1, kA}}, 4},
      {"box drawing stays bytes", "\xE2\x95\x94", 79, {{0xC9, kA}}, 3},
      {"control bytes as their glyphs", "\x01\x1B", 79, {{0x01, kA}, {0x1B, kA}}, 4},
      {"a character beyond CP437", "\xE2\x82\xAC", 79, {{'?', kA, 0x20AC}}, 3},
      {"Cyrillic", "\xD0\x9F", 79, {{'?', kA, 0x041F}}, 3},
      {"wide takes two cells",
       "\xE4\xB8\xAD"
       "a",
       79,
       {{'?', kA, 0x4E2D}, {' ', kA, kWideTail}, {'a', kA}},
       5},
      {"wide at the last column ends as a blank",
       "a\xE4\xB8\xAD"
       "b",
       3,
       {{'a', kA}, {' ', kA}},
       4},
      {"text cut at the last column", "abc", 3, {{'a', kA}, {'b', kA}}, 4},
      {"combining mark as '?'", "e\xCC\x81", 79, {{'e', kA}, {'?', kA}}, 4},
      {"unassigned as '?'", "\xF4\x8F\xBF\xBE", 79, {{'?', kA}}, 3},
      {"C1 control as '?'", "\xC2\x8D", 79, {{'?', kA}}, 3},
      {"broken byte as '?'",
       "\xFF"
       "a",
       79,
       {{'?', kA}, {'a', kA}},
       4},
  };
  for (const TextCellsCase& c : cases) {
    ui_clear_screen(0x07);
    EXPECT_EQ(ui_put_text_abs(1, 2, kA, c.utf8, c.lastCol), c.end) << c.name;
    for (size_t i = 0; i < c.cells.size(); ++i)
      EXPECT_EQ(ui_cell(1, 2 + static_cast<int>(i)), c.cells[i]) << c.name << " cell " << i;
    // Past the text the clearing colour 0x07 must remain; a stray blank drawn by the call would
    // carry 0x1E.
    EXPECT_EQ(ui_cell(1, 2 + static_cast<int>(c.cells.size())), (Cell{' ', 0x07})) << c.name;
  }
}

TEST_F(UiTest, UnicodeCellsKeepTheirCharacter) {
  ui_put_text_abs(0, 0, 0x07, "\xE2\x82\xAC\xE4\xB8\xAD");
  // Recoloured, shown in monochrome, saved and restored.
  Cell euro = ui_cell(0, 0);
  euro.attr = 0x70;
  ui_set_cell_abs(0, 0, euro);
  EXPECT_EQ(ui_cell(0, 0), (Cell{'?', 0x70, 0x20AC}));
  ScreenImage image = ui_save_screen();
  ui_clear_screen(0x07);
  ui_restore_screen(image);
  EXPECT_EQ(ui_cell(0, 1), (Cell{'?', 0x07, 0x4E2D}));
  ui_video_option(3);
  ui_flush();
  // Seven bytes are two three-byte characters and the blank of column 3: the wide character's tail
  // cell adds no text.
  EXPECT_EQ(backend.RowText(0).substr(0, 7), "\xE2\x82\xAC\xE4\xB8\xAD ");
}

}  // namespace
