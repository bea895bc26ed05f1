#include "services/pick_list.h"

#include <algorithm>

#include "services/boxes.h"

namespace {

constexpr uint8_t kTagMark = 0xFE;
constexpr Attr kTagAttr = 0x1E;
constexpr int kQ = 0x1051, kSmallQ = 0x1071;

// One call's page, its attributes (mapped for a monochrome display) and the
// selection.
struct Page {
  // A reference, so the caller's PickArgs must outlive the page. Tags are changed in the caller's
  // own array through it.
  const PickArgs& a;
  int count = 0;
  int selected = 0;
  Attr frame = 0, normal = 0, bar = 0;
  std::vector<Attr> attrs;

  explicit Page(const PickArgs& args) : a(args) {}

  int Row(int index) const { return a.top + 1 + index; }

  // An item with a colour of its own keeps its hue under the bar: 0x1E with bar 0x71 gives 0x06 |
  // 0x70 = 0x76. The brightness bit is dropped. Both sides of the comparison are already mapped
  // for the display.
  Attr BarAttr(int index) const {
    if (attrs[index] == normal) return bar;
    return static_cast<Attr>((attrs[index] & 0x07) | (bar & 0xF0));
  }

  void Recolour(int index, Attr attr) const {
    for (int col = a.left + 2; col <= a.right - 2; ++col) {
      Cell cell = ui_cell(Row(index), col);
      cell.attr = attr;
      ui_set_cell_abs(Row(index), col, cell);
    }
  }

  void ShowBar() const {
    Recolour(selected, BarAttr(selected));
    ui_cursor_abs(Row(selected), a.left + 2);
  }
  void HideBar() const { Recolour(selected, attrs[selected]); }

  void Move(int index) {
    // Must run before `selected` changes, because HideBar restores the row that `selected` names.
    HideBar();
    selected = index;
    ShowBar();
  }

  void DrawTag(int index) const {
    bool tagged = a.tags[index] != 0;
    ui_put_cell_abs(Row(index), a.left + 1, tagged ? kTagMark : ' ', tagged ? kTagAttr : frame);
  }

  void DrawItems() const {
    int width = a.right - 1 - (a.left + 2) + 1;
    for (int i = 0; i < count; ++i) {
      if (a.utf8Items) {
        ui_put_text_abs(Row(i), a.left + 2, attrs[i], a.items[i], a.left + 1 + width);
      } else {
        std::string text = a.items[i].substr(0, std::max(width, 0));
        ui_print_abs(Row(i), a.left + 2, attrs[i], text.c_str());
      }
      if (a.tags) {
        bool tagged = a.tags[i] != 0;
        ui_put_cell_abs(Row(i), a.left + 1, tagged ? kTagMark : ' ', kTagAttr);
      }
    }
  }

  void Clear() const {
    HideBar();
    ui_clear_region_abs(a.top + 1, a.left + 1, a.bottom - 1, a.right - 1, normal);
  }

  void DrawPagingLabels() const {
    uint8_t line = a.borderStyle == 1 ? 0xCD : 0xC4;
    auto label = [&](int col, bool present, const char* text) {
      if (present) {
        ui_print_abs(a.bottom, col, frame, text);
      } else {
        // Both labels are six characters long, so six border cells wipe out a label left by the
        // previous page.
        for (int i = 0; i < 6; ++i) ui_put_cell_abs(a.bottom, col + i, line, frame);
      }
    };
    label(a.right - 20, a.hasPrevious, "[PgUp]");
    label(a.right - 10, a.hasNext, "[PgDn]");
  }
};

// What a key does to the list: nothing, or end it with a result.
struct Outcome {
  bool done = false;
  PickResult result;
};

Outcome Leave(Page& page, PickExit exit, int index, bool clear) {
  if (clear) page.Clear();
  return {true, {index, exit, page.selected}};
}

// A key that turns the page when there is one that way; on the first or
// last page it moves the bar to that end instead.
Outcome TurnOrGoToEnd(Page& page, bool pageThere, PickExit exit, int endKey) {
  if (pageThere) return Leave(page, exit, page.selected, true);
  // The key is put back into the input, and the next round of PickList's loop moves the bar.
  ui_stuff_key(endKey);
  return {};
}

// Declared ahead because HandleClick and HandleKey call each other. The recursion ends at once, as
// HandleClick passes on keyboard codes only.
Outcome HandleKey(Page& page, int key);

Outcome HandleClick(Page& page) {
  const PickArgs& a = page.a;
  int row = 0, col = 0;
  ui_mouse_position(&row, &col);
  // These columns are where DrawPagingLabels puts its six-character labels, so the two must be
  // changed together. A click is accepted even where no label shows, and then acts as the key does
  // on an end page.
  if (row == a.bottom && col >= a.right - 20 && col <= a.right - 15)
    return HandleKey(page, key::PgUp);
  if (row == a.bottom && col >= a.right - 10 && col <= a.right - 5)
    return HandleKey(page, key::PgDn);
  if (row > a.top && row <= a.top + page.count && col >= a.left + 2 && col <= a.right - 2) {
    // The bar moves first because Enter returns the item under it.
    page.Move(row - a.top - 1);
    return HandleKey(page, key::Enter);
  }
  if (col == a.right && row == a.top + 1) return HandleKey(page, key::Up);
  if (col == a.right && row == a.bottom - 1) return HandleKey(page, key::Down);
  return {};
}

Outcome HandleKey(Page& page, int k) {
  const PickArgs& a = page.a;
  int last = page.count - 1;
  if (a.extraKey != -1 && k == a.extraKey) return Leave(page, PickExit::kExtraKey, -10, false);
  if (a.qLeaves && (k == kQ || k == kSmallQ)) k = key::Esc;
  switch (k) {
    case key::Up:
    case key::Left:
      if (page.selected > 0) {
        page.Move(page.selected - 1);
      } else if (a.hasPrevious) {
        return Leave(page, PickExit::kUpPast, a.top - 1, true);
      }
      return {};
    case key::Down:
    case key::Right:
      if (page.selected < last) {
        page.Move(page.selected + 1);
      } else if (a.hasNext) {
        return Leave(page, PickExit::kDownPast, 0, true);
      }
      return {};
    case key::Home:
      page.Move(0);
      return {};
    case key::End:
      page.Move(last);
      return {};
    case key::PgUp:
      return TurnOrGoToEnd(page, a.hasPrevious, PickExit::kPgUp, key::Home);
    case key::PgDn:
      return TurnOrGoToEnd(page, a.hasNext, PickExit::kPgDn, key::End);
    case key::CtrlPgUp:
    case key::CtrlHome:
      return TurnOrGoToEnd(page, a.hasPrevious, PickExit::kFirstPage, key::Home);
    case key::CtrlPgDn:
    case key::CtrlEnd:
      return TurnOrGoToEnd(page, a.hasNext, PickExit::kLastPage, key::End);
    case key::Space:
      if (a.tags) {
        a.tags[page.selected] = a.tags[page.selected] ? 0 : 1;
        page.DrawTag(page.selected);
      }
      return {};
    case key::Enter:
      return Leave(page, PickExit::kChosen, page.selected, false);
    case key::Esc:
    case key::MouseCancel:
      return Leave(page, PickExit::kEsc, page.selected, false);
    case key::MouseClick:
    case key::MouseClick2:
      return HandleClick(page);
    default:
      return {};
  }
}

}  // namespace

