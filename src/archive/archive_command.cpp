/*
 * Runs the archive's search and packet commands from the command line and turns their outcome into
 * an exit code. Both look for the archive in the folder of the configuration file and open it
 * through one helper that reports failures. A search prints its hits in batches. Archiving first
 * loads the configuration record, because unpacking takes its command lines from gConfig, then
 * gives each packet a scratch directory that is removed before the result is reported. Results go
 * to standard output, problems and progress to standard error.
 */
#include "archive/archive_command.h"

#include <cstdio>

#include "archive/archive_packet.h"
#include "archive/archive_query.h"
#include "archive/archive_run.h"
#include "config/reader_config.h"
#include "packet/archives.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "platform/text.h"

const char* const kArchiveUsageText =
    "        kstrl [filename.cfg] --search QUERY      print the archive's hits of the query\n"
    "        kstrl [filename.cfg] --archive PACKET... put mail packets into the archive";

namespace {

// Bounds how many hits are held in memory, and is also the size a batch must reach for the search
// to go on.
constexpr int64_t kPrintedAtOnce = 1000;

void Complain(const std::string& text) {
  std::fprintf(stderr, "kstrl: %s\n", text.c_str());
}

// The configuration file the run would use, made absolute.
std::string ConfigurationFile(const std::string& configPath) {
  return platform::AbsolutePath(FindConfigurationFile(configPath));
}

// A name no archiver can take for an option, a wildcard or several words.
std::string PlainName(const std::string& name) {
  std::string plain;
  for (char c : name) {
    // Plain ASCII ranges, so the locale has no say; each other byte becomes one underscore. "-my
    // mail.qwk" turns into "_my_mail.qwk", which no longer starts like an option.
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '_';
    plain += ok ? c : '_';
  }
  // An empty name or one with a leading dot gets a prefix: ".qwk" becomes "packet.qwk". This also
  // rules out "." and "..".
  return plain.empty() || plain[0] == '.' ? "packet" + plain : plain;
}

// Opens the archive, saying on the error output what went wrong and where
// a damaged one was moved; false when it is not open.
bool OpenArchiveTelling(const std::string& path, ArchiveDb* db) {
  ArchiveOpening opening = OpenArchive(path, db);
  // Said even when the opening succeeds, since a new archive may then have taken the damaged one's
  // place.
  if (!opening.movedAside.empty()) Complain("damaged archive moved to " + opening.movedAside);
  if (opening.status == DbStatus::kOk) return true;
  Complain(ArchiveFailureText(opening.status, opening.error));
  return false;
}

struct Unpacked {
  std::string directory;  // "" when the packet could not be unpacked
  std::string board;
  std::string problem;
};

// Each failure returns early with `problem` set and `directory` still empty, which is how the
// caller tells it from success. `packetPath` must be absolute, as a relative link target would be
// resolved from the scratch directory.
Unpacked UnpackInto(const std::string& packetPath, const std::string& scratch) {
  Unpacked u;
  std::string name = platform::FileNamePart(packetPath);
  int type = DetectArchiveType(name, platform::DirectoryPart(packetPath));
  if (type < 0) {
    u.problem = "cannot be read";
    return u;
  }
  // The type is an index here, so a negative one has to be turned away first.
  std::string command = gConfig.cfg.unpackCommand[type].str();
  if (!HasCommandLine(ArchiveDirection::kUnpack, type)) {
    u.problem = "no command line unpacks its archive type (Setup Parameters, Archivers)";
    return u;
  }
  std::string link = scratch + PlainName(name);
  std::string files = scratch + "files/";
  if (!platform::MakeSymbolicLink(packetPath, link) ||
      !platform::MakeDirectory(platform::WithoutTrailingSeparator(files))) {
    u.problem = "no room to unpack it";
    return u;
  }
  platform::RunOptions options;
  std::string output;
  options.onOutput = [&output](const char* bytes, size_t n) { output.append(bytes, n); };
  int error = 0;
  int code =
      platform::RunChild(ArchiverCommandLine(command, files, "", link).Words(), options, &error);
  if (code != 0) {
    u.problem = code < 0 ? "the archiver could not be started" : "the archiver failed";
    return u;
  }
  // Done before the packet's files are searched or archived, so nothing it removes is picked up by
  // them.
  platform::RemoveIrregularEntries(files);
  std::vector<platform::DirEntry> infs = platform::SearchDirectory(files + "*.INF");
  if (infs.size() != 1) {
    u.problem = "it holds no single .INF file";
    return u;
  }
  std::string inf = infs[0].name;
  // The board is the file's name without its four-character extension: "KESTREL.INF" gives
  // "KESTREL".
  u.board = inf.substr(0, inf.size() - 4);
  u.directory = files;
  return u;
}

}  // namespace

