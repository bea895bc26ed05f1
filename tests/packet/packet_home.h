// A reader home in a temporary directory (its name holds a blank, so every
// command line must quote), the configuration of this machine, and the kit
// on a headless backend that keeps a picture of the screen at every key
// wait.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "packet/archives.h"
#include "packet/area_list.h"
#include "packet/local_inf.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "packet/reply_records.h"
#include "platform/files.h"
#include "support/files.h"
#include "support/run_state.h"
#include "support/scratch_dir.h"
#include "support/screen_rows.h"
#include "ui/headless.h"

class RecordingBackend : public HeadlessBackend {
 public:
  std::vector<std::string> screens;  // one per key wait
  // A poll (a running archiver looking for Esc) gets nothing, so the
  // scripted keys are kept for the waits that follow.
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override {
    if (timeoutMs == 0) return -1;
    screens.push_back(ScreenText());
    return HeadlessBackend::ReadKey(timeoutMs, mouseRow, mouseCol);
  }
  // True when some wait showed the text.
  bool Showed(const std::string& text) const {
    for (const auto& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  std::string AllScreens() const {
    std::string all;
    for (const auto& s : screens) all += s + "----\n";
    return all;
  }
};

// A reply index (UPI) whose records name the texts, each `times` over (a
// first member long enough for every packer to compress).
inline std::string ReplyIndexNaming(const std::vector<std::string>& texts, int times = 1) {
  std::string bytes(kUpiHeaderSize, '\0');
  for (int i = 0; i < times; ++i) {
    for (const std::string& text : texts) {
      UpiRecord r;
      r.subject.set("The quick brown fox jumps over the lazy dog.");
      r.fileName.set(text);
      uint8_t record[kUpiRecordSize];
      EncodeUpiRecord(r, record);
      bytes.append(reinterpret_cast<const char*>(record), sizeof record);
    }
  }
  return bytes;
}

inline std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  return names;
}

class PacketHome : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRunState();
    oldDir_ = platform::CurrentDirectory();
    platform::ChangeDirectory(home_);
    gConfig.configPath = home_ + kConfigFileName;
    ASSERT_EQ(BuildDefaultConfiguration(), std::vector<std::string>{}) << home_;
    gConfig.cfg.options = 0;
    SetVersionColours(1);
    work_ = gConfig.cfg.workDir.str();
    down_ = gConfig.cfg.downloadDir.str();
    up_ = gConfig.cfg.uploadDir.str();
    platform::MakeDirectory(work_ + "REPLY");
    ui_init(&backend_);
  }
  void TearDown() override {
    ui_end();
    platform::ChangeDirectory(oldDir_);
  }

  // Builds a packet from a description into the download directory.
  std::string BuildPacketFile(const std::string& description, const std::string& name,
                              const std::string& archiver = "zip") {
    PacketDescription d;
    std::string error;
    EXPECT_TRUE(ParsePacketDescription(description, &d, &error)) << error;
    d.archiver = archiver;
    std::string path = down_ + name;
    EXPECT_TRUE(BuildPacket(d, path, &error)) << error;
    return path;
  }

  std::string Screens() const { return backend_.AllScreens(); }

  RecordingBackend backend_;
  ScratchDir scratch_{"kestrel pkt "};
  std::string home_ = scratch_.path();
  std::string work_, down_, up_, oldDir_;
};

constexpr const char* kSmallPacket = R"(board TEST
user "Demo User"
sysop "Sam Sysop"
system "Test Board"
area 1 ONE "Area one" flags=0x28
msg from="A" to="Demo User" subj="Hi"
Hello.
.
area 2 TWO "Area two" flags=0x20
msg from="B" to="All" subj="Yo"
Text.
.
)";
