/*
 * Runs WriteMessageHeader, SaveMessage and PrintMessage on one fixed message and compares the text
 * they produce. The fixture fills testArea and makes a scratch directory the current one, so
 * relative file names land there. Keys are pushed before each call, because the prompts and boxes
 * take them while the call runs. Results are then read back from the file written or, for
 * failures, from the last captured screen. The fixture puts the environment variables and the
 * directory it changed back after each test.
 */
#include "reader/print_save.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/system.h"
#include "reader/area_fixture.h"
#include "reader/reader_state.h"
#include "ui/headless.h"

namespace {

namespace fs = std::filesystem;

// There is no line end here: the header text that follows a row of stars begins with its own.
std::string Stars() {
  return std::string(79, '*');
}

// The header rows both layouts share, for the fixture's message.
std::string CommonRows() {
  // The padding brings the right column to a fixed place: 8 + 11 + 35 = 54 for "Msg Num:" and 8 +
  // 9 + 36 = 53 for "Date:". The last row is left open, since the two layouts go on differently
  // from there.
  return "\n  From: Alice Smith" + std::string(35, ' ') + "Msg Num:     7 of    42\n" +
         "    To: Bob Jones" + std::string(36, ' ') + "Date: 01-02-93 10:20\n" +
         "  Subj: Hello there\n" + "  Attr: Pvt  Local  " + std::string(49, ' ');
}
const char* kMessageText = "Hello world\r\nSecond line";

class PrintSaveTest : public ReaderTest {
 protected:
  // The base fixture goes first, as the rest builds on the state it prepares.
  void SetUp() override {
    ReaderTest::SetUp();
    testAreaNode.title = "General Chat";
    // The current message is number 7 and the last one 42, which gives "7 of    42" in the header.
    for (uint16_t n : {7, 8, 42}) {
      MessageNode node;
      node.msgNum = n;
      testArea.messages.push_back(node);
    }
    testArea.currentMessage = 0;
    FtiRecord& h = testArea.message.header;
    h.from.set("Alice Smith");
    h.to.set("Bob Jones");
    h.subject.set("Hello there");
    h.date.set("01-02-93 10:20");
    h.msgNum = 7;
    h.attributes = attrPrivate | attrLocal;
    std::string text = kMessageText;
    h.textLength = static_cast<int32_t>(text.size());
    testArea.message.text.assign(text.begin(), text.end());
    // A zero byte follows the text; textLength, set above, doesn't count it.
    testArea.message.text.push_back(0);
    // Offsets that bound two lines: 0 is the start, 11 the CR after "Hello world", and 24 the end
    // of the text. The second line's range thus begins with the CR and LF, which must not show up
    // as an extra line in the output.
    testArea.message.lineTable = {0, 11, static_cast<int32_t>(text.size())};

    oldDir_ = fs::current_path();
    fs::current_path(dir_);
    // The flag tells a variable that is not set from one set to nothing, so that TearDown can
    // restore either state.
    bool set = false;
    oldPrint_ = platform::GetEnv("KSTRL_PRINT", &set);
    printWasSet_ = set;
    oldPath_ = platform::GetEnv("PATH");
  }
  void TearDown() override {
    if (printWasSet_)
      platform::SetEnv("KSTRL_PRINT", oldPrint_);
    else
      platform::UnsetEnv("KSTRL_PRINT");
    platform::SetEnv("PATH", oldPath_);
    // The scratch directory is removed when the members are destroyed, after TearDown, so the
    // process has to leave it first.
    fs::current_path(oldDir_);
    ReaderTest::TearDown();
  }

  // The fixture's message as the reader hands it over: its area's last
  // number and title.
  static MessageCopy Shown() { return {testArea.message, 42, testAreaNode.title}; }
  static std::string Contents(const fs::path& path) { return ReadFile(path.string()); }
  static std::string LastSnapshot() { return LastShotText(); }

