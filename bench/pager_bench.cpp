// Bytes written to the terminal for each line PgDn brings on screen, on a
// pseudo-terminal of 80 x 25: the message screen showing a long message,
// against the pager the system has (less) paging the same lines. The
// message screen is drawn by this program run as "kestrel_bench
// --message-screen FILE" on the pseudo-terminal.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_area.h"
#include "config/reader_config.h"
#include "platform/files.h"
#include "platform/pseudo_terminal.h"
#include "platform/system.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "reader/text_view.h"
#include "terminal_screen.h"
#include "ui/backend.h"
#include "ui/terminal_backend.h"
#include "ui/ui.h"

extern std::string gBenchProgram;

namespace {

constexpr int kRows = 25;
constexpr int kPages = 12;
constexpr int kQuietMs = 200;
constexpr const char* kPgDn = "\x1b[6~";

// A long message as boards carry them: paragraphs of wrapped lines of
// different lengths, quoted lines, blank lines between paragraphs.
std::string MessageBytes() {
  static const char* const words[] = {
      "the",     "modem",  "would", "not",   "answer", "after",  "I",       "changed",
      "init",    "string", "and",   "then",  "tried",  "again",  "with",    "settings",
      "from",    "manual", "but",   "still", "no",     "luck",   "so",      "maybe",
      "someone", "here",   "knows", "what",  "board",  "needs",  "before",  "it",
      "picks",   "up",     "calls", "at",    "night",  "packet", "arrived", "yesterday",
  };
  std::mt19937 random(25);
  std::string text;
  for (int paragraph = 0; paragraph < 100; ++paragraph) {
    const bool quoted = paragraph % 3 == 1;
    const int lines = 2 + static_cast<int>(random() % 6);
    for (int l = 0; l < lines; ++l) {
      std::string line = quoted ? " JS> " : "";
      const size_t width = 40 + random() % 36;
      while (line.size() < width) line += std::string(words[random() % std::size(words)]) + " ";
      line.pop_back();
      text += line + "\r";
    }
    text += "\r";
  }
  return text;
}

// The lines as the message screen shows them, one a line, for the pager.
std::string ShownLines(const MessageText& m) {
  std::string lines;
  for (int k = 0; k < m.lineCount(); ++k) lines += ShownLine(m, k) + "\n";
  return lines;
}

void LoadMessage(MessageText& m) {
  OpenMessageText(m, MessageBytes());
}

struct Paged {
  double bytes = 0;
  double lines = 0;
};

// Runs argv on the pseudo-terminal and pages through with PgDn: the bytes
// written after the first screen stood, and the lines brought on screen.
bool Page(const std::vector<std::string>& argv, const char* term, int linesPerPage,
          const std::string& quit, const std::string& pageKey, Paged* out) {
  platform::PseudoTerminal t;
  // The pager as it comes, whatever the user running the benchmarks set.
  if (!platform::StartOnPseudoTerminal(argv, kRows, 80,
                                       {{"TERM", term},
                                        {"LC_ALL", "C.UTF-8"},
                                        {"LESS", ""},
                                        {"LESSOPEN", ""},
                                        {"LESSHISTFILE", "-"}},
                                       &t)) {
    platform::EndPseudoTerminal(&t, quit);
    return false;
  }
  platform::DrainPseudoTerminal(t, 2 * kQuietMs);
  size_t bytes = 0;
  for (int page = 0; page < kPages; ++page) {
    if (!platform::TypeOnPseudoTerminal(t, pageKey)) break;
    bytes += platform::DrainPseudoTerminal(t, kQuietMs);
  }
  platform::EndPseudoTerminal(&t, quit);
  out->bytes = static_cast<double>(bytes);
  out->lines = static_cast<double>(kPages * linesPerPage);
  return bytes > 0;
}

void BM_PgDnLineBytes(benchmark::State& state, const char* term) {
  MessageText m;
  LoadMessage(m);
  const std::string less = platform::FindOnExecPath("less");
  const std::string file = BenchAreaDir() + "pager.txt";
  const std::string lines = ShownLines(m);
  if (less.empty() || !platform::WriteFileAtomic(file, lines.data(), lines.size())) {
    state.SkipWithError("no pager to measure against");
    return;
  }
  // The pager is paged with PgDn as the message screen is (it then shows
  // the key's bytes as they come, as it would for the user), and with the
  // space bar, its own key, which shows nothing.
  Paged ours, pager, spaced;
  for (auto _ : state) {
    if (!Page({gBenchProgram, "--message-screen"}, term, kRows - 7, "\x1b", kPgDn, &ours) ||
        !Page({less, file}, term, kRows - 1, "q", kPgDn, &pager) ||
        !Page({less, file}, term, kRows - 1, "q", " ", &spaced))
      state.SkipWithError("nothing written");
  }
  const double oursPerLine = ours.bytes / ours.lines, pagerPerLine = pager.bytes / pager.lines;
  const double spacedPerLine = spaced.bytes / spaced.lines;
  state.counters["bytes_per_line"] = oursPerLine;
  state.counters["less_bytes_per_line"] = pagerPerLine;
  state.counters["vs_less"] = pagerPerLine > 0 ? oursPerLine / pagerPerLine : 0;
  state.counters["vs_less_space"] = spacedPerLine > 0 ? oursPerLine / spacedPerLine : 0;
}

}  // namespace

int RunMessageScreen() {
  std::unique_ptr<UiBackend> backend(CreateTerminalBackend(false, kRows));
  ui_init(backend.get());
  SetVersionColours(1);
  ui_cursor(kCursorHidden);
  MessageText m;
  LoadMessage(m);
  DrawHeaderFrame();
  // The status line of no area read, as the reader's screen shows it.
  AreaSession none;
  ShowStatusLine(none);
  TextView v;
  StartTextView(v, m, nullptr);
  BrowseTextView(v);
  ui_end();
  return 0;
}

BENCHMARK_CAPTURE(BM_PgDnLineBytes, Xterm, "xterm-256color")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PgDnLineBytes, Tmux, "tmux-256color")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
