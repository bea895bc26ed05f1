// An area of a packet written to a temporary work directory, with the
// configuration, packet and reader state set up for reading it on the
// headless backend.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/cp437.h"
#include "reader/gather.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/print_save.h"
#include "reader/read_area.h"
#include "reader/reader_state.h"
#include "reader/search.h"
#include "support/files.h"
#include "support/run_state.h"
#include "support/scratch_dir.h"
#include "support/screen_rows.h"
#include "ui/headless.h"

struct TestMessage {
  uint16_t num = 1;
  std::string from = "Alice Able";
  std::string to = "Bob Baker";
  std::string subject = "Hello";
  std::string text;  // CR line ends
  uint16_t attributes = 0;
  uint16_t replyTo = 0, replyAt = 0;
  uint16_t zone = 1, net = 234, node = 5;
};

// "Line 1\rLine 2\r..." with n lines.
inline std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r";
  return text;
}

// Alt-H, bound as a hot key: pressed inside any wait, it records the screen
// so a test can see what a box or view showed.
constexpr int kSnapshotKey = 0x2300;
inline std::vector<std::vector<Cell>> gShots;

inline void TakeShot() {
  std::vector<Cell> cells;
  for (int r = 0; r < ui_screen_rows(); ++r)
    for (int c = 0; c < ui_screen_cols(); ++c) cells.push_back(ui_cell(r, c));
  gShots.push_back(cells);
}

// Fresh reader, packet and configuration state on the headless backend,
// with the snapshot key bound. The current area is the packet's scratch
// area until a test writes one.
class ReaderTest : public ::testing::Test {
 protected:
  // Colours that differ from each other, so tests can tell them apart.
  static constexpr Attr kText = 0x07, kQuote = 0x0A, kSig = 0x0D, kTear = 0x0E, kOrigin = 0x0B;
  static constexpr Attr kHeaderTitle = 0x17, kHeader = 0x1E, kStatus = 0x70, kWindow = 0x1F;

  void SetUp() override {
    ResetRunState();
    gConfig.cfg.options = 0;
    gConfig.cfg.savePointersMode = kAskNever;
    auto& c = gConfig.colours.bytes;
    c[kTextColour] = kText;
    c[kQuoteColour] = kQuote;
    c[kSignatureColour] = kSig;
    c[kTearColour] = kTear;
    c[kOriginColour] = kOrigin;
    c[kHeaderTitleColour] = kHeaderTitle;
    c[kHeaderColour] = kHeader;
    c[kStatusColour] = kStatus;
    c[kWindowColour] = kWindow;
    c[kPromptColour] = 0x1E;
    testAreaNode.title = "Test Area";
    testPacket.currentArea = &testAreaNode;
    testArea.area = testPacket.currentArea;
    ui_init(&backend_);
    gShots.clear();
    ui_set_hotkey(hotKeys_, kSnapshotKey, TakeShot);
    ui_swap_hotkey_list(&hotKeys_);
  }
  void TearDown() override {
    ui_swap_hotkey_list(nullptr);
    ui_end();
  }

  static std::string ShotRow(const std::vector<Cell>& shot, int r) {
    std::string s;
    for (int c = 0; c < ui_screen_cols(); ++c)
      s += static_cast<char>(shot[r * ui_screen_cols() + c].ch);
    return s;
  }
  // A row of a snapshot as a UTF-8 terminal shows it.
  static std::string ShotUtf8Row(const std::vector<Cell>& shot, int r) {
    std::string s;
    for (int c = 0; c < ui_screen_cols(); ++c) {
      const Cell& cell = shot[r * ui_screen_cols() + c];
      if (cell.uc != kWideTail)
        platform::AppendUtf8(s, cell.uc ? cell.uc : platform::Cp437ToUnicode(cell.ch));
    }
    return s;
  }
  static Attr ShotAttr(const std::vector<Cell>& shot, int r, int c) {
    return shot[r * ui_screen_cols() + c].attr;
  }
  // The characters of a snapshot, one line per row.
  static std::string ShotText(const std::vector<Cell>& shot) {
    std::string text;
    for (int r = 0; r < ui_screen_rows(); ++r) text += ShotRow(shot, r) + "\n";
    return text;
  }
  static std::string LastShotText() { return gShots.empty() ? "" : ShotText(gShots.back()); }
  std::string Dump() {
    ui_flush();
    return "\n" + backend_.ScreenText();
  }

  HeadlessBackend backend_;
  UiHotKeyList hotKeys_;
};

// An area written to a temporary work directory.
class AreaTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    ASSERT_TRUE(gConfig.cfg.workDir.set(scratch_.path())) << scratch_.path();
    testPacket.boardName = "TEST";
    testPacket.infHeader.loginName.set("USER NAME");
  }

  // Writes one area after `before` headers of another area; the area
  // becomes the current one.
  void WriteArea(const std::vector<TestMessage>& messages, int before = 2,
                 const std::string& title = "Test Area") {
    std::vector<uint8_t> fti;
    std::string dat;
    auto add = [&](const TestMessage& m) {
      FtiRecord h;
      h.msgNum = m.num;
      h.from.set(m.from);
      h.to.set(m.to);
      h.subject.set(m.subject);
      h.date.set("01-02-93 10:20");
      h.replyTo = m.replyTo;
      h.replyAt = m.replyAt;
      h.attributes = m.attributes;
      h.textOffset = static_cast<int32_t>(dat.size());
      h.textLength = static_cast<int32_t>(m.text.size());
      h.origZone = m.zone, h.origNet = m.net, h.origNode = m.node;
      dat += m.text;
      size_t at = fti.size();
      fti.resize(at + kFtiRecordSize);
      EncodeFtiRecord(h, fti.data() + at);
    };
    for (int i = 0; i < before; ++i) {
      TestMessage other;
      other.num = static_cast<uint16_t>(900 + i);
      other.text = "Other area\r";
      add(other);
    }
    for (const TestMessage& m : messages) add(m);
    TestMessage after;
    after.num = 999;
    after.text = "After\r";
    add(after);
    WriteFile("TEST.FTI", std::string(fti.begin(), fti.end()));
    WriteFile("TEST.DAT", dat);
    area_.title = title;
    area_.echoTag = "TESTAREA";
    area_.totalMessages = static_cast<uint16_t>(messages.size());
    area_.ftiOffset = static_cast<uint32_t>(before * kFtiRecordSize);
    testPacket.areaList = {area_};
    testPacket.currentArea = &testPacket.areaList[0];
    testArea.area = testPacket.currentArea;
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen((dir_ / name).string().c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Gathers the area and reads it with the keys of the script.
  void Read(const std::string& keys) {
    ASSERT_EQ(GatherMessages(testArea), 0);
    ASSERT_TRUE(backend_.PushKeys(keys)) << keys;
    ReadArea(testArea);
    ui_flush();
  }

  std::string Row(int r) const { return KitRowBytes(r); }
  // The text of a row from col, count cells.
  std::string At(int r, int col, int count) const { return Row(r).substr(col, count); }
  ScratchDir scratch_{"kestrel_reader_"};
  std::filesystem::path dir_ = scratch_.path();
  AreaNode area_;
};
