// Finding a text that no message holds in every area of a packet, beside
// grep over the same texts and beside reading the DAT bytes, in one run:
// a packet of 65,535 messages (one area) and one of 1,000,000 (16 areas).
// The texts are made like a board's: kludge lines, a greeting, quotes,
// paragraphs, a signature, the tear and origin lines, at times SEEN-BY.
// The packets are written once into $KESTREL_BENCH_DATA (else a directory
// under TMPDIR), kept for later runs, with each DAT's copy with LF line ends
// for grep, which reads a CR-only file as one line.
#include "find_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_area.h"
#include "packet/fti_format.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text_match.h"
#include "reader/packet_scan.h"

namespace {

// No text the generator writes holds it.
constexpr const char* kAbsent = "xylophone";

// Picked evenly, so common and rare words come equally often. A word that contains kAbsent, here
// or in the names, would give grep and the scan something to find and fail the benchmark.
constexpr const char* kWords[] = {
    "the",     "a",        "and",       "to",       "of",      "in",       "is",      "it",
    "that",    "for",      "you",       "was",      "with",    "on",       "as",      "have",
    "but",     "be",       "they",      "at",       "this",    "from",     "or",      "had",
    "by",      "not",      "what",      "all",      "were",    "when",     "we",      "there",
    "can",     "an",       "your",      "which",    "their",   "said",     "if",      "do",
    "will",    "each",     "about",     "how",      "up",      "out",      "them",    "then",
    "she",     "many",     "some",      "so",       "these",   "would",    "other",   "into",
    "has",     "more",     "her",       "two",      "like",    "him",      "see",     "time",
    "could",   "no",       "make",      "than",     "first",   "been",     "its",     "who",
    "now",     "people",   "my",        "made",     "over",    "did",      "down",    "only",
    "way",     "find",     "use",       "may",      "water",   "long",     "little",  "very",
    "after",   "words",    "called",    "just",     "where",   "most",     "know",    "get",
    "through", "back",     "much",      "before",   "go",      "good",     "new",     "write",
    "our",     "used",     "me",        "man",      "too",     "any",      "day",     "same",
    "right",   "look",     "think",     "also",     "around",  "another",  "came",    "come",
    "work",    "three",    "word",      "must",     "because", "does",     "part",    "even",
    "place",   "well",     "such",      "here",     "take",    "why",      "things",  "help",
    "put",     "years",    "different", "away",     "again",   "off",      "went",    "old",
    "number",  "modem",    "board",     "sysop",    "packet",  "reader",   "message", "echo",
    "door",    "download", "upload",    "file",     "files",   "archive",  "zip",     "baud",
    "line",    "lines",    "node",      "network",  "mail",    "netmail",  "reply",   "quote",
    "program", "version",  "update",    "disk",     "drive",   "memory",   "screen",  "colour",
    "setup",   "config",   "problem",   "question", "answer",  "thanks",   "regards", "system",
    "call",    "calls",    "phone",     "night",    "weekend", "tomorrow", "today",   "week",
    "I",       "I'm",      "don't",     "can't",    "it's",    "that's",   "OK",      "BBS",
    "DOS",     "OS/2",     "Linux",     "486",      "14.4k",   "28.8k",    "V.34",    "FidoNet",
};
constexpr const char* kNames[] = {
    "Alice Able", "Bob Baker", "Carol Cook", "Dave Dunn",  "Erin Ernst",  "Frank Ford",
    "Gail Grant", "Hank Hill", "Ivy Irwin",  "Jack Jones", "Kate Kline",  "Liam Lowe",
    "Mona Marsh", "Ned Nolan", "Olga Owens", "Pete Price", "Quinn Quade", "Rosa Reyes",
    "Sam Stone",  "Tina Tate", "Uma Upton",  "Vic Vance",  "Walt Wynn",   "Yara Young",
};
constexpr const char* kTopics[] = {
    "Help with modem settings",
    "The new door game",
    "V.34 modems",
    "Offline readers",
    "The nodelist",
    "Zmodem transfers",
    "Hard drives",
    "OS/2 Warp",
    "Memory managers",
    "The next meeting",
    "Pascal compilers",
    "QWK packets",
};

// A cheap generator, the same on every machine.
struct Rng {
  // Must not start at zero: shifts and exclusive-ors of zero stay zero, and every pick would then
  // be the first item.
  uint64_t state;
  uint32_t operator()() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Drops the 16 lowest bits and returns the 32 above them.
    return static_cast<uint32_t>(state >> 16);
  }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[(*this)() % N];
  }
};

