/*
 * Makes the message areas the benchmarks run on, points the reader's global state at one of them
 * and drives a scripted visit through it. Packets start as short text descriptions that
 * ParsePacketDescription turns into messages, whose subjects are then overwritten before
 * WritePacketFiles writes them out. UseBenchArea has to run before benchArea is read, since it
 * changes the current directory and resets gConfig, benchPacket and benchArea, the state the later
 * steps share. RunVisit gathers, browses, writes back and prints the process's peak memory, and
 * ChildPeakMib picks that figure out of a child's output.
 */
#include "bench_area.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/process.h"
#include "reader/gather.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "reader/search.h"
#include "ui/headless.h"

namespace {

// The work directory as the configuration holds it: the benchmarks run
// inside the area's directory.
constexpr const char* kWorkDir = "./";

}  // namespace

namespace {

// 7919 and 4099 share no factor, so the numbers run through all 4,099 topics before one repeats,
// and 65,535 messages give each topic 15 or 16 of them. Messages 0 to 3 become "Topic 0", "RE:
// Topic 3820", "RE: Topic 3541" and "Topic 3262".
void SetSyntheticSubjects(std::vector<BuiltMessage>& messages) {
  for (size_t i = 0; i < messages.size(); ++i) {
    unsigned topic = static_cast<unsigned>(i * 7919 % 4099);
    messages[i].header.subject.set((i % 3 ? "RE: " : "") + std::string("Topic ") +
                                   std::to_string(topic));
  }
}

// A board's traffic: 400 threads whose subjects often share their first
// words, a few of them busy and most quiet, every message after a thread's
// first a reply ("Re: ", at times "RE: " or "Re: Re: "), from and to a
// hundred-odd people.
void SetRealisticSubjects(std::vector<BuiltMessage>& messages) {
  static const char* const openings[] = {
      "Help with ",    "Question about ",
      "Problem with ", "Looking for ",
      "Anyone using ", "New version of ",
      "FS: ",          "WTB: ",
      "Best ",         "",
  };
  static const char* const topics[] = {
      "modem settings",
      "the new door game",
      "V.34 modems",
      "BBS software",
      "offline readers",
      "the nodelist",
      "zmodem transfers",
      "fax software",
      "a 486 board",
      "hard drives",
      "SCSI controllers",
      "sound cards",
      "the echo rules",
      "OS/2 Warp",
      "Linux",
      "DOS 6.22",
      "memory managers",
      "Windows 95",
      "a laser printer",
      "long distance rates",
      "ham radio",
      "the next meeting",
      "pascal compilers",
      "C compilers",
      "virus scanners",
      "tape backups",
      "ANSI art",
      "the sysop",
      "QWK packets",
      "file requests",
      "crosspoint",
      "netmail routing",
      "the weather",
      "old computers",
      "chess",
      "music",
      "the local paper",
      "moderators",
      "CD-ROM drives",
      "graphics cards",
  };
  static const char* const first[] = {"John", "Mary", "Bob",  "Sue",  "Tom",  "Ann",
                                      "Jim",  "Kate", "Bill", "Lisa", "Mike", "Joan"};
  static const char* const last[] = {"Smith",  "Jones", "Brown", "Miller", "Davis",
                                     "Wilson", "Moore", "Clark", "Lewis",  "Walker"};
  // Ten openings by forty topics make 400 threads. A new entry in either table changes this count,
  // and with it the thread each random number leads to.
  constexpr unsigned kThreads = std::size(openings) * std::size(topics);
  std::mt19937 random(26);  // the raw numbers are the same on every library
  std::vector<bool> started(kThreads, false);
  auto name = [&] {
    return std::string(first[random() % std::size(first)]) + " " + last[random() % std::size(last)];
  };
  for (BuiltMessage& message : messages) {
    // The product of two picks makes low threads busy and high ones rare.
    const unsigned thread = (random() % kThreads) * (random() % kThreads) / kThreads;
    // Picks of 100 and 200 give thread 100 * 200 / 400 = 50, with opening 50 % 10 = 0 and topic 50
    // / 10 = 5: "Help with the nodelist". Threads 50 to 59 share that topic under different
    // openings. The largest thread is 399 * 399 / 400 = 398, so both indexes stay inside their
    // tables.
    std::string subject =
        std::string(openings[thread % std::size(openings)]) + topics[thread / std::size(openings)];
    if (started[thread]) {
      // Of the 20 values, 16 give "Re: ", two "RE: ", one "Re: Re: " and the last no prefix at
      // all, so a later message can look like its thread's first.
      const unsigned kind = random() % 20;
      subject = (kind < 16 ? "Re: " : kind < 18 ? "RE: " : kind < 19 ? "Re: Re: " : "") + subject;
    }
    started[thread] = true;
    message.header.subject.set(subject);
    message.header.from.set(name());
    message.header.to.set(random() % 5 < 3 ? std::string("All") : name());
  }
}

}  // namespace

