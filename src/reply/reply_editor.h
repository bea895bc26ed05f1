// The user's editor on a reply text. The text on disk is always the PC
// character set with CR LF line ends, what the door reads; the editor gets
// a working copy outside the reply directory with LF line ends, in UTF-8
// when the locale is.
#pragma once

#include <string>

// The working copy of a reply text, and the reply text of a working copy
// (characters without a PC form become '?').
std::string ToWorkingCopy(const std::string& text, bool utf8);
std::string FromWorkingCopy(const std::string& copy, bool utf8);

enum class EditOutcome {
  kChanged,     // the reply text now holds what the editor saved
  kUnchanged,   // the editor saved nothing new
  kNoText,      // the editor left no file (reported); the reply text is as it was
  kNotStarted,  // the editor could not be run (reported by the runner)
  kNotStored,   // what the editor saved could not be stored (reported)
};
// Runs the configured editor on the reply text at textPath, the terminal
// handed over; a text that does not exist yet starts empty. When what the
// editor saved cannot be stored (a full disk), its copy is kept and named
// in the box, and the next edit of the same text starts from that copy.
EditOutcome EditReplyText(const std::string& textPath, bool utf8);
EditOutcome EditReplyText(const std::string& textPath);

// The characters of an editor's UTF-8 text that have no form in CP437 and
// go into the reply as '?': how many, and each one once.
struct LostCharacters {
  int count = 0;
  std::string shown;  // UTF-8, separated by blanks
};
LostCharacters CharactersWithoutCp437Form(const std::string& utf8);
// What the last edit of a reply text lost so (nothing before any edit).
LostCharacters CharactersLostInEdit(const std::string& textPath);

// Stores the kept copy of an edited text that could not be stored before
// (the Save after the user made room); true when nothing was waiting or it
// is stored now, false (the box says where the copy is) when it still
// cannot be.
bool StoreUnstoredText(const std::string& textPath);
// Whether an edited text waits in a kept copy.
bool HasUnstoredText(const std::string& textPath);
// The message is killed: its kept copy goes too.
void DropUnstoredText(const std::string& textPath);
// Removes the editing directories (kestrel_edit_* in TMPDIR) that no
// running program holds: those of runs that were killed while the editor
// ran. Kept copies of texts that could not be stored are never among them.
int RemoveAbandonedEdits();
