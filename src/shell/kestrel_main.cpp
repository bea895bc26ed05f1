#include <cstdio>
#include <string>

#include "archive/archive_command.h"
#include "config/reader_config.h"
#include "config/version.h"
#include "platform/run_lock.h"
#include "shell/main_menu.h"
#include "shell/shell_state.h"
#include "ui/terminal_backend.h"

int KestrelMain(int argc, char** argv) {
  // The switches are read before the terminal is taken over, so that the
  // usage text of a bad switch stands on the plain screen, and --help and
  // --version never touch the terminal.
  ShellState shell;
  switch (ParseCommandLine(shell, argc, argv)) {
    case CommandLineRequest::kBadSwitch:
      FatalExit(shell, 2);
      break;
    case CommandLineRequest::kHelp:
      std::printf(
          "%s\n\t-25 = keep the classic 25 rows on a taller terminal\n\n%s\n\n"
          "The manual page kstrl(1) describes the screens, keys and files.\n",
          kUsageText, kArchiveUsageText);
      return 0;
    case CommandLineRequest::kVersion:
      std::printf("Kestrel Offline Mail Reader %s\n", VersionNumber());
      return 0;
    case CommandLineRequest::kSearch:
      return RunArchiveSearch(gConfig.configPath, shell.searchQuery);
    case CommandLineRequest::kArchive:
      return RunArchivePackets(gConfig.configPath, shell.packetsToArchive);
    case CommandLineRequest::kRun:
      break;
  }
  // A second run on the same configuration would write the same reply
  // numbers over the first one's.
  if (!TakeConfigurationLock()) return 1;
  HonourNoColour(shell);
  // Nothing is made (no work directory) before the terminal is known to work.
  std::string problem = TerminalProblem();
  if (!problem.empty()) {
    std::fprintf(stderr, "kstrl: %s\n", problem.c_str());
    platform::ReleaseRunLocks();
    return 1;
  }
  RunReader(shell, CreateTerminalBackend(gConfig.forceMono, shell.fixedRows));
}
