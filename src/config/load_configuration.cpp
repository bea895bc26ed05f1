#include <cstdio>
#include <string>

#include "config/reader_config.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "services/clock.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"

namespace {

// Asks whether to build a new file; ends the program on No or Esc.
void AskForNewFile(const std::string& path) {
  ui_clear_screen(0x0B);
  if (!ui_open_window(0, 0, 5, 70, 1, 0x4F, 0x4F, kCentreBoth)) FatalExit(1);
  std::string line = UpperCased(path) + " was not found.";
  ui_print_centred_row(1, 0x4F, line.c_str());
  ui_print_at(2, 4, 0x4F, "Do you wish to continue building a NEW configuration file? ");
  ui_print_at(2, 64, 0x4E, "Y");
  ui_goto(2, 64);
  ui_cursor(kCursorNormal);
  int answer = ReadYesNoKey();
  ui_close_window();
  if (answer == kNoKey || answer == key::Esc) ExitProgram(1);
}

// Builds the defaults and writes them to configPath.
bool CreateNewFile() {
  ui_cursor(kCursorHidden);
  WindowHandle wait = ui_open_window(0, 0, 2, 20, 1, 0x1B, 0x1B, kCentreBoth);
  if (wait) ui_print_centred_row(0, 0x1B, "Please Wait");
  ui_flush();
  BuildDefaultConfiguration();
  bool written = SaveConfiguration();
  if (wait) ui_close_window(wait);
  return written;
}

[[noreturn]] void ReportCorruptedFile() {
  if (ui_open_window(0, 0, 3, 40, 1, 0x1B, 0x1B, kCentreBoth)) {
    ui_print_centred_row(0, 0x1B, "Configuration file is corrupted.");
    ui_print_centred_row(1, 0x1B, "Please erase file and try again.");
    ui_get_key_timeout(100);
    ui_close_window();
  }
  ShutDownWithCode(1);
}

void ChangeToConfigurationDirectory() {
  std::string dir = platform::WithoutTrailingSeparator(platform::DirectoryPart(gConfig.configPath));
  if (!dir.empty()) platform::ChangeDirectory(dir);
}

void LoadColours() {
  SetVersionColours(1);
  if ((ui_is_mono() || gConfig.forceMono) && !gConfig.forceColourFile) {
    gConfig.forceMono = true;
    return;
  }
  ReadColourFile();
}

}  // namespace

std::string FindConfigurationFile(const std::string& commandLinePath) {
  if (!commandLinePath.empty()) return commandLinePath;
  bool set = false;
  std::string fromEnvironment = platform::GetEnv("KSTRL", &set);
  if (set && !fromEnvironment.empty()) {
    if (fromEnvironment.back() == '/') fromEnvironment += kConfigFileName;
    return fromEnvironment;
  }
  std::string found = platform::FindFileOnPath(kConfigFileName);
  return found.empty() ? kConfigFileName : found;
}

void LoadConfiguration() {
  std::string found = FindConfigurationFile(gConfig.configPath);
  // Saving comes after the move to the configuration directory, so the
  // path must not depend on the current directory.
  gConfig.configPath = platform::AbsolutePath(found);

  // A directory opens for reading here, but holds no record.
  bool directory = platform::IsDirectory(gConfig.configPath);
  std::FILE* file = directory ? nullptr : std::fopen(gConfig.configPath.c_str(), "rb");
  if (!file) {
    // A file that is there but may not be read (its permissions) is the
    // user's configuration all the same: building a new one would replace it.
    if (!directory && platform::PathExists(gConfig.configPath)) {
      ShowError("Configuration file cannot be read.");
      ExitProgram(1);
    }
    AskForNewFile(found);
    if (!CreateNewFile() || !(file = std::fopen(gConfig.configPath.c_str(), "rb"))) {
      ShowError("Trouble creating configuration file.");
      ExitProgram(1);
    }
  }

  uint8_t bytes[kConfigSize];
  bool sizeRight = platform::FileSizeOf(file) == static_cast<int64_t>(kConfigSize);
  bool read = sizeRight && std::fread(bytes, 1, kConfigSize, file) == kConfigSize;
  std::fclose(file);
  if (!read) ReportCorruptedFile();
  DecodeReaderConfig(bytes, &gConfig.cfg);

  gConfig.startDirectory = platform::CurrentDirectory();
  ChangeToConfigurationDirectory();
  LoadColours();

  std::string work = gConfig.cfg.workDir.str();
  if (!work.empty()) {
    platform::MakeDirectory(platform::WithoutTrailingSeparator(work));
    platform::MakeDirectory(work + "REPLY");
  }

  ApplyClockOption();
  gConfig.explodeStyle = gConfig.option(optExplodingWindows) ? kBorderExplode : 0;
  if (gConfig.cfg.mouseSupport == 1 && ui_mouse_present()) {
    ui_mouse_enable(true);
    ui_mouse_show(true);
  } else {
    ui_mouse_enable(false);
  }

  gConfig.inSetup = false;
  gShell.directoriesEditable = true;
  gConfig.saveFileName = "KSTRL.TXT";
  gShell.lastReplyFile.clear();
  gConfig.cfg.screenLines = 25;
}
