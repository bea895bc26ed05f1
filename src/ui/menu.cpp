// Menus: a definition stack filled by ui_menu_begin / ui_menu_item /
// ui_menu_end, and a runner that owns the finished definition while it runs,
// so that an item's action may define and run menus of its own.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "ui/ui.h"

namespace {

struct MenuDef;

// Holds one entry of a menu. Its row and col count from the window's interior corner, so an item
// at 0, 0 sits just inside the border. An item with a pull-down owns that menu's whole definition.
struct MenuItem {
  int row = 0, col = 0;
  std::string text;
  char hotKey = 0;
  int tag = 0;
  int flags = 0;
  UiItemAction action = nullptr;
  UiItemHook highlight = nullptr;
  // Set by the calls that change an item by tag and cleared by DrawItem. DrawMarked paints the
  // marked items before the next key is read, so a change made inside an action needs no drawing
  // there.
  bool redraw = false;
  std::unique_ptr<MenuDef> pullDown;
};

struct MenuDef {
  int top = 0, left = 0, bottom = 0, right = 0, borderStyle = 0;
  Attr borderAttr = 0, textAttr = 0;
  UiMenuOpen openRoutine = nullptr;
  std::vector<MenuItem> items;
  // A barWidth of 0 makes each bar fit its own text; see BarWidthOf.
  int initialTag = 0, type = kMenuVertical, barWidth = 0, textOffset = 0;
  Attr itemAttr = 0, hotKeyAttr = 0, disabledAttr = 0, barAttr = 0;

  // While the menu runs.
  WindowHandle window = 0;
  // Distance from the window's corner to its interior, measured in OpenLevel. Screen positions are
  // worked out from the live window rectangle at each use and are not stored.
  int insetRow = 1, insetCol = 1;
  // Index into items, or -1 while no item is enabled; check it before indexing.
  int current = -1;
};

struct MenuState {
  // Definitions begun and not yet ended, innermost last. Only outermost
  // definitions are owned here; pull-downs belong to their bar item.
  std::vector<MenuDef*> defining;
  // Each entry here also has a raw pointer in defining until its ui_menu_end, so the two must be
  // popped together.
  std::vector<std::unique_ptr<MenuDef>> definingRoots;
  // The menu defined last, waiting for ui_menu_run.
  std::unique_ptr<MenuDef> ready;
  // Menu levels on screen, innermost last, across nested runs.
  std::vector<MenuDef*> running;
  // Tells a run that never started from one the user left, since ui_menu_run returns -1 for both.
  bool failed = false;
};

MenuState gMenu;

bool IsEnabled(const MenuItem& item) {
  return !(item.flags & kItemDisabled);
}

// Visits depth first, a bar item before the items of its pull-down, whether or not that pull-down
// is open.
template <typename Fn>
void ForEachItem(MenuDef& menu, Fn&& fn) {
  for (MenuItem& item : menu.items) {
    fn(item);
    if (item.pullDown) ForEachItem(*item.pullDown, fn);
  }
}

bool TreeHasTag(MenuDef& menu, int tag) {
  bool found = false;
  ForEachItem(menu, [&](MenuItem& item) { found = found || item.tag == tag; });
  return found;
}

// The menu a tag refers to: the one being defined, then the one waiting to
// run, then the running ones from the innermost out.
MenuDef* TreeForTag(int tag) {
  for (auto it = gMenu.definingRoots.rbegin(); it != gMenu.definingRoots.rend(); ++it)
    if (TreeHasTag(**it, tag)) return it->get();
  if (gMenu.ready && TreeHasTag(*gMenu.ready, tag)) return gMenu.ready.get();
  for (auto it = gMenu.running.rbegin(); it != gMenu.running.rend(); ++it)
    if (TreeHasTag(**it, tag)) return *it;
  return nullptr;
}

// Changes every item with the tag, but only within the one tree TreeForTag picks. If an open
// pull-down and its bar share a tag, only the pull-down's item changes. An unknown tag is ignored.
template <typename Fn>
void ChangeItems(int tag, Fn&& fn) {
  MenuDef* tree = TreeForTag(tag);
  if (!tree) return;
  ForEachItem(*tree, [&](MenuItem& item) {
    if (item.tag == tag) fn(item);
  });
}

// With barWidth 0, a text of 4 characters and a textOffset of 1, the bar is 6 cells wide: one
// blank on each side.
int BarWidthOf(const MenuDef& menu, const MenuItem& item) {
  if (menu.barWidth > 0) return menu.barWidth;
  return static_cast<int>(item.text.size()) + 2 * menu.textOffset;
}

void DrawItem(MenuDef& menu, int index) {
  WindowRect rect;
  if (!ui_window_rect(menu.window, &rect)) return;
  MenuItem& item = menu.items[index];
  item.redraw = false;
  const int row = rect.top + menu.insetRow + item.row;
  const int firstCol = rect.left + menu.insetCol;
  const int lastCol = rect.right - menu.insetCol;
  // Rows below the interior are skipped, so a menu taller than its window leaves the lower border
  // intact.
  if (row < rect.top || row > rect.bottom - menu.insetRow) return;

  Attr attr = menu.itemAttr;
  if (!IsEnabled(item))
    attr = menu.disabledAttr;
  else if (index == menu.current)
    attr = menu.barAttr;
  // The hot key stands out only in the normal colours; the bar and disabled items are painted in a
  // single attribute.
  const bool showHotKey = attr == menu.itemAttr;
  // This search respects case and takes the first match: 'x' marks the second letter of "Exit",
  // while 'X' marks nothing. HotKeyItem ignores case, so the key works either way.
  const size_t hotPos = item.hotKey ? item.text.find(item.hotKey) : std::string::npos;

  const int width = BarWidthOf(menu, item);
  for (int i = 0; i < width; ++i) {
    const int col = firstCol + item.col + i;
    if (col < firstCol || col > lastCol) continue;
    // Cells before and after the text become blanks in the bar's colour. With a width of 10, an
    // offset of 1 and "Open", that is one blank, four letters and five blanks.
    const int textIndex = i - menu.textOffset;
    uint8_t ch = ' ';
    Attr cellAttr = attr;
    if (textIndex >= 0 && textIndex < static_cast<int>(item.text.size())) {
      ch = static_cast<uint8_t>(item.text[textIndex]);
      if (showHotKey && static_cast<size_t>(textIndex) == hotPos) cellAttr = menu.hotKeyAttr;
    }
    ui_put_cell_abs(row, col, ch, cellAttr);
  }
  // A text longer than a fixed bar shows whole; the bar stops at its width.
  const Attr restAttr = IsEnabled(item) ? menu.itemAttr : menu.disabledAttr;
  // Goes on with the first character the bar did not reach. With a width of 6, an offset of 1 and
  // 8 characters, the loop above drew indexes 0 to 4 and this one draws 5 to 7.
  for (int i = width - menu.textOffset; i < static_cast<int>(item.text.size()); ++i) {
    const int col = firstCol + item.col + menu.textOffset + i;
    if (i < 0 || col < firstCol || col > lastCol) continue;
    ui_put_cell_abs(row, col, static_cast<uint8_t>(item.text[i]), restAttr);
  }
}

void DrawAll(MenuDef& menu) {
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) DrawItem(menu, i);
}

