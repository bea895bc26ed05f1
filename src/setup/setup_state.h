// State of the setup editor while it runs.
#pragma once

struct SetupState {
  bool running = false;  // a second entry (Alt-C inside setup) returns
  bool changed = false;  // an item was used: leaving asks whether to save
};
extern SetupState gSetup;
