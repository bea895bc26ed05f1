/*
 * Runs ComposeReply from the quote question through the header form, the editor and the kill, edit
 * or save prompt, and checks what is left on disk. The editor is a small shell script that gets
 * the text's path as its first argument, so a test can make it append, fail, or disturb the reply
 * directory while the program waits. Keys are queued before the call and are used up in the order
 * the screens ask for them. The outcome is a text file such as 12.001 plus a record naming it in
 * the index at Upi(), and most checks compare the two.
 */
#include "reply/compose_reply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/system.h"
#include "reply/reply_formats.h"
#include "reply_fixture.h"

namespace {

// Lines end in a bare carriage return, as stored in a message. The opening blank does not show up
// in the quote.
const std::string kLunchText = " Are we still on for lunch?\rSee you.\r";

class ComposeTest : public ReplyTest {
 protected:
  void SetUp() override {
    ReplyTest::SetUp();
    SetMessage("John Q Public", "Lunch", kLunchText);
    AppendingEditor("My answer.");
  }
  // An editor that adds a line to its file and counts its runs.
  void AppendingEditor(const std::string& line) {
    // The count goes to a file of its own, one line a run, so it never mixes with the reply text.
    SetEditor("printf '%s\\n' '" + line + "' >> \"$1\"\necho run >> '" + dir_ + "runs'\n");
  }
  // When the editor never ran there is no such file, and the count is 0.
  int EditorRuns() {
    std::string runs = ReadFile(dir_ + "runs");
    return static_cast<int>(std::count(runs.begin(), runs.end(), '\n'));
  }
  std::vector<UpiRecord> Records() {
    std::string bytes = ReadFile(Upi());
    std::vector<UpiRecord> records;
    // Starts after the header and stops before an incomplete record, so a missing or empty index
    // gives an empty list.
    for (size_t at = kUpiHeaderSize; at + kUpiRecordSize <= bytes.size(); at += kUpiRecordSize) {
      UpiRecord r;
      DecodeUpiRecord(reinterpret_cast<const uint8_t*>(bytes.data()) + at, &r);
      records.push_back(r);
    }
    return records;
  }
  // A null message asks for a new message instead of a reply. The key check is an EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  bool Compose(bool isReply, const std::string& keys) {
    EXPECT_TRUE(Keys(keys)) << keys;
    return ComposeReply(testPacket, area_, isReply ? &testArea.message : nullptr);
  }
  // Looks for the directory itself, so even an empty one left behind counts as written.
  bool NothingWritten() { return !std::filesystem::exists(dir_ + "WORK/REPLY/TEST"); }
};

TEST_F(ComposeTest, AReplyQuotesTheMessageAndIsRecorded) {
  // The y answers the quote question, F10 accepts the form, and S answers the prompt after the
  // editor.
  ASSERT_TRUE(Compose(true, "y F10 S")) << backend_.All();
  EXPECT_TRUE(backend_.Showed(" Quote Message ==> Y")) << backend_.All();
  std::string form = backend_.ScreenWith("F10 - Accept  ESC - Abort");
  EXPECT_NE(form.find("To  : John Q Public"), std::string::npos) << form;
  EXPECT_NE(form.find("Subj: Re: Lunch"), std::string::npos) << form;
  EXPECT_NE(form.find("From: Demo User"), std::string::npos) << form;
  EXPECT_TRUE(backend_.Showed("(K)ill,(E)dit,(S)ave ==> S")) << backend_.All();

  // The prefix is made of the sender's initials, John Q Public giving JQP. Two empty lines part
  // the quote from what the editor adds, and line ends become CR LF.
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"),
            " -=> Quoting John Q Public to Demo User <=-\r\n\r\n"
            " JQP> Are we still on for lunch?\r\n"
            " JQP> See you.\r\n\r\n\r\n"
            "My answer.\r\n");
  ASSERT_EQ(std::filesystem::file_size(Upi()), kUpiHeaderSize + kUpiRecordSize);
  UpiRecord r = Records()[0];
  EXPECT_EQ(r.from.str(), "Demo User");
  EXPECT_EQ(r.to.str(), "John Q Public");
  EXPECT_EQ(r.subject.str(), "Re: Lunch");
  EXPECT_EQ(r.fileName.str(), "12.001");
  EXPECT_EQ(r.echoTag.str(), "GENERAL");
  EXPECT_EQ(r.flags, 0);
  // The clock moves on while the test runs, so the time may differ by up to a minute.
  EXPECT_NEAR(static_cast<double>(r.written), static_cast<double>(platform::Now()), 60);
  EXPECT_EQ(testPacket.lastReplyFile, ReplyDir() + "12.001");
  EXPECT_EQ(EditorRuns(), 1);
  EXPECT_EQ(backend_.suspended, 1);
  // The message on screen keeps its own subject.
  EXPECT_EQ(testArea.message.header.subject.str(), "Lunch");
}

