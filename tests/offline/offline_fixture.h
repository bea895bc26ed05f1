// A board whose INF comes from a description of the test kit, loaded as a
// packet opening or the closed-packet menu loads it, and the board's reply
// folder read back with the kit's own decoders.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/packet_builder.h"
#include "kit/reply_decoder.h"
#include "offline/offline_config.h"
#include "reply/reply_fixture.h"
#include "reply/reply_formats.h"

class OfflineTest : public ReplyTest {
 protected:
  void TearDown() override {
    ReleaseAreaChoices(testOffline);
    ReplyTest::TearDown();
  }

  // Writes the board's INF from the description beside the work directory
  // and loads its header.
  void UseInf(const std::string& description) {
    PacketDescription d;
    std::string error;
    ASSERT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
    testPacket.infPath = dir_ + "TEST.INF";
    inf_ = InfFileBytes(d);
    WriteFile(testPacket.infPath, inf_);
    ASSERT_GE(inf_.size(), kInfHeaderSize);
    DecodeInfHeader(reinterpret_cast<const uint8_t*>(inf_.data()), &testPacket.infHeader);
  }
  // Runs a screen with the keys: every key is used and every window closed.
  void RunWithKeys(void (*screen)(const PacketSession&), const std::string& keys) {
    ASSERT_TRUE(Keys(keys)) << keys;
    screen(testPacket);
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys << "\n" << backend_.All();
    EXPECT_EQ(ui_window_count(), 0) << keys;
  }
  // The INF's bytes from an offset, up to the NUL of a field.
  std::string InfText(size_t at, size_t size) const {
    std::string field = inf_.substr(at, size);
    return field.substr(0, field.find('\0'));
  }

  std::string Pdq() const { return ReplyDir() + "TEST.PDQ"; }
  std::string Req() const { return ReplyDir() + "TEST.REQ"; }
  DecodedPdq ReadPdq() {
    DecodedPdq pdq;
    EXPECT_TRUE(DecodeOfflineConfig(ReadFile(Pdq()), &pdq)) << ReadFile(Pdq()).size();
    return pdq;
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }

  std::string inf_;
};

// Keywords, a password for the door only, door flags and three areas, the
// first two selected for download.
constexpr const char* kDoorInf = R"(user "Demo User"
alias "Kes"
system "Test Board"
password Secret type=1
keyword "KESTREL"
keyword "OFFLINE"
filter "SPAM"
macro "MACRO ONE"
doorflags 0x0125
requests 3
credit 120
debit 7
area 1 GENERAL "General talk" flags=0x29
area 2 LOCAL "Local notes" flags=0x21
area 3 FILES "Files" flags=0x20
)";
