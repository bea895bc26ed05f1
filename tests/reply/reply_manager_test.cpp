/*
 * Drives the list of waiting replies from the keyboard and the mouse and checks both the recorded
 * screens and the files on disk. The first two tests call the paging and the line layout directly.
 * The others write index and text files, run the manager on a complete key script and compare what
 * is left. Lines are selected by position, replies before netmails, so the number of Down keys in
 * a script depends on the records written before it.
 */
#include "reply/reply_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reply/net_address.h"
#include "reply/reply_formats.h"
#include "reply_fixture.h"
#include "screen_cells.h"
#include "services/pick_list.h"

namespace {

TEST(TurnReplyPageTest, PagesOfTwentyNine) {
  struct Case {
    const char* what;
    PickExit exit;
    int result, first, shown;
    bool turned;
    int nextFirst, nextSelection;
  };
  // 29 is two full pages and one line more, so the last page starts at 28 and shows a single
  // entry.
  const int P = 14, count = 29;
  // Going forward adds the lines shown to the first index: 0 + 14 = 14. Going back takes two pages
  // from the end of the page shown: 14 + 14 - 28 = 0, but 28 + 1 - 28 = 1 from the last page. PgDn
  // and PgUp keep the selected line, while leaving over the bottom or top edge selects the line
  // nearest to the one left, 0 or 13.
  const Case cases[] = {
      {"PgDn", PickExit::kPgDn, 3, 0, 14, true, 14, 3},
      {"down past the last line", PickExit::kDownPast, 0, 14, 14, true, 28, 0},
      {"Ctrl-End", PickExit::kLastPage, 5, 0, 14, true, 28, 0},
      {"Ctrl-Home", PickExit::kFirstPage, 0, 28, 1, true, 0, 0},
      {"PgUp from a whole page", PickExit::kPgUp, 6, 14, 14, true, 0, 6},
      {"up past the first line", PickExit::kUpPast, 0, 14, 14, true, 0, 13},
      // Two pages before the end of the page shown: the single 29th ends
      // its page, so the page before starts at the second entry.
      {"PgUp from the last page", PickExit::kPgUp, 0, 28, 1, true, 1, 0},
      {"up past from the last page", PickExit::kUpPast, 0, 28, 1, true, 1, 13},
      {"Enter", PickExit::kChosen, 4, 14, 14, false, 14, 4},
      {"Esc", PickExit::kEsc, 4, 14, 14, false, 14, 4},
  };
  for (const Case& c : cases) {
    // `first` is both input and output and must stay as it was when no page is turned. The
    // selection is compared just for turned pages.
    int first = c.first, selection = -1;
    EXPECT_EQ(TurnReplyPage({c.result, c.exit}, P, count, c.shown, &first, &selection), c.turned)
        << c.what;
    EXPECT_EQ(first, c.nextFirst) << c.what;
    if (c.turned) {
      EXPECT_EQ(selection, c.nextSelection) << c.what;
    }
  }
}

TEST(ReplyListLineTest, ColumnsCutAndPadded) {
  // The columns are 18, 18, 20 and 10 characters wide with a blank between them. Two empty names
  // therefore take 2 * 19 = 38 blanks.
  EXPECT_EQ(ReplyListLine("Demo User", "A very long addressee name", "Lunch", "GENERAL"),
            "Demo User          A very long addres Lunch                GENERAL   ");
  EXPECT_EQ(ReplyListLine("", "", "A subject of more than twenty", "ANECHOTAGOFLENGTH20"),
            std::string(38, ' ') + "A subject of more th ANECHOTAGO");
}

// Gives the tests index records with known contents and a runner for key scripts. The builders use
// the real encoders, so an expected file can be put together from the same calls that made the
// original.
class ManagerTest : public ReplyTest {
 protected:
  void SetUp() override {
    ReplyTest::SetUp();
    // The base class has already started the screen with its own backend. It has to be shut down
    // before the recorder can take its place.
    ui_end();
    ui_init(&rec_);
    // The tests write index files straight into this directory, without a saved reply that would
    // have created it.
    std::filesystem::create_directories(ReplyDir());
    SetEditor("printf 'Added\\n' >> \"$1\"\n");
  }
  std::string Net() const { return ReplyDir() + "TEST.NET"; }

