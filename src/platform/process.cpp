// Child programs started without a shell, and the print command.
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "platform/files.h"
#include "platform/system.h"

extern "C" char** environ;

namespace platform {

namespace {

// The process group of the console child running now, for StopRunningChild,
// which may run in a signal handler.
volatile sig_atomic_t gConsoleChildGroup = 0;
// The interactive child (the editor, the shell, a script) running now on
// the terminal, for SignalInteractiveChild.
volatile sig_atomic_t gInteractiveChild = 0;

}  // namespace

namespace {

constexpr int kPollMs = 50;
constexpr int kFailedRun = 255;

// What the child's standard streams are connected to; -1 keeps ours.
struct ChildStreams {
  int input = -1;
  int output = -1;  // standard output and standard error
  bool ownProcessGroup = false;
};

bool OpenCloseOnExecPipe(int fds[2]) {
  if (pipe(fds) != 0) return false;
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  fcntl(fds[1], F_SETFD, FD_CLOEXEC);
  return true;
}

std::vector<std::string> ChildEnvironment(const std::string& tempDir) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    if (!tempDir.empty() && entry.compare(0, 7, "TMPDIR=") == 0) continue;
    env.push_back(entry);
  }
  if (!tempDir.empty()) env.push_back("TMPDIR=" + tempDir);
  return env;
}

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts the program at `path`; returns 0 or the errno of the failure.
int StartChild(const std::string& path, std::vector<std::string> words, const std::string& tempDir,
               const ChildStreams& streams, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  if (streams.input >= 0) posix_spawn_file_actions_adddup2(&actions, streams.input, 0);
  if (streams.output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, streams.output, 1);
    posix_spawn_file_actions_adddup2(&actions, streams.output, 2);
  }
  // We ignore Ctrl-C and catch the end-of-session signals; the child must not
  // inherit either.
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP}) sigaddset(&defaults, sig);
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &mask);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (streams.ownProcessGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);

  std::vector<std::string> env = ChildEnvironment(tempDir);
  std::vector<char*> argv = PointersTo(words);
  std::vector<char*> envp = PointersTo(env);
  int err = posix_spawnp(pid, path.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return err;
}

int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : kFailedRun;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return kFailedRun;
  }
  return ExitCodeOf(status);
}

void DrainAvailable(int fd, const RunOptions& options) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) options.onOutput(buffer, n);
}

// Passes the child's output on as it comes and asks about stopping about
// every 50 ms; a stopped child counts as failed. Once the output has ended
// the child is waited for at once, in short steps that grow up to the same
// 50 ms, so a child that closed its output and runs on can still be stopped.
int PumpConsoleChild(pid_t pid, int fd, const RunOptions& options) {
  char buffer[4096];
  int64_t lastCheck = MonotonicMs();
  int pauseMs = 1;
  for (;;) {
    bool idle = true;
    if (fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, kPollMs) > 0) {
        idle = false;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
          options.onOutput(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          close(fd);
          fd = -1;
        }
      }
    }
    if (fd < 0) {
      int status = 0;
      pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) return ExitCodeOf(status);
      if (done < 0 && errno != EINTR) return kFailedRun;
      poll(nullptr, 0, pauseMs);
      pauseMs = std::min(pauseMs * 2, kPollMs);
      idle = true;
    }
    int64_t now = MonotonicMs();
    if (idle || now - lastCheck >= kPollMs) {
      lastCheck = now;
      if (options.shouldStop && options.shouldStop()) {
        kill(-pid, SIGKILL);
        if (fd >= 0) close(fd);
        WaitFor(pid);
        return kFailedRun;
      }
    }
    if (!idle || fd < 0) continue;
    int status = 0;
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) {
      // Output left by the child (or by programs it started) is still shown.
      DrainAvailable(fd, options);
      close(fd);
      return done == pid ? ExitCodeOf(status) : kFailedRun;
    }
  }
}

int ReportStartFailure(int err, int* dosError) {
  if (dosError) *dosError = DosErrorFromErrno(err);
  return -1;
}