// The buffer gets a closing zero that neither length counts. The lengths are set before decoding,
// and the line table comes last because it has to describe the decoded text.
void OpenMessageText(MessageText& m, const std::string& raw) {
  m.text.assign(raw.begin(), raw.end());
  m.text.push_back(0);
  m.textLength = static_cast<int32_t>(raw.size());
  m.header.textLength = m.textLength;
  DecodeMessageText(m, false);
  BuildLineTable(m);
}

const char* BenchBoard(Subjects subjects) {
  switch (subjects) {
    case Subjects::kRealistic:
      return "REAL";
    case Subjects::kMillion:
      return "MILLION";
    default:
      return "BENCH";
  }
}

// 1,000,000 / 17 is 58,823 with 9 left over, so areas 0 to 8 hold 58,824 messages and areas 9 to
// 16 hold 58,823. Both counts fit the 16-bit total of an AreaNode.
int MillionAreaMessages(int n) {
  return kMillionMessages / kMillionAreas + (n < kMillionMessages % kMillionAreas ? 1 : 0);
}

int AreaMessages(Subjects subjects) {
  return subjects == Subjects::kMillion ? MillionAreaMessages(0) : kBenchMessages;
}

namespace {

// The million-message packet's files, written area by area into one
// description (about 250 MB while they are written), and packed.
bool WriteMillionPacket(const std::string& dir) {
  // Each area adds two lines to the description, for the first one: area 1 AREA1 "Area 1", then
  // bulk count=58824.
  std::string text = "board MILLION\n";
  for (int a = 0; a < kMillionAreas; ++a)
    text += "area " + std::to_string(a + 1) + " AREA" + std::to_string(a + 1) + " \"Area " +
            std::to_string(a + 1) + "\"\nbulk count=" + std::to_string(MillionAreaMessages(a)) +
            "\n";
  PacketDescription d;
  std::string error;
  if (!ParsePacketDescription(text, &d, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  // Each call seeds its generator afresh and forgets which threads have started, so every area
  // gets the same run of subjects and names, and its threads open again without a prefix.
  for (BuiltArea& area : d.areas) SetRealisticSubjects(area.messages);
  std::vector<std::string> files;
  // Packing needs the list that WritePacketFiles fills, and is not tried when writing failed;
  // error then holds the reason of whichever step stopped.
  if (!WritePacketFiles(d, dir, &files, &error) ||
      !PackPacketFiles("zip", files, dir + "MILLION.ZIP", &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

const std::string& MillionDir() {
  // Worked out once per process, so a failure's empty path is also what later calls get, without
  // another attempt.
  static const std::string dir = [] {
    const char* data = std::getenv("KESTREL_BENCH_DATA");
    const std::filesystem::path root =
        data && *data ? std::filesystem::path(data) : std::filesystem::temp_directory_path();
    const std::string path = (root / "million").string() + "/";
    // The stamp is written after everything else, so its presence means a complete packet. When it
    // is absent the whole directory is deleted and written again, which keeps a half-written
    // packet from being reused. Changing the stamp's name forces old data to be rewritten.
    const std::string stamp = path + "WRITTEN.1";
    if (platform::FileExists(stamp)) return path;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    std::filesystem::create_directories(path, ignored);
    std::fprintf(stderr, "writing the packet of %d messages into %s\n", kMillionMessages,
                 path.c_str());
    if (!WriteMillionPacket(path)) return std::string();
    std::ofstream(stamp) << kMillionMessages << "\n";
    return path;
  }();
  return dir;
}

const std::string& AreaDir(Subjects subjects) {
  return subjects == Subjects::kMillion ? MillionDir() : BenchAreaDir();
}

bool WriteBenchArea(const std::string& dir) {
  // The two packets share dir, and only their board names, BENCH and REAL, tell them apart.
  for (Subjects subjects : {Subjects::kSynthetic, Subjects::kRealistic}) {
    PacketDescription d;
    std::string error;
    if (!ParsePacketDescription(
            std::string("board ") + BenchBoard(subjects) +
                "\narea 1 BIG \"Big area\"\nbulk count=" + std::to_string(kBenchMessages) + "\n",
            &d, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
    if (subjects == Subjects::kRealistic)
      SetRealisticSubjects(d.areas[0].messages);
    else
      SetSyntheticSubjects(d.areas[0].messages);
    std::vector<std::string> files;
    if (!WritePacketFiles(d, dir, &files, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return false;
    }
  }
  return true;
}

namespace {

// Owns the directory for the life of the benchmark program.
struct OwnAreaDir {
  std::string path;
  OwnAreaDir() {
    // The random suffix gives each run its own directory, so runs at the same time do not remove
    // each other's files.
    auto dir = std::filesystem::temp_directory_path() /
               ("kestrel_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    path = dir.string() + "/";
    if (!WriteBenchArea(path)) std::abort();
  }
  ~OwnAreaDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

// The header is read first because the text is loaded into the message that carries it. The line
// table is built and freed at once: the visit needs the work done, not the result.
bool ReadAt(int index) {
  benchArea.currentMessage = index;
  if (!ReadHeader(benchArea.fti, benchArea.messages[index], &benchArea.message.header))
    return false;
  benchArea.current()->attributes |= msgRead;
  if (!LoadMessageText(benchArea.dat, benchArea.message)) return false;
  BuildLineTable(benchArea.message);
  FreeLineTable(benchArea.message);
  return true;
}

// Nobody types here, so keys are queued before the call that waits for them; without the final Esc
// the title scan would have nothing to end it. The caller has checked that the area holds its full
// number of messages, so the first and last indexes exist. Success means the search has ended by
// itself.
bool Browse(HeadlessBackend& backend) {
  // A few pages of the title scan, the last page, and out.
  if (!backend.PushKeys("PgDn PgDn Ctrl-End Esc")) return false;
  TitleScan(benchArea);
  int last = static_cast<int>(benchArea.messages.size()) - 1;
  if (!ReadAt(0) || !ReadAt(last)) return false;
  // Every mark changed, as when each message is shown for the first time.
  for (MessageNode& node : benchArea.messages) node.attributes ^= msgRead;
  // A search that matches nothing walks the whole area and comes back.
  std::snprintf(benchArea.criteria.subject, sizeof benchArea.criteria.subject, "%s",
                "no such text");
  benchArea.criteria.matchAll = 1;
  benchArea.hitShown = false;
  StartSearch(benchArea);
  ReadHeader(benchArea.fti, benchArea.messages[0], &benchArea.message.header);
  backend.PushKey(key::Esc);  // closes "No match found!"
  SearchStep(benchArea);
  return !benchArea.searching;
}

}  // namespace

double ChildPeakMib(const std::vector<std::string>& args, std::string* output) {
  output->clear();
  platform::RunOptions options;
  options.onOutput = [output](const char* bytes, size_t n) { output->append(bytes, n); };
  // The exit code counts as well as the figure, since RunVisit prints its peak even after a failed
  // step.
  int exitCode = platform::RunChild(args, options, nullptr);
  size_t at = output->find("peak_rss_kib=");
  if (exitCode != 0 || at == std::string::npos) return -1;
  // The marker is 13 characters long and stod stops at the line's end, so "peak_rss_kib=20480"
  // gives 20.0.
  return std::stod(output->substr(at + 13)) / 1024.0;
}

// Walks the words of the status file up to "VmHWM:" and takes the number after it; 0 means the
// file or the entry is not there. The figure is a high-water mark that covers the process from its
// start, so one step's memory cannot be told from an earlier, larger one's.
long PeakResidentKib() {
  std::ifstream status("/proc/self/status");
  std::string word;
  long kib = 0;
  while (status >> word) {
    if (word == "VmHWM:") {
      status >> kib;
      break;
    }
  }
  return kib;
}

const std::string& BenchAreaDir() {
  static const OwnAreaDir dir;
  return dir.path;
}

PacketSession benchPacket;
AreaSession benchArea;

namespace {

// The area the benchmarks read, all of the packet's headers.
AreaNode benchAreaNode;

}  // namespace

bool UseBenchArea(const std::string& dir, Subjects subjects) {
  if (!platform::ChangeDirectory(dir)) {
    std::fprintf(stderr, "cannot enter %s\n", dir.c_str());
    return false;
  }
  gConfig = ConfigState{};
  if (!gConfig.cfg.workDir.set(kWorkDir)) return false;
  benchPacket = PacketSession{};
  benchPacket.boardName = BenchBoard(subjects);
  // 65,535 is the largest value this field can hold, so kBenchMessages cannot grow without
  // changing the count here.
  benchAreaNode.totalMessages = static_cast<uint16_t>(AreaMessages(subjects));
  // Zero suits all three kinds of subjects, as each takes the first area of its packet.
  benchAreaNode.ftiOffset = 0;
  benchPacket.currentArea = &benchAreaNode;
  benchArea = AreaSession{};
  benchArea.packet = &benchPacket;
  benchArea.area = benchPacket.currentArea;
  return true;
}

bool ParseVisit(const std::string& text, Visit* out, Subjects* subjects) {
  const std::string realistic = "realistic-";
  // Looking only at position 0 makes this a prefix test: "realistic-sorted" gives kRealistic and
  // leaves "sorted" to be matched below. The subjects are set even when the name then turns out to
  // be unknown.
  const bool isRealistic = text.rfind(realistic, 0) == 0;
  *subjects = isRealistic ? Subjects::kRealistic : Subjects::kSynthetic;
  const std::string name = isRealistic ? text.substr(realistic.size()) : text;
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

int RunVisit(const std::string& dir, Visit visit, Subjects subjects) {
  if (!UseBenchArea(dir, subjects)) return 1;
  HeadlessBackend backend;
  ui_init(&backend);
  // Set after UseBenchArea, which would otherwise put the default back.
  gConfig.cfg.savePointersMode = kAskAlways;
  // A gather that succeeds with fewer messages than were written counts as a failure, so a peak
  // from a smaller area is not taken for the real one.
  bool ok = (visit == Visit::kSorted ? GatherSorted(benchArea) : GatherMessages(benchArea)) == 0 &&
            benchArea.messages.size() == static_cast<size_t>(AreaMessages(subjects));
  if (ok) {
    benchArea.fti = std::fopen(FtiPath(benchArea).c_str(), "r+b");
    benchArea.dat = std::fopen(DatPath(benchArea).c_str(), "rb");
    ok = benchArea.fti && benchArea.dat;
  }
  if (ok && visit != Visit::kUnchanged) ok = Browse(backend);
  if (ok) WriteBackPointers(benchArea);
  if (benchArea.fti) std::fclose(benchArea.fti);
  if (benchArea.dat) std::fclose(benchArea.dat);
  benchArea = AreaSession{};
  ui_end();
  std::printf("peak_rss_kib=%ld\n", PeakResidentKib());
  return ok ? 0 : 1;
}
