#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "config/reader_config.h"
#include "platform/files.h"
#include "services/clock.h"
#include "shell/kit_fixture.h"

namespace {

class FindConfigurationTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    env_.Unset("KSTRL");
    std::filesystem::create_directories(Dir() + "path");
    env_.Set("PATH", Dir() + "path");
  }
  EnvGuard env_;
};

TEST_F(FindConfigurationTest, SearchOrder) {
  struct Case {
    const char* commandLine;
    const char* kstrl;  // nullptr: unset
    bool inCurrent, inPath;
    std::string expected;
  };
  const Case cases[] = {
      {"other.cfg", "/mail/", true, true, "other.cfg"},
      {"", "/mail/", true, true, "/mail/KSTRL200.CFG"},
      {"", "/mail/MY.CFG", true, true, "/mail/MY.CFG"},
      {"", "/mail", true, true, "/mail"},
      {"", nullptr, true, true, Dir() + "KSTRL200.CFG"},
      {"", nullptr, false, true, Dir() + "path/KSTRL200.CFG"},
      {"", nullptr, false, false, "KSTRL200.CFG"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(Dir() + "KSTRL200.CFG");
    std::filesystem::remove(Dir() + "path/KSTRL200.CFG");
    if (c.inCurrent) WriteFile(Dir() + "KSTRL200.CFG", "x");
    if (c.inPath) WriteFile(Dir() + "path/KSTRL200.CFG", "x");
    if (c.kstrl)
      env_.Set("KSTRL", c.kstrl);
    else
      env_.Unset("KSTRL");
    EXPECT_EQ(platform::AbsolutePath(FindConfigurationFile(c.commandLine)),
              platform::AbsolutePath(c.expected))
        << c.commandLine << " / " << (c.kstrl ? c.kstrl : "unset");
  }
}

class LoadConfigurationTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    env_.Unset("KSTRL");
    env_.Set("PATH", Dir() + "nothing");
  }
  // A valid file in cfg/ whose work directory is cfg/WORK/.
  void WriteConfig(uint16_t options, uint16_t screenLines = 25) {
    std::filesystem::create_directories(Dir() + "cfg");
    ReaderConfig cfg;
    cfg.workDir.set(Dir() + "cfg/WORK/");
    cfg.options = options;
    cfg.screenLines = screenLines;
    uint8_t bytes[kConfigSize];
    EncodeReaderConfig(cfg, bytes);
    WriteFile(Dir() + "cfg/KSTRL200.CFG", std::string(reinterpret_cast<char*>(bytes), kConfigSize));
  }
  static void PrintScreen(WatchingBackend&) { std::fprintf(stderr, "%s", KitScreenText().c_str()); }

  EnvGuard env_;
};

TEST_F(LoadConfigurationTest, LoadsAndMovesToTheConfigurationDirectory) {
  WriteConfig(optClock | optExplodingWindows, 50);
  WriteFile(Dir() + "cfg/" + kColourFileName, std::string(15, '\x42'));
  gConfig.configPath = "cfg/KSTRL200.CFG";
  gShell.lastReplyFile = "old";
  LoadConfiguration();
  EXPECT_EQ(gConfig.configPath, Dir() + "cfg/KSTRL200.CFG");
  EXPECT_EQ(platform::CurrentDirectory(), Dir() + "cfg");
  EXPECT_EQ(gConfig.startDirectory, dir_.string());
  EXPECT_EQ(gConfig.cfg.screenLines, 25);
  EXPECT_EQ(gConfig.colours.bytes[14], 0x42);
  EXPECT_TRUE(std::filesystem::is_directory(Dir() + "cfg/WORK/REPLY"));
  EXPECT_EQ(ui_idle_hook(), ClockTick);
  EXPECT_EQ(gConfig.explodeStyle, kBorderExplode);
  EXPECT_EQ(gShell.lastReplyFile, "");
  EXPECT_EQ(gConfig.saveFileName, "KSTRL.TXT");
  EXPECT_TRUE(gShell.directoriesEditable);
}

