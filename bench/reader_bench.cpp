// Gathering and searching the largest area a packet can hold (65,535
// headers), beside the time it takes only to read the same FTI bytes, and
// breaking a long text into lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "packet/packet_state.h"
#include "reader/reader_ops.h"
#include "ui/headless.h"

namespace {

constexpr int kMessages = 65535;

// Writes the packet once; the area is the only one.
const std::string& WorkDir() {
  static const std::string dir = [] {
    auto path = std::filesystem::temp_directory_path() / "kestrel_reader_bench";
    std::filesystem::create_directories(path);
    PacketDescription d;
    std::string error;
    if (!ParsePacketDescription("board BENCH\narea 1 BIG \"Big area\"\nbulk count=65535\n", &d,
                                &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    // Subjects of many threads, as a busy echo would have them.
    auto& messages = d.areas[0].messages;
    for (size_t i = 0; i < messages.size(); ++i) {
      unsigned topic = static_cast<unsigned>(i * 7919 % 4099);
      messages[i].header.subject.set((i % 3 ? "RE: " : "") + std::string("Topic ") +
                                     std::to_string(topic));
    }
    std::vector<std::string> files;
    if (!WritePacketFiles(d, path.string() + "/", &files, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return path.string() + "/";
  }();
  return dir;
}

void SetUpArea() {
  gConfig = ConfigState{};
  gConfig.cfg.workDir.set(WorkDir());
  gPacket = PacketState{};
  gPacket.boardName = "BENCH";
  gPacket.scratchArea.totalMessages = kMessages;
  gPacket.scratchArea.ftiOffset = 0;
  gPacket.currentArea = &gPacket.scratchArea;
  gReader = ReaderState{};
}

void BM_ReadFtiBytes(benchmark::State& state) {
  SetUpArea();
  std::vector<uint8_t> bytes(static_cast<size_t>(kMessages) * kFtiRecordSize);
  for (auto _ : state) {
    std::FILE* f = std::fopen(FtiPath().c_str(), "rb");
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    benchmark::DoNotOptimize(got);
  }
}
BENCHMARK(BM_ReadFtiBytes)->Unit(benchmark::kMillisecond);

void BM_Gather(benchmark::State& state, int (*gather)()) {
  HeadlessBackend backend;
  ui_init(&backend);
  SetUpArea();
  for (auto _ : state) {
    if (gather() != 0 || gReader.messages.size() != kMessages) state.SkipWithError("gather");
  }
  ui_end();
}
BENCHMARK_CAPTURE(BM_Gather, FileOrder, GatherMessages)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Gather, SortedBySubject, GatherSorted)->Unit(benchmark::kMillisecond);

// A search that matches nothing walks the whole area and comes back.
void BM_SearchNoMatch(benchmark::State& state) {
  HeadlessBackend backend;
  ui_init(&backend);
  SetUpArea();
  if (GatherMessages() != 0) state.SkipWithError("gather");
  gReader.fti = std::fopen(FtiPath().c_str(), "r+b");
  std::snprintf(gReader.criteria.subject, sizeof gReader.criteria.subject, "%s", "no such text");
  gReader.criteria.matchAll = 1;
  for (auto _ : state) {
    gReader.currentMessage = 0;
    gReader.searchStart = 0;
    gReader.searching = true;
    gReader.searchForward = true;
    gReader.hitShown = true;  // the "No more matches" box, closed by the key below
    ReadHeader(gReader.fti, gReader.messages[0], &gReader.currentHeader);
    backend.PushKey(key::Esc);
    SearchStep();
  }
  std::fclose(gReader.fti);
  gReader = ReaderState{};
  ui_end();
}
BENCHMARK(BM_SearchNoMatch)->Unit(benchmark::kMillisecond);

void BM_BuildLineTable(benchmark::State& state) {
  std::string text;
  while (text.size() < static_cast<size_t>(state.range(0))) {
    text += "Words of a long message run on past the edge of the screen and wrap, ";
    if (text.size() % 7 == 0) text += "\r\n";
  }
  for (auto _ : state) {
    state.PauseTiming();
    gReader = ReaderState{};
    gReader.messageText.assign(text.begin(), text.end());
    gReader.messageText.push_back(0);
    gReader.currentHeader.textLength = static_cast<int32_t>(text.size());
    state.ResumeTiming();
    BuildLineTable();
    benchmark::DoNotOptimize(gReader.lineTable.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BuildLineTable)->Arg(64 * 1024)->Arg(4 * 1024 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