  static std::string UpiBytes(const std::string& from, const std::string& to,
                              const std::string& subject, const std::string& file,
                              const std::string& tag = "GENERAL", uint16_t flags = 0) {
    UpiRecord r;
    r.from.set(from);
    r.to.set(to);
    r.subject.set(subject);
    r.fileName.set(file);
    r.echoTag.set(tag);
    r.flags = flags;
    // A fixed time makes the records comparable byte for byte. It also shows that an edit keeps
    // the time of writing, since the expected records carry the same value.
    r.written = 700000000;
    std::string bytes(kUpiRecordSize, '\0');
    EncodeUpiRecord(r, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
  }
  // Returns the record rather than its bytes, so a test can change single fields and encode the
  // result as the expected record.
  static NetRecord Netmail(const std::string& to, const std::string& subject,
                           const std::string& file, NetAddress dest = {2, 250, 12, 0},
                           uint16_t attribute = 0) {
    NetRecord r;
    r.fromUserName.set("Demo User");
    r.toUserName.set(to);
    r.subject.set(subject);
    r.fileName.set(file);
    r.echoTag.set("NETMAIL");
    r.destZone = dest.zone;
    r.destNet = dest.net;
    r.destNode = dest.node;
    r.destPoint = dest.point;
    r.attribute = attribute;
    r.written = 700000000;
    return r;
  }
  static std::string NetBytes(const NetRecord& r) {
    std::string bytes(kNetRecordSize, '\0');
    EncodeNetRecord(r, reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
  }
  static std::string UpiHeaderBytes() {
    std::string bytes(kUpiHeaderSize, '\0');
    EncodeUpiHeader(NewUpiHeader(), reinterpret_cast<uint8_t*>(bytes.data()));
    return bytes;
  }
  // Two replies and three netmails, each with its text.
  void FiveReplies() {
    WriteFile(Upi(), UpiHeaderBytes() +
                         UpiBytes("Demo User", "John Public", "Re: Lunch", "12.001") +
                         UpiBytes("Demo User", "All", "Meeting", "12.002"));
    WriteFile(Net(), NetBytes(Netmail("Bob Far", "Routing", "3.001")) +
                         NetBytes(Netmail("Ann Near", "Points", "3.002", {1, 234, 567, 8})) +
                         NetBytes(Netmail("Cy Mid", "Hello", "3.003", {3, 10, 20, 0})));
    for (const char* name : {"12.001", "12.002", "3.001", "3.002", "3.003"})
      WriteFile(ReplyDir() + name, std::string("Text of ") + name + "\r\n");
  }
  void Run(const std::string& keys) {
    // The whole script is queued before the manager starts, because the call returns only after
    // the manager has ended.
    ASSERT_TRUE(rec_.PushKeys(keys)) << keys;
    ReplyManager(testPacket);
    // Keys left over mean that the manager ended earlier than the script expects. A script without
    // a final Esc thus checks that the manager leaves by itself.
    EXPECT_EQ(rec_.PendingKeys(), 0u) << keys << rec_.All();
  }
  // The screen row of a list line holding the text, on a recorded screen.
  int ListRow(size_t screen, const std::string& text) { return RowOf(rec_.screens[screen], text); }
  CellRecorder rec_;
};

TEST_F(ManagerTest, RepliesFirstThenNetmailsInTheirColours) {
  FiveReplies();
  Run("Esc");
  // The recorder keeps one screen per key read, taken before the key acts. A lone Esc gives one
  // screen, the list as first drawn.
  ASSERT_EQ(rec_.screens.size(), 1u);
  const std::string& s = rec_.screens[0];
  EXPECT_NE(s.find("From               To                 Subject              Area"),
            std::string::npos)
      << s;
  const char* order[] = {"John Public", "Meeting", "Bob Far", "Ann Near", "Cy Mid"};
  // Starting at -1 and asking for a larger row each time checks the order without fixing the row
  // of each entry.
  int previous = -1;
  for (const char* text : order) {
    int row = ListRow(0, text);
    EXPECT_GT(row, previous) << text << s;
    previous = row;
  }
  EXPECT_EQ(ListRow(0, "John Public"), 5);
  // The first line carries the bar; the others their own colours.
  EXPECT_EQ(rec_.cells[0][6 * ui_screen_cols() + 10].attr, 0x1B);
  // The replies fill rows 5 and 6, so the three netmails are on rows 7 to 9. Cells are stored row
  // by row, hence the row times the screen width plus the column.
  for (int row = 7; row <= 9; ++row)
    EXPECT_EQ(rec_.cells[0][row * ui_screen_cols() + 10].attr, 0x1E);
  EXPECT_NE(Rows(s)[7].find("Demo User          Bob Far            Routing              NETMAIL"),
            std::string::npos)
      << s;
}

TEST_F(ManagerTest, PagesOfFourteenAndTheSingleLast) {
  // 29 replies make the last page a single line, which is where paging back does not land on a
  // page start.
  std::string upi = UpiHeaderBytes();
  for (int i = 1; i <= 29; ++i) {
    char file[16];
    std::snprintf(file, sizeof file, "12.%03d", i);
    upi += UpiBytes("Demo User", "Reader " + std::to_string(i), "Subject", file);
  }
  WriteFile(Upi(), upi);
  Run("Ctrl-End PgUp Ctrl-Home PgDn Esc");
  // Collects the numbers behind "Reader " in screen order. stoi stops at the blank after the
  // digits, and the 7 skips the word and its blank.
  auto shown = [&](size_t screen) {
    std::vector<int> readers;
    const std::string& s = rec_.screens[screen];
    for (size_t at = s.find("Reader "); at != std::string::npos; at = s.find("Reader ", at + 1))
      readers.push_back(std::stoi(s.substr(at + 7)));
    return readers;
  };
  // Five keys give five screens, each showing the effect of the keys before it: the start,
  // Ctrl-End, PgUp, Ctrl-Home and PgDn.
  ASSERT_EQ(rec_.screens.size(), 5u);
  std::vector<int> first, second, fromSecond;
  for (int i = 1; i <= 14; ++i) first.push_back(i);
  for (int i = 15; i <= 28; ++i) second.push_back(i);
  // PgUp from the single 29th entry shows 2 to 15 and not 15 to 28, the same rule as in the paging
  // table above.
  for (int i = 2; i <= 15; ++i) fromSecond.push_back(i);
  EXPECT_EQ(shown(0), first);
  EXPECT_EQ(shown(1), std::vector<int>{29});
  EXPECT_EQ(shown(2), fromSecond);
  EXPECT_EQ(shown(3), first);
  EXPECT_EQ(shown(4), second);
}

TEST_F(ManagerTest, ViewShowsANetmailWithItsAddress) {
  FiveReplies();
  std::string text;
  // Thirty lines, a blank one and the signature are more than the 17 text rows of the viewer, so
  // the signature can be seen only after paging.
  for (int i = 1; i <= 30; ++i) text += "Line " + std::to_string(i) + "\r\n";
  text += "\r\n... My signature\r\n";
  WriteFile(ReplyDir() + "3.001", text);
  Run("Down Down Enter V PgDn Esc Esc");
  std::string view = rec_.ScreenWith("Personal:");
  ASSERT_FALSE(view.empty()) << rec_.All();
  std::vector<std::string> rows = Rows(view);
  // The address beside the sender's name matches the destination set by Netmail, 2:250/12, and a
  // point of zero is left out.
  EXPECT_NE(rows[1].find("From: Demo User, 2:250/12 "), std::string::npos) << view;
  EXPECT_NE(rows[2].find("To: Bob Far"), std::string::npos) << view;
  EXPECT_NE(rows[3].find("Subj: Routing"), std::string::npos) << view;
  // The total counts the message shown and those behind it in the same area: 3.001, 3.002 and
  // 3.003 make 3.
  EXPECT_NE(rows[1].find("Msg Num:     1 of     3"), std::string::npos) << view;
  EXPECT_NE(rows[4].find("Replied: N Read: N"), std::string::npos) << view;
  // The text on rows 7 to (rows - 2).
  EXPECT_EQ(rows[6], std::string(80, ' ')) << view;
  EXPECT_EQ(rows[7], "Line 1" + std::string(74, ' ')) << view;
  EXPECT_EQ(rows[23], "Line 17" + std::string(73, ' ')) << view;
  EXPECT_EQ(rows[24], " NETMAIL" + std::string(56, ' ') + "Personal:   0   ") << view;
  // PgDn: the rest of the text, the signature line in its colour.
  size_t paged = 0;
  // Keeps the last screen with the signature. Zero can mean "not found" because screen 0 is the
  // list, and the assertion below stops the test before a wrong screen is indexed.
  for (size_t i = 0; i < rec_.screens.size(); ++i)
    if (rec_.screens[i].find("... My signature") != std::string::npos) paged = i;
  ASSERT_GT(paged, 0u) << rec_.All();
  int sigRow = RowOf(rec_.screens[paged], "... My signature");
  EXPECT_EQ(rec_.cells[paged][sigRow * ui_screen_cols()].attr, Colours().signatureColour());
  // Esc went back to the list as it was.
  EXPECT_NE(rec_.screens.back().find("Bob Far"), std::string::npos);
  EXPECT_EQ(rec_.screens.back().find("Personal:"), std::string::npos);
}

TEST_F(ManagerTest, ViewCountsTheLaterRepliesOfTheArea) {
  // Two Downs select "Two". Counting from there leaves 12.002 and 12.003, so the view says 1 of 2:
  // the earlier 12.001 is not counted, and 120.001 belongs to another area although it starts with
  // the same digits. The second Enter takes the prompt's default, V.
  WriteFile(Upi(), UpiHeaderBytes() + UpiBytes("A", "B", "One", "12.001") +
                       UpiBytes("A", "B", "Other area", "120.001") +
                       UpiBytes("A", "B", "Two", "12.002") + UpiBytes("A", "B", "Three", "12.003"));
  WriteFile(ReplyDir() + "12.002", "Two\r\n");
  Run("Down Down Enter Enter Esc Esc");
  std::string view = rec_.ScreenWith("Personal:");
  EXPECT_NE(view.find("Msg Num:     1 of     2"), std::string::npos) << view;
}

TEST_F(ManagerTest, EditChangesToAndSubjectInPlace) {
  FiveReplies();
  std::string before = ReadFile(Upi());
  // The form starts on To: Pvt and From cannot be edited.
  Run("Enter E Text:Jane Down Text:Lunch? F10 Esc");
  std::string after = ReadFile(Upi());
  ASSERT_EQ(after.size(), before.size());
  // The expected file differs from the old one in the first record alone; the header and the
  // second reply must come through untouched.
  std::string expected = before;
  expected.replace(kUpiHeaderSize, kUpiRecordSize,
                   UpiBytes("Demo User", "Jane", "Lunch?", "12.001"));
  EXPECT_EQ(after, expected);
  // The editor script appends a bare line feed, and the stored text ends in CR LF, so the line
  // ends are converted after the editor returns.
  EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "Text of 12.001\r\nAdded\r\n");
  std::string form = rec_.ScreenWith("F10 - Accept  ESC - Abort");
  EXPECT_NE(form.find("Pvt : N"), std::string::npos) << form;
  EXPECT_NE(form.find("From: Demo User"), std::string::npos) << form;
  // The list shows the new header.
  EXPECT_NE(rec_.screens.back().find("Jane"), std::string::npos) << rec_.screens.back();
}

TEST_F(ManagerTest, EditANetmailsAddressAndAttributes) {
  FiveReplies();
  testPacket.infHeader.netmailFlags = netCrash | netHold;
  // A bit the board no longer offers stays.
  std::string net = ReadFile(Net());
  // The third record has Direct and Hold set, while the packet offers Crash and Hold. Direct
  // therefore has no field on the form.
  NetRecord third = Netmail("Cy Mid", "Hello", "3.003", {3, 10, 20, 0}, netDirect | netHold);
  net.replace(2 * kNetRecordSize, kNetRecordSize, NetBytes(third));
  WriteFile(Net(), net);
  // To, Addr ("30" keeps the netmail's own zone and net), Subj, Crash, Hold.
  Run("End Enter E Down Text:30 Down Down Text:Y Down Text:N F10 Esc");
  std::string form = rec_.ScreenWith("Crash: ");
  EXPECT_NE(form.find("Addr: 3:10/20.0"), std::string::npos) << form;
  EXPECT_NE(form.find("Hold: Y"), std::string::npos) << form;
  // Crash is switched on and Hold off, and Direct survives. "30" replaces the node alone: 3:10/20
  // becomes 3:10/30.
  NetRecord expected = third;
  expected.destNode = 30;
  expected.attribute = netDirect | netCrash;
  std::string after = ReadFile(Net());
  // The other netmails are compared as raw bytes, so a rewrite at the wrong position would be
  // caught.
  EXPECT_EQ(after.substr(0, 2 * kNetRecordSize), net.substr(0, 2 * kNetRecordSize));
  EXPECT_EQ(after.substr(2 * kNetRecordSize), NetBytes(expected));
}

// The attribute word is rebuilt from the fields shown only: a bit the form
// does not offer stays as it was, whatever is changed beside it.
TEST_F(ManagerTest, EditingANetmailKeepsTheBitsTheFormDoesNotShow) {
  // `offered` decides which attribute field the form has, and `keys` starts on the To field.
  struct Case {
    uint16_t offered;
    uint16_t before;
    const char* keys;
    uint16_t after;
  };
  // One attribute is offered per case, so three Downs from To pass Addr and Subj and reach it, be
  // it Crash or Hold. In the first case N clears Crash, and Hold stays set although it is not on
  // the form.
  const Case cases[] = {
      {netCrash, netPrivate | netCrash | netHold, "Down Down Down Text:N F10 Esc",
       netPrivate | netHold},
      {netCrash, netPrivate | netHold, "Down Down Down Text:Y F10 Esc",
       netPrivate | netCrash | netHold},
      {netHold, netCrash | netDirect, "Down Down Down Text:Y F10 Esc",
       netCrash | netDirect | netHold},
  };
  for (const Case& c : cases) {
    // The files are written anew for each case because the round before has changed the third
    // record and added to its text.
    FiveReplies();
    testPacket.infHeader.netmailFlags = c.offered;
    std::string net = ReadFile(Net());
    NetRecord third = Netmail("Cy Mid", "Hello", "3.003", {3, 10, 20, 0}, c.before);
    net.replace(2 * kNetRecordSize, kNetRecordSize, NetBytes(third));
    WriteFile(Net(), net);
    rec_.Clear();
    Run(std::string("End Enter E ") + c.keys);
    NetRecord expected = third;
    expected.attribute = c.after;
    EXPECT_EQ(ReadFile(Net()).substr(2 * kNetRecordSize), NetBytes(expected))
        << c.keys << rec_.All();
  }
}

TEST_F(ManagerTest, EditAbandonedChangesNothing) {
  FiveReplies();
  std::string upi = ReadFile(Upi());
  struct Case {
    const char* keys;
    const char* shown;
  };
  // The second script deletes the eleven characters of "John Public" and accepts the form with an
  // empty addressee, which abandons the edit just as Esc does. In both cases the text shows that
  // the editor was not run.
  const Case cases[] = {
      {"Enter E Text:Jane Esc Esc", "F10 - Accept  ESC - Abort"},
      {"Enter E Del Del Del Del Del Del Del Del Del Del Del F10 Esc", "F10 - Accept  ESC - Abort"},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    Run(c.keys);
    EXPECT_TRUE(rec_.Showed(c.shown)) << c.keys;
    EXPECT_EQ(ReadFile(Upi()), upi) << c.keys;
    EXPECT_EQ(ReadFile(ReplyDir() + "12.001"), "Text of 12.001\r\n") << c.keys;
  }
  rec_.Clear();
  // Without an editor the index must stay as it was, so no header change may be saved before that
  // check.
  testPacket.editorFound = false;
  Run("Enter E Esc");
  EXPECT_TRUE(rec_.Showed("Cannot seem to find the editor!")) << rec_.All();
  EXPECT_EQ(ReadFile(Upi()), upi);
}

TEST_F(ManagerTest, KillingANetmailKeepsTheOthersInTheirOrder) {
  FiveReplies();
  std::string net = ReadFile(Net());
  // Three Downs pass both replies and the first netmail and select 3.002, the middle record of its
  // index. Killing it has to close the gap without moving the third before the first.
  Run("Down Down Down Enter K Esc");
  std::string after = ReadFile(Net());
  EXPECT_EQ(after.size(), 2 * kNetRecordSize);
  EXPECT_EQ(after, net.substr(0, kNetRecordSize) + net.substr(2 * kNetRecordSize));
  // The text goes together with its record, while the neighbour's text stays.
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "3.002"));
  EXPECT_TRUE(std::filesystem::exists(ReplyDir() + "3.001"));
  EXPECT_EQ(rec_.screens.back().find("Ann Near"), std::string::npos);
  EXPECT_NE(rec_.screens.back().find("Cy Mid"), std::string::npos);
}

