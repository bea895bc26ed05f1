/*
 * Keeps overlapping text windows on one shared screen of cells. Each window in gKit.windows holds
 * a copy of the cells it covers: opening saves them before painting, and closing or moving puts
 * them back. List order is stacking order, with the last window on top. A shadow has its own saved
 * cells, and it comes off before its window's rectangle changes and goes back on last. A screen
 * resize lifts the windows from the top down and lays them again from the bottom up. Most drawing
 * calls act on the window named by gKit.active.
 */
#include <algorithm>
#include <cstring>

#include "ui/kit_state.h"

namespace {

// All four bounds are inclusive. With 25 rows, a bottom of 24 fits and 25 does not; a window of a
// single cell is accepted.
bool FitsScreen(int top, int left, int bottom, int right) {
  return top >= 0 && left >= 0 && bottom < gKit.rows && right < kKitCols && top <= bottom &&
         left <= right;
}

// Copies row by row into one flat vector. Rows 2 to 4 and columns 10 to 19 give 30 cells, with the
// cell at row 3, column 12 at index 12. The rectangle must be on screen and not inverted.
std::vector<Cell> SaveRect(int top, int left, int bottom, int right) {
  const auto width = static_cast<size_t>(right - left + 1);
  std::vector<Cell> cells(static_cast<size_t>(bottom - top + 1) * width);
  for (int r = top; r <= bottom; ++r)
    std::copy_n(&ScreenCell(r, left), width, &cells[static_cast<size_t>(r - top) * width]);
  return cells;
}

// The width must be the one the cells were saved with, or the rows shear. The height may differ:
// painting stops at the bottom row or when the cells run out, which Repaint uses to show only a
// picture's upper rows.
void RestoreRect(const std::vector<Cell>& cells, int top, int left, int bottom, int right) {
  const auto width = static_cast<size_t>(right - left + 1);
  for (size_t at = 0; top <= bottom && at < cells.size(); ++top, at += width)
    std::copy_n(&cells[at], std::min(width, cells.size() - at), &ScreenCell(top, left));
}

// The cells a window's shadow darkens: two columns to the right from the
// second row down, and the row below from the third column on.
template <typename Visit>
void ForEachShadowCell(const KitWindow& w, Visit visit) {
  // The visiting order is a contract, because underShadow stores cells without coordinates. Rows 2
  // to 5 and columns 10 to 20 give 8 side cells, then 9 cells on row 6 from column 12 to 20; those
  // off screen are skipped.
  for (int r = w.top + 1; r <= w.bottom + 1; ++r)
    for (int c = w.right + 1; c <= w.right + 2; ++c)
      if (OnScreen(r, c)) visit(r, c);
  for (int c = w.left + 2; c <= w.right; ++c)
    if (OnScreen(w.bottom + 1, c)) visit(w.bottom + 1, c);
}

// Only the attribute changes, so the characters stay readable. A shadow already up has to be
// removed first, or its darkened cells would be saved as the originals.
void ApplyShadow(KitWindow& w, int attr) {
  w.shadowAttr = attr;
  w.underShadow.clear();
  ForEachShadowCell(w, [&](int r, int c) {
    w.underShadow.push_back(ScreenCell(r, c));
    ScreenCell(r, c).attr = static_cast<Attr>(attr);
  });
}

// A negative shadowAttr means no shadow, so this may be called on any window. It walks the same
// cells as ApplyShadow, so the rectangle and screen size must not have changed in between. Callers
// that want the shadow back copy shadowAttr beforehand.
void RemoveShadow(KitWindow& w) {
  if (w.shadowAttr < 0) return;
  size_t i = 0;
  ForEachShadowCell(w, [&](int r, int c) {
    if (i < w.underShadow.size()) ScreenCell(r, c) = w.underShadow[i++];
  });
  w.shadowAttr = -1;
  w.underShadow.clear();
}

void DrawFrame(const KitWindow& w) {
  ui_draw_box_abs(w.top, w.left, w.bottom, w.right, w.style, w.borderAttr);
}

// Handle 0 stands for the active window. The result is null when nothing matches.
KitWindow* Target(WindowHandle w) {
  return w == 0 ? FindWindow(gKit.active) : FindWindow(w);
}

// Takes a window off the list; the top one becomes active if it was.
void DropWindow(WindowHandle handle) {
  // The handle is passed by value because callers read it from the very element that is erased
  // here. Their window pointers are no longer valid afterwards.
  std::erase_if(gKit.windows, [&](const KitWindow& k) { return k.handle == handle; });
  if (gKit.active == handle || !FindWindow(gKit.active))
    gKit.active = gKit.windows.empty() ? 0 : gKit.windows.back().handle;
}

// Border text clipped to the cells between the corners.
void PutBorderText(const KitWindow& w, int row, int col, const char* text, Attr attr) {
  // Characters left of the first free cell are skipped, not shifted. With left 10 and a start at
  // column 9, "ABCD" shows only C and D, at 11 and 12.
  for (const char* p = text; *p && col < w.right; ++p, ++col)
    if (col > w.left) PutCell(row, col, static_cast<uint8_t>(*p), attr);
}

// Draws a border text and remembers it, replacing one at the same place. A
// new title also replaces the old title wherever it stood: its cells go back
// to frame line first.
void AddBorderText(KitWindow& w, bool title, bool bottom, int col, const char* text, Attr attr) {
  auto& texts = w.borderTexts;
  for (auto it = texts.begin(); it != texts.end();) {
    // Columns are kept relative to the window's left edge, so a match still works after the window
    // has moved.
    bool replaced = (title && it->title) || (it->bottom == bottom && it->col == col - w.left);
    if (!replaced) {
      ++it;
      continue;
    }
    BoxGlyphs g;
    if (BoxGlyphsFor(w.style, &g)) {
      int row = it->bottom ? w.bottom : w.top;
      int end = w.left + it->col + static_cast<int>(it->text.size());
      // The corners are left alone. With left 10, right 20 and a five-letter text at offset 8,
      // only columns 18 and 19 are redrawn.
      for (int c = std::max(w.left + it->col, w.left + 1); c < std::min(end, w.right); ++c)
        PutCell(row, c, it->bottom ? g.bottom : g.top, w.borderAttr);
    }
    it = texts.erase(it);
  }
  PutBorderText(w, bottom ? w.bottom : w.top, col, text, attr);
  // The whole text is stored, not its clipped part, so that a later frame redraw can put it back.
  texts.push_back({title, bottom, col - w.left, text, attr});
}

// Puts a cell into the picture below the windows from index `first` up: the
// lowest of them over the cell keeps it for later; a shadow over it keeps it
// too, and the windows above see it darkened.
void PutBelowWindows(size_t first, int row, int col, Cell cell) {
  // Goes from lower to higher windows, since the first one covering the cell is the one whose
  // saved copy would be shown next when it goes away.
  for (size_t i = first; i < gKit.windows.size(); ++i) {
    KitWindow& k = gKit.windows[i];
    if (row >= k.top && row <= k.bottom && col >= k.left && col <= k.right) {
      // Same row-major layout as SaveRect: in a window with top 3 and columns 10 to 19, row 5,
      // column 12 is index 22.
      k.under[static_cast<size_t>((row - k.top) * (k.right - k.left + 1) + (col - k.left))] = cell;
      return;
    }
    if (k.shadowAttr < 0) continue;
    size_t index = 0;
    bool shadowed = false;
    ForEachShadowCell(k, [&](int r, int c) {
      // The walk cannot be stopped early, so the flag freezes index at the matching shadow cell.
      if (shadowed) return;
      if (r == row && c == col)
        shadowed = true;
      else
        ++index;
    });
    if (shadowed && index < k.underShadow.size()) {
      // The plain cell is kept first and darkened after, so removing the shadow brings back the
      // true attribute.
      k.underShadow[index] = cell;
      cell.attr = static_cast<Attr>(k.shadowAttr);
    }
  }
  PutCell(row, col, cell.ch, cell.attr);
}

// Where a window goes on a screen of `rows` rows, `delta` more than before.
void Replace(KitWindow& w, int rows, int delta) {
  // The first rule that applies wins: moving, then stretching the bottom, then centring. A centred
  // window of 5 rows on a 50-row screen gets top 22 and bottom 26.
  int height = w.bottom - w.top + 1;
  if (w.anchor & kAnchorMove) {
    w.top += delta;
    w.bottom += delta;
  } else if (w.anchor & kAnchorBottom) {
    // Shrinking stops at one row, or at three for a framed window, which leaves one row between
    // the borders.
    w.bottom = std::max(w.bottom + delta, w.top + (w.Framed() ? 2 : 0));
  } else if (w.centredV) {
    w.top = (rows - height) / 2;
    w.bottom = w.top + height - 1;
  }
  // Moved up when it no longer fits; cut when it is taller than the screen.
  height = std::min(w.bottom - w.top + 1, rows);
  // The height was cut to the screen first, so the upper limit cannot be negative. On 25 rows, a
  // window at 20 to 29 ends up at 15 to 24.
  w.top = std::clamp(w.top, 0, rows - height);
  w.bottom = w.top + height - 1;
}

// Paints a window's picture (taken at `oldHeight` rows) into its rectangle.
// A window of another height keeps its upper rows; the rows below are its
// fill, and a frame is closed again at the new bottom.
void Repaint(const KitWindow& w, const std::vector<Cell>& picture, int oldHeight) {
  int height = w.bottom - w.top + 1;
  if (height == oldHeight) {
    RestoreRect(picture, w.top, w.left, w.bottom, w.right);
    return;
  }
  // The old bottom border is not kept. A framed window growing from 10 to 14 rows keeps 9, fills
  // the other 5, then gets sides on four of them and a new bottom line on the last.
  int kept = std::min(height, oldHeight) - (w.Framed() ? 1 : 0);
  RestoreRect(picture, w.top, w.left, w.top + kept - 1, w.right);
  ui_fill_attr_abs(w.top + kept, w.left, w.bottom, w.right, w.fill, w.attr);
  BoxGlyphs g;
  if (!w.Framed() || !BoxGlyphsFor(w.style, &g)) return;
  for (int r = w.top + std::max(kept, 1); r < w.bottom; ++r) {
    PutCell(r, w.left, g.left, w.borderAttr);
    PutCell(r, w.right, g.right, w.borderAttr);
  }
  for (int c = w.left + 1; c < w.right; ++c) PutCell(w.bottom, c, g.bottom, w.borderAttr);
  PutCell(w.bottom, w.left, g.bottomLeft, w.borderAttr);
  PutCell(w.bottom, w.right, g.bottomRight, w.borderAttr);
  // Only the bottom texts need drawing again; those on the top border belong to the picture's
  // upper rows.
  for (const KitWindow::BorderText& t : w.borderTexts)
    if (t.bottom) PutBorderText(w, w.bottom, w.left + t.col, t.text.c_str(), t.attr);
}

}  // namespace

