// What a backend does for the kit: draw the virtual screen, read keys and
// the mouse, tell the time. The terminal backend and the headless test
// backend are the two implementations.
#pragma once

#include <cstdint>
#include <string>

#include "ui/ui.h"

// The kit's screen: always 80 columns, at least 25 rows.
constexpr int kKitCols = 80;
constexpr int kMinRows = 25;

class UiBackend {
 public:
  virtual ~UiBackend() = default;

  // The rows the kit's screen gets (the kit takes at least 25).
  virtual int ScreenRows() { return kMinRows; }
  // Shows the screen (rows * 80 cells, row by row) and the cursor. Only
  // cells that changed since the last call need writing.
  virtual void Present(const Cell* cells, int rows, int cursorRow, int cursorCol,
                       int cursorShape) = 0;
  // Waits at most timeoutMs (0: do not wait) for input and returns a BIOS
  // key code, or -1 when none came. With -1 there is no deadline, but the
  // backend may still come back empty after a fraction of a second: the kit
  // then calls the idle routine and waits again. Mouse clicks come back as
  // key::MouseClick / key::MouseCancel with the position in *row, *col.
  virtual int ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) = 0;
  // Drops keys typed ahead (a scripted backend keeps its script).
  virtual void FlushInput() {}
  // BIOS ticks since midnight.
  virtual uint32_t Ticks() = 0;
  // A wait of `ticks` ticks ran out with no key (the headless clock moves).
  virtual void TimeoutElapsed(long ticks) { (void)ticks; }
  virtual void Bell() {}
  // Grows a window frame from its centre (terminal only).
  virtual void Explode(int top, int left, int bottom, int right) {
    (void)top, (void)left, (void)bottom, (void)right;
  }
  virtual void Suspend() {}
  virtual void Resume() {}
  // Between Suspend and Resume: one key pressed on the plain terminal.
  virtual void WaitKeySuspended() {}
  virtual void SetMouse(bool enabled) { (void)enabled; }
  virtual bool HasMouse() { return false; }
  virtual bool IsMonochrome() { return false; }
  // True while the user cannot see the screen (a terminal too small for it
  // shows only a notice): input then reaches no screen.
  virtual bool ScreenHidden() { return false; }
  // The previous frame is lost (resume, resize): next Present draws all.
  virtual void Invalidate() {}
};
