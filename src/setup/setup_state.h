// The setup editor's guard against entering it again while it runs.
#pragma once

// A second entry (Alt-C inside setup) returns at once.
struct SetupState {
  bool running = false;
};
extern SetupState gSetup;