// Words up to `width` columns a line, `prefix` before each line.
void AddWrapped(std::string& text, Rng& rng, size_t words, const std::string& prefix,
                size_t width) {
  // The check counts the word and a space before it, but not the comma or full stop that may
  // follow. The space is left out for a line's first word, and the last line is written after the
  // loop, so the text always ends in a CR.
  std::string line = prefix;
  for (size_t i = 0; i < words; ++i) {
    const std::string word = rng.Pick(kWords);
    if (line.size() + word.size() + 1 > width) {
      text += line;
      text += '\r';
      line = prefix;
    }
    if (line.size() > prefix.size()) line += ' ';
    line += word;
    // One word in eleven is followed by punctuation, two times in three a comma and otherwise a
    // full stop.
    if (rng() % 11 == 0) line += rng() % 3 ? "," : ".";
  }
  text += line;
  text += '\r';
}

// The target is where paragraphs stop being added, not the final size: the last one, of 12 to 61
// words, may run past it, and the signature and origin lines come on top. The serial makes each
// MSGID different.
std::string MakeText(Rng& rng, size_t target, uint32_t serial) {
  std::string text;
  char kludge[64];
  std::snprintf(kludge, sizeof kludge, "\x01MSGID: 1:234/5 %08x\r", serial);
  text += kludge;
  // A hex escape takes in every hex digit that follows it, so a kludge name starting with A to F
  // could not be written straight after \x01 like this one.
  if (rng() % 3 == 0) text += "\x01REPLY: 1:234/6 0badf00d\r";
  if (rng() % 4 == 0) text += "\x01PID: Kestrel 2.00\r";
  text += std::string("Hi ") + rng.Pick(kNames) + ",\r\r";
  if (rng() % 2) {
    AddWrapped(text, rng, 10 + rng() % 30, " AB> ", 76);
    text += '\r';
  }
  while (text.size() < target) {
    AddWrapped(text, rng, 12 + rng() % 50, "", 76);
    text += '\r';
  }
  text += std::string(rng.Pick(kNames)) + "\r\r--- Kestrel 2.00\r * Origin: The Board (1:234/5)\r";
  if (rng() % 5 == 0) text += "SEEN-BY: 234/5 6 7 8 100 101\r";
  return text;
}

struct FindPacket {
  std::string dir;  // ending in '/'
  std::vector<AreaNode> areas;
  int64_t datBytes = 0;
};

std::string DataDir() {
  const char* own = std::getenv("KESTREL_BENCH_DATA");
  // An empty variable counts as unset. Each packet gets a subdirectory of its own below this one,
  // named after its message count.
  std::filesystem::path dir = own && *own
                                  ? std::filesystem::path(own)
                                  : std::filesystem::temp_directory_path() / "kestrel_find_bench";
  return dir.string() + "/";
}

// The areas of a packet of `messages` over `areaCount` areas, as the MIX
// would give them.
std::vector<AreaNode> AreasOf(int messages, int areaCount) {
  std::vector<AreaNode> areas;
  int64_t offset = 0;
  for (int a = 0; a < areaCount; ++a) {
    AreaNode area;
    area.areaNumber = std::to_string(a + 1);
    area.title = "Area " + area.areaNumber;
    // 1,000,000 over 16 areas is 62,500 each with nothing left over, and 65,535 in one area just
    // fits the 16-bit total.
    const int count = messages / areaCount + (a < messages % areaCount ? 1 : 0);
    area.totalMessages = static_cast<uint16_t>(count);
    // Records lie in the FTI without gaps, in area order, so an area starts where the counts
    // before it end: the second of 16 at 62,500 * kFtiRecordSize. WriteFindPacket knows nothing of
    // areas, so this arithmetic alone divides its records.
    area.ftiOffset = static_cast<uint32_t>(offset);
    offset += static_cast<int64_t>(count) * static_cast<int64_t>(kFtiRecordSize);
    areas.push_back(area);
  }
  return areas;
}

