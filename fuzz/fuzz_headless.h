// One headless kit for the whole fuzzing run: started on first use.
#pragma once

#include "ui/headless.h"
#include "ui/ui.h"

inline HeadlessBackend* FuzzBackend() {
  static HeadlessBackend* backend = [] {
    auto* b = new HeadlessBackend;
    ui_init(b);
    return b;
  }();
  return backend;
}
