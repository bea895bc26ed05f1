// Bytes the terminal backend writes, measured on a pseudo-terminal: the
// redraw after a resize against one full redraw of the screen at the same
// size. The screen itself is drawn by this program run as
// "kestrel_bench --terminal-screen" on the pseudo-terminal.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/pseudo_terminal.h"
#include "terminal_screen.h"
#include "ui/backend.h"
#include "ui/terminal_backend.h"
#include "ui/ui.h"

// One program plays both roles here. The benchmark starts gBenchProgram again as a child on a 50
// by 120 pseudo-terminal, where it paints fixed windows and then waits for keys. The parent types
// r for a complete repaint, later changes the terminal size, and keeps the byte counts of those
// two drains as counters.
extern std::string gBenchProgram;

int RunTerminalScreen() {
  std::unique_ptr<UiBackend> backend(CreateTerminalBackend(false, 0));
  ui_init(backend.get());
  ui_cursor(kCursorHidden);
  ui_fill_char(0xB0);
  WindowHandle backdrop = ui_open_window(0, 0, ui_screen_rows() - 1, 79, 1, 0x09, 0x3B);
  ui_fill_char(' ');
  ui_window_anchor(backdrop, kAnchorBottom);
  ui_border_text(kBorderBottom, 20, " Offline mail for bulletin-board users ", 0x0F);
  ui_open_window(2, 3, 10, 28, 0, 0x1E, 0x1B);
  ui_window_shadow(0x08);
  for (int r = 0; r < 7; ++r) ui_print_centred_row(r, 0x1B, "K E S T R E L");
  ui_open_window(2, 40, 8, 72, 1, 0x1B, 0x1B);
  ui_window_shadow(0x08);
  for (int r = 0; r < 5; ++r) ui_print_at(r, 1, r == 0 ? 0x71 : 0x1B, "Open Mail Packet");
  for (;;) {
    // Only the low byte is compared, so a code such as 0x1071 still counts as q (0x71).
    int k = ui_get_key() & 0xFF;
    if (k == 'q') break;
    // Everything again, as after a child program.
    if (k == 'r') ui_resume();
  }
  ui_end();
  return 0;
}

namespace {

constexpr int kQuietMs = 300;

void BM_ResizeRedrawBytes(benchmark::State& state, const char* term) {
  double full = 0, resized = 0;
  for (auto _ : state) {
    platform::PseudoTerminal t;
    if (!platform::StartOnPseudoTerminal({gBenchProgram, "--terminal-screen"}, 50, 120,
                                         {{"TERM", term}, {"LC_ALL", "C.UTF-8"}}, &t)) {
      state.SkipWithError("no pseudo-terminal");
      platform::EndPseudoTerminal(&t, "q");
      return;
    }
    // The start-up drawing is drained and dropped, or its bytes would be counted in the full
    // redraw.
    platform::DrainPseudoTerminal(t, 500);
    if (!platform::TypeOnPseudoTerminal(t, "r")) state.SkipWithError("the terminal took no key");
    full = static_cast<double>(platform::DrainPseudoTerminal(t, kQuietMs));
    // The output at the smaller size is discarded; growing back to 50 by 120 makes both counts
    // cover the same screen size.
    platform::ResizePseudoTerminal(t, 30, 90);
    platform::DrainPseudoTerminal(t, kQuietMs);
    platform::ResizePseudoTerminal(t, 50, 120);
    resized = static_cast<double>(platform::DrainPseudoTerminal(t, kQuietMs));
    platform::EndPseudoTerminal(&t, "q");
  }
  state.counters["full_screen_bytes"] = full;
  state.counters["resize_bytes"] = resized;
  // 6000 bytes after the resize against 4000 for the full redraw give 1.5; with no full redraw
  // bytes the ratio is 0, avoiding a division by zero.
  state.counters["resize_vs_full"] = full > 0 ? resized / full : 0;
}

}  // namespace

BENCHMARK_CAPTURE(BM_ResizeRedrawBytes, Xterm, "xterm-256color")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ResizeRedrawBytes, Tmux, "tmux-256color")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
