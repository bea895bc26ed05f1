/*
 * Checks the pick list that EnterMailInAnyArea builds from a packet's control file, and the reply
 * files that come from the area chosen. A test writes a control file with WriteInf, then Run
 * queues the keys, makes the call and demands that no key is left over. Results are read back from
 * the captured screens and from the files under ReplyDir(). WriteInf has to come before Run,
 * except where a missing file is the case under test.
 */
#include "reply/any_area_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reply/reply_formats.h"
#include "reply_fixture.h"

namespace {

InfArea Area(const std::string& number, const std::string& tag, const std::string& title,
             uint16_t flags) {
  InfArea a;
  a.areaNumber.set(number);
  a.echoTag.set(tag);
  a.title.set(title);
  a.areaFlags = flags;
  return a;
}

TEST(AnyAreaLineTest, TypeAndDownloadMark) {
  struct Case {
    uint16_t flags;
    const char* start;
  };
  // 0x0001 adds the star and leaves the type alone. 0x0010 gives NetMail even beside 0x0008, as
  // 0x0018 shows, and with neither bit the type is Local.
  const Case cases[] = {
      {0x0008, "   12   Echo     Chat"}, {0x0009, "   12   Echo    *Chat"},
      {0x0010, "   12   NetMail  Chat"}, {0x0011, "   12   NetMail *Chat"},
      {0x0018, "   12   NetMail  Chat"}, {0x0020, "   12   Local    Chat"},
      {0x0001, "   12   Local   *Chat"},
  };
  for (const Case& c : cases) {
    std::string line = AnyAreaLine(Area("12", "CHAT", "Chat", c.flags));
    EXPECT_EQ(line.substr(0, std::string(c.start).size()), c.start) << std::hex << c.flags;
    // The sum is 62, so a short title such as "Chat" must be padded to its full 45 columns.
    EXPECT_EQ(line.size(), 5u + 3 + 8 + 1 + 45) << std::hex << c.flags;
  }
}

class AnyAreaTest : public ReplyTest {
 protected:
  void SetUp() override {
    ReplyTest::SetUp();
    testPacket.infPath = dir_ + "TEST.INF";
    // The packet starts with a blank header while inf_ goes into the file, so names and addresses
    // seen later must have been read from disk.
    testPacket.infHeader = InfHeader{};
    inf_.loginName.set("Demo User");
    inf_.sysopName.set("Sam Sysop");
    inf_.zone = 1;
    inf_.net = 100;
    inf_.node = 200;
    SetEditor("printf 'Text\\n' >> \"$1\"\n");
  }
  // Lays out the header and then one fixed-size record for each area, in list order. An empty list
  // leaves the header alone.
  void WriteInf(const std::vector<InfArea>& areas) {
    std::string bytes(kInfHeaderSize, '\0');
    EncodeInfHeader(inf_, reinterpret_cast<uint8_t*>(bytes.data()));
    for (const InfArea& a : areas) {
      std::string record(kInfAreaSize, '\0');
      EncodeInfArea(a, reinterpret_cast<uint8_t*>(record.data()));
      bytes += record;
    }
    WriteFile(testPacket.infPath, bytes);
  }
  // The titles matter: Pages finds the areas on a screen by the words "Area number " and reads the
  // number after them.
  std::vector<InfArea> Numbered(int n) {
    std::vector<InfArea> areas;
    for (int i = 1; i <= n; ++i)
      areas.push_back(Area(std::to_string(i), "AREA" + std::to_string(i),
                           "Area number " + std::to_string(i), 0x28));
    return areas;
  }
  void Run(const std::string& keys) {
    ASSERT_TRUE(Keys(keys)) << keys;
    EnterMailInAnyArea(testPacket);
    // A leftover key means that a screen closed earlier than the test assumed.
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys << backend_.All();
  }
  // The areas listed on each screen the pick list waited on.
  std::vector<std::vector<int>> Pages() {
    std::vector<std::vector<int>> pages;
    for (const std::string& s : backend_.screens) {
      if (s.find("Enter Mail") == std::string::npos) continue;
      std::vector<int> shown;
      // The search text is 12 characters long, and stoi stops at the first character that is no
      // digit, so "Area number 10" gives 10.
      for (size_t at = s.find("Area number "); at != std::string::npos;
           at = s.find("Area number ", at + 1))
        shown.push_back(std::stoi(s.substr(at + 12)));
      pages.push_back(shown);
    }
    return pages;
  }
  InfHeader inf_;
};

TEST_F(AnyAreaTest, PagesOfNineAreas) {
  WriteInf(Numbered(20));
  // The list is drawn once before any key and once after each of the five moves. Esc only closes
  // it, which makes six pages.
  Run("PgDn PgDn PgUp Ctrl-Home Ctrl-End Esc");
  std::vector<int> first = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> second = {10, 11, 12, 13, 14, 15, 16, 17, 18};
  std::vector<int> third = {19, 20};
  std::vector<std::vector<int>> expected = {first, second, third, second, first, third};
  EXPECT_EQ(Pages(), expected) << backend_.All();
  std::string screen = backend_.ScreenWith("Enter Mail");
  EXPECT_NE(screen.find(" Area  Base     Area"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Number Type     Name"), std::string::npos) << screen;
}

TEST_F(AnyAreaTest, EighteenAreasMakeTwoPages) {
  WriteInf(Numbered(18));
  // The second PgDn finds no further page and shows the same one again, so an exact multiple of
  // nine must not yield an empty third page.
  Run("PgDn PgDn Esc");
  std::vector<std::vector<int>> expected = {{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                            {10, 11, 12, 13, 14, 15, 16, 17, 18},
                                            {10, 11, 12, 13, 14, 15, 16, 17, 18}};
  EXPECT_EQ(Pages(), expected) << backend_.All();
}

TEST_F(AnyAreaTest, ANewMessageInTheAreaChosen) {
  std::vector<InfArea> areas = Numbered(12);
  // Index 10 is the eleventh area, the second line of page two, which PgDn and one Down reach. Its
  // number 77 differs from its position, so the file name shows which of the two was used.
  areas[10] = Area("77", "FAR", "Far away", 0x28);
  WriteInf(areas);
  AreaNode* before = testPacket.currentArea;
  Run("PgDn Down Enter Down Down Text:Hello F10 S");
  EXPECT_EQ(testPacket.currentArea, before);
  std::string upi = ReadFile(Upi());
  ASSERT_EQ(upi.size(), kUpiHeaderSize + kUpiRecordSize);
  UpiRecord r;
  DecodeUpiRecord(reinterpret_cast<const uint8_t*>(upi.data()) + kUpiHeaderSize, &r);
  EXPECT_EQ(r.fileName.str(), "77.001");
  EXPECT_EQ(r.echoTag.str(), "FAR");
  EXPECT_EQ(r.to.str(), "All");
  EXPECT_EQ(r.subject.str(), "Hello");
  EXPECT_EQ(ReadFile(ReplyDir() + "77.001"), "Text\r\n");
  // One message a call: the list does not come back after the prompt.
  EXPECT_NE(backend_.screens.back().find("(K)ill,(E)dit,(S)ave"), std::string::npos)
      << backend_.All();
}

TEST_F(AnyAreaTest, ANetmailAreaOpensTheNetmailForm) {
  WriteInf({Area("1", "LOCAL", "Local talk", 0x20), Area("5", "NETMAIL", "Netmail", 0x30)});
  // The first Down picks the second area, whose 0x10 bit brings up the form with an address. The
  // typed 2:250/12 must come back as zone 2, net 250, node 12.
  Run("Down Enter Down Down Text:2:250/12 Down Text:Hi F10 S");
  std::string form = backend_.ScreenWith("Addr:");
  EXPECT_NE(form.find("Addr:                           "), std::string::npos) << form;
  std::string net = ReadFile(ReplyDir() + "TEST.NET");
  // The netmail file has no header, so one message is exactly one record.
  ASSERT_EQ(net.size(), kNetRecordSize);
  NetRecord r;
  DecodeNetRecord(reinterpret_cast<const uint8_t*>(net.data()), &r);
  EXPECT_EQ(r.destZone, 2);
  EXPECT_EQ(r.destNet, 250);
  EXPECT_EQ(r.destNode, 12);
  EXPECT_EQ(r.fileName.str(), "5.001");
  EXPECT_EQ(r.echoTag.str(), "NETMAIL");
  EXPECT_EQ(testPacket.infHeader.zone, 1);
}

TEST_F(AnyAreaTest, AReadOnlyAreaSaysSo) {
  // 0x08 without the 0x20 that Numbered sets makes the area read-only.
  WriteInf({Area("1", "NEWS", "News", 0x08)});
  Run("Enter");
  EXPECT_TRUE(backend_.Showed("This is a read ONLY area.")) << backend_.All();
  EXPECT_FALSE(std::filesystem::exists(ReplyDir()));
}

TEST_F(AnyAreaTest, TheScreenGoesAway) {
  WriteInf(Numbered(3));
  ScreenImage before = ui_save_screen();
  int windows = ui_window_count();
  Run("Esc");
  EXPECT_EQ(ui_window_count(), windows);
  EXPECT_EQ(ui_save_screen().cells, before.cells);
}

TEST_F(AnyAreaTest, APacketControlFileMissingOrShort) {
  Run("");
  EXPECT_TRUE(backend_.Showed("INF file missing")) << backend_.All();
  // The first notice must be cleared away, or it would satisfy the second check too.
  backend_.screens.clear();
  WriteFile(testPacket.infPath, std::string(kInfHeaderSize - 1, '\0'));
  Run("");
  EXPECT_TRUE(backend_.Showed("INF file missing")) << backend_.All();
}

TEST_F(AnyAreaTest, AControlFileWithoutAreasSaysSo) {
  const struct {
    const char* what;
    size_t tail;
  } cases[] = {{"the header alone", 0}, {"a half area record", 40}};
  for (const auto& c : cases) {
    WriteInf({});
    // 40 bytes are less than one area record, so both rows hold no complete area.
    WriteFile(testPacket.infPath, ReadFile(testPacket.infPath) + std::string(c.tail, 'x'));
    backend_.screens.clear();
    Run("Enter");
    EXPECT_TRUE(backend_.Showed("There are no areas for TEST.")) << c.what << backend_.All();
    EXPECT_FALSE(backend_.Showed("Enter Mail")) << c.what;
    EXPECT_EQ(ui_window_count(), 0) << c.what;
    EXPECT_FALSE(std::filesystem::exists(ReplyDir())) << c.what;
  }
}

TEST_F(AnyAreaTest, AHalfAreaRecordIsNotListed) {
  WriteInf(Numbered(2));
  // The incomplete tail is dropped and must not cost the two whole records before it.
  WriteFile(testPacket.infPath, ReadFile(testPacket.infPath) + std::string(40, 'x'));
  Run("Esc");
  std::vector<std::vector<int>> expected = {{1, 2}};
  EXPECT_EQ(Pages(), expected);
}

}  // namespace
