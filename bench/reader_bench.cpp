// Gathering, searching and storing the marks of the largest area a packet
// can hold, beside the time it takes only to read the same FTI bytes; the
// peak memory of a whole visit; breaking a long text into lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_area.h"
#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/process.h"
#include "reader/gather.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "reader/search.h"
#include "ui/headless.h"

namespace {

bool SetUpArea(benchmark::State& state, Subjects subjects = Subjects::kSynthetic) {
  if (!AreaDir(subjects).empty() && UseBenchArea(AreaDir(subjects), subjects)) return true;
  state.SkipWithError("the area cannot be used");
  return false;
}

// How the area is gathered: in file order or sorted by subject.
struct Order {
  int (*gather)(AreaSession&);
};
constexpr Order kFileOrder{GatherMessages}, kSorted{GatherSorted};

// Reading the area's FTI bytes, the figure the others are measured
// against: the benchmark's own area, and the first area of the packet of
// 1,000,000 messages (for the benchmarks named "...Million").
void ReadFtiBytes(benchmark::State& state, Subjects subjects) {
  if (!SetUpArea(state, subjects)) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(AreaMessages(subjects)) * kFtiRecordSize);
  for (auto _ : state) {
    std::FILE* f = std::fopen(FtiPath(benchArea).c_str(), "rb");
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
  }
}
void BM_ReadFtiBytes(benchmark::State& state) {
  ReadFtiBytes(state, Subjects::kSynthetic);
}
BENCHMARK(BM_ReadFtiBytes)->Unit(benchmark::kMillisecond);
const auto* const kReadMillionFti =
    benchmark::RegisterBenchmark("BM_ReadFtiBytes/Million", [](benchmark::State& state) {
      ReadFtiBytes(state, Subjects::kMillion);
    }) -> Unit(benchmark::kMillisecond);

void BM_Gather(benchmark::State& state, Order order, Subjects subjects) {
  HeadlessBackend backend;
  ui_init(&backend);
  if (SetUpArea(state, subjects)) {
    for (auto _ : state) {
      if (order.gather(benchArea) != 0 ||
          benchArea.messages.size() != static_cast<size_t>(AreaMessages(subjects)))
        state.SkipWithError("gather");
    }
  }
  ui_end();
}
BENCHMARK_CAPTURE(BM_Gather, FileOrder, kFileOrder, Subjects::kSynthetic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gather, SortedBySubject, kSorted, Subjects::kSynthetic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gather, FileOrderRealistic, kFileOrder, Subjects::kRealistic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gather, SortedBySubjectRealistic, kSorted, Subjects::kRealistic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gather, FileOrderMillion, kFileOrder, Subjects::kMillion)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gather, SortedBySubjectMillion, kSorted, Subjects::kMillion)
    ->Unit(benchmark::kMillisecond);

// A new search that matches nothing walks the whole area and comes back.
void BM_SearchNoMatch(benchmark::State& state, Order order, Subjects subjects) {
  HeadlessBackend backend;
  ui_init(&backend);
  if (SetUpArea(state, subjects) && order.gather(benchArea) == 0) {
    benchArea.fti = std::fopen(FtiPath(benchArea).c_str(), "r+b");
    std::snprintf(benchArea.criteria.subject, sizeof benchArea.criteria.subject, "%s",
                  "no such text");
    benchArea.criteria.matchAll = 1;
    for (auto _ : state) {
      benchArea.currentMessage = 0;
      StartSearch(benchArea);
      benchArea.hitShown = true;  // the "No more matches" box, closed by the key below
      ReadHeader(benchArea.fti, benchArea.messages[0], &benchArea.message.header);
      backend.PushKey(key::Esc);
      SearchStep(benchArea);
    }
    std::fclose(benchArea.fti);
  }
  benchArea = AreaSession{};
  ui_end();
}
BENCHMARK_CAPTURE(BM_SearchNoMatch, FileOrder, kFileOrder, Subjects::kSynthetic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchNoMatch, SortedBySubject, kSorted, Subjects::kSynthetic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchNoMatch, FileOrderRealistic, kFileOrder, Subjects::kRealistic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchNoMatch, SortedBySubjectRealistic, kSorted, Subjects::kRealistic)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchNoMatch, FileOrderMillion, kFileOrder, Subjects::kMillion)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchNoMatch, SortedBySubjectMillion, kSorted, Subjects::kMillion)
    ->Unit(benchmark::kMillisecond);

