#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "support/scratch_dir.h"

namespace {

using Words = std::vector<std::string>;

// Runs a console child and collects what it wrote.
struct ConsoleRun {
  int result = 0;
  // Starts at a value none of the tests expect, so a -1 left here shows that RunChild did not fill
  // it in.
  int dosError = -1;
  std::string output;
};

ConsoleRun RunConsole(const Words& words, std::function<bool()> shouldStop = nullptr,
                      const std::string& tempDir = "") {
  ConsoleRun run;
  platform::RunOptions options;
  // Appends by length, so NUL bytes and half lines are kept as they come. The callback refers to
  // the local run, so it may only be called before this function returns.
  options.onOutput = [&run](const char* bytes, size_t n) { run.output.append(bytes, n); };
  options.shouldStop = std::move(shouldStop);
  options.tempDir = tempDir;
  run.result = platform::RunChild(words, options, &run.dosError);
  return run;
}

Words Sh(const std::string& script) {
  return {"sh", "-c", script};
}

struct ExitCase {
  const char* script;
  int result;
};

TEST(RunChildTest, ExitStatusBecomesTheErrorlevel) {
  // The last two cases share 255, so a caller cannot tell a child that exits with 255 from one
  // killed by a signal.
  const ExitCase cases[] = {
      {"exit 0", 0},     {"exit 1", 1},          {"exit 9", 9},
      {"exit 255", 255}, {"kill -TERM $$", 255},  // killed by a signal
  };
  for (const ExitCase& c : cases) {
    ConsoleRun run = RunConsole(Sh(c.script));
    EXPECT_EQ(run.result, c.result) << c.script;
    EXPECT_EQ(run.dosError, 0) << c.script;
  }
}

TEST(RunChildTest, InteractiveChildInheritsTheTerminal) {
  int dosError = -1;
  // No output callback is set, so nothing is collected here; the exit status must still come back.
  EXPECT_EQ(platform::RunChild(Sh("exit 3"), platform::RunOptions{}, &dosError), 3);
  EXPECT_EQ(dosError, 0);
}

using RunChildFilesTest = ScratchDirTest;

TEST_F(RunChildFilesTest, StartFailuresGiveTheDosReason) {
  // A result of -1 means the child never started, which keeps it apart from the exit statuses 0 to
  // 255; the reason is then in dosError. A bare name and a full path that do not exist both give
  // 2, and so does an empty word list.
  ConsoleRun missing = RunConsole({"kestrel-no-such-program", "x"});
  EXPECT_EQ(missing.result, -1);
  EXPECT_EQ(missing.dosError, 2);
  ConsoleRun missingPath = RunConsole({dir + "nothing-here"});
  EXPECT_EQ(missingPath.result, -1);
  EXPECT_EQ(missingPath.dosError, 2);
  // Write creates the file without execute permission, so the file is found but cannot be started:
  // 5, the code that EACCES maps to.
  ConsoleRun notExecutable = RunConsole({Write("plain.txt", "echo hi\n")});
  EXPECT_EQ(notExecutable.result, -1);
  EXPECT_EQ(notExecutable.dosError, 5);
  ConsoleRun none = RunConsole({});
  EXPECT_EQ(none.result, -1);
  EXPECT_EQ(none.dosError, 2);
}

TEST_F(RunChildFilesTest, ProgramsInTheCurrentDirectoryDoNotRun) {
  std::filesystem::path planted = Write("kestrel-planted", "#!/bin/sh\necho planted\n");
  // The execute bit is set so that a missing permission cannot be why the bare name is refused;
  // the run by path proves the script works.
  std::filesystem::permissions(planted, std::filesystem::perms::owner_all);
  std::string saved = platform::CurrentDirectory();
  ASSERT_TRUE(platform::ChangeDirectory(dir));
  ConsoleRun byName = RunConsole({"kestrel-planted"});
  ConsoleRun byPath = RunConsole({"./kestrel-planted"});
  // Restored as soon as both runs are over, since TearDown removes the directory the process is
  // standing in.
  ASSERT_TRUE(platform::ChangeDirectory(saved));
  EXPECT_EQ(byName.result, -1);
  EXPECT_EQ(byName.dosError, 2);
  EXPECT_EQ(byPath.result, 0);
  EXPECT_EQ(byPath.output, "planted\n");
}

std::string gRestoreLog;

void LogRestore() {
  if (std::FILE* f = std::fopen(gRestoreLog.c_str(), "a")) {
    std::fputs("restored\n", f);
    std::fclose(f);
  }
}

// SIGTERM or SIGHUP while the editor has the terminal: the editor gets the
// signal too and ends (here it notes it), and only then is the terminal put
// back and the program ended by the signal. Left alone, the editor would
// run on, on a terminal nobody restores after it.
TEST_F(RunChildFilesTest, ASessionSignalReachesTheEditorBeforeTheTerminalIsRestored) {
  const struct {
    const char* name;
    int number;
  } signals[] = {{"TERM", 15}, {"HUP", 1}};
  for (const auto& sig : signals) {
    gRestoreLog = dir + sig.name + ".log";
    std::string editor = std::string("trap 'echo editor >> \"") + gRestoreLog + "\"; exit 0' " +
                         sig.name + "; kill -" + sig.name + " $PPID; while :; do sleep 0.05; done";
    EXPECT_EXIT(
        {
          platform::RestoreTerminalOnExit(LogRestore);
          int dosError = 0;
          platform::RunChild(Sh(editor), platform::RunOptions{}, &dosError);
          std::exit(0);
        },
        testing::KilledBySignal(sig.number), "")
        << sig.name;
    EXPECT_EQ(Read(std::string(sig.name) + ".log"), "editor\nrestored\n") << sig.name;
  }
}

TEST(RunChildTest, ConsoleOutputAndErrorsAreCapturedWithNoInput) {
  // cat ends at once only because the child's input is empty; with the terminal as input it would
  // wait for keys. Both streams reach the same callback, in the order they were written.
  ConsoleRun run = RunConsole(Sh("echo out; echo err >&2; cat; echo done"));
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.output, "out\nerr\ndone\n");
}