TEST_F(ComposeTest, ANewMessageGoesToAllUnquoted) {
  // No quote question comes up, so the keys start in the form at the private field: one Down
  // reaches To, the second Subject.
  ASSERT_TRUE(Compose(false, "Down Down Text:Hello F10 S")) << backend_.All();
  EXPECT_FALSE(backend_.Showed("Quote Message"));
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "My answer.\r\n");
  UpiRecord r = Records()[0];
  EXPECT_EQ(r.to.str(), "All");
  EXPECT_EQ(r.subject.str(), "Hello");
}

// Replies stay CP437: the prompt says before Save what goes as '?'.
TEST_F(ComposeTest, TheSavePromptSaysWhichCharactersHaveNoCp437Form) {
  // Copied into a string, because the next setlocale call may overwrite the text the pointer leads
  // to.
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  // Three characters lack a CP437 form but only two are different, so the notice counts 3 and
  // lists each once.
  AppendingEditor("5 \xE2\x82\xAC \xE2\x80\x94 6 \xE2\x82\xAC");
  bool saved = Compose(false, "Down Down Text:Hello F10 S");
  // The locale is put back before the ASSERT below, which would otherwise leave the test with it
  // still changed.
  std::setlocale(LC_CTYPE, previous.c_str());
  ASSERT_TRUE(saved) << backend_.All();
  EXPECT_TRUE(backend_.Showed(
      "3 characters have no form in CP437 and go as '?': \xE2\x82\xAC \xE2\x80\x94"))
      << backend_.All();
  EXPECT_TRUE(backend_.Showed("(K)ill,(E)dit,(S)ave ==> S")) << backend_.All();
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "5 ? ? 6 ?\r\n");
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(ComposeTest, KillRightAfterTheEditorLeavesNothing) {
  // K asks before it discards written text, so the kill needs the y as well.
  EXPECT_FALSE(Compose(true, "y F10 K y"));
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "12.001"));
  EXPECT_FALSE(std::filesystem::exists(Upi()));
  EXPECT_TRUE(testPacket.lastReplyFile.empty());
}

// K asks first when the editor wrote text, and Enter keeps it; a text
// never written goes at once.
TEST_F(ComposeTest, KillAsksFirstWhenTheEditorWroteText) {
  struct Case {
    bool writes;
    const char* keys;
    bool asked;
    bool saved;
  };
  const Case cases[] = {
      {true, "n F10 K Enter S", true, true},
      {true, "n F10 K y", true, false},
      {false, "n F10 K", false, false},
  };
  for (const Case& c : cases) {
    // Each row starts from an empty directory, so its reply is 12.001 again.
    std::filesystem::remove_all(ReplyDir());
    backend_.screens.clear();
    if (c.writes) {
      AppendingEditor("My answer.");
    } else {
      // This editor runs but leaves an empty file, which is the case where K must not ask.
      SetEditor(": > \"$1\"\n");
    }
    EXPECT_EQ(Compose(true, c.keys), c.saved) << c.keys << backend_.All();
    EXPECT_EQ(backend_.Showed("Kill this message? N"), c.asked) << c.keys << backend_.All();
    EXPECT_EQ(std::filesystem::exists(ReplyDir() + "12.001"), c.saved) << c.keys;
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.keys;
  }
}

// Without a reply index the packer would leave the netmail behind.
TEST_F(ComposeTest, KillKeepsAnEmptyIndexWhileNetmailWaits) {
  std::filesystem::create_directories(ReplyDir());
  // One waiting netmail record is enough to keep the index, which then holds its header and no
  // replies.
  WriteFile(ReplyDir() + "TEST.NET", std::string(kNetRecordSize, '\0'));
  EXPECT_FALSE(Compose(true, "y F10 K y"));
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "12.001"));
  EXPECT_EQ(ReadFile(Upi()).size(), kUpiHeaderSize);
}

