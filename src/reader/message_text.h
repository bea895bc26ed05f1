// A message as the message screen shows it: its header, its text and the
// text's line table. The reader holds the message on screen as one; the
// reply manager's viewer holds a reply's as another, side by side.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "packet/fti_format.h"
#include "platform/charset.h"

struct MessageText {
  FtiRecord header;
  // The text and the byte after it (textLength + 1, at least 4), as read;
  // once decoded (DecodeMessageText) UTF-8, as MessageBody makes it.
  std::vector<uint8_t> text;
  int32_t textLength = 0;
  // The text as the packet holds it, its character set and whether a kludge
  // named the set (the header's fields are then read in it too).
  std::string rawText;
  platform::Charset charset = platform::Charset::kCp437;
  bool charsetByKludge = false;
  // Line boundaries: line k runs from lineTable[k] to lineTable[k + 1].
  // Empty, or at least two entries.
  std::vector<int32_t> lineTable;

  int lineCount() const { return lineTable.empty() ? 0 : static_cast<int>(lineTable.size()) - 1; }
};

struct AreaSession;
struct InfHeader;
struct MessageNode;
struct PacketSession;

// Headers and the read marks: the session's changed marks go into its open
// FTI file, and storing any notes in its packet that marks were written.
bool ReadHeader(std::FILE* fti, const MessageNode& node, FtiRecord* out);
void WriteBackPointers(AreaSession& session);
// The packet's login or alias name, or the configuration's other name.
bool IsUserName(const InfHeader& inf, const std::string& name);

// Longer texts are cut here; nothing else limits a text. Decoding makes
// up to eight bytes of one (a tab), held twice while the decoded text
// replaces the one read, beside its line table: a megabyte keeps the
// reader within a few tens of megabytes whatever a packet holds.
constexpr int64_t kMaxTextLength = 1024 * 1024;

// The bytes of a header's text that a DAT file of `fileSize` bytes holds,
// cut at kMaxTextLength: what LoadMessageText loads.
int64_t LoadedTextLength(int64_t offset, int64_t length, int64_t fileSize);
// The text of m.header from the DAT file (the part of it that is there);
// false when there is no memory for it.
bool LoadMessageText(std::FILE* dat, MessageText& m);
// The text just loaded made ready to be read (MessageBody), in place, its
// bytes kept as rawText; with `withControlLines` its kludge lines stay.
// False when memory ran out (the text is then empty).
bool DecodeMessageText(MessageText& m, bool withControlLines);
// The same for a text's bytes read already (the loaded text is let go).
bool DecodeMessageBytes(MessageText& m, std::string_view raw, bool withControlLines);
// The text decoded again from rawText (after Alt-K).
bool RedecodeMessageText(MessageText& m, bool withControlLines);
// A header field of the message in UTF-8: in the text's set when a kludge
// named it, else by the field's own bytes.
std::string HeaderFieldText(const MessageText& m, const std::string& field);
// Breaks the text into the reader's screen lines (textLength cut to what
// the buffer holds before its last byte); the text stays as it was read.
void BuildLineTable(MessageText& m);
void FreeLineTable(MessageText& m);
// The shown text of line k by the rule for showing a line.
std::string ShownLine(const MessageText& m, int k);
// Byte i of the text in the order its lines read it (line_breaks.h).
uint8_t LineByte(const MessageText& m, int32_t i);
// What line k is, by its first characters; LineColour gives each kind its
// colour.
enum class LineKind { kText, kQuote, kSignature, kTear, kOrigin, kControl };
LineKind ClassifyLine(const MessageText& m, int k);