TEST_F(ManagerTest, KillingTheOnlyReplyLeavesNothing) {
  WriteFile(Upi(), UpiHeaderBytes() + UpiBytes("Demo User", "All", "Only", "12.001"));
  WriteFile(ReplyDir() + "12.001", "Text\r\n");
  // There is no final Esc: once the list is empty, the manager shows its message and ends on its
  // own.
  Run("Enter K");
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "12.001"));
  // With no record and no other file waiting, the index is deleted too, header and all.
  EXPECT_FALSE(std::filesystem::exists(Upi()));
  EXPECT_TRUE(rec_.Showed("There are no replies for TEST.")) << rec_.All();
  // The manager must close its windows on this way out as well.
  EXPECT_EQ(ui_window_count(), 0);
}

TEST_F(ManagerTest, KillingTheLastNetmail) {
  // The reply index starts with no records, so the killed netmail is the last thing waiting and
  // both index files go.
  WriteFile(Upi(), UpiHeaderBytes());
  WriteFile(Net(), NetBytes(Netmail("Bob Far", "Routing", "3.001")));
  WriteFile(ReplyDir() + "3.001", "Text\r\n");
  Run("Enter K");
  EXPECT_FALSE(std::filesystem::exists(Net()));
  EXPECT_FALSE(std::filesystem::exists(Upi()));
  EXPECT_TRUE(rec_.Showed("There are no replies for TEST.")) << rec_.All();
}

