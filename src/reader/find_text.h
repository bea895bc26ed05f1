// Finding a text in the messages of the area being read: the reader's '/'
// and 'n'. A text is found in a message's text (as it is shown, decoded),
// subject, from or to, letters a to z in either case; never across a line
// end of the text.
#pragma once

#include <string>

#include "reader/message_text.h"

// The text with a to z as capitals, as FindTextIn takes it.
std::string FoldedFindText(const std::string& text);
// The first place from byte `from` on where the folded text stands in the
// message's text, or -1.
int32_t FindTextIn(const MessageText& m, const std::string& folded, int32_t from);
// The line of the message's line table that holds the byte.
int LineOfByte(const MessageText& m, int32_t at);

// Where a text was found: a message of the reading order and the line of
// its line table the match is on (0 for a match in the header alone).
struct TextHit {
  int message = -1;
  int line = 0;
};
// The first hit of the folded text from the message on screen (gReader's
// current message, already loaded) past its line `afterLine` (-1: the
// message whole, header too), then in the messages after it; false when
// there is none or a text could not be read.
bool FindNextHit(const std::string& folded, int afterLine, TextHit* hit);
