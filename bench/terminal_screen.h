// The screen the terminal benchmarks measure, drawn on the terminal this
// program runs on ("kestrel_bench --terminal-screen"); returns the exit code.
#pragma once

int RunTerminalScreen();
