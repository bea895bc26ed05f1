// The configuration at start-up as the user meets it: found and loaded,
// or the questions and boxes of a missing, unreadable or corrupted file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "config/reader_config.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/run_lock.h"
#include "services/clock.h"
#include "shell/main_menu.h"
#include "support/kit_test.h"

namespace {

class LoadConfigurationTest : public KitTest {
 protected:
  // Takes the caller's KSTRL variable and PATH out of play, so that the results do not hang on the
  // environment the tests are started from.
  void SetUp() override {
    KitTest::SetUp();
    env_.Unset("KSTRL");
    env_.Set("PATH", Dir() + "nothing");
  }
  // A valid file in cfg/ whose work directory is cfg/WORK/.
  void WriteConfig(uint16_t options, uint16_t screenLines = 25) {
    std::filesystem::create_directories(Dir() + "cfg");
    ReaderConfig cfg;
    // A failed ASSERT here leaves only this helper, not the test that called it; the directory is
    // printed because its text is what set did not take.
    ASSERT_TRUE(cfg.workDir.set(Dir() + "cfg/WORK/")) << Dir();
    cfg.options = options;
    cfg.screenLines = screenLines;
    uint8_t bytes[kConfigSize];
    EncodeReaderConfig(cfg, bytes);
    WriteFile(Dir() + "cfg/KSTRL200.CFG", std::string(reinterpret_cast<char*>(bytes), kConfigSize));
  }
  // EXPECT_EXIT runs its statement in a child process and matches the pattern against the child's
  // stderr, so the death tests copy the screen there at each wait.
  static void PrintScreen(WatchingBackend&) { std::fprintf(stderr, "%s", KitScreenText().c_str()); }