  // Must stay declared before dir_, whose initializer calls scratch_.path(); members are
  // initialized in the order of their declaration.
  ScratchDir scratch_{"kestrel_print_save_"};
  fs::path oldDir_, dir_ = platform::WithoutTrailingSeparator(scratch_.path());
  std::string oldPrint_, oldPath_;
  bool printWasSet_ = false;
};

TEST_F(PrintSaveTest, HeaderLayouts) {
  // The printed layout puts "Conf:" on the attribute row and ends without a line end; the saved
  // one puts "Read:" there and ends its "Conf:" row with one.
  struct Case {
    bool printed;
    uint16_t extra;
    std::string expected;
  } cases[] = {
      {true, 0, CommonRows() + "Conf: General Chat\n Read: N"},
      {false, 0, CommonRows() + " Read: N\n  Conf: General Chat\n"},
      {true, msgRead, CommonRows() + "Conf: General Chat\n Read: Y"},
      {false, msgRead, CommonRows() + " Read: Y\n  Conf: General Chat\n"},
  };
  for (const Case& c : cases) {
    testArea.message.header.attributes = attrPrivate | attrLocal | c.extra;
    // Text already in the string must survive: the header is appended, not assigned.
    std::string out = "before";
    WriteMessageHeader(Shown(), out, c.printed);
    EXPECT_EQ(out, "before" + c.expected) << "printed " << c.printed << " extra " << c.extra;
  }
}

TEST_F(PrintSaveTest, LongNamesKeepTheRightColumnInPlace) {
  FtiRecord& h = testArea.message.header;
  // Fields without a terminator: every byte of the field is the name.
  for (auto& ch : h.from.bytes) ch = 'F';
  for (auto& ch : h.to.bytes) ch = 'T';
  std::string out;
  WriteMessageHeader(Shown(), out, true);
  std::vector<std::string> rows;
  std::stringstream lines(out);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  // Row 0 is empty because the header begins with a line end, so "From:" is row 1 and "To:" row 2.
  ASSERT_GE(rows.size(), 3u) << out;
  EXPECT_EQ(rows[1],
            "  From: " + std::string(36, 'F') + std::string(10, ' ') + "Msg Num:     7 of    42");
  // A full field of 36 bytes leaves 10 blanks, 8 + 36 + 10 = 54, the same column as for the short
  // name.
  EXPECT_EQ(rows[1].find("Msg Num:"), 54u);
  EXPECT_EQ(rows[2].find("Date: "), 53u);
}

TEST_F(PrintSaveTest, TwoSavesAppendTwoFramedCopiesWithCrLf) {
  gConfig.saveFileName = "MSGS.TXT";
  // Enter accepts the offered file name, and F10 does so for the second save.
  backend_.PushKeys("Enter");
  SaveMessage(Shown());
  backend_.PushKeys("F10");
  SaveMessage(Shown());
  // The frame is a blank line, stars, header, stars; the text follows and an empty line ends the
  // copy. Two saves must give this exactly twice, so the second one neither replaces the first nor
  // adds anything between them.
  std::string one = "\n" + Stars() + CommonRows() + " Read: N\n  Conf: General Chat\n" + Stars() +
                    "\nHello world\nSecond line\n\n";
  // LF line ends: the file reads right in the user's own tools.
  EXPECT_EQ(Contents(dir_ / "MSGS.TXT"), one + one);
  EXPECT_EQ(gConfig.saveFileName, "MSGS.TXT");
  // The prompt must have closed its window and used up the keys.
  EXPECT_EQ(ui_window_count(), 0);
  EXPECT_EQ(backend_.PendingKeys(), 0u);
}

TEST_F(PrintSaveTest, SaveWithoutTextWritesOnlyTheFrame) {
  // Only the line table is emptied; the text bytes are still there. The save goes by the table, so
  // no text is written.
  testArea.message.lineTable.clear();
  gConfig.saveFileName = "EMPTY.TXT";
  backend_.PushKeys("Enter");
  SaveMessage(Shown());
  EXPECT_EQ(Contents(dir_ / "EMPTY.TXT"),
            "\n" + Stars() + CommonRows() + " Read: N\n  Conf: General Chat\n" + Stars() + "\n\n");
}

TEST_F(PrintSaveTest, EscOrAnEmptyNameCreatesNoFile) {
  struct Case {
    const char* name;
    const char* keys;
  } cases[] = {{"", "Enter"}, {"KEEP.TXT", "Esc"}};
  // Either way of leaving the prompt must create no file, keep the configured name and put up no
  // box.
  for (const Case& c : cases) {
    gConfig.saveFileName = c.name;
    backend_.PushKeys(c.keys);
    SaveMessage(Shown());
    EXPECT_TRUE(fs::is_empty(dir_)) << c.keys;
    EXPECT_EQ(gConfig.saveFileName, c.name);
    EXPECT_TRUE(gShots.empty());
  }
}

// The box names the file and the system's reason.
TEST_F(PrintSaveTest, SaveFailuresAreReported) {
  struct Case {
    std::string name;
    std::string shown;
  };
  // Two different points of failure: NODIR doesn't exist, so the file can't be opened, while
  // /dev/full, on systems that have it, opens and then fails when data is written.
  std::vector<Case> cases = {
      {"NODIR/X.TXT", "Cannot write NODIR/X.TXT: No such file or directory."},
  };
  // A device that refuses every write: the save must not pass for done.
  if (fs::exists("/dev/full"))
    cases.push_back({"/dev/full", "Cannot write /dev/full: No space left on device."});
  for (const Case& c : cases) {
    // Drops the screens of the case before, so that LastSnapshot can't find an older message.
    gShots.clear();
    gConfig.saveFileName = c.name;
    backend_.PushKeys("Enter 0x2300 Esc");
    SaveMessage(Shown());
    EXPECT_NE(LastSnapshot().find(c.shown), std::string::npos) << c.name << "\n" << LastSnapshot();
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.name;
  }
}

// "~" and "~/" begin at the home directory; "~name" is a name like any other.
TEST_F(PrintSaveTest, TheSaveFileNameMayBeginAtTheHomeDirectory) {
  bool wasSet = false;
  const std::string oldHome = platform::GetEnv("HOME", &wasSet);
  fs::create_directory(dir_ / "home");
  platform::SetEnv("HOME", (dir_ / "home").string());
  gConfig.saveFileName = "~/SAVED.TXT";
  backend_.PushKeys("Enter");
  SaveMessage(Shown());
  gConfig.saveFileName = "~name";
  backend_.PushKeys("Enter");
  SaveMessage(Shown());
  // TearDown doesn't restore HOME, so the test does it before it checks the files.
  if (wasSet) {
    platform::SetEnv("HOME", oldHome);
  } else {
    platform::UnsetEnv("HOME");
  }
  EXPECT_TRUE(fs::is_regular_file(dir_ / "home" / "SAVED.TXT"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "~name"));
}

// The saved text and header are in the locale's character set.
TEST_F(PrintSaveTest, SavesInTheLocalesCharacterSet) {
  const std::string raw =
      "\x01"
      "CHRS: UTF-8 4\rGr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC\r";
  MessageText& m = testArea.message;
  m.header.from.set("J\xC3\xB6rg M\xC3\xBCller");
  m.text.assign(raw.begin(), raw.end());
  m.text.push_back(0);
  m.textLength = static_cast<int32_t>(raw.size());
  m.header.textLength = m.textLength;
  // Decoding comes before the line table, whose offsets have to fit the decoded text.
  ASSERT_TRUE(DecodeMessageText(m, false));
  BuildLineTable(m);
  // Copied into a string because a later setlocale call may overwrite the storage behind the
  // returned pointer.
  std::string previous = std::setlocale(LC_CTYPE, nullptr);
  // In the "C" locale each character beyond ASCII becomes one question mark, however many bytes it
  // had: the three-byte euro sign gives a single "?".
  struct Case {
    const char* locale;
    const char* file;
    std::string from, text;
  } cases[] = {
      {"C.UTF-8", "UTF8.TXT", "J\xC3\xB6rg M\xC3\xBCller",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC\n"},
      {"C", "ASCII.TXT", "J?rg M?ller", "Gr??e ?\n"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr) << c.locale;
    gConfig.saveFileName = c.file;
    backend_.PushKeys("Enter");
    SaveMessage(Shown());
    std::string saved = Contents(dir_ / c.file);
    EXPECT_NE(saved.find("  From: " + c.from + " "), std::string::npos) << c.locale << saved;
    // The text must follow the stars directly, so the CHRS control line may not be saved.
    EXPECT_NE(saved.find(Stars() + "\n" + c.text), std::string::npos) << c.locale << saved;
    EXPECT_EQ(saved.find('\r'), std::string::npos) << c.locale;
  }
  // The locale belongs to the whole process and would carry over into other tests.
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST_F(PrintSaveTest, PrintGoesToThePrintCommand) {
  // The command gets the message on its standard input. The shell's ">" empties OUT.PRN on each
  // run, so each round compares one copy, and PrintMessage must not return before the command has
  // finished.
  platform::SetEnv("KSTRL_PRINT", "sh -c \"cat > OUT.PRN\"");
  // LF line ends, as the saved file has them.
  std::string expected = "\n" + Stars() + CommonRows() + "Conf: General Chat\n Read: N\n" +
                         Stars() + "\nHello world\nSecond line\n";
  // With the option set, a single form feed follows the last line; nothing else may change.
  for (bool formFeed : {false, true}) {
    gConfig.cfg.options = formFeed ? optFormFeed : 0;
    PrintMessage(Shown());
    EXPECT_EQ(Contents(dir_ / "OUT.PRN"), expected + (formFeed ? "\x0C" : "")) << formFeed;
  }
  EXPECT_TRUE(gShots.empty());
}

TEST_F(PrintSaveTest, NoPrinter) {
  platform::UnsetEnv("KSTRL_PRINT");
  // With no print command set and PATH leading only to the empty scratch directory, no print
  // program can be found, whatever the machine has installed.
  platform::SetEnv("PATH", dir_.string());
  backend_.PushKeys("0x2300 Esc");
  PrintMessage(Shown());
  EXPECT_NE(LastSnapshot().find("Printer not available."), std::string::npos) << LastSnapshot();
}

}  // namespace