TEST(RunChildTest, OutputArrivesWhileTheChildRuns) {
  // The child waits for the stop request, which comes only once its first
  // line has been seen.
  std::string seen;
  platform::RunOptions options;
  options.onOutput = [&seen](const char* bytes, size_t n) { seen.append(bytes, n); };
  options.shouldStop = [&seen] { return seen.find("started") != std::string::npos; };
  int dosError = -1;
  // If output were delivered only at the end, the stop would come too late and "late" would be in
  // the text as well.
  int result = platform::RunChild(Sh("echo started; sleep 30; echo late"), options, &dosError);
  EXPECT_EQ(result, 255);
  EXPECT_EQ(seen, "started\n");
}

TEST(RunChildTest, StoppedChildCountsAsFailed) {
  int polls = 0;
  // The first poll returns false and the second true. A count of exactly 2 also shows that polling
  // ends once a stop has been asked for.
  ConsoleRun run = RunConsole({"sleep", "30"}, [&polls] { return ++polls >= 2; });
  EXPECT_EQ(run.result, 255);
  EXPECT_EQ(polls, 2);
}

// What the program does when it is itself told to end while an archiver
// runs: the archiver and what it started end too.
TEST(RunChildTest, StopRunningChildEndsTheConsoleChildAndItsGroup) {
  bool stopped = false;
  // The callback returns false throughout, so the 255 can only come from StopRunningChild. The two
  // sleeps hold the shell's output open, and ending the shell alone would leave them running.
  ConsoleRun run = RunConsole({"sh", "-c", "sleep 30 & sleep 30; wait"}, [&stopped] {
    if (!stopped) platform::StopRunningChild();
    stopped = true;
    return false;
  });
  EXPECT_EQ(run.result, 255);
  platform::StopRunningChild();  // nothing running: no effect
}

// A child that closes its output and runs on is waited for, and can still
// be stopped.
TEST(RunChildTest, AChildRunningOnAfterItsOutputEnds) {
  // The output ends about 0.2 seconds before the child does. Getting 3 shows that the status is
  // taken from the real exit, not from the end of the output.
  ConsoleRun done = RunConsole(Sh("echo bye; exec >&- 2>&-; sleep 0.2; exit 3"));
  EXPECT_EQ(done.result, 3);
  EXPECT_EQ(done.output, "bye\n");
  int polls = 0;
  // Polling has to go on after the output is closed, or the third poll would never come and the
  // sleep would run its full time.
  ConsoleRun stopped = RunConsole(Sh("exec >&- 2>&-; sleep 30"), [&polls] { return ++polls >= 3; });
  EXPECT_EQ(stopped.result, 255);
  EXPECT_EQ(polls, 3);
}