void ResizeScreen(int rows) {
  rows = std::max(rows, kMinRows);
  if (rows == gKit.rows) return;
  int delta = rows - gKit.rows;
  struct Lifted {
    std::vector<Cell> picture;
    int height, shadow;
  };
  std::vector<Lifted> lifted(gKit.windows.size());
  // From the top window down, because each one's saved cells show the windows below it as they
  // were painted.
  for (size_t i = gKit.windows.size(); i-- > 0;) {
    KitWindow& w = gKit.windows[i];
    // Noted before RemoveShadow resets it to -1.
    lifted[i].shadow = w.shadowAttr;
    RemoveShadow(w);
    lifted[i].picture = SaveRect(w.top, w.left, w.bottom, w.right);
    lifted[i].height = w.bottom - w.top + 1;
    RestoreRect(w.under, w.top, w.left, w.bottom, w.right);
  }

  std::vector<Cell> screen(static_cast<size_t>(rows * kKitCols));
  // The column count is fixed, so a flat copy keeps each cell in its row and column. Extra rows
  // start as default cells; lost rows are cut from the bottom.
  std::copy_n(gKit.screen.begin(), std::min(screen.size(), gKit.screen.size()), screen.begin());
  gKit.screen = std::move(screen);
  gKit.rows = rows;
  gKit.screenWindow.bottom = rows - 1;
  ++gKit.serial;

  // Relayout routines draw; they open and close no windows.
  WindowHandle active = gKit.active;
  // From the bottom up, so each window saves a background that already holds those below it. The
  // second bound covers a relayout routine that closes windows after all.
  for (size_t i = 0; i < lifted.size() && i < gKit.windows.size(); ++i) {
    KitWindow& w = gKit.windows[i];
    Replace(w, rows, delta);
    // Must come before Repaint, or the window would save its own picture as its background.
    w.under = SaveRect(w.top, w.left, w.bottom, w.right);
    Repaint(w, lifted[i].picture, lifted[i].height);
    if (lifted[i].shadow >= 0) ApplyShadow(w, lifted[i].shadow);
    w.row = std::clamp(w.row, 0, std::max(w.InRows() - 1, 0));
    w.savedCursorRow = std::min(w.savedCursorRow, rows - 1);
    if (w.relayout) {
      // The routine draws through calls that act on the active window, so its own window is made
      // active for the time being.
      gKit.active = w.handle;
      // A copy is run, so the routine may replace the stored one through ui_window_relayout while
      // it is executing.
      UiRoutine relayout = w.relayout;
      relayout();
    }
  }
  gKit.active = FindWindow(active) ? active : gKit.active;
  gKit.cursorRow = std::min(gKit.cursorRow, rows - 1);
  if (KitWindow* w = FindWindow(gKit.active)) SyncCursor(*w);
}

