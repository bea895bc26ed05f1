/*
 * Turns a text description into a packet archive in three stages: parsing into a
 * PacketDescription, encoding that into INF, MIX, FTI and DAT bytes, and packing the files
 * written. The parser takes lines in order and puts a message into the area declared last, so an
 * area must precede its messages. The offsets linking MIX to FTI and FTI to DAT arise only during
 * writing, from how far each buffer has grown. Failures come back as false with a text in *error.
 * BuildPacket runs the stages after parsing in a directory of its own beside the output.
 */
#include "kit/packet_builder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

#include "lzh/lzh_archive.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

// The -1 lets Unescape test both digits before it combines them.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// \xHH, \e, \" and \\; any other backslash is kept as it is.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    char n = s[i + 1];
    if (n == 'e') {
      out += '\x1B';
      ++i;
    } else if (n == '"' || n == '\\') {
      out += n;
      ++i;
    } else if (n == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0) {
      // For \x41 this gives 4 * 16 + 1 = 65, the letter A. The bound i + 3 keeps both digits
      // inside the string; if one is missing or no hex digit, the last branch keeps the backslash
      // as plain text.
      out += static_cast<char>(HexDigit(s[i + 2]) * 16 + HexDigit(s[i + 3]));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Words separated by blanks; a double-quoted run (escapes allowed) is part
// of its word, so name="A B" is one word.
bool SplitWords(const std::string& line, std::vector<std::string>* words) {
  words->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Blanks at the end of the line lead here; going on would add an empty word.
    if (i >= line.size()) break;
    std::string word;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
      if (line[i] == '"') {
        std::string quoted;
        ++i;
        while (i < line.size() && line[i] != '"') {
          // Copies the backslash and leaves its partner to the next statement, so \" does not end
          // the quoted run. The pair stays encoded until Unescape sees the whole run.
          if (line[i] == '\\' && i + 1 < line.size()) quoted += line[i++];
          quoted += line[i++];
        }
        if (i >= line.size()) return false;
        ++i;
        word += Unescape(quoted);
      } else {
        word += line[i++];
      }
    }
    words->push_back(word);
  }
  return true;
}

// Base 0 accepts 40, 0x28 and 050 (octal) for the same value. On failure *out keeps what it had,
// so callers set their default first.
bool ParseNumber(const std::string& s, unsigned long max, unsigned long* out) {
  if (s.empty()) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(s.c_str(), &end, 0);
  if (*end || v > max) return false;
  *out = v;
  return true;
}

bool ParseAddress(const std::string& s, uint16_t* zone, uint16_t* net, uint16_t* node,
                  uint16_t* point) {
  unsigned z = 0, n = 0, f = 0, p = 0;
  int got = std::sscanf(s.c_str(), "%u:%u/%u.%u", &z, &n, &f, &p);
  // Zone, net and node are required, the point is optional: 1:234/5 gives three matches and point
  // 0. Nothing is stored until every part is known to fit 16 bits.
  if (got < 3 || z > 0xFFFF || n > 0xFFFF || f > 0xFFFF || p > 0xFFFF) return false;
  *zone = static_cast<uint16_t>(z);
  *net = static_cast<uint16_t>(n);
  *node = static_cast<uint16_t>(f);
  if (point) *point = static_cast<uint16_t>(p);
  return true;
}

