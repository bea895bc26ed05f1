// The largest area a packet can hold (65,535 headers), written once for the
// benchmarks, and the whole visit of that area run in a process of its own
// so that its peak memory is the reader's and nothing else's. The area comes
// twice, as two boards' packets in one directory: with subjects made up to
// spread over the keys, and with subjects as a board has them.
#pragma once

#include <string>
#include <vector>

constexpr int kBenchMessages = 65535;

enum class Subjects {
  kSynthetic,  // a few thousand numbered topics, a third of them bare
  kRealistic,  // a few hundred threads of worded subjects, "Re: " chains
  // The first area of a packet of 1,000,000 messages over 17 areas, every
  // one with the realistic subjects.
  kMillion,
};
constexpr int kMillionMessages = 1000000;
constexpr int kMillionAreas = 17;
// The messages of the million-message packet's area n (from 0).
int MillionAreaMessages(int n);
// The headers of the area the benchmarks take with those subjects.
int AreaMessages(Subjects subjects);
// The directory holding the million-message packet's files (MILLION.*, and
// the packet itself packed as MILLION.ZIP): $KESTREL_BENCH_DATA/million/,
// else one under TMPDIR, written on first use and kept for later runs;
// empty when it cannot be written.
const std::string& MillionDir();
// The directory of the area with those subjects.
const std::string& AreaDir(Subjects subjects);
struct MessageText;
// The message of those raw bytes as the reader opens it: decoded and broken
// into lines.
void OpenMessageText(MessageText& m, const std::string& raw);

// The board whose packet files hold the area with those subjects.
const char* BenchBoard(Subjects subjects);
// The process's peak resident memory (VmHWM), in KiB.
long PeakResidentKib();

// This program's absolute path, for running a visit in a process of its own.
extern std::string gBenchProgram;
// Runs this program with args in a process of its own and reads the
// "peak_rss_kib=N" it prints: the peak in MiB, or -1 when the run failed
// (what it printed is in *output either way).
double ChildPeakMib(const std::vector<std::string>& args, std::string* output);

// The directory holding the area's packet files: a new one under TMPDIR,
// removed when the benchmarks end. The work directory is given relative to
// it (the benchmarks run inside it), so no TMPDIR is too long for the
// configuration's work-directory field.
const std::string& BenchAreaDir();
// Writes both boards' packet files into dir (ending in '/').
bool WriteBenchArea(const std::string& dir);
// The packet session the benchmarks open or set up by hand.
struct PacketSession;
extern PacketSession benchPacket;
// And the area session they read.
struct AreaSession;
extern AreaSession benchArea;
// Makes dir the current directory and points the configuration, packet and
// reader state at the area with those subjects; false (with the reason on
// stderr) when it cannot.
bool UseBenchArea(const std::string& dir, Subjects subjects);

// What one visit does.
enum class Visit {
  kFileOrder,  // gather, title scan, read, mark everything, search, leave
  kSorted,     // the same, sorted by subject
  kUnchanged,  // gather and leave without changing anything
};
// "file", "sorted" or "unchanged", on the synthetic subjects, or with
// "realistic-" before it on the others.
bool ParseVisit(const std::string& name, Visit* visit, Subjects* subjects);
// Runs the visit on the area in dir and prints "peak_rss_kib=N" for the
// process; the exit code is 0 when every step worked.
int RunVisit(const std::string& dir, Visit visit, Subjects subjects);
