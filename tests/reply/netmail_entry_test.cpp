/*
 * Drives netmail entry from end to end: a script of keys is queued, EnterNetmail runs on it with a
 * shell script as the editor, and the outcome is checked on the recorded screens and in the reply
 * directory. A reply first gets the quote question; then come the address form, the editor and the
 * kill, edit or save prompt. The user's own address is 1:100/200.0 and the sender's is 2:250/12,
 * so the address in a form or record shows which of the two it was taken from.
 */
#include "reply/netmail_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

#include "kit/reply_decoder.h"
#include "reply/reply_formats.h"
#include "reply_fixture.h"
#include "screen_cells.h"

namespace {

class NetmailTest : public ReplyTest {
 protected:
  void SetUp() override {
    ReplyTest::SetUp();
    // The base fixture has already started the screen on its own recorder. It is ended first so
    // that the screen runs on rec_, whose cursor positions the Addr test needs; the base TearDown
    // ends this second one.
    ui_end();
    ui_init(&rec_);
    area_.areaNumber = "3";
    area_.echoTag = "NETMAIL";
    // Bit 0x20 lets the user write here: WaysOutWriteNothing leaves 0x10 alone and gets the
    // read-only notice.
    area_.areaFlags = 0x30;
    InfHeader& inf = testPacket.infHeader;
    inf.zone = 1;
    inf.net = 100;
    inf.node = 200;
    inf.point = 0;
    SetMessage("Bob Far", "Routing", " Where does this go?\r");
    testArea.message.header.origZone = 2;
    testArea.message.header.origNet = 250;
    testArea.message.header.origNode = 12;
    Editor("printf 'My answer.\\n' >> \"$1\"\n");
  }
  // The counting line comes after the body, so a run adds its line to runs when the script reaches
  // its end. A body that exits early would go uncounted.
  void Editor(const std::string& body) { SetEditor(body + "echo run >> '" + dir_ + "runs'\n"); }
  int EditorRuns() {
    std::string runs = ReadFile(dir_ + "runs");
    return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
  }
  std::string Net() const { return ReplyDir() + "TEST.NET"; }
  // Read back by the test kit's own decoder.
  std::vector<DecodedNetmail> Records() {
    std::vector<DecodedNetmail> records;
    EXPECT_TRUE(DecodeNetmailIndex(ReadFile(Net()), &records));
    return records;
  }
  // Keys are queued before the call because EnterNetmail returns only when the whole dialogue is
  // over. A key left over means the dialogue ended sooner than the script expects, so a script has
  // to name exactly the keys that are used. A null message starts a new netmail, which has no
  // quote question.
  void Enter(bool isReply, const std::string& keys) {
    ASSERT_TRUE(rec_.PushKeys(keys)) << keys;
    EnterNetmail(testPacket, area_, isReply ? &testArea.message : nullptr);
    EXPECT_EQ(rec_.PendingKeys(), 0u) << keys << rec_.All();
  }
  CellRecorder rec_;
};

TEST_F(NetmailTest, AReplyGoesToTheSendersAddress) {
  // This offers an attribute in the form without setting it: the record's attribute below is still
  // 0.
  testPacket.infHeader.netmailFlags = 0x0002;
  Enter(true, "y F10 S");
  std::string form = rec_.ScreenWith("F10 - Accept  ESC - Abort");
  EXPECT_NE(form.find("Addr: 2:250/12.0"), std::string::npos) << form;
  EXPECT_NE(form.find("To  : Bob Far"), std::string::npos) << form;
  EXPECT_NE(form.find("Subj: Re: Routing"), std::string::npos) << form;
  EXPECT_TRUE(rec_.Showed("(K)ill,(E)dit,(S)ave ==> S")) << rec_.All();

  ASSERT_EQ(ReadFile(Net()).size(), kNetRecordSize);
  DecodedNetmail r = Records()[0];
  EXPECT_EQ(r.from, "Demo User");
  EXPECT_EQ(r.to, "Bob Far");
  EXPECT_EQ(r.subject, "Re: Routing");
  // The sender's 2:250/12 has to win over the user's own 1:100/200. The header gives no point, so
  // the form shows .0.
  EXPECT_EQ(r.zone, 2);
  EXPECT_EQ(r.net, 250);
  EXPECT_EQ(r.node, 12);
  EXPECT_EQ(r.point, 0);
  EXPECT_EQ(r.attribute, 0);
  EXPECT_EQ(r.fileName, "3.001");
  EXPECT_EQ(r.echoTag, "NETMAIL");
  EXPECT_NEAR(static_cast<double>(r.written), static_cast<double>(platform::Now()), 60);
  // The untouched fields stay zero.
  std::string bytes = ReadFile(Net());
  for (size_t i = 144; i < 166; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(ReadFile(ReplyDir() + "3.001"),
            " -=> Quoting Bob Far to Demo User <=-\r\n\r\n"
            " BF> Where does this go?\r\n\r\n\r\n"
            "My answer.\r\n");
  // Every reply packet carries a reply index.
  EXPECT_EQ(ReadFile(Upi()).size(), kUpiHeaderSize);
  EXPECT_TRUE(testPacket.lastReplyFile.empty());
  // "Re: " goes on a copy of the header; the message being read keeps its subject.
  EXPECT_EQ(testArea.message.header.subject.str(), "Routing");
}

// Parts left out are filled from the user's address 1:100/200: "234/567" takes zone 1, "567" takes
// zone 1 and net 100, and a missing point becomes 0. A part that is begun but left empty, as the
// net in "1:/5", is refused, and so is a number as large as 40000.
TEST_F(NetmailTest, TheAddrFieldReadsOverTheUsersAddress) {
  struct Case {
    const char* typed;
    const char* shown;  // after leaving the field; nullptr: refused
  };
  const Case cases[] = {
      {"234/567", "Addr: 1:234/567.0"},
      {"1:234/567.8", "Addr: 1:234/567.8"},
      {"567", "Addr: 1:100/567.0"},
      {"1:/5", nullptr},
      {"abc", nullptr},
      {"40000", nullptr},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    // Pvt, then To (From is locked), then Addr; Down leaves it for Subj.
    std::string keys = std::string("Down Down Text:") + c.typed + " Down";
    // An accepted address goes on to the subject and is killed at the prompt, a refused one leaves
    // by Esc. Neither way saves, so no index may exist after any case.
    keys += c.shown ? " Text:Hi F10 K y" : " Space Esc";
    Enter(false, keys);
    if (c.shown) {
      EXPECT_NE(rec_.ScreenWith("Subj: Hi").find(c.shown), std::string::npos)
          << c.typed << rec_.All();
    } else {
      // Down was refused with what the field takes; at the next key the
      // cursor is still in Addr.
      EXPECT_TRUE(rec_.Showed("Addr: zone:net/node.point, for example 1:234/567."))
          << c.typed << rec_.All();
      // The last recorded screen belongs to the final key, Esc, and so shows the form after the
      // refusal, with the typed text still in the field.
      const std::string& last = rec_.screens.back();
      EXPECT_EQ(rec_.cursors.back().first, RowOf(last, "Addr: ")) << c.typed << rec_.All();
      EXPECT_NE(last.find(std::string("Addr: ") + c.typed), std::string::npos) << c.typed;
    }
    EXPECT_FALSE(std::filesystem::exists(Net())) << c.typed;
  }
}

TEST_F(NetmailTest, AllSevenAttributesOnTheSixthRow) {
  // The value has seven bits set, one for each label checked below. Pvt needs none of them, as the
  // form without offered attributes shows.
  testPacket.infHeader.netmailFlags = 0x1E92;
  // Pvt Y; on the attribute row Crash and Hold set.
  Enter(false, "Text:Y Down Down Text:5 Down Text:Hi Down Text:Y Down Down Down Down Text:Y F10 S");
  std::string form = rec_.ScreenWith("Crash: ");
  int row = RowOf(form, "Crash: ");
  int pvtRow = RowOf(form, "Pvt : ");
  // Pvt, From, To, Addr and Subj take offsets 0 to 4 from the Pvt row, which puts the attributes
  // at 5.
  ASSERT_EQ(row, pvtRow + 5) << form;
  std::vector<std::string> rows = Rows(form);
  // Columns are counted from the first cell inside the frame. With the frame at column 10 and
  // Crash at 12, 12 - 10 - 1 gives 1, one blank cell before the label.
  int left = ColumnOf(rows[pvtRow], "\u2502");  // the form's frame
  const std::pair<const char*, int> labels[] = {
      {"Crash: ", 1}, {"Freq: ", 12},   {"F/Attach: ", 22}, {"Kill/Sent: ", 36},
      {"Hold: ", 51}, {"Direct: ", 60}, {"Imm: ", 71}};
  for (const auto& [label, col] : labels)
    EXPECT_EQ(ColumnOf(rows[row], label) - left - 1, col) << label << "\n" << form;
  ASSERT_EQ(Records().size(), 1u) << rec_.All();
  DecodedNetmail r = Records()[0];
  // From Crash, four Downs pass Freq, F/Attach and Kill/Sent and stop at Hold, so exactly these
  // two join Pvt.
  EXPECT_EQ(r.attribute, netPrivate | netCrash | netHold) << std::hex << r.attribute;
  EXPECT_EQ(r.node, 5);
}

TEST_F(NetmailTest, NoAttributesOfferedGiveAShorterForm) {
  testPacket.infHeader.netmailFlags = 0;
  Enter(false, "Down Down Text:5 Down Text:Hi F10 S");
  std::string form = rec_.ScreenWith("F10 - Accept  ESC - Abort");
  int top = RowOf(form, "Pvt : ") - 1;
  int bottom = RowOf(form, "F10 - Accept  ESC - Abort");
  // The five field rows lie between the top frame row and the line with the key help, hence 6. An
  // attribute row would make it 7.
  EXPECT_EQ(bottom - top, 6) << form;
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(NetmailTest, KillAtTheFirstPromptLeavesNoNetmailIndex) {
  // The first K is answered with Enter, which takes the default N and returns to the prompt; the
  // second is confirmed with y. The editor has run by then, so its text file has to be removed as
  // well.
  Enter(true, "y F10 K Enter K y");
  EXPECT_TRUE(rec_.Showed("Kill this message? N")) << rec_.All();
  EXPECT_FALSE(std::filesystem::exists(Net()));
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "3.001"));
  EXPECT_EQ(EditorRuns(), 1);
}

TEST_F(NetmailTest, EditThenEscDoesNotRunTheEditorAgain) {
  // E opens the form again, and three Downs lead from Pvt past To and Addr to Subj. Esc drops the
  // typed subject and goes back to the prompt, where S saves the text and header as they were.
  Enter(true, "y F10 E Down Down Down Text:Changed Esc S");
  EXPECT_EQ(EditorRuns(), 1);
  ASSERT_EQ(Records().size(), 1u);
  EXPECT_EQ(Records()[0].subject, "Re: Routing");
  // E, then a new subject: the editor runs again and the record takes it.
  Enter(true, "y F10 E Down Down Down Text:Changed F10 S");
  // One run is left from the first entry; the second adds its first edit and the one after the
  // changed form, 1 + 2 = 3.
  EXPECT_EQ(EditorRuns(), 3);
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[1].subject, "Changed");
  EXPECT_EQ(Records()[1].fileName, "3.002");
}