// The reply index is what the packer looks for: while anything else waits,
// it stays even without records.
TEST_F(ManagerTest, TheReplyIndexStaysWhileOthersWait) {
  WriteFile(Upi(), UpiHeaderBytes() + UpiBytes("Demo User", "All", "Only", "12.001"));
  WriteFile(ReplyDir() + "12.001", "Text\r\n");
  // A file that is neither an index nor a text is enough to count as waiting and keeps the
  // header-only index in place.
  WriteFile(ReplyDir() + "TEST.PDQ", "settings");
  Run("Enter K");
  EXPECT_EQ(ReadFile(Upi()), UpiHeaderBytes());
  EXPECT_TRUE(rec_.Showed("There are no replies for TEST.")) << rec_.All();
}

TEST_F(ManagerTest, NothingToList) {
  struct Case {
    const char* what;
    std::string upi;  // "-": no file
    std::string net;
  };
  // A dash leaves the file out, while an empty string creates an empty file. In the last case 100
  // and 231 bytes are both less than a record, so neither index has anything to list.
  const Case cases[] = {
      {"no files", "-", "-"},
      {"a reply index of its header only", UpiHeaderBytes(), "-"},
      {"an empty netmail index", UpiHeaderBytes(), ""},
      {"a half record", UpiHeaderBytes() + std::string(100, 'x'), std::string(231, 'y')},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    // Files from the case before have to go first, since a dash writes nothing over them.
    std::filesystem::remove(Upi());
    std::filesystem::remove(Net());
    if (c.upi != "-") WriteFile(Upi(), c.upi);
    if (c.net != "-") WriteFile(Net(), c.net);
    // No key is queued: with nothing to list, the manager must return without needing one.
    Run("");
    EXPECT_TRUE(rec_.Showed("There are no replies for TEST.")) << c.what << rec_.All();
    // "Subject" is a column heading, so its absence shows that the list was not drawn at all.
    EXPECT_FALSE(rec_.Showed("Subject")) << c.what;
    EXPECT_EQ(ui_window_count(), 0) << c.what;
  }
}

