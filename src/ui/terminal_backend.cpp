#include "ui/terminal_backend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"
#include "platform/process.h"
#include "platform/system.h"
#include "ui/terminal_glyphs.h"

namespace {

constexpr int kChunkMs = 100;
constexpr int kEscDelayMs = 25;
constexpr int kExplodeFrames = 3;
constexpr int kExplodeNapMs = 25;
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON3_PRESSED;
constexpr const char* kTooSmall = "enlarge the terminal to 80x25";
// xterm: Alt sends ESC + key instead of setting the high bit (saved first,
// put back when we leave).
constexpr const char* kMetaEscapeOn = "\x1b[?1036s\x1b[?1036h";
constexpr const char* kMetaEscapeRestore = "\x1b[?1036r";

// PC colour order -> curses colour numbers.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

volatile sig_atomic_t gCursesActive = 0;
volatile sig_atomic_t gMetaEscapeSet = 0;

void WriteTerminal(const char* text) {
  ssize_t ignored = write(STDOUT_FILENO, text, std::strlen(text));
  (void)ignored;
}

void RestoreTerminal() {
  if (gCursesActive) {
    gCursesActive = 0;
    endwin();
  }
  if (gMetaEscapeSet) {
    gMetaEscapeSet = 0;
    WriteTerminal(kMetaEscapeRestore);
  }
}

void OnFatalSignal(int sig) {
  platform::StopRunningChild();
  RestoreTerminal();
  signal(sig, SIG_DFL);
  raise(sig);
}

// True when the keyboard is gone for good: the terminal hung up, or input
// was a file that has ended. curses then reports "no key" at once, for ever.
bool InputEnded() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  // Readable with nothing to read is end of file; bytes that came since
  // curses looked are read next time.
  int waiting = 0;
  return ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0;
}

// Nobody can answer any more: end as on a hang-up, the terminal put back.
[[noreturn]] void EndForLostInput() {
  platform::StopRunningChild();
  RestoreTerminal();
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}

void InstallRestoreHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreTerminal);
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // e.g. started under nohup
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Only xterm and its kin know the setting; other terminals might show it.
void SetMetaEscape() {
  if (platform::GetEnv("TERM").compare(0, 5, "xterm") != 0) return;
  WriteTerminal(kMetaEscapeOn);
  gMetaEscapeSet = 1;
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

TerminalBackend::TerminalBackend(bool monochrome) {
  std::setlocale(LC_ALL, "");
  utf8_ = LocaleIsUtf8();
  initscr();
  gCursesActive = 1;
  InstallRestoreHandlers();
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
  Invalidate();
  CheckSize();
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
    wchar_t text[2] = {static_cast<wchar_t>(platform::Cp437ToUnicode(cell.ch)), 0};
    cchar_t wide;
    setcchar(&wide, text, bits, pair, nullptr);
    mvadd_wch(row, col, &wide);
  } else {
    mvaddch(row, col, static_cast<chtype>(glyphs_[cell.ch]) | bits | COLOR_PAIR(pair));
  }
}

void TerminalBackend::Present(const Cell* cells, int cursorRow, int cursorCol, int cursorShape) {
  std::copy(cells, cells + kCells, frame_.begin());
  cursorRow_ = cursorRow;
  cursorCol_ = cursorCol;
  cursorShape_ = cursorShape;
  if (tooSmall_ || suspended_) return;
  for (int i = 0; i < kCells; ++i) {
    if (!dirty_[i] && shown_[i] == cells[i]) continue;
    DrawCell(i / kScreenCols, i % kScreenCols, cells[i]);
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
  if (cursorShape_ != kCursorHidden && cursorRow_ >= 0 && cursorRow_ < kScreenRows &&
      cursorCol_ >= 0 && cursorCol_ < kScreenCols) {
    move(cursorRow_, cursorCol_);
  }
}

void TerminalBackend::Invalidate() {
  dirty_.fill(true);
  shownShape_ = -1;
  if (!suspended_) clearok(curscr, TRUE);
}

void TerminalBackend::CheckSize() {
  bool small = LINES < kScreenRows || COLS < kScreenCols;
  erase();
  if (small) {
    tooSmall_ = true;
    curs_set(0);
    shownShape_ = -1;
    mvaddnstr(0, 0, kTooSmall, COLS);
    refresh();
    return;
  }
  tooSmall_ = false;
  Invalidate();
  Present(frame_.data(), cursorRow_, cursorCol_, cursorShape_);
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
  if (code == KEY_RESIZE) {
    CheckSize();
    return -1;
  }
  if (code != KEY_MOUSE) return keys_.Translate(code);
  MEVENT event;
  if (getmouse(&event) != OK || !mouseOn_) return -1;
  if (event.y >= kScreenRows || event.x >= kScreenCols) return -1;
  int button = (event.bstate & BUTTON1_PRESSED)   ? key::MouseClick
               : (event.bstate & BUTTON3_PRESSED) ? key::MouseCancel
                                                  : -1;
  if (button >= 0) {
    if (mouseRow) *mouseRow = event.y;
    if (mouseCol) *mouseCol = event.x;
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
    if (InputEnded()) EndForLostInput();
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
        if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) continue;
        bool edgeRow = row == t || row == b, edgeCol = col == l || col == r;
        uint8_t ch = edgeRow && edgeCol
                         ? (row == t ? (col == l ? 0xDA : 0xBF) : (col == l ? 0xC0 : 0xD9))
                     : edgeRow ? 0xC4
                     : edgeCol ? 0xB3
                               : ' ';
        DrawCell(row, col, Cell{ch, 0x07});
        dirty_[row * kScreenCols + col] = true;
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
  gCursesActive = 1;
  SetMetaEscape();
  suspended_ = false;
  refresh();
  SetMouse(mouseOn_);
  Invalidate();
}

void TerminalBackend::SetMouse(bool enabled) {
  mouseOn_ = enabled && hasMouse_;
  if (hasMouse_) mousemask(mouseOn_ ? kMouseEvents : 0, nullptr);
}

UiBackend* CreateTerminalBackend(bool monochrome) {
  return new TerminalBackend(monochrome);
}
