/*
 * Plays key scripts through the whole setup editor and checks three results: the settings in
 * gConfig.cfg, the bytes of the configuration file, and the screens shown on the way. Keys go to
 * RunSetup directly or are queued beforehand with Keys and Type, and an F2 in the script leaves a
 * picture in shots. An accepted field changes gConfig.cfg at once; the question asked on leaving
 * decides about the file alone. That is why many scripts end in "n" and still expect the new value
 * in memory.
 */
#include "setup/setup_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/system.h"
#include "setup/setup_fields.h"
#include "setup_home.h"

namespace {

using SetupEditorTest = SetupHome;

// Offsets of the bytes of two files that differ.
std::vector<size_t> DifferingBytes(const std::string& a, const std::string& b) {
  // Compares the common length only, so a caller that cares about the size must check it as well.
  std::vector<size_t> at;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

TEST_F(SetupEditorTest, OpensOnUserStringsAndLeavingUnusedAsksNothing) {
  RunSetup("F2 Esc");
  // Must hold before the picture at index 0 is looked at.
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NE(ShotRow(0, 3).find("\"Any Name\" Default"), std::string::npos) << Screens();
  EXPECT_NE(ShotRow(0, 4).find("Quote Header String   -=> Quoting @F to @T <=-@N"),
            std::string::npos)
      << Screens();
  EXPECT_NE(ShotRow(0, 23).find("Default name used for a base which allows ANY Name"),
            std::string::npos);
  EXPECT_EQ(ShotCell(0, 3, 3).attr, 0x1B) << "the bar on the first item";
  EXPECT_FALSE(Asked("Permanently save your configuration?"));
  // Leaving without using an item neither asks nor touches the file.
  EXPECT_EQ(ConfigFile(), fileBefore_);
}

// The save question, by how the options were used and how it is answered:
// the file holds exactly the bytes that changed.
TEST_F(SetupEditorTest, SaveQuestionAndTheFileItWrites) {
  struct Case {
    const char* keys;
    bool asked;
    std::vector<size_t> changedBytes;
    const char* notice;
  };
  // Switching an option twice changes no byte, yet the question is asked, because it depends on
  // use and not on a difference. Enter counts as yes here, and Esc as no.
  const Case cases[] = {
      {"Right Right c Esc y", true, {1460}, "Configuration Saved."},
      {"Right Right c Esc Enter", true, {1460}, "Configuration Saved."},
      {"Right Right c c Esc y", true, {}, "Configuration Saved."},
      {"Right Right c Esc n", true, {}, "Configuration not saved."},
      {"Right Right c Esc Esc", true, {}, "Configuration not saved."},
      {"Right Right s m Esc y", true, {1241, 1459}, "Configuration Saved."},
      {"Right Right Esc", false, {}, nullptr},
  };
  const ReaderConfig start = gConfig.cfg;
  for (const Case& c : cases) {
    // Each row starts from the same settings, also written to the file, so its differences from
    // fileBefore_ are its own and not those of the row before.
    gConfig.cfg = start;
    ASSERT_TRUE(SaveConfiguration());
    backend_.screens.clear();
    RunSetup(c.keys);
    EXPECT_EQ(Asked("Permanently save your configuration?"), c.asked) << c.keys;
    std::string file = ConfigFile();
    EXPECT_EQ(file.size(), kConfigSize) << c.keys;
    EXPECT_EQ(DifferingBytes(fileBefore_, file), c.changedBytes) << c.keys;
    if (c.notice) {
      EXPECT_TRUE(Asked(c.notice)) << c.keys << "\n" << Screens();
    }
  }
}

TEST_F(SetupEditorTest, SaveThatCannotWriteSaysSoAndKeepsTheChange) {
  // The directory does not exist, so the file cannot be opened for writing. The Space in the
  // script closes the message about it.
  gConfig.configPath = home_ + "missing/" + kConfigFileName;
  RunSetup("Right Right c Esc y Space");
  EXPECT_TRUE(Asked("Trouble opening configuration file.  Parameters not saved!")) << Screens();
  // The failed save does not undo the switch: the option stays off in memory.
  EXPECT_FALSE(gConfig.option(optClock));
}

TEST_F(SetupEditorTest, DirectoryItemsCannotBeChosenWhileAPacketIsInUse) {
  directoriesEditable = false;
  // d, u and w are the hot keys of the three closed items and must do nothing. The two Ups start
  // on row 6 and end on row 7, so the first has to pass over rows 5 to 3 and come round to the
  // bottom of the menu.
  RunSetup("Right F2 d u w Up Up F2 Esc");
  ASSERT_EQ(shots.size(), 2u);
  for (size_t shot : {0u, 1u}) {
    EXPECT_EQ(ShotCell(shot, 3, 20).attr, 0x07) << ShotRow(shot, 3);
    EXPECT_EQ(ShotCell(shot, 4, 20).attr, 0x07);
    EXPECT_EQ(ShotCell(shot, 5, 20).attr, 0x07);
  }
  EXPECT_EQ(ShotCell(0, 6, 20).attr, 0x1B) << "starts on Editor FilePath\n" << Screens();
  EXPECT_EQ(ShotCell(1, 7, 20).attr, 0x1B) << "Up skips them, round to Swap";
  EXPECT_FALSE(Asked("Permanently save")) << "no item ran";

  // Opened up again, the same menu starts on its first row.
  directoriesEditable = true;
  RunSetup("Right F2 Esc");
  EXPECT_EQ(ShotCell(0, 3, 20).attr, 0x1B) << "starts on Download Directory";
}

TEST_F(SetupEditorTest, AltCInsideSetupDoesNothing) {
  RunSetup("Alt-C Esc");
  // One screen for each key read. A second editor opened by Alt-C would have taken the Esc for
  // itself and waited for more.
  EXPECT_EQ(backend_.screens.size(), 2u) << "one editor read both keys\n" << Screens();
}

// With the clock turned off, its row is the frame line at once, and stays
// so in the backdrop when setup closes over it.
TEST_F(SetupEditorTest, ClockOffPutsTheFrameLineBackAtOnce) {
  SetClockFrameWindow(ui_open_window(0, 0, 24, 79, 1, 0x09, 0x3B));
  // Date and time are put by hand where the clock would have left them, so the test does not
  // depend on the real time.
  ui_print_abs(0, 3, 0x0F, " December 23, 2026 ");
  ui_print_abs(0, 67, 0x0F, " 10:00:00 ");
  ui_set_idle_hook(ClockTick);
  // The clock is switched off before the F2, so the picture shows the row while setup is still
  // open.
  RunSetup("Right Right c F2 Esc n");
  const Attr frame = Colours().frameColour();
  ASSERT_EQ(shots.size(), 1u);
  // 0xCD is the double horizontal line of the PC character set, so nothing of the date or time may
  // be left in the row.
  for (int c = 1; c <= 78; ++c) EXPECT_EQ(ShotCell(0, 0, c), (Cell{0xCD, frame})) << c;
  for (int c = 1; c <= 76; ++c) EXPECT_EQ(ui_cell(0, c), (Cell{0xCD, frame})) << c;
  EXPECT_EQ(ui_idle_hook(), nullptr) << "the clock stays off";

  // Turned on again, it ticks once setup is left.
  RunSetup("Right Right c Esc n");
  // The hook returns although the answer was "n": the option in memory counts, not the saved file.
  EXPECT_EQ(ui_idle_hook(), ClockTick);
}

TEST_F(SetupEditorTest, ClockStopsInsideSetupAndComesBack) {
  ui_set_idle_hook(ClockTick);
  SetClockColour(0x1B);
  RunSetup("Esc");
  // The hook that was there on entry is back, and the clock still has the colour set before setup
  // ran.
  EXPECT_EQ(ui_idle_hook(), ClockTick);
  EXPECT_EQ(gClock.attribute, 0x1B);
  // A screen that had the clock away keeps it away.
  ui_set_idle_hook(nullptr);
  RunSetup("Esc");
  EXPECT_EQ(ui_idle_hook(), nullptr);
}

// The directory editors: the separator added, the letters as typed, the
// question for a directory that is not there.
TEST_F(SetupEditorTest, DirectoryFieldsKeepWhatWasTyped) {
  // The pointer to member lets one loop read back a different setting for each row.
  struct Case {
    const char* item;  // hot key in the Directories menu
    std::string typed;
    std::string keysAfter;
    FixedText<41> ReaderConfig::*field;
    std::string stored;
    bool created;
  };
  const std::string in = home_ + "Mail/In";
  // A separator is added where the typed text lacks one and not doubled where it has one.
  // Answering "n" still stores the directory, it is just not made; the Space then closes the
  // notice that says so. Enter on the question means yes.
  const Case cases[] = {
      {"d", in, "y", &ReaderConfig::downloadDir, in + "/", true},
      {"u", home_ + "Out", "n Space", &ReaderConfig::uploadDir, home_ + "Out/", false},
      {"s", home_ + "Swap/", "Enter", &ReaderConfig::swapDir, home_ + "Swap/", true},
  };
  // Made beforehand, so that just the last level of the first path is missing.
  platform::MakeDirectory(home_ + "Mail");
  for (const Case& c : cases) {
    EnterDirectory(c.item, c.typed, c.keysAfter);
    EXPECT_EQ((gConfig.cfg.*c.field).str(), c.stored) << c.typed;
    EXPECT_TRUE(Asked("Directory does not exist.  Do you want to create it now?")) << c.typed;
    EXPECT_EQ(platform::IsDirectory(c.stored), c.created) << c.typed;
    if (!c.created) {
      EXPECT_TRUE(Asked("Directory not created!")) << Screens();
    }
  }
}

// A directory typed from the home directory is checked and made where it
// points.
TEST_F(SetupEditorTest, DirectoryFromTheHomeDirectory) {
  // Remembers whether HOME existed at all, so that the end of the test can remove it again rather
  // than leave it set to nothing. The checks in this test are EXPECTs, which let it run on to that
  // point after a failure.
  bool homeWasSet = false;
  const std::string savedHome = platform::GetEnv("HOME", &homeWasSet);
  platform::SetEnv("HOME", platform::WithoutTrailingSeparator(home_));
  struct Case {
    const char* item;
    std::string typed, keysAfter;
    FixedText<41> ReaderConfig::*field;
    std::string stored;
    const char* shown;
  };
  const std::string oldUpload = up_;
  // The refusals compare the expanded path: "~/WORK" is caught as the work directory, and "~/" as
  // the home directory itself. The refused rows expect the old value, and their Space closes the
  // message.
  const Case cases[] = {
      {"d", "~/Tilde/In", "y", &ReaderConfig::downloadDir, home_ + "Tilde/In/",
       "Directory does not exist.  Do you want to create it now?"},
      {"u", "~/WORK", "Space", &ReaderConfig::uploadDir, oldUpload,
       "The work directory cannot be the download or upload directory."},
      {"w", "~/", "Space", &ReaderConfig::workDir, work_,
       "Your home directory cannot be the work directory."},
      {"w", "~/Tilde/Work", "y", &ReaderConfig::workDir, home_ + "Tilde/Work/",
       "Directory does not exist.  Do you want to create it now?"},
  };
  platform::MakeDirectory(home_ + "Tilde");
  for (const Case& c : cases) {
    EnterDirectory(c.item, c.typed, c.keysAfter);
    EXPECT_EQ((gConfig.cfg.*c.field).str(), c.stored) << c.typed;
    EXPECT_TRUE(Asked(c.shown)) << c.typed << "\n" << Screens();
  }
  EXPECT_TRUE(platform::IsDirectory(home_ + "Tilde/In"));
  // Making a work directory makes its REPLY directory too.
  EXPECT_TRUE(platform::IsDirectory(home_ + "Tilde/Work/REPLY"));
  // The tilde was expanded before anything was created, so no directory carries it as its name.
  EXPECT_FALSE(platform::PathExists(home_ + "~"));
  // A work directory stored from the home directory, as a new
  // configuration in the user's place has it, is the same place.
  gConfig.cfg.workDir.put("~/Tilde/Work/");
  EnterDirectory("u", home_ + "Tilde/Work", "Space");
  EXPECT_TRUE(Asked("The work directory cannot be the download or upload directory."));
  EXPECT_EQ(gConfig.cfg.uploadDir.str(), oldUpload);
  if (homeWasSet)
    platform::SetEnv("HOME", savedHome);
  else
    platform::UnsetEnv("HOME");
}

TEST_F(SetupEditorTest, AnEmptiedDirectoryFieldIsRefused) {
  struct Case {
    const char* item;  // hot key in the Directories menu
    FixedText<41> ReaderConfig::*field;
  };
  // These are the four directory items; all of them refuse an empty value.
  const Case cases[] = {{"d", &ReaderConfig::downloadDir},
                        {"u", &ReaderConfig::uploadDir},
                        {"w", &ReaderConfig::workDir},
                        {"s", &ReaderConfig::swapDir}};
  for (const Case& c : cases) {
    const std::string before = (gConfig.cfg.*c.field).str();
    // The typed blank replaces the old text, so what is left counts as empty. The Space closes the
    // refusal.
    EnterDirectory(c.item, " ", "Space");
    EXPECT_TRUE(Asked("A directory must be given here.")) << c.item << "\n" << Screens();
    EXPECT_EQ((gConfig.cfg.*c.field).str(), before) << c.item;
  }
}

TEST_F(SetupEditorTest, EscInAFieldKeepsItsValueAndStillCountsAsUse) {
  const std::string before = gConfig.cfg.downloadDir.str();
  // The first Esc leaves the field and the second leaves setup, which asks because a field had
  // been opened. The "y" then saves the unchanged value.
  RunSetup("Right d Text:abc Esc Esc y");
  EXPECT_EQ(gConfig.cfg.downloadDir.str(), before);
  EXPECT_TRUE(Asked("Permanently save your configuration?"));
}

TEST_F(SetupEditorTest, DownloadOrUploadCannotBeTheWorkDirectory) {
  const std::string before = gConfig.cfg.uploadDir.str();
  // The path goes in through Type, between two key scripts. The keys queue up in this order, and
  // RunSetup without a script plays them.
  Keys("Right u");
  Type(work_);
  Keys("Enter Space Esc n");
  RunSetup();
  EXPECT_TRUE(Asked("The work directory cannot be the download or upload directory.")) << Screens();
  EXPECT_EQ(gConfig.cfg.uploadDir.str(), before);
}

TEST_F(SetupEditorTest, WorkDirectoryEditor) {
  struct Case {
    std::string typed;
    std::string keysAfter;
    bool kept;  // the new value stays
    const char* shown;
  };
  platform::MakeDirectory(home_ + "Full");
  // Something to lose: a directory with a file in it brings up the warning that it will be erased.
  WriteFile(home_ + "Full/LETTER.TXT", "mine");
  const std::string old = work_;
  // For a directory in use the safe answer is the default, so Enter means no, and a yes is
  // followed by one more warning, closed by the Space. Declining to create "Never" keeps the new
  // value all the same. The last four places are refused outright.
  const Case cases[] = {
      {home_ + "Full", "n", false, "This ENTIRE directory will be erased.  Are you SURE?"},
      {home_ + "Full", "Enter", false, "This ENTIRE directory will be erased.  Are you SURE? N"},
      {home_ + "Full", "y Space", true,
       "Before opening a mail packet, be SURE you do not need these files!"},
      {home_ + "Fresh", "y", true, "Directory does not exist.  Do you want to create it now?"},
      {home_ + "Never", "n", true, "Directory does not exist.  Do you want to create it now?"},
      {home_, "Space", false, "The configuration file's directory cannot be the work directory."},
      {down_, "Space", false, "The download directory cannot be the work directory."},
      {up_, "Space", false, "The upload directory cannot be the work directory."},
      {"/", "Space", false, "The root directory cannot be the work directory."},
  };
  for (const Case& c : cases) {
    // Puts the old directory back, since a row that keeps its value would otherwise change what
    // "old" means for the next one.
    gConfig.cfg.workDir.put(old);
    EnterDirectory("w", c.typed, c.keysAfter);
    // The stored form ends in a separator, so the typed text gets one before the two are compared.
    std::string expected = c.typed;
    platform::AddTrailingSeparator(expected);
    EXPECT_EQ(gConfig.cfg.workDir.str(), c.kept ? expected : old) << c.typed;
    EXPECT_TRUE(Asked(c.shown)) << c.typed << "\n" << Screens();
  }
  EXPECT_EQ(ReadFile(home_ + "Full/LETTER.TXT"), "mine") << "setup itself erases nothing";
  EXPECT_TRUE(platform::IsDirectory(home_ + "Fresh/REPLY")) << "replies have their directory";
  EXPECT_FALSE(platform::PathExists(home_ + "Never"));
}

// "~" in a path field is the home directory; the editor line may hold
// arguments, and its program is what is looked for.
TEST_F(SetupEditorTest, PathFieldsBeginAtTheHomeDirectory) {
  bool wasSet = false;
  const std::string oldHome = platform::GetEnv("HOME", &wasSet);
  platform::SetEnv("HOME", platform::WithoutTrailingSeparator(home_));
  platform::MakeDirectory(home_ + "Mail");
  Keys("Right d");
  Type("~/Mail");
  Keys("Enter f");
  Type("~/Sigs.txt");
  Keys("Enter e");
  // A program with arguments. The shell is found by its name along PATH, so the editor counts as
  // present although the line as a whole is no file name.
  Type("sh -c 'exit 0'");
  Keys("Enter Esc n");
  RunSetup();
  // Put back before the checks, so that a failing check cannot leave the changed HOME behind.
  if (wasSet) {
    platform::SetEnv("HOME", oldHome);
  } else {
    platform::UnsetEnv("HOME");
  }
  EXPECT_EQ(gConfig.cfg.downloadDir.str(), home_ + "Mail/");
  // The tilde is expanded here too, but a file name gets no separator at its end, unlike the
  // directory above.
  EXPECT_EQ(gConfig.cfg.signatureFile.str(), home_ + "Sigs.txt");
  EXPECT_EQ(gConfig.cfg.editorPath.str(), "sh -c 'exit 0'");
  EXPECT_TRUE(testPacket.editorFound);
  EXPECT_FALSE(Asked("Please specify the full path and file name for your editor."));
}

// A text that would not fit once stored ("~" expanded, the separator
// added) is refused at F10 with the field's name; the form keeps it, and
// Esc leaves the old value.
TEST_F(SetupEditorTest, AValueTooLongOnceStoredNamesTheField) {
  bool wasSet = false;
  const std::string oldHome = platform::GetEnv("HOME", &wasSet);
  // 31 characters. "~/0123456789" then becomes 31 + 11 = 42, and a directory's separator makes it
  // 43. The fields hold 40, one less than the 41 of their type.
  const std::string home = "/" + std::string(30, 'h');
  platform::SetEnv("HOME", home);
  struct Case {
    const char* item;
    FixedText<41> ReaderConfig::*field;
    const char* shown;
  };
  const Case cases[] = {
      {"d", &ReaderConfig::downloadDir,
       "Download Directory: at most 40 characters fit here, and this is 43."},
      {"w", &ReaderConfig::workDir,
       "Work Directory: at most 40 characters fit here, and this is 43."},
      {"f", &ReaderConfig::signatureFile,
       "Signature Filename: at most 40 characters fit here, and this is 42."},
  };
  for (const Case& c : cases) {
    const std::string before = (gConfig.cfg.*c.field).str();
    backend_.screens.clear();
    Keys(std::string("Right ") + c.item);
    Type("~/0123456789");
    // The Space closes the refusal, the first Esc gives up the field and the second leaves setup.
    // Had F10 accepted the text, the later keys would no longer fit.
    Keys("F10 Space Esc Esc n");
    RunSetup();
    EXPECT_TRUE(Asked(c.shown)) << c.item << "\n" << Screens();
    EXPECT_EQ((gConfig.cfg.*c.field).str(), before) << c.item;
  }
  if (wasSet) {
    platform::SetEnv("HOME", oldHome);
  } else {
    platform::UnsetEnv("HOME");
  }
}

// One long session through two menus, where each script ends with the hot key that opens the next
// field. A notice left open would take that key, so the Space that closes it has to stand exactly
// where the notice appears.
TEST_F(SetupEditorTest, TextFieldsAndTheEditorPath) {
  Keys("Enter");  // "Any Name" Default
  Type("Anne Other");
  Keys("Enter q");
  Type("On @D @F wrote:@N");
  Keys("Enter Right e");
  Type(home_ + "no-such-editor");
  Keys("Enter Space s");  // the notice takes a key
  Type(home_ + "x");      // Swap: not there, not made
  // "n" declines to make the swap directory, the Space closes the notice about that, and "f" opens
  // the signature field.
  Keys("Enter n Space f");
  Type(home_ + "Sigs.txt");
  Keys("Enter Esc y");
  RunSetup();
  EXPECT_EQ(gConfig.cfg.anyName.str(), "Anne Other");
  // The placeholders are stored as typed.
  EXPECT_EQ(gConfig.cfg.quoteHeader.str(), "On @D @F wrote:@N");
  EXPECT_EQ(gConfig.cfg.editorPath.str(), home_ + "no-such-editor");
  EXPECT_EQ(gConfig.cfg.signatureFile.str(), home_ + "Sigs.txt");
  EXPECT_TRUE(Asked(" Edit Quote Header ")) << Screens();
  EXPECT_TRUE(Asked("@F - From  @T - To  @S - Subject  @D - Date  @N - Newline"));
  EXPECT_TRUE(Asked("Please specify the full path and file name for your editor."));
  // An editor that cannot be found is kept in the settings; the notice and this flag are what tell
  // of it.
  EXPECT_FALSE(testPacket.editorFound);
  EXPECT_EQ(ConfigFile().size(), kConfigSize);
}

TEST_F(SetupEditorTest, ArchiverCommandLines) {
  struct Case {
    const char* item;
    int slot;
    const char* title;
  };
  // The slot is the index shared by packCommand and unpackCommand, so a line stored under the
  // wrong archiver would show here.
  const Case cases[] = {{"z", 0, "Edit ZIP Command Lines"},
                        {"j", 4, "Edit ARJ Command Lines"},
                        {"e", 5, "Edit External Command Lines"}};
  for (const Case& c : cases) {
    backend_.screens.clear();
    // Blanks separate the keys of a script, so a blank inside a command line is typed as Space.
    // Down moves to the second line and F10 accepts both at once.
    Keys(std::string("Right Right Right ") + c.item +
         " Text:pack Space Text:@F Space Text:@i Down Text:unpack Space Text:@f F10 Esc n");
    RunSetup();
    EXPECT_TRUE(Asked(c.title)) << Screens();
    EXPECT_TRUE(Asked("Compression Command Line:"));
    EXPECT_EQ(gConfig.cfg.packCommand[c.slot].str(), "pack @F @i") << c.title;
    EXPECT_EQ(gConfig.cfg.unpackCommand[c.slot].str(), "unpack @f") << c.title;
  }
  // Esc keeps both lines.
  RunSetup("Right Right Right z Text:other Esc Esc n");
  // The value from the loop above is still there: Esc dropped the text typed over it.
  EXPECT_EQ(gConfig.cfg.packCommand[0].str(), "pack @F @i");
}

TEST(MissingPlaceholders, Table) {
  struct Case {
    const char* line;
    bool packing;
    const char* missing;
  };
  // Packing needs both the archive and the file list, @F and @I; unpacking needs @F alone. Case
  // makes no difference, and an empty or blank line counts as lacking nothing.
  const Case cases[] = {
      {"zip @F @I", true, ""}, {"zip @f @i", true, ""},    {"zip @F", true, "@I"},
      {"zip @I", true, "@F"},  {"zip", true, "@F and @I"}, {"unzip @F @I", false, ""},
      {"unzip @F", false, ""}, {"unzip @I", false, "@F"},  {"unzip", false, "@F"},
      {"", true, ""},          {"   ", false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MissingPlaceholders(c.line, c.packing), c.missing) << c.line << " " << c.packing;
}

// F10 on a line the archiver cannot run with says what it lacks and keeps
// the form on that line; nothing is stored until both lines are whole.
TEST_F(SetupEditorTest, ArchiverLinesWithoutTheirPlaceholdersAreRefused) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  // In the first and third rows one of the two lines is whole, and still neither may be stored.
  // After F10 the Space closes the message and Esc leaves the form.
  const Case cases[] = {
      {"Text:zip Space Text:@F Down Text:unzip Space Text:@F F10 Space Esc",
       "Compression Command Line: @I is missing."},
      {"Text:zip Down Text:unzip Space Text:@F F10 Space Esc",
       "Compression Command Line: @F and @I are missing."},
      {"Text:zip Space Text:@F Space Text:@I Down Text:unzip Space Text:@I F10 Space Esc",
       "Decompression Command Line: @F is missing."},
  };
  // Kept from before the loop, as each refused row must leave exactly these.
  const std::string pack = gConfig.cfg.packCommand[0].str();
  const std::string unpack = gConfig.cfg.unpackCommand[0].str();
  for (const Case& c : cases) {
    backend_.screens.clear();
    RunSetup(std::string("Right Right Right z ") + c.keys + " Esc n");
    EXPECT_TRUE(Asked(c.shown)) << c.keys << "\n" << Screens();
    EXPECT_EQ(gConfig.cfg.packCommand[0].str(), pack) << c.keys;
    EXPECT_EQ(gConfig.cfg.unpackCommand[0].str(), unpack) << c.keys;
  }
  // Put right where the refusal leaves the cursor, the lines are stored.
  RunSetup(
      "Right Right Right z Text:zip Space Text:@F Down Text:unzip Space Text:@F F10 Space Space "
      "Text:@I F10 Esc n");
  // F10 was refused over the missing @I. The first Space closed the message and the second went
  // into the line as a blank, so "zip @F" could be completed where the cursor stood.
  EXPECT_EQ(gConfig.cfg.packCommand[0].str(), "zip @F @I");
  EXPECT_EQ(gConfig.cfg.unpackCommand[0].str(), "unzip @F");
}

// A value longer than its field shows cut, and stays whole unless edited.
TEST_F(SetupEditorTest, LongValueStaysWholeWhenAcceptedAsItIs) {
  std::string header(59, 'h');
  gConfig.cfg.quoteHeader.put(header);
  // Enter accepts the field without a key typed into it, so the part that does not show must
  // survive as well.
  RunSetup("q Enter Esc n");
  EXPECT_EQ(gConfig.cfg.quoteHeader.str(), header);
}

}  // namespace