int RunArchiveSearch(const std::string& configPath, const std::string& text) {
  ArchiveQuery query = ParseArchiveQuery(text);
  if (!query.error.empty()) {
    Complain(query.error);
    return 2;
  }
  std::string path = platform::DirectoryPart(ConfigurationFile(configPath)) + kArchiveFileName;
  // Opening creates a missing database, so without this test a search would leave an empty archive
  // behind.
  if (!platform::IsRegularFile(path)) {
    Complain("nothing has been archived yet (" + path + ")");
    return 2;
  }
  ArchiveDb db;
  if (!OpenArchiveTelling(path, &db)) return 2;
  if (query.empty()) return 1;
  int64_t printed = 0;
  for (;;) {
    std::vector<ArchiveHit> hits;
    // The count printed so far is the offset of the next batch.
    DbStatus status = SearchArchive(db, query, printed, kPrintedAtOnce, &hits);
    if (status != DbStatus::kOk) {
      Complain(ArchiveFailureText(status, LastError(db)));
      return 2;
    }
    for (const ArchiveHit& h : hits) {
      std::printf("%s\t%s\t%s\t%lld\t%s\t%s\n", h.sortDate.substr(0, 16).c_str(), h.board.c_str(),
                  h.area.c_str(), static_cast<long long>(h.number), h.from.c_str(),
                  h.subject.c_str());
    }
    printed += static_cast<int64_t>(hits.size());
    // A short batch is the last: 2500 hits come as 1000, 1000 and 500. Exactly 2000 take a third,
    // empty batch to end the loop.
    if (static_cast<int64_t>(hits.size()) < kPrintedAtOnce) break;
  }
  std::fflush(stdout);
  return printed > 0 ? 0 : 1;
}

int RunArchivePackets(const std::string& configPath, const std::vector<std::string>& packets) {
  std::string config = ConfigurationFile(configPath);
  // The record alone, for the archivers' command lines.
  if (ReadConfigurationRecord(config) != ConfigLoad::kLoaded) {
    Complain("no configuration to read the archivers from: " + config);
    return 1;
  }
  ArchiveDb db;
  if (!OpenArchiveTelling(platform::DirectoryPart(config) + kArchiveFileName, &db)) return 1;
  bool showProgress = platform::StandardErrorIsTerminal();
  int failures = 0;
  for (const std::string& given : packets) {
    std::string packet = platform::AbsolutePath(given);
    std::string scratch = platform::MakeTempDirectory("kstrl-archive-");
    Unpacked u =
        scratch.empty() ? Unpacked{"", "", "no temporary directory"} : UnpackInto(packet, scratch);
    PacketArchiving done;
    if (!u.directory.empty()) {
      auto progress = [&](int64_t n, int64_t total) {
        if (showProgress) {
          std::fprintf(stderr, "\r%s: archiving %s of %s messages...", given.c_str(),
                       GroupedNumber(n).c_str(), GroupedNumber(total).c_str());
        }
      };
      done = ArchiveUnpackedPacket(db, u.directory, u.board, platform::FileNamePart(packet), packet,
                                   progress);
      if (showProgress) std::fprintf(stderr, "\n");
      // The error text is read before anything else uses the database, as it describes the latest
      // call.
      if (done.status != DbStatus::kOk) u.problem = ArchiveFailureText(done.status, LastError(db));
    }
    if (!scratch.empty()) platform::RemoveTree(scratch);
    if (!u.problem.empty()) {
      Complain(given + ": " + u.problem);
      // A failed packet is counted and the rest still run; one failure among three gives exit code
      // 1 with the other two archived.
      ++failures;
      continue;
    }
    std::printf("%s: %s messages archived, %s already there\n", given.c_str(),
                GroupedNumber(done.added).c_str(), GroupedNumber(done.updated).c_str());
  }
  std::fflush(stdout);
  return failures == 0 ? 0 : 1;
}
