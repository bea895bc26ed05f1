/*
 * Drives TitleScan over an area of fifty messages: keys are queued by name, the call runs the list
 * to its end, and then its return value and the captured screens are compared. The keys must be
 * pushed before the call, since nothing else feeds the list while it runs. Alt-H in a key string
 * is the point where the screen is captured into gShots, so rows and colours are checked as they
 * stood with the list still open. Indices count from 0, message numbers on screen from 1.
 */
#include <vector>

#include "area_fixture.h"

namespace {

class TitleScanTest : public AreaTest {
 protected:
  void FiftyMessages() {
    std::vector<TestMessage> msgs(50);
    for (int i = 0; i < 50; ++i) {
      msgs[i].num = static_cast<uint16_t>(i + 1);
      msgs[i].subject = "Subject " + std::to_string(i + 1);
    }
    // Indices 21 and 23 are messages 22 and 24. The names go to messages 25 to 27, in differing
    // case, so a match must ignore case.
    msgs[21].attributes = msgRead;
    msgs[23].attributes = msgRead | msgReplied;
    msgs[24].from = "USER NAME";
    msgs[25].to = "user name";
    msgs[26].from = "User Name";
    msgs[26].to = "USER NAME";
    WriteArea(msgs);
    ASSERT_EQ(GatherMessages(testArea), 0);
  }
};

TEST_F(TitleScanTest, OpensOnThePageOfTheCurrentMessage) {
  FiftyMessages();
  testArea.currentMessage = 22;  // message 23
  ASSERT_TRUE(backend_.PushKeys("Alt-H Enter"));
  EXPECT_EQ(TitleScan(testArea), 22);
  EXPECT_EQ(testArea.currentMessage, 22);
  ASSERT_EQ(gShots.size(), 1u);
  const auto& shot = gShots[0];
  // Items from row 3: messages 22 to 42, the bar on the second line.
  EXPECT_EQ(ShotRow(shot, 3).substr(2, 7), "*   22 ") << ShotRow(shot, 3);
  // Rows 3 to 23 give 21 lines a page, so pages start at messages 1, 22 and 43.
  EXPECT_EQ(ShotRow(shot, 23).substr(2, 7), "    42 ") << ShotRow(shot, 23);
  EXPECT_EQ(ShotAttr(shot, 4, 10), 0x71);
  EXPECT_EQ(ShotAttr(shot, 3, 10), 0x1B);
  // Message 24 has both msgRead and msgReplied; the replied mark wins over "*".
  EXPECT_EQ(ShotRow(shot, 5).substr(2, 1), "~");
  EXPECT_EQ(ShotAttr(shot, 6, 10), 0x1E);  // from the user
  EXPECT_EQ(ShotAttr(shot, 7, 10), 0x1D);  // to the user
  EXPECT_EQ(ShotAttr(shot, 8, 10), 0x1D);  // both
  EXPECT_NE(ShotRow(shot, 1).find(" Test Area "), std::string::npos);
  EXPECT_EQ(ShotRow(shot, 24).substr(1, 21), " * = Previously Read ");
  // The heading from column 6, with the first run of lines drawn over its " #".
  const std::string line(6, static_cast<char>(0xC4));
  EXPECT_EQ(ShotRow(shot, 2).substr(2, 13), line + "  From ") << ShotRow(shot, 2);
  EXPECT_EQ(ShotAttr(shot, 2, 7), 0x1A);
  EXPECT_EQ(ShotAttr(shot, 2, 8), 0x1F);
  EXPECT_EQ(ShotAttr(shot, 2, 20), 0x1A);
  EXPECT_EQ(ShotRow(shot, 2).substr(28, 5), "  To ");
  EXPECT_EQ(ShotAttr(shot, 2, 28), 0x1A);  // the blank after a run
  EXPECT_EQ(ShotRow(shot, 2).substr(48, 9), "  Subject");
}

TEST_F(TitleScanTest, MonochromeBracketsTheUsersNames) {
  FiftyMessages();
  gConfig.forceMono = true;
  testArea.currentMessage = 21;
  ASSERT_TRUE(backend_.PushKeys("Alt-H Esc"));
  EXPECT_EQ(TitleScan(testArea), -1);
  ASSERT_EQ(gShots.size(), 1u);
  // Message 27 is on row 8; line columns start at screen column 2.
  std::string line = ShotRow(gShots[0], 8).substr(2);
  // Offsets here are two less than screen columns, so the brackets open at columns 9 and 29.
  EXPECT_EQ(line.substr(7, 11), "[User Name]") << line;
  EXPECT_EQ(line.substr(27, 11), "[USER NAME]") << line;
}

TEST_F(TitleScanTest, PagesAndKeepsTheMessageOnEsc) {
  FiftyMessages();
  testArea.currentMessage = 3;
  ASSERT_TRUE(backend_.PushKeys("PgDn Alt-H Esc"));
  EXPECT_EQ(TitleScan(testArea), -1);
  EXPECT_EQ(testArea.currentMessage, 3);
  ASSERT_EQ(gShots.size(), 1u);
  EXPECT_EQ(ShotRow(gShots[0], 3).substr(2, 7), "*   22 ");
}

TEST_F(TitleScanTest, QLeavesAsEscDoes) {
  FiftyMessages();
  testArea.currentMessage = 3;
  for (const char* keys : {"PgDn q", "Q"}) {
    // The second round needs no reset, because leaving with q must have kept index 3.
    ASSERT_TRUE(backend_.PushKeys(keys));
    EXPECT_EQ(TitleScan(testArea), -1) << keys;
    EXPECT_EQ(testArea.currentMessage, 3) << keys;
  }
}

TEST_F(TitleScanTest, LastPageAndUpPastTheFirstLine) {
  FiftyMessages();
  testArea.currentMessage = 0;
  // Last page holds 43..50; Up on its first line goes to the previous page,
  // last line (42).
  ASSERT_TRUE(backend_.PushKeys("Ctrl-PgDn Home Up Enter"));
  EXPECT_EQ(TitleScan(testArea), 41);
  testArea.currentMessage = 0;
  // Without Home the bar ends on message 50, index 49.
  ASSERT_TRUE(backend_.PushKeys("Ctrl-PgDn Enter"));
  EXPECT_EQ(TitleScan(testArea), 49);
}

TEST_F(TitleScanTest, RestoresTheScreen) {
  FiftyMessages();
  ui_print_abs(10, 10, 0x07, "underneath");
  ASSERT_TRUE(backend_.PushKeys("Esc"));
  TitleScan(testArea);
  EXPECT_EQ(At(10, 10, 10), "underneath");
  EXPECT_EQ(gClock.attribute, MessageClockColour());
}

}  // namespace
