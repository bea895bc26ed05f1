/*
 * Turns a message's raw bytes into UTF-8 with CR line ends and blanks for tabs. The order of steps
 * matters: the character set is looked for first, because the kludge line naming it may be among
 * the lines then removed, and tabs come last, because their columns depend on the decoded
 * characters.
 */
#include "packet/message_body.h"

namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kSoftCr = '\x8D';
constexpr char kKludgeMark = '\x01';
constexpr std::string_view kSeenBy = "SEEN-BY:";

// The text without its control lines; `end` is the byte that ends a line.
std::string WithoutControlLines(std::string_view raw, char end) {
  std::string out;
  out.reserve(raw.size());
  size_t start = 0;
  while (start < raw.size()) {
    size_t stop = raw.find(end, start);
    size_t next = stop == std::string_view::npos ? raw.size() : stop + 1;
    // The line keeps its end byte, so a control line goes with its end: "a\r\x01X\rb" becomes
    // "a\rb".
    std::string_view line = raw.substr(start, next - start);
    if (!IsControlLine(line)) out.append(line);
    start = next;
  }
  return out;
}

}  // namespace

bool IsControlLine(std::string_view line) {
  // With CR as the line end, the LF of a CR LF pair starts the next line and has to be skipped to
  // see the mark.
  size_t at = line.find_first_not_of(std::string_view("\r\n\x8D", 3));
  // A blank line is not a control line, so the spacing between paragraphs stays.
  if (at == std::string_view::npos) return false;
  line.remove_prefix(at);
  return line.front() == kKludgeMark || line.substr(0, kSeenBy.size()) == kSeenBy;
}

MessageBody DecodeMessageBody(std::string_view raw, bool withControlLines) {
  MessageBody body;
  body.charsetByKludge = platform::FindCharsetKludge(raw, &body.charset);
  // Guessed only when no kludge names the set, and from the raw text, control lines included.
  if (!body.charsetByKludge) body.charset = platform::DetectFieldCharset(raw);
  // A text without any CR ends its lines at LF, as the systems that wrote
  // it do; texts with CR keep the packets' own line rules.
  bool lfEnds = raw.find(kCr) == std::string_view::npos;
  std::string kept =
      withControlLines ? std::string(raw) : WithoutControlLines(raw, lfEnds ? kLf : kCr);
  if (lfEnds) {
    for (char& c : kept)
      if (c == kLf) c = kCr;
  }
  body.text = platform::DecodeToUtf8(kept, body.charset, true);
  if (body.text.find('\t') != std::string::npos) body.text = ExpandTabs(body.text);
  return body;
}

std::string ExpandTabs(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  int column = 0;
  for (size_t i = 0; i < text.size();) {
    platform::TextUnit unit = platform::NextTextUnit(text, i);
    if (unit.cp == '\t' && !unit.raw) {
      // From column 5 a tab gives 3 blanks, from column 8 a full 8.
      int blanks = kTabWidth - column % kTabWidth;
      out.append(static_cast<size_t>(blanks), ' ');
      column += blanks;
    } else {
      out.append(text.substr(i, static_cast<size_t>(unit.length)));
      // Only CR starts the columns again; a raw soft line end and LF add no width, so a tab after
      // them counts on from the text before.
      if (unit.cp == static_cast<unsigned char>(kCr) && !unit.raw)
        column = 0;
      else if (!(unit.raw && unit.cp == static_cast<unsigned char>(kSoftCr)) && unit.cp != '\n')
        column += platform::CellWidth(unit.cp);
    }
    i += static_cast<size_t>(unit.length);
  }
  return out;
}
