// Writing a reply to the message on screen, or a new message in the current
// area: the header form, the quote, the editor, and Kill, Edit or Save.
#pragma once

#include <cstdint>
#include <string>

#include "packet/fti_format.h"
#include "packet/packet_state.h"
#include "reader/message_text.h"

// The header form's buffers, kept for the whole composition so that a
// second showing starts from them.
struct ReplyHeader {
  char pvt[2] = "N";
  char from[36] = {};
  char to[36] = {};
  char subject[72] = {};
};
// The buffers a composition starts with, from the area's flags, the packet
// header's names and, for a reply, the message answered (its subject
// already prepared with ReplySubject).
ReplyHeader InitialReplyHeader(const InfHeader& inf, bool isReply, uint16_t areaFlags,
                               const FtiRecord& answered);
// The To field's check: blanks around the name go, and "SYSOP" in any
// case becomes the packet's sysop name. Always accepts.
int CheckToName(const InfHeader& inf, char* text, int* cursor);
// Shows the header form over rows 9 to 14; false when it was left with Esc
// (the buffers are then as they were). F10 with an empty subject, or an
// empty name the user may fill in, keeps the form open and says what is
// needed.
bool ShowReplyHeaderForm(const InfHeader& inf, ReplyHeader& header, uint16_t areaFlags);
bool HeaderComplete(const ReplyHeader& header);

// The pieces every header form is made of. BeginHeaderForm opens the
// window for `rows` rows of fields from row 9 (centred, shadowed, "F10 -
// Accept  ESC - Abort" on its bottom border) and begins the form with Pvt,
// From and To on its first three rows; false when the window cannot open.
// AddSubjectField puts Subj on a row, which is also its number among the
// form's fields (each row above holds one), and makes acceptance wait for a
// subject, an addressee and, when it can be edited, a sender; RunHeaderForm
// runs the form (F10 accepts), closes the window and says whether it was
// accepted.
bool BeginHeaderForm(const InfHeader& inf, ReplyHeader& header, int rows, bool pvtLocked,
                     bool fromLocked);
void AddSubjectField(ReplyHeader& header, int row, bool fromLocked);
bool RunHeaderForm();

// Where a click lands on a three-item prompt such as Kill/Edit/Save: the
// items stand in screen columns 26-31, 33-38 and 40-45 of row (screen lines
// - 13); a click elsewhere on that row chooses nothing, one on another row
// the prompt's default.
enum class PromptClick { kNothing, kFirst, kSecond, kThird, kOtherRow };
PromptClick PromptClickAt(int row, int col);

// The box of an area that takes no messages.
void ShowReadOnlyArea();
// The quote question; the ReadYesNoKey answer (Esc stops the composition).
int AskToQuote();

// What a key chooses at such a prompt: an item by its letter (either case)
// or by a click on it; Enter, Esc (a right click too) and a click on
// another row each choose what the prompt makes of them.
enum class PromptItem { kNone, kFirst, kSecond, kThird };
struct PromptLetters {
  char letters[4];
  PromptItem onEnter, onCancel, onOtherRow;
};
PromptItem PromptAnswer(int key, const PromptLetters& prompt);
// The Kill/Edit/Save prompt after the editor: anything but Kill and Edit
// saves.
constexpr PromptItem kKesKill = PromptItem::kFirst;
constexpr PromptItem kKesEdit = PromptItem::kSecond;
constexpr PromptItem kKesSave = PromptItem::kThird;
constexpr PromptLetters kKesLetters = {"KES", kKesSave, kKesSave, kKesSave};
// A centred prompt window of 3 rows by 31 columns holding `text`; with or
// without the standard shadow. The caller closes it.
void OpenChoicePrompt(const char* text, bool shadow);
void OpenKesPrompt(bool shadow);
// Above the Kill/Edit/Save prompt, the characters of the edited text at
// textPath that Save would turn into '?'; false (no window) when none.
bool OpenLostCharactersNote(const std::string& textPath);
// K at the prompt: a text the editor wrote is killed only after "Kill this
// message? " is answered yes (Enter keeps it); an empty or missing one goes
// at once. True when the text may go.
bool ConfirmKill(const std::string& textPath);

// The checks every writing in the current area starts with: the area takes
// messages (else "This is a read ONLY area."), its number can name a text
// file, and, for a reply, the quote question as the configuration asks it.
// False when the writing stops there; *quote says whether to quote.
bool StartWriting(const AreaNode& area, bool isReply, bool* quote);
// The message answered as the reply's form and quote see it, its subject
// with "Re: " in front; an empty header for a new message. The message on
// screen keeps its own subject.
FtiRecord AnsweredHeader(const MessageText* answering);
// Appends bytes to a reply text ("Disk Full" when they cannot be written).
void AppendToReplyText(const std::string& textPath, const std::string& bytes);

// R (answering the message on screen) or E and Ins (answering none) in the
// reader, and new mail in any area: a writing in the area given. True when
// it was saved.
bool ComposeReply(PacketSession& packet, const AreaNode& writtenIn, const MessageText* answering);
