// The message archive: archiving a packet of 1,000,000 messages with texts
// of about a kilobyte over 16 areas (KESTREL_BENCH_ARCHIVE_MESSAGES sets
// another count, up to 16 x 65,535), beside inserting the same rows into a
// bare FTS5 table in one transaction through the SQLite API; a two-word
// query's first page beside the bare FTS5 query; the database's size beside
// the text it holds; and the peak memory of archiving, in a process of its
// own ("kestrel_bench --archive-packet DIR"). The packet, the two databases
// and the rows (about 6 GB on disk, 2.5 GB in memory) live in the benchmarks'
// scratch directory (TMPDIR) for the run.
#include "archive_bench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_db.h"
#include "archive/archive_packet.h"
#include "archive/archive_query.h"
#include "archive/archive_text.h"
#include "bench_area.h"
#include "kit/packet_builder.h"
#include "platform/files.h"
#include "platform/process.h"

namespace {

constexpr int kAreas = 16;
constexpr const char* kBoard = "ARCH";
constexpr const char* kQuery = "lunch meeting";
constexpr int kFirstPage = 11;  // hits on a page of the 25-row screen

struct Row {
  std::string from, to, subject, body;
};

struct Fixture {
  std::string dir;  // the packet's files
  int64_t messages = 0;
  int64_t textBytes = 0;  // of the decoded texts the archive holds
  std::vector<Row> rows;  // the same, for the bare table
  bool ready = false;
};

int64_t MessageCount() {
  const char* set = std::getenv("KESTREL_BENCH_ARCHIVE_MESSAGES");
  long long n = set ? std::atoll(set) : 1000000;
  return std::max<long long>(1, std::min<long long>(n, 65535LL * kAreas));
}

// Words of a busy echo: a few common ones, many rare ones.
std::vector<std::string> Vocabulary() {
  std::vector<std::string> words = {"the",   "and",   "lunch", "meeting", "board",  "file",
                                    "reply", "modem", "door",  "packet",  "friday", "sysop"};
  std::mt19937 gen(7);
  const char* letters = "abcdefghijklmnopqrstuvwxyz";
  while (words.size() < 20000) {
    std::string w;
    int len = 3 + static_cast<int>(gen() % 8);
    for (int i = 0; i < len; ++i) w += letters[gen() % 26];
    words.push_back(w);
  }
  return words;
}

const Fixture& TheFixture() {
  static const Fixture fixture = [] {
    Fixture f;
    f.dir = BenchAreaDir() + "archive/";
    platform::MakeDirectory(platform::WithoutTrailingSeparator(f.dir));
    f.messages = MessageCount();
    std::vector<std::string> words = Vocabulary();
    std::mt19937 gen(11);
    // A Zipf-like pick: small indexes often, large ones seldom.
    auto word = [&]() -> const std::string& {
      double u = std::generate_canonical<double, 32>(gen);
      size_t i = static_cast<size_t>(std::pow(static_cast<double>(words.size()), u)) - 1;
      return words[std::min(i, words.size() - 1)];
    };
    PacketDescription d;
    d.board = kBoard;
    d.areas.resize(kAreas);
    for (int a = 0; a < kAreas; ++a) {
      d.areas[a].inf.areaNumber.set(std::to_string(a + 1));
      d.areas[a].inf.echoTag.set("ECHO" + std::to_string(a + 1));
      d.areas[a].inf.title.set("Echo number " + std::to_string(a + 1));
    }
    for (int64_t i = 0; i < f.messages; ++i) {
      BuiltMessage m;
      m.header.from.set("Writer " + std::to_string(i % 997));
      m.header.to.set(i % 5 ? "All" : "Writer " + std::to_string(i % 991));
      m.header.subject.set("About " + word() + " and " + word());
      char date[32];
      std::snprintf(date, sizeof date, "%02d %s %02d  %02d:%02d:00", static_cast<int>(1 + i % 28),
                    "Mar", static_cast<int>(i / 40000 % 30), static_cast<int>(i % 24),
                    static_cast<int>(i % 60));
      m.header.date.set(date);
      m.header.msgNum = static_cast<uint16_t>(1 + i / kAreas);
      std::string text;
      while (text.size() < 1000) {
        std::string line;
        while (line.size() < 70) line += word() + " ";
        text += line + "\r";
      }
      m.text = text;
      d.areas[static_cast<size_t>(i % kAreas)].messages.push_back(m);
    }
    for (const BuiltArea& area : d.areas) {
      for (const BuiltMessage& m : area.messages) {
        ArchiveText t = DecodeArchiveText(m.text);
        f.textBytes += static_cast<int64_t>(t.body.size());
        f.rows.push_back({m.header.from.str(), m.header.to.str(), m.header.subject.str(), t.body});
      }
    }
    std::vector<std::string> files;
    std::string error;
    f.ready = WritePacketFiles(d, f.dir, &files, &error);
    if (!f.ready) std::fprintf(stderr, "%s\n", error.c_str());
    return f;
  }();
  return fixture;
}

void RemoveDatabase(const std::string& path) {
  for (const char* end : {"", "-wal", "-shm"}) platform::DeleteFile(path + end);
}

int64_t DatabaseBytes(const ArchiveDb& db, const std::string& path) {
  Execute(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  return platform::FileSizeOf(path) + std::max<int64_t>(0, platform::FileSizeOf(path + "-wal"));
}

double gBareInsertSeconds = 0;

// The baseline: the rows straight into an FTS5 table of their own.
void BM_BareFts5Insert(benchmark::State& state) {
  const Fixture& f = TheFixture();
  if (!f.ready) return state.SkipWithError("no packet");
  std::string path = f.dir + "BARE.DB";
  for (auto _ : state) {
    state.PauseTiming();
    RemoveDatabase(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE VIRTUAL TABLE t USING fts5(sender, recipient, subject, body,"
                 " tokenize = 'unicode61 remove_diacritics 2')",
                 nullptr, nullptr, nullptr);
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?1, ?2, ?3, ?4)", -1, &s, nullptr);
    for (const Row& r : f.rows) {
      sqlite3_bind_text(s, 1, r.from.data(), static_cast<int>(r.from.size()), SQLITE_STATIC);
      sqlite3_bind_text(s, 2, r.to.data(), static_cast<int>(r.to.size()), SQLITE_STATIC);
      sqlite3_bind_text(s, 3, r.subject.data(), static_cast<int>(r.subject.size()), SQLITE_STATIC);
      sqlite3_bind_text(s, 4, r.body.data(), static_cast<int>(r.body.size()), SQLITE_STATIC);
      sqlite3_step(s);
      sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    gBareInsertSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.counters["messages"] = static_cast<double>(f.messages);
  state.counters["text_MiB"] = static_cast<double>(f.textBytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BareFts5Insert)->Unit(benchmark::kMillisecond)->Iterations(1);

// The packet's files into a new archive, as leaving the packet does it.
void BM_ArchivePacket(benchmark::State& state) {
  const Fixture& f = TheFixture();
  if (!f.ready) return state.SkipWithError("no packet");
  std::string path = f.dir + kArchiveFileName;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    RemoveDatabase(path);
    ArchiveDb db;
    if (OpenArchive(path, &db).status != DbStatus::kOk) return state.SkipWithError("no archive");
    state.ResumeTiming();
    auto start = std::chrono::steady_clock::now();
    PacketArchiving done = ArchiveUnpackedPacket(db, f.dir, kBoard, "ARCH.MO1", "", nullptr);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (done.status != DbStatus::kOk || done.added != f.messages)
      return state.SkipWithError("archiving failed");
    state.PauseTiming();
    state.counters["db_per_text"] =
        static_cast<double>(DatabaseBytes(db, path)) / static_cast<double>(f.textBytes);
    state.ResumeTiming();
  }
  if (gBareInsertSeconds > 0) state.counters["x_bare_fts5"] = seconds / gBareInsertSeconds;
}
BENCHMARK(BM_ArchivePacket)->Unit(benchmark::kMillisecond)->Iterations(1);

// The first page of a two-word query over the archive just made.
void BM_SearchFirstPage(benchmark::State& state) {
  const Fixture& f = TheFixture();
  ArchiveDb db;
  if (OpenArchive(f.dir + kArchiveFileName, &db).status != DbStatus::kOk)
    return state.SkipWithError("no archive");
  // The bare FTS5 query of the same words, newest row first, on the table
  // of the insert benchmark.
  constexpr int kBareRuns = 20;
  double bare = 0;
  sqlite3* raw = nullptr;
  if (sqlite3_open((f.dir + "BARE.DB").c_str(), &raw) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT rowid, snippet(t, 3, char(2), char(3), '...', 12) FROM t"
                       " WHERE t MATCH ?1 ORDER BY rowid DESC LIMIT 11",
                       -1, &s, nullptr);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBareRuns; ++i) {
      sqlite3_bind_text(s, 1, kQuery, -1, SQLITE_STATIC);
      while (sqlite3_step(s) == SQLITE_ROW) {
      }
      sqlite3_reset(s);
    }
    bare =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kBareRuns;
    sqlite3_finalize(s);
  }
  sqlite3_close(raw);
  ArchiveQuery q = ParseArchiveQuery(kQuery);
  std::vector<ArchiveHit> hits;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (SearchArchive(db, q, 0, kFirstPage, &hits) != DbStatus::kOk || hits.empty())
      return state.SkipWithError("no hits");
  }
  double mine = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                static_cast<double>(state.iterations());
  state.counters["hits"] = static_cast<double>(hits.size());
  if (bare > 0) state.counters["x_bare_query"] = mine / bare;
}
BENCHMARK(BM_SearchFirstPage)->Unit(benchmark::kMillisecond);

// Archiving in a process of its own: its peak resident memory is peak_MiB.
void BM_ArchiveMemory(benchmark::State& state) {
  const Fixture& f = TheFixture();
  if (!f.ready) return state.SkipWithError("no packet");
  std::string output;
  double peak = -1;
  for (auto _ : state) peak = ChildPeakMib({gBenchProgram, "--archive-packet", f.dir}, &output);
  if (peak < 0) return state.SkipWithError(("archiving failed: " + output).c_str());
  state.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_ArchiveMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int ArchiveBenchPacket(const std::string& dir) {
  std::string path = dir + "MEMORY.DB";
  RemoveDatabase(path);
  ArchiveDb db;
  if (OpenArchive(path, &db).status != DbStatus::kOk) return 1;
  PacketArchiving done = ArchiveUnpackedPacket(db, dir, kBoard, "ARCH.MO1", "", nullptr);
  db.Close();
  RemoveDatabase(path);
  std::printf("peak_rss_kib=%ld\n", PeakResidentKib());
  return done.status == DbStatus::kOk ? 0 : 1;
}