// The program to run, or the errno of why there is none. Like exec, and
// unlike DOS, the current directory is not searched: a file that lands
// there (an unpacked packet member) must never run in place of a program.
std::string ResolveProgram(const std::string& name, int* err) {
  std::string path = FindOnExecPath(name);
  *err = 0;
  if (path.empty()) {
    *err = (name.find(kSeparator) != std::string::npos && PathExists(name)) ? EACCES : ENOENT;
  }
  return path;
}

}  // namespace

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
      return 5;
    case EBADF:
      return 6;
    case ENOMEM:
    case E2BIG:
      return 8;
    case ENODEV:
    case ENXIO:
      return 15;
    case EINVAL:
      return 19;
    case ENOEXEC:
      return 21;
    default:
      return 0;
  }
}

int RunChild(const std::vector<std::string>& words, const RunOptions& options, int* dosError) {
  if (dosError) *dosError = 0;
  if (words.empty()) return ReportStartFailure(ENOENT, dosError);
  int err = 0;
  std::string path = ResolveProgram(words[0], &err);
  if (path.empty()) return ReportStartFailure(err, dosError);

  pid_t pid = 0;
  if (!options.onOutput) {
    // A session signal that comes while the child starts waits until the
    // child is known, so that it is passed on (the child's own mask is set
    // apart, empty).
    sigset_t session, before;
    sigemptyset(&session);
    sigaddset(&session, SIGTERM);
    sigaddset(&session, SIGHUP);
    sigprocmask(SIG_BLOCK, &session, &before);
    err = StartChild(path, words, options.tempDir, ChildStreams{}, &pid);
    if (!err) gInteractiveChild = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (err) return ReportStartFailure(err, dosError);
    int result = WaitFor(pid);
    gInteractiveChild = 0;
    return result;
  }

  int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nullFd < 0) return ReportStartFailure(errno, dosError);
  int fds[2];
  if (!OpenCloseOnExecPipe(fds)) {
    err = errno;
    close(nullFd);
    return ReportStartFailure(err, dosError);
  }
  ChildStreams streams{nullFd, fds[1], true};
  err = StartChild(path, words, options.tempDir, streams, &pid);
  close(nullFd);
  close(fds[1]);
  if (err) {
    close(fds[0]);
    return ReportStartFailure(err, dosError);
  }
  gConsoleChildGroup = pid;
  int result = PumpConsoleChild(pid, fds[0], options);
  gConsoleChildGroup = 0;
  return result;
}

void SignalInteractiveChild(int sig) {
  pid_t pid = gInteractiveChild;
  if (pid <= 0) return;
  kill(pid, sig);
  constexpr int kStepMs = 10, kGraceMs = 3000;
  for (int waited = 0; waited < kGraceMs; waited += kStepMs) {
    if (waitpid(pid, nullptr, WNOHANG) != 0) return;
    struct timespec step = {0, kStepMs * 1000000L};
    nanosleep(&step, nullptr);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

void StopRunningChild() {
  pid_t group = gConsoleChildGroup;
  if (group > 0) kill(-group, SIGTERM);
}

bool PrintBytes(const std::string& bytes) {
  std::vector<std::string> words = SplitCommandLine(GetEnv("KSTRL_PRINT"));
  if (words.empty()) words = {"lpr"};
  int err = 0;
  std::string path = ResolveProgram(words[0], &err);
  if (path.empty()) return false;

  int fds[2];
  if (!OpenCloseOnExecPipe(fds)) return false;
  int nullFd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = 0;
  err = StartChild(path, words, "", ChildStreams{fds[0], nullFd, false}, &pid);
  close(fds[0]);
  if (nullFd >= 0) close(nullFd);
  if (err) {
    close(fds[1]);
    return false;
  }
  // A print command that exits early must not take us down with SIGPIPE.
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &old);
  bool written = WriteAll(fds[1], bytes.data(), bytes.size());
  close(fds[1]);
  sigaction(SIGPIPE, &old, nullptr);
  return WaitFor(pid) == 0 && written;
}

}  // namespace platform
