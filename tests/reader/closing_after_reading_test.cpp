// What a visit to an area leaves for closing the packet: the packet is
// rewritten only when a read mark was stored.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "packet/packet_home.h"
#include "reader/read_area.h"

namespace {

namespace fs = std::filesystem;

using ClosingAfterReadingTest = PacketHome;

TEST_F(ClosingAfterReadingTest, ThePacketIsRewrittenOnlyWhenAMarkWasStored) {
  struct Case {
    const char* what;
    bool titleScan;
    const char* attributes;  // of both messages
    bool rewritten;
  };
  const std::vector<Case> cases = {
      {"left from the title scan, nothing read", true, "0", false},
      {"only messages read before", false, "1024", false},
      {"a message read for the first time", false, "0", true},
  };
  for (const Case& c : cases) {
    const std::string packet = BuildPacketFile(
        std::string("board TEST\narea 1 ONE \"Area one\"\n") +
            "msg from=\"A\" to=\"B\" subj=\"One\" attr=" + c.attributes +
            "\nFirst.\n.\nmsg from=\"B\" to=\"A\" subj=\"Two\" attr=" + c.attributes +
            "\nSecond.\n.\n",
        "TEST.MO1");
    const auto stamp = fs::last_write_time(packet) - std::chrono::hours(1);
    fs::last_write_time(packet, stamp);
    const std::string before = ReadFile(packet);
    gConfig.cfg.savePointersMode = kAskAlways;
    gConfig.cfg.options = c.titleScan ? optAutoTitleScan : 0;
    ASSERT_TRUE(OpenMailPacket(testPacket)) << c.what << Screens();
    // Into the first area, out of it, out of the area list.
    ASSERT_TRUE(backend_.PushKeys("Enter Esc Esc")) << c.what;
    ReadMailPacket(testArea);
    ASSERT_EQ(ClosePacket(testPacket), 1) << c.what << Screens();
    EXPECT_EQ(ReadFile(packet) != before, c.rewritten) << c.what;
    EXPECT_EQ(fs::last_write_time(packet) != stamp, c.rewritten) << c.what;
    EXPECT_TRUE(FilesIn(work_).empty()) << c.what;
    fs::remove(packet);
  }
}

}  // namespace
