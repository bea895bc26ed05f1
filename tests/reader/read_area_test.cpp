/*
 * Runs the message reader over small areas written to disk and checks what it leaves behind: the
 * screen cells, the number of bells and the keys still queued. A test fills a vector of messages,
 * hands it to WriteArea and passes a key script to Read; the checks then see the last screen
 * drawn. An extra F10 at the end of a script has to stay unread, so one pending key shows that the
 * reader left before it. The test of the position text skips this path and calls the drawing
 * functions on a session filled by hand.
 */
#include <vector>

#include "area_fixture.h"
#include "reader/reader_hooks.h"

namespace {

class ReadAreaTest : public AreaTest {
 protected:
  // Two messages; the first holds `lines` numbered lines.
  void TwoMessages(int lines) {
    std::vector<TestMessage> msgs(2);
    msgs[0].num = 1;
    msgs[0].text = NumberedLines(lines);
    msgs[1].num = 2;
    msgs[1].text = "Second message\r";
    WriteArea(msgs);
  }
  std::string TextRow(int r) {
    // Trailing blanks go, so that a short line compares equal to its plain text and a blank row to
    // the empty string.
    std::string row = Row(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
  // The number stands right-aligned in five columns: message 1 reads as four blanks and a 1.
  std::string MsgNum() { return At(1, 64, 5); }
};

// The text rows 6 to 23: lines `from` to `to` of the first message, then
// blank rows.
std::vector<std::string> Lines(int from, int to) {
  std::vector<std::string> rows;
  for (int i = from; i <= to; ++i) rows.push_back("Line " + std::to_string(i));
  // Fills up to the 18 text rows: Lines(19, 30) pushes 12 strings and gets six empty ones here.
  rows.resize(18);
  return rows;
}

TEST_F(ReadAreaTest, PagingAndScrolling) {
  struct Case {
    const char* name;
    int lines;  // of the first of two messages
    const char* keys;
    const char* msgNum;
    std::vector<std::string> rows;
  };
  std::vector<std::string> second = {"Second message"};
  // The check loop indexes 18 rows, so a shorter vector would be read past its end.
  second.resize(18);
  const Case cases[] = {
      {"eighteen lines fit, so paging does nothing", 18, "PgDn End Esc", "    1", Lines(1, 18)},
      {"down past the end leaves a blank row", 18, "Down Esc", "    1", Lines(2, 18)},
      {"space at the end goes to the next message", 18, "Down Space Esc", "    2", second},
      {"space pages while the last line is hidden", 30, "Space Esc", "    1", Lines(19, 30)},
      {"page down shows the rest and blank rows", 30, "PgDn Esc", "    1", Lines(19, 30)},
      {"page up after page down shows the first screen", 30, "PgDn PgUp Esc", "    1",
       Lines(1, 18)},
      {"end shows the last screen", 30, "End Esc", "    1", Lines(13, 30)},
      {"home after end shows the first screen", 30, "End Home Esc", "    1", Lines(1, 18)},
      // Down five times: lines 6..20 in rows 6..20, rows 21..23 blank. Two
      // Up bring lines 4 and 5 back at the top; the bottom rows stay blank.
      {"up refills from the top while the bottom stays", 20, "Down Down Down Down Down Up Up Esc",
       "    1", Lines(4, 20)},
  };
  for (const Case& c : cases) {
    TwoMessages(c.lines);
    Read(c.keys);
    EXPECT_EQ(MsgNum(), c.msgNum) << c.name << Dump();
    for (int r = 0; r < 18; ++r) {
      EXPECT_EQ(TextRow(6 + r), c.rows[r]) << c.name << ", row " << 6 + r << Dump();
      // A blank row must have the plain text colour too; the trimmed text alone would not show a
      // colour left over from an earlier line.
      if (c.rows[r].empty()) {
        EXPECT_EQ(ui_cell(6 + r, 0).attr, kText) << c.name << ", row " << 6 + r;
      }
    }
  }
}

TEST_F(ReadAreaTest, EnterAtTheLastMessageBeepsThenLeaves) {
  TwoMessages(3);
  gConfig.cfg.options = optNoiseOnErrors;
  // Right goes to the last message. The first Enter there only rings, the second leaves, and F10
  // is not read.
  Read("Right Enter Enter F10");
  EXPECT_EQ(backend_.BellCount(), 1);
  EXPECT_EQ(backend_.PendingKeys(), 1u);  // the reader left before F10
}

TEST_F(ReadAreaTest, ScrollingBetweenEndPressesWarnsAgain) {
  TwoMessages(3);
  gConfig.cfg.options = optNoiseOnErrors;
  // Down between the two presses makes the second Enter a first one again: it rings instead of
  // leaving, and Esc is needed to get out.
  Read("Right Enter Down Enter Esc");
  EXPECT_EQ(backend_.BellCount(), 2);
  EXPECT_EQ(backend_.PendingKeys(), 0u);
}

TEST_F(ReadAreaTest, LeftAtTheFirstMessageActsAsAtTheEnd) {
  TwoMessages(3);
  // The first Left is the warning, silent here because the noise option is not set; the second
  // leaves the reader.
  Read("Left Left F10");
  EXPECT_EQ(backend_.BellCount(), 0);  // no noise without the option
  EXPECT_EQ(backend_.PendingKeys(), 1u);
}

TEST_F(ReadAreaTest, HeaderLabelsAndValues) {
  std::vector<TestMessage> msgs(2);
  msgs[0].num = 7;
  msgs[0].subject = "The subject";
  msgs[0].attributes = attrPrivate | attrLocal;
  msgs[0].replyTo = 5;
  msgs[0].text = "Hi\r";
  msgs[1].num = 12;
  WriteArea(msgs);
  Read("Esc");
  struct Field {
    int row, col;
    std::string text;
    Attr attr;
  };
  // Setting the four low bits of the attribute makes the foreground bright white and keeps the
  // background of the header title.
  const Attr hi = kHeaderTitle | 0x0F;
  // The 12 after "of" is the number of the last message, not a count. The count of two appears
  // only in the position at the right of the status line.
  const std::vector<Field> fields = {
      {1, 2, "From: ", kHeaderTitle},
      {1, 8, "Alice Able", kText},
      {2, 4, "To: ", kHeaderTitle},
      {2, 8, "Bob Baker", kQuote},
      {3, 2, "Subj: ", kHeaderTitle},
      {3, 8, "The subject", kHeader},
      {1, 55, "Msg Num: ", kHeaderTitle},
      {1, 64, "    7", kHeader},
      {1, 70, "of ", kHeaderTitle},
      {1, 73, "   12", kHeader},
      {2, 54, "Date: ", kHeaderTitle},
      {2, 60, "01-02-93 10:20", kHeader},
      {4, 2, "Attr: ", kHeaderTitle},
      {4, 8, FormatAttributes(attrPrivate | attrLocal), kHeader},
      {4, 60, "Replied: ", kHeaderTitle},
      {4, 69, "N", kHeader},
      {4, 71, "Read: ", kHeaderTitle},
      {4, 77, "N", kHeader},
      {5, 2, "<PREV>", hi},
      {5, 72, "<NEXT>", hi},
      {5, 31, " Reply to #5. ", hi},
      {24, 51, "F1 - Help", kStatus},
      {24, 62, " Pos: 1 of 2      ", kStatus},
  };
  // The text is compared as a whole and the colour cell by cell, since a label and its value stand
  // side by side in different colours.
  for (const Field& f : fields) {
    EXPECT_EQ(At(f.row, f.col, static_cast<int>(f.text.size())), f.text)
        << f.row << "," << f.col << Dump();
    for (size_t i = 0; i < f.text.size(); ++i)
      EXPECT_EQ(ui_cell(f.row, f.col + static_cast<int>(i)).attr, f.attr) << f.row << "," << f.col;
  }
  EXPECT_EQ(At(24, 1, 9), "Test Area");
  // Corners of a single-line box in CP437: the header takes rows 0 to 5 over the full 80 columns.
  EXPECT_EQ(ui_cell(0, 0).ch, 0xDA);  // the header box
  EXPECT_EQ(ui_cell(5, 79).ch, 0xD9);
}

TEST_F(ReadAreaTest, NextMessageRedrawsLinksAndMarks) {
  std::vector<TestMessage> msgs(2);
  msgs[0].replyTo = 12345;
  msgs[0].replyAt = 54321;
  msgs[1].num = 2;
  WriteArea(msgs);
  Read("Esc");
  EXPECT_EQ(At(5, 23, 36), " Reply to #12345.  See also #54321. ") << Dump();
  Read("Right Left Esc");
  EXPECT_EQ(At(4, 77, 1), "Y") << Dump();  // read on the earlier visit
  Read("Right Esc");
  // The second message has no links, so the text of the first must be drawn over with border line.
  // Columns 8 to 71 are those between <PREV>, which ends in column 7, and <NEXT>, which starts in
  // column 72.
  for (int c = 8; c <= 71; ++c) EXPECT_EQ(ui_cell(5, c).ch, 0xC4) << c << Dump();
  EXPECT_EQ(At(24, 62, 12), " Pos: 2 of 2");
}

TEST_F(ReadAreaTest, UnterminatedHeaderFieldsStayInsideTheBox) {
  std::vector<TestMessage> msgs(1);
  WriteArea(msgs);
  // Every byte of the subject and the date a letter, no NUL.
  std::vector<uint8_t> bytes = ReadFileBytes(PathOf("TEST.FTI"));
  std::string fti(bytes.begin(), bytes.end());
  // Records of the area start at this offset, so the replacements below hit the header of its only
  // message.
  const size_t at = testPacket.currentArea->ftiOffset;
  // The subject takes 72 bytes from byte 72 and the date 20 bytes from byte 144, right behind it.
  // Each replacement has the length of what it replaces, so the rest of the file keeps its place.
  fti.replace(at + 72, 72, std::string(72, 'S'));
  fti.replace(at + 144, 20, std::string(20, 'D'));
  WriteFile("TEST.FTI", fti);
  Read("Esc");
  // Column 8 plus 71 characters ends in column 78, next to the border in column 79, so the 72nd
  // letter is cut. The date has room for 19 of its 20 letters from column 60.
  EXPECT_EQ(At(3, 8, 71), std::string(71, 'S')) << Dump();
  EXPECT_EQ(At(2, 60, 19), std::string(19, 'D'));
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(ui_cell(r, 79).ch, 0xB3) << r << Dump();
}

TEST_F(ReadAreaTest, PositionKeepsEveryDigit) {
  struct Case {
    uint16_t position, total;
    // The text ends in column 79, so a longer one starts further left: 18 characters at 62, 19 at
    // 61, 20 at 60. Column 60 is the last that fits, as "F1 - Help" fills columns 51 to 59.
    int col;
    std::string text;
  } cases[] = {
      {1, 2, 62, " Pos: 1 of 2      "},
      {999, 9999, 62, " Pos: 999 of 9999 "},
      {9999, 65535, 61, " Pos: 9999 of 65535"},
      {65535, 65535, 60, " Pos: 65535 of 65535"},
  };
  for (const Case& c : cases) {
    // One node is enough: the position comes from the node and the total from the area, so neither
    // needs that many messages.
    testArea.messages.assign(1, MessageNode{});
    testArea.messages[0].position = c.position;
    testArea.currentMessage = 0;
    testPacket.currentArea->totalMessages = c.total;
    ShowStatusLine(testArea);
    EXPECT_EQ(At(24, c.col, static_cast<int>(c.text.size())), c.text) << c.text << Dump();
    EXPECT_EQ(At(24, 51, 9), "F1 - Help");
    // Drawing the position alone must give the same text in the same place as drawing the whole
    // line.
    ShowPosition(testArea);
    EXPECT_EQ(At(24, c.col, static_cast<int>(c.text.size())), c.text) << c.text << Dump();
  }
}

TEST_F(ReadAreaTest, NetmailSenderShowsTheAddressIn46Characters) {
  std::vector<TestMessage> msgs(1);
  msgs[0].from = std::string(35, 'N');
  WriteArea(msgs);
  testPacket.currentArea->areaFlags = areaNetmail;
  Read("Esc");
  // The 35 letters and the comma with its blank take 37 of the 46 columns, which leaves nine for
  // the address: "1:234/5" fits with two blanks after it, "65535:65535" is cut to "65535:655".
  EXPECT_EQ(At(1, 8, 46), std::string(35, 'N') + ", 1:234/5  ") << Dump();
  msgs[0].zone = msgs[0].net = msgs[0].node = 65535;
  WriteArea(msgs);
  testPacket.currentArea->areaFlags = areaNetmail;
  Read("Esc");
  EXPECT_EQ(At(1, 8, 46), std::string(35, 'N') + ", 65535:655") << Dump();
  EXPECT_EQ(At(1, 54, 1), " ");
}

TEST_F(ReadAreaTest, MouseClicks) {
  TwoMessages(30);
  // The click is queued ahead of the keys of Read, so the reader gets it first.
  backend_.PushClick(5, 74);  // <NEXT>
  Read("Esc");
  EXPECT_EQ(MsgNum(), "    2") << Dump();
  backend_.PushClick(20, 10);  // lower text rows scroll down
  Read("Esc");
  EXPECT_EQ(TextRow(6), "Line 2") << Dump();
  // Without this scroll down the text would be at its top already and the click that goes up would
  // prove nothing.
  backend_.PushClick(20, 10);
  backend_.PushClick(5, 40);  // between the labels: up
  Read("Esc");
  EXPECT_EQ(TextRow(6), "Line 1") << Dump();
}

TEST_F(ReadAreaTest, FirstAndLast) {
  std::vector<TestMessage> msgs(3);
  for (int i = 0; i < 3; ++i) msgs[i].num = static_cast<uint16_t>(i + 1);
  WriteArea(msgs);
  Read("l Esc");
  EXPECT_EQ(MsgNum(), "    3");
  // L moves to the last message first, so that f has a way to go back.
  Read("L f Esc");
  EXPECT_EQ(MsgNum(), "    1");
}

TEST_F(ReadAreaTest, EscWithTheAutomaticTitleScanReturnsToTheList) {
  TwoMessages(3);
  gConfig.cfg.options = optAutoTitleScan;
  // Scan on entry: choose the second; Esc: the scan again; Esc there leaves.
  Read("Down Enter Esc Esc F10");
  EXPECT_EQ(backend_.PendingKeys(), 1u);
  EXPECT_EQ(MsgNum(), "    2") << Dump();
}

TEST_F(ReadAreaTest, EmptyTextShowsAnEmptyArea) {
  std::vector<TestMessage> msgs(2);
  msgs[0].text = "x";
  msgs[1].num = 2;
  WriteArea(msgs);
  // The first text is one line without a closing carriage return. The scrolling keys find nothing
  // to scroll, and Space goes on to the second message.
  Read("Down PgDn End Space Esc");
  EXPECT_EQ(MsgNum(), "    2") << Dump();
}

TEST_F(ReadAreaTest, SignatureLinesAreCaptured) {
  std::vector<TestMessage> msgs(1);
  msgs[0].text = "Hello\r... Signed by me\r--- tear\r";
  WriteArea(msgs);
  Read("Esc");
  EXPECT_EQ(testArea.signatureCapture, "... Signed by me");
  // Text starts in row 6, so the signature line is in row 7 and the tear line in row 8.
  EXPECT_EQ(ui_cell(7, 0).attr, kSig);
  EXPECT_EQ(ui_cell(8, 0).attr, kTear);
}

TEST_F(ReadAreaTest, AltAWithoutASignatureLineSaysSo) {
  std::vector<TestMessage> msgs(2);
  msgs[0].text = "Hello\r...no blank after the dots\r";
  msgs[1].num = 2;
  msgs[1].text = "Hi\r... Signed by me\r";
  WriteArea(msgs);
  // Alt-H takes a picture of the screen. The first one catches the box over message 1, which Esc
  // then closes; the second is taken after Alt-A on message 2, where no box may appear.
  Read("Alt-A Alt-H Esc Right Alt-A Alt-H Esc");
  ASSERT_EQ(gShots.size(), 2u);
  const std::string box = LastShotText();
  EXPECT_NE(ShotRow(gShots[0], 12).find(" No Signature Line to Adopt! "), std::string::npos)
      << ShotText(gShots[0]);
  EXPECT_EQ(ShotAttr(gShots[0], 12, 40), 0x4F);
  EXPECT_EQ(box.find("No Signature Line"), std::string::npos) << box;
}

// Which hook each key starts; the reader itself only shows the box of a
// message without a signature line.
TEST_F(ReadAreaTest, ReplyKeysStartTheirHooks) {
  // A static local can be used by the lambdas below without a capture.
  static std::string started;
  testArea.hooks.reply = [](AreaSession&) { started += "reply "; };
  testArea.hooks.enterMessage = [](AreaSession&) { started += "enter "; };
  testArea.hooks.adoptSignature = [](AreaSession& session) {
    started += "adopt:" + session.signatureCapture + " ";
  };
  struct Case {
    const char* keys;
    const char* started;
  };
  // In the last case the first Esc closes the box about the missing signature line and the second
  // leaves the reader; the adopt hook must not run.
  const Case cases[] = {
      {"R Esc", "reply "},
      {"r Esc", "reply "},
      {"E e Ins Esc", "enter enter enter "},
      {"Alt-A Esc", "adopt:... Signed "},
      {"Right Alt-A Esc Esc", ""},
  };
  std::vector<TestMessage> msgs(2);
  msgs[0].text = "Hello\r... Signed\r";
  msgs[1].num = 2;
  msgs[1].text = "No signature\r";
  WriteArea(msgs);
  for (const Case& c : cases) {
    started.clear();
    Read(c.keys);
    EXPECT_EQ(started, c.started) << c.keys;
  }
}

}  // namespace
