/*
 * Drives the area list with queued keys and checks the index it returns, the pages it draws and
 * the windows it closes. SetUp fills the global testPacket with twenty areas and shows the screen
 * that ChooseArea then works on. The backend keeps a picture of the screen at each wait for a key,
 * and the tests read pages back from these pictures. The selection stays in testPacket between
 * calls, so a test that wants a fresh start must reset it.
 */
#include <gtest/gtest.h>

#include <string>

#include "packet_home.h"

namespace {

class ChooseAreaTest : public PacketHome {
 protected:
  void SetUp() override {
    PacketHome::SetUp();
    // Numbers run from 1 to 20 while list indexes run from 0 to 19, so index 18 is area 19, with
    // 10 + 18 = 28 messages.
    for (int i = 0; i < 20; ++i) {
      AreaNode a;
      a.areaNumber = std::to_string(i + 1);
      a.title = "Area number " + std::to_string(i + 1);
      a.totalMessages = static_cast<uint16_t>(10 + i);
      testPacket.areaList.push_back(a);
    }
    ShowAreaListScreen(testPacket);
  }
  int Choose(const std::string& keys) {
    EXPECT_TRUE(backend_.PushKeys(keys));
    return ChooseArea(testPacket);
  }
  // Bottom frame of the list (row lines - 6) at the first wait showing it.
  std::string FrameRow(size_t wait) const {
    std::string screen = backend_.screens.at(wait);
    size_t start = 0;
    // Each pass moves to the start of the next row. On a 25-line screen 19 passes lead to row 19,
    // counted from 0.
    for (int r = 0; r < ScreenLines() - 6; ++r) start = screen.find('\n', start) + 1;
    return screen.substr(start, screen.find('\n', start) - start);
  }
};

TEST_F(ChooseAreaTest, PagesOfNineNineAndTwo) {
  // Pages start at indexes 0, 9 and 18, so two page turns and Enter choose 18. Three keys mean
  // three waits and therefore three pictures.
  EXPECT_EQ(Choose("PgDn PgDn Enter"), 18) << Screens();
  ASSERT_EQ(backend_.screens.size(), 3u);
  struct Page {
    bool up, down;
    const char* firstRow;
  };
  const Page pages[] = {{false, true, "    1    10      0     Area number 1"},
                        {true, true, "   10    19      0     Area number 10"},
                        {true, false, "   19    28      0     Area number 19"}};
  for (size_t i = 0; i < 3; ++i) {
    std::string frame = FrameRow(i);
    EXPECT_EQ(frame.find("[PgUp]") != std::string::npos, pages[i].up) << i << "\n" << frame;
    EXPECT_EQ(frame.find("[PgDn]") != std::string::npos, pages[i].down) << i << "\n" << frame;
    EXPECT_NE(backend_.screens[i].find(pages[i].firstRow), std::string::npos)
        << i << "\n"
        << backend_.screens[i];
  }
  // The last page fills two of its nine rows; the third must not keep the text it had on page 1.
  EXPECT_EQ(backend_.screens[2].find("Area number 3\n"), std::string::npos);
  EXPECT_EQ(testPacket.currentArea, &testPacket.areaList[18]);
}

TEST_F(ChooseAreaTest, MovingPastTheEdgesTurnsThePage) {
  struct Case {
    const char* keys;
    int chosen;
  };
  const Case cases[] = {
      {"Down Down Down Down Down Down Down Down Down Enter", 9},  // page 2, row 0
      {"PgDn Up Enter", 8},                                       // page 1, last row
      {"CtrlPgDn Enter", 19},                                     // last page, last row
      {"CtrlPgDn CtrlPgUp Enter", 0},
      {"Down Down Enter", 2},
  };
  for (const auto& c : cases) {
    // The last choice is remembered, so without both resets a case would start where the one
    // before it ended.
    testPacket.currentArea = nullptr;
    testPacket.areaListSelection = 0;
    EXPECT_EQ(Choose(c.keys), c.chosen) << c.keys << Screens();
  }
}

TEST_F(ChooseAreaTest, ComesBackToTheAreaReadLast) {
  ASSERT_EQ(Choose("PgDn Down Down Down Enter"), 12);
  // Drops the pictures of the first visit, so that picture 0 is the first one of the second visit.
  backend_.screens.clear();
  EXPECT_EQ(Choose("Enter"), 12);
  ASSERT_FALSE(backend_.screens.empty());
  EXPECT_NE(backend_.screens[0].find("Area number 10"), std::string::npos);
  // The selection bar (0x71) is on the fourth row of page 2.
  EXPECT_EQ(backend_.CellAt(13, 10).attr, 0x71) << Screens();
}

TEST_F(ChooseAreaTest, EscClosesTheListAndTitle) {
  int before = ui_window_count();
  EXPECT_EQ(Choose("Esc"), -1);
  EXPECT_EQ(ui_window_count(), before - 2);
  EXPECT_EQ(testPacket.currentArea, nullptr);
}

TEST_F(ChooseAreaTest, QLeavesAsEscDoesAndSlashAsksToFind) {
  struct Case {
    const char* keys;
    int result;
  } cases[] = {{"q", -1}, {"Q", -1}, {"Down Down /", kFindInAreas}};
  for (const Case& c : cases) {
    // Leaving with q closes the title along with the list, so the screen has to be shown again for
    // the next round.
    ShowAreaListScreen(testPacket);
    EXPECT_EQ(Choose(c.keys), c.result) << c.keys;
  }
  // The list stays, on the area it was left at.
  EXPECT_EQ(testPacket.areaListSelection, 2);
  EXPECT_EQ(Choose("Enter"), 2);
}

TEST_F(ChooseAreaTest, AnEmptyListActsAsEsc) {
  // The areas go after SetUp has shown the screen. No key is queued: ChooseArea must return
  // without a wait, which the empty picture list confirms, and still close the same two windows as
  // Esc.
  testPacket.areaList.clear();
  int before = ui_window_count();
  EXPECT_EQ(ChooseArea(testPacket), -1);
  EXPECT_EQ(ui_window_count(), before - 2);
  EXPECT_TRUE(backend_.screens.empty());
}

}  // namespace
