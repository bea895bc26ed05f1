// An archived message on the reader's message screen.
#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "archive/archive_search.h"
#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/print_save.h"
#include "reader/reader_state.h"
#include "reader/text_view.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

std::string Pc(const std::string& utf8) {
  return platform::Utf8TextToCp437(utf8);
}

// The header the message screen shows, from the archive's record: its
// fields in UTF-8, as the text's kludge below names it.
FtiRecord HeaderOf(const ArchivedMessage& m) {
  FtiRecord h;
  h.from.set(m.from);
  h.to.set(m.to);
  h.subject.set(m.subject);
  h.date.set(m.date);
  h.msgNum = static_cast<uint16_t>(m.number);
  h.attributes = m.attributes;
  return h;
}

// The text as a packet would hold it: a kludge naming UTF-8 first, the
// archived kludge and SEEN-BY lines, the text, CR line ends; then decoded
// as the reader decodes texts.
bool LoadText(const ArchivedMessage& m, bool withControlLines, MessageText& out) {
  std::string raw =
      "\x01"
      "CHRS: UTF-8 4\r";
  size_t start = 0;
  while (start < m.kludges.size()) {
    size_t end = m.kludges.find('\n', start);
    if (end == std::string::npos) end = m.kludges.size();
    std::string line = m.kludges.substr(start, end - start);
    if (line.rfind("SEEN-BY:", 0) != 0) raw += '\x01';
    raw += line + '\r';
    start = end + 1;
  }
  raw += m.body;
  for (char& c : raw) {
    if (c == '\n') c = '\r';
  }
  if (static_cast<int64_t>(raw.size()) > kMaxTextLength) {
    raw.resize(static_cast<size_t>(kMaxTextLength));
  }
  try {
    out.text.assign(std::max<size_t>(raw.size() + 1, 4), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::copy(raw.begin(), raw.end(), out.text.begin());
  out.textLength = static_cast<int32_t>(raw.size());
  out.header.textLength = out.textLength;
  return DecodeMessageText(out, withControlLines);
}

void ShowArchiveStatus(const ArchivedMessage& m) {
  std::string where = Pc(m.board) + " " + Pc(m.tag.empty() ? m.area : m.tag);
  std::string line(1, ' ');
  line += Fitted(where + "  " + Pc(m.title), 54);
  line += " Alt-S Save  Alt-P Print";
  ui_print_abs(ScreenLines() - 1, 0, Colours().statusColour(),
               Fitted(line, ui_screen_cols()).c_str());
}

// Alt-S and Alt-P as in the reader; Alt-K shows or hides the kludge and
// SEEN-BY lines, as in the reader, from the text's top.
void Browse(const ArchivedMessage& m, bool* showControlLines) {
  TextView v;
  StartTextView(v, gReader.message, nullptr);
  BrowseTextView(v, [&](int k) {
    if (k == key::AltK) {
      *showControlLines = !*showControlLines;
      RedecodeMessageText(gReader.message, *showControlLines);
      BuildLineTable(gReader.message);
      BlankTextArea();
      StartTextView(v, gReader.message, nullptr);
    } else if (k == key::AltS || k == key::AltP) {
      if (k == key::AltS) {
        SaveMessage();
      } else {
        PrintMessage();
      }
      ShowArchiveStatus(m);
    }
  });
}

}  // namespace

void ViewArchivedMessage(const ArchiveEntry& entry) {
  const ArchivedMessage& m = entry.message;
  // Alt-S and Alt-P write the reader's message of the packet's current
  // area; the archived message stands in for them while it is shown, and
  // theirs come back after (with Alt-K's choice, which holds for every
  // text until it is pressed again).
  ReaderState reader = std::move(gReader);
  gReader = ReaderState{};
  AreaNode area;
  area.echoTag = Pc(m.tag);
  area.title = Pc(m.title);
  area.areaNumber = m.area;
  area.totalMessages = 1;
  AreaNode* packetArea = gPacket.currentArea;
  gPacket.currentArea = &area;

  gReader.message.header = HeaderOf(m);
  MessageNode node;
  node.msgNum = gReader.message.header.msgNum;
  node.position = 1;
  node.attributes = m.attributes;
  gReader.messages.push_back(node);
  gReader.currentMessage = 0;
  if (LoadText(m, reader.showControlLines, gReader.message)) {
    BuildLineTable(gReader.message);
    DrawHeaderFrame();
    ClearMessageFields();
    DrawHeaderValues(gReader.message, gReader.message.header.msgNum, MarksOf(m.attributes),
                     m.kind == ArchivedKind::kNetmail);
    ShowArchiveStatus(m);
    Browse(m, &reader.showControlLines);
  } else {
    ShowError("Not enough memory to display message.");
  }
  gPacket.currentArea = packetArea;
  gReader = std::move(reader);
}
