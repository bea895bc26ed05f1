// A header search over the largest area a packet can hold, beside the time
// it takes only to read the same FTI bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "reader/reader_ops.h"
#include "ui/headless.h"

namespace {

constexpr int kMessages = 65535;

// The area's FTI file, written once and removed when the run ends.
struct BenchFti {
  BenchFti() : path(std::filesystem::temp_directory_path() / "kestrel_search_bench.FTI") {
    std::vector<uint8_t> bytes(static_cast<size_t>(kMessages) * kFtiRecordSize);
    // Numbers run from 1 to 65535, the largest value the 16-bit msgNum holds. The subjects all
    // differ but none contains the text searched for below, so no header can end the search early.
    for (int i = 0; i < kMessages; ++i) {
      FtiRecord h;
      h.msgNum = static_cast<uint16_t>(i + 1);
      h.from.set("Sender " + std::to_string(i % 97));
      h.to.set("All");
      h.subject.set("Subject line number " + std::to_string(i));
      h.date.set("01-02-93 10:20");
      EncodeFtiRecord(h, bytes.data() + static_cast<size_t>(i) * kFtiRecordSize);
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~BenchFti() { std::filesystem::remove(path); }
  std::filesystem::path path;
};

// The file is written on the first call and shared by both benchmarks; later calls only return its
// path.
const std::filesystem::path& FtiFile() {
  static const BenchFti file;
  return file.path;
}

void BM_SearchWholeAreaNoMatch(benchmark::State& state) {
  HeadlessBackend backend;
  ui_init(&backend);
  gReader = ReaderState{};
  gReader.fti = std::fopen(FtiFile().c_str(), "r+b");
  // The nodes are filled in by hand instead of being gathered, so they must agree with the file:
  // node 0 has number 1 and offset 0, node 1 has number 2 and offset kFtiRecordSize.
  for (int i = 0; i < kMessages; ++i) {
    MessageNode node;
    node.msgNum = static_cast<uint16_t>(i + 1);
    node.position = static_cast<uint16_t>(i + 1);
    node.headerOffset = static_cast<int32_t>(static_cast<size_t>(i) * kFtiRecordSize);
    gReader.messages.push_back(node);
  }
  gReader.highestMsgNum = kMessages;
  std::snprintf(gReader.criteria.subject, sizeof gReader.criteria.subject, "%s", "no such text");
  gReader.criteria.matchAll = 1;
  for (auto _ : state) {
    // Each pass sets up the start again, so that it times a full search: message 0 is current, its
    // header is loaded, and the closing key is waiting before SearchStep runs.
    gReader.currentMessage = 0;
    gReader.searchStart = 0;
    gReader.searching = true;
    gReader.searchForward = true;
    gReader.hitShown = true;  // the "No more matches" box, closed by the key below
    ReadHeader(gReader.fti, gReader.messages[0], &gReader.currentHeader);
    backend.PushKey(key::Esc);
    SearchStep();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMessages) *
                          static_cast<int64_t>(kFtiRecordSize));
  // Closed before the reset, which would drop the handle to the file.
  std::fclose(gReader.fti);
  gReader = ReaderState{};
  ui_end();
}
BENCHMARK(BM_SearchWholeAreaNoMatch)->Unit(benchmark::kMillisecond);

void BM_ReadFtiBytesOnly(benchmark::State& state) {
  std::vector<uint8_t> buffer(64 * 1024);
  for (auto _ : state) {
    std::FILE* f = std::fopen(FtiFile().c_str(), "rb");
    size_t total = 0;
    // Reads blocks of up to 64 KiB until fread returns 0; the last one may be shorter, so the
    // returned sizes are summed, and DoNotOptimize keeps the sum alive.
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0;) total += n;
    std::fclose(f);
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kMessages) *
                          static_cast<int64_t>(kFtiRecordSize));
}
BENCHMARK(BM_ReadFtiBytesOnly)->Unit(benchmark::kMillisecond);

}  // namespace
