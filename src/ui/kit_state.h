// State shared by the kit's own files: the screen buffer, the window stack,
// the key queue and the console's parser. Not for use outside src/ui.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/ui.h"

constexpr int kBorderNone = 5;
// The frame style a border argument stands for: the explode bit dropped,
// unknown styles drawn single.
inline int FrameStyle(int borderStyle) {
  int style = borderStyle & (kBorderExplode - 1);
  return style > kBorderNone ? 0 : style;
}

struct KitWindow {
  WindowHandle handle = 0;
  int top = 0, left = 0, bottom = kMinRows - 1, right = kKitCols - 1;
  int style = kBorderNone;
  Attr borderAttr = 0x07;
  Attr attr = 0x07;
  uint8_t fill = ' ';  // what the interior was filled with at opening
  int anchor = 0;      // kAnchorBottom, kAnchorMove
  bool centredV = false;
  UiRoutine relayout;
  // Interior cursor; col may equal the interior width (wrap pending).
  int row = 0, col = 0;
  std::vector<Cell> under;                     // the rectangle's cells as they were at opening
  int savedCursorRow = 0, savedCursorCol = 0;  // the screen cursor at opening
  int shadowAttr = -1;
  std::vector<Cell> underShadow;  // cells the shadow covers, as they were
  // Titles and border texts, drawn again when the frame is redrawn.
  struct BorderText {
    bool title;  // the window's one title: a new title replaces it
    bool bottom;
    int col;  // screen column relative to the left corner
    std::string text;
    Attr attr;
  };
  std::vector<BorderText> borderTexts;

  bool Framed() const { return style != kBorderNone; }
  int InTop() const { return Framed() ? top + 1 : top; }
  int InLeft() const { return Framed() ? left + 1 : left; }
  int InRows() const { return Framed() ? bottom - top - 1 : bottom - top + 1; }
  int InCols() const { return Framed() ? right - left - 1 : right - left + 1; }
  int InBottom() const { return InTop() + InRows() - 1; }
  int InRight() const { return InLeft() + InCols() - 1; }
  // The cursor's column as shown: a pending wrap stays on the last column.
  int ShownCol() const { return std::min(col, std::max(InCols() - 1, 0)); }
};

struct WindowStack {
  std::vector<KitWindow> windows;
};

struct ConsoleState {
  enum Mode { kText, kEscape, kControl } mode = kText;
  static constexpr int kMaxParams = 16;
  int params[kMaxParams] = {};
  int paramCount = 0;
  bool privateMode = false;
  int fg = 7, bg = 0;
  bool bold = false, blink = false, reverse = false;
  int savedRow = 0, savedCol = 0;
};

struct KitState {
  UiBackend* backend = nullptr;
  int rows = kMinRows;
  int serial = 0;
  std::vector<Cell> screen = std::vector<Cell>(kMinRows * kKitCols);
  int cursorRow = 0, cursorCol = 0, cursorShape = kCursorNormal;
  bool mono = false;

  std::vector<KitWindow> windows;  // bottom to top
  WindowHandle active = 0;
  WindowHandle nextHandle = 1;
  KitWindow screenWindow;  // stands in for a window when none is open
  uint8_t fillChar = ' ';
  uint8_t passwordEcho = '*';

  std::deque<int> stuffed;
  std::deque<int> typedAhead;  // polled keys given back, still to be read
  UiHotKeyList* hotKeys = nullptr;
  UiRoutine idleHook = nullptr;
  int mouseMode = 3;
  bool mouseEnabled = false;
  int mouseRow = 0, mouseCol = 0;

  Attr consoleAttr = 0x07;
  ConsoleState console;
};

extern KitState gKit;

inline bool OnScreen(int row, int col) {
  return row >= 0 && row < gKit.rows && col >= 0 && col < kKitCols;
}
inline Cell& ScreenCell(int row, int col) {
  return gKit.screen[static_cast<size_t>(row * kKitCols + col)];
}
// Gives the screen `rows` rows (at least 25), the windows put back as
// ui_window_anchor describes.
void ResizeScreen(int rows);
// Writes one cell; positions off the screen are ignored.
void PutCell(int row, int col, uint8_t ch, Attr attr);

// Frame glyphs of a border style: corners, horizontal and vertical lines.
struct BoxGlyphs {
  uint8_t topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right;
};
// False for the frameless style.
bool BoxGlyphsFor(int style, BoxGlyphs* out);

// The active window, or the whole-screen stand-in when none is open.
KitWindow& ActiveWindow();
KitWindow* FindWindow(WindowHandle w);
// Puts the screen cursor where the window's cursor is.
void SyncCursor(const KitWindow& w);
