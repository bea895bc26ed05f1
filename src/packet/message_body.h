// A message text made ready to be read: its character set found, the lines
// of the network's control information (kludge lines, starting with 0x01,
// and "SEEN-BY:" lines) taken out unless they are wanted, the line ends of a
// text without CR taken from its LFs, the text in UTF-8 and its tabs
// expanded. The reader, the archive and packet-wide searches read texts
// through it.
#pragma once

#include <string>
#include <string_view>

#include "platform/charset.h"

struct MessageBody {
  platform::Charset charset = platform::Charset::kCp437;
  bool charsetByKludge = false;
  // UTF-8, lines ended by CR as in the packets; a CP437 text keeps its soft
  // line ends (0x8D) and its 0xFF bytes for the line rules.
  std::string text;
};

// True for a line (the bytes after its line end) that carries the network's
// control information: 0x01 or "SEEN-BY:" after any CR, LF or soft line end.
bool IsControlLine(std::string_view line);

// `withControlLines` keeps the kludge and SEEN-BY lines (their 0x01 too).
MessageBody DecodeMessageBody(std::string_view raw, bool withControlLines);

// Tab stops are every kTabWidth columns from the start of a line.
constexpr int kTabWidth = 8;
// Tabs in a UTF-8 text with CR line ends replaced by blanks up to the next
// tab stop, columns counted as the screen shows the characters.
std::string ExpandTabs(std::string_view text);
