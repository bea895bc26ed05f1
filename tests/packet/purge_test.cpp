/*
 * Checks which names count as purgeable, how matching files are gathered into a paged grid, and
 * what the purge dialog deletes for a given run of keys. The dialog tests put files in the
 * download directory, queue the keys, run PurgePackets to its end, then compare the recorded
 * screens and the files left. PacketHome gives each test a new home and backend, but cases looped
 * inside one test share them, so files and screens are reset between cases.
 */
#include "packet/purge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "packet_home.h"

namespace {

// The two weekday letters must stand third and second from the end, in upper or lower case, with
// one more character after them: A.FRI passes as FR plus I, while BOARD.FR ends in .FR and fails.
// SU1 has the right ending but nothing before it and is refused; XSU1 is enough.
TEST(PurgeCandidate, DayOfWeekInTheLastThreeCharacters) {
  struct Case {
    const char* name;
    bool offered;
  };
  const Case cases[] = {
      {"BOARD.MO1", true}, {"BOARD.SA2", true},  {"board.tu1", true},  {"BOARD.We9", true},
      {"XSU1", true},      {"BOARD.TXT", false}, {"BOARD.NEW", false}, {"SU1", false},
      {"BOARD.MO", false}, {"BOARD.FR", false},  {"A.FRI", true},      {"MOON", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPurgeCandidate(c.name), c.offered) << c.name;
}

class PurgeTest : public PacketHome {
 protected:
  // The size of a file follows from its name, and putting a name again restores a file that an
  // earlier case deleted.
  void Put(const std::vector<std::string>& names) {
    for (const std::string& name : names) WriteFile(down_ + name, "packet " + name);
  }
  // Directory order is unspecified, so the names are sorted before they are compared with a fixed
  // list.
  std::vector<std::string> Left() const {
    std::vector<std::string> names = FilesIn(down_);
    std::sort(names.begin(), names.end());
    return names;
  }
  // A key left over means the dialog ended sooner than the script expects, and it would feed the
  // next case. A failed ASSERT here leaves only this helper; the calling test goes on.
  void Purge(const std::string& keys) {
    ASSERT_TRUE(backend_.PushKeys(keys)) << keys;
    PurgePackets();
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys << "\n" << Screens();
    EXPECT_EQ(ui_window_count(), 0) << Screens();
  }
};

TEST_F(PurgeTest, CollectsPacketsOnlyAndAtMostThirtyFive) {
  Put({"BOARD.MO1", "BOARD.TXT", "BOARD.SA2"});
  // The name alone would qualify, so this entry shows that directories are left out.
  std::filesystem::create_directory(down_ + "DIR.MO1");
  PurgeGrid grid = CollectPackets();
  ASSERT_EQ(grid.files.size(), 2u);
  EXPECT_EQ(grid.files[0].name, "BOARD.MO1");
  EXPECT_EQ(grid.files[1].name, "BOARD.SA2");
  EXPECT_EQ(grid.files[0].row.substr(0, 17), "BOARD.MO1        ");
  // Seven characters of "packet " and nine of the name make 16.
  EXPECT_NE(grid.files[0].row.find("   16 bytes"), std::string::npos) << grid.files[0].row;
  EXPECT_EQ(grid.lastPage, 0);

  // With these, 42 files qualify and 35 are kept; at seven to a page they fill pages 0 to 4.
  for (int i = 0; i < 40; ++i) Put({"P" + std::to_string(100 + i) + ".TH1"});
  grid = CollectPackets();
  EXPECT_EQ(grid.files.size(), 35u);
  EXPECT_EQ(grid.lastPage, 4);
}

// Tagging, picking one, the two questions, and what is deleted. Both
// questions default to no; Esc in the list leaves it without one.
TEST_F(PurgeTest, DeletesWhatWasConfirmedAndNothingElse) {
  struct Case {
    const char* keys;
    const char* question;  // nullptr: no question is asked
    std::vector<std::string> left;
  };
  const std::vector<std::string> all = {"BOARD.MO1", "BOARD.SA2", "BOARD.TXT"};
  // Space toggles a tag, so two presses leave none and Enter asks about the highlighted file
  // alone. With tags set, Enter asks about the tagged files instead.
  const Case cases[] = {
      {"Space Down Space Enter y", "You have TAGGED 2 Items for PURGE.", {"BOARD.TXT"}},
      {"Space Down Space Enter n", "You have TAGGED 2 Items for PURGE.", all},
      {"Space Down Space Enter Enter", "You have TAGGED 2 Items for PURGE.", all},
      {"Down Space Enter Esc", "You have TAGGED 1 Item for PURGE.", all},
      {"Down Space Enter y", "You have TAGGED 1 Item for PURGE.", {"BOARD.MO1", "BOARD.TXT"}},
      {"Enter y", "Purge BOARD.MO1?", {"BOARD.SA2", "BOARD.TXT"}},
      {"Down Enter n", "Purge BOARD.SA2?", all},
      {"Enter Enter", "Purge BOARD.MO1?", all},
      {"Space Space Enter Esc", "Purge BOARD.MO1?", all},
      {"Esc", nullptr, all},
      {"Down Esc", nullptr, all},
      {"Space Down Space Esc", nullptr, all},
  };
  for (const Case& c : cases) {
    Put({"BOARD.MO1", "BOARD.TXT", "BOARD.SA2"});
    // A question recorded in an earlier case would otherwise satisfy Showed, or break the checks
    // that none was asked.
    backend_.screens.clear();
    Purge(c.keys);
    if (c.question) {
      EXPECT_TRUE(backend_.Showed(c.question)) << c.keys << "\n" << Screens();
    } else {
      EXPECT_FALSE(backend_.Showed("Purge BOARD")) << c.keys << "\n" << Screens();
      EXPECT_FALSE(backend_.Showed("for PURGE.")) << c.keys << "\n" << Screens();
    }
    EXPECT_EQ(Left(), c.left) << c.keys;
  }
}

// The answer Enter would give is the one on show.
TEST_F(PurgeTest, QuestionsShowNoAsTheirDefault) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  // The backend records the screen before it reads a key, so the N is on show before the typed n
  // arrives.
  const Case cases[] = {
      {"Enter n", "Purge BOARD.MO1? N"},
      {"Space Enter n", "Do you want to delete these packets now? N"},
  };
  for (const Case& c : cases) {
    Put({"BOARD.MO1"});
    backend_.screens.clear();
    Purge(c.keys);
    EXPECT_TRUE(backend_.Showed(c.shown)) << c.keys << "\n" << Screens();
  }
}

TEST_F(PurgeTest, ListWindowAndItsLabels) {
  Put({"BOARD.MO1", "BOARD.SA2"});
  Purge("Esc");
  ASSERT_FALSE(backend_.screens.empty());
  std::string first = backend_.screens[0];
  EXPECT_NE(first.find(" Select Packet(s) to Purge "), std::string::npos) << first;
  EXPECT_NE(first.find(" [SPACE] to TAG Item "), std::string::npos) << first;
}

TEST_F(PurgeTest, NothingToPurge) {
  Put({"BOARD.TXT"});
  Purge("Enter");
  EXPECT_TRUE(backend_.Showed("There are no files to purge.")) << Screens();
  EXPECT_EQ(Left(), std::vector<std::string>{"BOARD.TXT"});
}

// Pages of seven: tags stay with their files across pages.
TEST_F(PurgeTest, TagsOnSeveralPages) {
  std::vector<std::string> names;
  for (int i = 0; i < 9; ++i) names.push_back("B" + std::to_string(i) + ".FR1");
  Put(names);
  // B0 to B6 fill the first page. The keys tag B0, then B7 and B8 on the second, and Enter is
  // pressed back on the first.
  Purge("Space PgDn Space Down Space PgUp Enter y");
  EXPECT_TRUE(backend_.Showed("You have TAGGED 3 Items for PURGE.")) << Screens();
  EXPECT_EQ(Left(),
            (std::vector<std::string>{"B1.FR1", "B2.FR1", "B3.FR1", "B4.FR1", "B5.FR1", "B6.FR1"}));
}

// A link in the download directory goes; what it leads to stays.
TEST_F(PurgeTest, RemovesALinkNeverItsTarget) {
  WriteFile(home_ + "KEEP.MO1", "mine");
  std::filesystem::create_symlink(home_ + "KEEP.MO1", down_ + "LINK.MO1");
  Purge("Enter y");
  EXPECT_FALSE(platform::EntryExists(down_ + "LINK.MO1"));
  EXPECT_EQ(ReadFile(home_ + "KEEP.MO1"), "mine");
}

// A file that turns into a directory while the question is asked cannot be
// deleted, even by root: the user is told, the others still go.
std::string gSwapPath;
// The hot key handler takes no arguments, so the path comes from gSwapPath, which must be set
// before the key is pressed. The file goes first because a directory cannot take a name in use.
void TurnIntoDirectory() {
  platform::DeleteFile(gSwapPath);
  platform::MakeDirectory(gSwapPath);
}

TEST_F(PurgeTest, SaysWhenAFileCouldNotBeDeleted) {
  Put({"BOARD.MO1", "BOARD.SA2"});
  gSwapPath = down_ + "BOARD.MO1";
  UiHotKeyList keys;
  ui_set_hotkey(keys, key::F1 + 0x100, TurnIntoDirectory);
  ui_swap_hotkey_list(&keys);
  // F2 fires while the question is up, after both files were listed and tagged; y then confirms,
  // and Enter closes the message about the failure.
  Purge("Space Down Space Enter F2 y Enter");
  // The list is a local of this test, so it is detached before it goes out of scope.
  ui_swap_hotkey_list(nullptr);
  EXPECT_TRUE(backend_.Showed("Could not delete BOARD.MO1.")) << Screens();
  EXPECT_TRUE(platform::IsDirectory(down_ + "BOARD.MO1"));
  EXPECT_FALSE(platform::PathExists(down_ + "BOARD.SA2"));
}

}  // namespace
