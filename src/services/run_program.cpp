#include "services/run_program.h"

#include <array>
#include <cstdio>
#include <vector>

#include "config/reader_config.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"
#include "services/boxes.h"

namespace {

// Output of a console child goes to the screen as CP437; a UTF-8 sequence
// cut between two reads waits for its end.
class ConsoleSink {
 public:
  void Write(const char* bytes, size_t n) {
    pending_.append(bytes, n);
    size_t complete = CompleteLength(pending_);
    ui_console_write(platform::Utf8ToCp437(pending_.substr(0, complete)));
    pending_.erase(0, complete);
    ui_flush();
  }
  void Finish() {
    if (!pending_.empty()) ui_console_write(platform::Utf8ToCp437(pending_));
    pending_.clear();
  }

 private:
  static size_t CompleteLength(const std::string& s) {
    size_t n = s.size();
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
      unsigned char c = static_cast<unsigned char>(s[n - back]);
      if ((c & 0xC0) == 0x80) continue;
      size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      return need > back ? n - back : n;
    }
    return n;
  }
  std::string pending_;
};

constexpr const char* kPressAnyKey = "Press any key to Continue";

// An interactive child that could not start or ended with a failure: what
// it left on the terminal stays there, with the reason under it, until a
// key is pressed.
void HoldTerminalAfterFailure(const std::string& name, int result, int dosError) {
  std::string reason = result == -1 ? name + ": " + DosErrorText(dosError)
                                    : name + " exited with status " + std::to_string(result) + ".";
  std::fputs(("\r\n" + reason + "\r\n" + kPressAnyKey).c_str(), stdout);
  std::fflush(stdout);
  ui_wait_key_suspended();
}

// Runs a prepared argument vector; the command line is what the reports
// show. An interactive child's banner is written on the kit's screen and,
// once the terminal is handed over, on the terminal too, where the user
// sees it above the child's own output. With a holdName, an interactive
// child's failure is held on the terminal under that name.
int RunWords(const std::vector<std::string>& words, const std::string& commandLine, int reportFlag,
             RunMode mode, const std::string& banner = "", const std::string& holdName = "") {
  if (!banner.empty()) ui_console_write(platform::Utf8ToCp437(banner));
  ui_cursor(kCursorNormal);
  int dosError = 2;
  int result = -1;
  if (!words.empty()) {
    platform::RunOptions options;
    if (gConfig.option(optMemorySwap)) {
      options.tempDir = platform::AbsolutePath(FieldPath(gConfig.cfg.swapDir));
    }
    if (mode == RunMode::kConsole) {
      ConsoleSink sink;
      options.onOutput = [&sink](const char* bytes, size_t n) { sink.Write(bytes, n); };
      // Keys typed while an archiver works are kept for the screens that
      // follow a success, hot keys included; after a failure they would
      // answer the report box unseen. Esc is the archiver's.
      std::vector<int> typedAhead;
      options.shouldStop = [&typedAhead] {
        for (int k = ui_poll_key(); k != -1; k = ui_poll_key()) {
          if (k == key::Esc) return true;
          typedAhead.push_back(k);
        }
        return false;
      };
      // The screen as it stands (the archiver's box) shows while the child
      // runs, however soon it ends.
      ui_flush();
      result = platform::RunChild(words, options, &dosError);
      sink.Finish();
      if (result == 0)
        for (int k : typedAhead) ui_type_ahead(k);
    } else {
      ui_suspend();
      if (!banner.empty()) {
        std::fputs(banner.c_str(), stdout);
        std::fflush(stdout);
      }
      result = platform::RunChild(words, options, &dosError);
      if (result != 0 && !holdName.empty()) HoldTerminalAfterFailure(holdName, result, dosError);
      ui_resume();
    }
  }
  ui_cursor(kCursorHidden);
  if (reportFlag == 1) {
    if (result == -1) {
      ReportRunFailure(dosError, commandLine);
    } else if (result > 0) {
      ReportErrorlevel(result, commandLine, UpperCased(words[0]));
    }
  }
  return result;
}

// Screen, directory and mouse put back after a child had the terminal.
struct ChildScope {
  std::string directory = platform::CurrentDirectory();
  ScreenImage screen;

