// The clock on the top row of the screen: the time at column 67 and the
// date at column 3, redrawn by the kit's idle routine about once a second.
#pragma once

#include <cstdint>

#include "ui/ui.h"

struct ClockState {
  uint32_t nextTick = 0;  // tick count of the next redraw
  Attr attribute = 0x0F;  // the clock's colour now
  int dateWidth = 0;      // cells the date took when last drawn
  // The window whose top frame row the clock stands on (the backdrop).
  WindowHandle frameWindow = 0;
};
extern ClockState gClock;

// The colour over the menus' frame, and at start.
constexpr Attr kFrameClockColour = 0x0F;
// The colour over a message header: the background of headerTitleColour,
// bright white.
Attr MessageClockColour();
// The colour the clock is drawn in from its next redraw on.
void SetClockColour(Attr attr);

void ClockTick();
// The clock running or stopped as the configuration's option asks.
void ApplyClockOption();
// The window the clock stands on, whose frame shows where the clock was.
void SetClockFrameWindow(WindowHandle window);
// The clock taken off the top row for good: the frame line it stood on, in
// frameColour, on the screen and in the backdrop under every window.
void ClearClockArea();
// The date part of the clock, at row 0 from column 3.
void DrawClockDate(const char* date);
