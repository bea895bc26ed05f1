#include "reply/reply_editor.h"

#include <map>

#include "config/reader_config.h"
#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/run_lock.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/run_program.h"
#include "ui/ui.h"

namespace {

// Edited texts that could not be stored, by reply text: their working
// copies hold what the user typed until a Save or an Edit stores them.
std::map<std::string, std::string>& UnstoredCopies() {
  static std::map<std::string, std::string> copies;
  return copies;
}

void ReportUnstoredCopy(const std::string& copy) {
  ShowReportBox({"Disk Full: the edited text could not be stored.  It is kept in", copy,
                 "Make room on the disk, then Save the message (or Edit it) again.", ""});
}

// A copy that cannot be made leaves the reply text as it was: nothing has
// been typed yet.
void ReportNoCopy(const std::string& where) {
  ShowReportBox({"Disk Full: there is no room for the editor's copy of the text in", where,
                 "The text is as it was.  Make room there (or set TMPDIR) and try again.", ""});
}

std::string TempDirectoryShown() {
  return platform::WithoutTrailingSeparator(platform::TemporaryDirectory());
}

std::map<std::string, LostCharacters>& LostInEdits() {
  static std::map<std::string, LostCharacters> lost;
  return lost;
}

bool StoreCopy(const std::string& copy, const std::string& textPath, bool utf8) {
  std::string edited;
  if (!platform::ReadWholeFile(copy, &edited)) return false;
  LostInEdits()[textPath] = utf8 ? CharactersWithoutCp437Form(edited) : LostCharacters{};
  std::string stored = FromWorkingCopy(edited, utf8);
  return platform::WriteFileAtomic(textPath, stored.data(), stored.size());
}

constexpr char kEditStem[] = "kestrel_edit_";
constexpr char kKeptStem[] = "kestrel_kept_";

// The copy's directory renamed from kestrel_edit_* to kestrel_kept_*; the
// copy's path, as it was when the name cannot change.
std::string KeepCopy(const std::string& copy) {
  std::string dir = platform::WithoutTrailingSeparator(platform::DirectoryPart(copy));
  std::string name = platform::FileNamePart(dir);
  if (name.rfind(kEditStem, 0) != 0) return copy;
  std::string kept = platform::DirectoryPart(dir) + kKeptStem + name.substr(sizeof kEditStem - 1);
  if (!platform::RenameFile(dir, kept)) return copy;
  platform::LetGoOfDirectory(dir);
  return kept + "/" + platform::FileNamePart(copy);
}

void RemoveCopy(const std::string& copy) {
  platform::RemoveTree(platform::WithoutTrailingSeparator(platform::DirectoryPart(copy)));
}

}  // namespace

LostCharacters CharactersWithoutCp437Form(const std::string& utf8) {
  LostCharacters lost;
  for (size_t i = 0; i < utf8.size();) {
    platform::TextUnit unit = platform::NextTextUnit(utf8, i);
    std::string character = utf8.substr(i, static_cast<size_t>(unit.length));
    i += static_cast<size_t>(unit.length);
    if (!unit.raw && (unit.cp < 0x20 || unit.cp == 0x7F)) continue;
    // As the conversion back goes: a glyph whose only PC form is a control
    // code has none in a text.
    int b = unit.raw ? -1 : platform::UnicodeToCp437(unit.cp);
    if (b >= 0x20 && b != 0x7F) continue;
    ++lost.count;
    if (unit.raw) continue;
    if (lost.shown.find(character) == std::string::npos) {
      if (!lost.shown.empty()) lost.shown += ' ';
      lost.shown += character;
    }
  }
  return lost;
}

LostCharacters CharactersLostInEdit(const std::string& textPath) {
  auto it = LostInEdits().find(textPath);
  return it == LostInEdits().end() ? LostCharacters{} : it->second;
}

std::string ToWorkingCopy(const std::string& text, bool utf8) {
  std::string lf;
  lf.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lf += text[i];
  }
  return utf8 ? platform::Cp437TextToUtf8(lf) : lf;
}

