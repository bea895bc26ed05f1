// A reader home with a configuration file on disk, the kit on a headless
// backend that keeps the screen of every key wait, and the setup editor's
// state reset.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config/reader_config.h"
#include "packet/packet_home.h"
#include "services/clock.h"
#include "setup/setup_editor.h"
#include "setup/setup_state.h"

class SetupHome : public PacketHome {
 protected:
  void SetUp() override {
    PacketHome::SetUp();
    gSetup = SetupState{};
    gConfig.cfg.options = 0x00EF;
    gConfig.explodeStyle = kBorderExplode;
    ASSERT_TRUE(SaveConfiguration());
    fileBefore_ = ReadFile(gConfig.configPath);
  }

  // Runs the editor with a key script; every key must be used.
  void RunSetup(const std::string& keys) {
    ASSERT_TRUE(backend_.PushKeys(keys)) << keys;
    SetupEditor(true);
    EXPECT_EQ(backend_.PendingKeys(), 0u) << keys << "\n" << Screens();
    EXPECT_FALSE(gSetup.running);
  }

  std::string ConfigFile() const { return ReadFile(gConfig.configPath); }
  bool Asked(const std::string& text) const { return backend_.Showed(text); }

  std::string fileBefore_;
};

inline uint8_t ByteOf(const ReaderConfig& cfg, size_t offset) {
  uint8_t bytes[kConfigSize];
  EncodeReaderConfig(cfg, bytes);
  return bytes[offset];
}
