// A program run on a pseudo-terminal of its own, for measuring what it
// writes to a terminal (the benchmarks): the terminal's size can be changed
// under it and everything it writes is read back.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

struct PseudoTerminal {
  int master = -1;
  long child = -1;
};

// Starts argv[0] (a path) with argv as its arguments on a new
// pseudo-terminal of rows x cols, which is its controlling terminal and its
// standard input, output and error; `environment` is set for it.
bool StartOnPseudoTerminal(const std::vector<std::string>& argv, int rows, int cols,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           PseudoTerminal* out);
// A new size: the program gets SIGWINCH.
bool ResizePseudoTerminal(const PseudoTerminal& t, int rows, int cols);
// Types bytes at the program.
bool TypeOnPseudoTerminal(const PseudoTerminal& t, const std::string& bytes);
// Reads what the program writes until it has written nothing for quietMs;
// returns the count, and appends the bytes to *bytes when given.
size_t DrainPseudoTerminal(const PseudoTerminal& t, int quietMs, std::string* bytes = nullptr);
// Waits for the program to end (after `quit` is typed; SIGTERM when it
// cannot be) and closes the terminal.
void EndPseudoTerminal(PseudoTerminal* t, const std::string& quit);

}  // namespace platform
