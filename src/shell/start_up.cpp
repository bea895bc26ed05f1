/*
 * Turns the command line into settings in the shell state and gConfig, starts the screen kit, runs
 * the main menu and takes everything down again. Parsing comes before the kit exists, so it only
 * queues the video options, and RunReader applies them after ui_init. ShutDown, ShutDownWithCode
 * and FatalExit with a nonzero code all end in ExitProgram, which leaves through std::exit, so
 * callers may count on none of them coming back.
 */
#include <cstdio>
#include <cstdlib>

#include "config/reader_config.h"
#include "config/work_directory_rule.h"
#include "platform/files.h"
#include "platform/run_lock.h"
#include "platform/system.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"

const char* const kUsageText =
    "Usage : KSTRL <filename.cfg> [-switches]\n\n"
    "\t-c = CGA snow elimination\n"
    "\t-b = BIOS screen writing\n"
    "\t-m = force monochrome text attributes\n"
    "\t-o = force loading of KSCOLOR file for monochrome systems";

namespace {

// Monochrome attributes, as the kit and the colour loading see them.
void ForceMonochrome(ShellState& shell) {
  shell.videoOptions.push_back(3);
  gConfig.forceMono = true;
}

// A switch begins with '-', or with '/' as on DOS; an absolute path begins
// with '/' too, and is told apart by a further '/' or a dot.
bool IsSwitch(const std::string& arg) {
  if (arg.empty()) return false;
  if (arg[0] == '-') return true;
  // So /c is a switch, while /etc/k.cfg and /k.cfg are paths.
  return arg[0] == '/' && arg.find_first_of("/.", 1) == std::string::npos;
}

}  // namespace

// Arguments work from left to right, and --help, --version, --search, --archive or a bad switch
// ends the scan. What stood before it has already taken effect; of several paths the last one
// wins.
CommandLineRequest ParseCommandLine(ShellState& shell, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help") return CommandLineRequest::kHelp;
    if (arg == "--version") return CommandLineRequest::kVersion;
    if (arg == "--search") {
      if (i + 1 >= argc) return CommandLineRequest::kBadSwitch;
      shell.searchQuery = argv[++i];
      // After the query every argument is a path, even one that begins with '-'.
      for (++i; i < argc; ++i) gConfig.configPath = argv[i];
      return CommandLineRequest::kSearch;
    }
    if (arg == "--archive") {
      for (++i; i < argc; ++i) shell.packetsToArchive.push_back(argv[i]);
      if (shell.packetsToArchive.empty()) return CommandLineRequest::kBadSwitch;
      return CommandLineRequest::kArchive;
    }
    // Tested before IsSwitch, whose switch below would refuse the '2'.
    if (arg == "-25" || arg == "/25") {
      shell.fixedRows = 25;
      continue;
    }
    if (IsSwitch(arg)) {
      // Only the second character counts, in either case: -m, -Mono and /M are the same. A lone
      // '-' gives '\0' and ends as a bad switch.
      switch (AsciiUpper(arg.size() > 1 ? arg[1] : '\0')) {
        case 'M':
          ForceMonochrome(shell);
          break;
        case 'B':
          shell.videoOptions.push_back(2);
          break;
        case 'C':
          shell.videoOptions.push_back(1);
          break;
        case 'O':
          gConfig.forceColourFile = true;
          break;
        default:
          return CommandLineRequest::kBadSwitch;
      }
    } else {
      gConfig.configPath = arg;
    }
  }
  return CommandLineRequest::kRun;
}

// Call it after ParseCommandLine: forceMono then tells that -m was given, and option 3 is not
// queued twice. An empty NO_COLOR counts as unset.
void HonourNoColour(ShellState& shell) {
  if (!gConfig.forceMono && !platform::GetEnv("NO_COLOR").empty()) ForceMonochrome(shell);
}

namespace {

// The flag makes a second call harmless: FatalExit with code 2 ends the kit, then ExitProgram asks
// for it again.
void EndKit(ShellState& shell) {
  if (!shell.kitStarted) return;
  shell.kitStarted = false;
  ui_end();
}

}  // namespace

bool TakeConfigurationLock() {
  std::string config = FindConfigurationFile(gConfig.configPath);
  std::string lock = platform::LinkedFile(platform::AbsolutePath(config)) + ".lock";
  long holder = 0;
  // Only kHeld stops the start; with any other result the program goes on.
  if (platform::TakeRunLock(lock, &holder) != platform::RunLock::kHeld) return true;
  std::fprintf(stderr, "Kestrel is already running on this configuration (process %ld).\n", holder);
  return false;
}

void ExitProgram(ShellState& shell, int code) {
  // The hook comes first, while the kit still holds the screen. Locks are released by hand because
  // std::exit does not destroy the callers' local objects.
  if (shell.exitHook) shell.exitHook(code);
  EndKit(shell);
  platform::ReleaseRunLocks();
  std::exit(code);
}

void FatalExit(ShellState& shell, int code) {
  if (code == 0) return;
  if (code == 1 && shell.kitStarted) ShowError("A screen window or menu could not be opened.");
  // The kit ends before the usage text is printed, so that the text lands on the plain terminal.
  if (code == 2) {
    EndKit(shell);
    std::printf("\n\n\n%s\n", kUsageText);
    std::fflush(stdout);
  }
  ExitProgram(shell, code);
}

void ShutDownWithCode(ShellState& shell, int code) {
  ui_mouse_enable(false);
  // An unread configuration has no work directory, and one that may not be
  // the work directory is no folder of ours: nothing to remove.
  std::string work = UsableWorkDirectory();
  if (!work.empty()) {
    // Folders of boards whose replies all went out; those with replies
    // waiting stay, and with them REPLY/ and the work directory.
    for (const auto& e : platform::SearchDirectory(work + "REPLY/*.*", true))
      if (e.isDirectory) platform::RemoveDirectory(work + "REPLY/" + e.name);
    platform::RemoveDirectory(work + "REPLY");
    platform::RemoveDirectory(platform::WithoutTrailingSeparator(work));
  }
  while (ui_window_count() > 0) ui_close_window();
  ui_restore_screen(shell.savedScreen);
  ui_cursor_abs(shell.savedCursorRow, shell.savedCursorCol);
  ui_cursor(kCursorNormal);
  ui_swap_hotkey_list(nullptr);
  if (!gConfig.startDirectory.empty()) platform::ChangeDirectory(gConfig.startDirectory);
  ExitProgram(shell, code);
}

void ShutDown(ShellState& shell) {
  ShutDownWithCode(shell, 0);
}

void RunReader(ShellState& shell, UiBackend* backend) {
  platform::IgnoreInterrupt();
  ui_init(backend);
  // Set right after ui_init, so that an exit from any later step ends the kit. Cursor and screen
  // are saved next, before anything is drawn, for ShutDownWithCode to put back.
  shell.kitStarted = true;
  ui_password_echo('*');
  ui_get_cursor_abs(&shell.savedCursorRow, &shell.savedCursorCol);
  shell.savedScreen = ui_save_screen();
  for (int option : shell.videoOptions) ui_video_option(option);

  LoadConfigurationAtStart(shell);
  ShowTitleWindow(shell);
  if (ui_mouse_enabled()) ui_mouse_home(0, 0);
  MainMenu(shell);
  ShutDown(shell);
}
