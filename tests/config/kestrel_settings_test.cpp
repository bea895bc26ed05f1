/*
 * Checks the small text file of settings kept beside the configuration file: reading it, writing a
 * setting back among lines the program does not know, and finding its path. Loading starts from
 * the defaults, so a missing file and an unusable value both leave archiving on.
 */
#include "config/kestrel_settings.h"

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace {

// Case, blanks around the equals sign, a carriage return and a missing last newline make no
// difference to "off", "No" or "0".
TEST(KestrelSettings, TheFileSaysWhatDiffersFromTheDefaults) {
  struct Case {
    const char* text;
    bool archive;
  };
  const Case cases[] = {
      {nullptr, true},           {"", true},
      {"archive=off\n", false},  {"ARCHIVE = No\r\n", false},
      {"archive=on\n", true},    {"archive=0", false},
      {"# archive=off\n", true}, {"archive=perhaps\n", true},
      {"other=off\n", true},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    std::string path = dir.path() + kSettingsFileName;
    // A null text leaves the file unwritten, which is not the same case as an empty file.
    if (c.text) dir.Write(kSettingsFileName, c.text);
    EXPECT_EQ(LoadKestrelSettings(path).archiveMessages, c.archive) << (c.text ? c.text : "none");
  }
}

TEST(KestrelSettings, SavingKeepsTheLinesItDoesNotKnow) {
  ScratchDir dir;
  std::string path = dir.Write(kSettingsFileName, "# mine\ncolour=blue\narchive=on\n");
  KestrelSettings off;
  off.archiveMessages = false;
  ASSERT_TRUE(SaveKestrelSettings(path, off));
  // The known line is changed where it stands; its neighbours keep their order and text.
  EXPECT_EQ(dir.Read(kSettingsFileName), "# mine\ncolour=blue\narchive=off\n");
  EXPECT_EQ(LoadKestrelSettings(path), off);
  ASSERT_TRUE(SaveKestrelSettings(path, KestrelSettings{}));
  EXPECT_EQ(LoadKestrelSettings(path), KestrelSettings{});
}

TEST(KestrelSettings, TheFileStandsBesideTheConfiguration) {
  EXPECT_EQ(SettingsPathFor("/home/u/kestrel/KSTRL200.CFG"), "/home/u/kestrel/KESTREL.INI");
}

}  // namespace