bool WriteFindPacket(const std::string& dir, const std::string& board, int messages,
                     size_t meanTarget) {
  std::filesystem::create_directories(dir);
  std::ofstream fti(dir + board + ".FTI", std::ios::binary);
  std::ofstream dat(dir + board + ".DAT", std::ios::binary);
  std::ofstream lf(dir + board + ".LF", std::ios::binary);
  // The upper bits of the constant survive the exclusive-or with a message count, so the state is
  // never zero, and each packet size gets its own sequence.
  Rng rng{0x9E3779B97F4A7C15u ^ static_cast<uint64_t>(messages)};
  int64_t offset = 0;
  uint8_t record[kFtiRecordSize];
  for (int i = 0; i < messages; ++i) {
    // Spreads the targets evenly around the mean: 490 gives 122 + (0 to 734), so 122 to 856 with
    // an average of 489, and 554 gives 138 to 968.
    const size_t target = meanTarget / 4 + rng() % (meanTarget * 3 / 2);
    std::string text = MakeText(rng, target, static_cast<uint32_t>(i));
    FtiRecord h;
    h.from.set(rng.Pick(kNames));
    h.to.set(rng() % 2 ? "All" : rng.Pick(kNames));
    h.subject.set(std::string(rng() % 3 ? "Re: " : "") + rng.Pick(kTopics));
    h.date.set("01-02-95 10:20");
    // Numbers run from 1 to 65,535 and then start at 1 again, so 0 is never used. They do not
    // restart with an area: the second of 16 begins at 62,501.
    h.msgNum = static_cast<uint16_t>(i % 65535 + 1);
    // Taken before the text's size is added below, so it points at the text's first byte in the
    // DAT.
    h.textOffset = static_cast<int32_t>(offset);
    h.textLength = static_cast<int32_t>(text.size());
    EncodeFtiRecord(h, record);
    fti.write(reinterpret_cast<const char*>(record), sizeof record);
    dat.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Done in place after the DAT has its copy. One byte replaces another, so the LF file is
    // exactly as long as the DAT and grep reads the same amount.
    std::replace(text.begin(), text.end(), '\r', '\n');
    lf.write(text.data(), static_cast<std::streamsize>(text.size()));
    offset += static_cast<int64_t>(text.size());
  }
  return fti.good() && dat.good() && lf.good();
}

