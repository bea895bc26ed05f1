// A one-column list in a window of its own, one item per interior row,
// scrolled to keep the bar in view.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace {

// Keeps the list's scroll position and bar. It refers to the caller's items without copying them,
// so they must outlive the view.
struct PickView {
  WindowHandle window = 0;
  const std::vector<std::string>& items;
  int rows = 1, cols = 1;
  int first = 0;    // index shown on the top row
  int current = 0;  // index under the bar
  Attr textAttr = 0, barAttr = 0;

  int Count() const { return static_cast<int>(items.size()); }

  // Moves the view by the least that shows the bar. With 5 rows, first 0 and current 7, first
  // becomes 3 and rows 3 to 7 show.
  void Scroll() {
    if (current < first) first = current;
    if (current >= first + rows) first = current - rows + 1;
  }

  // Paints every interior cell, with blanks after short texts and below the last item, so nothing
  // from the previous view remains after scrolling.
  void Draw() const {
    for (int r = 0; r < rows; ++r) {
      const int index = first + r;
      const Attr attr = index == current ? barAttr : textAttr;
      const std::string* text = index < Count() ? &items[index] : nullptr;
      for (int c = 0; c < cols; ++c) {
        const uint8_t ch =
            text && c < static_cast<int>(text->size()) ? static_cast<uint8_t>((*text)[c]) : ' ';
        ui_put_char_at(r, c, attr, ch);
      }
    }
  }

  // The item under a click, or -1.
  int ItemAt(int screenRow, int screenCol) const {
    WindowRect interior;
    if (!ui_window_interior(window, &interior)) return -1;
    const int r = screenRow - interior.top, c = screenCol - interior.left;
    if (r < 0 || r >= rows || c < 0 || c >= cols) return -1;
    // A click on an empty row below the last item hits nothing.
    return first + r < Count() ? first + r : -1;
  }
};

}  // namespace

int ui_pick_string(int top, int left, int bottom, int right, int borderStyle, Attr borderAttr,
                   Attr textAttr, Attr barAttr, const std::vector<std::string>& items, int initial,
                   UiMenuOpen openRoutine, int centreFlags) {
  if (items.empty()) return -1;
  PickView view{.window = ui_open_window(top, left, bottom, right, borderStyle, borderAttr,
                                         textAttr, centreFlags),
                .items = items};
  if (!view.window) return -1;
  if (openRoutine) openRoutine();
  // The size calls below take no handle, so the list's window must be active again after the open
  // routine.
  ui_activate_window(view.window);
  // At least one row keeps the scroll and paging sums meaningful in a window without an interior.
  view.rows = std::max(ui_window_rows(), 1);
  view.cols = std::max(ui_window_cols(), 1);
  view.textAttr = textAttr;
  view.barAttr = barAttr;
  // An initial index out of range goes to the nearest end. The empty list was turned away above,
  // so the upper bound is never negative.
  view.current = std::clamp(initial, 0, view.Count() - 1);
  const int shape = ui_cursor_shape();

  // -2 means still choosing, because -1 is the result for a cancel.
  int chosen = -2;
  while (chosen == -2) {
    // A hot key's window may have left another window active.
    ui_activate_window(view.window);
    view.Scroll();
    view.Draw();
    ui_cursor(kCursorHidden);
    const int k = ui_get_key();
    const int last = view.Count() - 1;
    if (k == key::Up) {
      // Up and Down wrap around the ends, while paging stops at them.
      view.current = view.current == 0 ? last : view.current - 1;
    } else if (k == key::Down) {
      view.current = view.current == last ? 0 : view.current + 1;
    } else if (k == key::PgUp) {
      view.current = std::max(view.current - view.rows, 0);
    } else if (k == key::PgDn) {
      view.current = std::min(view.current + view.rows, last);
    } else if (k == key::Home) {
      view.current = 0;
    } else if (k == key::End) {
      view.current = last;
    } else if (k == key::Enter || k == key::KeypadEnter) {
      chosen = view.current;
    } else if (key::IsCancel(k)) {
      chosen = -1;
    } else if (k == key::MouseClick || k == key::MouseClick2) {
      int row = 0, col = 0;
      ui_mouse_position(&row, &col);
      const int at = view.ItemAt(row, col);
      // A click on an item takes it at once, without a separate Enter.
      if (at >= 0) chosen = at;
    }
  }
  ui_close_window(view.window);
  ui_cursor(shape);
  return chosen;
}
