#include "ui/terminal_backend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/system.h"
#include "platform/terminal.h"
#include "ui/terminal_glyphs.h"
#include "ui/terminal_output.h"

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
// What puts the look and the cursor back before curses lets go: curses
// never drew the screen, so it would not know to.
char gNormalLook[128];

void RestoreTerminal() {
  if (gCursesActive.exchange(false)) {
    platform::WriteToTerminal(gNormalLook);
    endwin();
  }
  if (gMetaEscapeSet.exchange(false)) platform::WriteToTerminal(kMetaEscapeRestore);
}

// Only xterm and its kin know the setting; other terminals might show it.
void SetMetaEscape() {
  // A prefix test: "xterm-256color" passes, while an empty TERM does not.
  if (platform::GetEnv("TERM").compare(0, 5, "xterm") != 0) return;
  platform::WriteToTerminal(kMetaEscapeOn);
  gMetaEscapeSet = true;
}

// How a monochrome screen shows the attributes: the kit's mapping, then
// reverse, underline, bold and blink.
uint8_t MonoBits(Attr colour) {
  Attr m = ui_mono_attr(colour);
  uint8_t bits = 0;
  if ((m & 0x77) == 0) bits |= kLookInvisible;
  if ((m & 0x70) == 0x70) bits |= kLookReverse;
  if ((m & 0x07) == 0x01) bits |= kLookUnderline;
  if (m & 0x08) bits |= kLookBold;
  if (m & 0x80) bits |= kLookBlink;
  return bits;
}

bool IsWideHead(const Cell& c) {
  return c.uc != 0 && c.uc != kWideTail && platform::CellWidth(c.uc) == 2;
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
  // The cursor is placed by what draws the screen, never by curses.
  leaveok(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
  SetMetaEscape();
  keys_.AddTerminalKeys();
  mono_ = monochrome || !has_colors();
  SetUpColours();
  out_.Start(LINES, COLS);
  WriteNormalLook();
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
      // What curses itself writes (the too-small notice) is light grey on
      // black, the PC's normal attribute.
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      for (int a = 0; a < 256; ++a) {
        int fg = bright ? (a & 0x0F) : (a & 0x07);
        looks_[a].fg = kCursesColour[fg & 7] + (fg & 8);
        looks_[a].bg = kCursesColour[(a >> 4) & 7];
        looks_[a].bits = static_cast<uint8_t>(((!bright && (a & 0x08)) ? kLookBold : 0) |
                                              ((a & 0x80) ? kLookBlink : 0));
      }
      return;
    }
  }
  for (int a = 0; a < 256; ++a) looks_[a] = TerminalLook{-1, -1, MonoBits(static_cast<Attr>(a))};
}

// Writes the cell at the cursor; the columns it took.
int TerminalBackend::PutCell(Cell cell) {
  out_.SetLook(looks_[cell.attr]);
  if (utf8_) {
    char32_t shown = cell.uc ? cell.uc : platform::Cp437ToUnicode(cell.ch);
    // A control character would move the cursor instead of showing.
    if (shown < 0x20 || (shown >= 0x7F && shown < 0xA0)) shown = ' ';
    std::string bytes;
    platform::AppendUtf8(bytes, shown);
    const int width = platform::CellWidth(shown);
    out_.Put(bytes.data(), bytes.size(), width, false);
    return width;
  }
  const unsigned long glyph = glyphs_[cell.ch];
  const char byte = static_cast<char>(glyph & A_CHARTEXT);
  out_.Put(&byte, 1, 1, (glyph & A_ALTCHARSET) != 0);
  return 1;
}

// A wide character's cells are drawn by its first; where a window's edge
// left one half alone, that half shows as a blank.
Cell TerminalBackend::ShownCell(const Cell* cells, size_t i) {
  Cell cell = cells[i];
  const int col = static_cast<int>(i % kKitCols);
  if (cell.uc == kWideTail ||
      (IsWideHead(cell) && !(col + 1 < kKitCols && cells[i + 1].uc == kWideTail)))
    cell = Cell{' ', cell.attr};
  return cell;
}