TEST_F(LoadConfigurationTest, OptionsOffLeaveTheClockAndExplodingOut) {
  WriteConfig(0);
  gConfig.configPath = "cfg/KSTRL200.CFG";
  LoadConfiguration();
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
    LoadConfiguration();
    EXPECT_EQ(gConfig.colours.bytes[14], forceColourFile ? 0x42 : 0x0D) << forceColourFile;
  }
}

TEST_F(LoadConfigurationTest, AnyFileOfTheRightSizeIsAccepted) {
  std::filesystem::create_directories(Dir() + "cfg");
  WriteFile(Dir() + "cfg/KSTRL200.CFG", std::string(kConfigSize, '\x01'));
  gConfig.configPath = "cfg/KSTRL200.CFG";
  LoadConfiguration();
  EXPECT_EQ(gConfig.cfg.options, 0x0101);
  EXPECT_EQ(gConfig.cfg.screenLines, 25);
}

TEST_F(LoadConfigurationTest, WrongSizeIsReportedAsCorrupted) {
  for (size_t size : {kConfigSize - 1, kConfigSize + 1, size_t{0}}) {
    WriteFile(Dir() + "KSTRL200.CFG", std::string(size, '\0'));
    backend_.onWait = PrintScreen;
    EXPECT_EXIT(LoadConfiguration(), testing::ExitedWithCode(1),
                "Configuration file is corrupted\\.(.|\n)*Please erase file and try again\\.")
        << size;
  }
}

// A directory is no configuration file: it is not there to be read, and a
// new file cannot take its place.
TEST_F(LoadConfigurationTest, ADirectoryIsNotAConfigurationFile) {
  std::filesystem::create_directories(Dir() + "mail");
  gConfig.configPath = "mail";
  backend_.PushKeys("y");
  backend_.onWait = PrintScreen;
  EXPECT_EXIT(LoadConfiguration(), testing::ExitedWithCode(1),
              "MAIL was not found\\.(.|\n)*Trouble creating configuration file\\.");
  EXPECT_TRUE(std::filesystem::is_directory(Dir() + "mail"));
}

TEST_F(LoadConfigurationTest, DecliningANewFileCreatesNothing) {
  for (const char* answer : {"Esc", "n", "N"}) {
    backend_.PushKeys(answer);
    backend_.onWait = PrintScreen;
    EXPECT_EXIT(LoadConfiguration(), testing::ExitedWithCode(1),
                "║ +KSTRL200\\.CFG was not found\\.(.|\n)*Do you wish to continue building a NEW "
                "configuration file\\?")
        << answer;
    EXPECT_FALSE(std::filesystem::exists(Dir() + "KSTRL200.CFG"));
    EXPECT_FALSE(std::filesystem::exists(Dir() + "WORK"));
  }
}

TEST_F(LoadConfigurationTest, TheNewFileDialogue) {
  bool seen = false;
  static bool* seenFlag;
  seenFlag = &seen;
  backend_.onWait = [](WatchingBackend&) {
    if (ui_cursor_shape() == kCursorHidden) return;
    Cell y = ui_cell(12, 69);
    int row = 0, col = 0;
    ui_get_cursor_abs(&row, &col);
    *seenFlag = y.ch == 'Y' && y.attr == 0x4E && row == 12 && col == 69;
  };
  backend_.PushKeys("y");
  gConfig.configPath = "new.cfg";
  LoadConfiguration();
  EXPECT_TRUE(seen) << backend_.ScreenText();
}

TEST_F(LoadConfigurationTest, AcceptingBuildsTheFileAndDirectories) {
  for (const char* answer : {"y", "Enter"}) {
    platform::ChangeDirectory(dir_.string());
    std::filesystem::remove(Dir() + "KSTRL200.CFG");
    backend_.PushKeys(answer);
    LoadConfiguration();
    EXPECT_EQ(platform::FileSizeOf(Dir() + "KSTRL200.CFG"), static_cast<int64_t>(kConfigSize));
    for (const char* sub : {"WORK", "UPLOAD", "DOWN", "WORK/REPLY"}) {
      EXPECT_TRUE(std::filesystem::is_directory(Dir() + sub)) << sub;
    }
    EXPECT_EQ(gConfig.cfg.options, 0x00EF);
    EXPECT_EQ(gConfig.cfg.workDir.str(), Dir() + "WORK/");
    gConfig.configPath.clear();
  }
}

}  // namespace
