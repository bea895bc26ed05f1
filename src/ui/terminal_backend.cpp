#include "ui/terminal_backend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "ui/terminal_glyphs.h"

namespace {

constexpr int kChunkMs = 100;
constexpr int kEscDelayMs = 25;
constexpr int kExplodeFrames = 3;
constexpr int kExplodeNapMs = 25;
constexpr mmask_t kMouseEvents =
    BUTTON1_PRESSED | BUTTON3_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED;
constexpr const char* kTooSmall = "enlarge the terminal to 80x%d";
// xterm: Alt sends ESC + key instead of setting the high bit (saved first,
// put back when we leave).
constexpr const char* kMetaEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kMetaEscapeRestore = "\x1b[?1036r";

// PC colour order -> curses colour numbers.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Read by the restore routine, which may run in a signal handler.
std::atomic<bool> gCursesActive{false};
std::atomic<bool> gMetaEscapeSet{false};

void RestoreTerminal() {
  if (gCursesActive.exchange(false)) endwin();
  if (gMetaEscapeSet.exchange(false)) platform::WriteToTerminal(kMetaEscapeRestore);
}

// Only xterm and its kin know the setting; other terminals might show it.
void SetMetaEscape() {
  if (platform::GetEnv("TERM").compare(0, 5, "xterm") != 0) return;
  platform::WriteToTerminal(kMetaEscapeOn);
  gMetaEscapeSet = true;
}

// How a monochrome screen shows the attributes: the kit's mapping, then
// reverse, underline, bold and blink.
attr_t MonoBits(Attr colour) {
  Attr m = ui_mono_attr(colour);
  attr_t bits = A_NORMAL;
  if ((m & 0x77) == 0) bits |= A_INVIS;
  if ((m & 0x70) == 0x70) bits |= A_REVERSE;
  if ((m & 0x07) == 0x01) bits |= A_UNDERLINE;
  if (m & 0x08) bits |= A_BOLD;
  if (m & 0x80) bits |= A_BLINK;
  return bits;
}

}  // namespace

TerminalBackend::TerminalBackend(bool monochrome, int fixedRows) : fixedRows_(fixedRows) {
  utf8_ = platform::UseEnvironmentLocale();
  initscr();
  gCursesActive = true;
  platform::RestoreTerminalOnExit(RestoreTerminal);
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  SetMetaEscape();
  keys_.AddTerminalKeys();
  mono_ = monochrome || !has_colors();
  SetUpColours();
  if (!utf8_) glyphs_ = FallbackGlyphs();
  mouseinterval(0);
  hasMouse_ = mousemask(kMouseEvents, nullptr) != 0;
  mouseOn_ = hasMouse_;
  rows_ = RowsWanted();
  frame_.assign(static_cast<size_t>(rows_ * kKitCols), Cell{});
  shown_ = frame_;
  dirty_.assign(frame_.size(), true);
  Invalidate();
  CheckSize();
}

int TerminalBackend::RowsWanted() const {
  return fixedRows_ > 0 ? std::max(fixedRows_, kMinRows) : std::max(LINES, kMinRows);
}

TerminalBackend::~TerminalBackend() {
  if (!suspended_) RestoreTerminal();
}

void TerminalBackend::SetUpColours() {
  if (!mono_) {
    start_color();
    bool bright = COLORS >= 16 && COLOR_PAIRS >= 128;
    if (!bright && COLOR_PAIRS < 64) mono_ = true;
    if (!mono_) {
      // Pair 0 cannot be changed: it is the PC's light grey on black, so
      // pair numbers flip the foreground's low bits to put that one at 0.
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      int foregrounds = bright ? 16 : 8;
      for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < foregrounds; ++fg) {
          short pair = static_cast<short>(bg * foregrounds + (fg ^ 7));
          short cfg = static_cast<short>(kCursesColour[fg & 7] + (fg & 8));
          if (pair != 0) init_pair(pair, cfg, kCursesColour[bg]);
        }
      }
      for (int a = 0; a < 256; ++a) {
        int fg = bright ? (a & 0x0F) : (a & 0x07);
        int bg = (a >> 4) & 0x07;
        pairs_[a] = static_cast<short>(bg * foregrounds + (fg ^ 7));
        attrBits_[a] = ((!bright && (a & 0x08)) ? A_BOLD : 0) | ((a & 0x80) ? A_BLINK : 0);
      }
      return;
    }
  }
  for (int a = 0; a < 256; ++a) {
    pairs_[a] = 0;
    attrBits_[a] = MonoBits(static_cast<Attr>(a));
  }
}