PickResult PickList(const PickArgs& args) {
  int shape = ui_cursor_shape();
  if (args.openRoutine) args.openRoutine();

  Page page(args);
  bool mono = ui_is_mono();
  auto map = [mono](Attr attr) { return mono ? ui_mono_attr(attr) : attr; };
  page.frame = map(args.frameAttr);
  page.normal = map(args.normalAttr);
  page.bar = map(args.barAttr);
  int rows = args.bottom - args.top - 1;
  page.count = std::min(static_cast<int>(args.items.size()), std::max(rows, 0));
  for (int i = 0; i < page.count; ++i) {
    Attr own = i < static_cast<int>(args.itemAttrs.size()) ? args.itemAttrs[i] : args.normalAttr;
    page.attrs.push_back(map(own));
  }

  if (args.borderStyle != 5 && rows >= 2) {
    ui_put_cell_abs(args.top + 1, args.right, 24, page.frame);
    ui_put_cell_abs(args.bottom - 1, args.right, 25, page.frame);
  }
  page.DrawPagingLabels();
  if (page.count == 0) {
    ShowError("Array of pointers is invalid.");
    ui_cursor(shape);
    return {0, PickExit::kEsc};
  }
  page.DrawItems();
  page.selected = std::clamp(args.initial, 0, page.count - 1);
  page.ShowBar();

  Outcome outcome;
  int serial = ui_screen_serial();
  while (!outcome.done) {
    int k = args.followsResize ? ui_get_key_or_resize(serial) : ui_get_key();
    outcome = k == key::Resize ? Outcome{true, {page.selected, PickExit::kResized, page.selected}}
                               : HandleKey(page, k);
  }
  ui_cursor(shape);
  return outcome.result;
}

bool TurnPage(const PickResult& result, int pageSize, int count, int* first, int* selection) {
  *selection = result.index;
  switch (result.exit) {
    case PickExit::kPgUp:
    case PickExit::kUpPast:
      *first = std::max(0, *first - pageSize);
      if (result.exit == PickExit::kUpPast) *selection = pageSize - 1;
      return true;
    case PickExit::kPgDn:
    case PickExit::kDownPast:
      if (*first + pageSize < count) *first += pageSize;
      if (result.exit == PickExit::kDownPast) *selection = 0;
      return true;
    case PickExit::kFirstPage:
      *first = 0;
      *selection = 0;
      return true;
    case PickExit::kLastPage:
      *first = count > 0 ? (count - 1) / pageSize * pageSize : 0;
      *selection = count - *first - 1;
      return true;
    case PickExit::kResized:
      return true;
    case PickExit::kChosen:
    case PickExit::kEsc:
    case PickExit::kExtraKey:
      break;
  }
  return false;
}

void RealignPage(int pageSize, int* first, int* selection) {
  if (pageSize <= 0) return;
  int at = std::max(*first + *selection, 0);
  *first = at / pageSize * pageSize;
  *selection = at - *first;
}
