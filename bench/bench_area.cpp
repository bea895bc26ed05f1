/*
 * Writes a packet whose single area has kBenchMessages messages, then walks through that area as a
 * user would, driven by keys queued on a headless backend. BenchAreaDir hands out a directory that
 * is filled on the first call and deleted at program exit. UseBenchArea has to run before any
 * gathering or reading, because it resets the global configuration, packet and reader state that
 * the later steps share. RunVisit strings these together: gather, open the files, browse, write
 * back, close.
 */
#include "bench_area.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "reader/reader_ops.h"
#include "ui/headless.h"

namespace {

// The work directory as the configuration holds it: the benchmarks run
// inside the area's directory.
constexpr const char* kWorkDir = "./";

}  // namespace

bool WriteBenchArea(const std::string& dir) {
  PacketDescription d;
  std::string error;
  if (!ParsePacketDescription("board BENCH\narea 1 BIG \"Big area\"\nbulk count=" +
                                  std::to_string(kBenchMessages) + "\n",
                              &d, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  // Subjects of many threads, as a busy echo would have them.
  auto& messages = d.areas[0].messages;
  for (size_t i = 0; i < messages.size(); ++i) {
    // Multiplying by 7919 scatters the topics, so neighbouring messages differ. A topic comes
    // round again every 4099 messages: message 0 gets "Topic 0" and message 4099, not divisible by
    // 3, gets "RE: Topic 0", which gives each topic 15 or 16 messages.
    unsigned topic = static_cast<unsigned>(i * 7919 % 4099);
    messages[i].header.subject.set((i % 3 ? "RE: " : "") + std::string("Topic ") +
                                   std::to_string(topic));
  }
  std::vector<std::string> files;
  if (!WritePacketFiles(d, dir, &files, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

namespace {

// Owns the directory for the life of the benchmark program.
struct AreaDir {
  std::string path;
  AreaDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("kestrel_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    path = dir.string() + "/";
    if (!WriteBenchArea(path)) std::abort();
  }
  ~AreaDir() {
    // The error_code overload reports a failure instead of throwing, which would end the program
    // from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string word;
  long kib = 0;
  // Reads word by word up to the label, whose next word is the number; without the file or the
  // label the result stays 0.
  while (status >> word) {
    if (word == "VmHWM:") {
      status >> kib;
      break;
    }
  }
  return kib;
}

bool ReadAt(int index) {
  gReader.currentMessage = index;
  if (!ReadHeader(gReader.fti, gReader.messages[index], &gReader.currentHeader)) return false;
  gReader.current()->attributes |= msgRead;
  if (!LoadMessageText(gReader.dat)) return false;
  BuildLineTable();
  FreeLineTable();
  return true;
}

bool Browse(HeadlessBackend& backend) {
  // A few pages of the title scan, the last page, and out.
  if (!backend.PushKeys("PgDn PgDn Ctrl-End Esc")) return false;
  TitleScan();
  int last = static_cast<int>(gReader.messages.size()) - 1;
  if (!ReadAt(0) || !ReadAt(last)) return false;
  // Every mark changed, as when each message is shown for the first time.
  for (MessageNode& node : gReader.messages) node.attributes ^= msgRead;
  // A search that matches nothing walks the whole area and comes back.
  std::snprintf(gReader.criteria.subject, sizeof gReader.criteria.subject, "%s", "no such text");
  // The criteria are in place before StartSearch, and the Esc is queued before SearchStep, which
  // would otherwise have no key to close its box with.
  gReader.criteria.matchAll = 1;
  gReader.hitShown = false;
  StartSearch();
  ReadHeader(gReader.fti, gReader.messages[0], &gReader.currentHeader);
  backend.PushKey(key::Esc);  // closes "No match found!"
  SearchStep();
  return !gReader.searching;
}

}  // namespace

const std::string& BenchAreaDir() {
  static const AreaDir dir;
  return dir.path;
}

bool UseBenchArea(const std::string& dir) {
  if (!platform::ChangeDirectory(dir)) {
    std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
    return false;
  }
  gConfig = ConfigState{};
  if (!gConfig.cfg.workDir.set(kWorkDir)) return false;
  gPacket = PacketState{};
  gPacket.boardName = "BENCH";
  gPacket.scratchArea.totalMessages = kBenchMessages;
  gPacket.scratchArea.ftiOffset = 0;
  // Points into gPacket itself, so it is set after the reset above, which would overwrite it.
  gPacket.currentArea = &gPacket.scratchArea;
  gReader = ReaderState{};
  return true;
}

bool ParseVisit(const std::string& name, Visit* out) {
  if (name == "file")
    *out = Visit::kFileOrder;
  else if (name == "sorted")
    *out = Visit::kSorted;
  else if (name == "unchanged")
    *out = Visit::kUnchanged;
  else
    return false;
  return true;
}

int RunVisit(const std::string& dir, Visit visit) {
  if (!UseBenchArea(dir)) return 1;
  HeadlessBackend backend;
  ui_init(&backend);
  // Set after UseBenchArea, which replaces the whole configuration.
  gConfig.cfg.savePointersMode = kAskAlways;
  bool ok = (visit == Visit::kSorted ? GatherSorted() : GatherMessages()) == 0 &&
            gReader.messages.size() == static_cast<size_t>(kBenchMessages);
  if (ok) {
    gReader.fti = std::fopen(FtiPath().c_str(), "r+b");
    gReader.dat = std::fopen(DatPath().c_str(), "rb");
    ok = gReader.fti && gReader.dat;
  }
  if (ok && visit != Visit::kUnchanged) ok = Browse(backend);
  // Needs the FTI handle still open; a visit with a failed step does not get here.
  if (ok) WriteBackPointers(gReader.fti);
  if (gReader.fti) std::fclose(gReader.fti);
  if (gReader.dat) std::fclose(gReader.dat);
  gReader = ReaderState{};
  ui_end();
  // VmHWM is a high-water mark, so freeing the reader state first does not lower the figure.
  std::printf("peak_rss_kib=%ld\n", PeakResidentKib());
  return ok ? 0 : 1;
}
