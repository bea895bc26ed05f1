// The benchmarks, followed by a table of each one's time as a multiple of
// reading the area's FTI bytes in the same run (the median when runs are
// repeated). Instead of the benchmarks, "kestrel_bench --make-area DIR"
// writes the benchmarks' areas into DIR, and "kestrel_bench
// --visit=[realistic-]file|sorted|unchanged DIR" runs one visit of an area in
// DIR and prints its peak memory (run it under strace to count its system
// calls), "kestrel_bench --archive-packet DIR" archives the packet
// files in DIR and prints its peak memory, "kestrel_bench
// --terminal-screen" draws the terminal benchmarks' screen and
// "kestrel_bench --message-screen" the message screen they page through.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "archive_bench.h"
#include "bench_area.h"
#include "find_bench.h"
#include "platform/files.h"
#include "terminal_screen.h"

std::string gBenchProgram;

namespace {

constexpr const char* kBaseline = "BM_ReadFtiBytes";

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (!single && !median) continue;
      std::string name = run.run_name.str();
      if (order_.count(name) == 0) order_[name] = order_.size();
      Row& row = rows_[name];
      row.seconds = run.GetAdjustedRealTime() * ToSeconds(run.time_unit);
      for (const auto& [counter, value] : run.counters) row.counters[counter] = value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::vector<std::string> names(order_.size());
    for (const auto& [name, index] : order_) names[index] = name;
    std::stable_partition(names.begin(), names.end(), [](const std::string& name) {
      return name.compare(0, std::strlen(kBaseline), kBaseline) == 0;
    });
    std::printf("\n%-52s %12s %10s\n", "time as a multiple of reading the FTI", "ms", "ratio");
    for (const std::string& name : names) {
      const Row& row = rows_[name];
      // The area of 1,000,000 messages' figures against reading its FTI.
      const bool million = name.find("Million") != std::string::npos;
      auto base = rows_.find(million ? std::string(kBaseline) + "/Million" : kBaseline);
      const double ratio =
          base != rows_.end() && base->second.seconds > 0 ? row.seconds / base->second.seconds : 0;
      std::printf("%-52s %12.3f %10.2f", name.c_str(), row.seconds * 1e3, ratio);
      for (const auto& [counter, value] : row.counters)
        std::printf("   %s=%.2f", counter.c_str(), value);
      std::printf("\n");
    }
  }

 private:
  struct Row {
    double seconds = 0;
    std::map<std::string, double> counters;
  };
  static double ToSeconds(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond:
        return 1e-9;
      case benchmark::kMicrosecond:
        return 1e-6;
      case benchmark::kMillisecond:
        return 1e-3;
      default:
        return 1;
    }
  }
  std::map<std::string, size_t> order_;
  std::map<std::string, Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
  gBenchProgram = platform::AbsolutePath(argv[0]);
  if (argc == 3 && std::strncmp(argv[1], "--visit=", 8) == 0) {
    Visit visit;
    Subjects subjects;
    if (!ParseVisit(argv[1] + 8, &visit, &subjects)) {
      std::fprintf(stderr, "unknown visit %s\n", argv[1] + 8);
      return 2;
    }
    return RunVisit(argv[2], visit, subjects);
  }
  if (argc == 3 && std::strcmp(argv[1], "--archive-packet") == 0) {
    std::string dir = argv[2];
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return ArchiveBenchPacket(dir);
  }
  if (argc == 2 && std::strcmp(argv[1], "--terminal-screen") == 0) return RunTerminalScreen();
  if (argc == 3 && std::strcmp(argv[1], "--find-packet") == 0)
    return RunFindPacket(std::atoi(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "--message-screen") == 0) return RunMessageScreen();
  if (argc == 3 && std::strcmp(argv[1], "--make-area") == 0) {
    std::string dir = argv[2];
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return WriteBenchArea(dir) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
