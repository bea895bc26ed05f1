// Breaking a message text into lines: one routine over a text it never
// changes, with each user's rules (the reader's screen lines, the quoter's
// quoted lines) given as data.
#pragma once

#include <cstdint>
#include <vector>

struct LineRules {
  int32_t width = 80;  // visible characters of a line
  // A line with '>' among its first markReach visible characters is quoted
  // already and may run to markedWidth; markReach 0 marks no line.
  int32_t markedWidth = 0;
  int32_t markReach = 0;
  // A CR followed by LF or 0x8D ends the line with both bytes; the line
  // after it starts at the second one, which is read as the CR (see
  // ByteAsRead). The byte after the text may be looked at.
  bool pairEndsLine = false;
  // After a line filled to its width, the next CR flows on into the
  // paragraph instead of ending a line.
  bool wrapJoinsNextCr = false;
  // After a cut (a line of width characters without a blank or a line
  // end), the character at the cut counts toward the next line; otherwise
  // the next line's count begins after it.
  bool cutCharacterCounts = true;
  // The text is decoded UTF-8 (MessageBody): a character's bytes are read
  // as one, its columns counted as the screen shows it, and a wide one that
  // would pass the width starts the next line. Otherwise every byte is a
  // character of one column.
  bool decoded = false;
};

// The screen lines of the reader.
inline constexpr LineRules kReaderLineRules{80, 0, 0, true, false, true, true};

// Line starts of a text: line k runs from starts[k] to starts[k + 1]; the
// last entry only ends the last line. Empty for a text of 0 or 1 byte.
std::vector<int32_t> BreakLines(const uint8_t* text, int32_t length, const LineRules& rules);

// Byte i (0 to length) of a text broken with pairEndsLine, in the order the
// lines read it: of a CR followed by LF or 0x8D the second byte comes first,
// so that the CR begins the line after a hard line end.
uint8_t ByteAsRead(const uint8_t* text, int32_t length, int32_t i);
// The text and the byte after it (length + 1 bytes) in that order.
std::vector<uint8_t> TextAsRead(const uint8_t* text, int32_t length);
