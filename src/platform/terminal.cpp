/*
 * Asks about and controls the terminal behind the standard streams, and puts it back when the
 * program ends. One restore callback is shared by the normal exit, the fatal signal handler and
 * EndAsHangUp; both of the latter stop the running child before they call it, so that the child
 * cannot write to a terminal already restored. The key wait changes the terminal mode for itself
 * and sets it back before returning.
 */
#include "platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/files.h"
#include "platform/process.h"

namespace platform {

namespace {

// Atomic because a signal handler may read it while RestoreTerminalOnExit is storing a new
// callback.
std::atomic<void (*)()> gRestore{nullptr};

// The bytes of one key arrive together; a pause this long ends them.
constexpr int kSequenceGapMs = 30;

void RunRestore() {
  if (void (*restore)() = gRestore.load()) restore();
}

void OnFatalSignal(int sig) {
  if (sig == SIGTERM || sig == SIGHUP) SignalInteractiveChild(sig);
  StopRunningChild();
  RunRestore();
  // The signal is blocked while its own handler runs, so the raised one is delivered with the
  // default action once the handler returns, and the parent sees the true cause of death.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

bool StandardStreamsAreTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

bool StandardErrorIsTerminal() {
  return isatty(STDERR_FILENO) == 1;
}

bool UseEnvironmentLocale() {
  // If the environment names an unknown locale, setlocale changes nothing and the answer is about
  // the locale already in force.
  std::setlocale(LC_ALL, "");
  return LocaleIsUtf8();
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void RestoreTerminalOnExit(void (*restore)()) {
  // Later calls only swap the callback; the exit hook and the signal handlers are installed once.
  gRestore = restore;
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RunRestore);
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // e.g. started under nohup
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

void WriteToTerminal(const char* text) {
  ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
  (void)ignored;
}

void WriteAllToTerminal(const char* bytes, size_t count) {
  WriteAll(STDOUT_FILENO, bytes, count);
}

bool TerminalAddsReturnToNewline() {
  termios t{};
  // ONLCR has an effect only while OPOST is on, so both flags are tested.
  return tcgetattr(STDOUT_FILENO, &t) == 0 && (t.c_oflag & OPOST) && (t.c_oflag & ONLCR);
}

bool StandardInputEnded() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  // Readable with nothing to read is end of file; bytes that came since
  // the last read are read next time.
  int waiting = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

void EndAsHangUp() {
  StopRunningChild();
  RunRestore();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  // Reached only if the raised signal did not end the process, for example because it is blocked;
  // 128 + 1 = 129 is the status a shell reports for SIGHUP.
  _exit(128 + SIGHUP);
}

bool WaitForKeyPress() {
  termios saved{};
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  termios keyMode = saved;
  // Without ICANON a key arrives with no Enter needed, and without ISIG Ctrl-C is read as an
  // ordinary key. Clearing IXON below does the same for Ctrl-S and Ctrl-Q.
  keyMode.c_lflag &= ~(ICANON | ECHO | ISIG);
  keyMode.c_iflag &= ~IXON;
  keyMode.c_cc[VMIN] = 1;
  keyMode.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &keyMode);
  tcflush(STDIN_FILENO, TCIFLUSH);
  char bytes[64];
  ssize_t n;
  do n = read(STDIN_FILENO, bytes, sizeof bytes);
  while (n < 0 && errno == EINTR);
  bool pressed = n > 0;
  pollfd more{STDIN_FILENO, POLLIN, 0};
  while (pressed && poll(&more, 1, kSequenceGapMs) > 0 && (more.revents & POLLIN) &&
         read(STDIN_FILENO, bytes, sizeof bytes) > 0) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return pressed;
}

}  // namespace platform