TEST_F(ComposeTest, KillKeepsAnIndexWithOtherReplies) {
  ASSERT_TRUE(Compose(true, "y F10 S"));
  // The second reply takes number 002, so killing it must leave 12.001 and its record alone.
  EXPECT_FALSE(Compose(true, "y F10 K y"));
  EXPECT_TRUE(std::filesystem::exists(ReplyDir() + "12.001"));
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "12.002"));
  EXPECT_EQ(Records().size(), 1u);
}

TEST_F(ComposeTest, WaysOutBeforeTheEditorWriteNothing) {
  struct Case {
    const char* what;
    uint16_t flags;
    bool editorThere;
    const char* keys;
    const char* shown;
  };
  // Each row gets a step further before it stops. In the last, nine Del clear "Re: Lunch", F10 is
  // refused, Space closes the box and Esc leaves the form.
  const Case cases[] = {
      {"read-only area", 0x08, true, "", "This is a read ONLY area."},
      {"no editor", 0x28, false, "", "Cannot seem to find the editor!"},
      {"Esc at the quote question", 0x28, true, "Esc", " Quote Message ==> Y"},
      {"Esc in the form", 0x28, true, "y Esc", "F10 - Accept  ESC - Abort"},
      {"subject emptied, then Esc", 0x28, true,
       "y Down Down Del Del Del Del Del Del Del Del Del F10 Space Esc", "A subject is needed."},
  };
  for (const Case& c : cases) {
    backend_.screens.clear();
    area_.areaFlags = c.flags;
    if (!c.editorThere) {
      gConfig.cfg.editorPath.set(dir_ + "no-editor");
      testPacket.editorFound = false;
    }
    EXPECT_FALSE(Compose(true, c.keys)) << c.what;
    EXPECT_TRUE(backend_.Showed(c.shown)) << c.what << backend_.All();
    EXPECT_TRUE(NothingWritten()) << c.what;
    EXPECT_EQ(EditorRuns(), 0) << c.what;
    // Puts a working editor back for the rows after the one that took it away.
    AppendingEditor("My answer.");
  }
}

TEST_F(ComposeTest, AnAreaNumberThatIsNoPlainNameIsRefused) {
  // Put into a file name, this number would lead out of the reply directory.
  area_.areaNumber = "../..";
  EXPECT_FALSE(Compose(true, "Enter"));
  EXPECT_TRUE(backend_.Showed("This area's number cannot name a reply file.")) << backend_.All();
  EXPECT_TRUE(NothingWritten());
}

TEST_F(ComposeTest, AnswerNoOpensTheEditorOnNoFile) {
  // Reports whether the file existed when the editor started, and never creates it. With the quote
  // declined there is nothing to put in the file beforehand.
  SetEditor("if [ -e \"$1\" ]; then echo yes; else echo no; fi > '" + dir_ + "seen'\n");
  // Enter closes the notice about the missing text, and Esc at the prompt saves.
  ASSERT_TRUE(Compose(true, "n F10 Enter Esc")) << backend_.All();
  EXPECT_EQ(ReadFile(dir_ + "seen"), "no\n");
  EXPECT_TRUE(backend_.Showed("The editor left no text file.")) << backend_.All();
  // Saved all the same, with no text.
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "12.001"));
}

TEST_F(ComposeTest, QuoteModesAlwaysAndNever) {
  gConfig.cfg.quoteMode = kAskAlways;
  // The quote question is skipped in both modes, so F10 is already meant for the form.
  ASSERT_TRUE(Compose(true, "F10 S"));
  EXPECT_FALSE(backend_.Showed("Quote Message"));
  EXPECT_NE(ReadFile(ReplyDir() + "12.001").find(" JQP> See you."), std::string::npos);
  gConfig.cfg.quoteMode = kAskNever;
  ASSERT_TRUE(Compose(true, "F10 S"));
  EXPECT_EQ(ReadFile(ReplyDir() + "12.002"), "My answer.\r\n");
}

