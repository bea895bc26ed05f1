// Texts as today's boards send them, on the message screen and in the title
// scan: character sets by kludge or by their bytes, kludge lines hidden or
// shown with Alt-K, LF-only lines, tabs.
#include <string>
#include <vector>

#include "area_fixture.h"

namespace {

class CharsetDisplayTest : public AreaTest {};

// These constants are UTF-8, the form in which ShotUtf8Row gives back a row. The literals are
// split before an "e" because a hex escape would otherwise take that letter as another digit. The
// dash and the euro sign are not in CP437, so they can only come through as Unicode cells.
const std::string kGruesse =
    "Gr\xC3\xBC\xC3\x9F"
    "e aus K\xC3\xB6ln \xE2\x80\x94 5 \xE2\x82\xAC";
const std::string kPrivet = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
const std::string kJoerg = "J\xC3\xB6rg M\xC3\xBCller";

struct ShownCase {
  const char* name;
  std::string text;
  // An empty string asks for a blank row, which is how the cases show that a hidden line leaves
  // nothing behind. Rows past the end of the list are not looked at.
  std::vector<std::string> rows;  // from the first text row on
};

TEST_F(CharsetDisplayTest, EachTextShowsInItsCharacterSet) {
  const std::vector<ShownCase> cases = {
      {"UTF-8 by kludge",
       "\x01"
       "CHRS: UTF-8 4\r\n\x01MSGID: 2:1/2 3\r\n" +
           kGruesse + "\r\n",
       {kGruesse, ""}},
      {"CP866 by kludge",
       "\x01"
       "CHRS: CP866 2\r\x8F\xE0\xA8\xA2\xA5\xE2\r",
       {kPrivet, ""}},
      {"Latin-1 by kludge",
       "\x01"
       "CHRS: LATIN-1 2\r\xC7"
       "a va\r",
       {"\xC3\x87"
        "a va"}},
      {"UTF-8 by its bytes", "K\xC3\xB6ln\r", {"K\xC3\xB6ln"}},
      {"CP437 box",
       "\xC9\xCD\xBB\r\xC8\xCD\xBC\r",
       {"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xE2\x95\x9A\xE2\x95\x90\xE2\x95\x9D"}},
      {"LF-only lines", "first line\nsecond line\n", {"first line", "second line", ""}},
      {"a tab", "a\tb\r", {"a       b"}},
      {"SEEN-BY hidden", "text\r--- \rSEEN-BY: 1/2 3\r\x01PATH: 1/2\r", {"text", "--- ", ""}},
  };
  std::vector<TestMessage> msgs(cases.size());
  std::string keys;
  // Each text becomes one message, and the script takes one snapshot and moves on, so shot i
  // belongs to case i.
  for (size_t i = 0; i < cases.size(); ++i) {
    msgs[i].num = static_cast<uint16_t>(i + 1);
    msgs[i].text = cases[i].text;
    keys += "Alt-H Right ";
  }
  WriteArea(msgs);
  Read(keys + "Esc");
  ASSERT_EQ(gShots.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    for (size_t r = 0; r < cases[i].rows.size(); ++r) {
      std::string row = ShotUtf8Row(gShots[i], kTextTop + static_cast<int>(r));
      EXPECT_EQ(row.substr(0, cases[i].rows[r].size()), cases[i].rows[r]) << cases[i].name;
      // The offset is in bytes, as both strings are UTF-8: "K\xC3\xB6ln" is four cells but five
      // bytes, and the rest of the row from byte 5 on has to be blank.
      EXPECT_EQ(row.find_first_not_of(' ', cases[i].rows[r].size()), std::string::npos)
          << cases[i].name << ": " << row;
    }
  }
}

// The header has no character set of its own, so the CHRS line in the text has to decide for the
// names and the subject too. The second message proves it with CP866 bytes that must come out as
// kPrivet.
TEST_F(CharsetDisplayTest, HeaderFieldsAreReadInTheTextsSet) {
  std::vector<TestMessage> msgs(2);
  msgs[0].from = kJoerg;
  msgs[0].subject =
      "Gr\xC3\xBC\xC3\x9F"
      "e";
  msgs[0].text =
      "\x01"
      "CHRS: UTF-8 4\rHallo\r";
  msgs[1].num = 2;
  msgs[1].from = "\x8F\xE0\xA8\xA2\xA5\xE2";  // CP866, as its text says
  msgs[1].text =
      "\x01"
      "CHRS: CP866 2\rx\r";
  WriteArea(msgs);
  Read("Alt-H Right Alt-H Esc");
  ASSERT_EQ(gShots.size(), 2u);
  // The blank after each name makes sure that no stray character follows it.
  EXPECT_NE(ShotUtf8Row(gShots[0], 1).find("From: " + kJoerg + " "), std::string::npos);
  EXPECT_NE(ShotUtf8Row(gShots[0], 3)
                .find("Subj: Gr\xC3\xBC\xC3\x9F"
                      "e "),
            std::string::npos);
  EXPECT_NE(ShotUtf8Row(gShots[1], 1).find("From: " + kPrivet + " "), std::string::npos);
}

// Each of these characters takes three bytes and two cells. The text has 41 of them, 82 cells, two
// more than a row of 80 holds; the 45 in the subject would need 90.
TEST_F(CharsetDisplayTest, WideCharactersKeepTheLayout) {
  const std::string wide = "\xE4\xB8\xAD";
  std::vector<TestMessage> msgs(1);
  msgs[0].subject = "";
  for (int i = 0; i < 45; ++i) msgs[0].subject += wide;
  msgs[0].text.clear();
  for (int i = 0; i < 41; ++i) msgs[0].text += wide;
  msgs[0].text += "\r";
  WriteArea(msgs);
  Read("Alt-H Esc");
  ASSERT_EQ(gShots.size(), 1u);
  // 40 wide characters fill the first row, the 41st starts the next.
  const auto& shot = gShots[0];
  // The first cell of a pair holds the character and the second only the kWideTail mark, so a pair
  // may not be split between two rows.
  EXPECT_EQ(shot[kTextTop * kKitCols + 78].uc, 0x4E2Du);
  EXPECT_EQ(shot[kTextTop * kKitCols + 79].uc, kWideTail);
  EXPECT_EQ(shot[(kTextTop + 1) * kKitCols + 0].uc, 0x4E2Du);
  EXPECT_EQ(shot[(kTextTop + 1) * kKitCols + 2].ch, ' ');
  // The subject stops inside the box: its right border stays.
  EXPECT_EQ(shot[3 * kKitCols + 79].ch, 0xB3);
  // A uc of 0 means the cell is drawn from its CP437 byte, so no half of a wide character stands
  // right before the border.
  EXPECT_EQ(shot[3 * kKitCols + 78].uc, 0u);
}

TEST_F(CharsetDisplayTest, AltKShowsAndHidesKludgeLines) {
  std::vector<TestMessage> msgs(2);
  msgs[0].text =
      "\x01"
      "CHRS: UTF-8 4\r\x01MSGID: 2:1/2 3\rK\xC3\xB6ln\rSEEN-BY: 1/2\r";
  msgs[1].num = 2;
  msgs[1].text = "\x01PID: x\rnext\r";
  WriteArea(msgs);
  // The four shots are the first text with its kludge lines hidden, then shown, the next text with
  // them still shown, and the same text with them hidden again.
  Read("Alt-H Alt-K Alt-H Right Alt-H Alt-K Alt-H Esc");
  ASSERT_EQ(gShots.size(), 4u);
  EXPECT_EQ(ShotUtf8Row(gShots[0], kTextTop).substr(0, 5), "K\xC3\xB6ln");
  EXPECT_EQ(ShotUtf8Row(gShots[1], kTextTop).substr(0, 16), "@CHRS: UTF-8 4  ");
  EXPECT_EQ(ShotUtf8Row(gShots[1], kTextTop + 1).substr(0, 16), "@MSGID: 2:1/2 3 ");
  EXPECT_EQ(ShotUtf8Row(gShots[1], kTextTop + 2).substr(0, 5), "K\xC3\xB6ln");
  EXPECT_EQ(ShotUtf8Row(gShots[1], kTextTop + 3).substr(0, 12), "SEEN-BY: 1/2");
  // The colour is taken from the screen and compared: it must differ from that of plain text, and
  // the SEEN-BY line must share it although it has no \x01 in front.
  Attr kludge = ShotAttr(gShots[1], kTextTop, 0);
  EXPECT_NE(kludge, kText);
  EXPECT_EQ(ShotAttr(gShots[1], kTextTop + 3, 0), kludge);
  EXPECT_EQ(ShotAttr(gShots[1], kTextTop + 2, 0), kText);
  // Shown for the next text too, until Alt-K again.
  EXPECT_EQ(ShotUtf8Row(gShots[2], kTextTop).substr(0, 7), "@PID: x");
  EXPECT_EQ(ShotUtf8Row(gShots[3], kTextTop).substr(0, 5), "next ");
}

// Neither message has any text here, so no CHRS line can help and the bytes of each field decide.
// The first name is valid UTF-8; in the second, \x94 and \x81 cannot stand alone in UTF-8 and are
// read as CP437, which gives the same name.
TEST_F(CharsetDisplayTest, TitleScanReadsEachFieldByItsBytes) {
  std::vector<TestMessage> msgs(2);
  msgs[0].from = kJoerg;
  msgs[0].to = "USER NAME";
  msgs[0].subject = kGruesse;
  msgs[1].num = 2;
  msgs[1].from = "J\x94rg M\x81ller";  // CP437
  WriteArea(msgs);
  gConfig.forceMono = true;
  ASSERT_EQ(GatherMessages(testArea), 0);
  // The keys are queued before the call because TitleScan takes them while it runs.
  ASSERT_TRUE(backend_.PushKeys("Alt-H Esc"));
  TitleScan(testArea);
  ASSERT_EQ(gShots.size(), 1u);
  std::string first = ShotUtf8Row(gShots[0], 3);
  std::string second = ShotUtf8Row(gShots[0], 4);
  // Columns as in a CP437 list; the user's name bracketed by columns.
  EXPECT_NE(first.find("    1  " + kJoerg + "        [USER NAME]          " + kGruesse + " "),
            std::string::npos)
      << first;
  // Padding goes by cells, not bytes: the sender's name is 11 cells but 13 bytes in UTF-8. Eight
  // blanks and a bracket in the first row match nine blanks here, so both receivers start in the
  // same column.
  EXPECT_NE(second.find("    2  " + kJoerg + "         Bob Baker "), std::string::npos) << second;
}

}  // namespace
