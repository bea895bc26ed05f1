#include "reader/find_text.h"

#include <string>
#include <vector>

#include "area_fixture.h"

namespace {

MessageText TextOf(const std::string& text) {
  MessageText m;
  m.text.assign(text.begin(), text.end());
  m.text.push_back(0);
  m.textLength = static_cast<int32_t>(text.size());
  return m;
}

TEST(FindTextIn, Table) {
  const struct {
    const char* text;
    const char* find;
    int32_t from, at;
  } cases[] = {
      {"New firmware out", "FIRMWARE", 0, 4},  // either case
      {"New FirmWare out", "firmware", 0, 4},
      {"firmware", "firmware", 0, 0},                // the whole text
      {"firm\rware", "firmware", 0, -1},             // never across a line end
      {"a firmware b firmware", "firmware", 3, 13},  // from a byte on
      {"abc", "", 0, -1},                            // nothing to find
      {"abc", "abcd", 0, -1},                        // longer than the text
      {"[x] {x}", "{X}", 0, 4},                      // only a to z fold
      {"[x]", "{X}", 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindTextIn(TextOf(c.text), platform::MakeTextNeedle(c.find), c.from), c.at)
        << c.text << " / " << c.find;
  }
}

using FindTextTest = AreaTest;

// '/' finds the text in a text or a header from the message on screen on
// and opens the message at the line of the match; 'n' goes on to the next
// match, in the same message first; at the end a box says there is none.
TEST_F(FindTextTest, SlashAndNWalkTheMatchesInReadingOrder) {
  std::vector<TestMessage> msgs(4);
  for (size_t i = 0; i < msgs.size(); ++i) msgs[i].num = static_cast<uint16_t>(i + 1);
  msgs[0].text = "Nothing here\r";
  msgs[1].text =
      NumberedLines(40) + "The new Firmware is out\r" + NumberedLines(3) + "firmware again\r";
  msgs[2].text = "Plain text\r";
  msgs[2].subject = "FIRMWARE news";
  msgs[3].text = "Nothing either\r";
  WriteArea(msgs);
  testPacket.areaList[0].title = "Test Area";
  // Snapshots: after '/', after each 'n', and at the box at the end.
  Read("/ Text:firmware F10 Alt-H n Alt-H n Alt-H n Alt-H Esc Esc");
  ASSERT_EQ(gShots.size(), 4u) << Dump();
  auto msgNum = [](const std::vector<Cell>& shot) { return ShotRow(shot, 1).substr(64, 5); };
  EXPECT_EQ(msgNum(gShots[0]), "    2");
  EXPECT_NE(ShotRow(gShots[0], kTextTop).find("The new Firmware is out"), std::string::npos)
      << ShotText(gShots[0]);
  EXPECT_EQ(msgNum(gShots[1]), "    2");
  EXPECT_NE(ShotRow(gShots[1], kTextTop).find("firmware again"), std::string::npos)
      << ShotText(gShots[1]);
  EXPECT_EQ(msgNum(gShots[2]), "    3");  // in the subject alone
  EXPECT_NE(ShotText(gShots[3]).find("No more matches in this area."), std::string::npos)
      << ShotText(gShots[3]);
  EXPECT_EQ(msgNum(gShots[3]), "    3");
}

TEST_F(FindTextTest, AnEmptyTextFindsNothingAndTheLastIsOfferedAgain) {
  std::vector<TestMessage> msgs(2);
  msgs[1].num = 2;
  msgs[1].text = "target\r";
  WriteArea(msgs);
  Read("/ F10 Alt-H / Text:target Enter Left / Alt-H F10 Alt-H Esc Esc");
  ASSERT_EQ(gShots.size(), 3u) << Dump();
  auto msgNum = [](const std::vector<Cell>& shot) { return ShotRow(shot, 1).substr(64, 5); };
  EXPECT_EQ(msgNum(gShots[0]), "    1");  // the empty text was refused
  EXPECT_NE(ShotText(gShots[1]).find("Find text: target"), std::string::npos)
      << ShotText(gShots[1]);
  EXPECT_EQ(msgNum(gShots[2]), "    2");
}

// The field of the form lies inside its frame: the longest text keeps the
// frame and what is beside it.
TEST_F(FindTextTest, TheFormHoldsItsFieldInsideItsFrame) {
  WriteArea(std::vector<TestMessage>(1));
  Read("/ Text:" + std::string(60, 'x') + " Alt-H Esc Esc");
  ASSERT_EQ(gShots.size(), 1u) << Dump();
  const std::string shot = ShotText(gShots[0]);
  const size_t at = shot.find("Find text: " + std::string(60, 'x'));
  ASSERT_NE(at, std::string::npos) << shot;
  const std::string rest = shot.substr(at, shot.find('\n', at) - at);
  EXPECT_NE(rest.find('\xB3'), std::string::npos) << shot;  // the frame's right side
}

// A text typed in the form (CP437) finds its letters in either case in
// texts of any character set, and the matches stand out.
TEST_F(FindTextTest, TypedLettersBeyondAsciiFindTheirCapitalsInEverySet) {
  std::vector<TestMessage> msgs(4);
  for (size_t i = 0; i < msgs.size(); ++i) msgs[i].num = static_cast<uint16_t>(i + 1);
  msgs[0].text = "Nothing here\r";
  msgs[1].text =
      "\x01"
      "CHRS: UTF-8 4\rGr\xC3\xBC\xC3\x9F"
      "e aus K\xC3\x96LN\r";
  msgs[2].text = "Wir sind in K\x99LN.\r";  // CP437
  msgs[3].text = "Koeln\r";
  WriteArea(msgs);
  Read("/ Text:k\x94ln F10 Alt-H n Alt-H n Alt-H Esc Esc");
  ASSERT_EQ(gShots.size(), 3u) << Dump();
  auto msgNum = [](const std::vector<Cell>& shot) { return ShotRow(shot, 1).substr(64, 5); };
  const Attr match = MatchColour(kText);
  const struct {
    const char* number;
    const char* line;
    int col;
  } hits[] = {{"    2",
               "Gr\xC3\xBC\xC3\x9F"
               "e aus K\xC3\x96LN",
               10},
              {"    3", "Wir sind in K\xC3\x96LN.", 12}};
  for (size_t i = 0; i < 2; ++i) {
    const auto& shot = gShots[i];
    EXPECT_EQ(msgNum(shot), hits[i].number) << ShotText(shot);
    EXPECT_EQ(ShotUtf8Row(shot, kTextTop).rfind(hits[i].line, 0), 0u)
        << ShotUtf8Row(shot, kTextTop);
    EXPECT_EQ(ShotAttr(shot, kTextTop, hits[i].col - 1), kText) << i;
    for (int c = hits[i].col; c < hits[i].col + 4; ++c)
      EXPECT_EQ(ShotAttr(shot, kTextTop, c), match) << i << " col " << c;
    EXPECT_EQ(ShotAttr(shot, kTextTop, hits[i].col + 4), kText) << i;
  }
  EXPECT_NE(ShotText(gShots[2]).find("No more matches in this area."), std::string::npos);
}

// Every match on screen stands out, in the message the find opened; a
// message reached by moving on shows its text plain.
TEST_F(FindTextTest, EveryMatchOnScreenStandsOutInTheMessageFound) {
  std::vector<TestMessage> msgs(2);
  msgs[0].text = "firmware and FIRMWARE\rnothing\rold firmware\r";
  msgs[1].num = 2;
  msgs[1].text = "firmware too\r";
  WriteArea(msgs);
  Read("/ Text:firmware F10 Alt-H Right Alt-H Esc Esc");
  ASSERT_EQ(gShots.size(), 2u) << Dump();
  const Attr match = MatchColour(kText);
  auto spans = [&](const std::vector<Cell>& shot, int row) {
    std::string marks;
    for (int c = 0; c < 24; ++c) marks += ShotAttr(shot, row, c) == match ? '^' : '.';
    return marks;
  };
  EXPECT_EQ(spans(gShots[0], kTextTop), "^^^^^^^^.....^^^^^^^^...");
  EXPECT_EQ(spans(gShots[0], kTextTop + 1), "........................");
  EXPECT_EQ(spans(gShots[0], kTextTop + 2), "....^^^^^^^^............");
  EXPECT_EQ(spans(gShots[1], kTextTop), "........................");
}

}  // namespace