TEST_F(ManagerTest, PromptClicks) {
  struct Case {
    const char* keys;
    bool viewed;
    bool killed;
  };
  // Clicks are given as row and column. On the prompt's row, column 28 falls on View and 42 on
  // Kill, while 47 is past the last word and does neither. A click on row 5, the first line of the
  // list, views that reply. A right click or an unknown key neither views nor kills.
  const Case cases[] = {
      {"Enter Click:5,10 Esc Esc", true, false}, {"Enter Click:12,28 Esc Esc", true, false},
      {"Enter Click:12,42 Esc", false, true},    {"Enter Click:12,47 Esc", false, false},
      {"Enter RightClick Esc", false, false},    {"Enter x Esc", false, false},
  };
  for (const Case& c : cases) {
    // A case may have killed the first reply, so all five are put back each time.
    FiveReplies();
    rec_.Clear();
    Run(c.keys);
    EXPECT_EQ(rec_.Showed("Personal:"), c.viewed) << c.keys << rec_.All();
    // Exactly one of the two must hold: the text still exists, or the case was meant to kill it.
    EXPECT_NE(std::filesystem::exists(ReplyDir() + "12.001"), c.killed) << c.keys;
    EXPECT_TRUE(rec_.Showed("(V)iew,(E)dit,(K)ill ==> V")) << c.keys << rec_.All();
  }
}