void ui_window_anchor(WindowHandle w, int anchor) {
  if (KitWindow* win = Target(w)) win->anchor = anchor;
}

void ui_window_relayout(WindowHandle w, UiRoutine routine) {
  if (KitWindow* win = Target(w)) win->relayout = std::move(routine);
}

// The pointer is good only until the list changes, as opening or closing a window may move the
// elements.
KitWindow* FindWindow(WindowHandle w) {
  for (KitWindow& win : gKit.windows)
    if (win.handle == w) return &win;
  return nullptr;
}

KitWindow& ActiveWindow() {
  if (KitWindow* w = FindWindow(gKit.active)) return *w;
  // Without a window, printing follows the screen cursor wherever it was
  // put; a wrap still pending at the last column is kept.
  KitWindow& s = gKit.screenWindow;
  // With 80 columns, a pending wrap is col 80 while the cursor sits at 79. The min makes the two
  // compare equal, so the wrap is not lost.
  if (s.row != gKit.cursorRow || std::min(s.col, kKitCols - 1) != gKit.cursorCol) {
    s.row = gKit.cursorRow;
    s.col = gKit.cursorCol;
  }
  return s;
}

void SyncCursor(const KitWindow& w) {
  ui_cursor_abs(w.InTop() + w.row, w.InLeft() + w.ShownCol());
}