TEST_F(ComposeTest, PromptAnswers) {
  struct Case {
    const char* keys;
    bool saved;
    int editorRuns;
  };
  // Saving is the default: Enter, Esc, a right click and a click on another row all save. A click
  // in a gap (12,32) and an unknown key leave the prompt waiting. E followed by Esc in the form
  // comes back to the prompt without a second editor run, so the count stays 1.
  const Case cases[] = {
      {"S", true, 1},
      {"s", true, 1},
      {"Enter", true, 1},
      {"Esc", true, 1},
      {"RightClick", true, 1},
      {"Click:5,10", true, 1},
      {"Click:12,41", true, 1},
      {"k y", false, 1},
      {"Click:12,27 Y", false, 1},
      {"k Enter S", true, 1},  // the question defaults to keeping the text
      {"K n Enter", true, 1},
      {"K Esc k y", false, 1},
      {"Click:12,32 x S", true, 1},
      {"e F10 S", true, 2},
      {"Click:12,35 F10 S", true, 2},
      {"E Esc S", true, 1},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ + "WORK/REPLY");
    // The run count lives outside the reply directory and has to be cleared separately.
    std::filesystem::remove(dir_ + "runs");
    EXPECT_EQ(Compose(true, std::string("y F10 ") + c.keys), c.saved) << c.keys;
    EXPECT_EQ(EditorRuns(), c.editorRuns) << c.keys;
    EXPECT_EQ(std::filesystem::exists(ReplyDir() + "12.001"), c.saved) << c.keys;
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.keys;
  }
}

TEST_F(ComposeTest, EditingTheHeaderAgainKeepsACompleteHeader) {
  std::string clearTo = "Down";
  // "John Q Public" has 13 characters, so this many Del empty the field.
  for (int i = 0; i < 13; ++i) clearTo += " Del";
  // F10 with the addressee cleared keeps the form (a key leaves the box);
  // Esc leaves it as it was.
  ASSERT_TRUE(Compose(true, "y F10 E " + clearTo + " F10 Space Esc E Down Down Text:Lunch? F10 S"));
  EXPECT_TRUE(backend_.Showed("An addressee is needed.")) << backend_.All();
  UpiRecord r = Records()[0];
  EXPECT_EQ(r.to.str(), "John Q Public");
  EXPECT_EQ(r.subject.str(), "Lunch?");
  // One run came first and one after the second E. The E that ended in Esc ran none.
  EXPECT_EQ(EditorRuns(), 2);
}

// F10 on an empty field the message needs keeps the form, with what was
// typed, and puts the cursor there; filled in, the message is saved.
TEST_F(ComposeTest, AnEmptyNeededFieldKeepsTheFormOpen) {
  struct Case {
    uint16_t flags;
    std::string keys;
    const char* shown;
    const char* from;
    const char* to;
    const char* subject;
  };
  // The text after Space is typed without moving, so it lands right only if the cursor went to the
  // empty field. Three Del clear "All" and eight clear "Any Body". 0x2C opens the From field,
  // which adds one stop before To.
  const Case cases[] = {
      {0x28, "Down Text:Bob F10 Space Text:Hello F10 S", "A subject is needed.", "Demo User", "Bob",
       "Hello"},
      {0x28, "Down Del Del Del Down Text:Hi F10 Space Text:Ann F10 S", "An addressee is needed.",
       "Demo User", "Ann", "Hi"},
      {0x2C,
       "Down Del Del Del Del Del Del Del Del Down Text:Bob Down Text:Hi F10 Space Text:Me F10 S",
       "A sender's name is needed.", "Me", "Bob", "Hi"},
  };
  gConfig.cfg.anyName.set("Any Body");
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ + "WORK/REPLY");
    backend_.screens.clear();
    area_.areaFlags = c.flags;
    ASSERT_TRUE(Compose(false, c.keys)) << c.keys << backend_.All();
    EXPECT_TRUE(backend_.Showed(c.shown)) << c.keys << backend_.All();
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.keys;
    UpiRecord r = Records()[0];
    EXPECT_EQ(r.from.str(), c.from) << c.keys;
    EXPECT_EQ(r.to.str(), c.to) << c.keys;
    EXPECT_EQ(r.subject.str(), c.subject) << c.keys;
  }
}

