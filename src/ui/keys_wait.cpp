#include <algorithm>
#include <utility>

#include "ui/kit_state.h"

namespace {

constexpr int kSliceMs = 100;
constexpr int kDropped = -2;  // input the kit does not want

// One read from the backend: a key, -1 when none came, or kDropped.
int ReadBackend(int timeoutMs) {
  if (!gKit.backend) return -1;
  int row = gKit.mouseRow, col = gKit.mouseCol;
  int code = gKit.backend->ReadKey(timeoutMs, &row, &col);
  if (code == key::Resize) {
    ResizeScreen(gKit.backend->ScreenRows());
    return kDropped;
  }
  // Typed blind, a key would answer a question the user has not seen (Esc,
  // Enter at the main menu would quit): it is dropped, never kept for later.
  if (code >= 0 && gKit.backend->ScreenHidden()) return kDropped;
  if (code >= 0 && key::IsMouse(code)) {
    if (!gKit.mouseEnabled || gKit.mouseMode == 0) return kDropped;
    if (code == key::WheelUp) return key::Up;
    if (code == key::WheelDown) return key::Down;
    gKit.mouseRow = row;
    gKit.mouseCol = col;
  }
  return code;
}

UiRoutine HotKeyRoutine(int code) {
  if (!gKit.hotKeys) return nullptr;
  for (const auto& [k, routine] : gKit.hotKeys->keys)
    if (k == code) return routine;
  return nullptr;
}

bool TakeFrom(std::deque<int>& queue, int* code) {
  if (queue.empty()) return false;
  *code = queue.front();
  queue.pop_front();
  return true;
}

void BeforeRead() {
  if (gKit.idleHook) gKit.idleHook();
  ui_flush();
}

// A key that is a hot key runs its routine and is swallowed.
bool Deliver(int code) {
  UiRoutine routine = HotKeyRoutine(code);
  if (!routine) return true;
  routine();
  return false;
}

uint32_t TicksSince(uint32_t start) {
  uint32_t now = ui_ticks();
  return (now + kTicksPerDay - start) % kTicksPerDay;
}

// A wait with no deadline; with `serial`, it ends as soon as the screen's
// serial is another.
int WaitKey(const int* serial) {
  if (!gKit.backend) return key::Esc;
  for (;;) {
    if (serial && *serial != gKit.serial) return key::Resize;
    int code;
    if (TakeFrom(gKit.stuffed, &code)) return code;
    BeforeRead();
    if (!TakeFrom(gKit.typedAhead, &code)) code = ReadBackend(-1);
    if (code >= 0 && Deliver(code)) return code;
  }
}

}  // namespace

int ui_get_key() {
  return WaitKey(nullptr);
}

int ui_get_key_or_resize(int serial) {
  return WaitKey(&serial);
}

int ui_get_key_timeout(long ticks) {
  if (!gKit.backend) return -1;
  // The clock only tells the time of day: a longer wait could never end.
  ticks = std::min<long>(ticks, kTicksPerDay - 1);
  uint32_t start = ui_ticks();
  for (;;) {
    int code;
    if (TakeFrom(gKit.stuffed, &code)) return code;
    long remaining = ticks - static_cast<long>(TicksSince(start));
    if (remaining <= 0) return -1;
    BeforeRead();
    int ms = static_cast<int>(std::clamp<long>(remaining * 10000 / 182, 1, kSliceMs));
    if (!TakeFrom(gKit.typedAhead, &code)) code = ReadBackend(ms);
    if (code >= 0) {
      if (Deliver(code)) return code;
    } else if (code == -1) {
      gKit.backend->TimeoutElapsed(ticks - static_cast<long>(TicksSince(start)));
    }
  }
}

int ui_poll_key() {
  int code;
  if (TakeFrom(gKit.stuffed, &code) || TakeFrom(gKit.typedAhead, &code)) return code;
  ui_flush();
  do code = ReadBackend(0);
  while (code == kDropped);
  return code;
}

void ui_flush_keys() {
  gKit.stuffed.clear();
  gKit.typedAhead.clear();
  if (gKit.backend) gKit.backend->FlushInput();
}

void ui_stuff_key(int key) {
  gKit.stuffed.push_front(key);
}

void ui_type_ahead(int key) {
  gKit.typedAhead.push_back(key);
}

void ui_set_hotkey(UiHotKeyList& list, int key, UiRoutine routine) {
  for (auto& entry : list.keys)
    if (entry.first == key) {
      entry.second = routine;
      return;
    }
  list.keys.emplace_back(key, routine);
}

UiHotKeyList* ui_swap_hotkey_list(UiHotKeyList* list) {
  return std::exchange(gKit.hotKeys, list);
}
UiHotKeyList* ui_active_hotkey_list() {
  return gKit.hotKeys;
}

UiRoutine ui_set_idle_hook(UiRoutine hook) {
  return std::exchange(gKit.idleHook, hook);
}
UiRoutine ui_idle_hook() {
  return gKit.idleHook;
}

uint32_t ui_ticks() {
  return gKit.backend ? gKit.backend->Ticks() % kTicksPerDay : 0;
}

int ui_mouse_mode(int mode) {
  return std::exchange(gKit.mouseMode, mode);
}
bool ui_mouse_present() {
  return gKit.backend && gKit.backend->HasMouse();
}

void ui_mouse_enable(bool on) {
  gKit.mouseEnabled = on && ui_mouse_present();
  if (gKit.backend) gKit.backend->SetMouse(gKit.mouseEnabled);
}

bool ui_mouse_enabled() {
  return gKit.mouseEnabled;
}
// A terminal draws its own pointer; there is nothing to hide or show.
void ui_mouse_show(bool visible) {
  (void)visible;
}

void ui_mouse_position(int* row, int* col) {
  if (row) *row = gKit.mouseRow;
  if (col) *col = gKit.mouseCol;
}

void ui_mouse_home(int row, int col) {
  gKit.mouseRow = std::clamp(row, 0, gKit.rows - 1);
  gKit.mouseCol = std::clamp(col, 0, kKitCols - 1);
}