std::string TodayDate() {
  std::tm t{};
  platform::LocalTime(platform::Now(), &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d %b %y  %H:%M:%S", &t);
  return buf;
}

// State of one parse. The description and the error text belong to the caller; lineNo also counts
// lines taken by ReadBlock, so an error names the line read last.
struct Parser {
  PacketDescription* d;
  std::string* error;
  std::istringstream in;
  int lineNo = 0;

  bool Fail(const std::string& what) {
    *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  }

  // The next line, without a CR before its LF.
  bool NextLine(std::string* line) {
    if (!std::getline(in, *line)) return false;
    ++lineNo;
    if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
  }

  // Lines up to a lone ".", CR line ends for message texts.
  bool ReadBlock(const std::string& lineEnd, std::string* out) {
    std::string line;
    while (NextLine(&line)) {
      // Both dot tests look at the raw line, before escapes are decoded, so a line written as \x2E
      // becomes a dot in the text without ending it. Blank lines and lines starting with # are
      // text here, as only the outer loop skips them.
      if (line == ".") return true;
      if (line == "..") line = ".";
      *out += Unescape(line) + lineEnd;
    }
    return Fail("text without its closing \".\"");
  }

  // Handles msg and bulk alike: defaults first, then the name=value words, then the text, which
  // msg reads from the following lines and bulk takes from its text= word.
  bool Message(const std::vector<std::string>& w, bool bulk) {
    if (d->areas.empty()) return Fail("a message before any area");
    BuiltArea& area = d->areas.back();
    BuiltMessage m;
    m.header.from.set("Sysop");
    m.header.to.set("All");
    m.header.subject.set(bulk ? "Generated message" : "");
    m.header.date.set(TodayDate());
    unsigned long count = 1, num = 0;
    std::string bulkText = "Message text.\r";
    std::string lineEnd = "\r";
    // Several branches have empty bodies because their condition already stores the value. A
    // number that fails to parse makes its condition false and falls through to "bad value", as do
    // text= and count= on a msg line.
    for (size_t i = 1; i < w.size(); ++i) {
      size_t eq = w[i].find('=');
      if (eq == std::string::npos) return Fail("expected name=value: " + w[i]);
      std::string k = w[i].substr(0, eq), v = w[i].substr(eq + 1);
      unsigned long n = 0;
      if (k == "from")
        m.header.from.set(v);
      else if (k == "to")
        m.header.to.set(v);
      else if (k == "subj")
        m.header.subject.set(v);
      else if (k == "date")
        m.header.date.set(v);
      else if (k == "text" && bulk)
        bulkText = v + "\r";
      else if (k == "count" && bulk && ParseNumber(v, 65535, &count)) {
      } else if (k == "num" && ParseNumber(v, 65535, &num)) {
      } else if (k == "reply" && ParseNumber(v, 65535, &n))
        m.header.replyTo = static_cast<uint16_t>(n);
      else if (k == "replyat" && ParseNumber(v, 65535, &n))
        m.header.replyAt = static_cast<uint16_t>(n);
      else if (k == "attr" && ParseNumber(v, 65535, &n))
        m.header.attributes = static_cast<uint16_t>(n);
      else if (k == "ends" && (v == "lf" || v == "cr"))
        lineEnd = v == "lf" ? "\n" : "\r";
      else if (k == "orig" && ParseAddress(v, &m.header.origZone, &m.header.origNet,
                                           &m.header.origNode, nullptr)) {
      } else
        return Fail("bad value: " + w[i]);
    }
    if (!bulk && !ReadBlock(lineEnd, &m.text)) return false;
    if (bulk) m.text = bulkText;
    area.messages.reserve(area.messages.size() + count);
    for (unsigned long i = 0; i < count; ++i) {
      uint16_t next = static_cast<uint16_t>(area.messages.size() + 1);
      // An explicit num counts only for a single message; otherwise numbers follow the position in
      // the area, so the first message added after four others gets 5.
      m.header.msgNum = num && count == 1 ? static_cast<uint16_t>(num) : next;
      area.messages.push_back(m);
    }
    return true;
  }

  // The area joins the list only after all its options have parsed.
  bool Area(const std::vector<std::string>& w) {
    if (w.size() < 4) return Fail("area NUMBER TAG \"Title\" [flags=] [network=]");
    BuiltArea a;
    a.inf.areaNumber.set(w[1]);
    a.inf.echoTag.set(w[2]);
    a.inf.title.set(w[3]);
    for (size_t i = 4; i < w.size(); ++i) {
      unsigned long n = 0;
      if (w[i].rfind("flags=", 0) == 0 && ParseNumber(w[i].substr(6), 0xFFFF, &n))
        a.inf.areaFlags = static_cast<uint16_t>(n);
      else if (w[i].rfind("network=", 0) == 0 && ParseNumber(w[i].substr(8), 0xFF, &n))
        a.inf.networkType = static_cast<uint8_t>(n);
      else
        return Fail("bad value: " + w[i]);
    }
    d->areas.push_back(std::move(a));
    return true;
  }

  // The next empty slot of a list of texts; false when they are all taken.
  template <typename Slots>
  static bool AddText(Slots& slots, const std::string& text) {
    for (auto& slot : slots) {
      if (!slot.str().empty()) continue;
      slot.set(text);
      return true;
    }
    return false;
  }

  // Needs at least one word, which the caller ensures by skipping blank lines.
  bool Line(const std::vector<std::string>& w) {
    const std::string& k = w[0];
    InfHeader& h = d->header;
    // A keyword with the wrong number of words matches no branch and ends as "unknown line", for
    // example board with two names.
    bool one = w.size() == 2;
    if (k == "board" && one)
      d->board = w[1];
    else if (k == "packet" && one)
      d->packetName = w[1];
    else if (k == "archiver" && one)
      d->archiver = w[1];
    else if (k == "user" && one)
      h.loginName.set(w[1]);
    else if (k == "alias" && one)
      h.aliasName.set(w[1]);
    else if (k == "sysop" && one)
      h.sysopName.set(w[1]);
    else if (k == "system" && one)
      h.systemName.set(w[1]);
    else if (k == "address" && one) {
      if (!ParseAddress(w[1], &h.zone, &h.net, &h.node, &h.point)) return Fail("bad address");
    } else if (k == "netmail" && one) {
      unsigned long flags = 0;
      if (!ParseNumber(w[1], 0xFFFF, &flags)) return Fail("netmail FLAGS");
      h.netmailFlags = static_cast<uint16_t>(flags);
    } else if (k == "password" && (one || w.size() == 3)) {
      unsigned long type = 2;
      // Type stays 2 unless a third word type=0 to type=3 replaces it.
      if (w.size() == 3 && (w[2].rfind("type=", 0) != 0 || !ParseNumber(w[2].substr(5), 3, &type)))
        return Fail("password TEXT [type=0..3]");
      h.packetPassword.set(ScramblePassword(w[1]));
      h.passwordType = static_cast<uint8_t>(type);
    } else if (k == "keyword" && one) {
      if (!AddText(h.keywords, w[1])) return Fail("at most 10 keywords");
    } else if (k == "filter" && one) {
      if (!AddText(h.filters, w[1])) return Fail("at most 10 filters");
    } else if (k == "macro" && one) {
      if (!AddText(h.macros, w[1])) return Fail("at most 3 macros");
    } else if (k == "doorflags" && one) {
      unsigned long n = 0;
      if (!ParseNumber(w[1], 0xFFFF, &n)) return Fail("doorflags NUMBER");
      h.doorFlags = static_cast<uint16_t>(n);
    } else if (k == "requests" && one) {
      unsigned long n = 0;
      if (!ParseNumber(w[1], 0xFF, &n)) return Fail("requests 0..255");
      h.maxFileRequests = static_cast<uint8_t>(n);
    } else if ((k == "credit" || k == "debit") && one) {
      unsigned long n = 0;
      if (!ParseNumber(w[1], 0xFFFF, &n)) return Fail(k + " 0..65535");
      (k == "credit" ? h.netmailCredit : h.netmailDebit) = static_cast<uint16_t>(n);
    } else if (k == "welcome" && one) {
      // The same index serves the name in the header and the content in welcomeFiles, so the two
      // lists must grow together. The limit is tested before the block is read.
      size_t slot = d->welcomeFiles.size();
      if (slot >= h.readerFiles.size()) return Fail("at most 5 welcome files");
      std::string content;
      if (!ReadBlock("\r\n", &content)) return false;
      h.readerFiles[slot].set(w[1]);
      d->welcomeFiles.emplace_back(w[1], content);
    } else if (k == "area")
      return Area(w);
    else if (k == "msg")
      return Message(w, false);
    else if (k == "bulk")
      return Message(w, true);
    else
      return Fail("unknown line: " + k);
    return true;
  }
};

bool WriteFile(const std::string& path, const std::string& bytes, std::string* error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only at the close, so a failing fclose counts as a failed
  // write.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok) *error = "cannot write " + path;
  return ok;
}

}  // namespace