TEST(RunChildTest, PassesTheFirstTwentyWordsOnly) {
  // The line comes to 25 words, 3 plus 22, so the last five, w18 to w22, must be dropped.
  std::string line = "sh -c \"echo $# $0 $1\"";
  for (int i = 1; i <= 22; ++i) line += " w" + std::to_string(i);
  ConsoleRun run = RunConsole(platform::SplitCommandLine(line));
  // sh, -c and the script, then $0 = w1 and 16 arguments w2 ... w17.
  EXPECT_EQ(run.output, "16 w1 w2\n");
}

TEST(RunChildTest, WordsReachTheChildUnchanged) {
  // printf repeats its format for each argument, so the bars show where one word ends and the next
  // begins. The second "sh" becomes $0 and is not printed. Joining the words and parsing them
  // again would split "a b" and expand $HOME and *.
  ConsoleRun run = RunConsole({"sh", "-c", "printf '%s|' \"$@\"", "sh", "a b", "$HOME", "*", ";x"});
  EXPECT_EQ(run.output, "a b|$HOME|*|;x|");
}

TEST(RunChildTest, TempDirSetsTmpdirForTheChild) {
  // The final slash is kept. The directory need not exist, as the child only prints its name.
  EXPECT_EQ(RunConsole(Sh("echo \"$TMPDIR\""), nullptr, "/swap/dir/").output, "/swap/dir/\n");
}

TEST(DosErrorTest, MapsErrnoToDosCodes) {
  // The last two, EIO and EEXIST, map to 0, so a 0 from this function does not mean that errno was
  // clear.
  const std::pair<int, int> cases[] = {
      {ENOENT, 2}, {EMFILE, 4},  {ENFILE, 4}, {EACCES, 5},  {EPERM, 5},    {EBADF, 6}, {ENOMEM, 8},
      {E2BIG, 8},  {ENODEV, 15}, {ENXIO, 15}, {EINVAL, 19}, {ENOEXEC, 21}, {EIO, 0},   {EEXIST, 0},
  };
  for (auto [err, dos] : cases) EXPECT_EQ(platform::DosErrorFromErrno(err), dos) << err;
}

// Print tests change the environment; they put it back.
class PrintBytesTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    savedPath_ = platform::GetEnv("PATH");
    // GetEnv returns an empty string both for an unset variable and for an empty one; the flag
    // tells TearDown whether to set it again or remove it.
    savedPrint_ = platform::GetEnv("KSTRL_PRINT", &printWasSet_);
  }
  void TearDown() override {
    platform::SetEnv("PATH", savedPath_);
    if (printWasSet_) {
      platform::SetEnv("KSTRL_PRINT", savedPrint_);
    } else {
      platform::UnsetEnv("KSTRL_PRINT");
    }
    ScratchDirTest::TearDown();
  }

 private:
  std::string savedPath_, savedPrint_;
  bool printWasSet_ = false;
};

TEST_F(PrintBytesTest, FeedsThePrintCommandOnItsInput) {
  // The double quotes keep the script one word when the command is split; the single quotes are
  // for the shell, so a blank in the path does no harm.
  platform::SetEnv("KSTRL_PRINT", "sh -c \"cat > '" + dir + "printed'\"");
  std::string bytes("Line 1\r\n\xC9\xCD\xBB\0end\f", 14);
  ASSERT_TRUE(platform::PrintBytes(bytes));
  EXPECT_EQ(Read("printed"), bytes);
}

TEST_F(PrintBytesTest, FailsWhenTheCommandFailsOrNoneExists) {
  platform::SetEnv("KSTRL_PRINT", "sh -c \"exit 1\"");
  EXPECT_FALSE(platform::PrintBytes("text"));
  // A command that stops reading early must not take the reader down.
  platform::SetEnv("KSTRL_PRINT", "true");
  // A megabyte is more than a pipe usually holds, so writing is still going on when "true" exits
  // without reading. The broken pipe must come back as false, not as a signal that ends the
  // process.
  EXPECT_FALSE(platform::PrintBytes(std::string(1 << 20, 'x')));
  platform::UnsetEnv("KSTRL_PRINT");
  // With PATH reduced to the empty scratch directory, no print command can be found there either.
  platform::SetEnv("PATH", dir);
  EXPECT_FALSE(platform::PrintBytes("text"));
}

}  // namespace
