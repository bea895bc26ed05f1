/*
 * Drawing changes only a buffer of cells in gKit, and ui_flush hands that buffer to the backend
 * together with the cursor. ui_init comes first, as it replaces the whole shared state and sizes
 * the buffer to the backend. The functions ending in _abs take zero-based screen positions with
 * inclusive corners and ignore what falls outside. Saving copies cells, windows and cursor;
 * restoring at another screen size first rebuilds the old size and then lets ResizeScreen bring it
 * to the present one.
 */
#include <algorithm>

#include "ui/kit_state.h"

KitState gKit;

namespace {

// Trims the corners in place. False means that nothing is left, also for corners given in reverse,
// and the caller must then touch no cell.
bool ClipRect(int* top, int* left, int* bottom, int* right) {
  *top = std::max(*top, 0);
  *left = std::max(*left, 0);
  *bottom = std::min(*bottom, gKit.rows - 1);
  *right = std::min(*right, kKitCols - 1);
  return *top <= *bottom && *left <= *right;
}

// The image at its own size, each window where it was then, and from there
// to the present size. Not when a window open now was not open then (or no
// longer fits): the screen then stays as it is.
void RestoreOtherSize(const ScreenImage& image) {
  int rows = static_cast<int>(image.cells.size()) / kKitCols;
  if (!image.windows || rows < kMinRows) return;
  // The work is done on a copy, so a return halfway through the loop leaves the real windows
  // untouched.
  std::vector<KitWindow> placed = gKit.windows;
  for (KitWindow& w : placed) {
    auto then = std::find_if(image.windows->windows.begin(), image.windows->windows.end(),
                             [&](const KitWindow& k) { return k.handle == w.handle; });
    if (then == image.windows->windows.end() || then->bottom >= rows) return;
    // Place, contents and texts come from the image, but the anchor and relayout routine in force
    // now are kept. Windows closed since the save stay closed, as only present ones are visited.
    KitWindow now = std::move(w);
    w = *then;
    w.anchor = now.anchor;
    w.relayout = now.relayout;
  }
  int present = gKit.rows;
  gKit.windows = std::move(placed);
  gKit.screen = image.cells;
  gKit.rows = rows;
  gKit.screenWindow.bottom = rows - 1;
  ResizeScreen(present);
}

}  // namespace

void PutCell(int row, int col, uint8_t ch, Attr attr) {
  if (OnScreen(row, col)) ScreenCell(row, col) = Cell{ch, attr};
}

bool BoxGlyphsFor(int style, BoxGlyphs* out) {
  // Bit 7 is dropped, so 0x81 gets the frame of 1. An unknown style yields no frame here, whereas
  // FrameStyle turns it into 0.
  switch (style & 0x7F) {
    case 0:
      *out = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xC4, 0xB3, 0xB3};
      return true;
    case 1:
      *out = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xCD, 0xBA, 0xBA};
      return true;
    case 2:
      *out = {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xC4, 0xBA, 0xBA};
      return true;
    case 3:
      *out = {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xCD, 0xB3, 0xB3};
      return true;
    // Half blocks that hug the interior: lower halves on top, upper below.
    case 4:
      *out = {0xDC, 0xDC, 0xDF, 0xDF, 0xDC, 0xDF, 0xDB, 0xDB};
      return true;
    default:
      return false;
  }
}

void ui_init(UiBackend* backend) {
  // This also drops windows, queued keys, the hot key list and the idle hook, so set those after
  // this call.
  gKit = KitState{};
  gKit.backend = backend;
  gKit.rows = backend ? std::max(backend->ScreenRows(), kMinRows) : kMinRows;
  gKit.screen.assign(static_cast<size_t>(gKit.rows * kKitCols), Cell{});
  gKit.screenWindow.bottom = gKit.rows - 1;
  gKit.mouseEnabled = backend && backend->HasMouse();
  gKit.mono = backend && backend->IsMonochrome();
  if (backend) {
    backend->SetMouse(gKit.mouseEnabled);
    backend->Invalidate();
  }
}

