// Child programs: splitting command lines, wildcard expansion, running a
// program without a shell, and the print command.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

constexpr int kMaxWords = 20;

// A command line as the runner takes it, built of two kinds of text. The
// user's own text is split into words at blanks, tabs and newlines (a
// double-quoted run is part of its word: "a b"/c and x="a b" are one word
// each, quotes removed), and after the cut to the first maxWords words each
// word (but the first) whose file-name part holds '*' or '?' is replaced by
// the sorted names of the matching regular files ("*.*" matches every file
// of its directory; a word that matches nothing stays as it is). A literal
// value, such as a path put in for a placeholder, is part of the word it
// stands in and is never split, unquoted or taken for a wildcard, whatever
// it holds.
class CommandLine {
 public:
  CommandLine() = default;
  explicit CommandLine(const std::string& text) { Text(text); }
  CommandLine& Text(const std::string& text);
  CommandLine& Literal(const std::string& value);
  // The line as the user reads it (the report boxes).
  std::string Shown() const;
  // The argument vector; the expansion of wildcards is not cut.
  std::vector<std::string> Words(int maxWords = kMaxWords) const;

 private:
  struct Piece {
    std::string text;
    bool literal = false;
  };
  std::vector<Piece> pieces_;
};

// A program and its arguments as the user wrote them (an editor line such
// as "vim -c 'set tw=72'"): split as the user's text, and a program name
// beginning with "~" taken from the home directory. No shell runs it.
CommandLine ProgramLine(const std::string& line);

// The words of a line of the user's text, before expansion.
std::vector<std::string> SplitCommandLine(const std::string& line, int maxWords = kMaxWords);
// The expansion of CommandLine, for words that are all the user's text.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& words);
// Wraps a path in double quotes when it holds a blank, for the user's text.
std::string QuoteIfNeeded(const std::string& path);

struct RunOptions {
  // Console programs: stdin from /dev/null, stdout and stderr passed to
  // onOutput as they come. Interactive programs (onOutput empty) inherit the
  // terminal.
  std::function<void(const char*, size_t)> onOutput;
  // Polled while a console program runs; returning true stops the child
  // (it then counts as failed, errorlevel 255).
  std::function<bool()> shouldStop;
  // When not empty, TMPDIR is set to it for the child.
  std::string tempDir;
};

// Runs words[0] (searched along PATH) with the words as its arguments and
// waits. Returns the exit code (255 for a child killed by a signal), or -1
// when it could not be started, with *dosError set to the DOS error code
// of the reason (2 not found, 4 too many files, 5 access denied, 6 bad file,
// 8 no memory, 15 no device, 19 bad argument, 21 exec format, 0 other).
int RunChild(const std::vector<std::string>& words, const RunOptions& options, int* dosError);
// Ends the console child running now, with everything it started (safe in a
// signal handler): the program is ending and must not leave an archiver
// behind it.
void StopRunningChild();
// Passes an end-of-session signal (SIGTERM, SIGHUP) on to the interactive
// child running now and waits for it to end: the editor may save what it
// holds and put the terminal back, and is never left running on a terminal
// its parent has let go of. One that is still there after three seconds is
// killed. Safe in a signal handler.
void SignalInteractiveChild(int sig);
int DosErrorFromErrno(int err);

// Sends bytes to the printer: the command in KSTRL_PRINT (split like a
// command line, bytes on its standard input), else lpr on PATH.
// Returns false when neither exists or the command fails.
bool PrintBytes(const std::string& bytes);

}  // namespace platform
