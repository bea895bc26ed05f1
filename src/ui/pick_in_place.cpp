// A choice among a few texts shown in one place of the active window: the
// arrows step through them, Enter takes the one shown.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace {

// The text at `index`, padded to the longest so that a short one covers a
// long one drawn before it.
void DrawChoice(int row, int col, Attr attr, const std::vector<std::string>& items, int index,
                size_t width) {
  std::string text = items[index];
  text.resize(width, ' ');
  ui_print_at(row, col, attr, text.c_str());
  ui_goto(row, col);
}

// The next item after `from` whose text begins with the letter, or -1.
int ItemForLetter(const std::vector<std::string>& items, int from, int ch) {
  const int n = static_cast<int>(items.size());
  for (int i = 1; i <= n; ++i) {
    const int at = (from + i) % n;
    if (!items[at].empty() && std::toupper(static_cast<unsigned char>(items[at][0])) ==
                                  std::toupper(static_cast<unsigned char>(ch)))
      return at;
  }
  return -1;
}

}  // namespace

int ui_pick_in_place(int row, int col, Attr attr, const std::vector<std::string>& items,
                     int initial) {
  if (items.empty()) return -1;
  const int n = static_cast<int>(items.size());
  size_t width = 0;
  for (const std::string& item : items) width = std::max(width, item.size());
  int current = initial >= 0 && initial < n ? initial : 0;
  const int shape = ui_cursor_shape();
  int chosen = -2;
  while (chosen == -2) {
    DrawChoice(row, col, attr, items, current, width);
    ui_cursor(kCursorNormal);
    const int k = ui_get_key();
    if (k == key::Up || k == key::Left) {
      current = (current + n - 1) % n;
    } else if (k == key::Down || k == key::Right || k == key::Space) {
      current = (current + 1) % n;
    } else if (k == key::Home) {
      current = 0;
    } else if (k == key::End) {
      current = n - 1;
    } else if (k == key::Enter || k == key::KeypadEnter) {
      chosen = current;
    } else if (key::IsCancel(k)) {
      chosen = -1;
    } else if (key::Char(k) > ' ' && key::Char(k) < 0x7F) {
      const int at = ItemForLetter(items, current, key::Char(k));
      if (at >= 0) current = at;
    }
  }
  ui_cursor(shape);
  return chosen;
}