// A row holding wide characters is drawn whole when anything in it changed:
// a terminal blanks a wide character written over in part.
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

// Two cells the terminal shows alike: the same, or blanks on the same
// background.
bool TerminalBackend::LookAlike(const Cell& a, const Cell& b) const {
  auto blank = [](const Cell& c) { return c.uc == 0 && (c.ch == ' ' || c.ch == 0); };
  if (a == b) return true;
  const TerminalLook &la = looks_[a.attr], &lb = looks_[b.attr];
  return blank(a) && blank(b) && la.bg == lb.bg && la.bits == lb.bits;
}

bool TerminalBackend::Changed(const Cell* cells, size_t i) const {
  return dirty_[i] || !LookAlike(shown_[i], cells[i]);
}

// Where the blanks the row ends in begin (kKitCols when it ends in none).
int TerminalBackend::TrailingBlanks(const Cell* cells, int row) const {
  const size_t first = static_cast<size_t>(row) * kKitCols;
  const Cell blank{' ', cells[first + kKitCols - 1].attr};
  int from = kKitCols;
  while (from > 0 && LookAlike(cells[first + from - 1], blank)) --from;
  return from;
}

// What blanking the row first saves in bytes written (less than 0: what
// it costs), or nullopt when the row is not to be blanked: unchanged, or
// holding wide characters. An erase of the row's end is about three bytes;
// characters that stood already and would have been passed over must be
// written: long runs before the first change and between changes (short
// ones are written again anyway, a move costing as much).
std::optional<int> TerminalBackend::BlankingSaves(const Cell* cells, int row) const {
  constexpr int kMoveBytes = 4;
  const size_t first = static_cast<size_t>(row) * kKitCols;
  const int from = TrailingBlanks(cells, row);
  const Cell blank{' ', cells[first + kKitCols - 1].attr};
  bool changed = false, erase = false;
  int saved = 0, run = 0, shownInRun = 0;
  for (int c = 0; c < kKitCols; ++c) {
    const size_t i = first + c;
    if (cells[i].uc == kWideTail || shown_[i].uc == kWideTail) return std::nullopt;
    const bool differs = Changed(cells, i);
    if (c >= from) {
      erase = erase || differs;
    } else if (!differs) {
      ++run;
      if (!LookAlike(cells[i], blank)) ++shownInRun;
    } else {
      saved -= std::max((changed ? run : shownInRun) - kMoveBytes, 0);
      run = shownInRun = 0;
    }
    changed = changed || differs;
  }
  // A row blank before and after costs nothing.
  if (!changed) return from == 0 ? std::optional<int>(0) : std::nullopt;
  return saved + (erase && from <= kKitCols - kMoveBytes ? 3 : 0);
}

// Rows that change together (a new page of text) are blanked at once first,
// when the terminal can and that saves bytes, so that each then takes only
// its text.
void TerminalBackend::BlankBands(const Cell* cells, int rows) {
  if (colOffset_ != 0 || out_.cols() != kKitCols) return;
  for (int row = 0; row < rows;) {
    const Attr fill = cells[static_cast<size_t>(row) * kKitCols + kKitCols - 1].attr;
    const Cell blank{' ', fill};
    int end = row, saved = 0;
    for (; end < rows; ++end) {
      const std::optional<int> saves = BlankingSaves(cells, end);
      if (!saves || !LookAlike(cells[static_cast<size_t>(end) * kKitCols + kKitCols - 1], blank))
        break;
      saved += *saves;
    }
    const int count = end - row;
    // Beside the lines deleted and inserted: the colour set and a move
    // there and back.
    constexpr int kAround = 12;
    if (count > 1 && saved > static_cast<int>(out_.BlankRowsCost(count)) + kAround) {
      out_.SetLook(looks_[fill]);
      if (out_.BlankRows(row + rowOffset_, count)) {
        for (size_t i = static_cast<size_t>(row) * kKitCols;
             i < static_cast<size_t>(end) * kKitCols; ++i) {
          shown_[i] = blank;
          dirty_[i] = false;
        }
      }
    }
    row = std::max(end, row + 1);
  }
}