std::string FromWorkingCopy(const std::string& copy, bool utf8) {
  std::string pc = utf8 ? platform::Utf8TextToCp437(copy) : copy;
  std::string crlf;
  crlf.reserve(pc.size() + pc.size() / 16);
  for (size_t i = 0; i < pc.size(); ++i) {
    if (pc[i] == '\n' && (i == 0 || pc[i - 1] != '\r')) crlf += '\r';
    crlf += pc[i];
  }
  return crlf;
}

EditOutcome EditReplyText(const std::string& textPath, bool utf8) {
  // A text that could not be stored is edited on from its copy, which holds
  // what was typed; the reply text on disk is older.
  std::string copy, given;
  bool hadText = false, unstored = false;
  auto waiting = UnstoredCopies().find(textPath);
  if (waiting != UnstoredCopies().end()) {
    copy = waiting->second;
    UnstoredCopies().erase(waiting);
    unstored = platform::IsRegularFile(copy);
  }
  if (!unstored) {
    // A directory of this edit's own, outside the reply directory (so a
    // copy is never packed) and outside the work directory (where a
    // packet's files could hold any name).
    std::string dir = platform::MakeTempDirectory(kEditStem);
    if (dir.empty()) {
      ReportNoCopy(TempDirectoryShown());
      return EditOutcome::kNotStored;
    }
    copy = dir + platform::FileNamePart(textPath);
    std::string text;
    hadText = platform::ReadWholeFile(textPath, &text);
    if (hadText) {
      given = ToWorkingCopy(text, utf8);
      if (!platform::WriteFileAtomic(copy, given.data(), given.size())) {
        RemoveCopy(copy);
        ReportNoCopy(dir);
        return EditOutcome::kNotStored;
      }
    }
  }

  ScreenImage screen = ui_save_screen();
  ui_mouse_show(false);
  // The file is one word, whatever its path holds; the editor line is the
  // user's own.
  platform::CommandLine command = platform::ProgramLine(gConfig.cfg.editorPath.str() + " ");
  command.Literal(copy);
  int result = RunProgram(command, 1, RunMode::kInteractive);
  ui_mouse_show(true);
  ui_restore_screen(screen);

  std::string edited;
  bool left = platform::IsRegularFile(copy) && platform::ReadWholeFile(copy, &edited);
  EditOutcome outcome = EditOutcome::kUnchanged;
  if (result == -1 && !unstored) {
    outcome = EditOutcome::kNotStarted;
  } else if (!left) {
    ShowError("The editor left no text file.");
    outcome = EditOutcome::kNoText;
  } else if (unstored || !hadText || edited != given) {
    if (!StoreCopy(copy, textPath, utf8)) {
      // The copy stays: it holds what the user typed. Under a name of its
      // own, the start-up's clearing of edits left by killed runs never
      // takes it.
      copy = KeepCopy(copy);
      UnstoredCopies()[textPath] = copy;
      ReportUnstoredCopy(copy);
      return EditOutcome::kNotStored;
    }
    outcome = EditOutcome::kChanged;
  }
  // Whatever else the editor left there (backup files and folders) goes
  // with it.
  RemoveCopy(copy);
  return outcome;
}

bool StoreUnstoredText(const std::string& textPath) {
  auto waiting = UnstoredCopies().find(textPath);
  if (waiting == UnstoredCopies().end()) return true;
  std::string copy = waiting->second;
  if (!platform::IsRegularFile(copy)) {
    UnstoredCopies().erase(waiting);
    return true;
  }
  if (!StoreCopy(copy, textPath, platform::LocaleIsUtf8())) {
    ReportUnstoredCopy(copy);
    return false;
  }
  UnstoredCopies().erase(waiting);
  RemoveCopy(copy);
  return true;
}

bool HasUnstoredText(const std::string& textPath) {
  return UnstoredCopies().count(textPath) != 0;
}

int RemoveAbandonedEdits() {
  return platform::RemoveAbandonedDirectories(platform::TemporaryDirectory(), kEditStem);
}

void DropUnstoredText(const std::string& textPath) {
  auto waiting = UnstoredCopies().find(textPath);
  if (waiting == UnstoredCopies().end()) return;
  RemoveCopy(waiting->second);
  UnstoredCopies().erase(waiting);
}

EditOutcome EditReplyText(const std::string& textPath) {
  return EditReplyText(textPath, platform::LocaleIsUtf8());
}
