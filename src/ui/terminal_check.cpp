// Whether the reader can draw its screen where it was started: told apart
// before curses takes the terminal, so that a wrong TERM or a pipe gets one
// plain line instead of a screen drawn into nowhere.
#include "platform/system.h"
#include "platform/terminal.h"
#include "ui/terminal_backend.h"

// After our headers: term.h defines macros with common names.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

std::string TerminalProblem() {
  bool set = false;
  std::string type = platform::GetEnv("TERM", &set);
  if (!set || type.empty()) return "TERM is not set: set it to the type of your terminal.";
  int status = 0;
  if (setupterm(type.c_str(), 1, &status) != OK) {
    if (status == -1) return "the terminal database cannot be found.";
    if (status == 0) return "the terminal type \"" + type + "\" is not known.";
  }
  // A terminal without cursor addressing ("dumb", a printer) cannot show
  // a screen of windows.
  const char* cup = tigetstr("cup");
  bool addressable = status == 1 && cup && cup != reinterpret_cast<char*>(-1);
  if (cur_term) del_curterm(cur_term);
  if (!addressable) return "the terminal type \"" + type + "\" cannot show a full screen.";
  if (!platform::StandardStreamsAreTerminal())
    return "standard input and standard output must be a terminal.";
  return "";
}