// Centring replaces the given top or left but keeps the size: 5 rows on a 25-row screen start at
// row 10. A rectangle that does not fit returns 0 and leaves the screen and the list untouched.
WindowHandle ui_open_window(int top, int left, int bottom, int right, int borderStyle,
                            Attr borderAttr, Attr textAttr, int centreFlags) {
  int height = bottom - top + 1;
  int width = right - left + 1;
  if (centreFlags & kCentreV) top = (gKit.rows - height) / 2;
  if (centreFlags & kCentreH) left = (kKitCols - width) / 2;
  bottom = top + height - 1;
  right = left + width - 1;
  if (!FitsScreen(top, left, bottom, right)) return 0;

  KitWindow w;
  w.handle = gKit.nextHandle++;
  w.top = top;
  w.left = left;
  w.bottom = bottom;
  w.right = right;
  w.style = FrameStyle(borderStyle);
  w.borderAttr = borderAttr;
  w.attr = textAttr;
  w.fill = gKit.fillChar;
  w.centredV = (centreFlags & kCentreV) != 0;
  // Cells and cursor are saved before anything is painted; ui_close_window puts both back.
  w.under = SaveRect(top, left, bottom, right);
  w.savedCursorRow = gKit.cursorRow;
  w.savedCursorCol = gKit.cursorCol;

  if ((borderStyle & kBorderExplode) && gKit.backend) {
    ui_flush();
    gKit.backend->Explode(top, left, bottom, right);
  }
  ui_fill_attr_abs(w.InTop(), w.InLeft(), w.InBottom(), w.InRight(), gKit.fillChar, textAttr);
  if (w.Framed()) DrawFrame(w);
  gKit.windows.push_back(std::move(w));
  // The local window has been moved from, so the list's copy is used from here on.
  gKit.active = gKit.windows.back().handle;
  SyncCursor(gKit.windows.back());
  return gKit.active;
}

