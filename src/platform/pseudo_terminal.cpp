/*
 * Runs a child program on its own pseudo-terminal and talks to it through the master descriptor. A
 * start fills in a PseudoTerminal, which the resize, type and drain calls then use, and ending it
 * reaps the child, closes the master and resets the struct. A failed start can leave the master
 * open in the struct with no child, so the struct still has to go through EndPseudoTerminal.
 */
#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace platform {

namespace {

bool SetSize(int fd, int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  return ioctl(fd, TIOCSWINSZ, &size) == 0;
}

}  // namespace

bool StartOnPseudoTerminal(const std::vector<std::string>& argv, int rows, int cols,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           PseudoTerminal* out) {
  *out = PseudoTerminal{};
  if (argv.empty()) return false;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0) return false;
  out->master = master;
  if (grantpt(master) != 0 || unlockpt(master) != 0 || !SetSize(master, rows, cols)) return false;
  const char* name = ptsname(master);
  if (!name) return false;
  // ptsname returns a pointer to storage the library may reuse, so the name is copied.
  std::string slave = name;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    // Only a session leader without a controlling terminal can take one, so setsid comes before
    // TIOCSCTTY.
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(127);
    ioctl(fd, TIOCSCTTY, 0);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd > 2) close(fd);
    close(master);
    for (const auto& [variable, value] : environment) setenv(variable.c_str(), value.c_str(), 1);
    execv(args[0], args.data());
    // Reached only when execv fails; _exit skips the atexit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  out->child = child;
  return true;
}

bool ResizePseudoTerminal(const PseudoTerminal& t, int rows, int cols) {
  return t.master >= 0 && SetSize(t.master, rows, cols);
}

bool TypeOnPseudoTerminal(const PseudoTerminal& t, const std::string& bytes) {
  return t.master >= 0 &&
         write(t.master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

size_t DrainPseudoTerminal(const PseudoTerminal& t, int quietMs, std::string* bytes) {
  size_t count = 0;
  char buffer[1 << 16];
  for (;;) {
    pollfd p{t.master, POLLIN, 0};
    // The wait starts afresh after each chunk, so quietMs limits one silence and not the whole
    // drain.
    if (poll(&p, 1, quietMs) <= 0) break;
    ssize_t got = read(t.master, buffer, sizeof buffer);
    if (got <= 0) break;
    count += static_cast<size_t>(got);
    if (bytes) bytes->append(buffer, static_cast<size_t>(got));
  }
  return count;
}

void EndPseudoTerminal(PseudoTerminal* t, const std::string& quit) {
  if (t->child > 0) {
    auto child = static_cast<pid_t>(t->child);
    if (!TypeOnPseudoTerminal(*t, quit)) kill(child, SIGTERM);
    // Pending output is read before the wait, since a child blocked on a full terminal could not
    // exit.
    DrainPseudoTerminal(*t, 200);
    waitpid(child, nullptr, 0);
  }
  if (t->master >= 0) close(t->master);
  *t = PseudoTerminal{};
}

}  // namespace platform