  explicit ChildScope(Attr clearAttr) {
    ui_mouse_show(false);
    screen = ui_save_screen();
    ui_clear_screen(clearAttr);
    ui_cursor(kCursorNormal);
  }
  ~ChildScope() {
    ui_cursor(kCursorHidden);
    ui_restore_screen(screen);
    platform::ChangeDirectory(directory);
    ui_mouse_show(true);
  }
};

std::string ConfigurationDirectory() {
  std::string dir = platform::DirectoryPart(gConfig.configPath);
  return dir.empty() ? platform::CurrentDirectory() + "/" : dir;
}

}  // namespace

const char* DosErrorText(int dosError) {
  switch (dosError) {
    case 2:
      return "No such file or directory.";
    case 4:
      return "Too many open files.";
    case 5:
      return "Read/Write permission denied.";
    case 6:
      return "Bad File Number.";
    case 8:
      return "Not enough memory.";
    case 15:
      return "No such device name.";
    case 19:
      return "Invalid command argument.";
    case 21:
      return "Exec format error.";
    default:
      return "Unknown DOS Error.";
  }
}

void ShowReportBox(std::array<std::string, 4> rows) {
  Attr attr = Colours().promptColour();
  if (!ui_open_window(1, 0, 7, 79, 0, attr, attr)) return;
  AddShadow();
  // A long second line (a command line) runs on into the empty row below
  // it, and no further, so that the reason under it stays readable.
  rows[1] = rows[1].substr(0, 2 * ui_window_cols());
  constexpr int kRows[4] = {0, 1, 3, 4};
  for (int i = 0; i < 4; ++i) ui_print_centred_row(kRows[i], attr, rows[i].c_str());
  ui_bell();
  ui_get_key();
  ui_close_window();
}

void ReportRunFailure(int dosError, const std::string& commandLine) {
  ShowReportBox(
      {"Execution failure on Command Line:", commandLine, "DOS Reports:", DosErrorText(dosError)});
}

void ReportErrorlevel(int exitCode, const std::string& commandLine, const std::string& program) {
  char line[256];
  std::snprintf(line, sizeof line, "%s exited with status %d.", program.c_str(), exitCode);
  ShowReportBox({"Warning: Possible Execution failure on Command Line:", commandLine, line,
                 "Please check the above program's documentation for more details."});
}

int RunProgram(const platform::CommandLine& commandLine, int reportFlag, RunMode mode) {
  return RunWords(commandLine.Words(platform::kMaxWords), commandLine.Shown(), reportFlag, mode);
}

int RunProgram(const std::string& commandLine, int reportFlag, RunMode mode) {
  return RunProgram(platform::CommandLine(commandLine), reportFlag, mode);
}

void DosShell() {
  std::string shell = platform::GetEnv("COMSPEC");
  if (shell.empty()) shell = platform::GetEnv("SHELL");
  if (shell.empty()) shell = "/bin/sh";
  ChildScope scope(0x0B);
  RunWords({shell}, shell, 0, RunMode::kInteractive, "", shell);
}

void RunAltKeyBatch(int n, const std::string& replyFile) {
  ChildScope scope(0x07);
  // The clock comes back only if it was running: a screen that had taken it
  // away (the packet's text files) must not get it drawn over its text.
  bool clock = gConfig.option(optClock);
  UiRoutine idleHook = clock ? ui_set_idle_hook(nullptr) : nullptr;

  char name[16];
  std::snprintf(name, sizeof name, "ALTF%d.sh", n);
  std::string directory = ConfigurationDirectory();
  std::string script = directory + name;
  if (!platform::IsRegularFile(script)) script = platform::FindFileOnPath(name);

  std::vector<std::string> words = {"/bin/sh", script};
  std::string shown = std::string("Executing ") + name;
  if (!replyFile.empty()) {
    words.push_back(replyFile);
    shown += " " + replyFile;
  }
  if (script.empty()) {
    ui_console_write(platform::Utf8ToCp437(shown + "\r\n\r\n" + name + " is neither in " +
                                           directory + " nor along PATH.\r\n\r\n" + kPressAnyKey));
    ui_get_key();
  } else {
    RunWords(words, shown, 0, RunMode::kInteractive, shown + "\r\n\r\n", name);
  }
  if (clock) ui_set_idle_hook(idleHook);
}