// The shadow comes off first, then the covered cells return. DropWindow is last because win points
// into the list it shrinks.
bool ui_close_window(WindowHandle w) {
  KitWindow* win = Target(w);
  if (!win) return false;
  RemoveShadow(*win);
  RestoreRect(win->under, win->top, win->left, win->bottom, win->right);
  ui_cursor_abs(win->savedCursorRow, win->savedCursorCol);
  DropWindow(win->handle);
  return true;
}

// Forgets the window but leaves its picture on the screen; the saved cells are discarded.
void ui_release_window(WindowHandle w) {
  KitWindow* win = Target(w);
  if (win) DropWindow(win->handle);
}

WindowHandle ui_active_window() {
  return FindWindow(gKit.active) ? gKit.active : 0;
}

// Changes which window takes output and the cursor, not the stacking order.
bool ui_activate_window(WindowHandle w) {
  KitWindow* win = FindWindow(w);
  if (!win) return false;
  gKit.active = w;
  SyncCursor(*win);
  return true;
}

int ui_window_count() {
  return static_cast<int>(gKit.windows.size());
}

// A null out is allowed and makes this a plain test for whether the window exists.
bool ui_window_rect(WindowHandle w, WindowRect* out) {
  KitWindow* win = FindWindow(w);
  if (!win) return false;
  if (out) *out = WindowRect{win->top, win->left, win->bottom, win->right};
  return true;
}

bool ui_window_interior(WindowHandle w, WindowRect* out) {
  KitWindow* win = FindWindow(w);
  if (!win) return false;
  if (out) *out = WindowRect{win->InTop(), win->InLeft(), win->InBottom(), win->InRight()};
  return true;
}

void ui_window_title(const char* text, int position, Attr attr) {
  KitWindow* w = FindWindow(gKit.active);
  if (!w || !w->Framed() || !text) return;
  int len = static_cast<int>(std::strlen(text));
  // The columns between the corners. With left 10 and right 30 there are 19, so a centred
  // five-letter title starts at column 18. One that is too long starts after the left corner and
  // is clipped at the right.
  int inner = w->right - w->left - 1;
  int col = w->left + 1;
  if (position == kTitleCentre)
    col = w->left + 1 + std::max(inner - len, 0) / 2;
  else if (position == kTitleRight)
    col = std::max(w->right - len, w->left + 1);
  AddBorderText(*w, true, false, col, text, attr);
}

// The offset counts from the left corner itself, so the first visible position is 1.
void ui_border_text(int side, int offset, const char* text, Attr attr) {
  KitWindow* w = FindWindow(gKit.active);
  if (!w || !w->Framed() || !text) return;
  AddBorderText(*w, false, side == kBorderBottom, w->left + offset, text, attr);
}

// A negative attr just takes the shadow off. Removing the old one first lets ApplyShadow save
// undarkened cells.
void ui_window_shadow(int attr) {
  KitWindow* w = FindWindow(gKit.active);
  if (!w) return;
  RemoveShadow(*w);
  if (attr >= 0) ApplyShadow(*w, attr & 0xFF);
}

bool ui_move_window(int row, int col) {
  KitWindow* w = FindWindow(gKit.active);
  if (!w) return false;
  // Both are distances between edges, one less than the real size.
  int height = w->bottom - w->top;
  int width = w->right - w->left;
  if (!FitsScreen(row, col, row + height, col + width)) return false;
  int shadow = w->shadowAttr;
  RemoveShadow(*w);
  std::vector<Cell> picture = SaveRect(w->top, w->left, w->bottom, w->right);
  // The old background goes back before the new one is saved, because the two rectangles may
  // overlap.
  RestoreRect(w->under, w->top, w->left, w->bottom, w->right);
  w->top = row;
  w->left = col;
  w->bottom = row + height;
  w->right = col + width;
  w->under = SaveRect(w->top, w->left, w->bottom, w->right);
  RestoreRect(picture, w->top, w->left, w->bottom, w->right);
  if (shadow >= 0) ApplyShadow(*w, shadow);
  SyncCursor(*w);
  return true;
}

