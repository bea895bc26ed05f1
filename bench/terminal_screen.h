// The screen the terminal benchmarks measure, drawn on the terminal this
// program runs on ("kestrel_bench --terminal-screen"); returns the exit code.
#pragma once

int RunTerminalScreen();
// The message screen showing a long message, until Esc ("kestrel_bench
// --message-screen").
int RunMessageScreen();
