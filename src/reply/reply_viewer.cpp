/*
 * Shows a saved reply by turning its index record and text file into a message for the reader's
 * own screen functions. ViewReply first has FindRecord fetch the header, area tag and count, then
 * loads and decodes the text, builds the line table, and only then draws and browses. A failure on
 * the way therefore gives an error box and leaves the message screen undrawn.
 */
#include "reply/reply_viewer.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "config/reader_config.h"
#include "packet/packet_formats.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/text_view.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

// A name without a dot is returned whole, since find then gives npos.
std::string AreaOf(const std::string& fileName) {
  return fileName.substr(0, fileName.find('.'));
}

struct Found {
  FtiRecord header;
  std::string echoTag;
  uint16_t ofCount = 1;
};

// The record of the reply and the records of its area after it; false when
// the index cannot be read.
bool FindRecord(const PacketSession& packet, const std::string& fileName, ReplyKind kind,
                Found* found) {
  const IndexLayout& layout = LayoutOf(kind);
  std::string path = IndexPath(packet, kind);
  // VisitIndexRecords uses a plain fopen, which could wait on a fifo, so anything but a regular
  // file is turned away first.
  if (!platform::IsRegularFile(path)) return false;
  bool seen = false;
  return VisitIndexRecords(path, layout, [&](int64_t, const std::string& record) {
    std::string name = RecordFileName(record, layout);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(record.data());
    // Counting starts behind the first match: with records 7.001, 8.001, 7.002 and 7.003 in the
    // file, viewing 7.001 gives 3 and viewing 7.002 gives 2. A later record of the same name
    // counts as one more of its area.
    if (seen) {
      if (EqualsNoCase(AreaOf(name), AreaOf(fileName))) ++found->ofCount;
    } else if (EqualsNoCase(name, fileName)) {
      seen = true;
      if (kind == ReplyKind::kReply) {
        UpiRecord r;
        DecodeUpiRecord(bytes, &r);
        found->header = ReplyHeaderOf(r);
        found->echoTag = FieldText(r.echoTag);
      } else {
        NetRecord r;
        DecodeNetRecord(bytes, &r);
        found->header = ReplyHeaderOf(r);
        found->echoTag = FieldText(r.echoTag);
      }
    }
  });
}

enum class TextRead { kRead, kUnreadable, kNoMemory };

// Texts longer than the reader's limit are shown cut, as the reader cuts
// them.
TextRead LoadReplyText(const std::string& path, MessageText& m) {
  std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
  if (!f) return TextRead::kUnreadable;
  int64_t size = std::min(std::max<int64_t>(platform::FileSizeOf(f), 0), kMaxTextLength);
  try {
    // The buffer is filled with zeros and one byte longer than the text, so a zero follows it; an
    // empty file still gets 4 bytes, one of 10 gets 11.
    m.text.assign(static_cast<size_t>(std::max<int64_t>(size + 1, 4)), 0);
  } catch (const std::bad_alloc&) {
    std::fclose(f);
    return TextRead::kNoMemory;
  }
  size_t got = std::fread(m.text.data(), 1, static_cast<size_t>(size), f);
  std::fclose(f);
  // Both lengths come from the bytes really read, which may be fewer than the size asked for.
  m.header.textLength = static_cast<int32_t>(got);
  m.textLength = m.header.textLength;
  return TextRead::kRead;
}

void ShowReplyStatus(const std::string& echoTag) {
  std::string line(1, ' ');
  line += Fitted(echoTag, 50);
  line += "             Personal:   0   ";
  // Fitting the line to the full screen width overwrites whatever the row held before.
  ui_print_abs(ScreenLines() - 1, 0, Colours().statusColour(),
               Fitted(line, ui_screen_cols()).c_str());
}

void Browse(const MessageText& reply) {
  // The reply's text stands below a blank row under the header box.
  TextView v;
  StartTextView(v, reply, nullptr, kTextTop + 1);
  BrowseTextView(v);
}

FtiRecord HeaderWith(const FixedText<36>& from, const FixedText<36>& to,
                     const FixedText<72>& subject, uint32_t written) {
  FtiRecord h;
  h.from = from;
  h.to = to;
  h.subject = subject;
  h.date.set(DateStamp(written));
  h.msgNum = 1;
  return h;
}

}  // namespace

FtiRecord ReplyHeaderOf(const UpiRecord& r) {
  return HeaderWith(r.from, r.to, r.subject, r.written);
}

FtiRecord ReplyHeaderOf(const NetRecord& r) {
  FtiRecord h = HeaderWith(r.fromUserName, r.toUserName, r.subject, r.written);
  h.origZone = static_cast<uint16_t>(r.destZone);
  h.origNet = static_cast<uint16_t>(r.destNet);
  h.origNode = static_cast<uint16_t>(r.destNode);
  return h;
}

void ViewReply(const PacketSession& packet, const std::string& fileName, ReplyKind kind) {
  Found found;
  if (!FindRecord(packet, fileName, kind, &found)) {
    ShowError(kind == ReplyKind::kReply ? "Error reading *.UPI file."
                                        : "Error reading *.NET file.");
    return;
  }
  MessageText reply;
  // The header must be in place before the text is loaded: LoadReplyText stores the length in it,
  // and a later assignment would wipe that out.
  reply.header = found.header;
  TextRead read = LoadReplyText(ReplyTextPath(packet, fileName), reply);
  // A text that was read but cannot be decoded is reported as lack of memory.
  if (read == TextRead::kRead && !DecodeMessageText(reply, false)) read = TextRead::kNoMemory;
  if (read == TextRead::kRead) {
    BuildLineTable(reply);
    DrawHeaderFrame();
    ClearMessageFields();
    DrawHeaderValues(reply, found.ofCount, 0, kind == ReplyKind::kNetmail);
    ShowReplyStatus(found.echoTag);
    Browse(reply);
  } else {
    ShowError(read == TextRead::kNoMemory ? "Not enough memory to display message."
                                          : "Error reading message file.");
  }
}
