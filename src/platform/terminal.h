// What the terminal backend needs from the OS beside curses: the locale,
// the signals after which the terminal must be put back, telling that the
// keyboard has gone for good, and a key read while curses has let go.
#pragma once

#include <cstddef>

namespace platform {

// True when standard input and standard output are both a terminal.
bool StandardStreamsAreTerminal();
// True when standard error is a terminal (a progress line is shown there).
bool StandardErrorIsTerminal();

// Takes the locale from the environment; true when its character set is
// UTF-8.
bool UseEnvironmentLocale();
// True when the locale in force encodes characters in UTF-8 (before
// UseEnvironmentLocale, the C locale's does not).
bool LocaleIsUtf8();

// `restore` puts the terminal back and must be safe in a signal handler. It
// runs at a normal exit, and on SIGTERM, SIGHUP (unless they were ignored
// when the program started, as under nohup) and a crash signal, after the
// console child running then has been ended and an interactive one (the
// editor) has been given SIGTERM or SIGHUP too and has ended; the signal
// then takes its normal course.
void RestoreTerminalOnExit(void (*restore)());
// Writes the text to standard output at once, unbuffered (safe in a signal
// handler).
void WriteToTerminal(const char* text);
// Writes all the bytes to standard output, unbuffered (as far as it takes
// them).
void WriteAllToTerminal(const char* bytes, size_t count);
// True when the terminal of standard output turns a newline written into a
// carriage return and a newline.
bool TerminalAddsReturnToNewline();

// True when the keyboard is gone for good: the terminal hung up, or
// standard input was a file that has ended.
bool StandardInputEnded();
// Ends the program as a hang-up would: the console child ended, the
// terminal put back, SIGHUP raised.
[[noreturn]] void EndAsHangUp();

// Waits for one key pressed on the terminal of standard input (the rest of
// a key's escape sequence is taken with it); keys typed before the call do
// not count. False at once when standard input is no terminal or has ended.
bool WaitForKeyPress();

}  // namespace platform
