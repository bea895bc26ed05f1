#include "reply/quote.h"

#include <algorithm>

#include "config/reader_config.h"
#include "packet/packet_formats.h"
#include "platform/charset.h"
#include "platform/text.h"
#include "reader/line_breaks.h"
#include "services/boxes.h"

namespace {

constexpr uint8_t kCr = 0x0D;
constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kSoftCr = 0x8D;
constexpr int32_t kQuoteWidth = 71;
// A line that holds '>' among its first seven characters is quoted already
// and may run to this width, so it is not wrapped again.
constexpr int32_t kQuotedWidth = 81;
constexpr int32_t kQuoteMarkReach = 7;
// A wrapped paragraph's next line end flows into it; the character at a
// cut begins the next quoted line without counting toward it.
constexpr LineRules kQuoteLineRules{kQuoteWidth, kQuotedWidth, kQuoteMarkReach, false, true, false};
constexpr char kLineBreak[] = "\r\n";

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += kLineBreak;
    } else {
      out += c;
    }
  }
  return out;
}

// Did the split see '>' among the first visible characters from `scan` on,
// as it does when it lets an already quoted line run to kQuotedWidth?
bool WidenedBySplit(const uint8_t* t, int32_t scan, int32_t end) {
  int32_t visible = 0;
  for (int32_t k = scan; k < end && visible < kQuoteMarkReach; ++k) {
    if (t[k] == '>') return true;
    if (t[k] != kCr && t[k] != kLf && t[k] != kSoftCr) ++visible;
  }
  return false;
}

// One quoted line from p to end; `first` is the text's first line.
void WriteQuotedLine(const uint8_t* t, int32_t length, int32_t p, int32_t end, bool first,
                     const std::string& prefix, std::string& out) {
  // The split looked for '>' among the first visible characters after the
  // line's break (from the text's start on the first line); a line it let
  // run wider must not get a prefix on top.
  bool quoted = WidenedBySplit(t, first ? p : p + 1, end);
  // A text's first byte is a blank or a line end in the packets doors
  // write; anything else is the first letter of the text and is kept.
  if (first && p < end && t[p] <= ' ') ++p;
  for (int32_t k = p; k < end && k < p + kQuoteMarkReach; ++k) quoted = quoted || t[k] == '>';
  bool dropLeading = !quoted;
  if (!quoted) {
    if (p + 1 < length && t[p] == kCr && t[p + 1] == kCr) {
      ++p;
    } else {
      out += prefix;
    }
    while (p < end && t[p] == ' ') ++p;
  }
  bool wrote = false, afterCr = false;
  for (int32_t k = p; k < end; ++k) {
    uint8_t b = t[k];
    if (b == kLf || b == kSoftCr) continue;
    if (b == kCr) {
      bool nextIsBlank = k + 1 < length && t[k + 1] == ' ';
      if (wrote && !nextIsBlank) out += ' ';
      afterCr = true;
      continue;
    }
    if (b == ' ' && dropLeading && !wrote) continue;
    if (b == ' ' && afterCr) {
      while (k + 1 < end && t[k + 1] == ' ') ++k;
    }
    out += static_cast<char>(b);
    wrote = true;
    afterCr = false;
  }
  out += kLineBreak;
}

}  // namespace

std::string QuotePrefix(const std::string& author) {
  std::string initials;
  bool atWordStart = true;
  for (char c : author) {
    if (c == ' ') {
      atWordStart = true;
    } else if (atWordStart) {
      if (initials.size() < 4) initials += c;
      atWordStart = false;
    }
  }
  return " " + initials + "> ";
}

std::string ReplySubject(const std::string& subject) {
  if (subject.size() >= 3 && EqualsNoCase(subject.substr(0, 3), "RE:")) return subject;
  if (subject.size() >= 67) return subject;
  return "Re: " + subject;
}

std::string ExpandQuoteHeader(const std::string& templ, const FtiRecord& header) {
  std::string out;
  for (size_t i = 0; i < templ.size(); ++i) {
    if (templ[i] == '@' && i + 1 < templ.size()) {
      std::string value;
      bool macro = true;
      switch (AsciiUpper(templ[i + 1])) {
        case 'F':
          value = FieldText(header.from);
          break;
        case 'T':
          value = FieldText(header.to);
          break;
        case 'D':
          value = FieldText(header.date);
          break;
        case 'S':
          value = FieldText(header.subject);
          break;
        case 'N':
          value = "\n";
          break;
        default:
          macro = false;
      }
      if (macro) {
        out += value;
        ++i;
        continue;
      }
    }
    out += templ[i];
  }
  if (out.size() > kMaxQuoteHeader) out.resize(kMaxQuoteHeader);
  return out;
}

std::vector<int32_t> SplitQuoteLines(const uint8_t* t, int32_t length) {
  return BreakLines(t, length, kQuoteLineRules);
}

std::string QuoteLines(const uint8_t* text, int32_t length, const std::string& prefix) {
  std::vector<int32_t> starts = SplitQuoteLines(text, length);
  std::string out;
  for (size_t i = 0; i + 1 < starts.size(); ++i)
    WriteQuotedLine(text, length, starts[i], starts[i + 1], i == 0, prefix, out);
  if (starts.size() > 1) out += std::string(kLineBreak) + kLineBreak;
  return out;
}

std::string QuoteFileText(const std::string& expandedHeader, const uint8_t* text, int32_t length,
                          const std::string& prefix) {
  return WithCrLf(expandedHeader) + kLineBreak + QuoteLines(text, length, prefix);
}

bool WriteQuoteFile(const std::string& path, const MessageText& answered, const FtiRecord& header) {
  std::string prefix = QuotePrefix(FieldText(header.from));
  std::string expanded = ExpandQuoteHeader(gConfig.cfg.quoteHeader.str(), header);
  int32_t length = std::max(
      std::min<int32_t>(answered.textLength, static_cast<int32_t>(answered.text.size()) - 1), 0);
  // A reply is CP437 (the door's format): the decoded text is quoted in
  // CP437, one byte a character, so that a text in any set quotes as its
  // CP437 twin does; it is quoted in the order the reader's lines read it.
  std::string pc = platform::DecodedToCp437(std::string_view(
      reinterpret_cast<const char*>(answered.text.data()), static_cast<size_t>(length)));
  length = static_cast<int32_t>(pc.size());
  pc += '\0';
  std::vector<uint8_t> text = TextAsRead(reinterpret_cast<const uint8_t*>(pc.data()), length);
  std::string content = QuoteFileText(expanded, text.data(), length, prefix);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool written = f && std::fwrite(content.data(), 1, content.size(), f) == content.size();
  if (f && std::fclose(f) != 0) written = false;
  if (!written) ShowError("Disk Full");
  return written;
}