// A text name comes from the index file and is used to build a path, so names of another form must
// not reach a file. Viewing such a record opens nothing, and killing it removes the record but not
// the file it names.
TEST_F(ManagerTest, ANameThatIsNoReplyTextIsNeverOpened) {
  // Killing a record that names the index itself once deleted the index
  // with every other reply in it.
  for (const char* odd : {"../../outside", "test.upi", "TEST.PDQ", "TEST"}) {
    // The reply directory is two levels below dir_, so "../../outside" would lead to this file.
    WriteFile(dir_ + "outside", "Keep me");
    WriteFile(ReplyDir() + "TEST.PDQ", "settings");
    WriteFile(ReplyDir() + "TEST", "other");
    WriteFile(Upi(), UpiHeaderBytes() + UpiBytes("Demo User", "All", "Odd", odd) +
                         UpiBytes("Demo User", "All", "Fine", "12.001"));
    rec_.Clear();
    Run("Enter V Enter K Esc");
    EXPECT_FALSE(rec_.Showed("Personal:")) << odd << rec_.All();
    EXPECT_EQ(ReadFile(dir_ + "outside"), "Keep me") << odd;
    EXPECT_EQ(ReadFile(ReplyDir() + "TEST.PDQ"), "settings") << odd;
    EXPECT_EQ(ReadFile(ReplyDir() + "TEST"), "other") << odd;
    // The odd record can still be removed from the list, and the reply next to it remains.
    EXPECT_EQ(ReadFile(Upi()), UpiHeaderBytes() + UpiBytes("Demo User", "All", "Fine", "12.001"))
        << odd;
  }
}

TEST_F(ManagerTest, IndexNamesInAnyLetterCase) {
  FiveReplies();
  // The manager has to find the index by a name that differs in case from the one it would create
  // itself.
  std::filesystem::rename(Upi(), ReplyDir() + "test.upi");
  Run("Enter K Esc");
  // Two replies less one leave the header and a single record, written back to the file under its
  // lower-case name.
  EXPECT_EQ(ReadFile(ReplyDir() + "test.upi").size(), kUpiHeaderSize + kUpiRecordSize);
  EXPECT_FALSE(std::filesystem::exists(ReplyDir() + "12.001"));
}

}  // namespace