TEST_F(NetmailTest, ACtrlZTheEditorLeftStaysAndTheSignatureFollows) {
  // Octal 032 is Ctrl-Z, byte 0x1A, and no line end follows it. The signature must start on a line
  // of its own, so a CR LF is put in between.
  Editor("printf 'Text\\r\\n\\032' >> \"$1\"\n");
  // With a single line in the file the random choice has one possible result.
  WriteFile(dir_ + "KSSIGS.TXT", "Per aspera\n");
  gConfig.cfg.signatureMode = kSigRandom;
  Enter(false, "Down Down Text:5 Down Text:Hi F10 S");
  EXPECT_EQ(ReadFile(ReplyDir() + "3.001"), "Text\r\n\x1A\r\n... Per aspera\r\n");
}

// Netmail texts are CP437 on disk as replies are: the prompt says first
// what goes as '?'.
TEST_F(NetmailTest, TheSavePromptSaysWhichCharactersHaveNoCp437Form) {
  // The name is copied because a later setlocale call may overwrite the string it points to.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  Editor("printf '5 \\342\\202\\254 caf\\303\\251\\n' >> \"$1\"\n");
  Enter(false, "Down Down Text:5 Down Text:Hi F10 S");
  // The locale belongs to the whole process, so it is put back before any check and later tests
  // run in the old one.
  std::setlocale(LC_CTYPE, previous.c_str());
  EXPECT_TRUE(rec_.Showed("1 character has no form in CP437 and goes as '?': \xE2\x82\xAC"))
      << rec_.All();
  // The euro sign becomes one '?' although it takes three bytes in UTF-8, while the accented e has
  // a CP437 form, 0x82.
  EXPECT_EQ(ReadFile(ReplyDir() + "3.001"), "5 ? caf\x82\r\n");
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(NetmailTest, WaysOutWriteNothing) {
  struct Case {
    const char* what;
    uint16_t flags;
    bool editorFound;
    bool isReply;
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      // The editor is not looked for again: the flag alone decides.
      {"no editor", 0x30, false, true, "", "Cannot seem to find the editor!"},
      {"read-only area", 0x10, true, true, "", "This is a read ONLY area."},
      {"Esc at the quote question", 0x30, true, true, "Esc", " Quote Message ==> Y"},
      {"Esc in the form", 0x30, true, true, "y Esc", "F10 - Accept  ESC - Abort"},
      {"no address", 0x30, true, false, "Down Down Down Text:Hi F10 Esc",
       "F10 - Accept  ESC - Abort"},
  };
  for (const Case& c : cases) {
    // Two cases look for the same form text, so a screen kept from the case before could satisfy
    // the check.
    rec_.screens.clear();
    area_.areaFlags = c.flags;
    testPacket.editorFound = c.editorFound;
    Enter(c.isReply, c.keys);
    EXPECT_TRUE(rec_.Showed(c.shown)) << c.what << rec_.All();
    // Even the directory must be absent: it may not be created before there is something to store.
    EXPECT_FALSE(std::filesystem::exists(ReplyDir())) << c.what;
    EXPECT_EQ(EditorRuns(), 0) << c.what;
  }
}

TEST_F(NetmailTest, ANetmailIndexThatCannotBeWrittenKeepsThePrompt) {
  // A directory in the index's place until the user clears it while the
  // error box waits; then S again records the netmail, and K kills it.
  const struct {
    const char* last;
    size_t records;
    bool textKept;
  } cases[] = {{"S", 1, true}, {"K y", 0, false}};
  for (const auto& c : cases) {
    // Starting from an empty directory makes the number 3.001 again in each case.
    std::filesystem::remove_all(ReplyDir());
    std::filesystem::create_directories(Net());
    rec_.Clear();
    rec_.whenShown = "Error accessing netmail file.";
    // remove deletes the directory because it is empty, and the name is then free for a real index
    // file.
    rec_.action = [this] { std::filesystem::remove(Net()); };
    Enter(false, std::string("Down Down Text:5 Down Text:Hi F10 S Enter ") + c.last);
    std::string after = rec_.ScreenAfter("Error accessing netmail file.");
    EXPECT_NE(after.find("(K)ill,(E)dit,(S)ave ==> S"), std::string::npos) << c.last << rec_.All();
    EXPECT_EQ(std::filesystem::exists(Net()), c.records > 0) << c.last;
    if (c.records > 0) {
      ASSERT_EQ(Records().size(), c.records) << c.last;
      // The failed save used up no number.
      EXPECT_EQ(Records()[0].fileName, "3.001");
    }
    EXPECT_EQ(std::filesystem::exists(ReplyDir() + "3.001"), c.textKept) << c.last;
    if (c.textKept) {
      EXPECT_EQ(ReadFile(ReplyDir() + "3.001"), "My answer.\r\n");
    }
  }
}

// The next number is one more than the records in the index: none gives 3.001, one gives 3.002.
// The second entry is appended, so the file holds two records.
TEST_F(NetmailTest, NumbersFollowTheNetmailIndex) {
  Enter(false, "Down Down Text:5 Down Text:One F10 S");
  Enter(false, "Down Down Text:6 Down Text:Two F10 S");
  ASSERT_EQ(Records().size(), 2u);
  EXPECT_EQ(Records()[0].fileName, "3.001");
  EXPECT_EQ(Records()[1].fileName, "3.002");
  EXPECT_EQ(ReadFile(Net()).size(), 2 * kNetRecordSize);
}

}  // namespace
