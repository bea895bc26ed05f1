#include "archive/archive_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_run.h"
#include "archive/archive_store.h"
#include "support/files.h"
#include "support/kit_test.h"

namespace {

std::vector<std::string> gScreens;

void Keep(WatchingBackend&) {
  gScreens.push_back(KitScreenText());
}

bool AnyScreenShows(const std::string& text) {
  for (const std::string& s : gScreens)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

std::string AllScreens() {
  std::string all;
  for (const std::string& s : gScreens) all += s + "----\n";
  return all;
}

class ArchiveSearchTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    gScreens.clear();
    backend_.onWait = Keep;
    gConfig.configPath = Dir() + kConfigFileName;
  }
  void Fill(int count) {
    ArchiveDb db;
    ASSERT_EQ(OpenArchive(ArchivePath(), &db).status, DbStatus::kOk);
    ArchiveWriter w(db);
    ASSERT_EQ(w.Begin({"DEMO", "DEMO.MO1", "2026-03-01 00:00:00"}), DbStatus::kOk);
    for (int i = 1; i <= count; ++i) {
      ArchivedMessage m;
      m.board = i % 2 ? "DEMO" : "OTHER";
      m.area = "1";
      m.tag = "GENERAL";
      m.title = "General talk";
      m.number = i;
      m.from = "Writer " + std::to_string(i);
      m.to = "All";
      m.subject = "Subject " + std::to_string(i);
      char date[32];
      std::snprintf(date, sizeof date, "2026-03-%02d 12:00:00", i);
      m.date = date;
      m.sortDate = date;
      m.body = "Words before lunch and after, number " + std::to_string(i) + ".\n";
      ASSERT_EQ(w.Add(m), AddResult::kAdded);
    }
    ASSERT_EQ(w.Commit(), DbStatus::kOk);
  }
};

TEST_F(ArchiveSearchTest, HitsFillTheScreenNewestFirstAndEnterShowsTheMessage) {
  Fill(20);
  ASSERT_TRUE(backend_.PushKeys("Text:lunch Enter Enter Esc End Esc Esc"));
  SearchArchiveItem();
  ASSERT_TRUE(AnyScreenShows("Find:")) << AllScreens();
  // The list: eleven hits on the 25 rows, two rows each, newest first.
  std::string list;
  for (const std::string& s : gScreens)
    if (s.find("Subject 20") != std::string::npos && s.find("Find:") == std::string::npos) {
      list = s;
      break;
    }
  ASSERT_NE(list, "") << AllScreens();
  EXPECT_NE(list.find("2026-03-20 OTHER    GENERAL    Writer 20          Subject 20"),
            std::string::npos)
      << list;
  EXPECT_NE(list.find("Words before lunch and after, number 20."), std::string::npos) << list;
  EXPECT_NE(list.find("Subject 10"), std::string::npos) << list;
  EXPECT_EQ(list.find("Subject 9 "), std::string::npos) << list;
  EXPECT_NE(list.find(" 20 hits "), std::string::npos) << list;
  // The message of the first hit on the message screen.
  EXPECT_TRUE(AnyScreenShows("Writer 20")) << AllScreens();
  bool shown = false;
  for (const std::string& s : gScreens)
    shown = shown || (s.find("From: Writer 20") != std::string::npos &&
                      s.find("Words before lunch and after, number 20.") != std::string::npos);
  EXPECT_TRUE(shown) << AllScreens();
  // End reaches the last hit, every one read.
  EXPECT_TRUE(AnyScreenShows("Subject 1 ")) << AllScreens();
  EXPECT_TRUE(AnyScreenShows("Writer 1  ")) << AllScreens();
}

bool gMarked = false;

// Whether a row of the screen shows "lunch" of the snippet in the marking
// colour.
void LookForMark(WatchingBackend&) {
  for (int row = 0; row < ui_screen_rows(); ++row) {
    std::string line = KitRow(row);
    size_t col = line.find("before lunch");
    if (col == std::string::npos) continue;
    gMarked = gMarked || (ui_cell(row, static_cast<int>(col + 7)).attr == 0x1E &&
                          ui_cell(row, static_cast<int>(col)).attr == 0x1B);
  }
}

TEST_F(ArchiveSearchTest, TheWordsFoundAreMarkedInTheSnippet) {
  Fill(1);
  gMarked = false;
  backend_.onWait = LookForMark;
  ASSERT_TRUE(backend_.PushKeys("Text:lunch Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(gMarked);
}

// What the user types never breaks the search: a stray quote, operators of
// the full-text syntax, SQL.
TEST_F(ArchiveSearchTest, AnyQueryEndsInHitsOrSaysNoneMatch) {
  Fill(3);
  for (const char* typed : {"\"lunch", "lunch\"", "NOT OR AND", "'); DROP TABLE messages; --",
                            "from:", "* ^ ( ) :", "area:\"", "lunch*"}) {
    gScreens.clear();
    for (const char* c = typed; *c; ++c) backend_.PushKey(KeyCodeForChar(static_cast<uint8_t>(*c)));
    ASSERT_TRUE(backend_.PushKeys("Enter Esc Esc Esc"));
    SearchArchiveItem();
    EXPECT_FALSE(AnyScreenShows("The archive failed")) << typed << AllScreens();
    // Keys a query without hits did not need.
    while (backend_.PendingKeys()) backend_.ReadKey(0, nullptr, nullptr);
  }
  gScreens.clear();
  ASSERT_TRUE(backend_.PushKeys("Text:\"lunch Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("Subject 3")) << AllScreens();
  gScreens.clear();
  ASSERT_TRUE(backend_.PushKeys("Text:zebra Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("No archived message matches.")) << AllScreens();
  gScreens.clear();
  ASSERT_TRUE(backend_.PushKeys("Text:after:March Enter Esc Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("after: takes a day as YYYY-MM-DD.")) << AllScreens();
}

// Alt-S saves the archived message with its own area's title and number,
// and leaves the open packet's area and the reader's message as they were.
TEST_F(ArchiveSearchTest, AltSSavesTheArchivedMessage) {
  Fill(1);
  AreaNode packetArea;
  packetArea.title = "Packet area";
  testPacket.currentArea = &packetArea;
  gReader.message.header.from.set("Reader's own");
  gConfig.saveFileName = Dir() + "SAVED.TXT";
  ASSERT_TRUE(backend_.PushKeys("Text:lunch Enter Enter Alt-S Enter Esc Esc Esc"));
  SearchArchiveItem();
  const std::string saved = ReadFile(Dir() + "SAVED.TXT");
  EXPECT_NE(saved.find("  From: Writer 1 "), std::string::npos) << saved;
  EXPECT_NE(saved.find("Msg Num:     1 of     1"), std::string::npos) << saved;
  EXPECT_NE(saved.find("  Conf: General talk\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Words before lunch and after, number 1."), std::string::npos) << saved;
  EXPECT_EQ(testPacket.currentArea, &packetArea);
  EXPECT_EQ(gReader.message.header.from.str(), "Reader's own");
  testPacket.currentArea = nullptr;
}

TEST_F(ArchiveSearchTest, WithoutAnArchiveItSaysSo) {
  ASSERT_TRUE(backend_.PushKeys("Esc"));
  SearchArchiveItem();
  EXPECT_TRUE(AnyScreenShows("Nothing has been archived yet.")) << AllScreens();
}

}  // namespace