TEST_F(ComposeTest, PrivacyFollowsTheAreaAndTheMessage) {
  struct Case {
    uint16_t areaFlags;
    uint16_t messageAttributes;
    const char* typed;
    uint16_t recordFlags;
  };
  // With 0x28 the message's own attribute sets the starting answer and typing can change it. 0x80
  // on top of that locks the answer at yes, 0x40 at no.
  const Case cases[] = {
      {0x28, 0, "", 0},
      {0x28, 0, "Text:y", upiPrivate},
      {0x28, attrPrivate, "", upiPrivate},
      {0x28, attrPrivate, "Text:n", 0},
      {0xA8, 0, "", upiPrivate},
      // Locked at no: what is typed goes into the To field.
      {0x68, 0, "Text:y", 0},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ + "WORK/REPLY");
    area_.areaFlags = c.areaFlags;
    testArea.message.header.attributes = c.messageAttributes;
    // The first y is for the quote question; the row's own text goes to the first open field of
    // the form.
    ASSERT_TRUE(Compose(true, std::string("y ") + c.typed + " F10 S")) << c.areaFlags;
    EXPECT_EQ(Records()[0].flags, c.recordFlags) << c.areaFlags << " " << c.messageAttributes;
  }
}

TEST_F(ComposeTest, TheSenderFollowsTheAreaFlags) {
  struct Case {
    uint16_t flags;
    const char* from;
  };
  gConfig.cfg.anyName.set("Any Body");
  const Case cases[] = {{0x28, "Demo User"}, {0x2A, "Kes"}, {0x2C, "Any Body"}};
  for (const Case& c : cases) {
    ReplyHeader h =
        InitialReplyHeader(testPacket.infHeader, true, c.flags, testArea.message.header);
    EXPECT_STREQ(h.from, c.from) << c.flags;
  }
  // The message's header is passed here too, but a new message must take neither its sender nor
  // its subject.
  ReplyHeader fresh =
      InitialReplyHeader(testPacket.infHeader, false, 0xA8, testArea.message.header);
  EXPECT_STREQ(fresh.to, "All");
  EXPECT_STREQ(fresh.subject, "");
  EXPECT_STREQ(fresh.pvt, "Y");
}

TEST_F(ComposeTest, CheckToName) {
  struct Case {
    const char* typed;
    const char* name;
  };
  // Blanks around the name and its case are ignored, but the whole word must match, so "sysops"
  // stays as typed.
  const Case cases[] = {
      {"sysop", "Sam Sysop"}, {"  SySoP ", "Sam Sysop"}, {" Bob ", "Bob"}, {"sysops", "sysops"}};
  for (const Case& c : cases) {
    // CheckToName rewrites the buffer in place and the result can be longer than the input:
    // "sysop" has 5 characters, "Sam Sysop" 9.
    char text[36];
    std::snprintf(text, sizeof text, "%s", c.typed);
    // Starts at a value no name can give, so the check shows that the cursor was set, to 9 for
    // "Sam Sysop".
    int cursor = -1;
    EXPECT_EQ(CheckToName(testPacket.infHeader, text, &cursor), 0);
    EXPECT_STREQ(text, c.name) << c.typed;
    EXPECT_EQ(cursor, static_cast<int>(std::strlen(c.name)));
  }
}

TEST_F(ComposeTest, TheSignatureEndsTheText) {
  gConfig.cfg.signatureMode = kSigManual;
  // The signature is asked for after S. It follows an empty line and ends the file without a line
  // end of its own.
  ASSERT_TRUE(Compose(true, "n F10 S Text:Cheers Enter")) << backend_.All();
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "My answer.\r\n\r\n... Cheers");
}

TEST_F(ComposeTest, ACtrlZTheEditorLeftBecomesABlank) {
  // Octal 032 is 26, Ctrl-Z. No newline follows it, so none is added to the saved text either.
  SetEditor("printf 'Text\\032' >> \"$1\"\n");
  ASSERT_TRUE(Compose(true, "n F10 S"));
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "Text ");
}