void DrawMarked(MenuDef& menu) {
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i)
    if (menu.items[i].redraw) DrawItem(menu, i);
}

// Tells the current item's highlight hook that the bar is on it. This also happens when a level
// opens and after an action returns, not just on a move.
void Land(MenuDef& menu) {
  if (menu.current < 0) return;
  const MenuItem& item = menu.items[menu.current];
  if (item.highlight) item.highlight(item.tag);
}

void Select(MenuDef& menu, int index) {
  if (index == menu.current) return;
  const int old = menu.current;
  // Must change before the two draws, because DrawItem picks the bar colour by comparing with
  // current.
  menu.current = index;
  if (old >= 0) DrawItem(menu, old);
  DrawItem(menu, index);
  Land(menu);
}

// Tries each item once, starting with from itself, and wraps at both ends. Adding n keeps the
// index from going negative: with 3 items, from 0 and step -1, the order is 0, 2, 1. An empty menu
// gives -1.
int FirstEnabled(const MenuDef& menu, int from, int step) {
  const int n = static_cast<int>(menu.items.size());
  for (int i = 0, at = from; i < n; ++i, at = (at + step + n) % n)
    if (IsEnabled(menu.items[at])) return at;
  return -1;
}

void Move(MenuDef& menu, int step) {
  const int n = static_cast<int>(menu.items.size());
  if (n == 0 || menu.current < 0) return;
  // The search starts beside the current item and reaches that item last, so if it is the only
  // enabled one, Select gets the same index and does nothing.
  const int next = FirstEnabled(menu, (menu.current + step + n) % n, step);
  if (next >= 0) Select(menu, next);
}