int ui_screen_rows() {
  return gKit.rows;
}

int ui_screen_cols() {
  return kKitCols;
}

int ui_screen_serial() {
  return gKit.serial;
}

void ui_end() {
  while (ui_close_window()) {
  }
  if (!gKit.backend) return;
  gKit.backend->SetMouse(false);
  gKit.mouseEnabled = false;
  // The flush must precede Suspend: a suspended terminal backend stores the picture without
  // drawing it.
  ui_flush();
  gKit.backend->Suspend();
}

void ui_video_option(int option) {
  // Effective only after ui_init, which sets the flag anew from the backend.
  if (option == 3) gKit.mono = true;
}

bool ui_is_mono() {
  return gKit.mono;
}

Attr ui_mono_attr(Attr colour) {
  Attr kept = colour & 0x88;
  int fg = colour & 0x07;
  int bg = (colour >> 4) & 0x07;
  // Equal colours without the intensity bit are hidden text and stay hidden: 0x11 becomes 0x00,
  // with only blink kept.
  if (fg == bg && !(colour & 0x08)) return colour & 0x80;
  if (bg == 0) {
    // Dark grey on black is dimmer than normal text, never brighter.
    if (fg == 0) return (colour & 0x80) | 0x07;
    // Blue on black keeps foreground 1, which the terminal backend shows as underline; other
    // colours become normal, so 0x0C gives 0x0F.
    return kept | (fg == 1 ? 0x01 : 0x07);
  }
  // Dark text or a light background reads as reverse video.
  if (fg == 0 || bg == 7) return kept | 0x70;
  // Light text on a dark background loses the background: 0x1F becomes 0x0F, while 0x30 was
  // reversed to 0x70 above.
  return kept | 0x07;
}

void ui_flush() {
  if (!gKit.backend) return;
  if (!gKit.mono) {
    gKit.backend->Present(gKit.screen.data(), gKit.rows, gKit.cursorRow, gKit.cursorCol,
                          gKit.cursorShape);
    return;
  }
  // Mapped in a copy, so the buffer and the images saved from it keep their colours.
  std::vector<Cell> mapped(gKit.screen);
  for (Cell& cell : mapped) cell.attr = ui_mono_attr(cell.attr);
  gKit.backend->Present(mapped.data(), gKit.rows, gKit.cursorRow, gKit.cursorCol, gKit.cursorShape);
}

void ui_suspend() {
  if (!gKit.backend) return;
  ui_flush();
  gKit.backend->Suspend();
}

void ui_resume() {
  if (!gKit.backend) return;
  gKit.backend->Resume();
  // Other output may have replaced the picture meanwhile, so the flush must redraw everything
  // instead of just the changes.
  gKit.backend->Invalidate();
  ui_flush();
}

void ui_wait_key_suspended() {
  if (gKit.backend) gKit.backend->WaitKeySuspended();
}

void ui_print_abs(int row, int col, Attr attr, const char* text) {
  if (!text || row < 0 || row >= gKit.rows) return;
  // Characters left of the screen are skipped but still counted: "abc" at column -2 shows only the
  // c, in column 0.
  for (const char* p = text; *p && col < kKitCols; ++p, ++col)
    PutCell(row, col, static_cast<uint8_t>(*p), attr);
}

void ui_put_cell_abs(int row, int col, uint8_t ch, Attr attr) {
  PutCell(row, col, ch, attr);
}

void ui_fill_attr_abs(int top, int left, int bottom, int right, uint8_t ch, Attr attr) {
  // ScreenCell does not check its position, so clipping has to come before the cell addresses
  // below are taken.
  if (!ClipRect(&top, &left, &bottom, &right)) return;
  // The first row filled, the others copied from it whole.
  const auto width = static_cast<size_t>(right - left + 1);
  const Cell* first = &ScreenCell(top, left);
  std::fill_n(&ScreenCell(top, left), width, Cell{ch, attr});
  for (int r = top + 1; r <= bottom; ++r) std::copy_n(first, width, &ScreenCell(r, left));
}

