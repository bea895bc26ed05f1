// Opening a mail packet of the largest area (key to area list), beside the
// archiver's own run on the same packet: the difference is the reader's
// share of opening it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_area.h"
#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "packet/packet_ops.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "reader/reader_state.h"
#include "ui/headless.h"

namespace {

struct PacketHome {
  std::string home, packet, work;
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
  return true;
}

void BM_OpenPacket(benchmark::State& state) {
  if (!EnterHome(state)) return;
  ConfigState config = gConfig;
  HeadlessBackend backend;
  ui_init(&backend);
  for (auto _ : state) {
    gConfig = config;
    gPacket = PacketState{};
    if (!OpenMailPacket() || gPacket.areaList.empty()) state.SkipWithError("not opened");
  }
  ui_end();
  gPacket = PacketState{};
}
BENCHMARK(BM_OpenPacket)->Unit(benchmark::kMillisecond);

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