void TerminalBackend::DrawCell(int row, int col, Cell cell) {
  attr_t bits = static_cast<attr_t>(attrBits_[cell.attr]);
  short pair = pairs_[cell.attr];
  // The bottom-right cell reports ERR although it is drawn: results are
  // not checked.
  if (utf8_) {
    char32_t shown = cell.uc ? cell.uc : platform::Cp437ToUnicode(cell.ch);
    wchar_t text[2] = {static_cast<wchar_t>(shown), 0};
    cchar_t wide;
    setcchar(&wide, text, bits, pair, nullptr);
    mvadd_wch(row + rowOffset_, col + colOffset_, &wide);
  } else {
    mvaddch(row + rowOffset_, col + colOffset_,
            static_cast<chtype>(glyphs_[cell.ch]) | bits | COLOR_PAIR(pair));
  }
}

// A wide character's cells are drawn by its first; where a window's edge
// left one half alone, that half shows as a blank.
void TerminalBackend::DrawFrameCell(const Cell* cells, size_t i) {
  Cell cell = cells[i];
  int col = static_cast<int>(i) % kKitCols;
  auto wideHead = [](const Cell& c) {
    return c.uc != 0 && c.uc != kWideTail && platform::CellWidth(c.uc) == 2;
  };
  if (cell.uc == kWideTail) {
    if (col > 0 && wideHead(cells[i - 1])) return;
    cell = Cell{' ', cell.attr};
  } else if (wideHead(cell) && !(col + 1 < kKitCols && cells[i + 1].uc == kWideTail)) {
    cell = Cell{' ', cell.attr};
  }
  DrawCell(static_cast<int>(i) / kKitCols, col, cell);
}

// A row holding wide characters is drawn whole when anything in it changed:
// curses blanks a wide character written over in part.
void TerminalBackend::MarkWideRows(const Cell* cells, size_t count) {
  for (size_t first = 0; first + kKitCols <= count; first += kKitCols) {
    bool wide = false, changed = false;
    for (size_t i = first; i < first + kKitCols; ++i) {
      wide = wide || cells[i].uc == kWideTail || shown_[i].uc == kWideTail;
      changed = changed || dirty_[i] || !(shown_[i] == cells[i]);
    }
    if (wide && changed)
      std::fill(dirty_.begin() + static_cast<std::ptrdiff_t>(first),
                dirty_.begin() + static_cast<std::ptrdiff_t>(first + kKitCols), true);
  }
}

void TerminalBackend::Present(const Cell* cells, int rows, int cursorRow, int cursorCol,
                              int cursorShape) {
  size_t count = static_cast<size_t>(rows * kKitCols);
  if (count != frame_.size()) {
    shown_.assign(count, Cell{});
    dirty_.assign(count, true);
  }
  if (cells != frame_.data()) frame_.assign(cells, cells + count);
  cursorRow_ = cursorRow;
  cursorCol_ = cursorCol;
  cursorShape_ = cursorShape;
  if (tooSmall_ || suspended_) return;
  MarkWideRows(cells, count);
  for (size_t i = 0; i < count; ++i) {
    if (!dirty_[i] && shown_[i] == cells[i]) continue;
    DrawFrameCell(cells, i);
    shown_[i] = cells[i];
    dirty_[i] = false;
  }
  ShowCursor();
  refresh();
}

