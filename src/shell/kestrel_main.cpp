#include "config/reader_config.h"
#include "shell/main_menu.h"
#include "ui/terminal_backend.h"

int KestrelMain(int argc, char** argv) {
  // The switches are read before the terminal is taken over, so that the
  // usage text of a bad switch stands on the plain screen.
  if (!ParseCommandLine(argc, argv)) FatalExit(2);
  RunReader(CreateTerminalBackend(gConfig.forceMono));
}
