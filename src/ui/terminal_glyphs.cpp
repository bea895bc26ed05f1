/*
 * Builds the table that maps each CP437 byte to something a terminal without UTF-8 can draw. Every
 * entry starts as '?', ranges are then filled from the look-alike strings and box table, and
 * single entries are replaced by curses line-drawing characters, so later assignments win.
 */
#include "ui/terminal_glyphs.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstring>

namespace {

// Lines leaving the box-drawing characters 0xB3..0xDA: Up, Down, Left, Right.
constexpr const char* kBoxLines[] = {
    "UD",  "UDL", "UDL", "UDL", "DL",  "DL",  "UDL",  "UD",   "DL",   "UL",
    "UL",  "UL",  "DL",  "UR",  "ULR", "DLR", "UDR",  "LR",   "UDLR", "UDR",
    "UDR", "UR",  "DR",  "ULR", "DLR", "UDR", "LR",   "UDLR", "ULR",  "ULR",
    "DLR", "DLR", "UR",  "UR",  "DR",  "DR",  "UDLR", "UDLR", "UL",   "DR",
};

// Single and double lines share one glyph, as only directions count. Crosses are tested first,
// then tees and straight lines, so what reaches the end is a corner: "DLR" gives ACS_TTEE, "DR"
// ACS_ULCORNER.
chtype BoxGlyph(const char* lines) {
  bool up = std::strchr(lines, 'U'), down = std::strchr(lines, 'D');
  bool left = std::strchr(lines, 'L'), right = std::strchr(lines, 'R');
  if (up && down && left && right) return ACS_PLUS;
  if (up && down) return left ? ACS_RTEE : right ? ACS_LTEE : ACS_VLINE;
  if (left && right) return up ? ACS_BTEE : down ? ACS_TTEE : ACS_HLINE;
  if (down) return right ? ACS_ULCORNER : ACS_URCORNER;
  return right ? ACS_LLCORNER : ACS_LRCORNER;
}

// Look-alikes of 0x80..0xAF and 0xE0..0xFF.
constexpr char kLetters80[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--24!<>";
constexpr char kLettersE0[] = "aBGpSsmtFTOd8fen=+><()/~o..Vn2* ";
// Look-alikes of the control-code glyphs 0x00..0x1F.
constexpr char kControls[] = " oo****oooo????*><|!PS_|^v><L-^v";

}  // namespace

std::array<unsigned long, 256> FallbackGlyphs() {
  std::array<unsigned long, 256> g{};
  for (int c = 0; c < 256; ++c) g[c] = '?';
  for (int c = 0x20; c < 0x7F; ++c) g[c] = static_cast<unsigned long>(c);
  for (int c = 0; c < 0x20; ++c) g[c] = static_cast<unsigned char>(kControls[c]);
  g[0x04] = ACS_DIAMOND;
  g[0x07] = ACS_BULLET;
  g[0x10] = g[0x1A] = ACS_RARROW;
  g[0x11] = g[0x1B] = ACS_LARROW;
  g[0x18] = g[0x1E] = ACS_UARROW;
  g[0x19] = g[0x1F] = ACS_DARROW;
  g[0x7F] = '^';
  for (int c = 0x80; c < 0xB0; ++c) g[c] = static_cast<unsigned char>(kLetters80[c - 0x80]);
  // Must follow the loop above, which puts a plain 'L' here.
  g[0x9C] = ACS_STERLING;
  g[0xB0] = g[0xB1] = g[0xB2] = ACS_CKBOARD;
  // The table needs exactly 40 entries: 0xDA - 0xB3 = 39 picks the last, "DR".
  for (int c = 0xB3; c <= 0xDA; ++c) g[c] = BoxGlyph(kBoxLines[c - 0xB3]);
  g[0xDB] = g[0xDC] = g[0xDD] = g[0xDE] = g[0xDF] = ACS_BLOCK;
  for (int c = 0xE0; c < 0x100; ++c) g[c] = static_cast<unsigned char>(kLettersE0[c - 0xE0]);
  // These replace look-alikes the loop has just stored, such as 'p' for 0xE3.
  g[0xE3] = ACS_PI;
  g[0xF1] = ACS_PLMINUS;
  g[0xF2] = ACS_GEQUAL;
  g[0xF3] = ACS_LEQUAL;
  g[0xF8] = ACS_DEGREE;
  g[0xF9] = g[0xFA] = ACS_BULLET;
  return g;
}
