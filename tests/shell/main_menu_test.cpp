/*
 * Tests the reader's shell in two ways. Parsing, hot-key lists, the menu frame and the quit box
 * are called directly and checked in the test's own process. Whole sessions queue a key script on
 * backend_, then call RunReader inside EXPECT_EXIT, which runs it in a child process. There an
 * onWait hook reads the screen at each wait and adds words to a global string, and an exit hook
 * prints that string to standard error, where the pattern is matched. Changes the child makes to
 * variables never reach the parent; files on disk do. testShell and gConfig are globals, so tables
 * that parse arguments reset them for each case.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "kit/packet_builder.h"
#include "packet/packet_state.h"
#include "support/files.h"
#include "support/kit_test.h"

namespace {

// A switch may begin with a dash or a slash and its letter may be in either case. Just the first
// letter counts, so -cga equals -c. A slash argument is a path when it goes on like one: /mail/x
// names a file although m is a switch letter, while /c is a switch and /q is refused.
TEST(CommandLine, Switches) {
  struct Case {
    std::vector<const char*> args;
    bool ok;
    // Kept in the order of the arguments, not sorted: -b, a file name, then -c gives {2, 1}.
    std::vector<int> videoOptions;
    bool forceMono, forceColourFile;
    // The last file name wins, with its case kept: first.cfg then second.cfg leaves second.cfg.
    const char* configPath;
  };
  const Case cases[] = {
      {{"-c"}, true, {1}, false, false, ""},
      {{"-C"}, true, {1}, false, false, ""},
      {{"/c"}, true, {1}, false, false, ""},
      {{"-cga"}, true, {1}, false, false, ""},
      {{"-b"}, true, {2}, false, false, ""},
      {{"-m"}, true, {3}, true, false, ""},
      {{"/M", "-o"}, true, {3}, true, true, ""},
      {{"-O"}, true, {}, false, true, ""},
      {{"first.cfg", "second.cfg"}, true, {}, false, false, "second.cfg"},
      {{"-b", "My.Cfg", "-c"}, true, {2, 1}, false, false, "My.Cfg"},
      {{"-x"}, false, {}, false, false, ""},
      {{"-"}, false, {}, false, false, ""},
      {{"/q", "a.cfg"}, false, {}, false, false, ""},
      // Absolute paths begin with the slash too.
      {{"/home/user/mail/kstrl.cfg"}, true, {}, false, false, "/home/user/mail/kstrl.cfg"},
      {{"/kstrl.cfg", "/c"}, true, {1}, false, false, "/kstrl.cfg"},
      {{"/mail/x"}, true, {}, false, false, "/mail/x"},
  };
  for (const Case& c : cases) {
    // The parser writes its results into both globals, and video options are a growing list, so a
    // case without this reset would also see the options of the one before.
    testShell = ShellState{};
    gConfig = ConfigState{};
    // argv[0] is the program name, which the parser has to skip. The casts only satisfy the char**
    // type: the texts are literals, so the parser must not write to them.
    std::vector<char*> argv = {const_cast<char*>("kstrl")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string shown = c.args.empty() ? "" : c.args[0];
    EXPECT_EQ(ParseCommandLine(testShell, static_cast<int>(argv.size()), argv.data()) ==
                  CommandLineRequest::kRun,
              c.ok)
        << shown;
    // After a refused switch only the return value is fixed; what the arguments before it had
    // already set is left open.
    if (!c.ok) continue;
    EXPECT_EQ(testShell.videoOptions, c.videoOptions) << shown;
    EXPECT_EQ(gConfig.forceMono, c.forceMono) << shown;
    EXPECT_EQ(gConfig.forceColourFile, c.forceColourFile) << shown;
    EXPECT_EQ(gConfig.configPath, c.configPath) << shown;
  }
}

// NO_COLOR set to anything but the empty text starts as -m does; -o still
// reads the colour file.
TEST(CommandLine, NoColourIsMonochrome) {
  struct Case {
    // Unset and empty are separate cases with the same result. The value itself is not read: "0"
    // forces monochrome just as "1" does.
    const char* noColour;  // nullptr: unset
    std::vector<const char*> args;
    std::vector<int> videoOptions;
    bool forceMono;
  };
  const Case cases[] = {
      {nullptr, {}, {}, false}, {"", {}, {}, false},      {"1", {}, {3}, true},
      {"0", {}, {3}, true},     {"1", {"-m"}, {3}, true}, {"1", {"-o"}, {3}, true},
  };
  EnvGuard env;
  for (const Case& c : cases) {
    testShell = ShellState{};
    gConfig = ConfigState{};
    // A null pointer stands for an absent variable and cannot be passed on as a text, so it takes
    // the Unset branch.
    if (c.noColour)
      env.Set("NO_COLOR", c.noColour);
    else
      env.Unset("NO_COLOR");
    std::vector<char*> argv = {const_cast<char*>("kstrl")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string shown =
        std::string(c.noColour ? c.noColour : "unset") + " " + (c.args.empty() ? "" : c.args[0]);
    ASSERT_EQ(ParseCommandLine(testShell, static_cast<int>(argv.size()), argv.data()),
              CommandLineRequest::kRun);
    // Called after parsing, so it meets what the switches left behind. With -m the list already
    // holds 3, and the expected result is {3}, not {3, 3}.
    HonourNoColour(testShell);
    EXPECT_EQ(testShell.videoOptions, c.videoOptions) << shown;
    EXPECT_EQ(gConfig.forceMono, c.forceMono) << shown;
  }
}

// The number is matched whole: -24 and -250 are both refused, and 250 is not taken as 25 with
// something after it. A refused switch leaves fixedRows at 0, the same value as when no switch is
// given.
TEST(CommandLine, TwentyFiveKeepsTheClassicRows) {
  struct Case {
    std::vector<const char*> args;
    CommandLineRequest request;
    int fixedRows;
  };
  const Case cases[] = {
      {{}, CommandLineRequest::kRun, 0},
      {{"-25"}, CommandLineRequest::kRun, 25},
      {{"/25", "x.cfg"}, CommandLineRequest::kRun, 25},
      {{"-m", "-25"}, CommandLineRequest::kRun, 25},
      {{"-24"}, CommandLineRequest::kBadSwitch, 0},
      {{"-250"}, CommandLineRequest::kBadSwitch, 0},
  };
  for (const Case& c : cases) {
    testShell = ShellState{};
    gConfig = ConfigState{};
    std::vector<char*> argv = {const_cast<char*>("kstrl")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    std::string shown = c.args.empty() ? "" : c.args.back();
    EXPECT_EQ(ParseCommandLine(testShell, static_cast<int>(argv.size()), argv.data()), c.request)
        << shown;
    EXPECT_EQ(testShell.fixedRows, c.fixedRows) << shown;
  }
}

// Arguments are judged from left to right and the first decisive one ends the parse. So --version
// before -x still asks for the version, while -x before --help is already a bad switch. The long
// names must match exactly, which is why --helpful fails.
TEST(CommandLine, HelpAndVersionComeFirst) {
  struct Case {
    std::vector<const char*> args;
    CommandLineRequest request;
  };
  const Case cases[] = {
      {{"--help"}, CommandLineRequest::kHelp},
      {{"-m", "x.cfg", "--version"}, CommandLineRequest::kVersion},
      {{"--version", "-x"}, CommandLineRequest::kVersion},
      {{"-x", "--help"}, CommandLineRequest::kBadSwitch},
      {{"--helpful"}, CommandLineRequest::kBadSwitch},
      {{"-help"}, CommandLineRequest::kBadSwitch},  // -h: no such switch letter
      {{"-m"}, CommandLineRequest::kRun},
  };
  for (const Case& c : cases) {
    testShell = ShellState{};
    gConfig = ConfigState{};
    std::vector<char*> argv = {const_cast<char*>("kstrl")};
    for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
    // back() needs at least one argument, so a case with an empty list, as the tables above have,
    // cannot be added here.
    EXPECT_EQ(ParseCommandLine(testShell, static_cast<int>(argv.size()), argv.data()), c.request)
        << c.args.back();
  }
}

// Pins the whole text, tabs and line breaks included. It has no newline at the end, so the code
// that prints it must add one if it wants one.
TEST(CommandLine, UsageText) {
  EXPECT_STREQ(kUsageText,
               "Usage : KSTRL <filename.cfg> [-switches]\n\n\t-c = CGA snow elimination\n\t-b = "
               "BIOS screen writing\n\t-m = force monochrome text attributes\n\t-o = force "
               "loading of KSCOLOR file for monochrome systems");
}

// Code 2 is tried in a child process, as it ends the program. Code 0 is called in the test process
// itself: if it exited, the test program would stop there and never reach SUCCEED.
TEST(FatalExitDeathTest, CodesTwoAndZero) {
  EXPECT_EXIT(FatalExit(testShell, 2), testing::ExitedWithCode(2), "");
  FatalExit(testShell, 0);
  SUCCEED() << "code 0 returns";
}

// What the program showed while it waited for keys, as a list of events,
// printed to standard error when it exits.
std::string events;
// What the previous wait showed. Note compares against these flags to tell a change from a box
// that is merely still open.
bool quitShown, aboutShown, corruptShown, setupShown, noFilesShown, titleSeen;

// Logs changes only, as name+ on appearing and name- on going, so a box that stays up over several
// waits gives one event. Each event ends in a space, which the expected patterns have to include.
void Note(bool now, bool& shown, const char* name) {
  if (now == shown) return;
  shown = now;
  events += std::string(name) + (now ? "+ " : "- ");
}

// Runs at each wait for a key, so a box that opens and closes between two waits leaves no event.
// If two boxes change between the same two waits, their events come in the order of the calls
// below, not in the order they happened.
void WatchScreen(WatchingBackend&) {
  std::string screen = KitScreenText();
  Note(screen.find("Quit The Kestrel, are you sure?") != std::string::npos, quitShown, "quit");
  Note(screen.find("The Kestrel Offline Mail Reader") != std::string::npos, aboutShown, "about");
  Note(screen.find("Reply Packet is corrupted") != std::string::npos, corruptShown, "corrupt");
  Note(screen.find("User Strings     Directories") != std::string::npos, setupShown, "setup");
  Note(screen.find("There are no files to purge.") != std::string::npos, noFilesShown, "nofiles");
  // The layout is examined once, at the first wait that shows the menu, before later keys can move
  // the bar or cover the items. Each part that is right adds its own word, so a failed pattern
  // shows which part was wrong.
  if (!titleSeen && screen.find(" MAIN MENU ") != std::string::npos) {
    titleSeen = true;
    Cell corner = ui_cell(2, 3);
    if (corner.ch == 0xDA && corner.attr == 0x1E) events += "title@2,3 ";
    std::string row3;
    for (int c = 4; c < 28; ++c) row3 += static_cast<char>(ui_cell(3, c).ch);
    if (row3.find("K E S T R E L") != std::string::npos) events += "name ";
    if (KitRow(2).find(" MAIN MENU ") != std::string::npos) events += "menu ";
    // Five items from row 3, column 42, their hot-key letters in 0x1F and
    // the bar (0x71) on the first.
    const char* items[] = {"Open Mail Packet", "Closed Packet Menu", "Purge Mail Packets",
                           "Setup Parameters", "Quit The Kestrel Reader"};
    // Starts with the bar on the first item and then only ever turns false: one wrong item loses
    // the single word "items" for all five.
    bool laidOut = ui_cell(3, 42).attr == 0x71;
    for (int i = 0; i < 5; ++i) {
      std::string text;
      for (size_t c = 0; c < std::strlen(items[i]); ++c)
        text += static_cast<char>(ui_cell(3 + i, 42 + c).ch);
      laidOut = laidOut && text == items[i];
      // The first item is left out because the bar covers its hot-key colour. For the others
      // column 42 holds the hot-key letter and column 43 an ordinary one; the last item is on row
      // 3 + 4 = 7.
      if (i > 0)
        laidOut = laidOut && ui_cell(3 + i, 42).attr == 0x1F && ui_cell(3 + i, 43).attr == 0x1B;
    }
    if (laidOut) events += "items ";
  }
}

// The exit hook, run in the child just before it ends. It checks that the screen equals the one
// saved at the start and that the current directory is the starting one again.
void PrintEvents(int code) {
  bool restored = true;
  for (int r = 0; r < ui_screen_rows(); ++r) {
    for (int c = 0; c < ui_screen_cols(); ++c) {
      // The saved cells are one flat array, row after row, so this index holds only while the
      // screen has the width it had when it was saved.
      if (!(ui_cell(r, c) == testShell.savedScreen.cells[r * ui_screen_cols() + c]))
        restored = false;
    }
  }
  if (restored) events += "restored ";
  if (platform::CurrentDirectory() == gConfig.startDirectory) events += "home ";
  std::fprintf(stderr, "code %d: %s\n", code, events.c_str());
}

class MainMenuTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    std::filesystem::create_directories(Dir() + "cfg");
    ReaderConfig cfg;
    // set can refuse a value, and these paths vary with the test directory, so a refusal stops the
    // set-up and prints that directory.
    ASSERT_TRUE(cfg.workDir.set(Dir() + "cfg/WORK/")) << Dir();
    ASSERT_TRUE(cfg.downloadDir.set(Dir() + "cfg/DOWN/")) << Dir();
    cfg.options = 0;
    cfg.mouseSupport = 1;
    uint8_t bytes[kConfigSize];
    EncodeReaderConfig(cfg, bytes);
    // The length is given because the encoded record can hold zero bytes, which would otherwise
    // end the string early.
    WriteFile(Dir() + "cfg/KSTRL200.CFG", std::string(reinterpret_cast<char*>(bytes), kConfigSize));
    gConfig.configPath = Dir() + "cfg/KSTRL200.CFG";
    events.clear();
    quitShown = aboutShown = corruptShown = setupShown = noFilesShown = titleSeen = false;
    backend_.onWait = WatchScreen;
    testShell.exitHook = PrintEvents;
  }
};

// The program exits with the question still on screen, so each list ends in quit+ with no quit-
// after it. In "Space Esc Esc Esc Y", Space ends the title, the first Esc asks, the second takes
// the question away, the third asks again and Y leaves. The plus signs are escaped because the
// text is a regular expression.
TEST_F(MainMenuTest, QuitAndItsQuestion) {
  struct Case {
    const char* script;  // the first key ends the title's wait
    const char* events;
  };
  const Case cases[] = {
      {"Space Esc Enter", "quit\\+ "},
      {"Space Esc y", "quit\\+ "},
      {"Space Esc Esc Esc Y", "quit\\+ quit- quit\\+ "},
      {"Space Esc n q y", "quit\\+ quit- quit\\+ "},
      {"Space Esc N Q Enter", "quit\\+ quit- quit\\+ "},
      {"Space Esc RightClick Esc x Space y", "quit\\+ quit- quit\\+ "},
      {"Space RightClick Enter", "quit\\+ "},
      {"Space Alt-I Esc Esc y", "about\\+ about- quit\\+ "},
      {"Space Alt-I Alt-I Esc Esc y", "about\\+ about- quit\\+ "},
      {"Space Alt-I Q Esc y", "about\\+ about- quit\\+ "},
      {"Space Alt-C Esc y", "quit\\+ "},
      // Keys typed while the terminal is too small to show the screen.
      {"Space Shrink Esc Enter Enlarge Esc y", "quit\\+ "},
      {"Space Esc Shrink Enter y Enlarge n Esc y", "quit\\+ quit- quit\\+ "},
      // Inside setup Esc leaves it, and Alt-C does nothing more.
      {"Space s Esc Esc y", "setup\\+ setup- quit\\+ "},
      {"Space s Alt-C Esc Esc y", "setup\\+ setup- quit\\+ "},
      // Alt-C opens setup while a packet is being chosen.
      {"Space o Alt-C Esc Enter Esc y", "setup\\+ setup- quit\\+ "},
      {"Space p Enter Esc y", "nofiles\\+ nofiles- quit\\+ "},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(backend_.PushKeys(c.script)) << c.script;
    // The child uses up its own copy of the key queue, and the parent's copy still holds the whole
    // script. It is emptied after the check, or the next case would begin with these keys.
    EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(0),
                std::string("code 0: title@2,3 name menu items ") + c.events + "restored home \n")
        << c.script;
    while (backend_.PendingKeys()) backend_.ReadKey(0, nullptr, nullptr);
  }
}

TEST_F(MainMenuTest, QuittingRemovesEmptyWorkDirectories) {
  backend_.PushKeys("Space Esc y");
  EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(0), "");
  EXPECT_FALSE(std::filesystem::exists(Dir() + "cfg/WORK"));
}

// A file of one byte is enough to keep the whole chain of directories above it; only empty ones
// may go.
TEST_F(MainMenuTest, AWorkDirectoryWithFilesStays) {
  std::filesystem::create_directories(Dir() + "cfg/WORK/REPLY");
  WriteFile(Dir() + "cfg/WORK/REPLY/BOARD.UPI", "x");
  backend_.PushKeys("Space Esc y");
  EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(0), "");
  EXPECT_TRUE(std::filesystem::exists(Dir() + "cfg/WORK/REPLY/BOARD.UPI"));
}

// The file is one byte short of a full record. The pattern allows no menu events before the end,
// but the screen must still be restored.
TEST_F(MainMenuTest, ACorruptedFileEndsWithCodeOne) {
  WriteFile(gConfig.configPath, std::string(kConfigSize - 1, '\0'));
  backend_.PushKeys("Space");
  EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(1), "code 1: restored \n");
}

// Opening a packet from the MAIN MENU, in a home of this machine's defaults.
class OpenPacketItemTest : public MainMenuTest {
 protected:
  void SetUp() override {
    MainMenuTest::SetUp();
    // The defaults are built and saved with cfg as the current directory. The test then goes back
    // to its own directory, so the reader starts from there and not from cfg.
    platform::ChangeDirectory(Dir() + "cfg");
    BuildDefaultConfiguration();
    ASSERT_TRUE(SaveConfiguration());
    platform::ChangeDirectory(dir_.string());
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription("board TEST\narea 1 ONE \"One\"\n", &d, &error)) << error;
    ASSERT_TRUE(BuildPacket(d, Dir() + "cfg/DOWN/" + DefaultPacketName("TEST"), &error)) << error;
  }
};

// The box comes after the MAIN MENU is back, and Esc there closes the box,
// as in every other box, instead of asking whether to quit.
TEST_F(OpenPacketItemTest, EscAtTheCorruptedReplyPacketBoxOnlyClosesIt) {
  std::string error;
  WriteFile(Dir() + "OTHER.TXT", "not a reply index");
  // The archive is a properly packed zip, so it is the content that makes the reply packet
  // corrupted, not the container.
  ASSERT_TRUE(PackPacketFiles("zip", {Dir() + "OTHER.TXT"}, Dir() + "cfg/UPLOAD/TEST.NEW", &error))
      << error;
  backend_.pollsGetNothing = true;
  // The last three keys prove the point: the first Esc must give corrupt- with no quit+ before it,
  // the second brings up the question and y answers it.
  ASSERT_TRUE(backend_.PushKeys("Space o y Esc Esc y"));
  EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(0),
              "code 0: title@2,3 name menu items corrupt\\+ corrupt- quit\\+ restored home \n");
}

// The CLOSED PACKET MENU from the MAIN MENU: whichever way it is left, the
// MAIN MENU is framed again and Esc asks whether to quit.
std::string closedEvents;
bool closedShown;

// The menu is logged only when it changes, but the quit question adds a word at every wait that
// shows it. Patterns with a single "framed" therefore also require a single wait in that box. The
// word is "framed" when the main menu has the look of SetMenuFrameActive(true) and no packet bar
// is left on screen; otherwise it is "idle".
void WatchClosedMenu(WatchingBackend&) {
  std::string screen = KitScreenText();
  bool shown = screen.find(" CLOSED PACKET MENU ") != std::string::npos;
  if (shown != closedShown) closedEvents += shown ? "menu+ " : "menu- ";
  closedShown = shown;
  if (screen.find("Quit The Kestrel, are you sure?") != std::string::npos) {
    Cell corner = ui_cell(2, 40);
    bool framed = corner.ch == 0xC9 && corner.attr == 0x1B && ui_cell(9, 45).attr == 0x08;
    bool bar = screen.find("Current Packet:") != std::string::npos;
    closedEvents += framed && !bar ? "framed " : "idle ";
  }
}

void PrintClosedEvents(int code) {
  std::fprintf(stderr, "code %d: %s\n", code, closedEvents.c_str());
}

class ClosedPacketMenuTest : public MainMenuTest {
 protected:
  // Replaces the hooks the base class installed, so these runs report through closedEvents and not
  // through events.
  void SetUp() override {
    MainMenuTest::SetUp();
    closedEvents.clear();
    closedShown = false;
    backend_.onWait = WatchClosedMenu;
    backend_.pollsGetNothing = true;
    testShell.exitHook = PrintClosedEvents;
    std::filesystem::create_directories(Dir() + "cfg/UP");
    ReaderConfig cfg;
    uint8_t bytes[kConfigSize];
    // The configuration is read back, changed and written again, so the fields set by the base
    // class, such as the work directory, are kept.
    std::string old = ReadFile(gConfig.configPath);
    DecodeReaderConfig(reinterpret_cast<const uint8_t*>(old.data()), &cfg);
    cfg.uploadDir.set(Dir() + "cfg/UP/");
    cfg.packCommand[kArchiveZip].set("zip -j -q @F @I");
    EncodeReaderConfig(cfg, bytes);
    WriteFile(gConfig.configPath, std::string(reinterpret_cast<char*>(bytes), kConfigSize));
  }
  // A board's local INF beside the configuration.
  void WriteLocalInf(const std::string& board, const std::string& description) {
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
    WriteFile(Dir() + "cfg/" + board + ".INF", InfFileBytes(d));
  }
};

// With one board the list is skipped: Esc at once closes the menu, while two boards need Enter
// first. Runs that give up before the menu opens, such as three wrong passwords, log just
// "framed". The typed SECRET is accepted for the lower-case word in the description.
TEST_F(ClosedPacketMenuTest, EveryWayOutEndsAtTheFramedMainMenu) {
  const struct {
    const char* name;
    std::vector<const char*> boards;
    const char* password;
    bool leftover;
    const char* keys;  // after the title's key and C
    const char* events;
  } cases[] = {
      {"no local INF", {}, "", false, "Enter", "framed "},
      {"Esc at the board list", {"ONE", "TWO"}, "", false, "Esc", "framed "},
      {"Esc at the leftover reply packet", {"ONE"}, "", true, "Esc", "framed "},
      {"Esc at the password", {"ONE"}, "type=2", false, "Esc", "framed "},
      {"three wrong passwords",
       {"ONE"},
       "type=3",
       false,
       "Text:a Enter Text:b Enter Text:c Enter",
       "framed "},
      {"Esc in the menu", {"ONE"}, "", false, "Esc", "menu\\+ menu- framed "},
      {"Quit to Main Menu", {"ONE", "TWO"}, "", false, "Enter q", "menu\\+ menu- framed "},
      {"the right password",
       {"ONE"},
       "type=2",
       false,
       "Text:SECRET Enter Q",
       "menu\\+ menu- framed "},
  };
  for (const auto& c : cases) {
    // All cases share one directory, as SetUp runs once per test. A board left by the case before
    // would still be offered, and "no local INF" could not be tested.
    for (const auto& e : std::filesystem::directory_iterator(Dir() + "cfg"))
      if (e.path().extension() == ".INF") std::filesystem::remove(e.path());
    std::filesystem::remove_all(Dir() + "cfg/UP");
    std::filesystem::create_directories(Dir() + "cfg/UP");
    // An empty password field is replaced by type=1, with which the menu opens without asking.
    for (const char* board : c.boards)
      WriteLocalInf(board,
                    std::string("password secret ") + (*c.password ? c.password : "type=1") + "\n");
    // The space after \x04 matters: a hex escape takes in every hex digit that follows, so a
    // letter a directly behind it would change the byte.
    if (c.leftover) WriteFile(Dir() + "cfg/UP/ONE.NEW", "PK\x03\x04 a reply packet");
    // The closing Esc and y are part of the check: the quit question they bring up is the moment
    // when the watcher judges the menu's frame.
    std::string keys = std::string("Space c ") + c.keys + " Esc y";
    ASSERT_TRUE(backend_.PushKeys(keys)) << keys;
    EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(0),
                std::string("code 0: ") + c.events + "\n")
        << c.name;
    // The draining loop reads with a zero timeout, which counts as a poll. With pollsGetNothing
    // still set it would get nothing and never empty the queue, so the flag is lifted for the loop
    // and set again for the next case.
    backend_.pollsGetNothing = false;
    while (backend_.PendingKeys()) backend_.ReadKey(0, nullptr, nullptr);
    backend_.pollsGetNothing = true;
    if (c.leftover) {
      EXPECT_TRUE(std::filesystem::exists(Dir() + "cfg/UP/ONE.NEW")) << c.name;
    }
  }
}

// Follows a request from the menu to the disk. The pattern has .* because the menu may go and come
// back around the request screen; only its first showing and its last closing are fixed.
TEST_F(ClosedPacketMenuTest, ARequestMadeThereLeavesInTheReplyPacket) {
  WriteLocalInf("ONE", "requests 2\n");
  ASSERT_TRUE(backend_.PushKeys("Space c f Text:WANTED.ZIP F10 q Esc y"));
  EXPECT_EXIT(RunReader(testShell, &backend_), testing::ExitedWithCode(0),
              "code 0: menu\\+ .*menu- framed ");
  std::string packet = ReadFile(Dir() + "cfg/UP/ONE.NEW");
  EXPECT_EQ(packet.substr(0, 2), "PK");
  // A zip keeps its entry names uncompressed, so a plain search of the archive's bytes finds them.
  EXPECT_NE(packet.find("ONE.REQ"), std::string::npos);
  EXPECT_NE(packet.find("ONE.UPI"), std::string::npos);
  // Once packed, the board's own working directory must be gone, or the same replies would exist
  // twice.
  EXPECT_FALSE(std::filesystem::exists(Dir() + "cfg/WORK/REPLY/ONE"));
}

class QuitBoxTest : public KitTest {
 protected:
  // Static because Look is a static function without access to the fixture object.
  static inline std::string seen;
  static void Look(WatchingBackend& b) {
    // Cleared at every wait, so after ConfirmQuit the string describes the last wait alone.
    seen.clear();
    auto at = [](int row, int col, uint8_t ch) {
      Cell cell = ui_cell(row, col);
      return cell.ch == ch && cell.attr == 0x4F;
    };
    // The box spans rows 10 to 14 and columns 20 to 58, and column 19 must not hold a corner as
    // well.
    if (at(10, 20, 0xDA) && at(10, 58, 0xBF) && at(14, 20, 0xC0) && at(14, 58, 0xD9) &&
        ui_cell(10, 19).ch != 0xDA)
      seen += "box ";
    std::string question;
    // Columns 21 to 53 are 33 cells: the 31 characters of the question and a space on each side.
    // The answer letter follows at column 54, where the cursor must stand.
    for (int c = 21; c < 54; ++c) question += static_cast<char>(ui_cell(12, c).ch);
    if (question == " Quit The Kestrel, are you sure? ") seen += "question ";
    if (ui_cell(12, 54).ch == 'Y' && ui_cell(12, 54).attr == 0x6E && b.CursorRow() == 12 &&
        b.CursorCol() == 54 && b.CursorShape() != kCursorHidden)
      seen += "default ";
    // The shadow lies one row below the box, on row 15, and one column to its right, on column 59.
    if (ui_cell(15, 22).attr == 0x08 && ui_cell(11, 59).attr == 0x08) seen += "shadow ";
  }
};

// Both opening styles must end in the same box. ConfirmQuit runs in the test process here, so the
// answer has to be n, which makes it return; after that no window may be left and the main hot
// keys must be in force.
TEST_F(QuitBoxTest, BoxQuestionAndDefault) {
  for (int explode : {0, static_cast<int>(kBorderExplode)}) {
    gConfig.explodeStyle = static_cast<uint8_t>(explode);
    RegisterHotKeys(testShell);
    backend_.onWait = Look;
    backend_.PushKeys("n");
    ConfirmQuit(testShell);
    EXPECT_EQ(seen, "box question default shadow ") << backend_.ScreenText();
    EXPECT_EQ(ui_window_count(), 0);
    EXPECT_EQ(ui_active_hotkey_list(), &testShell.mainHotKeys);
  }
}

class MenuFrameTest : public KitTest {};

TEST_F(MenuFrameTest, IdleAndActiveLooks) {
  ui_open_window(2, 40, 8, 72, 1, 0x1B, 0x1B);
  // Positions are relative to the inside of the window: row 0, column 1 behind a border at row 2,
  // column 40 is screen row 3, column 42, the cell checked below.
  ui_print_at(0, 1, 0x1B, "Open Mail Packet");
  SetMenuFrameActive(false);
  EXPECT_EQ(ui_cell(2, 40).ch, 0xDA);
  EXPECT_EQ(ui_cell(2, 40).attr, 0x07);
  EXPECT_EQ(ui_cell(3, 42).attr, 0x0F);
  // Row 9 is just under the window's last row, 8. The idle look leaves it blank, and the active
  // look puts the shadow there.
  EXPECT_EQ(ui_cell(9, 45).ch, ' ');
  SetMenuFrameActive(true);
  EXPECT_EQ(ui_cell(2, 40).ch, 0xC9);
  EXPECT_EQ(ui_cell(2, 40).attr, 0x1B);
  EXPECT_EQ(ui_cell(3, 42).attr, 0x1B);
  EXPECT_EQ(ui_cell(9, 45).attr, 0x08);
}

class HotKeyTest : public KitTest {};

// Both lists share the keys of the first loop. The cancel keys belong to the main list alone,
// since Esc on a packet screen must not ask about quitting, and Alt-C belongs to the packet list
// alone.
TEST_F(HotKeyTest, Lists) {
  RegisterHotKeys(testShell);
  auto has = [](const UiHotKeyList& list, int k) {
    for (const auto& entry : list.keys) {
      if (entry.first == k) return true;
    }
    return false;
  };
  EXPECT_EQ(ui_active_hotkey_list(), &testShell.mainHotKeys);
  for (int k : {key::AltD, key::AltI, key::AltF1, 0x6C00, key::AltF10}) {
    EXPECT_TRUE(has(testShell.mainHotKeys, k)) << k;
    EXPECT_TRUE(has(testShell.packetHotKeys, k)) << k;
  }
  for (int k : {key::Esc, key::MouseCancel, key::MouseCancel2, key::MouseCancel3}) {
    EXPECT_TRUE(has(testShell.mainHotKeys, k)) << k;
    EXPECT_FALSE(has(testShell.packetHotKeys, k)) << k;
  }
  EXPECT_FALSE(has(testShell.mainHotKeys, key::AltC));
  EXPECT_TRUE(has(testShell.packetHotKeys, key::AltC));
  UsePacketHotKeys(testShell);
  EXPECT_EQ(ui_active_hotkey_list(), &testShell.packetHotKeys);
  // Switching to the packet keys also hides the cursor, so a caller that wants one must show it
  // after the switch, not before.
  EXPECT_EQ(ui_cursor_shape(), kCursorHidden);
  UseMainHotKeys(testShell);
  EXPECT_EQ(ui_active_hotkey_list(), &testShell.mainHotKeys);
}

// The Alt-F scripts get the reply saved last of the packet in use, and no
// file once the packet is left.
TEST_F(HotKeyTest, ScriptsGetTheLastReplyOfThePacketInUse) {
  gConfig.configPath = Dir() + "KSTRL200.CFG";
  // The script appends its first argument and its argument count, so both runs stay in one file in
  // order. The count tells a missing argument from an empty one: the second line must be "[] 0",
  // not "[] 1".
  WriteFile(Dir() + "ALTF3.sh", "echo \"[$1] $#\" >> \"" + Dir() + "altf3.txt\"\n");
  RegisterHotKeys(testShell);
  PacketSession packet;
  packet.lastReplyFile = Dir() + "WORK/REPLY/B/12.001";
  // The session counts as in use only while the callback runs, so the same key pressed after it
  // must start the script without a file.
  InPacketUse(testShell, &packet, [this] {
    backend_.PushKeys("Alt-F3");
    ui_get_key_timeout(1);
  });
  backend_.PushKeys("Alt-F3");
  ui_get_key_timeout(1);
  EXPECT_EQ(ReadFile(Dir() + "altf3.txt"), "[" + Dir() + "WORK/REPLY/B/12.001] 1\n[] 0\n");
}

TEST_F(HotKeyTest, AboutWindowFromAPacketScreenKeepsThePacketKeys) {
  RegisterHotKeys(testShell);
  UsePacketHotKeys(testShell);
  // Set after UsePacketHotKeys, which hides the cursor. A visible shape shows that closing the
  // window brings back the cursor it found and does not just hide it.
  ui_cursor(kCursorBlock);
  backend_.PushKeys("Alt-I Esc");
  ui_get_key_timeout(1);
  EXPECT_EQ(ui_active_hotkey_list(), &testShell.packetHotKeys);
  EXPECT_EQ(ui_cursor_shape(), kCursorBlock);
  EXPECT_FALSE(testShell.aboutShowing);
  EXPECT_EQ(ui_window_count(), 0);
}

}  // namespace
