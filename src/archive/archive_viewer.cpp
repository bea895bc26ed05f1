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

// The header the message screen shows, from the archive's record.
FtiRecord HeaderOf(const ArchivedMessage& m) {
  FtiRecord h;
  h.from.set(Pc(m.from));
  h.to.set(Pc(m.to));
  h.subject.set(Pc(m.subject));
  h.date.set(Pc(m.date));
  h.msgNum = static_cast<uint16_t>(m.number);
  h.attributes = m.attributes;
  return h;
}

// The text as the reader holds one: PC characters, CR line ends, and the
// byte after it.
bool LoadText(const ArchivedMessage& m, MessageText& out) {
  std::string text = Pc(m.body);
  if (static_cast<int64_t>(text.size()) > kMaxTextLength) {
    text.resize(static_cast<size_t>(kMaxTextLength));
  }
  for (char& c : text) {
    if (c == '\n') c = '\r';
  }
  try {
    out.text.assign(std::max<size_t>(text.size() + 1, 4), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::copy(text.begin(), text.end(), out.text.begin());
  out.textLength = static_cast<int32_t>(text.size());
  out.header.textLength = out.textLength;
  return true;
}

void ShowArchiveStatus(const ArchivedMessage& m) {
  std::string where = Pc(m.board) + " " + Pc(m.tag.empty() ? m.area : m.tag);
  std::string line(1, ' ');
  line += Fitted(where + "  " + Pc(m.title), 54);
  line += " Alt-S Save  Alt-P Print";
  ui_print_abs(ScreenLines() - 1, 0, Colours().statusColour(),
               Fitted(line, ui_screen_cols()).c_str());
}

void Browse(const ArchivedMessage& m) {
  TextView v;
  StartTextView(v, gReader.message, nullptr);
  for (;;) {
    DrawQueuedLines(v);
    int k = ui_get_key();
    if (k == key::MouseClick || k == key::MouseClick2) {
      int row = 0, col = 0;
      ui_mouse_position(&row, &col);
      k = TextClickKey(row);
    } else if (key::IsCancel(k)) {
      return;
    }
    if (k == key::AltS || k == key::AltP) {
      if (k == key::AltS) {
        SaveMessage();
      } else {
        PrintMessage();
      }
      ShowArchiveStatus(m);
      continue;
    }
    ScrollTextView(v, k);
  }
}

}  // namespace

void ViewArchivedMessage(const ArchiveEntry& entry) {
  const ArchivedMessage& m = entry.message;
  // Alt-S and Alt-P write the reader's message of the packet's current
  // area; the archived message stands in for them while it is shown, and
  // theirs come back after.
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
  if (LoadText(m, gReader.message)) {
    BuildLineTable(gReader.message);
    DrawHeaderFrame();
    ClearMessageFields();
    DrawHeaderValues(gReader.message.header, gReader.message.header.msgNum, MarksOf(m.attributes),
                     m.kind == ArchivedKind::kNetmail);
    ShowArchiveStatus(m);
    Browse(m);
  } else {
    ShowError("Not enough memory to display message.");
  }
  gPacket.currentArea = packetArea;
  gReader = std::move(reader);
}