// The bar must rest on an enabled item: actions may disable items.
void KeepSelectionValid(MenuDef& menu) {
  if (menu.current >= 0 && IsEnabled(menu.items[menu.current])) return;
  // Starts at the item that was just disabled and goes forward, so the bar lands on its next
  // enabled neighbour. The result is -1 when all are disabled.
  menu.current = FirstEnabled(menu, menu.current < 0 ? 0 : menu.current, 1);
}

// Returns the item whose bar covers the screen position. A disabled item gives -1, just like empty
// space, so clicks on it do nothing.
int ItemAt(const MenuDef& menu, int screenRow, int screenCol) {
  WindowRect rect;
  if (!ui_window_rect(menu.window, &rect)) return -1;
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    const MenuItem& item = menu.items[i];
    const int row = rect.top + menu.insetRow + item.row;
    const int col = rect.left + menu.insetCol + item.col;
    if (screenRow == row && screenCol >= col && screenCol < col + BarWidthOf(menu, item))
      return IsEnabled(item) ? i : -1;
  }
  return -1;
}

int HotKeyItem(const MenuDef& menu, int k) {
  const int ch = key::Char(k);
  // Limits hot keys to visible ASCII, which also keeps ch within the range std::toupper accepts.
  if (ch <= ' ' || ch >= 0x7F) return -1;
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    const MenuItem& item = menu.items[i];
    if (IsEnabled(item) && item.hotKey &&
        std::toupper(static_cast<unsigned char>(item.hotKey)) == std::toupper(ch))
      return i;
  }
  return -1;
}

int EscapeItem(const MenuDef& menu) {
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i)
    if ((menu.items[i].flags & kItemEscape) && IsEnabled(menu.items[i])) return i;
  return -1;
}

// Says why a level stopped. Stay keeps it reading keys. Left, Right and ClickBar are requests from
// a pull-down to its bar, and Lost means the level's window could not be opened or is gone.
enum class Exit { Stay, Chosen, Escape, Left, Right, ClickBar, Lost };
struct Outcome {
  Exit how = Exit::Stay;
  int value = -1;  // the tag for Chosen, the bar item for ClickBar
};

// Declared ahead because Choose and RunLevel call each other, once for each menu level.
Outcome RunLevel(MenuDef& menu, MenuDef* bar, const MenuDef& root);

bool OpenLevel(MenuDef& menu) {
  menu.window = ui_open_window(menu.top, menu.left, menu.bottom, menu.right, menu.borderStyle,
                               menu.borderAttr, menu.textAttr);
  if (!menu.window) return false;
  WindowRect rect, interior;
  ui_window_rect(menu.window, &rect);
  ui_window_interior(menu.window, &interior);
  // The inset depends on the border, so it is measured from the opened window instead of being
  // assumed to be 1.
  menu.insetRow = interior.top - rect.top;
  menu.insetCol = interior.left - rect.left;
  // Runs before the items are drawn, so whatever it paints in the window ends up beneath them.
  if (menu.openRoutine) menu.openRoutine();
  // Forgets where the bar stood last time: a pull-down opened again starts from its initialTag. If
  // several enabled items carry that tag, the last one wins, as the loop does not stop at a match.
  menu.current = -1;
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i)
    if (menu.items[i].tag == menu.initialTag && IsEnabled(menu.items[i])) menu.current = i;
  if (menu.current < 0) menu.current = FirstEnabled(menu, 0, 1);
  DrawAll(menu);
  return true;
}

