// A board with one writable area in a scratch directory: configuration,
// packet, reader and reply state reset, the kit on a headless backend that
// keeps the screen of every key wait, and a scripted editor.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/archives.h"
#include "packet/area_list.h"
#include "packet/local_inf.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "reader/reader_state.h"
#include "support/files.h"
#include "support/run_state.h"
#include "support/scratch_dir.h"
#include "ui/headless.h"

class ScreenRecorder : public HeadlessBackend {
 public:
  std::vector<std::string> screens;
  // Every screen handed to the terminal, waits or not.
  std::vector<std::string> presented;
  void Present(const Cell* cells, int rows, int cursorRow, int cursorCol,
               int cursorShape) override {
    HeadlessBackend::Present(cells, rows, cursorRow, cursorCol, cursorShape);
    presented.push_back(ScreenText());
  }
  bool Presented(const std::string& text) const {
    for (const auto& s : presented)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  int suspended = 0;
  // Run once, at the first key wait whose screen shows `text`: what the
  // user does elsewhere while a box waits (frees room on the disk).
  std::string whenShown;
  std::function<void()> action;
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override {
    if (timeoutMs != 0) screens.push_back(ScreenText());
    if (action && timeoutMs != 0 && screens.back().find(whenShown) != std::string::npos) {
      action();
      action = nullptr;
    }
    return HeadlessBackend::ReadKey(timeoutMs, mouseRow, mouseCol);
  }
  void Suspend() override {
    ++suspended;
    HeadlessBackend::Suspend();
  }
  bool Showed(const std::string& text) const {
    for (const auto& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
  // The first screen that showed the text, or "".
  std::string ScreenWith(const std::string& text) const {
    for (const auto& s : screens)
      if (s.find(text) != std::string::npos) return s;
    return "";
  }
  // The screen of the key wait after the first one that showed the text,
  // or "".
  std::string ScreenAfter(const std::string& text) const {
    for (size_t i = 0; i + 1 < screens.size(); ++i)
      if (screens[i].find(text) != std::string::npos) return screens[i + 1];
    return "";
  }
  std::string All() const {
    std::string all;
    for (const auto& s : screens) all += s + "----\n";
    return all;
  }
};

class ReplyTest : public ::testing::Test {
 protected:
  static constexpr Attr kWindow = 0x1F;
  static constexpr Attr kPrompt = 0x4E;

  void SetUp() override {
    ResetRunState();
    gConfig.cfg.options = 0;
    gConfig.colours.bytes[kWindowColour] = kWindow;
    gConfig.colours.bytes[kPromptColour] = kPrompt;
    std::filesystem::create_directories(dir_ + "WORK");
    // The configuration's directory fields hold 40 characters.
    ASSERT_TRUE(gConfig.cfg.workDir.set(dir_ + "WORK/")) << "TMPDIR is too long";
    ASSERT_TRUE(gConfig.cfg.signatureFile.set(dir_ + "KSSIGS.TXT"));
    gConfig.cfg.signatureMode = kSigNone;
    gConfig.cfg.quoteMode = kAskPrompt;
    gConfig.cfg.quoteHeader.set(" -=> Quoting @F to @T <=-@N");
    SetEditor("");
    testPacket.boardName = "TEST";
    testPacket.infHeader.loginName.set("Demo User");
    testPacket.infHeader.aliasName.set("Kes");
    testPacket.infHeader.sysopName.set("Sam Sysop");
    area_.areaNumber = "12";
    area_.echoTag = "GENERAL";
    area_.areaFlags = 0x28;
    testPacket.currentArea = &area_;
    testArea.area = testPacket.currentArea;
    ui_init(&backend_);
  }
  void TearDown() override { ui_end(); }

  // The editor: a script run with the working copy's path as $1.
  void SetEditor(const std::string& body) {
    std::string path = dir_ + "editor.sh";
    WriteFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    ASSERT_TRUE(gConfig.cfg.editorPath.set(path));
    testPacket.editorFound = true;
  }
  // The message on screen: its header and text (CR line ends).
  void SetMessage(const std::string& from, const std::string& subject, const std::string& text,
                  uint16_t attributes = 0) {
    FtiRecord& h = testArea.message.header;
    h.from.set(from);
    h.to.set("Demo User");
    h.subject.set(subject);
    h.date.set("01-02-93 10:20");
    h.attributes = attributes;
    testArea.message.text.assign(text.begin(), text.end());
    testArea.message.text.resize(text.size() + 4, 0);
    testArea.message.textLength = static_cast<int32_t>(text.size());
    h.textLength = testArea.message.textLength;
  }
  std::string ReplyDir() const { return dir_ + "WORK/REPLY/TEST/"; }
  std::string Upi() const { return ReplyDir() + "TEST.UPI"; }
  bool Keys(const std::string& script) { return backend_.PushKeys(script); }

  ScreenRecorder backend_;
  ScratchDir scratch_{"kr_"};
  const std::string& dir_ = scratch_.path();
  AreaNode area_;
};
