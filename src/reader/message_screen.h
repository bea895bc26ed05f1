// The message screen: the header box and its values, the status line,
// the text area and its lines, the help window and the ANSI view.
#pragma once

#include <cstdint>

#include "packet/fti_format.h"
#include "platform/text_match.h"
#include "reader/message_text.h"
#include "ui/ui.h"

struct AreaSession;

void DrawHeaderFrame();
// The header's values; ofCount after "of", marks the message's read and
// replied bits.
// The header of m, its fields read as HeaderFieldText reads them.
void DrawHeaderValues(const MessageText& m, uint16_t ofCount, uint16_t marks, bool netmail);
void ShowStatusLine(AreaSession& session);
void ShowPosition(AreaSession& session);
void ClearMessageFields();
Attr LineColour(const MessageText& m, int k);
// Line k of the text in the row; the matches of `highlight` on it (when
// given) in the line's colour turned round.
void DrawTextLine(const MessageText& m, int k, int row,
                  const platform::TextNeedle* highlight = nullptr);
Attr MatchColour(Attr lineColour);
void ShowReaderHelp();
void ViewAnsi(const MessageText& m);
void ShowNotAvailable();
// The text area: TextRows() rows from kTextTop to TextBottomRow().
constexpr int kTextTop = 6;
int TextRows();
int TextBottomRow();
void BlankTextArea();
Attr HeaderHighlight();
