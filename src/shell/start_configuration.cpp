// The configuration at start-up: what the user is told when the file is
// missing, unreadable or corrupted, and the new file built on request.
#include <string>

#include "config/reader_config.h"
#include "packet/open_packet.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/clock.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"

namespace {

// Asks whether to build a new file; ends the program on No or Esc. The
// user's own place is named as the user writes it, from the home
// directory: upper-cased it would name another directory.
void AskForNewFile(ShellState& shell, const std::string& path, bool userPlace) {
  ui_clear_screen(0x0B);
  if (!ui_open_window(0, 0, 5, 70, 1, 0x4F, 0x4F, kCentreBoth)) FatalExit(shell, 1);
  std::string shown = userPlace ? platform::AbbreviateHome(path) : UpperCased(path);
  std::string line = shown + " was not found.";
  ui_print_centred_row(1, 0x4F, line.c_str());
  ui_print_at(2, 4, 0x4F, "Do you wish to continue building a NEW configuration file? ");
  ui_print_at(2, 64, 0x4E, "Y");
  ui_goto(2, 64);
  ui_cursor(kCursorNormal);
  int answer = ReadYesNoKey();
  ui_close_window();
  if (answer == kNoKey || answer == key::Esc) ExitProgram(shell, 1);
}

// Builds the defaults and writes them to configPath. In the user's own
// place the configuration's directory is made first, and the directories
// of the mail go into the user's data directory.
bool CreateNewFile(bool userPlace) {
  ui_cursor(kCursorHidden);
  WindowHandle wait = ui_open_window(0, 0, 2, 20, 1, 0x1B, 0x1B, kCentreBoth);
  if (wait) ui_print_centred_row(0, 0x1B, "Please Wait");
  ui_flush();
  bool written = false;
  std::vector<std::string> unfit;
  if (!userPlace || platform::MakeDirectories(platform::DirectoryPart(gConfig.configPath))) {
    unfit = BuildDefaultConfiguration(userPlace ? UserDataDirectory() : "");
    written = SaveConfiguration();
  }
  if (wait) ui_close_window(wait);
  for (const std::string& field : unfit) {
    std::string message = "The default " + field + " is too long to store: set it in Setup.";
    ShowError(message.c_str());
  }
  return written;
}

[[noreturn]] void ReportCorruptedFile(ShellState& shell) {
  if (ui_open_window(0, 0, 3, 40, 1, 0x1B, 0x1B, kCentreBoth)) {
    ui_print_centred_row(0, 0x1B, "Configuration file is corrupted.");
    ui_print_centred_row(1, 0x1B, "Please erase file and try again.");
    ui_get_key_timeout(100);
    ui_close_window();
  }
  ShutDownWithCode(shell, 1);
}

}  // namespace

void LoadConfigurationAtStart(ShellState& shell) {
  std::string found = FindConfigurationFile(gConfig.configPath);
  ConfigLoad loaded = LoadConfiguration(found);
  if (loaded == ConfigLoad::kUnreadable) {
    ShowError("Configuration file cannot be read.");
    ExitProgram(shell, 1);
  }
  if (loaded == ConfigLoad::kMissing) {
    const bool userPlace = found == UserConfigurationFile();
    AskForNewFile(shell, found, userPlace);
    loaded =
        CreateNewFile(userPlace) ? LoadConfiguration(gConfig.configPath) : ConfigLoad::kMissing;
    if (loaded == ConfigLoad::kMissing || loaded == ConfigLoad::kUnreadable) {
      ShowError("Trouble creating configuration file.");
      ExitProgram(shell, 1);
    }
  }
  if (loaded == ConfigLoad::kCorrupted) ReportCorruptedFile(shell);
  // Said at once: the run goes on, so that setup can put it right.
  WorkDirectoryUsable();
  RemoveLeftoversOfEndedRuns();

  ApplyClockOption();
  shell.directoriesEditable = true;
}
