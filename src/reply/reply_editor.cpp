#include "reply/reply_editor.h"

#include "config/reader_config.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/run_program.h"
#include "ui/ui.h"

namespace {

// What is left when the edited text cannot be stored: the copy, and where.
void ReportUnstoredCopy(const std::string& copy) {
  std::string kept = "Disk Full: the edited text is kept in " + copy;
  ShowError(kept.size() + 4 <= kScreenCols ? kept.c_str() : "Disk Full");
}

}  // namespace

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
  // A directory of this edit's own, outside the reply directory (so a copy
  // is never packed) and outside the work directory (where a packet's files
  // could hold any name).
  std::string dir = platform::MakeTempDirectory("kestrel_edit_");
  if (dir.empty()) {
    ShowError("Disk Full");
    return EditOutcome::kNotStored;
  }
  std::string copy = dir + platform::FileNamePart(textPath);
  std::string text, given;
  bool hadText = platform::ReadWholeFile(textPath, &text);
  if (hadText) {
    given = ToWorkingCopy(text, utf8);
    if (!platform::WriteFileAtomic(copy, given.data(), given.size())) {
      platform::RemoveDirectory(platform::WithoutTrailingSeparator(dir));
      ShowError("Disk Full");
      return EditOutcome::kNotStored;
    }
  }

  ScreenImage screen = ui_save_screen();
  ui_mouse_show(false);
  // The file is one word, whatever its path holds; the editor line is the
  // user's own.
  platform::CommandLine command(gConfig.cfg.editorPath.str() + " ");
  command.Literal(copy);
  int result = RunProgram(command, 1, RunMode::kInteractive);
  ui_mouse_show(true);
  ui_restore_screen(screen);

  std::string edited;
  bool left = platform::IsRegularFile(copy) && platform::ReadWholeFile(copy, &edited);
  EditOutcome outcome = EditOutcome::kUnchanged;
  if (result == -1) {
    outcome = EditOutcome::kNotStarted;
  } else if (!left) {
    ShowError("The editor left no text file.");
    outcome = EditOutcome::kNoText;
  } else if (!hadText || edited != given) {
    std::string stored = FromWorkingCopy(edited, utf8);
    if (!platform::WriteFileAtomic(textPath, stored.data(), stored.size())) {
      // The copy stays where it is: it holds what the user typed.
      ReportUnstoredCopy(copy);
      return EditOutcome::kNotStored;
    }
    outcome = EditOutcome::kChanged;
  }
  // Whatever else the editor left there (backup files and folders) goes
  // with it.
  platform::RemoveTree(platform::WithoutTrailingSeparator(dir));
  return outcome;
}

EditOutcome EditReplyText(const std::string& textPath) {
  return EditReplyText(textPath, platform::LocaleIsUtf8());
}
