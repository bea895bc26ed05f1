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

// A reader home beside the area, with the default configuration and the
// area packed as the only packet of the download directory.
const PacketHome& Home() {
  static const PacketHome home = [] {
    PacketHome h;
    h.home = BenchAreaDir() + "home/";
    if (!platform::MakeDirectory(h.home) || !platform::ChangeDirectory(h.home)) return h;
    gConfig = ConfigState{};
    gConfig.configPath = h.home + kConfigFileName;
    BuildDefaultConfiguration();
    gConfig.cfg.options = 0;
    h.work = platform::AbsolutePath(gConfig.cfg.workDir.str());
    platform::MakeDirectory(h.work + "REPLY");
    std::vector<std::string> files;
    for (const char* ext : {".INF", ".MIX", ".FTI", ".DAT"})
      files.push_back(BenchAreaDir() + "BENCH" + ext);
    h.packet = platform::AbsolutePath(gConfig.cfg.downloadDir.str()) + DefaultPacketName("BENCH");
    std::string error;
    h.ready = PackPacketFiles("zip", files, h.packet, &error);
    if (!h.ready) std::fprintf(stderr, "%s\n", error.c_str());
    h.config = gConfig;
    return h;
  }();
  return home;
}

// Enters the home with its configuration as the program loads it.
bool EnterHome(benchmark::State& state) {
  const PacketHome& h = Home();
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

// Closing the packet after entering its area and leaving without reading:
// no read mark changed, so no archiver runs. The counter packed is the
// share of the runs that rewrote the packet.
void BM_CloseUnread(benchmark::State& state) {
  if (!EnterHome(state)) return;
  HeadlessBackend backend;
  ui_init(&backend);
  const std::string& packet = Home().packet;
  int packed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gConfig = Home().config;
    gConfig.cfg.savePointersMode = kAskAlways;
    benchPacket = PacketSession{};
    bool ready = OpenMailPacket(benchPacket) && !benchPacket.areaList.empty();
    if (ready) {
      benchPacket.currentArea = &benchPacket.areaList[0];
      gReader.packet = &benchPacket;
      gReader.area = benchPacket.currentArea;
      gReader.fti = std::fopen(FtiPath().c_str(), "r+b");
      ready = gReader.fti && GatherMessages() == 0;
      if (ready) WriteBackPointers(benchPacket, gReader.fti);
      if (gReader.fti) std::fclose(gReader.fti);
      gReader = ReaderState{};
    }
    std::error_code error;
    const auto before = std::filesystem::last_write_time(packet, error);
    state.ResumeTiming();
    if (!ready || ClosePacket(benchPacket) != 1) state.SkipWithError("not opened and closed");
    state.PauseTiming();
    if (std::filesystem::last_write_time(packet, error) != before) ++packed;
    state.ResumeTiming();
  }
  state.counters["packed"] = static_cast<double>(packed) / static_cast<double>(state.iterations());
  ui_end();
  benchPacket = PacketSession{};
}
BENCHMARK(BM_CloseUnread)->Unit(benchmark::kMillisecond)->Iterations(10);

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