void TerminalBackend::Shown(const Cell* cells, size_t i) {
  shown_[i] = cells[i];
  dirty_[i] = false;
}

// Writes the cells of the row that changed: unchanged ones between them
// are passed over when moving costs less than writing them again, and
// blanks to the end of the row are erased where the terminal can.
void TerminalBackend::DrawRow(const Cell* cells, int row) {
  const size_t first = static_cast<size_t>(row) * kKitCols;
  int from = 0, to = kKitCols - 1;
  while (from < kKitCols && !Changed(cells, first + from)) ++from;
  if (from == kKitCols) return;
  while (!Changed(cells, first + to)) --to;
  // The blanks of one attribute the row ends in, when it ends at the
  // terminal's last column.
  int blanks = colOffset_ + kKitCols == out_.cols() ? TrailingBlanks(cells, row) : kKitCols;
  const int terminalRow = row + rowOffset_;
  int rewritten = 0;  // the columns before it written though unchanged
  // Characters standing already before the first change are written again
  // when that costs less than the move past them.
  if (from > 0 && out_.MoveCost(terminalRow, colOffset_) + static_cast<size_t>(from) <
                      out_.MoveCost(terminalRow, from + colOffset_)) {
    bool plain = true;
    for (int c = 0; c < from && plain; ++c) {
      const Cell& cell = cells[first + c];
      plain = cell.attr == cells[first + from].attr && cell.uc == 0 && cell.ch >= 0x20 &&
              cell.ch < 0x7F;
    }
    if (plain) {
      rewritten = from;
      from = 0;
    }
  }
  const bool lastRow = terminalRow == LINES - 1;
  bool placed = false;  // the cursor stands at column c
  for (int c = from; c <= to;) {
    const size_t i = first + c;
    if (c >= blanks && to - c + 1 > 3) {
      if (!placed) out_.MoveTo(terminalRow, c + colOffset_);
      out_.SetLook(looks_[cells[i].attr]);
      if (out_.EraseToEnd()) {
        for (int k = c; k < kKitCols; ++k) Shown(cells, first + k);
        return;
      }
      blanks = kKitCols;
    }
    if (c >= rewritten && !Changed(cells, i)) {
      int next = c;
      while (!Changed(cells, first + next)) ++next;
      // Writing the unchanged cells again costs their bytes; moving past
      // them, the move's.
      const bool rewrite =
          placed && next - c < static_cast<int>(out_.MoveCost(terminalRow, next + colOffset_));
      if (!rewrite) {
        c = next;
        placed = false;
        continue;
      }
    }
    if (lastRow && c + colOffset_ == out_.cols() - 1 && out_.LastCellScrolls()) {
      Shown(cells, i);
      break;
    }
    if (!placed) out_.MoveTo(terminalRow, c + colOffset_);
    placed = true;
    const int width = PutCell(ShownCell(cells, i));
    for (int k = 0; k < width && c < kKitCols; ++k, ++c) Shown(cells, first + c);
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
  if (clearFirst_) {
    // The PC's normal attribute, as the columns beside the screen show.
    constexpr Attr kNormal = 0x07;
    if (out_.Clear(looks_[kNormal])) {
      shown_.assign(count, Cell{' ', kNormal});
      dirty_.assign(count, false);
    }
    clearFirst_ = false;
  }
  MarkWideRows(cells, count);
  BlankBands(cells, rows);
  for (int row = 0; row < rows; ++row) DrawRow(cells, row);
  ShowCursor();
  out_.Flush();
}

void TerminalBackend::ShowCursor() {
  if (cursorShape_ != shownShape_) {
    out_.SetCursorVisibility(cursorShape_ == kCursorHidden  ? 0
                             : cursorShape_ == kCursorBlock ? 2
                                                            : 1);
    shownShape_ = cursorShape_;
  }
  if (cursorShape_ != kCursorHidden && cursorRow_ >= 0 && cursorRow_ < rows_ && cursorCol_ >= 0 &&
      cursorCol_ < kKitCols) {
    out_.MoveTo(cursorRow_ + rowOffset_, cursorCol_ + colOffset_);
  }
}

void TerminalBackend::Invalidate() {
  dirty_.assign(dirty_.size(), true);
  shownShape_ = -1;
  clearFirst_ = true;
}

// What curses writes itself (the notice, the blank screen at a resize)
// replaces all it thinks the terminal shows, since it never drew the rest.
void TerminalBackend::CursesRefresh() {
  clearok(curscr, TRUE);
  refresh();
  out_.Resize(LINES, COLS);
  WriteNormalLook();
}

void TerminalBackend::WriteNormalLook() {
  std::snprintf(gNormalLook, sizeof gNormalLook, "%s%s", out_.NormalLook(), out_.VisibleCursor());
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
    CursesRefresh();
    return false;
  }
  // Keys typed at the notice and not yet read would act on a screen the
  // user has not seen yet.
  if (tooSmall_) FlushInput();
  tooSmall_ = false;
  rowOffset_ = (LINES - wanted) / 2;
  colOffset_ = (COLS - kKitCols) / 2;
  // Curses' picture stays as it was (it draws only the notice), the
  // terminal is blanked by the next Present.
  wnoutrefresh(stdscr);
  out_.Resize(LINES, COLS);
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

// On ERR neither pending field changes. Characters are stored as UTF-8 whatever the locale, which
// is the form the decoder is fed.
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

// A held key came after the pending bytes, so it ends their sequence; reading on could also
// overwrite it.
bool TerminalBackend::ReadMoreNow() {
  return pendingKey_ < 0 && ReadCurses(0) == OK;
}

// Bytes go before the key because they were read first. True with code -1 means input was used up
// without giving a key, and ReadKey goes round again.
bool TerminalBackend::TakePending(int* code, int* mouseRow, int* mouseCol) {
  if (!pendingBytes_.empty()) {
    KeyDecodeResult r = DecodeKeyBytes(pendingBytes_);
    while (r.status == KeyDecodeStatus::kNeedMore && ReadMoreNow()) {
      r = DecodeKeyBytes(pendingBytes_);
    }
    if (r.status == KeyDecodeStatus::kNeedMore) r = DecodeKeyBytes(pendingBytes_, true);
    // Drops at least one byte even when the decoder reports length 0; otherwise ReadKey would loop
    // on the same bytes for ever.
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

// Waits in slices of at most kChunkMs, so that the end of standard input is noticed during long
// waits: 250 ms becomes about 100, 100 and 50. A timeout of 0 polls once.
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
  out_.Bell();
  out_.Flush();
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
        out_.MoveTo(row + rowOffset_, col + colOffset_);
        PutCell(Cell{ch, 0x07});
        dirty_[static_cast<size_t>(row * kKitCols + col)] = true;
      }
    }
    out_.Flush();
    napms(kExplodeNapMs);
  }
}

void TerminalBackend::Suspend() {
  if (suspended_) return;
  // Saves the curses terminal modes before endwin drops them; Resume puts them back.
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
  CursesRefresh();
  SetMouse(mouseOn_);
  Invalidate();
}

void TerminalBackend::WaitKeySuspended() {
  if (suspended_) platform::WaitForKeyPress();
}

void TerminalBackend::SetMouse(bool enabled) {
  // mouseOn_ can be true only where the terminal reported a mouse.
  mouseOn_ = enabled && hasMouse_;
  if (hasMouse_) mousemask(mouseOn_ ? kMouseEvents : 0, nullptr);
}

UiBackend* CreateTerminalBackend(bool monochrome, int fixedRows) {
  return new TerminalBackend(monochrome, fixedRows);
}