  EnvGuard env_;
};

TEST_F(LoadConfigurationTest, LoadsAndMovesToTheConfigurationDirectory) {
  WriteConfig(optClock | optExplodingWindows, 50);
  // The check below reads byte 14, the last of these 15, so it also shows that the file was read
  // to its end.
  WriteFile(Dir() + "cfg/" + kColourFileName, std::string(15, '\x42'));
  gConfig.configPath = "cfg/KSTRL200.CFG";
  LoadConfigurationAtStart(testShell);
  // The path was given relative to the starting directory. Loading moves into cfg/, where
  // "cfg/KSTRL200.CFG" would no longer lead to the file, so the full path must be kept.
  EXPECT_EQ(gConfig.configPath, Dir() + "cfg/KSTRL200.CFG");
  EXPECT_EQ(platform::CurrentDirectory(), Dir() + "cfg");
  EXPECT_EQ(gConfig.startDirectory, dir_.string());
  EXPECT_EQ(gConfig.cfg.screenLines, 25);
  EXPECT_EQ(gConfig.colours.bytes[14], 0x42);
  // WriteConfig makes only cfg/, so WORK/ and its REPLY/ come from loading.
  EXPECT_TRUE(std::filesystem::is_directory(Dir() + "cfg/WORK/REPLY"));
  EXPECT_EQ(ui_idle_hook(), ClockTick);
  EXPECT_EQ(gConfig.explodeStyle, kBorderExplode);
  EXPECT_EQ(gConfig.saveFileName, "KSTRL.TXT");
  EXPECT_TRUE(testShell.directoriesEditable);
}

// The screens are laid out for the kit's rows whatever the file holds, and
// saving writes the file's own value back.
TEST_F(LoadConfigurationTest, ScreenLinesAreTheKitsRowsAndTheFileKeepsItsOwn) {
  for (uint16_t stored : {25, 50, 0}) {
    // The load of the pass before moved into cfg/, and the relative path below needs the starting
    // directory again.
    platform::ChangeDirectory(dir_.string());
    UseScreenRows(30);
    WriteConfig(0, stored);
    std::string before;
    ASSERT_TRUE(platform::ReadWholeFile(Dir() + "cfg/KSTRL200.CFG", &before));
    gConfig.configPath = "cfg/KSTRL200.CFG";
    LoadConfigurationAtStart(testShell);
    EXPECT_EQ(ScreenLines(), 30) << stored;
    EXPECT_EQ(gConfig.cfg.screenLines, 30) << stored;
    ASSERT_TRUE(SaveConfiguration());
    std::string after;
    ASSERT_TRUE(platform::ReadWholeFile(Dir() + "cfg/KSTRL200.CFG", &after));
    // The whole file is compared, not just the one field: with 50 stored, memory holds 30 after
    // loading, and saving must still write 50 and leave every other byte alone.
    EXPECT_EQ(after, before) << stored;
  }
}

// The counterpart of the first test: with both option bits clear, no idle hook is set and the
// explode style stays 0.
TEST_F(LoadConfigurationTest, OptionsOffLeaveTheClockAndExplodingOut) {
  WriteConfig(0);
  gConfig.configPath = "cfg/KSTRL200.CFG";
  LoadConfigurationAtStart(testShell);
  EXPECT_EQ(ui_idle_hook(), nullptr);
  EXPECT_EQ(gConfig.explodeStyle, 0);
}

TEST_F(LoadConfigurationTest, MonochromeSkipsTheColourFileUnlessForced) {
  for (bool forceColourFile : {false, true}) {
    platform::ChangeDirectory(dir_.string());
    WriteConfig(0);
    WriteFile(Dir() + "cfg/" + kColourFileName, std::string(15, '\x42'));
    gConfig.configPath = "cfg/KSTRL200.CFG";
    gConfig.forceMono = true;
    gConfig.forceColourFile = forceColourFile;
    LoadConfigurationAtStart(testShell);
    // 0x42 can only come from the colour file; 0x0D is what this byte holds when the file is
    // skipped.
    EXPECT_EQ(gConfig.colours.bytes[14], forceColourFile ? 0x42 : 0x0D) << forceColourFile;
  }
}

// Loading says at once that the file's work directory cannot be used, and
// neither makes it nor a REPLY/ in it; the run goes on for setup.
TEST_F(LoadConfigurationTest, AWorkDirectorySetupWouldRefuseIsSaidAndNotMade) {
  // The empty path and "./" both mean the configuration directory, and "DOWN/", taken from there,
  // is the download directory set below.
  for (const std::string work : {"", "./", "DOWN/"}) {
    platform::ChangeDirectory(dir_.string());
    // Starts each pass without the directories of the one before, so that the checks for REPLY/
    // see only what this load made.
    std::filesystem::remove_all(Dir() + "cfg");
    WriteConfig(0);
    ReaderConfig cfg;
    uint8_t bytes[kConfigSize];
    std::string file = Dir() + "cfg/KSTRL200.CFG";
    std::string old;
    ASSERT_TRUE(platform::ReadWholeFile(file, &old));
    // Changes the two directories in the decoded record and writes it back, so the other settings
    // stay as WriteConfig stored them.
    DecodeReaderConfig(reinterpret_cast<const uint8_t*>(old.data()), &cfg);
    cfg.workDir.set(work);
    cfg.downloadDir.set(Dir() + "cfg/DOWN/");
    EncodeReaderConfig(cfg, bytes);
    WriteFile(file, std::string(reinterpret_cast<char*>(bytes), kConfigSize));
    gConfig.configPath = "cfg/KSTRL200.CFG";
    // Static, so that the lambda can use it without a capture; it therefore outlives a pass and
    // has to be cleared.
    static std::string seen;
    seen.clear();
    // Gathers the screen at every wait, because the box may be gone by the time loading returns.
    backend_.onWait = [](WatchingBackend&) { seen += KitScreenText(); };
    backend_.PushKeys("Enter");
    LoadConfigurationAtStart(testShell);
    EXPECT_NE(seen.find("Set another Work Directory in Setup Parameters."), std::string::npos)
        << work;
    EXPECT_NE(seen.find("cannot be the work directory."), std::string::npos) << seen;
    // The first two paths would have put REPLY/ here, the third in DOWN/.
    EXPECT_FALSE(std::filesystem::exists(Dir() + "cfg/REPLY")) << work;
    EXPECT_FALSE(std::filesystem::exists(Dir() + "cfg/DOWN/REPLY")) << work;
  }
}

// What killed runs left is cleared at the start, and only that: what a
// running program holds (another run's directories, a configuration whose
// lock is held), kept copies of unstored texts and the user's files stay.
TEST_F(LoadConfigurationTest, LeftoversOfKilledRunsAreClearedAtTheStart) {
  std::string cfg = Dir() + "cfg/";
  std::filesystem::create_directories(cfg);
  ReaderConfig record;
  ASSERT_TRUE(record.workDir.set(cfg + "WORK/"));
  ASSERT_TRUE(record.uploadDir.set(cfg + "UP/"));
  ASSERT_TRUE(record.downloadDir.set(cfg + "DOWN/"));
  uint8_t bytes[kConfigSize];
  EncodeReaderConfig(record, bytes);
  WriteFile(cfg + "KSTRL200.CFG", std::string(reinterpret_cast<char*>(bytes), kConfigSize));
  // Puts the directory for temporary files inside the test's own, where the kestrel_ directories
  // are laid out below.
  env_.Set("TMPDIR", Dir() + "tmp");
  // Leftovers carry the .kstrl- mark, as directories in the three mail directories or as endings
  // on files beside the configuration and under REPLY/. THIRD.CFG is not the file being loaded,
  // but nobody holds its lock, so its leftover goes as well.
  const char* gone[] = {
      "UP/.kstrl-a1B2c3/TEST.NEW",
      "DOWN/.kstrl-d4E5f6/PACKET.MO1",
      "WORK/.kstrl-g7H8i9/PACKET.MO1",
      "KSTRL200.CFG.kstrl-AbC123",
      "THIRD.CFG.kstrl-Q1w2E3",
      "WORK/REPLY/TEST/TEST.UPI.kstrl-x1Y2z3",
      "WORK/REPLY/TEST/1.003.kstrl-TXvQhC",
  };
  // OTHER.CFG's leftover and UP/.kstrl-busy look just like those above and stay only because their
  // locks are held; the rest lack the mark.
  const char* kept[] = {
      "KSTRL200.CFG.backup",   "OTHER.CFG.kstrl-XyZ789",  "WORK/REPLY/TEST/TEST.UPI",
      "WORK/REPLY/TEST/1.003", "UP/.kstrl-busy/TEST.NEW", "UP/TEST.NEW",
  };
  auto put = [](const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteFile(path, text);
  };
  for (const char* name : gone) put(cfg + name, "x");
  for (const char* name : kept) put(cfg + name, "x");
  put(Dir() + "tmp/kestrel_edit_J1k2L3/1.003", "x");
  put(Dir() + "tmp/kestrel_kept_M4n5O6/1.003", "typed");
  put(Dir() + "tmp/kestrel_edit_busy/1.004", "being typed");
  // Another run: it holds OTHER.CFG's lock and two directories.
  int dosError = 0;
  platform::RunOptions options;
  options.onOutput = [](const char*, size_t) {};
  // Each flock takes its lock and then runs the next command, so all three are held while the
  // innermost sleep lasts. The chain runs in the background with its output sent away, so the
  // shell can return at once, and the process number goes to a file for the kill below.
  std::string holder = "(flock -n -o OTHER.CFG.lock flock -n -o UP/.kstrl-busy flock -n -o '" +
                       Dir() + "tmp/kestrel_edit_busy' sleep 20 >/dev/null 2>&1 & echo $! >pid)";
  // The script sets a PATH of its own because SetUp pointed the inherited one at a directory
  // without programs.
  auto sh = [&](const std::string& script) {
    return platform::RunChild({"/bin/sh", "-c", "PATH=/usr/bin:/bin; " + script}, options,
                              &dosError);
  };
  ASSERT_EQ(sh("cd '" + cfg + "' && " + holder), 0);
  // The locks are taken from left to right, so once this last one is held the other two are as
  // well. The wait gives up after 300 tries, about three seconds or a little more.
  for (int i = 0; i < 300 && !platform::RunLockHeld(Dir() + "tmp/kestrel_edit_busy"); ++i)
    sh("sleep 0.01");

  gConfig.configPath = "cfg/KSTRL200.CFG";
  LoadConfigurationAtStart(testShell);
  // Must come after the load: the holder has to be alive while the leftovers are being judged.
  sh("kill $(cat '" + cfg + "pid')");
  for (const char* name : gone) EXPECT_FALSE(std::filesystem::exists(cfg + name)) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(cfg + name)) << name;
  // The directories themselves must go, not only the files in them.
  for (const char* dir : {"UP/.kstrl-a1B2c3", "DOWN/.kstrl-d4E5f6", "WORK/.kstrl-g7H8i9"})
    EXPECT_FALSE(std::filesystem::exists(cfg + dir)) << dir;
  EXPECT_FALSE(std::filesystem::exists(Dir() + "tmp/kestrel_edit_J1k2L3"));
  EXPECT_TRUE(std::filesystem::exists(Dir() + "tmp/kestrel_kept_M4n5O6/1.003"));
  EXPECT_TRUE(std::filesystem::exists(Dir() + "tmp/kestrel_edit_busy/1.004"));
}

