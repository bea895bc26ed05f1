/*
 * Plays key strings through the offline configuration editor and checks the screens, the working
 * copy and the PDQ. Edits made from the menu bar collect in testOffline, which can still be read
 * after the run, and the upload question on leaving decides whether the header is written. The
 * area list takes another path: it asks its own question, writes header and tags at once and does
 * not count as a change on leaving. The backend keeps a screen for each wait for a key, so a
 * screen's index follows from the keys pressed before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "offline/offline_config_editor.h"
#include "offline_fixture.h"
#include "packet/packet_formats.h"

namespace {

class OfflineEditorTest : public OfflineTest {
 protected:
  void Edit(const std::string& keys) {
    // RunWithKeys passes only the packet, so the lambda adds the configuration the editor works
    // on.
    RunWithKeys([](const PacketSession& packet) { OfflineConfigEditor(testOffline, packet); },
                keys);
  }
  // Searches all screens kept so far, which is why the loops that use it clear them before each
  // case.
  bool Asked() const { return backend_.Showed("You have made changes to your account."); }
};

TEST_F(OfflineEditorTest, EachItemShowsItsWindowWhileHighlighted) {
  UseInf(kDoorInf);
  Edit("Right Right Right Right Right Right q");
  const struct {
    // The corner of the frame ties the match to the window's title, so the same word elsewhere on
    // the screen does not count.
    const char* window;
    std::vector<const char*> shows;
  } items[] = {
      {"Password Information", {"******", "Active in DOOR Only."}},
      {"┌Keywords", {"│ KESTREL", "│ OFFLINE"}},
      {"┌Filters", {"│ SPAM"}},
      {"┌Bundling Command Macros", {"│ MACRO ONE"}},
      {"┌BBS Configuration",
       {"Door Hotkeys         Yes", "Door Xpert Mode      No ", "Door Graphics        No ",
        "D/L Msgs From You    Yes"}},
  };
  for (const auto& item : items) {
    std::string screen = backend_.ScreenWith(item.window);
    ASSERT_FALSE(screen.empty()) << item.window << "\n" << backend_.All();
    for (const char* text : item.shows)
      EXPECT_NE(screen.find(text), std::string::npos) << item.window << ": " << text << "\n"
                                                      << screen;
  }
  std::string first = backend_.screens.front();
  for (const char* text : {"Off-Line Configuration Menu", "BBS Information", "User Name: Demo User",
                           "Real Name: Kes", "Netmail Credit: 120", "Netmail Debits: 7"})
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
  // The window of an item goes when the bar leaves it.
  std::string areas = backend_.screens[5];
  EXPECT_EQ(areas.find("BBS Configuration"), std::string::npos) << areas;
  EXPECT_FALSE(backend_.Showed("Secret")) << "the password is never shown";
  EXPECT_FALSE(Asked());
}

TEST_F(OfflineEditorTest, EmptyListsSayNoneDefined) {
  UseInf("user \"Demo User\"\n");
  Edit("Right Right Right Esc");
  for (const char* window : {"┌Keywords", "┌Filters", "┌Bundling Command Macros"}) {
    std::string screen = backend_.ScreenWith(window);
    EXPECT_NE(screen.find("-=> None Defined <=-"), std::string::npos) << window << screen;
  }
  EXPECT_TRUE(backend_.Showed("No active password")) << backend_.All();
}

TEST_F(OfflineEditorTest, AnEditedKeywordIsUploaded) {
  UseInf(kDoorInf);
  // k opens the keywords, Down goes to the second, F10 keeps the form, q leaves the bar and y
  // uploads. One keyword changes; the checks below make sure that the other settings pass through
  // untouched.
  Edit("k Down Text:CHANGED F10 q y");
  EXPECT_TRUE(backend_.Showed("Press F10 to Save, or ESC to abort edit.")) << backend_.All();
  ASSERT_TRUE(Exists(Pdq()));
  // The save on leaving the bar is header only; no area list was there to keep.
  EXPECT_EQ(ReadFile(Pdq()).size(), kPdqHeaderSize);
  DecodedPdq pdq = ReadPdq();
  EXPECT_EQ(pdq.keywords[0], "KESTREL");
  EXPECT_EQ(pdq.keywords[1], "CHANGED");
  EXPECT_EQ(pdq.filters[0], "SPAM");
  EXPECT_EQ(pdq.macros[0], "MACRO ONE");
  EXPECT_EQ(pdq.storedPassword, InfText(162, 21));
  EXPECT_EQ(pdq.passwordType, 1);
  EXPECT_EQ(pdq.doorFlags, 0x0125);
}

TEST_F(OfflineEditorTest, AFailedSaveGoesBackToTheBarWithTheEdits) {
  // A file has the name of the board's reply folder until the user removes
  // it while the error box waits; then the bar is back, Quit highlighted.
  const struct {
    const char* again;
    bool written;
  } cases[] = {{"Enter y", true}, {"Esc n", false}};
  for (const auto& c : cases) {
    UseInf(kDoorInf);
    // The first case ends with a real directory named TEST, which must go before the blocking file
    // can take its name.
    std::filesystem::remove_all(dir_ + "WORK/REPLY");
    std::filesystem::create_directories(dir_ + "WORK/REPLY");
    WriteFile(dir_ + "WORK/REPLY/TEST", "in the way");
    backend_.screens.clear();
    // The backend runs the action when this text is shown. The obstacle is therefore gone before
    // Enter closes the box, and a second save can succeed.
    backend_.whenShown = "Cannot Save Off-Line Configuration.  Error opening File.";
    backend_.action = [this] { std::filesystem::remove(dir_ + "WORK/REPLY/TEST"); };
    // The Enter closes the error box. Then "Enter y" takes Quit, still highlighted, and saves,
    // while "Esc n" leaves and declines; the edited keyword stays in the working copy both times.
    Edit(std::string("k Down Text:CHANGED F10 q y Enter ") + c.again);
    std::string bar = backend_.ScreenAfter(backend_.whenShown);
    EXPECT_NE(bar.find("Off-Line Configuration Menu"), std::string::npos) << backend_.All();
    EXPECT_EQ(testOffline.working.keywords[1].str(), "CHANGED") << c.again;
    ASSERT_EQ(Exists(Pdq()), c.written) << c.again;
    if (c.written) {
      EXPECT_EQ(ReadPdq().keywords[1], "CHANGED");
    }
  }
}

TEST_F(OfflineEditorTest, EscInAFormKeepsTheTextsButCountsAsAChange) {
  const struct {
    // The closing n declines the upload, so the working copy shows what the form did, and a PDQ
    // could only come from an unwanted save.
    const char* keys;
  } cases[] = {{"k Text:XX Esc q n"}, {"f Text:XX Esc q n"}, {"m Text:XX Esc q n"}};
  for (const auto& c : cases) {
    UseInf(kDoorInf);
    backend_.screens.clear();
    Edit(c.keys);
    EXPECT_TRUE(Asked()) << c.keys;
    EXPECT_EQ(testOffline.working.keywords[0].str(), "KESTREL") << c.keys;
    EXPECT_EQ(testOffline.working.filters[0].str(), "SPAM") << c.keys;
    EXPECT_EQ(testOffline.working.macros[0].str(), "MACRO ONE") << c.keys;
    EXPECT_FALSE(Exists(Pdq())) << c.keys;
  }
}

TEST_F(OfflineEditorTest, ADoorMacroLongerThanItsFieldKeepsItsEnd) {
  // 75 and 3 make 78 characters, so the slot keeps all but the final D.
  std::string longMacro(75, 'x');
  longMacro += "END";  // 78 characters: cut to the slot's 77
  UseInf("macro \"" + longMacro + "\"\nmacro \"SECOND\"\n");
  // F10 saves the form with its first line untouched. The field shows less than the slot holds, so
  // writing the field back would cut the macro; only a line that was edited may replace its text.
  Edit("m Down Text:OTHER F10 Esc");
  EXPECT_EQ(testOffline.working.macros[0].str(), longMacro.substr(0, 77));
  EXPECT_EQ(testOffline.working.macros[1].str(), "OTHER");
  // Typed over, it is what the field shows.
  UseInf("macro \"" + longMacro + "\"\n");
  Edit("m Text:SHORT F10 Esc");
  EXPECT_EQ(testOffline.working.macros[0].str(), "SHORT");
}

TEST_F(OfflineEditorTest, ThePasswordIsTypedOutOfSightAndItsTypeChosen) {
  // The INF's type is 1, so Down gives 2, Up gives 0 and Esc leaves it. The two steps are
  // independent: Esc at the type keeps the new password, and Esc at the password keeps the old one
  // but still goes on to the type.
  const struct {
    const char* keys;
    const char* password;
    int type;
  } cases[] = {
      {"p Text:hidden Enter Down Enter q n", "hidden", 2},
      {"p Text:hidden Enter Up Enter q n", "hidden", 0},
      {"p Text:hidden Enter Esc q n", "hidden", 1},
      {"p Text:hidden Esc Down Enter q n", "Secret", 2},
  };
  for (const auto& c : cases) {
    UseInf(kDoorInf);
    backend_.screens.clear();
    Edit(c.keys);
    EXPECT_EQ(testOffline.working.password.str(), c.password) << c.keys;
    EXPECT_EQ(testOffline.working.passwordType, c.type) << c.keys;
    EXPECT_TRUE(Asked()) << c.keys;
    EXPECT_TRUE(backend_.Showed("Use ARROWS to toggle types")) << c.keys;
    EXPECT_FALSE(backend_.Showed("hidden")) << c.keys;
    EXPECT_FALSE(backend_.Showed("Secret")) << c.keys;
  }
}

// A character whose stored byte would pass 0xFF is refused with the reason,
// the cursor on it; the password is never cut short.
TEST_F(OfflineEditorTest, APasswordCharacterThatCannotBeStoredIsRefused) {
  // 0xF0 is accepted and 0xF1 in the same place refused, which pins the limit. After the refusal
  // Space closes the message and Del removes the character under the cursor, leaving "abcd"; Esc
  // gives up and keeps "Secret". The expected text with 0xF0 is split in two because c and d are
  // hex digits and would join the escape.
  const struct {
    const char* keys;
    const char* password;
    bool refused;
  } cases[] = {
      {"p Text:ab 0x00F1 Text:cd Enter Space Del Enter Enter q n", "abcd", true},
      {"p Text:ab 0x00F0 Text:cd Enter Enter q n",
       "ab\xF0"
       "cd",
       false},
      {"p Text:ab 0x00FF Enter Space Esc Enter q n", "Secret", true},
  };
  for (const auto& c : cases) {
    UseInf(kDoorInf);
    backend_.screens.clear();
    Edit(c.keys);
    EXPECT_EQ(testOffline.working.password.str(), c.password) << c.keys;
    EXPECT_EQ(backend_.Showed("cannot be stored."), c.refused) << c.keys;
    // Whatever was accepted must survive scrambling and back, or the stored password would differ
    // from the typed one.
    EXPECT_EQ(UnscramblePassword(ScramblePassword(testOffline.working.password.str())),
              testOffline.working.password.str());
  }
}

TEST_F(OfflineEditorTest, TheDoorOptionQuestions) {
  // The four questions own the bits in 0x001B. From 0x0125, four plain Enters keep 0x0125 & 0x001B
  // = 0x0001, the hotkeys. The last question works the other way round: No to messages from the
  // user sets pdqNoOwnMail, so y, n, Y, N sets three bits.
  const struct {
    uint16_t old;
    const char* keys;
    uint16_t flags;
    // Esc at the first question is no change. Once a question has been answered, Esc still
    // restores the old word, but the upload question comes.
    bool changed;
  } cases[] = {
      // All four answered: only their bits stay, the area list bit and the
      // door's other bits go.
      {0x0125, "b Enter Enter Enter Enter q n", pdqHotkeys, true},
      {0x0000, "b Down Enter Down Enter Down Enter Down Enter q n", 0x001B, true},
      {0x001B, "b Enter Enter Enter Enter q n", 0x001B, true},
      {0x001B, "b Down Enter Down Enter Down Enter Down Enter q n", 0x0000, true},
      {0x0000, "b y Enter n Enter Y Enter N Enter q n", pdqHotkeys | pdqGraphics | pdqNoOwnMail,
       true},
      // Esc at any question puts the old word back.
      {0x0125, "b Down Enter Down Enter Esc q n", 0x0125, true},
      {0x0125, "b Down Enter Down Enter Down Enter Esc q n", 0x0125, true},
      {0x0125, "b Esc q", 0x0125, false},
  };
  for (const auto& c : cases) {
    // The INF gets the flags in decimal: 0x0125 is written as 293.
    UseInf("doorflags " + std::to_string(c.old) + "\n");
    backend_.screens.clear();
    Edit(c.keys);
    EXPECT_EQ(testOffline.working.doorFlags, c.flags) << c.keys;
    EXPECT_EQ(Asked(), c.changed) << c.keys;
  }
}

// Gives the editor 31 areas, two full pages of fifteen and a last page with a single area, so
// paging meets both full and short pages.
class AreaEditorTest : public OfflineEditorTest {
 protected:
  void SetUp() override {
    OfflineEditorTest::SetUp();
    std::string inf;
    // Every tenth area gets 0x21 instead of 0x20; the extra low bit makes TAG0, TAG10, TAG20 and
    // TAG30 start selected.
    for (int i = 0; i < 31; ++i)
      inf += "area " + std::to_string(i) + " TAG" + std::to_string(i) + " \"Area " +
             std::to_string(i) + "\" flags=" + (i % 10 == 0 ? "0x21" : "0x20") + "\n";
    UseInf(inf);
  }
  // The tag on the first line of the list on a screen.
  static std::string FirstArea(const std::string& screen) {
    // Cuts from the first "TAG" to the next space, so a page starting with TAG15 gives "TAG15". A
    // screen without the list gives an empty string, which no expected tag equals.
    size_t at = screen.find("TAG");
    return at == std::string::npos ? "" : screen.substr(at, screen.find(' ', at) - at);
  }
  std::string ListAt(size_t wait) const {
    // The bound turns a missing wait into a failed comparison instead of a read past the end.
    return wait < backend_.screens.size() ? FirstArea(backend_.screens[wait]) : "";
  }
};

TEST_F(AreaEditorTest, PagesOfFifteen) {
  // PgDn on the last page stays there. End goes to the last line of the page, TAG14, so Down
  // crosses to the page of TAG15 and Up comes back. Enter and Esc both lead to the upload
  // question.
  const struct {
    const char* keys;
    std::vector<const char*> firsts;  // the first area at each wait of the list
  } cases[] = {
      {"a PgDn PgDn Enter n q", {"TAG0", "TAG15", "TAG30"}},
      {"a PgDn PgDn PgDn Enter n q", {"TAG0", "TAG15", "TAG30", "TAG30"}},
      {"a Ctrl-End PgUp Ctrl-Home Enter n q", {"TAG0", "TAG30", "TAG15", "TAG0"}},
      {"a End Down Up Esc n q", {"TAG0", "TAG0", "TAG15", "TAG0"}},
  };
  for (const auto& c : cases) {
    backend_.screens.clear();
    Edit(c.keys);
    // The list starts at wait 1 because wait 0 is the menu bar before the a is pressed.
    for (size_t i = 0; i < c.firsts.size(); ++i)
      EXPECT_EQ(ListAt(i + 1), c.firsts[i]) << c.keys << " wait " << i + 1 << "\n"
                                            << backend_.All();
    EXPECT_TRUE(backend_.Showed("Upload area configuration to TEST? ")) << c.keys;
    EXPECT_FALSE(Exists(Pdq())) << c.keys;
    EXPECT_FALSE(Asked()) << "choosing areas is no change of its own: " << c.keys;
  }
  backend_.screens.clear();
  Edit("a Ctrl-End Esc n q");
  std::string last = backend_.ScreenWith("TAG30");
  EXPECT_NE(last.find("[PgUp]"), std::string::npos) << last;
  // The last page starts afresh at TAG30 and is not filled up with areas from the page before.
  EXPECT_EQ(last.find("TAG29"), std::string::npos) << last;
  EXPECT_NE(last.find("[Space] to toggle area,  [ESC] or [Enter] to quit."), std::string::npos);
}

TEST_F(AreaEditorTest, TheSelectedAreasAreUploaded) {
  // Areas 0, 10, 20, 30 come selected; Space takes 0 off and puts 1 on,
  // the last page takes 31 off.
  Edit("a Space Down Space Ctrl-End Space Enter y q");
  DecodedPdq pdq = ReadPdq();
  // TAG10 and TAG20 were never touched and keep their INF selection; the tags follow the INF's
  // order, not the order of the key presses.
  EXPECT_EQ(pdq.areaTags, (std::vector<std::string>{"TAG1", "TAG10", "TAG20"}));
  EXPECT_EQ(pdq.doorFlags & pdqAreaList, pdqAreaList);
  EXPECT_FALSE(Asked());
  // The INF opened for the list must be released once the area editor is done.
  EXPECT_EQ(testOffline.inf, nullptr);
}

// The boxes shown while the list is read and while it is saved reach the
// terminal before the work, with no key awaited in between.
TEST_F(AreaEditorTest, TheWorkingBoxesAreOnTheTerminalFirst) {
  backend_.presented.clear();
  Edit("a Enter y q");
  EXPECT_TRUE(backend_.Presented("Gathering Data"));
  EXPECT_TRUE(backend_.Presented("Saving Configuration"));
  // Showed looks at the screens kept at key waits, so finding a box there would mean that it had
  // stopped for a key.
  EXPECT_FALSE(backend_.Showed("Gathering Data"));
  EXPECT_FALSE(backend_.Showed("Saving Configuration"));
}

TEST_F(AreaEditorTest, AnUnreadableInfLeavesTheBar) {
  // Only the path changes, after SetUp has read a good INF. The editor can still start, and the
  // failure comes when the area list is read.
  testPacket.infPath = dir_ + "MISSING.INF";
  // Esc closes the error box, and the q then has to find the menu bar still running.
  Edit("a Esc q");
  EXPECT_TRUE(backend_.Showed("Error accessing .INF file.")) << backend_.All();
  EXPECT_FALSE(backend_.Showed("Toggle Areas to Download"));
}

}  // namespace
