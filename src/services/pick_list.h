// The page-wise pick list every list of areas, boards and packets uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui.h"

constexpr uint16_t kPickChosen = 0x0080;
constexpr uint16_t kPickEsc = 0x0040;
constexpr uint16_t kPickPgUp = 0x0001;
constexpr uint16_t kPickPgDn = 0x0002;
constexpr uint16_t kPickUpPast = 0x0004;
constexpr uint16_t kPickDownPast = 0x0008;
constexpr uint16_t kPickFirstPage = 0x0010;
constexpr uint16_t kPickLastPage = 0x0020;
constexpr uint16_t kPickExtraKey = 0x0100;
extern uint16_t pickFlags;

struct PickArgs {
  int top = 0, left = 0, bottom = 0, right = 0;
  int borderStyle = 1;
  Attr frameAttr = 0x1B, normalAttr = 0x1B, barAttr = 0x71;
  std::vector<std::string> items;  // one page
  int initial = 0;
  void (*openRoutine)() = nullptr;
  bool hasPrevious = false, hasNext = false;
  uint8_t* tags = nullptr;  // one byte per item, or none
  int extraKey = -1;
  std::vector<Attr> itemAttrs;  // empty: every item in normalAttr
};
// Returns the chosen index (or the values of the pickFlags table) and sets
// pickFlags.
int PickList(const PickArgs& args);

// The paging every caller of PickList does over a list of `count` items
// shown `pageSize` at a time: after a PickList call that returned `result`,
// moves *first (index of the page's first item) and *selection as pickFlags
// asks. Returns false when the list is left (an item chosen, or Esc).
bool TurnPage(int result, int pageSize, int count, int* first, int* selection);