void TerminalBackend::ShowCursor() {
  if (cursorShape_ != shownShape_) {
    int visibility = cursorShape_ == kCursorHidden ? 0 : cursorShape_ == kCursorBlock ? 2 : 1;
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    shownShape_ = cursorShape_;
  }
  if (cursorShape_ != kCursorHidden && cursorRow_ >= 0 && cursorRow_ < rows_ && cursorCol_ >= 0 &&
      cursorCol_ < kKitCols) {
    move(cursorRow_ + rowOffset_, cursorCol_ + colOffset_);
  }
}

void TerminalBackend::Invalidate() {
  dirty_.assign(dirty_.size(), true);
  shownShape_ = -1;
  if (!suspended_) clearok(curscr, TRUE);
}

bool TerminalBackend::CheckSize() {
  int wanted = RowsWanted();
  bool small = LINES < wanted || COLS < kKitCols;
  erase();
  if (small) {
    tooSmall_ = true;
    curs_set(0);
    shownShape_ = -1;
    char notice[48];
    std::snprintf(notice, sizeof notice, kTooSmall, wanted);
    mvaddnstr(0, 0, notice, COLS);
    refresh();
    return false;
  }
  // Keys typed at the notice and not yet read would act on a screen the
  // user has not seen yet.
  if (tooSmall_) FlushInput();
  tooSmall_ = false;
  rowOffset_ = (LINES - wanted) / 2;
  colOffset_ = (COLS - kKitCols) / 2;
  Invalidate();
  // A new row count waits for the kit's screen of that size: drawing the
  // old one first would only cost bytes.
  if (wanted != rows_) {
    rows_ = wanted;
    return true;
  }
  Present(frame_.data(), rows_, cursorRow_, cursorCol_, cursorShape_);
  return false;
}

int TerminalBackend::ReadCurses(int waitMs) {
  timeout(waitMs);
  wint_t ch = 0;
  int rc = get_wch(&ch);
  if (rc == OK)
    platform::AppendUtf8(pendingBytes_, static_cast<char32_t>(ch));
  else if (rc == KEY_CODE_YES)
    pendingKey_ = static_cast<int>(ch);
  return rc;
}

bool TerminalBackend::ReadMoreNow() {
  return pendingKey_ < 0 && ReadCurses(0) == OK;
}

bool TerminalBackend::TakePending(int* code, int* mouseRow, int* mouseCol) {
  if (!pendingBytes_.empty()) {
    KeyDecodeResult r = DecodeKeyBytes(pendingBytes_);
    while (r.status == KeyDecodeStatus::kNeedMore && ReadMoreNow()) {
      r = DecodeKeyBytes(pendingBytes_);
    }
    if (r.status == KeyDecodeStatus::kNeedMore) r = DecodeKeyBytes(pendingBytes_, true);
    pendingBytes_.erase(0, r.length ? r.length : 1);
    *code = r.status == KeyDecodeStatus::kAccepted ? r.code : -1;
    return true;
  }
  if (pendingKey_ >= 0) {
    int k = pendingKey_;
    pendingKey_ = -1;
    *code = CursesKey(k, mouseRow, mouseCol);
    return true;
  }
  return false;
}

int TerminalBackend::CursesKey(int code, int* mouseRow, int* mouseCol) {
  if (code == KEY_RESIZE) return CheckSize() ? key::Resize : -1;
  if (code != KEY_MOUSE) return keys_.Translate(code);
  MEVENT event;
  if (getmouse(&event) != OK || !mouseOn_) return -1;
  int row = event.y - rowOffset_, col = event.x - colOffset_;
  if (row < 0 || row >= rows_ || col < 0 || col >= kKitCols) return -1;
  int button = (event.bstate & BUTTON1_PRESSED)   ? key::MouseClick
               : (event.bstate & BUTTON3_PRESSED) ? key::MouseCancel
               : (event.bstate & BUTTON4_PRESSED) ? key::WheelUp
               : (event.bstate & BUTTON5_PRESSED) ? key::WheelDown
                                                  : -1;
  if (button >= 0) {
    if (mouseRow) *mouseRow = row;
    if (mouseCol) *mouseCol = col;
  }
  return button;
}

