// The kit on the headless backend in a scratch directory made the current
// one, with the run-time state reset: the fixture of the configuration,
// services and shell tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/system.h"
#include "support/files.h"
#include "support/run_state.h"
#include "support/scratch_dir.h"
#include "support/screen_rows.h"
#include "ui/headless.h"

// A headless backend that looks at the screen each time the program waits
// for a key or hands the terminal over.
class WatchingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  void (*onWait)(WatchingBackend& self) = nullptr;
  void (*onSuspend)(WatchingBackend& self) = nullptr;
  // A poll (a running archiver looking for Esc) gets nothing, so the
  // scripted keys are kept for the screens that follow.
  bool pollsGetNothing = false;
  void Suspend() override {
    if (onSuspend) onSuspend(*this);
    HeadlessBackend::Suspend();
  }
  int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) override {
    if (pollsGetNothing && timeoutMs == 0) return -1;
    if (onWait) onWait(*this);
    return HeadlessBackend::ReadKey(timeoutMs, mouseRow, mouseCol);
  }
};

inline void WriteScript(const std::string& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->wasSet) {
        platform::SetEnv(it->name, it->value);
      } else {
        platform::UnsetEnv(it->name);
      }
    }
  }
  void Set(const std::string& name, const std::string& value) {
    Remember(name);
    platform::SetEnv(name, value);
  }
  void Unset(const std::string& name) {
    Remember(name);
    platform::UnsetEnv(name);
  }

 private:
  struct Saved {
    std::string name, value;
    bool wasSet;
  };
  void Remember(const std::string& name) {
    bool set = false;
    std::string value = platform::GetEnv(name, &set);
    saved_.push_back({name, value, set});
  }
  std::vector<Saved> saved_;
};

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The user's own configuration and data directories are looked for
    // under the home directory: never the real one of whoever runs the
    // tests.
    homeEnv_.Set("HOME", platform::WithoutTrailingSeparator(home_.path()));
    homeEnv_.Unset("XDG_CONFIG_HOME");
    homeEnv_.Unset("XDG_DATA_HOME");
    ResetRunState();
    gConfig.cfg.options = 0;
    SetVersionColours(1);
    oldDir_ = platform::CurrentDirectory();
    platform::ChangeDirectory(dir_.string());
    ui_init(&backend_);
  }
  void TearDown() override {
    ui_end();
    platform::ChangeDirectory(oldDir_);
  }
  std::string Dir() const { return scratch_.path(); }
  // Starts the kit again on a screen of `rows` rows.
  void UseScreenRows(int rows) {
    ui_end();
    backend_ = WatchingBackend(rows);
    ui_init(&backend_);
  }
  // The home directory of the test, ending with '/'.
  std::string Home() const { return home_.path(); }
  std::string Screen() const { return KitScreenText(); }

  WatchingBackend backend_;
  ScratchDir scratch_{"ks_"};
  ScratchDir home_{"ks_home_"};
  EnvGuard homeEnv_;
  // The scratch directory without its trailing separator.
  std::filesystem::path dir_ = platform::WithoutTrailingSeparator(scratch_.path());
  std::string oldDir_;
};
