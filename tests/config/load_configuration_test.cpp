/*
 * Checks how the configuration file is found and what loading it reports and changes. The first
 * fixture tests the search: command line, KSTRL, current directory, the user's place, then PATH.
 * The second writes good and damaged records and compares the ConfigLoad result, the path left in
 * gConfig and the current directory. Loading a good record moves the process into the
 * configuration's directory, so a test that loads by relative path several times has to go back
 * first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "config/reader_config.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/kit_test.h"

namespace {

// Clears KSTRL and makes the only PATH directory an empty one, so that a configuration on the
// machine cannot win the search.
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

// The first four rows have files in all three places and still expect the name from the command
// line or KSTRL. That name is taken without a search: the test creates nothing under /mail/. A
// trailing slash marks KSTRL as a directory and the file name is added; "/mail" without one is
// taken as the file itself.
TEST_F(FindConfigurationTest, SearchOrder) {
  const std::string user = Home() + ".config/kestrel/KSTRL200.CFG";
  std::filesystem::create_directories(Home() + ".config/kestrel");
  struct Case {
    const char* commandLine;
    const char* kstrl;  // nullptr: unset
    bool inCurrent, inUser, inPath;
    std::string expected;
  };
  const Case cases[] = {
      {"other.cfg", "/mail/", true, true, true, "other.cfg"},
      {"", "/mail/", true, true, true, "/mail/KSTRL200.CFG"},
      {"", "/mail/MY.CFG", true, true, true, "/mail/MY.CFG"},
      {"", "/mail", true, true, true, "/mail"},
      {"", nullptr, true, true, true, Dir() + "KSTRL200.CFG"},
      {"", nullptr, false, true, true, user},
      {"", nullptr, false, false, true, Dir() + "path/KSTRL200.CFG"},
      // None anywhere: the new one goes to the user's place.
      {"", nullptr, false, false, false, user},
  };
  for (const Case& c : cases) {
    // Files of the previous row have to go first, or a place marked false would still hold one and
    // end the search too early.
    for (const std::string& file : {Dir() + "KSTRL200.CFG", user, Dir() + "path/KSTRL200.CFG"})
      std::filesystem::remove(file);
    if (c.inCurrent) WriteFile(Dir() + "KSTRL200.CFG", "x");
    if (c.inUser) WriteFile(user, "x");
    if (c.inPath) WriteFile(Dir() + "path/KSTRL200.CFG", "x");
    if (c.kstrl)
      env_.Set("KSTRL", c.kstrl);
    else
      env_.Unset("KSTRL");
    // Both sides are made absolute, so the search may answer with a relative name such as
    // "other.cfg".
    EXPECT_EQ(platform::AbsolutePath(FindConfigurationFile(c.commandLine)),
              platform::AbsolutePath(c.expected))
        << c.commandLine << " / " << (c.kstrl ? c.kstrl : "unset") << " / " << c.inCurrent
        << c.inUser << c.inPath;
  }
}

// The user's places follow XDG_CONFIG_HOME and XDG_DATA_HOME when they are
// absolute paths; a relative one is ignored, as the base directory rules
// ask.
TEST_F(FindConfigurationTest, UserPlacesFollowTheBaseDirectoryVariables) {
  struct Case {
    const char* configHome;  // nullptr: unset
    const char* dataHome;
    std::string configFile, dataDirectory;
  };
  const Case cases[] = {
      {nullptr, nullptr, Home() + ".config/kestrel/KSTRL200.CFG", Home() + ".local/share/kestrel/"},
      {"/xdg/config", "/xdg/data/", "/xdg/config/kestrel/KSTRL200.CFG", "/xdg/data/kestrel/"},
      {"relative/config", "", Home() + ".config/kestrel/KSTRL200.CFG",
       Home() + ".local/share/kestrel/"},
  };
  for (const Case& c : cases) {
    // The pair deduction turns the literals into const char*, so both pairs have one type and can
    // stand in the same list despite names of different length.
    for (auto [name, value] :
         {std::pair{"XDG_CONFIG_HOME", c.configHome}, std::pair{"XDG_DATA_HOME", c.dataHome}}) {
      if (value)
        env_.Set(name, value);
      else
        env_.Unset(name);
    }
    EXPECT_EQ(UserConfigurationFile(), c.configFile) << (c.configHome ? c.configHome : "unset");
    EXPECT_EQ(UserDataDirectory(), c.dataDirectory) << (c.dataHome ? c.dataHome : "unset");
    // No configuration file exists here, so the search ends at the user's place and must agree
    // with UserConfigurationFile.
    EXPECT_EQ(FindConfigurationFile(""), c.configFile);
  }
}

class LoadConfigurationResultTest : public KitTest {
 protected:
  // Encodes one valid record of exactly kConfigSize bytes, from which the cases make their damaged
  // ones. The assertion stops the test if the scratch path is too long for the field, since the
  // record would then name no work directory.
  void SetUp() override {
    KitTest::SetUp();
    ReaderConfig cfg;
    ASSERT_TRUE(cfg.workDir.set(Dir() + "cfg/WORK/")) << Dir();
    uint8_t bytes[kConfigSize];
    EncodeReaderConfig(cfg, bytes);
    record_.assign(reinterpret_cast<char*>(bytes), kConfigSize);
    std::filesystem::create_directories(Dir() + "cfg");
  }
  std::string record_;
};

// What the loader found, and that only a loaded record moves the run into
// the configuration directory.
TEST_F(LoadConfigurationResultTest, TellsWhatItFound) {
  struct Case {
    const char* name;
    std::string bytes;  // what cfg/KSTRL200.CFG holds; "dir" makes it a directory
    ConfigLoad result;
  };
  // The length has to match exactly: one byte less or more is corrupted, and so is a file of no
  // bytes. "no file" and "empty" hold the same bytes and are told apart by the expected result,
  // which decides below whether a file is written.
  const Case cases[] = {
      {"a record", record_, ConfigLoad::kLoaded},
      {"no file", "", ConfigLoad::kMissing},
      {"a directory", "dir", ConfigLoad::kMissing},
      {"a byte short", record_.substr(1), ConfigLoad::kCorrupted},
      {"a byte long", record_ + "x", ConfigLoad::kCorrupted},
      {"empty", std::string(), ConfigLoad::kCorrupted},
  };
  const std::string path = Dir() + "cfg/KSTRL200.CFG";
  for (const Case& c : cases) {
    // The first case moves into cfg, from where the relative name "cfg/KSTRL200.CFG" would lead
    // nowhere.
    platform::ChangeDirectory(dir_.string());
    // remove_all is needed because the path may be a directory from the case before.
    std::filesystem::remove_all(path);
    if (c.bytes == "dir")
      std::filesystem::create_directories(path);
    else if (c.result != ConfigLoad::kMissing)
      WriteFile(path, c.bytes);
    EXPECT_EQ(LoadConfiguration("cfg/KSTRL200.CFG"), c.result) << c.name;
    // The path is stored in absolute form, even when nothing could be loaded.
    EXPECT_EQ(gConfig.configPath, path) << c.name;
    bool moved = platform::CurrentDirectory() == Dir() + "cfg";
    EXPECT_EQ(moved, c.result == ConfigLoad::kLoaded) << c.name;
  }
  // The test creates neither WORK nor REPLY; loading the one good record made them.
  EXPECT_TRUE(std::filesystem::is_directory(Dir() + "cfg/WORK/REPLY"));
}

// A fifo in place of the configuration or the colour file would hold the
// start-up up until some program wrote to it: neither is opened unless it
// is a regular file. The configuration then cannot be read; the colours
// stay as they were.
TEST_F(LoadConfigurationResultTest, AFifoIsNeverOpened) {
  // Runs the mkfifo program and swallows its output; the result is its exit code, 0 when the fifo
  // was made.
  auto mkfifo = [](const std::string& path) {
    int dosError = 0;
    platform::RunOptions quiet;
    quiet.onOutput = [](const char*, size_t) {};
    return platform::RunChild({"mkfifo", path}, quiet, &dosError);
  };
  const std::string path = Dir() + "cfg/KSTRL200.CFG";
  ASSERT_EQ(mkfifo(path), 0);
  // Opening a fifo for reading waits for a writer, and there is none here, so an open would show
  // as a test that never ends rather than as a failed comparison.
  EXPECT_EQ(LoadConfiguration("cfg/KSTRL200.CFG"), ConfigLoad::kUnreadable);
  std::filesystem::remove(path);
  WriteFile(path, record_);
  ASSERT_EQ(mkfifo(Dir() + "cfg/" + kColourFileName), 0);
  // Puts known colours in place before the copy is taken. With the colour file asked for and mono
  // off, equal bytes afterwards mean that the fifo was passed over, while the record itself still
  // loaded.
  SetVersionColours(1);
  auto before = gConfig.colours.bytes;
  gConfig.forceMono = false;
  gConfig.forceColourFile = true;
  EXPECT_EQ(LoadConfiguration(path), ConfigLoad::kLoaded);
  EXPECT_EQ(gConfig.colours.bytes, before);
}

}  // namespace
