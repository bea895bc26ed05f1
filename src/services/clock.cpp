#include "services/clock.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "config/reader_config.h"
#include "platform/system.h"

ClockState gClock;

namespace {

constexpr const char* kFullMonths[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr uint32_t kTicksPerRedraw = 18;

}  // namespace

Attr MessageClockColour() {
  return static_cast<Attr>((Colours().headerTitleColour() & 0xF0) | 0x0F);
}

void SetClockColour(Attr attr) {
  gClock.attribute = attr;
}

void DrawClockDate(const char* date) {
  ui_print_abs(0, 3, gClock.attribute, date);
  // A shorter date (a new month) must not leave the end of the old one: the
  // cells it gives back take the frame cell that follows the old text.
  int width = static_cast<int>(std::strlen(date));
  if (width < gClock.dateWidth && 3 + gClock.dateWidth < ui_screen_cols()) {
    Cell frame = ui_cell(0, 3 + gClock.dateWidth);
    for (int c = 3 + width; c < 3 + gClock.dateWidth; ++c)
      ui_put_cell_abs(0, c, frame.ch, frame.attr);
  }
  gClock.dateWidth = width;
}

void ClockTick() {
  uint32_t ticks = ui_ticks();
  // The count starts again from 0 at midnight: a count that has gone back is
  // due at once, and the clock then goes on once a second.
  bool wentBack = gClock.nextTick > ticks + kTicksPerRedraw;
  if (ticks < gClock.nextTick && !wentBack) return;
  long seconds = static_cast<long>(ticks / platform::kTicksPerSecond);
  char time[16];
  std::snprintf(time, sizeof time, " %02ld:%02ld:%02ld ", (seconds / 3600) % 24,
                (seconds / 60) % 60, seconds % 60);
  std::tm now{};
  char date[32] = "";
  if (platform::LocalTime(platform::Now(), &now)) {
    std::snprintf(date, sizeof date, " %s %d, %d ", kFullMonths[now.tm_mon % 12], now.tm_mday,
                  now.tm_year + 1900);
  }
  ui_print_abs(0, 67, gClock.attribute, time);
  DrawClockDate(date);
  gClock.nextTick = ticks + kTicksPerRedraw;
}

void SetClockFrameWindow(WindowHandle window) {
  gClock.frameWindow = window;
}

void ClearClockArea() {
  Attr frame = Colours().frameColour();
  if (gClock.frameWindow) ui_fill_in_window_abs(gClock.frameWindow, 0, 1, 76, 0xCD, frame);
  ui_fill_attr_abs(0, 1, 0, 78, 0xCD, frame);
  gClock.dateWidth = 0;
}

void ApplyClockOption() {
  ui_set_idle_hook(gConfig.option(optClock) ? ClockTick : nullptr);
}
