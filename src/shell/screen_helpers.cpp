/*
 * Draws the small message boxes, runs the on-screen clock and supplies file, text and date
 * helpers. The boxes block: each opens a window, waits for a key or a timeout and closes it again.
 * The clock alone keeps state between calls: ClockTick, run as the idle hook, stores its next due
 * tick in gShell, and DrawClockDate stores the width it last drew.
 */
#include "shell/screen_helpers.h"

#include <cstring>

#include "config/reader_config.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/shell_state.h"

namespace {

// Indexed by the DOS month, 1 to 12; month 0 has no name.
constexpr const char* kDosMonths[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Indexed by tm_mon, 0 to 11, unlike the DOS table above.
constexpr const char* kFullMonths[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
// Slightly under one second (18 / 18.2065 is about 0.99), so the clock is redrawn about once a
// second.
constexpr uint32_t kTicksPerRedraw = 18;
constexpr double kTicksPerSecond = 18.2065;

}  // namespace

void AddShadow() {
  ui_window_shadow(0x08);
}

void ShowError(const char* message) {
  // A message 10 columns wide gets a window of 14: the frame takes two and a blank stands on
  // either side.
  int width = ui_text_width(message);
  int row = 0, col = 0;
  // Taken before the window opens, because printing in it moves the cursor; put back after it
  // closes.
  ui_get_cursor_abs(&row, &col);
  ui_mouse_show(false);
  if (ui_open_window(0, 0, 2, width + 3, 0, 0x4F, 0x4F, kCentreBoth)) {
    AddShadow();
    ui_window_title("[ Error ]", kTitleCentre, 0x4F);
    ui_set_window_attr(0x4E);
    ui_goto(0, 0);
    ui_print(" ");
    ui_print(message);
    if (gConfig.option(optNoiseOnErrors)) ui_bell();
    // Keys typed ahead are dropped, so they cannot dismiss the error before it is read.
    ui_flush_keys();
    ui_get_key();
    ui_close_window();
    ui_cursor_abs(row, col);
  }
  ui_mouse_show(true);
}

// Loops until a key that answers arrives. Codes hold the scan code in the high byte and the ASCII
// code in the low one, so 0x1559 is 'Y' and 0x1579 'y'. Both cases and the mouse fold into kYesKey
// or kNoKey, while Enter and Esc come back as themselves for the caller to interpret.
int ReadYesNoKey() {
  ui_mouse_mode(3);
  for (;;) {
    switch (ui_get_key()) {
      case 0x1559:
      case 0x1579:
      case key::MouseClick:
        return kYesKey;
      case 0x314E:
      case 0x316E:
      case key::MouseCancel:
        return kNoKey;
      case key::Enter:
        return key::Enter;
      case key::Esc:
        return key::Esc;
      default:
        break;
    }
  }
}

int AskYesNo(const char* question) {
  int width = static_cast<int>(std::strlen(question)) + 7;
  // A window that cannot be opened counts as a "no".
  if (!ui_open_window(0, 0, 2, width - 1, 1, 0x4F, 0x4F, kCentreBoth)) return 0;
  AddShadow();
  // The question and its "Y" centred together on the one row.
  ui_goto(0, 2);
  ui_print(question);
  // The literal is split because a hex escape takes every hex digit that follows: "\x1BA" would be
  // read as one character.
  ui_print(
      "\x1B"
      "AnY\b");
  ui_flush_keys();
  ui_cursor(kCursorNormal);
  int answer = ReadYesNoKey();
  ui_cursor(kCursorHidden);
  ui_close_window();
  // Enter accepts the offered "Y"; Esc counts as "no".
  return answer == kYesKey || answer == key::Enter;
}

void ShowTimedBox(int cols, int borderStyle, Attr attr, const char* text, long ticks) {
  if (!ui_open_window(0, 0, 2, cols - 1, borderStyle, attr, attr, kCentreBoth)) return;
  AddShadow();
  ui_print_centred_row(0, attr, text);
  ui_cursor(kCursorHidden);
  ui_get_key_timeout(ticks);
  ui_close_window();
}

void ShowNotice(const char* text) {
  // 50 ticks are about 2.7 seconds.
  ShowTimedBox(static_cast<int>(std::strlen(text)) + 7, 0 | ExplodeStyle(), 0x4F, text, 50);
}

void AddTrailingBackslash(std::string& path) {
  // An empty path becomes a lone separator, not the current directory.
  if (path.empty() || path.back() != platform::kSeparator) path += platform::kSeparator;
}

void DrawClockDate(const char* date) {
  ui_print_abs(0, 3, gShell.clockAttribute, date);
  // A shorter date (a new month) must not leave the end of the old one: the
  // cells it gives back take the frame cell that follows the old text.
  int width = static_cast<int>(std::strlen(date));
  // Going from " September 30, 2024 " (20 wide) to " October 1, 2024 " (17 wide) refills columns
  // 20 to 22 from the cell at column 23. The bound keeps that cell on the screen.
  if (width < gShell.clockDateWidth && 3 + gShell.clockDateWidth < kScreenCols) {
    Cell frame = ui_cell(0, 3 + gShell.clockDateWidth);
    for (int c = 3 + width; c < 3 + gShell.clockDateWidth; ++c)
      ui_put_cell_abs(0, c, frame.ch, frame.attr);
  }
  gShell.clockDateWidth = width;
}

void ClockTick() {
  uint32_t ticks = ui_ticks();
  // The count starts again from 0 at midnight: a count that has gone back is
  // due at once, and the clock then goes on once a second.
  bool wentBack = gShell.nextClockTick > ticks + kTicksPerRedraw;
  // In normal running the due tick is at most 18 ahead. With 1573048 due and a count of 5 after
  // midnight, 5 + 18 is far below it, so the clock draws now; otherwise it would stand still for
  // most of a day.
  if (ticks < gShell.nextClockTick && !wentBack) return;
  // The time comes from ticks since midnight: 655440 / 18.2065 gives 36000 seconds, shown as
  // 10:00:00. The date below comes from the system clock.
  long seconds = static_cast<long>(ticks / kTicksPerSecond);
  char time[16];
  std::snprintf(time, sizeof time, " %02ld:%02ld:%02ld ", (seconds / 3600) % 24,
                (seconds / 60) % 60, seconds % 60);
  std::tm now{};
  char date[32] = "";
  // On failure the date stays empty, and DrawClockDate then wipes the old one.
  if (platform::LocalTime(platform::Now(), &now)) {
    std::snprintf(date, sizeof date, " %s %d, %d ", kFullMonths[now.tm_mon % 12], now.tm_mday,
                  now.tm_year + 1900);
  }
  ui_print_abs(0, 67, gShell.clockAttribute, time);
  DrawClockDate(date);
  // Counted from now, not from the missed due tick, so a long pause causes no burst of redraws.
  gShell.nextClockTick = ticks + kTicksPerRedraw;
}

void ApplyClockOption() {
  // Sets only the hook; a clock already drawn is not erased here.
  ui_set_idle_hook(gConfig.option(optClock) ? ClockTick : nullptr);
}

bool FileExists(const std::string& pathOrPattern) {
  return !platform::SearchDirectory(pathOrPattern).empty();
}

std::string WithoutTrailingSeparator(std::string path) {
  if (path.size() > 1 && path.back() == platform::kSeparator) path.pop_back();
  return path;
}

bool DirectoryExists(const std::string& path) {
  std::string dir = WithoutTrailingSeparator(path);
  // An empty path is no directory, rather than the current one.
  return !dir.empty() && platform::IsDirectory(dir);
}

long FileSize(std::FILE* file) {
  long position = std::ftell(file);
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  // If the position could not be told, the file is left at its start.
  std::fseek(file, position < 0 ? 0 : position, SEEK_SET);
  return size;
}

int AcceptOnF10(int k) {
  return k == key::F10 ? key::CtrlEnter : k;
}

std::string Fitted(std::string text, size_t width) {
  // Counts bytes, not screen columns.
  text.resize(width, ' ');
  return text;
}

// Does not depend on the locale; bytes above 127 pass unchanged.
char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string UpperCased(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

// Returns the offset of the first match, or -1: "hello" in "Re: Hello" gives 4. An empty pattern
// matches at 0.
int FindTextNoCase(const char* text, const char* pattern) {
  size_t n = std::strlen(text), m = std::strlen(pattern);
  if (m > n) return -1;
  for (size_t start = 0; start + m <= n; ++start) {
    size_t i = 0;
    while (i < m && AsciiUpper(text[start + i]) == AsciiUpper(pattern[i])) ++i;
    if (i == m) return static_cast<int>(start);
  }
  return -1;
}

std::string DosDateText(uint16_t dosDate) {
  // Day in bits 0 to 4, month in 5 to 8, years since 1980 above: 0x2A6F is day 15, month 3, year
  // 21, so "Mar 15, 2001".
  int day = dosDate & 0x1F;
  int month = (dosDate >> 5) & 0x0F;
  int year = (dosDate >> 9) + 1980;
  char text[32];
  // Four bits can hold 13 to 15, which would run past the table; such months print without a name.
  std::snprintf(text, sizeof text, "%s %2d, %d", month <= 12 ? kDosMonths[month] : "", day, year);
  return text;
}

int64_t DosStampToTime(uint16_t dosDate, uint16_t dosTime) {
  // DOS time counts seconds in twos, so odd ones are lost: 0x6B2F is hour 13, minute 25 and 15 * 2
  // = 30 seconds.
  return platform::MakeLocalTime((dosDate >> 9) + 1980, (dosDate >> 5) & 0x0F, dosDate & 0x1F,
                                 dosTime >> 11, (dosTime >> 5) & 0x3F, (dosTime & 0x1F) * 2);
}

std::string DateStamp(int64_t t) {
  std::tm tm{};
  if (!platform::LocalTime(t, &tm)) return "";
  char text[32];
  // tm_mon starts at 0 and the DOS table at 1, hence the + 1. A result looks like "05 Mar 01
  // 09:07:03".
  std::snprintf(text, sizeof text, "%.2d %s %.2d  %.2d:%.2d:%.2d", tm.tm_mday,
                kDosMonths[tm.tm_mon % 12 + 1], tm.tm_year % 100, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}
