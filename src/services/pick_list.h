// The page-wise pick list every list of areas, boards and packets uses.
#pragma once

#include <string>
#include <vector>

#include "ui/ui.h"

struct PickArgs {
  int top = 0, left = 0, bottom = 0, right = 0;
  int borderStyle = 1;
  Attr frameAttr = 0x1B, normalAttr = 0x1B, barAttr = 0x71;
  std::vector<std::string> items;  // one page
  int initial = 0;
  UiMenuOpen openRoutine;
  bool hasPrevious = false, hasNext = false;
  uint8_t* tags = nullptr;  // one byte per item, or none
  int extraKey = -1;
  // 'q' leaves the list as Esc does (the lists a reader's keys reach).
  bool qLeaves = false;
  std::vector<Attr> itemAttrs;  // empty: every item in normalAttr
  // Items are UTF-8 texts shown as they are (message headers in any
  // character set); otherwise CP437 with the kit's print escapes.
  bool utf8Items = false;
  // A list laid out by the screen's rows: a new screen size leaves it with
  // kResized, for the caller to lay the screen out again.
  bool followsResize = false;
};

// How a pick list was left.
enum class PickExit {
  kChosen,     // Enter, or a click on an item
  kEsc,        // Esc or the second button; an empty list too
  kPgUp,       // to the page above (PgUp, or a click on [PgUp])
  kPgDn,       // to the page below
  kUpPast,     // the bar moved up past the first row
  kDownPast,   // the bar moved down past the last row
  kFirstPage,  // Ctrl-PgUp or Ctrl-Home
  kLastPage,   // Ctrl-PgDn or Ctrl-End
  kExtraKey,   // PickArgs::extraKey
  kResized,    // the screen got a new size (PickArgs::followsResize)
};
struct PickResult {
  // The item chosen or under the bar; the row above the list for kUpPast,
  // 0 for kDownPast, -10 for kExtraKey.
  int index = 0;
  PickExit exit = PickExit::kEsc;
  int selected = 0;  // the item under the bar, however the list was left
};
PickResult PickList(const PickArgs& args);

// The paging every caller of PickList does over a list of `count` items
// shown `pageSize` at a time: after a PickList call, moves *first (index of
// the page's first item) and *selection as the way the list was left asks.
// Returns false when the list is left for good (an item chosen, or Esc).
// After kResized the page stays as it was: RealignPage then finds the one
// that holds the selected item at the new page size.
bool TurnPage(const PickResult& result, int pageSize, int count, int* first, int* selection);
void RealignPage(int pageSize, int* first, int* selection);