TEST_F(ComposeTest, TheNumberSkipsNamesTakenAndStopsAt999) {
  std::filesystem::create_directories(ReplyDir());
  // This file has no record in the index, so the free number has to be looked for on disk as well,
  // and the old text must survive.
  WriteFile(ReplyDir() + "12.001", "left behind");
  ASSERT_TRUE(Compose(true, "n F10 S"));
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "left behind");
  EXPECT_EQ(Records()[0].fileName.str(), "12.002");

  std::FILE* index = std::fopen(Upi().c_str(), "r+b");
  UpiRecord last;
  // Only the index knows this number, since no 12.999 exists on disk. The next number must
  // therefore follow the records too.
  last.fileName.set("12.999");
  ASSERT_TRUE(AppendUpiRecord(index, last));
  std::fclose(index);
  EXPECT_FALSE(Compose(true, "n F10 Enter"));
  EXPECT_TRUE(backend_.Showed("999 replies wait in this area; no more can be written."))
      << backend_.All();
  EXPECT_EQ(Records().size(), 2u);
  // A reply name such as 12.002 has 6 characters and TEST.UPI has 8, so a temporary file left
  // behind would most likely show by its length.
  for (const auto& e : std::filesystem::directory_iterator(ReplyDir()))
    EXPECT_EQ(e.path().filename().string().size(), 6u + (e.path().filename() == "TEST.UPI" ? 2 : 0))
        << e.path();
}

TEST_F(ComposeTest, AnEditorThatFailsIsReportedAndItsTextKept) {
  // The status is reported after the text was written, and Enter closes the report. S must still
  // find the text.
  SetEditor("printf 'Half done\\n' >> \"$1\"\nexit 3\n");
  ASSERT_TRUE(Compose(true, "n F10 Enter S")) << backend_.All();
  EXPECT_TRUE(backend_.Showed("exited with status 3.")) << backend_.All();
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "Half done\r\n");
}

TEST_F(ComposeTest, AnEditorThatRemovesItsFileLosesNothingSaved) {
  // The editor works on a copy, so removing that leaves the quote already stored in 12.001.
  SetEditor("rm -f \"$1\"\n");
  ASSERT_TRUE(Compose(true, "y F10 Enter S")) << backend_.All();
  EXPECT_TRUE(backend_.Showed("The editor left no text file.")) << backend_.All();
  EXPECT_NE(ReadFile(ReplyDir() + "12.001").find(" JQP> See you."), std::string::npos);
}

TEST_F(ComposeTest, AnIndexRemovedWhileTheEditorRanIsMadeAgain) {
  SetEditor("rm -f '" + Upi() + "'\nprintf 'Text\\n' >> \"$1\"\n");
  ASSERT_TRUE(Compose(true, "n F10 S"));
  EXPECT_EQ(std::filesystem::file_size(Upi()), kUpiHeaderSize + kUpiRecordSize);
}

TEST_F(ComposeTest, AnIndexReplacedWhileTheEditorRanGetsTheRecord) {
  // After the move the name leads to a new file. A record written through a handle opened earlier
  // would go to the old one and be lost.
  SetEditor("cp '" + Upi() + "' '" + Upi() + ".new'\nmv '" + Upi() + ".new' '" + Upi() +
            "'\nprintf 'Text\\n' >> \"$1\"\n");
  ASSERT_TRUE(Compose(true, "n F10 S"));
  EXPECT_EQ(std::filesystem::file_size(Upi()), kUpiHeaderSize + kUpiRecordSize);
  ASSERT_EQ(Records().size(), 1u);
}

TEST_F(ComposeTest, AReplyThatCannotBeRecordedKeepsThePrompt) {
  // The editor leaves a link to nowhere in place of the index: it can be
  // neither written nor made again until the user removes the link while
  // the error box waits. Then S records the reply, K kills it.
  const struct {
    const char* last;
    bool saved;
  } cases[] = {{"S", true}, {"K y", false}};
  for (const auto& c : cases) {
    std::filesystem::remove_all(ReplyDir());
    backend_.screens.clear();
    // The link's target lies in a directory that does not exist, so opening the index to create it
    // fails.
    SetEditor("rm -f '" + Upi() + "'\nln -s '" + dir_ + "none/TEST.UPI' '" + Upi() +
              "'\nprintf 'Text\\n' >> \"$1\"\n");
    backend_.whenShown = "Disk Full";
    // Removes the link itself, not what it points to, so the next attempt can make a real index.
    backend_.action = [this] { std::filesystem::remove(Upi()); };
    // The first S fails and the prompt must return, or the last answer would stay in the queue.
    EXPECT_EQ(Compose(true, std::string("n F10 S Enter Enter ") + c.last), c.saved)
        << c.last << backend_.All();
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.last;
    std::string after = backend_.ScreenAfter("Disk Full");
    EXPECT_NE(after.find("(K)ill,(E)dit,(S)ave ==> S"), std::string::npos) << backend_.All();
    EXPECT_EQ(std::filesystem::exists(ReplyDir() + "12.001"), c.saved) << c.last;
    if (c.saved) {
      ASSERT_EQ(Records().size(), 1u);
      EXPECT_EQ(Records()[0].fileName.str(), "12.001");
      EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "Text\r\n");
      EXPECT_EQ(testPacket.lastReplyFile, ReplyDir() + "12.001");
    }
  }
}