std::string DefaultPacketName(const std::string& board, int n) {
  std::tm t{};
  platform::LocalTime(platform::Now(), &t);
  // Only the last digit of n is used, so the extension keeps one digit: 12 gives 2.
  return board + "." + kDayExtensions[t.tm_wday] + std::to_string(n % 10);
}

bool ParsePacketDescription(const std::string& text, PacketDescription* out, std::string* error) {
  *out = PacketDescription();
  Parser p{out, error, std::istringstream(text)};
  std::string line;
  std::vector<std::string> words;
  // Sees only lines that start an entry, since Line consumes the text blocks of msg and welcome
  // from the same stream.
  while (p.NextLine(&line)) {
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    if (!SplitWords(line, &words)) return p.Fail("unclosed quote");
    if (!p.Line(words)) return false;
  }
  return true;
}

std::string InfFileBytes(const PacketDescription& d) {
  std::string inf(kInfHeaderSize, '\0');
  EncodeInfHeader(d.header, reinterpret_cast<uint8_t*>(inf.data()));
  for (const auto& a : d.areas) {
    // Zeroed anew for each area, so bytes the encoder leaves alone are zero and not left over from
    // the area before.
    uint8_t areaBytes[kInfAreaSize] = {};
    EncodeInfArea(a.inf, areaBytes);
    inf.append(reinterpret_cast<char*>(areaBytes), sizeof areaBytes);
  }
  return inf;
}

