// Opening a mail packet of the largest area (key to area list), beside the
// archiver's own run on the same packet: the difference is the reader's
// share of opening it. Closing it again after a visit that read nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_area.h"
#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "reader/gather.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "ui/headless.h"

namespace {

struct PacketHome {
  std::string home, packet, work;
  // The home's configuration as the program loads it: the other benchmarks
  // set up configurations of their own between runs of these.
  ConfigState config;
  bool ready = false;
};

// A reader home beside the area, with the default configuration and a
// packet as the only one of the download directory: the benchmark's area
// packed, or the packet of 1,000,000 messages.
PacketHome MakeHome(bool million) {
  PacketHome h;
  h.home = BenchAreaDir() + (million ? "millionhome/" : "home/");
  if (!platform::MakeDirectory(h.home) || !platform::ChangeDirectory(h.home)) return h;
  gConfig = ConfigState{};
  gConfig.configPath = h.home + kConfigFileName;
  BuildDefaultConfiguration();
  gConfig.cfg.options = 0;
  h.work = platform::AbsolutePath(gConfig.cfg.workDir.str());
  platform::MakeDirectory(h.work + "REPLY");
  const char* board = million ? "MILLION" : "BENCH";
  h.packet = platform::AbsolutePath(gConfig.cfg.downloadDir.str()) + DefaultPacketName(board);
  if (million) {
    std::error_code error;
    h.ready = !MillionDir().empty() &&
              std::filesystem::copy_file(MillionDir() + "MILLION.ZIP", h.packet, error);
  } else {
    std::vector<std::string> files;
    for (const char* ext : {".INF", ".MIX", ".FTI", ".DAT"})
      files.push_back(BenchAreaDir() + board + ext);
    std::string error;
    h.ready = PackPacketFiles("zip", files, h.packet, &error);
    if (!h.ready) std::fprintf(stderr, "%s\n", error.c_str());
  }
  h.config = gConfig;
  return h;
}

const PacketHome& Home(bool million = false) {
  static const PacketHome area = MakeHome(false);
  if (!million) return area;
  static const PacketHome big = MakeHome(true);
  return big;
}

// Enters the home with its configuration as the program loads it.
bool EnterHome(benchmark::State& state, bool million = false) {
  const PacketHome& h = Home(million);
  if (!h.ready || !platform::ChangeDirectory(h.home)) {
    state.SkipWithError("no packet to open");
    return false;
  }
  gConfig = h.config;
  return true;
}

void BM_OpenPacket(benchmark::State& state) {
  if (!EnterHome(state)) return;
  HeadlessBackend backend;
  ui_init(&backend);
  for (auto _ : state) {
    gConfig = Home().config;
    benchPacket = PacketSession{};
    if (!OpenMailPacket(benchPacket) || benchPacket.areaList.empty())
      state.SkipWithError("not opened");
  }
  ui_end();
  benchPacket = PacketSession{};
}
BENCHMARK(BM_OpenPacket)->Unit(benchmark::kMillisecond);

// Closing the packet after entering its (first) area and leaving without
// reading: no read mark changed, so no archiver runs. The counter packed is
// the share of the runs that rewrote the packet.
void CloseUnread(benchmark::State& state, bool million) {
  if (!EnterHome(state, million)) return;
  HeadlessBackend backend;
  ui_init(&backend);
  const PacketHome& home = Home(million);
  int packed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gConfig = home.config;
    gConfig.cfg.savePointersMode = kAskAlways;
    benchPacket = PacketSession{};
    bool ready = OpenMailPacket(benchPacket) && !benchPacket.areaList.empty();
    if (ready) {
      benchPacket.currentArea = &benchPacket.areaList[0];
      benchArea.packet = &benchPacket;
      benchArea.area = benchPacket.currentArea;
      benchArea.fti = std::fopen(FtiPath(benchArea).c_str(), "r+b");
      ready = benchArea.fti && GatherMessages(benchArea) == 0;
      if (ready) WriteBackPointers(benchArea);
      if (benchArea.fti) std::fclose(benchArea.fti);
      benchArea = AreaSession{};
    }
    std::error_code error;
    const auto before = std::filesystem::last_write_time(home.packet, error);
    state.ResumeTiming();
    if (!ready || ClosePacket(benchPacket) != 1) state.SkipWithError("not opened and closed");
    state.PauseTiming();
    if (std::filesystem::last_write_time(home.packet, error) != before) ++packed;
    state.ResumeTiming();
  }
  state.counters["packed"] = static_cast<double>(packed) / static_cast<double>(state.iterations());
  ui_end();
  benchPacket = PacketSession{};
}
void BM_CloseUnread(benchmark::State& state) {
  CloseUnread(state, false);
}
BENCHMARK(BM_CloseUnread)->Unit(benchmark::kMillisecond)->Iterations(10);
// Each run unpacks the packet of 1,000,000 messages first (not timed).
const auto* const kCloseMillion =
    benchmark::RegisterBenchmark("BM_CloseUnread/Million", [](benchmark::State& state) {
      CloseUnread(state, true);
    }) -> Unit(benchmark::kMillisecond) -> Iterations(3);

// The archiver alone, with the reader's default unpack command line.
void BM_UnpackPacketOnly(benchmark::State& state) {
  if (!EnterHome(state)) return;
  const PacketHome& h = Home();
  platform::RunOptions options;
  options.onOutput = [](const char*, size_t) {};
  for (auto _ : state) {
    if (platform::RunChild({"unzip", "-o", "-j", "-qq", h.packet, "-d", h.work}, options,
                           nullptr) != 0)
      state.SkipWithError("unzip failed");
  }
}
BENCHMARK(BM_UnpackPacketOnly)->Unit(benchmark::kMillisecond);

}  // namespace