// Carries out the current item. A pull-down runs as a nested level, an item without an action ends
// the run with its tag, and an item with an action runs it and then stays in the menu unless it is
// flagged kItemQuit.
Outcome Choose(MenuDef& menu, MenuDef* bar, const MenuDef& root) {
  if (menu.current < 0) return {};
  MenuItem& item = menu.items[menu.current];
  if (item.pullDown) {
    for (;;) {
      // Looks the item up afresh on each pass, because Left and Right move the bar between passes
      // and the item reference above still names the first one.
      Outcome sub = RunLevel(*menu.items[menu.current].pullDown, &menu, root);
      DrawAll(menu);
      switch (sub.how) {
        case Exit::Chosen:
          return sub;
        case Exit::Left:
        case Exit::Right:
          Move(menu, sub.how == Exit::Left ? -1 : 1);
          // Moving sideways from an open pull-down opens the neighbour's pull-down at once. A
          // neighbour without one is only highlighted, and the bar goes back to reading keys.
          if (menu.current >= 0 && menu.items[menu.current].pullDown) continue;
          return {};
        case Exit::ClickBar:
          Select(menu, sub.value);
          // The clicked item may have a pull-down, an action or neither, so it goes through the
          // full choice again. Clicking the item whose pull-down was open opens it again.
          return Choose(menu, bar, root);
        case Exit::Escape:
          Land(menu);
          // Goes on upwards only if the outermost menu has an enabled escape item to choose.
          // Otherwise Esc just closes this pull-down.
          if (EscapeItem(root) >= 0) return {Exit::Escape};
          return {};
        default:
          return {};
      }
    }
  }
  if (!item.action) return {Exit::Chosen, item.tag};
  ui_activate_window(menu.window);
  item.action();
  WindowRect rect;
  // The action may have closed this menu's window. There is then nothing left to draw in, so the
  // level ends.
  if (!ui_window_rect(menu.window, &rect)) return {Exit::Lost};
  if (menu.items[menu.current].flags & kItemQuit) return {Exit::Chosen, item.tag};
  // The action may have changed items on the bar too. The bar is drawn before the pull-down so
  // that the pull-down's cells stay on top where they overlap.
  if (bar) DrawAll(*bar);
  KeepSelectionValid(menu);
  DrawAll(menu);
  Land(menu);
  return {};
}

Outcome HandleKey(MenuDef& menu, MenuDef* bar, const MenuDef& root, int k) {
  const bool vertical = menu.type == kMenuVertical;
  if (k == (vertical ? key::Up : key::Left)) {
    Move(menu, -1);
  } else if (k == (vertical ? key::Down : key::Right)) {
    Move(menu, 1);
  } else if (k == key::Home || k == key::End) {
    const int n = static_cast<int>(menu.items.size());
    // End searches backwards from the last item, so disabled items at either edge are skipped. In
    // an empty menu n - 1 is -1, but FirstEnabled returns before using it.
    const int to = k == key::Home ? FirstEnabled(menu, 0, 1) : FirstEnabled(menu, n - 1, -1);
    if (to >= 0) Select(menu, to);
  } else if (bar && (k == key::Left || k == key::Right)) {
    // Only a vertical pull-down gets here, since a horizontal menu has already used Left and Right
    // to move its own bar.
    return {k == key::Left ? Exit::Left : Exit::Right};
  } else if (k == key::Enter || k == key::KeypadEnter ||
             (!vertical && k == key::Down && menu.current >= 0 &&
              menu.items[menu.current].pullDown)) {
    return Choose(menu, bar, root);
  } else if (key::IsCancel(k)) {
    return {Exit::Escape};
  } else if (k == key::MouseClick || k == key::MouseClick2) {
    int row = 0, col = 0;
    ui_mouse_position(&row, &col);
    const int at = ItemAt(menu, row, col);
    if (at >= 0) {
      Select(menu, at);
      return Choose(menu, bar, root);
    }
    // A click outside this level's items may still hit the bar above. The pull-down then closes
    // and hands the bar item's index up to Choose.
    const int onBar = bar ? ItemAt(*bar, row, col) : -1;
    if (onBar >= 0) return {Exit::ClickBar, onBar};
  } else {
    const int at = HotKeyItem(menu, k);
    if (at >= 0) {
      Select(menu, at);
      return Choose(menu, bar, root);
    }
  }
  return {};
}

// Runs one level from opening its window to closing it. The bar is null for the outermost level,
// which is also the root searched for an escape item.
Outcome RunLevel(MenuDef& menu, MenuDef* bar, const MenuDef& root) {
  if (!OpenLevel(menu)) {
    if (!bar) gMenu.failed = true;
    return {Exit::Lost};
  }
  // The level counts as running only once it is open, so during its open routine
  // ui_menu_current_tag still reports the level beneath, or -1.
  gMenu.running.push_back(&menu);
  Land(menu);
  Outcome out;
  for (;;) {
    if (bar) DrawMarked(*bar);
    DrawMarked(menu);
    // Repeated for each key because an action may have shown the cursor.
    ui_cursor(kCursorHidden);
    out = HandleKey(menu, bar, root, ui_get_key());
    // An Esc that chooses the escape item is passed up to the outermost
    // level, where that item lives.
    if (out.how == Exit::Escape && !bar) {
      const int esc = EscapeItem(menu);
      // With no enabled escape item, Esc ends the run and ui_menu_run returns -1.
      if (esc < 0) break;
      Select(menu, esc);
      out = Choose(menu, bar, root);
    }
    if (out.how != Exit::Stay) break;
  }
  gMenu.running.pop_back();
  ui_close_window(menu.window);
  menu.window = 0;
  return out;
}

}  // namespace