// Only the size is checked, not the content: with every byte 1, the two-byte options read as
// 0x0101. The screen lines would read the same, but the kit's 25 rows replace them.
TEST_F(LoadConfigurationTest, AnyFileOfTheRightSizeIsAccepted) {
  std::filesystem::create_directories(Dir() + "cfg");
  WriteFile(Dir() + "cfg/KSTRL200.CFG", std::string(kConfigSize, '\x01'));
  gConfig.configPath = "cfg/KSTRL200.CFG";
  LoadConfigurationAtStart(testShell);
  EXPECT_EQ(gConfig.cfg.options, 0x0101);
  EXPECT_EQ(gConfig.cfg.screenLines, 25);
}

TEST_F(LoadConfigurationTest, WrongSizeIsReportedAsCorrupted) {
  // One byte short, one byte too long, and empty: the size must match exactly.
  for (size_t size : {kConfigSize - 1, kConfigSize + 1, size_t{0}}) {
    WriteFile(Dir() + "KSTRL200.CFG", std::string(size, '\0'));
    backend_.onWait = PrintScreen;
    EXPECT_EXIT(LoadConfigurationAtStart(testShell), testing::ExitedWithCode(1),
                "Configuration file is corrupted\\.(.|\n)*Please erase file and try again\\.")
        << size;
  }
}

