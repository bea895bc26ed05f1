// Finding a text in the messages of the area being read: the reader's '/'
// and 'n'. A text is found in a message's text (as it is shown, decoded),
// subject, from or to, its letters in either case (platform/text_match.h);
// never across a line end of the text.
#pragma once

#include <string>

#include "platform/text_match.h"
#include "reader/message_text.h"

struct AreaSession;

// Asks for a text to find ("Find text: ", the last one offered again) into
// the session's findText; false when the form was left or the text is blank.
bool AskFindText(AreaSession& session);
// The needle of a text typed in a form (CP437).
platform::TextNeedle TypedFindText(const std::string& typed);
// The first place from byte `from` on where the needle stands in the
// message's text, or -1.
int32_t FindTextIn(const MessageText& m, const platform::TextNeedle& needle, int32_t from);
// The first of the message's subject, from and to (read as HeaderFieldText
// reads them) that holds the needle, after its label as a list shows it
// ("Subj: ", "From: ", "To: "); empty when none holds it.
std::string HeaderLineHolding(const MessageText& m, const platform::TextNeedle& needle);
// Whether a header field of the message holds the needle.
bool HeaderHolds(const MessageText& m, const platform::TextNeedle& needle);
// Whether a decoded message holds the needle: *line is the line of its
// first match in the text (the text is then broken into lines), or -1 for
// a match in the header alone.
bool MessageHolds(MessageText& m, const platform::TextNeedle& needle, int* line);
// The line of the message's line table that holds the byte.
int LineOfByte(const MessageText& m, int32_t at);

// Where a text was found: a message of the reading order and the line of
// its line table the match is on (0 for a match in the header alone).
struct TextHit {
  int message = -1;
  int line = 0;
};
// The first hit of the needle from the message on screen (the session's
// current message, already loaded) past its line `afterLine` (-1: the
// message whole, header too), then in the messages after it; false when
// there is none or a text could not be read.
bool FindNextHit(AreaSession& session, const platform::TextNeedle& needle, int afterLine,
                 TextHit* hit);
