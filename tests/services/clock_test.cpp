/*
 * Sets the tick counter by hand and checks when ClockTick redraws the time, and that a shorter
 * date leaves no remains of a longer one.
 */
#include "services/clock.h"

#include <gtest/gtest.h>

#include "support/kit_test.h"

namespace {

class ClockTest : public KitTest {
 protected:
  std::string ClockText() { return backend_.RowText(0).substr(67, 10); }
  // Overwrites the clock, so that the X's still standing after a tick prove that nothing was
  // redrawn.
  void Scribble() { ui_print_abs(0, 67, 0x07, "XXXXXXXXXX"); }
};

TEST_F(ClockTest, RedrawsAboutOnceASecond) {
  uint32_t tenOClock = 655440;  // a third of a second after ten
  backend_.SetTicks(tenOClock);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 10:00:00 ");
  EXPECT_EQ(backend_.CellAt(0, 67).attr, 0x0F);
  EXPECT_NE(backend_.RowText(0).substr(3, 6), "      ");

  Scribble();
  // The time has already passed 10:00:01 here, but 17 ticks are less than a second since the last
  // drawing, and that is what counts.
  backend_.SetTicks(tenOClock + 17);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), "XXXXXXXXXX");

  backend_.SetTicks(tenOClock + 19);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 10:00:01 ");
}

TEST_F(ClockTest, KeepsRunningAcrossMidnight) {
  backend_.SetTicks(1573030);  // a few seconds before midnight
  SetClockColour(0x1F);
  ClockTick();
  Scribble();
  // The counter falls back at midnight; waiting for it to pass 1573030 would stop the clock.
  backend_.SetTicks(4);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 00:00:00 ");
  EXPECT_EQ(backend_.CellAt(0, 67).attr, 0x1F);

  // After midnight still no more than once a second.
  Scribble();
  backend_.SetTicks(10);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), "XXXXXXXXXX");
  backend_.SetTicks(23);
  ClockTick();
  ui_flush();
  EXPECT_EQ(ClockText(), " 00:00:01 ");
}

}  // namespace

TEST_F(ClockTest, ShorterDateGivesItsCellsBackToTheFrame) {
  ui_fill_attr_abs(0, 0, 0, 79, 0xCD, 0x09);
  DrawClockDate(" September 30, 2026 ");
  DrawClockDate(" October 1, 2026 ");
  ui_flush();
  std::string row;
  // The dates take 20 and 17 cells from column 3, so columns 20 to 22 must become frame again.
  for (int c = 3; c < 24; ++c) row += static_cast<char>(backend_.CellAt(0, c).ch);
  EXPECT_EQ(row, " October 1, 2026 \xCD\xCD\xCD\xCD") << backend_.ScreenText();
  EXPECT_EQ(backend_.CellAt(0, 21).attr, 0x09);
}
