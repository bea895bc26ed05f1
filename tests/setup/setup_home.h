// A reader home with a configuration file on disk, the kit on a headless
// backend that keeps the screen of every key wait, and the setup editor's
// state reset.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_home.h"
#include "services/clock.h"
#include "setup/setup_editor.h"

class SetupHome : public PacketHome {
 protected:
  void SetUp() override {
    PacketHome::SetUp();
    directoriesEditable = true;
    gConfig.cfg.options = 0x00EF;
    gConfig.explodeStyle = kBorderExplode;
    ASSERT_TRUE(SaveConfiguration());
    fileBefore_ = ReadFile(gConfig.configPath);
  }

  void TearDown() override {
    ui_swap_hotkey_list(nullptr);
    PacketHome::TearDown();
  }

  // Keys for the next run: a script, or text typed character by character
  // (it may hold blanks).
  void Keys(const std::string& script) { ASSERT_TRUE(backend_.PushKeys(script)) << script; }
  void Type(const std::string& text) {
    for (char c : text) backend_.PushKey(KeyCodeForChar(static_cast<uint8_t>(c)));
  }
  // Runs the editor on the keys given so far, and more; every key must be
  // used. F2 takes a picture of the screen (shots), Alt-C asks for setup
  // again, as the packet hot keys do.
  void RunSetup(const std::string& keys = "") {
    if (!keys.empty()) Keys(keys);
    shots.clear();
    hotKeys_ = {};
    ui_set_hotkey(hotKeys_, key::F1 + 0x100, TakeShot);
    ui_set_hotkey(hotKeys_, key::AltC, AltC);
    ui_swap_hotkey_list(&hotKeys_);
    SetupEditor(directoriesEditable, &testPacket);
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys << "\n" << Screens();
    // Setup gives the hot keys back: Alt-C enters it again.
    EXPECT_EQ(ui_active_hotkey_list(), &hotKeys_);
  }
  // Types a value into an item of the Directories menu (its hot key), answers
  // what follows with the keys and leaves setup without saving.
  void EnterDirectory(const std::string& item, const std::string& typed,
                      const std::string& keysAfter) {
    backend_.screens.clear();
    Keys("Right " + item);
    Type(typed);
    Keys("Enter " + keysAfter + " Esc n");
    RunSetup();
  }
  static void TakeShot() { shots.push_back(ui_save_screen()); }
  static void AltC() { SetupEditor(directoriesEditable, &testPacket); }
  static Cell ShotCell(size_t shot, int row, int col) {
    return shots.at(shot).cells[row * ui_screen_cols() + col];
  }
  static std::string ShotRow(size_t shot, int row) {
    std::string text;
    for (int c = 0; c < ui_screen_cols(); ++c) text += static_cast<char>(ShotCell(shot, row, c).ch);
    return text;
  }
  static inline std::vector<ScreenImage> shots;
  // As the shell says: false while a packet or board is in use.
  static inline bool directoriesEditable = true;

  std::string ConfigFile() const { return ReadFile(gConfig.configPath); }
  bool Asked(const std::string& text) const { return backend_.Showed(text); }

  std::string fileBefore_;
  UiHotKeyList hotKeys_;
};

inline uint8_t ByteOf(const ReaderConfig& cfg, size_t offset) {
  uint8_t bytes[kConfigSize];
  EncodeReaderConfig(cfg, bytes);
  return bytes[offset];
}