// A directory is no configuration file: it is not there to be read, and a
// new file cannot take its place.
TEST_F(LoadConfigurationTest, ADirectoryIsNotAConfigurationFile) {
  std::filesystem::create_directories(Dir() + "mail");
  gConfig.configPath = "mail";
  // Accepts the offer of a new file, so that creating it is tried and fails on the directory.
  backend_.PushKeys("y");
  backend_.onWait = PrintScreen;
  EXPECT_EXIT(LoadConfigurationAtStart(testShell), testing::ExitedWithCode(1),
              "MAIL was not found\\.(.|\n)*Trouble creating configuration file\\.");
  // The child shares the disk with this process, so the directory can be checked here after it has
  // ended.
  EXPECT_TRUE(std::filesystem::is_directory(Dir() + "mail"));
}

// With no file anywhere the new one is offered in the user's own place,
// named from the home directory as the user writes it; one named on the
// command line is offered where it is named.
TEST_F(LoadConfigurationTest, DecliningANewFileCreatesNothing) {
  struct Case {
    const char* commandLine;
    const char* shown;
  };
  // The shown names become part of a regular expression, hence the escaped dots. The pattern wants
  // only blanks between the box's frame and the name, so a longer path in front of it would not
  // match.
  const Case cases[] = {
      {"", "~/\\.config/kestrel/KSTRL200\\.CFG"},
      {"KSTRL200.CFG", "KSTRL200\\.CFG"},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"Esc", "n", "N"}) {
      gConfig.configPath = c.commandLine;
      backend_.PushKeys(answer);
      backend_.onWait = PrintScreen;
      EXPECT_EXIT(LoadConfigurationAtStart(testShell), testing::ExitedWithCode(1),
                  std::string("║ +") + c.shown +
                      " was not found\\.(.|\n)*Do you wish to continue building a NEW "
                      "configuration file\\?")
          << answer;
      // Both places must be wholly empty: neither a file nor any of the directories for the mail
      // may have been made.
      EXPECT_TRUE(std::filesystem::is_empty(dir_)) << answer;
      EXPECT_TRUE(std::filesystem::is_empty(Home())) << answer;
    }
  }
}

