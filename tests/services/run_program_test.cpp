/*
 * Runs real child processes through RunProgram, RunAltKeyBatch and DosShell and checks the status
 * returned, the messages shown and what the child was given. Most children are small shell scripts
 * written into the test's directory; several record their arguments or environment in a file
 * there, which is read after the call. The screen is copied to lastScreen at each wait, so an
 * error box can be examined after it has closed. The key that closes such a box has to be queued
 * before the call.
 */
#include "services/run_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/text.h"
#include "services/clock.h"
#include "support/kit_test.h"

namespace {

std::string ReadText(const std::string& path) {
  std::string text;
  platform::ReadWholeFile(path, &text);
  return text;
}

class RunProgramTest : public KitTest {
 protected:
  // lastScreen is static so that the captureless hook can reach it. It therefore outlives a test
  // and is emptied here, or a test that shows no box would find the text of an earlier one.
  void SetUp() override {
    KitTest::SetUp();
    gConfig.colours.bytes[kPromptColour] = 0x4F;
    backend_.onWait = [](WatchingBackend&) { lastScreen = KitScreenText(); };
    lastScreen.clear();
  }
  static inline std::string lastScreen;
};

TEST_F(RunProgramTest, MissingProgramShowsTheDosReason) {
  backend_.PushKeys("Enter");
  int bells = backend_.BellCount();
  // -1 says the program could not be started; a program that ran gives its own exit status, as the
  // tests below show.
  EXPECT_EQ(RunProgram("no-such-program-here @F", 1), -1);
  EXPECT_NE(lastScreen.find("Execution failure on Command Line:"), std::string::npos) << lastScreen;
  EXPECT_NE(lastScreen.find("no-such-program-here @F"), std::string::npos);
  EXPECT_NE(lastScreen.find("DOS Reports:"), std::string::npos);
  EXPECT_NE(lastScreen.find("No such file or directory."), std::string::npos);
  EXPECT_EQ(backend_.BellCount() - bells, 1);
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(RunProgramTest, ErrorlevelNamesTheProgramInCapitals) {
  WriteScript(Dir() + "packer", "exit 3\n");
  backend_.PushKeys("Enter");
  std::string line = Dir() + "packer -a x.zip";
  EXPECT_EQ(RunProgram(line, 1), 3);
  // The message names the program's whole path in capitals, without the arguments.
  std::string upper;
  for (char c : Dir() + "packer") upper += AsciiUpper(c);
  EXPECT_NE(lastScreen.find("Warning: Possible Execution failure on Command Line:"),
            std::string::npos)
      << lastScreen;
  EXPECT_NE(lastScreen.find(upper + " exited with status 3."), std::string::npos) << lastScreen;
  EXPECT_NE(lastScreen.find("Please check the above program's documentation for more details."),
            std::string::npos);
}

TEST_F(RunProgramTest, LongCommandLineLeavesTheReasonReadable) {
  backend_.PushKeys("Enter");
  // 201 characters, far more than one row holds, so the command line would push the reason down if
  // it were shown in full.
  std::string line = "no-such-program-here " + std::string(180, 'x');
  EXPECT_EQ(RunProgram(line, 1), -1);
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t end; (end = lastScreen.find('\n', start)) != std::string::npos; start = end + 1)
    rows.push_back(lastScreen.substr(start, end - start));
  ASSERT_GE(rows.size(), 7u) << lastScreen;
  // The text between the frame's sides, without the blanks around it. The frame character takes
  // three bytes in UTF-8, hence the 3 added to get past the left one.
  auto inside = [](const std::string& row) {
    size_t first = row.find_first_not_of(" ", row.find("│") + 3);
    size_t last = row.find_last_not_of(" ", row.rfind("│") - 1);
    return row.substr(first, last - first + 1);
  };
  // Window rows 1 to 7: the reason sits on interior rows 3 and 4.
  EXPECT_EQ(inside(rows[5]), "DOS Reports:") << lastScreen;
  EXPECT_EQ(inside(rows[6]), "No such file or directory.") << lastScreen;
}

TEST_F(RunProgramTest, ReportFlagZeroIsSilent) {
  WriteScript(Dir() + "fails", "exit 4\n");
  // A flag of 0 silences the box and the bell but leaves the result alone. No key is queued, as
  // nothing should wait for one.
  EXPECT_EQ(RunProgram(Dir() + "fails", 0), 4);
  EXPECT_EQ(RunProgram("no-such-program-here", 0), -1);
  EXPECT_EQ(lastScreen.find("Command Line:"), std::string::npos) << lastScreen;
  EXPECT_EQ(backend_.BellCount(), 0);
}

TEST_F(RunProgramTest, SuccessShowsNoBox) {
  EXPECT_EQ(RunProgram("true", 1), 0);
  EXPECT_EQ(lastScreen.find("Command Line:"), std::string::npos) << lastScreen;
}

TEST_F(RunProgramTest, KeepsTwentyWords) {
  // The script finds its own directory from $0, so the result lands beside it whatever the current
  // directory is.
  WriteScript(Dir() + "count", "echo $# > \"$(dirname \"$0\")/count.txt\"\n");
  std::string line = Dir() + "count";
  // Blanks and tabs take turns, so both must separate words. With the program's name the line has
  // 25 words; 20 are kept, and $# does not count the name, which gives 19.
  for (int i = 1; i <= 24; ++i) line += (i % 2 ? " " : "\t") + std::to_string(i);
  EXPECT_EQ(RunProgram(line, 1), 0);
  EXPECT_EQ(ReadText(Dir() + "count.txt"), "19\n");
}

TEST_F(RunProgramTest, ConsoleOutputGoesToTheScreenFromTheCursor) {
  ui_cursor_abs(7, 1);
  EXPECT_EQ(RunProgram("echo inflating: BOARD.FTI", 1), 0);
  // The output starts in column 1, where the cursor stood: one untouched blank and then 20
  // characters make the 21 compared.
  EXPECT_EQ(KitRow(7).substr(0, 21), " inflating: BOARD.FTI") << Screen();
}

TEST_F(RunProgramTest, EscStopsAConsoleChild) {
  backend_.PushKeys("Esc");
  // The queued Esc ends the wait long before the 30 seconds are over, and a stopped child is
  // reported as 255.
  EXPECT_EQ(RunProgram("sleep 30", 0), 255);
}

int gAboutRuns = 0;
void CountAbout() {
  ++gAboutRuns;
}

TEST_F(RunProgramTest, KeysTypedWhileAConsoleChildRunsAreKept) {
  UiHotKeyList list;
  ui_set_hotkey(list, key::AltI, CountAbout);
  ui_swap_hotkey_list(&list);
  gAboutRuns = 0;
  // All three keys are there before the child starts, so they arrive while it runs.
  backend_.PushKeys("r Alt-I Enter");
  EXPECT_EQ(RunProgram("sleep 0.3", 0), 0);
  // Keys come back in the order typed. The next call meets Alt-I first, runs its handler and goes
  // on to return Enter.
  EXPECT_EQ(ui_get_key(), KeyCodeForChar('r'));
  // A hot key typed meanwhile does its work once the program has finished.
  EXPECT_EQ(ui_get_key(), key::Enter);
  EXPECT_EQ(gAboutRuns, 1);
  // The list is a local variable, so it must be taken out of use before the test returns.
  ui_swap_hotkey_list(nullptr);
}

TEST_F(RunProgramTest, InteractiveChildGetsTheTerminal) {
  int suspends = backend_.SuspendCount();
  EXPECT_EQ(RunProgram("true", 1, RunMode::kInteractive), 0);
  // An interactive child has the screen suspended exactly once while it runs.
  EXPECT_EQ(backend_.SuspendCount() - suspends, 1);
}

// A path put into the line reaches the program as one word, unexpanded,
// though a file matches it as a pattern.
TEST_F(RunProgramTest, LiteralValuesReachTheProgramWhole) {
  // The brackets show where one argument ends and the next begins, even when an argument holds a
  // line break.
  WriteScript(
      Dir() + "args",
      "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n");
  // This name matches the pattern "?1.WE1" used below. Had a shell expanded the pattern, the
  // script would print this name instead.
  std::ofstream(Dir() + "01.WE1") << "another packet";
  platform::CommandLine line(platform::QuoteIfNeeded(Dir() + "args") + " -x ");
  // The last value holds a tab, a blank and a line break, and must still arrive as a single
  // argument.
  line.Literal(Dir() + "?1.WE1").Text(" ").Literal("a\tb c\nd");
  EXPECT_EQ(RunProgram(line, 1), 0);
  EXPECT_EQ(ReadText(Dir() + "args.txt"), "[-x]\n[" + Dir() + "?1.WE1]\n[a\tb c\nd]\n");
}

TEST_F(RunProgramTest, SwapDirectoryBecomesTmpdir) {
  gConfig.cfg.options = optMemorySwap;
  ASSERT_TRUE(gConfig.cfg.swapDir.set(Dir())) << Dir();
  WriteScript(Dir() + "tmp", "echo \"$TMPDIR\" > \"$(dirname \"$0\")/tmp.txt\"\n");
  EXPECT_EQ(RunProgram(Dir() + "tmp", 1), 0);
  std::string tmp = ReadText(Dir() + "tmp.txt");
  // echo ends its line with a line break, which is cut off first. Both sides are made absolute so
  // that a different spelling of the same directory does not matter.
  EXPECT_EQ(platform::AbsolutePath(tmp.substr(0, tmp.size() - 1)), platform::AbsolutePath(Dir()));
}

TEST(DosErrorText, Table) {
  struct Case {
    int code;
    const char* text;
  };
  // The last two rows are codes without a text of their own, which share one general message.
  const Case cases[] = {
      {2, "No such file or directory."},
      {4, "Too many open files."},
      {5, "Read/Write permission denied."},
      {6, "Bad File Number."},
      {8, "Not enough memory."},
      {15, "No such device name."},
      {19, "Invalid command argument."},
      {21, "Exec format error."},
      {0, "Unknown DOS Error."},
      {3, "Unknown DOS Error."},
  };
  for (const Case& c : cases) EXPECT_STREQ(DosErrorText(c.code), c.text) << c.code;
}

class ShellKeysTest : public RunProgramTest {
 protected:
  // Alt-key scripts are looked for beside the configuration file and then along PATH, so both are
  // pointed into the test's directory. The system directories stay on PATH for the commands the
  // scripts use, such as dirname.
  void SetUp() override {
    RunProgramTest::SetUp();
    gConfig.configPath = Dir() + "KSTRL200.CFG";
    std::filesystem::create_directories(Dir() + "elsewhere");
    env_.Set("PATH", Dir() + "elsewhere:/usr/bin:/bin");
  }
  EnvGuard env_;
};

TEST_F(ShellKeysTest, AltKeyScriptGetsTheLastReply) {
  WriteFile(Dir() + "ALTF3.sh", "echo \"[$1] $#\" > \"" + Dir() + "altf3.txt\"\n");
  // Without a last reply the script gets no argument at all, not an empty one. The second call has
  // a blank in the path, which must not split it in two.
  RunAltKeyBatch(3, "");
  EXPECT_EQ(ReadText(Dir() + "altf3.txt"), "[] 0\n");
  RunAltKeyBatch(3, Dir() + "WORK/REPLY/a b.1");
  EXPECT_EQ(ReadText(Dir() + "altf3.txt"), "[" + Dir() + "WORK/REPLY/a b.1] 1\n");
}

TEST_F(ShellKeysTest, AltKeyScriptLineAndClearedScreen) {
  static std::string seen;
  // Taken at the moment the terminal is handed over, so it shows what the user has in view when
  // the script starts.
  backend_.onSuspend = [](WatchingBackend&) { seen = KitScreenText(); };
  ui_print_abs(10, 10, 0x1E, "menu");
  gConfig.cfg.options = optMemorySwap;
  // Empty scripts will do, since this test looks at nothing but the screen.
  WriteFile(Dir() + "ALTF2.sh", "");
  WriteFile(Dir() + "ALTF4.sh", "");
  RunAltKeyBatch(2, "");
  // No word of swapping, even with the option on: nothing is swapped out.
  EXPECT_EQ(seen.find("Swapping"), std::string::npos) << seen;
  EXPECT_NE(seen.find("Executing ALTF2.sh  "), std::string::npos) << seen;
  EXPECT_EQ(seen.find("menu"), std::string::npos);
  RunAltKeyBatch(4, "/w/REPLY/B.1");
  EXPECT_NE(seen.find("Executing ALTF4.sh /w/REPLY/B.1  "), std::string::npos) << seen;
}

TEST_F(ShellKeysTest, AltKeyScriptFoundAlongPath) {
  // The script is in a PATH directory and not beside the configuration file, so the second place
  // searched has to find it.
  WriteFile(Dir() + "elsewhere/ALTF10.sh", "echo ten > \"" + Dir() + "altf10.txt\"\n");
  RunAltKeyBatch(10, "");
  EXPECT_EQ(ReadText(Dir() + "altf10.txt"), "ten\n");
}

TEST_F(ShellKeysTest, ScreenDirectoryAndClockComeBack) {
  ui_print_abs(5, 5, 0x1E, "before");
  gConfig.cfg.options = optClock;
  ui_set_idle_hook(ClockTick);
  std::filesystem::create_directories(Dir() + "away");
  // The shell ends up in another directory; the caller must be back in its own afterwards.
  WriteScript(Dir() + "shell", "cd \"" + Dir() + "away\"\n");
  env_.Set("COMSPEC", Dir() + "shell");
  WriteFile(Dir() + "ALTF1.sh", "");
  // Taken after all the drawing is done, as the picture that both kinds of child must restore.
  std::string before = Screen();
  DosShell();
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(platform::CurrentDirectory(), dir_.string());
  RunAltKeyBatch(1, "");
  EXPECT_EQ(Screen(), before);
  EXPECT_EQ(ui_idle_hook(), ClockTick);
  // A screen that had taken the clock away keeps it away.
  ui_set_idle_hook(nullptr);
  RunAltKeyBatch(1, "");
  EXPECT_EQ(ui_idle_hook(), nullptr);
}

TEST_F(ShellKeysTest, AMissingOrFailingChildIsHeldUntilAKey) {
  WriteFile(Dir() + "ALTF6.sh", "exit 3\n");
  WriteFile(Dir() + "ALTF7.sh", "exit 0\n");
  WriteScript(Dir() + "good shell", "exit 0\n");
  WriteScript(Dir() + "bad shell", "exit 1\n");
  struct Case {
    void (*run)();
    const char* comspec;
    int suspendedWaits;  // keys waited for on the plain terminal
    const char* printed;
  };
  // A failing or missing child holds the plain terminal until a key is pressed, so that its output
  // can be read; a status of 0 returns at once.
  const Case cases[] = {
      {[] { RunAltKeyBatch(6, ""); }, "", 1, "\r\nALTF6.sh exited with status 3.\r\nPress any key"},
      {[] { RunAltKeyBatch(7, ""); }, "", 0, ""},
      {DosShell, "bad shell", 1, "bad shell exited with status 1.\r\nPress any key"},
      {DosShell, "good shell", 0, ""},
      {DosShell, "no such shell", 1, "no such shell: No such file or directory."},
  };
  for (const Case& c : cases) {
    env_.Set("COMSPEC", c.comspec[0] ? Dir() + c.comspec : "");
    // Every row gets a key. Where nothing waits it stays pending, which the check after the run
    // counts as 1.
    ASSERT_TRUE(backend_.PushKeys("x"));
    int waits = backend_.SuspendedKeyWaits();
    // The messages go to the plain terminal through stdout and not to the recorded screen.
    testing::internal::CaptureStdout();
    c.run();
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(backend_.SuspendedKeyWaits() - waits, c.suspendedWaits) << c.comspec << printed;
    EXPECT_EQ(backend_.PendingKeys(), c.suspendedWaits ? 0u : 1u) << c.comspec;
    // An empty expected text is found in anything, so the rows for successful children rest on the
    // counts above.
    EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
    while (backend_.PendingKeys()) backend_.ReadKey(0, nullptr, nullptr);
  }

  // A script that is not there is not run: the screen says where it was
  // looked for until a key is pressed.
  ASSERT_TRUE(backend_.PushKeys("x"));
  int suspends = backend_.SuspendCount();
  RunAltKeyBatch(5, "");
  EXPECT_EQ(backend_.SuspendCount(), suspends);
  EXPECT_EQ(backend_.PendingKeys(), 0u);
  EXPECT_NE(lastScreen.find("Executing ALTF5.sh"), std::string::npos) << lastScreen;
  EXPECT_NE(lastScreen.find("ALTF5.sh is neither in " + Dir() + " nor along PATH."),
            std::string::npos)
      << lastScreen;
  EXPECT_NE(lastScreen.find("Press any key to Continue"), std::string::npos) << lastScreen;
}

TEST_F(ShellKeysTest, DosShellRunsComspecThenShell) {
  // Both scripts write to the same file, so its content names the shell that ran last.
  WriteScript(Dir() + "comspec", "echo comspec > \"$(dirname \"$0\")/which.txt\"\n");
  WriteScript(Dir() + "usershell", "echo shell > \"$(dirname \"$0\")/which.txt\"\n");
  env_.Set("COMSPEC", Dir() + "comspec");
  env_.Set("SHELL", Dir() + "usershell");
  DosShell();
  // COMSPEC wins while both are set; SHELL is used once COMSPEC is gone.
  EXPECT_EQ(ReadText(Dir() + "which.txt"), "comspec\n");
  env_.Unset("COMSPEC");
  DosShell();
  EXPECT_EQ(ReadText(Dir() + "which.txt"), "shell\n");
}

}  // namespace