// Leaving the area: with every mark as it was read, and with every mark
// changed since the last write. Each write changes the marks back, so every
// run stores the same words.
void BM_WriteBack(benchmark::State& state, Order order, Subjects subjects, bool changeAll) {
  HeadlessBackend backend;
  ui_init(&backend);
  if (SetUpArea(state, subjects) && order.gather(benchArea) == 0) {
    gConfig.cfg.savePointersMode = kAskAlways;
    benchArea.fti = std::fopen(FtiPath(benchArea).c_str(), "r+b");
    for (auto _ : state) {
      if (changeAll) {
        state.PauseTiming();
        for (MessageNode& node : benchArea.messages) node.attributes ^= msgRead;
        state.ResumeTiming();
      }
      WriteBackPointers(benchArea);
    }
    std::fclose(benchArea.fti);
  }
  benchArea = AreaSession{};
  ui_end();
}
BENCHMARK_CAPTURE(BM_WriteBack, NothingChanged, kFileOrder, Subjects::kSynthetic, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteBack, AllChanged, kFileOrder, Subjects::kSynthetic, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteBack, AllChangedSorted, kSorted, Subjects::kSynthetic, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteBack, AllChangedSortedRealistic, kSorted, Subjects::kRealistic, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteBack, AllChangedSortedMillion, kSorted, Subjects::kMillion, true)
    ->Unit(benchmark::kMillisecond);

// A whole visit in a process of its own; its peak resident memory (VmHWM)
// is the counter peak_MiB.
void BM_Visit(benchmark::State& state, const char* visit) {
  const std::string dir = BenchAreaDir();
  std::string output;
  double peak = -1;
  for (auto _ : state)
    peak = ChildPeakMib({gBenchProgram, std::string("--visit=") + visit, dir}, &output);
  if (peak < 0) {
    state.SkipWithError(("visit failed: " + output).c_str());
    return;
  }
  state.counters["peak_MiB"] = peak;
}
BENCHMARK_CAPTURE(BM_Visit, FileOrder, "file")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Visit, SortedBySubject, "sorted")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_Visit, SortedBySubjectRealistic, "realistic-sorted")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// An archiver's run as the console runner makes it, less the archiver:
// a program that exits at once.
void BM_ConsoleChild(benchmark::State& state) {
  platform::RunOptions options;
  options.onOutput = [](const char*, size_t) {};
  for (auto _ : state) {
    if (platform::RunChild({"true"}, options, nullptr) != 0) state.SkipWithError("true failed");
  }
}
BENCHMARK(BM_ConsoleChild)->Unit(benchmark::kMillisecond);

void BM_BuildLineTable(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) {
    text += "Words of a long message run on past the edge of the screen and wrap, ";
    if (text.size() % 7 == 0) text += "\r\n";
  }
  for (auto _ : state) {
    state.PauseTiming();
    benchArea = AreaSession{};
    benchArea.message.text.assign(text.begin(), text.end());
    benchArea.message.text.push_back(0);
    benchArea.message.header.textLength = static_cast<int32_t>(text.size());
    state.ResumeTiming();
    BuildLineTable(benchArea.message);
    benchmark::DoNotOptimize(benchArea.message.lineTable.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BuildLineTable)->Arg(64 * 1024)->Arg(4 * 1024 * 1024)->Unit(benchmark::kMillisecond);

// Opening a 64 KiB message and paging through it: the text decoded, broken
// into lines and every line put into the screen's cells. The UTF-8 text
// holds the CP437 one's words; it may cost at most twice as much.
void BM_OpenAndPage(benchmark::State& state, bool utf8) {
  const std::string words = utf8 ? "Gr\xC3\xBC\xC3\x9F"
                                   "e aus K\xC3\xB6ln, sch\xC3\xB6ne Tr\xC3\xA4ume. "
                                 : "Gr\x81\xE1"
                                   "e aus K\x94ln, sch\x94ne Tr\x84ume. ";
  std::string raw = utf8 ? "\x01"
                           "CHRS: UTF-8 4\r\n"
                         : "\x01"
                           "CHRS: IBMPC 2\r\n";
  for (int n = 0; raw.size() < 64 * 1024; ++n) raw += words + (n % 5 == 4 ? "\r\n" : "");
  HeadlessBackend backend;
  ui_init(&backend);
  for (auto _ : state) {
    MessageText m;
    OpenMessageText(m, raw);
    for (int k = 0; k < m.lineCount(); ++k) ui_put_text_abs(6 + k % 18, 0, 0x07, ShownLine(m, k));
    benchmark::DoNotOptimize(m.lineTable.data());
  }
  ui_end();
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(raw.size()));
}
BENCHMARK_CAPTURE(BM_OpenAndPage, Cp437, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenAndPage, Utf8, true)->Unit(benchmark::kMillisecond);

}  // namespace