TEST_F(LoadConfigurationTest, TheNewFileDialogue) {
  bool seen = false;
  // The lambda captures nothing, so it reaches the local flag through this static pointer, which
  // is set anew on each run.
  static bool* seenFlag;
  seenFlag = &seen;
  backend_.onWait = [](WatchingBackend&) {
    // Waits with a hidden cursor are not the question, and they leave the flag as it was.
    if (ui_cursor_shape() == kCursorHidden) return;
    // The question stands with Y already in its field and the cursor on it, at row 12, column 69.
    Cell y = ui_cell(12, 69);
    int row = 0, col = 0;
    ui_get_cursor_abs(&row, &col);
    *seenFlag = y.ch == 'Y' && y.attr == 0x4E && row == 12 && col == 69;
  };
  backend_.PushKeys("y");
  gConfig.configPath = "new.cfg";
  LoadConfigurationAtStart(testShell);
  EXPECT_TRUE(seen) << backend_.ScreenText();
}

// The file goes where it was offered: named in the current directory, the
// mail's directories beside it; otherwise in the user's configuration
// directory, the mail's directories in the user's data directory.
TEST_F(LoadConfigurationTest, AcceptingBuildsTheFileAndDirectories) {
  struct Case {
    const char* commandLine;
    std::string file, mail, workField;
  };
  // The work directory is stored in full beside a file named on the command line, but with "~"
  // when it lies in the user's data directory.
  const Case cases[] = {
      {"KSTRL200.CFG", Dir() + "KSTRL200.CFG", Dir(), Dir() + "WORK/"},
      {"", Home() + ".config/kestrel/KSTRL200.CFG", Home() + ".local/share/kestrel/",
       "~/.local/share/kestrel/WORK/"},
  };
  for (const Case& c : cases) {
    for (const char* answer : {"y", "Enter"}) {
      // The load before moved to its configuration's directory, and a relative name has to start
      // from the test's own again.
      platform::ChangeDirectory(dir_.string());
      // Removes the files of both cases, since one left over could be found and loaded, and the
      // question would never be asked.
      for (const Case& made : cases) std::filesystem::remove(made.file);
      gConfig.configPath = c.commandLine;
      backend_.PushKeys(answer);
      LoadConfigurationAtStart(testShell);
      EXPECT_EQ(gConfig.configPath, c.file);
      EXPECT_EQ(platform::FileSizeOf(c.file), static_cast<int64_t>(kConfigSize));
      for (const char* sub : {"WORK", "UPLOAD", "DOWN", "WORK/REPLY"}) {
        EXPECT_TRUE(std::filesystem::is_directory(c.mail + sub)) << c.mail << sub;
      }
      // The options a newly built file starts with.
      EXPECT_EQ(gConfig.cfg.options, 0x00EF);
      EXPECT_EQ(gConfig.cfg.workDir.str(), c.workField);
    }
  }
}

}  // namespace
