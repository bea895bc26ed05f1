// CP437 glyphs for terminals without UTF-8: curses line drawing where it
// has the character, ASCII look-alikes elsewhere.
#pragma once

#include <array>

// Valid after initscr (the line-drawing characters come from the terminal).
std::array<unsigned long, 256> FallbackGlyphs();