void ui_clear_region_abs(int top, int left, int bottom, int right, Attr attr) {
  ui_fill_attr_abs(top, left, bottom, right, ' ', attr);
}

void ui_draw_box_abs(int top, int left, int bottom, int right, int borderStyle, Attr attr) {
  BoxGlyphs g;
  if (!BoxGlyphsFor(borderStyle, &g) || top > bottom || left > right) return;
  for (int c = left + 1; c < right; ++c) {
    PutCell(top, c, g.top, attr);
    PutCell(bottom, c, g.bottom, attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    PutCell(r, left, g.left, attr);
    PutCell(r, right, g.right, attr);
  }
  // Corners come last, so in a box one row high the bottom corners replace the top ones.
  PutCell(top, left, g.topLeft, attr);
  PutCell(top, right, g.topRight, attr);
  PutCell(bottom, left, g.bottomLeft, attr);
  PutCell(bottom, right, g.bottomRight, attr);
}

void ui_scroll_abs(int top, int left, int bottom, int right, int lines, Attr attr) {
  if (!ClipRect(&top, &left, &bottom, &right) || lines == 0) return;
  int height = bottom - top + 1;
  // Nothing would survive such a move, and the row arithmetic below relies on a shift smaller than
  // the clipped height.
  if (lines >= height || -lines >= height) {
    ui_clear_region_abs(top, left, bottom, right, attr);
    return;
  }
  // A row at a time: rows never overlap, and the console scrolls a line
  // of the screen for every line it writes.
  const auto width = static_cast<size_t>(right - left + 1);
  if (lines > 0) {
    for (int r = top; r <= bottom - lines; ++r)
      std::copy_n(&ScreenCell(r + lines, left), width, &ScreenCell(r, left));
    ui_clear_region_abs(bottom - lines + 1, left, bottom, right, attr);
  } else {
    int n = -lines;
    // Going down, the copy starts at the bottom so that each row is read before it is overwritten.
    for (int r = bottom; r >= top + n; --r)
      std::copy_n(&ScreenCell(r - n, left), width, &ScreenCell(r, left));
    ui_clear_region_abs(top, left, top + n - 1, right, attr);
  }
}

void ui_clear_screen(Attr attr) {
  ui_clear_region_abs(0, 0, gKit.rows - 1, kKitCols - 1, attr);
  ui_cursor_abs(0, 0);
}

Cell ui_cell(int row, int col) {
  return OnScreen(row, col) ? ScreenCell(row, col) : Cell{};
}

ScreenImage ui_save_screen() {
  ScreenImage image;
  image.cells = gKit.screen;
  // The windows are copied as well, because a restore at another size needs their old positions.
  image.windows = std::make_shared<const WindowStack>(WindowStack{gKit.windows});
  image.cursorRow = gKit.cursorRow;
  image.cursorCol = gKit.cursorCol;
  image.cursorShape = gKit.cursorShape;
  return image;
}

// The width is fixed, so equal cell counts mean equal sizes; then the window list is left alone
// and only cells and cursor go back.
void ui_restore_screen(const ScreenImage& image) {
  if (image.cells.size() == gKit.screen.size())
    gKit.screen = image.cells;
  else
    RestoreOtherSize(image);
  // Runs even if the other size could not be restored; a row beyond the present screen is clamped
  // to its last.
  ui_cursor_abs(image.cursorRow, image.cursorCol);
  gKit.cursorShape = image.cursorShape;
}

void ui_cursor(int shape) {
  // Only recorded here; the backend learns of it at the next flush.
  gKit.cursorShape = shape;
}
int ui_cursor_shape() {
  return gKit.cursorShape;
}

void ui_cursor_abs(int row, int col) {
  gKit.cursorRow = std::clamp(row, 0, gKit.rows - 1);
  gKit.cursorCol = std::clamp(col, 0, kKitCols - 1);
}

void ui_get_cursor_abs(int* row, int* col) {
  if (row) *row = gKit.cursorRow;
  if (col) *col = gKit.cursorCol;
}