bool WritePacketFiles(const PacketDescription& d, const std::string& dir,
                      std::vector<std::string>* files, std::string* error) {
  files->clear();
  std::string inf = InfFileBytes(d), mix, fti, dat;
  std::string loginName = d.header.loginName.str();
  std::string aliasName = d.header.aliasName.str();
  size_t total = 0;
  for (const auto& a : d.areas) total += a.messages.size();
  fti.reserve(total * kFtiRecordSize);
  for (const auto& a : d.areas) {
    if (a.messages.empty()) continue;
    MixRecord m;
    m.areaNumber = a.inf.areaNumber;
    m.totalMessages = static_cast<uint16_t>(a.messages.size());
    // A byte offset, not a record number: with three records already written it is 3 *
    // kFtiRecordSize. It must be taken before this area's records are appended.
    m.ftiOffset = static_cast<uint32_t>(fti.size());
    uint8_t record[kFtiRecordSize];
    for (const auto& msg : a.messages) {
      // Personal means addressed to the login name or the alias, in any case of letters. The test
      // for an empty alias keeps it from matching a message with an empty addressee.
      std::string to = msg.header.to.str();
      if (EqualsNoCase(to, loginName) || (!aliasName.empty() && EqualsNoCase(to, aliasName)))
        ++m.personalMessages;
      FtiRecord r = msg.header;
      // Taken before the text is appended: texts of 10 and 20 bytes start at 0 and 10, and the
      // next one at 30.
      r.textOffset = static_cast<int32_t>(dat.size());
      r.textLength = static_cast<int32_t>(msg.text.size());
      dat += msg.text;
      EncodeFtiRecord(r, record);
      fti.append(reinterpret_cast<char*>(record), sizeof record);
    }
    uint8_t mixBytes[kMixRecordSize];
    EncodeMixRecord(m, mixBytes);
    mix.append(reinterpret_cast<char*>(mixBytes), sizeof mixBytes);
  }
  // All four files are written even when empty, so a description without messages still gives MIX,
  // FTI and DAT files of zero length.
  const std::pair<const char*, const std::string*> parts[] = {
      {".INF", &inf}, {".MIX", &mix}, {".FTI", &fti}, {".DAT", &dat}};
  for (const auto& [ext, bytes] : parts) {
    files->push_back(dir + d.board + ext);
    if (!WriteFile(files->back(), *bytes, error)) return false;
  }
  for (const auto& [name, content] : d.welcomeFiles) {
    files->push_back(dir + name);
    if (!WriteFile(files->back(), content, error)) return false;
  }
  return true;
}

bool PackPacketFiles(const std::string& archiver, const std::vector<std::string>& files,
                     const std::string& outPath, std::string* error) {
  // Archivers add to an archive that exists, so old members would stay. An old file would also
  // satisfy the check for the output after the run.
  platform::DeleteFile(outPath);
  if (archiver == "lzh") return lzh::AddFiles(outPath, files, error);
  std::vector<std::string> words;
  // The files are passed with their directory; -j for zip and -e for arj store the bare names.
  if (archiver == "zip")
    words = {"zip", "-j", "-q", outPath};
  else if (archiver == "arj")
    words = {"arj", "a", "-e", "-y", outPath};
  else if (archiver == "arc")
    words = {"arc", "awn", outPath};
  else {
    *error = "unknown archiver " + archiver + " (zip, arj, arc, lzh)";
    return false;
  }
  words.insert(words.end(), files.begin(), files.end());
  std::string output;
  platform::RunOptions options;
  options.onOutput = [&output](const char* bytes, size_t n) { output.append(bytes, n); };
  int dosError = 0;
  int rc = platform::RunChild(words, options, &dosError);
  // Success needs both a zero exit code and an archive on disk; the output collected from the
  // child explains a failure.
  if (rc != 0 || !platform::IsRegularFile(outPath)) {
    *error = words[0] + " failed (" + std::to_string(rc) + "): " + output;
    return false;
  }
  return true;
}

bool BuildPacket(const PacketDescription& d, const std::string& outPath, std::string* error) {
  // For out/DEMO.MO1 this is out/DEMO.MO1.parts/, with the closing slash WritePacketFiles relies
  // on when it joins names.
  std::string dir = outPath + ".parts/";
  platform::MakeDirectory(dir);
  std::vector<std::string> files;
  bool ok =
      WritePacketFiles(d, dir, &files, error) && PackPacketFiles(d.archiver, files, outPath, error);
  // Cleans up after success and failure alike, files first so that the directory can be removed.
  platform::DeleteMatching(dir, "*.*");
  platform::RemoveDirectory(dir);
  return ok;
}