int TerminalBackend::ReadKey(int timeoutMs, int* mouseRow, int* mouseCol) {
  int64_t deadline = timeoutMs < 0 ? 0 : platform::MonotonicMs() + timeoutMs;
  for (;;) {
    int code = -1;
    if (TakePending(&code, mouseRow, mouseCol)) {
      if (code >= 0) return code;
      continue;
    }
    int wait = kChunkMs;
    if (timeoutMs >= 0)
      wait = static_cast<int>(std::clamp<int64_t>(deadline - platform::MonotonicMs(), 0, kChunkMs));
    int rc = ReadCurses(wait);
    if (rc == OK || rc == KEY_CODE_YES) continue;
    // Nobody can answer any more: curses would report "no key" at once,
    // for ever.
    if (platform::StandardInputEnded()) platform::EndAsHangUp();
    if (timeoutMs < 0 || platform::MonotonicMs() >= deadline) {
      // An untimed wait also comes back empty now and then, so that the
      // kit runs its idle routine (the clock) while the user thinks.
      return -1;
    }
  }
}

void TerminalBackend::FlushInput() {
  flushinp();
  pendingBytes_.clear();
  pendingKey_ = -1;
}

uint32_t TerminalBackend::Ticks() {
  return platform::BiosTicks();
}

void TerminalBackend::Bell() {
  beep();
}

void TerminalBackend::Explode(int top, int left, int bottom, int right) {
  if (tooSmall_ || suspended_) return;
  int midRow = (top + bottom) / 2, midCol = (left + right) / 2;
  for (int frame = 1; frame <= kExplodeFrames; ++frame) {
    int t = midRow - (midRow - top) * frame / (kExplodeFrames + 1);
    int b = midRow + (bottom - midRow) * frame / (kExplodeFrames + 1);
    int l = midCol - (midCol - left) * frame / (kExplodeFrames + 1);
    int r = midCol + (right - midCol) * frame / (kExplodeFrames + 1);
    for (int row = t; row <= b; ++row) {
      for (int col = l; col <= r; ++col) {
        if (row < 0 || row >= rows_ || col < 0 || col >= kKitCols) continue;
        bool edgeRow = row == t || row == b, edgeCol = col == l || col == r;
        uint8_t ch = edgeRow && edgeCol
                         ? (row == t ? (col == l ? 0xDA : 0xBF) : (col == l ? 0xC0 : 0xD9))
                     : edgeRow ? 0xC4
                     : edgeCol ? 0xB3
                               : ' ';
        DrawCell(row, col, Cell{ch, 0x07});
        dirty_[static_cast<size_t>(row * kKitCols + col)] = true;
      }
    }
    refresh();
    napms(kExplodeNapMs);
  }
}

void TerminalBackend::Suspend() {
  if (suspended_) return;
  def_prog_mode();
  RestoreTerminal();
  suspended_ = true;
}

void TerminalBackend::Resume() {
  if (!suspended_) return;
  reset_prog_mode();
  gCursesActive = true;
  SetMetaEscape();
  suspended_ = false;
  refresh();
  SetMouse(mouseOn_);
  Invalidate();
}

void TerminalBackend::WaitKeySuspended() {
  if (suspended_) platform::WaitForKeyPress();
}

void TerminalBackend::SetMouse(bool enabled) {
  mouseOn_ = enabled && hasMouse_;
  if (hasMouse_) mousemask(mouseOn_ ? kMouseEvents : 0, nullptr);
}

UiBackend* CreateTerminalBackend(bool monochrome, int fixedRows) {
  return new TerminalBackend(monochrome, fixedRows);
}
