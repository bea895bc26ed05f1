// The small boxes every screen uses: the shadow, the error box, yes/no
// questions, timed notices, the form key that accepts with F10 and the
// one-field form.
#pragma once

#include <string>

#include "ui/ui.h"

void AddShadow();
void ShowError(const char* message);
// 0x1579 ('y'), 0x316E ('n'), 0x1C0D (Enter) or 0x011B (Esc).
int ReadYesNoKey();
constexpr int kYesKey = 0x1579;
constexpr int kNoKey = 0x316E;
// The answer Enter gives. A question whose yes deletes something defaults
// to no.
enum class YesNoDefault { kDefaultYes, kDefaultNo };
// The question on one row with its default answer after it; true for yes.
bool AskYesNo(const char* question, YesNoDefault answer = YesNoDefault::kDefaultYes);
// The answer to a question showing in the active window, which is closed
// after it: true for yes, or Enter when the default is yes.
bool ReadAnswerAndClose(YesNoDefault answer = YesNoDefault::kDefaultYes);
// A question in a box of 5 rows by `cols` columns centred on the screen,
// printed from its first row (it ends in the default "Y"); true for yes or
// Enter.
bool AskInBox(int cols, const char* question);
void ShowNotice(const char* text);
// A box of 3 rows by `cols` columns centred on the screen, with the standard
// shadow and the text centred, that goes after `ticks` clock ticks or a key.
void ShowTimedBox(int cols, int borderStyle, Attr attr, const char* text, long ticks);
// A form key filter that makes F10 accept the form, as Ctrl-Enter does.
int AcceptOnF10(int k);
// A form of one field in the window just opened, at row and col inside it:
// `text` edited in place under `templ`, F10 accepting as Ctrl-Enter does.
// Closes the window and hides the cursor; true when the field was accepted.
bool RunOneFieldForm(int row, int col, char* text, const std::string& templ);