// The disk fills while the edited text is stored (here the reply text's
// place is taken by a directory, which no rewrite can replace): the box
// names the copy that holds what was typed. Once the user has made room, S
// stores the typed text before the record, and E edits on from it.
TEST_F(ComposeTest, TypedTextSurvivesADiskFullOnStoring) {
  const struct {
    const char* keys;
    std::string text;
  } cases[] = {
      {"S", "Typed.\r\n"},
      {"E F10 S", "Typed.\r\nMore.\r\n"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(ReplyDir());
    // The marker tells the script's first run from its second, so it must go before each row.
    std::filesystem::remove(dir_ + "once");
    backend_.screens.clear();
    // The first run types a line and puts a directory in the reply's place. A later run only
    // appends, so "Typed." before "More." shows that editing went on from the kept copy.
    SetEditor("if [ -e '" + dir_ + "once' ]; then printf 'More.\\n' >> \"$1\"; exit; fi\n" +
              "touch '" + dir_ + "once'\nprintf 'Typed.\\n' >> \"$1\"\nmkdir '" + ReplyDir() +
              "12.001'\n");
    backend_.whenShown = "Disk Full: the edited text could not be stored.";
    backend_.action = [this] { std::filesystem::remove(ReplyDir() + "12.001"); };
    EXPECT_TRUE(Compose(true, std::string("n F10 Enter ") + c.keys)) << c.keys << backend_.All();
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.keys;
    std::string box = backend_.ScreenWith("Disk Full: the edited text could not be stored.");
    EXPECT_NE(box.find("kestrel_kept_"), std::string::npos) << box;
    EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), c.text) << c.keys;
    ASSERT_EQ(Records().size(), 1u) << c.keys;
    EXPECT_EQ(Records()[0].fileName.str(), "12.001");
  }
}

// The copy of a message killed after such a failure goes with it.
TEST_F(ComposeTest, KillingAnUnstoredTextRemovesItsCopy) {
  // The script notes the path it was given, as the copy's place is not known beforehand.
  SetEditor("printf 'Typed.\\n' >> \"$1\"\necho \"$1\" > '" + dir_ + "copy'\nmkdir '" + ReplyDir() +
            "12.001'\n");
  EXPECT_FALSE(Compose(true, "n F10 Enter K y"));
  std::string copy = ReadFile(dir_ + "copy");
  // pop_back needs a non-empty string; it takes off the newline that echo wrote.
  ASSERT_FALSE(copy.empty());
  copy.pop_back();
  // The copy's whole directory has to be gone, not just the file in it.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(copy).parent_path())) << copy;
  EXPECT_TRUE(Records().empty());
}

TEST(PromptClickTest, ColumnsOfTheThreeItems) {
  // The prompt's row depends on the screen height; with 25 lines it is row 12.
  gConfig.cfg.screenLines = 25;
  struct Case {
    int row, col;
    PromptClick click;
  };
  // The rows test the edges of each item: 26 to 31, 33 to 38 and 40 to 45. Column 32 between two
  // items is kNothing, while a click one row up is kOtherRow whatever lies below it.
  const Case cases[] = {
      {12, 26, PromptClick::kFirst},   {12, 31, PromptClick::kFirst},
      {12, 32, PromptClick::kNothing}, {12, 33, PromptClick::kSecond},
      {12, 38, PromptClick::kSecond},  {12, 40, PromptClick::kThird},
      {12, 45, PromptClick::kThird},   {12, 46, PromptClick::kNothing},
      {12, 0, PromptClick::kNothing},  {11, 30, PromptClick::kOtherRow},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PromptClickAt(c.row, c.col), c.click) << c.row << "," << c.col;
}

}  // namespace