int ui_menu_begin(int top, int left, int bottom, int right, int borderStyle, Attr borderAttr,
                  Attr textAttr, UiMenuOpen openRoutine) {
  auto def = std::make_unique<MenuDef>();
  def->top = top, def->left = left, def->bottom = bottom, def->right = right;
  def->borderStyle = borderStyle, def->borderAttr = borderAttr, def->textAttr = textAttr;
  def->openRoutine = openRoutine;
  MenuDef* parent = gMenu.defining.empty() ? nullptr : gMenu.defining.back();
  // A menu begun inside another becomes the pull-down of the item added last. If there is no such
  // item, or it already has a pull-down, the menu becomes a separate outermost definition.
  if (parent && !parent->items.empty() && !parent->items.back().pullDown) {
    // The raw pointer stays good when the owner moves, or when the parent's item list grows,
    // because the MenuDef itself stays in place on the heap.
    MenuDef* raw = def.get();
    parent->items.back().pullDown = std::move(def);
    gMenu.defining.push_back(raw);
  } else {
    gMenu.defining.push_back(def.get());
    gMenu.definingRoots.push_back(std::move(def));
  }
  return 0;
}

int ui_menu_item(int row, int col, const char* text, char hotKey, int tag, int flags,
                 UiItemAction action) {
  if (gMenu.defining.empty()) return 1;
  MenuItem item;
  item.row = row, item.col = col, item.text = text ? text : "";
  item.hotKey = hotKey, item.tag = tag, item.flags = flags, item.action = action;
  gMenu.defining.back()->items.push_back(std::move(item));
  return 0;
}

// Applies to the item added last in the innermost open definition, so an item's hook must be set
// before its pull-down is begun or after that has ended.
int ui_menu_item_hooks(UiItemHook highlight) {
  if (gMenu.defining.empty() || gMenu.defining.back()->items.empty()) return 1;
  gMenu.defining.back()->items.back().highlight = highlight;
  return 0;
}

int ui_menu_end(int initialTag, int menuType, int barWidth, int textOffset, Attr itemAttr,
                Attr hotKeyAttr, Attr disabledAttr, Attr barAttr) {
  if (gMenu.defining.empty()) return 1;
  MenuDef* def = gMenu.defining.back();
  def->initialTag = initialTag, def->type = menuType, def->barWidth = barWidth;
  def->textOffset = textOffset, def->itemAttr = itemAttr, def->hotKeyAttr = hotKeyAttr;
  def->disabledAttr = disabledAttr, def->barAttr = barAttr;
  gMenu.defining.pop_back();
  // Only an outermost definition becomes ready to run, replacing one still waiting. A pull-down
  // already belongs to its item.
  if (!gMenu.definingRoots.empty() && gMenu.definingRoots.back().get() == def) {
    gMenu.ready = std::move(gMenu.definingRoots.back());
    gMenu.definingRoots.pop_back();
  }
  return 0;
}

int ui_menu_run() {
  gMenu.failed = false;
  // Taking the definition out leaves ready free for menus that actions define. It is destroyed on
  // return, so each run needs a new definition.
  std::unique_ptr<MenuDef> menu = std::move(gMenu.ready);
  if (!menu) {
    gMenu.failed = true;
    return -1;
  }
  const int shape = ui_cursor_shape();
  Outcome out = RunLevel(*menu, nullptr, *menu);
  ui_cursor(shape);
  if (out.how == Exit::Chosen) return out.value;
  return -1;
}

bool ui_menu_failed() {
  return gMenu.failed;
}

void ui_menu_disable_item(int tag) {
  ChangeItems(tag, [](MenuItem& item) {
    item.flags |= kItemDisabled;
    item.redraw = true;
  });
}

void ui_menu_enable_item(int tag) {
  ChangeItems(tag, [](MenuItem& item) {
    item.flags &= ~kItemDisabled;
    item.redraw = true;
  });
}

void ui_menu_item_redraw(int tag) {
  ChangeItems(tag, [](MenuItem& item) { item.redraw = true; });
}

int ui_menu_current_tag() {
  if (gMenu.running.empty()) return -1;
  const MenuDef* menu = gMenu.running.back();
  return menu->current < 0 ? -1 : menu->items[menu->current].tag;
}
