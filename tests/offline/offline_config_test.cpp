/*
 * Checks how the offline configuration travels between the INF, the working copy in testOffline
 * and the PDQ in the reply directory. The INF fills the working copy; one writer saves the header
 * with the selected area tags, the other asks first and replaces the header alone. At the start a
 * pending PDQ can be loaded in place of the INF's values. Answers are queued with Keys before the
 * call that asks or reports an error, and loading from the INF again resets the working copy and
 * its changed flag.
 */
#include "offline/offline_config.h"

#include <gtest/gtest.h>

#include <string>

#include "offline_fixture.h"
#include "platform/files.h"

namespace {

class OfflineConfigTest : public OfflineTest {
 protected:
  // Loads the working copy from the INF, selects areas by their flags and
  // writes the PDQ with them.
  bool SaveAreas() {
    LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
    EXPECT_TRUE(LoadAreaChoices(testOffline, testPacket));
    bool written = WritePdqWithAreas(testOffline, testPacket);
    // The choices are released only after the write, which takes its tags from them.
    ReleaseAreaChoices(testOffline);
    return written;
  }
};

TEST_F(OfflineConfigTest, TheInfGivesTheDoorSettings) {
  UseInf(kDoorInf);
  // Set beforehand so that the last check proves that loading clears the flag.
  testOffline.offlineChanged = true;
  LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
  const PdqHeader& w = testOffline.working;
  EXPECT_EQ(w.keywords[0].str(), "KESTREL");
  EXPECT_EQ(w.keywords[1].str(), "OFFLINE");
  EXPECT_EQ(w.keywords[2].str(), "");
  EXPECT_EQ(w.filters[0].str(), "SPAM");
  EXPECT_EQ(w.macros[0].str(), "MACRO ONE");
  EXPECT_EQ(w.password.str(), "Secret");
  EXPECT_EQ(w.passwordType, 1);
  EXPECT_EQ(w.doorFlags, 0x0125);
  EXPECT_FALSE(testOffline.offlineChanged);
}

TEST_F(OfflineConfigTest, ALongMacroIsCutToItsSlot) {
  // The lengths lie on both sides of the limit of 77 characters. The slot has 78 bytes from 420,
  // so byte 497 must stay zero and the next macro starts at 498. A macro of 79 loses its last two
  // characters and must not spill into NEXT.
  for (size_t length : {10u, 77u, 78u, 79u}) {
    std::string macro(length, 'm');
    UseInf("macro \"" + macro + "\"\nmacro \"NEXT\"\n");
    LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
    std::string header = PdqHeaderBytes(testOffline.working);
    std::string first = header.substr(420, 78);
    EXPECT_EQ(first.substr(0, first.find('\0')), macro.substr(0, 77)) << length;
    EXPECT_EQ(header[420 + 77], '\0') << length;
    EXPECT_EQ(header.substr(498, 5), std::string("NEXT\0", 5)) << length;
  }
}

TEST_F(OfflineConfigTest, ThePasswordGoesOutScrambledAsTheInfHeldIt) {
  // The samples include bytes above 0x7F and a password of 20 characters, which with its
  // terminator fills the 21-byte slot.
  for (const char* password : {"Secret", "a b~", "\x8E\x99", "PASSWORDOF20LETTERS!", ""}) {
    UseInf(std::string("password \"") + password + "\" type=3\narea 1 ONE \"One\" flags=1\n");
    ASSERT_TRUE(SaveAreas());
    DecodedPdq pdq = ReadPdq();
    // Stored bytes are compared with stored bytes: the INF's slot at 162 and the PDQ's must match
    // although the working copy between them holds plain text.
    EXPECT_EQ(pdq.storedPassword, InfText(162, 21)) << password;
    EXPECT_EQ(testOffline.working.password.str(), password) << "the working copy stays plain";
  }
  // The file is the one saved by the last pass of the loop, so this check depends on the order of
  // the passwords.
  std::string bytes = ReadFile(Pdq());
  EXPECT_EQ(bytes.substr(654, 21), std::string(21, '\0')) << "an empty password";
}

TEST_F(OfflineConfigTest, TheAreaListFollowsTheHeaderInInfOrder) {
  UseInf(kDoorInf);
  LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
  ASSERT_TRUE(LoadAreaChoices(testOffline, testPacket));
  // Stops the test here on a wrong count, before the choices are indexed.
  ASSERT_EQ(testOffline.areaChoices.size(), 3u);
  EXPECT_TRUE(testOffline.areaChoices[0].selected);
  EXPECT_TRUE(testOffline.areaChoices[1].selected);
  EXPECT_FALSE(testOffline.areaChoices[2].selected);
  // Swapping the first area for the third leaves LOCAL and FILES, which shows that the tags come
  // from the current choices and not from the INF's flags.
  testOffline.areaChoices[0].selected = false;
  testOffline.areaChoices[2].selected = true;
  testOffline.offlineChanged = true;
  ASSERT_TRUE(WritePdqWithAreas(testOffline, testPacket));

  std::string bytes = ReadFile(Pdq());
  ASSERT_EQ(bytes.size(), kPdqHeaderSize + 2 * kPdqAreaTagSize);
  // The first tag starts at byte 678, straight after the header, and is filled with zeros to 21
  // bytes: 5 for LOCAL and 16 more.
  EXPECT_EQ(bytes.substr(678, 21), std::string("LOCAL") + std::string(16, '\0'));
  DecodedPdq pdq = ReadPdq();
  EXPECT_EQ(pdq.areaTags, (std::vector<std::string>{"LOCAL", "FILES"}));
  EXPECT_EQ(pdq.keywords[1], "OFFLINE");
  EXPECT_EQ(pdq.doorFlags, 0x0125 | pdqAreaList);
  EXPECT_FALSE(testOffline.offlineChanged);
  EXPECT_EQ(ReadFile(Upi()).size(), kUpiHeaderSize);
}

TEST_F(OfflineConfigTest, NoAreaSelectedStillMarksTheAreaList) {
  UseInf("doorflags 0x0001\narea 1 ONE \"One\"\n");
  ASSERT_TRUE(SaveAreas());
  EXPECT_EQ(ReadFile(Pdq()).size(), kPdqHeaderSize);
  // With no tags behind the header, this bit is the only sign in the file that an area list was
  // saved.
  EXPECT_EQ(ReadPdq().doorFlags, pdqHotkeys | pdqAreaList);
}

TEST_F(OfflineConfigTest, AHeaderOnlySaveKeepsTheAreaList) {
  UseInf(kDoorInf);
  ASSERT_TRUE(SaveAreas());
  std::string before = ReadFile(Pdq());

  // The area save has put its PDQ on disk; loading again gives a working copy with the INF's own
  // door flags for the second save.
  LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
  testOffline.working.keywords[3].set("NEW");
  testOffline.offlineChanged = true;
  ASSERT_TRUE(Keys("y"));
  WritePdqHeader(testOffline, testPacket);
  std::string after = ReadFile(Pdq());
  ASSERT_EQ(after.size(), before.size());
  // All bytes behind the header must be the old ones, or a change of keyword would cost the user
  // the area choices.
  EXPECT_EQ(after.substr(kPdqHeaderSize), before.substr(kPdqHeaderSize));
  DecodedPdq pdq = ReadPdq();
  EXPECT_EQ(pdq.keywords[3], "NEW");
  EXPECT_EQ(pdq.areaTags, (std::vector<std::string>{"GENERAL", "LOCAL"}));
  EXPECT_EQ(pdq.doorFlags, 0x0125) << "the header as edited, without the area writer's bit";
  EXPECT_TRUE(backend_.Showed("Do you want to upload your configuration? Y")) << backend_.All();
  EXPECT_TRUE(backend_.Showed("Your configuration has been saved.")) << backend_.All();
}

TEST_F(OfflineConfigTest, AHeaderOnlySaveOfANewFileIsTheHeader) {
  UseInf(kDoorInf);
  LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
  testOffline.offlineChanged = true;
  // Enter takes the default answer, which is yes.
  ASSERT_TRUE(Keys("Enter"));
  WritePdqHeader(testOffline, testPacket);
  EXPECT_EQ(ReadFile(Pdq()).size(), kPdqHeaderSize);
  // The header writer must scramble the password just as the area writer does.
  EXPECT_EQ(ReadPdq().storedPassword, InfText(162, 21));
  EXPECT_EQ(ReadFile(Upi()).size(), kUpiHeaderSize);
}

TEST_F(OfflineConfigTest, TheUploadQuestionDecides) {
  // Without a change there is neither question nor file. With one, y in either case writes, while
  // n and Esc leave no file.
  const struct {
    bool changed;
    const char* keys;
    bool asked, written;
  } cases[] = {
      {false, "", false, false}, {true, "n", true, false}, {true, "Esc", true, false},
      {true, "y", true, true},   {true, "Y", true, true},
  };
  for (const auto& c : cases) {
    UseInf(kDoorInf);
    // A PDQ written by an earlier case would make the check for the file meaningless.
    std::filesystem::remove_all(ReplyDir());
    backend_.screens.clear();
    LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
    testOffline.offlineChanged = c.changed;
    ASSERT_TRUE(Keys(c.keys));
    WritePdqHeader(testOffline, testPacket);
    EXPECT_EQ(backend_.Showed("You have made changes to your account."), c.asked) << c.keys;
    EXPECT_EQ(Exists(Pdq()), c.written) << c.keys;
    // No key may be left over: the question takes its one key, and no other box waits.
    EXPECT_EQ(backend_.PendingKeys(), 0u) << c.keys;
  }
}

TEST_F(OfflineConfigTest, APendingFileIsLoadedWhenTheUserWantsIt) {
  UseInf(kDoorInf);
  // A pending file with its own keyword and password.
  LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
  testOffline.working.keywords[0].set("PENDING");
  testOffline.working.password.set("Other");
  // The pending file is written directly, without the save under test, so its directory must be
  // made here.
  MakeReplyDirectory(testPacket);
  std::string header = PdqHeaderBytes(testOffline.working);
  WriteFile(Pdq(), header);

  const struct {
    const char* keys;
    const char* keyword;
    const char* password;
  } cases[] = {{"y", "PENDING", "Other"},
               {"Enter", "PENDING", "Other"},
               {"n", "KESTREL", "Secret"},
               {"Esc", "KESTREL", "Secret"}};
  for (const auto& c : cases) {
    // An empty working copy and a set flag make sure that the values checked below come from this
    // call and not from the case before.
    testOffline.working = PdqHeader{};
    testOffline.offlineChanged = true;
    backend_.screens.clear();
    ASSERT_TRUE(Keys(c.keys));
    StartOfflineConfig(testOffline, testPacket);
    EXPECT_TRUE(backend_.Showed("An Off-Line Configuration is Pending.  Load NEW information? Y"))
        << backend_.All();
    EXPECT_EQ(testOffline.working.keywords[0].str(), c.keyword) << c.keys;
    EXPECT_EQ(testOffline.working.password.str(), c.password) << c.keys;
    EXPECT_FALSE(testOffline.offlineChanged) << c.keys;
  }
}

TEST_F(OfflineConfigTest, APendingFileCutShortGivesTheInfsValues) {
  UseInf(kDoorInf);
  MakeReplyDirectory(testPacket);
  // 100 bytes are less than a header. Even after a yes the whole file is passed over, so no part
  // of it mixes with the INF's values.
  WriteFile(Pdq(), std::string(100, 'x'));
  ASSERT_TRUE(Keys("y"));
  StartOfflineConfig(testOffline, testPacket);
  EXPECT_EQ(testOffline.working.keywords[0].str(), "KESTREL");
}

TEST_F(OfflineConfigTest, APendingFileThatIsALinkIsNeitherReadNorFollowed) {
  UseInf(kDoorInf);
  // The target has the size of a real PDQ, a full header and one 21-byte tag (9 characters and 12
  // zeros), so its length gives no reason to reject it. Only the link itself does.
  std::string outside = std::string(kPdqHeaderSize, 'x') + "SECRETTAG" + std::string(12, '\0');
  WriteFile(dir_ + "OUTSIDE", outside);
  MakeReplyDirectory(testPacket);
  ASSERT_TRUE(platform::MakeSymbolicLink(dir_ + "OUTSIDE", Pdq()));
  ASSERT_TRUE(Keys("y"));
  StartOfflineConfig(testOffline, testPacket);
  EXPECT_EQ(testOffline.working.keywords[0].str(), "KESTREL") << "the INF's values";

  testOffline.offlineChanged = true;
  ASSERT_TRUE(Keys("y"));
  WritePdqHeader(testOffline, testPacket);
  // The save must put a regular file in the link's place. Had it followed the link to keep an old
  // area list, the target's tag would stand behind the new header, and the size check below would
  // fail.
  EXPECT_FALSE(std::filesystem::is_symlink(Pdq()));
  EXPECT_EQ(ReadFile(Pdq()).size(), kPdqHeaderSize) << "nothing of the link's target";
  EXPECT_EQ(ReadFile(dir_ + "OUTSIDE"), outside);
}

TEST_F(OfflineConfigTest, WithoutThePendingFileNothingIsAsked) {
  UseInf(kDoorInf);
  StartOfflineConfig(testOffline, testPacket);
  EXPECT_TRUE(backend_.screens.empty()) << backend_.All();
  EXPECT_EQ(testOffline.working.keywords[1].str(), "OFFLINE");
}

TEST_F(OfflineConfigTest, AMissingInfHasNoAreas) {
  testPacket.infPath = dir_ + "NONE.INF";
  // Esc closes the error box.
  ASSERT_TRUE(Keys("Esc"));
  EXPECT_FALSE(LoadAreaChoices(testOffline, testPacket));
  EXPECT_TRUE(backend_.Showed("Error accessing .INF file.")) << backend_.All();
  EXPECT_EQ(testOffline.inf, nullptr);
}

TEST_F(OfflineConfigTest, AFileThatCannotBeWrittenSaysSoAndKeepsTheWorkingCopy) {
  UseInf(kDoorInf);
  // The board's reply folder cannot be made: a file has its name.
  std::filesystem::create_directories(dir_ + "WORK/REPLY");
  WriteFile(dir_ + "WORK/REPLY/TEST", "in the way");
  LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
  testOffline.offlineChanged = true;
  ASSERT_TRUE(Keys("Esc"));
  EXPECT_FALSE(WritePdqWithAreas(testOffline, testPacket));
  EXPECT_TRUE(backend_.Showed("Cannot Save Off-Line Configuration.  Error opening File."))
      << backend_.All();
  // The area list bit and the scrambled password belong to the file only. If they stayed in the
  // working copy after a failure, a second try would scramble the password twice.
  EXPECT_EQ(testOffline.working.doorFlags, 0x0125);
  EXPECT_EQ(testOffline.working.password.str(), "Secret");
  EXPECT_TRUE(testOffline.offlineChanged) << "the changes are still to be saved";

  testOffline.offlineChanged = true;
  // The y answers the upload question, the Esc closes the error box that follows.
  ASSERT_TRUE(Keys("y Esc"));
  WritePdqHeader(testOffline, testPacket);
  EXPECT_EQ(backend_.PendingKeys(), 0u) << backend_.All();
  EXPECT_FALSE(backend_.Showed("Your configuration has been saved.")) << backend_.All();
}

// A full disk on the PDQ's save says so, for both saves; the working copy
// and its pending changes stay.
TEST_F(OfflineConfigTest, AFullDiskOnSavingSaysTheDiskIsFull) {
  UseInf(kDoorInf);
  LoadOfflineConfigFromInf(testOffline, testPacket.infHeader);
  // Switched on after the INF is loaded and off once both saves have failed, so only the saves
  // meet the full disk.
  platform::SimulateFullDisk(true);
  testOffline.offlineChanged = true;
  ASSERT_TRUE(Keys("Esc"));
  EXPECT_FALSE(WritePdqWithAreas(testOffline, testPacket));
  testOffline.offlineChanged = true;
  ASSERT_TRUE(Keys("y Esc"));
  EXPECT_EQ(WritePdqHeader(testOffline, testPacket), HeaderSave::kFailed);
  platform::SimulateFullDisk(false);
  EXPECT_FALSE(backend_.Showed("Error opening File.")) << backend_.All();
  std::string all = backend_.All();
  // Each save must report for itself, so the second search starts one character past the first
  // match and needs another copy of the text.
  size_t first = all.find("Cannot Save Off-Line Configuration.  The disk is full.");
  ASSERT_NE(first, std::string::npos) << all;
  EXPECT_NE(all.find("Cannot Save Off-Line Configuration.  The disk is full.", first + 1),
            std::string::npos)
      << all;
  // A failed save may not leave a partial PDQ, which would be taken for a pending one.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "WORK/REPLY/TEST/TEST.PDQ"));
  EXPECT_EQ(testOffline.working.password.str(), "Secret");
}

}  // namespace