// The packet, written when the data directory does not hold it yet.
const FindPacket* PacketOf(int messages) {
  static std::vector<std::pair<int, FindPacket>> made;
  // Later calls for the same size skip the disk. A failed write is not remembered, so the next
  // call tries again.
  for (const auto& [count, packet] : made)
    if (count == messages) return &packet;
  // More than 65,535 messages cannot be counted in one area's 16-bit total, so the larger packet
  // is split.
  const int areaCount = messages > 65535 ? 16 : 1;
  // Texts of about 680 bytes on average for the area of 65,535 (over
  // 40 MB), 730 for the packet of 1,000,000.
  const size_t meanTarget = messages > 65535 ? 554 : 490;
  FindPacket packet;
  packet.dir = DataDir() + "find" + std::to_string(messages) + "/";
  const std::string board = "FIND";
  // Written only once the three files are, so an interrupted run starts over. A change to the word
  // lists, MakeText or the seed does not reach a packet already on disk unless this name changes
  // too.
  const std::string stamp = packet.dir + "WRITTEN.3";
  if (!platform::FileExists(stamp)) {
    std::fprintf(stderr, "writing the packet of %d messages into %s\n", messages,
                 packet.dir.c_str());
    if (!WriteFindPacket(packet.dir, board, messages, meanTarget)) return nullptr;
    std::ofstream(stamp) << messages << "\n";
  }
  packet.areas = AreasOf(messages, areaCount);
  packet.datBytes = platform::FileSizeOf(packet.dir + board + ".DAT");
  made.emplace_back(messages, std::move(packet));
  return &made.back().second;
}

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Sorts the times and takes the middle one, the third of five, so one slow run does not move the
// result. With an even count it is the upper of the two middle ones; runs must be at least 1.
template <typename F>
double MedianSeconds(int runs, F run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(Seconds(start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The DAT's bytes read as the scan reads them, a block at a time.
void ReadDat(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  std::vector<char> block(DatBlocks::kBlockSize);
  int64_t at = 0;
  // Stops at the first read that returns nothing, so a short last block is still counted.
  for (size_t got; (got = platform::ReadAt(f, at, block.data(), block.size())) > 0;)
    at += static_cast<int64_t>(got);
  std::fclose(f);
  // Uses the total, so that the compiler cannot treat the reading as having no result.
  benchmark::DoNotOptimize(at);
}

std::string Grep(const std::string& path) {
  std::string output;
  platform::RunOptions options;
  options.onOutput = [&output](const char* bytes, size_t n) { output.append(bytes, n); };
  // LC_ALL=C makes grep compare bytes instead of decoding characters, -F takes the word literally,
  // and -i ignores case. With -c it prints just the number of matching lines. The exit code is not
  // looked at because grep returns 1 when nothing matches, which is the expected outcome here.
  platform::RunChild({"/usr/bin/env", "LC_ALL=C", "grep", "-c", "-i", "-F", kAbsent, path}, options,
                     nullptr);
  return output;
}

// The request borrows the files and the area list, so the caller keeps both alive during the scan
// and closes the files itself.
PacketScan Scan(const FindPacket& packet, std::FILE* fti, std::FILE* dat) {
  ScanRequest request;
  request.fti = fti;
  request.dat = dat;
  request.areas = &packet.areas;
  request.needle = platform::MakeTextNeedle(kAbsent);
  return ScanPacket(request);
}

// The peak memory of a scan in a process of its own, above that of the
// open packet.
double ScanPeakAboveOpenMib(int messages) {
  // The child finds the packet already on disk, because the benchmark calls PacketOf first. If the
  // child had to write it, that memory would be part of the open figure and hide some of the
  // scan's.
  std::string output;
  platform::RunOptions options;
  options.onOutput = [&output](const char* bytes, size_t n) { output.append(bytes, n); };
  if (platform::RunChild({gBenchProgram, "--find-packet", std::to_string(messages)}, options,
                         nullptr) != 0)
    return -1;
  const size_t open = output.find("open_kib="), peak = output.find("peak_rss_kib=");
  if (open == std::string::npos || peak == std::string::npos) return -1;
  // Skips the 13 and 9 characters of the two markers. An open figure of 4096 and a peak of 6144
  // give 2.0; the peak cannot be the smaller, as both are high-water marks of one process.
  return (std::stod(output.substr(peak + 13)) - std::stod(output.substr(open + 9))) / 1024.0;
}

void BM_FindAbsentText(benchmark::State& state) {
  const int messages = static_cast<int>(state.range(0));
  const FindPacket* packet = PacketOf(messages);
  if (!packet) {
    state.SkipWithError("the packet cannot be written");
    return;
  }
  const std::string dat = packet->dir + "FIND.DAT", lf = packet->dir + "FIND.LF";
  ReadDat(dat);  // into the page cache
  ReadDat(lf);
  // Checked before anything is timed. Only an exact zero count passes, so a missing grep, which
  // leaves other output or none, stops the benchmark as well.
  if (Grep(lf) != "0\n") {
    state.SkipWithError("grep found the text, or did not run");
    return;
  }
  const double readSeconds = MedianSeconds(5, [&] { ReadDat(dat); });
  const double grepSeconds = MedianSeconds(5, [&] { Grep(lf); });
  std::FILE* ftiFile = std::fopen((packet->dir + "FIND.FTI").c_str(), "rb");
  std::FILE* datFile = std::fopen(dat.c_str(), "rb");
  // The scans are timed by hand too, so that their median can be set against the medians of grep
  // and the plain read.
  std::vector<double> scans;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const PacketScan scan = Scan(*packet, ftiFile, datFile);
    scans.push_back(Seconds(start));
    // Stopping early counts as a failure as much as a hit does, since a scan that skipped part of
    // the packet would look too fast.
    if (!scan.hits.empty() || scan.end != ScanEnd::kDone) state.SkipWithError("the scan found it");
  }
  std::fclose(ftiFile);
  std::fclose(datFile);
  std::sort(scans.begin(), scans.end());
  const double scanSeconds = scans[scans.size() / 2];
  state.counters["dat_mb"] = static_cast<double>(packet->datBytes) / 1e6;
  // Below 1 the scan was faster than grep: 0.2 s against 0.5 s gives 0.4. The read ratio shows
  // what matching costs on top of fetching the bytes.
  state.counters["vs_grep"] = scanSeconds / grepSeconds;
  state.counters["vs_read_dat"] = scanSeconds / readSeconds;
  state.counters["peak_mib_above_open"] = ScanPeakAboveOpenMib(messages);
}
// Five fixed iterations match the five runs of grep and of the plain read, and ensure that there
// is a middle scan time to take.
BENCHMARK(BM_FindAbsentText)
    ->Arg(65535)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

// The child's side of ScanPeakAboveOpenMib. The first figure is printed once the area list is made
// and both files are open, so what the second adds comes from the scan. The exit code is 0 only
// for a complete scan without hits, and the parent discards the figures otherwise.
int RunFindPacket(int messages) {
  const FindPacket* packet = PacketOf(messages);
  if (!packet) return 1;
  std::FILE* fti = std::fopen((packet->dir + "FIND.FTI").c_str(), "rb");
  std::FILE* dat = std::fopen((packet->dir + "FIND.DAT").c_str(), "rb");
  if (!fti || !dat) return 1;
  std::printf("open_kib=%ld\n", PeakResidentKib());
  const PacketScan scan = Scan(*packet, fti, dat);
  std::printf("peak_rss_kib=%ld\n", PeakResidentKib());
  std::fclose(fti);
  std::fclose(dat);
  return scan.hits.empty() && scan.end == ScanEnd::kDone ? 0 : 1;
}
