// The text area of the message screen as a view of the line table: which
// lines stand on screen, which wait to be drawn, and the keys that scroll
// it. The reader and the reply viewer both show texts through it.
#pragma once

#include <string>

#include "platform/text_match.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"

// Lines are indexes into the line table; an empty table behaves as a text
// whose only line is shown.
struct TextView {
  int top = kTextTop;  // the first row of the text area; it ends on TextBottomRow()
  const MessageText* message = nullptr;
  // Where a drawing pass that shows a signature line keeps it; none when
  // null.
  std::string* signatureCapture = nullptr;
  // A text found: every match on a line drawn stands out. None when null.
  const platform::TextNeedle* highlight = nullptr;
  int topLine = 0;
  int bottomLine = 0;
  int lastLine = 0;
  int shownCount = 0;
  int drawLine = 0;
  int drawRow = kTextTop;
  int linesToDraw = 0;
  bool recompute = false;
};

// A text just broken into lines: its first screen waits to be drawn, in
// the rows from `top`.
void StartTextView(TextView& v, const MessageText& message, std::string* signatureCapture,
                   int top = kTextTop);
// Draws the lines waiting (a signature line among them is kept in the
// signature capture) and settles which lines are on screen. Runs
// before every key wait.
void DrawQueuedLines(TextView& v);
// Shows the text from the line (kept within the text) at the top; with
// its top line, the text area drawn again for a new screen size.
void ShowFromLine(TextView& v, int line);
// Up, Down and Ctrl-X scroll a line, PgUp and PgDn a screen, Home and End
// go to the top and the bottom; false for any other key.
bool ScrollTextView(TextView& v, int key);
// A click in rows 0 to 11 scrolls up, in rows 12 to the last text row down:
// key::Up or key::Down, 0 elsewhere.
int TextClickKey(int row);
// Shows the view's text until Esc (or the second button): the scroll keys
// and clicks move it; any other key goes to `otherKey`.
void BrowseTextView(TextView& v, const UiCallback<void(int key)>& otherKey = {});
