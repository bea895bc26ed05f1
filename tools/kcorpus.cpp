// Writes the seed corpus of every fuzz target into a directory:
//   kcorpus DIRECTORY
// DIRECTORY/<target>/<seed> for each target of fuzz/, in the input layout
// that target reads. The packet seeds are real packets made by the packet
// builder; the key seeds are what terminals send; the signature seeds are
// small signature files; the reply index seeds are written with the
// reader's own record encoders. Every message carries a date, so the same program
// always writes the same bytes (`make corpus` rewrites fuzz/corpus).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/reader_config.h"
#include "kit/packet_builder.h"
#include "lzh/lzh_archive.h"
#include "offline/pdq_format.h"
#include "packet/reply_records.h"
#include "platform/binary.h"
#include "platform/files.h"
#include "tool_arguments.h"

namespace {

// A small board: an echo with a thread of replies, a local area, netmail,
// an area without mail, and welcome files with pauses, beeps and colours.
constexpr const char* kBoard = R"(board SEED
packet SEED.MO1
user "Demo User"
alias "Kes"
sysop "Sam Sysop"
system "Seed Board"
address 1:234/56.7
password secret type=2
welcome WELCOME.TXT
\e[1;36m\xC9\xCD\xCD\xCD\xCD\xBB\e[0m
\e[1;33mWelcome\e[0m to the board.
{PAUSE}
\e[5;41mPage two\e[0m with a \x1A after it.
.
welcome NEWS.TXT
{BEEP}
News: the board is open around the clock.
{pause}
.
area 1 GENERAL "General Chatter" flags=0x29
msg from="Sam Sysop" to="All" subj="Welcome" date="01 Jan 93  10:00:00" num=1 replyat=2
Hello everyone,

this is the general echo. Say hello!

... Sysops never sleep.
--- Kestrel Door 2.0
 * Origin: Seed Board (1:234/56)
.
msg from="Demo User" to="Sam Sysop" subj="Re: Welcome" date="01 Jan 93  11:00:00" num=2 reply=1 attr=0x0400
SS> this is the general echo. Say hello!

Hello! A long line that the reader has to break, since it runs well past the eighty columns of the screen without a single line end in it.
~~~ tilde tear
.
msg from="Ann Other" to="Kes" subj="RE: RE:  Modems" date="02 Jan 93  08:30:00" num=3 attr=0x2001
 AO> quoted
AO> more quoted
\e[1;31mred\e[0m and \e[2J cleared
.
area 2 LOCAL "Local Announcements" flags=0x21
msg from="Sam Sysop" to="Demo User" subj="Your account" date="03 Jan 93  09:00:00" num=1 attr=0x0001
Private and personal.
.
area 3 NETMAIL "NetMail" flags=0x31
msg from="Far Away" to="Demo User" subj="Hello" date="04 Jan 93  12:00:00" num=1 attr=0x8911 orig=2:345/67
Greetings across the nets!
.
area 4 EMPTY "No new mail" flags=0x28
)";

// Sorting and searching material: subjects in no order, some alike.
constexpr const char* kThreads = R"(board SORT
area 7 SORT "Sorted" flags=0x28
msg from="B" to="A" subj="zebra" date="05 Jan 93  00:00:00" num=10
one
.
msg from="A" to="B" subj="Re: apple" date="05 Jan 93  00:00:01" num=11
two
.
msg from="C" to="A" subj="  apple" date="05 Jan 93  00:00:02" num=12
three
.
msg from="A" to="C" subj="RE: Mango chutney recipes" date="05 Jan 93  00:00:03" num=13
four
.
bulk count=4 subj="Topic" date="05 Jan 93  00:01:00" text="generated"
)";

// Bytes terminals send for keys: cursor and function keys with and
// without modifiers, keypad, Alt letters, UTF-8, mouse reports, and
// sequences cut short.
const std::pair<const char*, std::string> kKeySeeds[] = {
    {"cursor", "\x1b[A\x1b[B\x1b[C\x1b[D\x1b[H\x1b[F"},
    {"modifiers", "\x1b[1;5D\x1b[1;3C\x1b[1;2A\x1b[5;5~\x1b[6;3~"},
    {"function", "\x1bOP\x1bOQ\x1b[15~\x1b[24~\x1b[1;3P\x1b[[A"},
    {"keypad", "\x1bOM\x1bOk\x1bOm\x1bOp"},
    {"rxvt", "\x1b[7~\x1b[8~\x1b[2^\x1b[a\x1bOd"},
    {"alt",
     "\x1bx\x1b"
     "d\x1bI\x1b\x1b"},
    {"text", "Hello, world\r\x7f\x08\t"},
    {"utf8", "\xc3\xa9\xe2\x94\x80\xe2\x98\xba\xf0\x9f\x98\x80"},
    {"mouse", "\x1b[M !!\x1b[<0;10;5M\x1b[<2;80;25m"},
    {"cut", "\x1b[1;"},
    {"unknown", "\x1b[?1049h\x1b]0;title\x07\x1bP"},
};

bool Fail(const std::string& what) {
  std::fprintf(stderr, "kcorpus: %s\n", what.c_str());
  return false;
}

struct Packet {
  PacketDescription description;
  std::string inf, mix, fti, dat;
  std::vector<std::pair<std::string, std::string>> welcome;  // name, bytes
};

bool Build(const char* text, const std::string& scratch, Packet* out) {
  std::string error;
  if (!ParsePacketDescription(text, &out->description, &error)) return Fail(error);
  std::vector<std::string> files;
  if (!WritePacketFiles(out->description, scratch, &files, &error)) return Fail(error);
  const std::string base = scratch + out->description.board;
  std::pair<const char*, std::string*> parts[] = {
      {".INF", &out->inf}, {".MIX", &out->mix}, {".FTI", &out->fti}, {".DAT", &out->dat}};
  for (auto& [extension, bytes] : parts) {
    if (!platform::ReadWholeFile(base + extension, bytes)) return Fail("cannot read " + base);
  }
  for (const auto& [name, content] : out->description.welcomeFiles)
    out->welcome.emplace_back(name, content);
  return true;
}

class Corpus {
 public:
  explicit Corpus(std::string dir) : dir_(std::move(dir)) {}

  bool Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    std::string folder = dir_ + target + "/";
    std::filesystem::create_directories(folder);
    std::FILE* f = std::fopen((folder + name).c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0) ok = false;
    return ok || Fail("cannot write " + folder + name);
  }

 private:
  std::string dir_;
};

std::string Le16(size_t value) {
  uint8_t bytes[2];
  PutLE16(bytes, static_cast<uint16_t>(value));
  return std::string(reinterpret_cast<char*>(bytes), 2);
}

// fuzz_fti: the area's header count and first record, then the FTI.
bool FtiSeeds(Corpus& corpus, const std::string& name, const Packet& p) {
  size_t first = 0;
  for (const BuiltArea& area : p.description.areas) {
    if (area.messages.empty()) continue;
    std::string seed = Le16(area.messages.size()) + Le16(first) + p.fti;
    if (!corpus.Seed("fuzz_fti", name + "_" + area.inf.echoTag.str(), seed)) return false;
    first += area.messages.size();
  }
  return true;
}

// fuzz_inf_mix: the INF's length, the INF, then the MIX.
bool InfMixSeeds(Corpus& corpus, const std::string& name, const Packet& p) {
  return corpus.Seed("fuzz_inf_mix", name, Le16(p.inf.size()) + p.inf + p.mix) &&
         corpus.Seed("fuzz_inf_mix", name + "_header_only",
                     Le16(kInfHeaderSize) + p.inf.substr(0, kInfHeaderSize) + p.mix);
}

// fuzz_line_table, fuzz_ansi_view and fuzz_quote: each message text as the
// DAT holds it; fuzz_message_body: the same after a byte that keeps the
// control lines or not.
bool TextSeeds(Corpus& corpus, const std::string& name, const Packet& p) {
  int n = 0;
  for (const BuiltArea& area : p.description.areas) {
    for (const BuiltMessage& message : area.messages) {
      std::string seed = name + "_" + std::to_string(++n);
      if (!corpus.Seed("fuzz_line_table", seed, message.text) ||
          !corpus.Seed("fuzz_ansi_view", seed, message.text) ||
          !corpus.Seed("fuzz_quote", seed, message.text) ||
          !corpus.Seed("fuzz_message_body", seed, std::string(1, '\0') + message.text))
        return false;
    }
  }
  return true;
}

// fuzz_message_body: texts in the character sets boards mark with a
// kludge, with LF line ends and tabs.
bool MessageBodySeeds(Corpus& corpus) {
  const std::pair<const char*, std::string> seeds[] = {
      {"utf8_kludge",
       "\x01"
       "CHRS: UTF-8 4\r\x01MSGID: 1:2/3 4\rGr\xC3\xBC\xC3\x9F"
       "e\r"},
      {"cp866_kludge",
       "\x01"
       "CHRS: CP866 2\r\x8F\xE0\xA8\xA2\xA5\xE2\r"},
      {"latin1_kludge",
       "\x01"
       "CHRS: LATIN-1 2\r\xC7"
       "a va\rSEEN-BY: 1/2\r"},
      {"codepage_kludge",
       "\x01"
       "CODEPAGE: 850\r\x9D\r"},
      {"lf_and_tabs", "one\ttab\n\x01PATH: 1/2\ntwo\n"},
      {"cp437_marks",
       " soft\x8D"
       "end\xFF\r\n\xC9\xCD\xBB\r"},
  };
  for (const auto& [name, text] : seeds) {
    if (!corpus.Seed("fuzz_message_body", name, std::string(1, '\0') + text) ||
        !corpus.Seed("fuzz_message_body", std::string(name) + "_shown", "\x01" + text))
      return false;
  }
  return true;
}

// fuzz_welcome: the byte choosing the key and the options, then the file.
bool WelcomeSeeds(Corpus& corpus, const Packet& p) {
  const char choices[] = {0, 1, 2, 3};
  for (const auto& [file, bytes] : p.welcome) {
    for (char choice : choices) {
      std::string seed = file + "_" + std::to_string(static_cast<int>(choice));
      if (!corpus.Seed("fuzz_welcome", seed, std::string(1, choice) + bytes)) return false;
    }
  }
  return true;
}

// Signature files: comments and blank lines, blanks and control characters
// around lines, a line longer than a piece, CR LF ends, UTF-8 and the PC
// character set, no line end at the end.
const std::pair<const char*, std::string> kSignatureSeeds[] = {
    {"comments", "; my signatures\n\n   \nHave a nice day\n  ; indented comment\nBye\n"},
    {"blanks", " \t Spaced out \r\n\x01control\x02\n\x1A"},
    {"long", std::string(150, 'a') + "\n" + std::string(98, 'b') + "\nshort"},
    {"charsets", "Caf\xC3\xA9 au lait\nCaf\x82 au lait\n\xE2\x94\x80\xE2\x94\x80\n"},
};

bool SignatureSeeds(Corpus& corpus) {
  for (const auto& [name, bytes] : kSignatureSeeds)
    if (!corpus.Seed("fuzz_signatures", name, bytes)) return false;
  return true;
}

// fuzz_net_address: the address read last (four 16-bit parts), then the
// typed text: whole and partial addresses, refused ones, a number that
// does not fit, and a starting address no text can give.
bool NetAddressSeeds(Corpus& corpus) {
  const std::string user = Le16(1) + Le16(100) + Le16(200) + Le16(0);
  const std::pair<const char*, const char*> typed[] = {
      {"full", "1:234/567.8"}, {"net_node", "234/567"}, {"node", " 567 "},  {"trailing", "1:234/"},
      {"zone_only", "3:"},     {"refused", "1:/5"},     {"letters", "abc"}, {"too_large", "32768"},
  };
  for (const auto& [name, text] : typed)
    if (!corpus.Seed("fuzz_net_address", name, user + text)) return false;
  const std::string odd = Le16(0xFFFF) + Le16(0x8000) + Le16(5) + Le16(0xFFF9);
  return corpus.Seed("fuzz_net_address", "negative_start", odd + "10/20");
}

std::string UpiSeedRecord(const std::string& fileName) {
  UpiRecord r;
  r.from.set("Demo User");
  r.to.set("All");
  r.subject.set("Lunch");
  r.written = 700000000;
  r.fileName.set(fileName);
  r.echoTag.set("GENERAL");
  std::string bytes(kUpiRecordSize, '\0');
  EncodeUpiRecord(r, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

std::string NetSeedRecord(const std::string& fileName) {
  NetRecord r;
  r.fromUserName.set("Demo User");
  r.toUserName.set("Far Away");
  r.subject.set("Routing");
  r.destZone = 2;
  r.destNet = 250;
  r.destNode = 12;
  r.attribute = 0x0003;
  r.written = 700000000;
  r.fileName.set(fileName);
  r.echoTag.set("NETMAIL");
  std::string bytes(kNetRecordSize, '\0');
  EncodeNetRecord(r, reinterpret_cast<uint8_t*>(bytes.data()));
  return bytes;
}

// fuzz_reply_index: a byte choosing the reply index (even) or the netmail
// index (odd), then the file: whole records, a header alone, truncated
// last records, names met twice.
bool ReplyIndexSeeds(Corpus& corpus) {
  std::string header(kUpiHeaderSize, '\0');
  EncodeUpiHeader(NewUpiHeader(), reinterpret_cast<uint8_t*>(header.data()));
  const std::string upi = header + UpiSeedRecord("1.001") + UpiSeedRecord("1.002");
  const std::string net = NetSeedRecord("3.001") + NetSeedRecord("1.002") + NetSeedRecord("3.001");
  const std::pair<const char*, std::string> seeds[] = {
      {"upi_two", std::string(1, 0) + upi},
      {"upi_truncated", std::string(1, 0) + upi.substr(0, upi.size() - 84)},
      {"upi_header_only", std::string(1, 0) + header},
      {"net_three", std::string(1, 1) + net},
      {"net_truncated", std::string(1, 1) + net.substr(0, 2 * kNetRecordSize - 1)},
  };
  for (const auto& [name, bytes] : seeds)
    if (!corpus.Seed("fuzz_reply_index", name, bytes)) return false;
  return true;
}

// fuzz_lzh_members: the packet as an LZH archive, stored members under a
// fixed date (a packer would stamp them with the files' times).
bool LzhSeeds(Corpus& corpus, const std::string& name, const Packet& p) {
  std::vector<std::pair<std::string, std::string>> files = {{p.description.board + ".INF", p.inf},
                                                            {p.description.board + ".MIX", p.mix},
                                                            {p.description.board + ".FTI", p.fti},
                                                            {p.description.board + ".DAT", p.dat}};
  files.insert(files.end(), p.welcome.begin(), p.welcome.end());
  constexpr uint16_t kDate = (13 << 9) | (1 << 5) | 1;  // 1 Jan 1993
  std::vector<lzh::Member> members;
  std::string error;
  for (const auto& [file, bytes] : files) {
    lzh::Member m{file, ""};
    if (!lzh::StoredMember(file, bytes, kDate, 0, &m.block, &error)) return Fail(error);
    members.push_back(std::move(m));
  }
  return corpus.Seed("fuzz_lzh_members", name + ".lzh", lzh::JoinMembers(members));
}

// fuzz_archive_query: queries as users type them, and the ones easy to get
// wrong.
bool ArchiveQuerySeeds(Corpus& corpus) {
  const std::pair<const char*, const char*> seeds[] = {
      {"words", "lunch friday"},
      {"phrase", "\"lunch on friday\""},
      {"prefix", "lun* meet*"},
      {"fields", "from:\"John Q\" to:all subj:lunch"},
      {"filters", "board:DEMO area:1 after:2026-03-01 before:2026-04-01"},
      {"stray_quote", "\"lunch"},
      {"operators", "NOT lunch OR (x) ^y -z"},
      {"sql", "'); DROP TABLE messages; --"},
  };
  for (const auto& [name, text] : seeds) {
    if (!corpus.Seed("fuzz_archive_query", name, text)) return false;
  }
  return true;
}

// fuzz_local_inf: the packet's INF whole, its header alone, a last area
// record cut short.
bool LocalInfSeeds(Corpus& corpus, const std::string& name, const Packet& p) {
  return corpus.Seed("fuzz_local_inf", name, p.inf) &&
         corpus.Seed("fuzz_local_inf", name + "_header_only", p.inf.substr(0, kInfHeaderSize)) &&
         corpus.Seed("fuzz_local_inf", name + "_cut", p.inf.substr(0, p.inf.size() - 30));
}

// fuzz_pdq: a pending offline configuration with keywords, a macro, a
// password and two areas; its header alone; a file cut short.
bool PdqSeeds(Corpus& corpus) {
  PdqHeader h;
  h.keywords[0].set("KESTREL");
  h.filters[0].set("SPAM");
  h.macros[0].set("@F hello");
  h.password.set(ScramblePassword("secret"));
  h.passwordType = 2;
  h.doorFlags = pdqAreaList | pdqHotkeys;
  std::string header(kPdqHeaderSize, '\0');
  EncodePdqHeader(h, reinterpret_cast<uint8_t*>(header.data()));
  std::string tags;
  for (const char* tag : {"GENERAL", "NETMAIL"}) {
    FixedText<kPdqAreaTagSize> t;
    t.set(tag);
    tags.append(t.bytes.begin(), t.bytes.end());
  }
  return corpus.Seed("fuzz_pdq", "with_areas", header + tags) &&
         corpus.Seed("fuzz_pdq", "header_only", header) &&
         corpus.Seed("fuzz_pdq", "cut", header.substr(0, 300));
}

// fuzz_config_record: a record with directories, archivers and options
// set, then a whole colour file; then one that is cut short.
bool ConfigRecordSeeds(Corpus& corpus) {
  ReaderConfig cfg;
  cfg.workDir.set("WORK/");
  cfg.uploadDir.set("UPLOAD/");
  cfg.downloadDir.set("DOWN/");
  cfg.signatureFile.set("KSSIGS.TXT");
  cfg.packCommand[0].set("zip -j -q @F @I");
  cfg.unpackCommand[0].set("unzip -o -j -qq @F -d @I");
  cfg.editorPath.set("vi");
  cfg.screenLines = 25;
  cfg.options = 0x00EF;
  std::string record(kConfigSize, '\0');
  EncodeReaderConfig(cfg, reinterpret_cast<uint8_t*>(record.data()));
  return corpus.Seed("fuzz_config_record", "with_colours", record + std::string(15, '\x1E')) &&
         corpus.Seed("fuzz_config_record", "colours_cut", record + "\x1F\x4E\x07");
}

// fuzz_file_request: three requests, then a list cut inside a record.
bool FileRequestSeeds(Corpus& corpus) {
  std::string records;
  for (const char* name : {"KESTREL.ZIP", "FILES", "NODELIST.A23"}) {
    FixedText<13> t;
    t.set(name);
    records.append(t.bytes.begin(), t.bytes.end());
  }
  return corpus.Seed("fuzz_file_request", "three", records) &&
         corpus.Seed("fuzz_file_request", "cut", records.substr(0, 20));
}

// fuzz_reply_manager: a reply and a netmail naming the text 1.001, then
// the text.
bool ReplyManagerSeeds(Corpus& corpus) {
  std::string header(kUpiHeaderSize, '\0');
  EncodeUpiHeader(NewUpiHeader(), reinterpret_cast<uint8_t*>(header.data()));
  std::string upi = header + UpiSeedRecord("1.001");
  std::string net = NetSeedRecord("1.001");
  std::string text = "Hello there,\r\n\r\n... a signature\r\n";
  return corpus.Seed("fuzz_reply_manager", "reply_and_netmail",
                     Le16(upi.size()) + upi + Le16(net.size()) + net + text) &&
         corpus.Seed("fuzz_reply_manager", "netmail_only", Le16(0) + Le16(net.size()) + net + text);
}

// fuzz_reply_join: one file of the packet or of the folder: its side, its
// name, its bytes.
std::string JoinFile(bool packet, const std::string& name, const std::string& bytes) {
  return std::string(1, packet ? 1 : 0) + static_cast<char>(name.size()) + name +
         Le16(bytes.size()) + bytes;
}

// fuzz_reply_join: a packet joining an empty folder, one whose join was
// cut off (its first text there already), a clash, a name twice in the
// packet.
bool ReplyJoinSeeds(Corpus& corpus) {
  const std::string index = JoinFile(true, "seed.upi", "index"),
                    text = JoinFile(true, "1.001", "one");
  const std::pair<const char*, std::string> seeds[] = {
      {"empty_folder", index + text + JoinFile(true, "1.002", "two")},
      {"cut_off", index + text + JoinFile(false, "1.001", "one")},
      {"clash", index + text + JoinFile(false, "1.001", "other")},
      {"twice", index + JoinFile(true, "SEED.UPI", "index") + text},
  };
  for (const auto& [name, bytes] : seeds)
    if (!corpus.Seed("fuzz_reply_join", name, bytes)) return false;
  return true;
}

bool KeySeeds(Corpus& corpus) {
  for (const auto& [name, bytes] : kKeySeeds)
    if (!corpus.Seed("fuzz_key_decoder", name, bytes)) return false;
  return true;
}

}  // namespace

constexpr const char* kUsage =
    "usage: kcorpus DIRECTORY\n"
    "Writes the fuzz targets' seed corpora into DIRECTORY, one folder a target:\n"
    "packets made by the test kit and key byte sequences, the same bytes each run.\n";

int main(int argc, char** argv) {
  ToolArguments args = ReadToolArguments(argc, argv, kUsage, 1);
  if (args.exitCode >= 0) return args.exitCode;
  std::string dir = args.operands[0];
  platform::AddTrailingSeparator(dir);
  std::string scratch = platform::MakeTempDirectory("kcorpus_");
  if (scratch.empty()) {
    Fail("no temporary directory");
    return 1;
  }
  Corpus corpus(dir);
  bool ok = true;
  const std::pair<const char*, const char*> packets[] = {{"board", kBoard}, {"sort", kThreads}};
  for (const auto& [name, text] : packets) {
    Packet p;
    ok = ok && Build(text, scratch, &p) && FtiSeeds(corpus, name, p) &&
         InfMixSeeds(corpus, name, p) && TextSeeds(corpus, name, p) && WelcomeSeeds(corpus, p) &&
         LzhSeeds(corpus, name, p) && LocalInfSeeds(corpus, name, p);
  }
  ok = ok && KeySeeds(corpus) && ArchiveQuerySeeds(corpus) && MessageBodySeeds(corpus) &&
       SignatureSeeds(corpus) && NetAddressSeeds(corpus) && ReplyIndexSeeds(corpus) &&
       PdqSeeds(corpus) && ConfigRecordSeeds(corpus) && FileRequestSeeds(corpus) &&
       ReplyManagerSeeds(corpus) && ReplyJoinSeeds(corpus);
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  return ok ? 0 : 1;
}