// Recolours the cells in place and leaves their characters alone.
void ui_set_colours(Attr borderAttr, Attr textAttr) {
  KitWindow* w = FindWindow(gKit.active);
  if (!w) return;
  w->borderAttr = borderAttr;
  w->attr = textAttr;
  for (int r = w->top; r <= w->bottom; ++r)
    for (int c = w->left; c <= w->right; ++c) {
      bool interior =
          r >= w->InTop() && r <= w->InBottom() && c >= w->InLeft() && c <= w->InRight();
      ScreenCell(r, c).attr = interior ? textAttr : borderAttr;
    }
}

void ui_set_window_attr(Attr textAttr) {
  ActiveWindow().attr = textAttr;
}
Attr ui_window_attr() {
  return ActiveWindow().attr;
}

void ui_set_border(int borderStyle, Attr borderAttr) {
  KitWindow* w = FindWindow(gKit.active);
  if (!w) return;
  bool wasFramed = w->Framed();
  w->style = FrameStyle(borderStyle);
  w->borderAttr = borderAttr;
  if (w->Framed()) {
    DrawFrame(*w);
    // Drawing the frame overwrote the border texts, so they are put back from the stored list.
    for (const KitWindow::BorderText& t : w->borderTexts)
      PutBorderText(*w, t.bottom ? w->bottom : w->top, w->left + t.col, t.text.c_str(), t.attr);
  } else if (wasFramed) {
    // The frame's cells join the interior.
    for (int r = w->top; r <= w->bottom; ++r)
      for (int c = w->left; c <= w->right; ++c)
        if (r == w->top || r == w->bottom || c == w->left || c == w->right)
          ScreenCell(r, c) = Cell{gKit.fillChar, w->attr};
  }
  w->row = std::clamp(w->row, 0, std::max(w->InRows() - 1, 0));
  // The column may equal InCols, one past the last, unlike the row.
  w->col = std::clamp(w->col, 0, std::max(w->InCols(), 0));
}

void ui_hline(int row, int col, int length, int lineStyle, Attr attr) {
  KitWindow& w = ActiveWindow();
  if (row < 0 || row >= w.InRows() || col < 0 || col >= w.InCols() || length <= 0) return;
  // Clipped to the interior: column 5 with length 100 in 20 columns ends at 20.
  int end = std::min(col + length, w.InCols());  // one past the last column
  int screenRow = w.InTop() + row;
  uint8_t line = lineStyle == 1 ? 0xCD : 0xC4;
  for (int c = col; c < end; ++c) PutCell(screenRow, w.InLeft() + c, line, attr);
  if (!w.Framed() || w.style == 4) return;
  // The junction glyph depends on both the line's style and that of the frame's sides.
  bool doubleSides = w.style == 1 || w.style == 2;
  uint8_t leftTee, rightTee;
  if (lineStyle == 1) {
    leftTee = doubleSides ? 0xCC : 0xC6;
    rightTee = doubleSides ? 0xB9 : 0xB5;
  } else {
    leftTee = doubleSides ? 0xC7 : 0xC3;
    rightTee = doubleSides ? 0xB6 : 0xB4;
  }
  // A side is joined only where the line touches it, so a line short of the edge leaves the frame
  // intact.
  if (col == 0) PutCell(screenRow, w.left, leftTee, attr);
  if (end == w.InCols()) PutCell(screenRow, w.right, rightTee, attr);
}

void ui_fill_in_window_abs(WindowHandle w, int row, int col, int count, uint8_t ch, Attr attr) {
  size_t above = 0;
  while (above < gKit.windows.size() && gKit.windows[above].handle != w) ++above;
  if (above == gKit.windows.size()) return;
  const KitWindow& own = gKit.windows[above];
  for (int c = col; c < col + count; ++c) {
    if (row < own.top || row > own.bottom || c < own.left || c > own.right) continue;
    // Starts just above the window itself, so the cell reaches the screen or the saved cells of
    // whatever covers it, without drawing over a higher window.
    PutBelowWindows(above + 1, row, c, Cell{ch, attr});
  }
}

// Never negative, even for a frame too small to have an interior.
int ui_window_rows() {
  return std::max(ActiveWindow().InRows(), 0);
}
int ui_window_cols() {
  return std::max(ActiveWindow().InCols(), 0);
}

void ui_fill_char(uint8_t ch) {
  gKit.fillChar = ch;
}
void ui_password_echo(uint8_t ch) {
  gKit.passwordEcho = ch;
}
uint8_t ui_password_echo_char() {
  return gKit.passwordEcho;
}
