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
#include "reader/reader_ops.h"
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
bool LoadText(const ArchivedMessage& m) {
  std::string text = Pc(m.body);
  for (char& c : text) {
    if (c == '\n') c = '\r';
  }
  try {
    gReader.messageText.assign(std::max<size_t>(text.size() + 1, 4), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::copy(text.begin(), text.end(), gReader.messageText.begin());
  gReader.textLength = static_cast<int32_t>(text.size());
  gReader.currentHeader.textLength = gReader.textLength;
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

}  // namespace

void ViewArchivedMessage(const ArchiveEntry& entry) {
  const ArchivedMessage& m = entry.message;
  // The message screen and Alt-S and Alt-P read the message and its area
  // from the reader's and the packet's state; the archived message stands
  // in for the packet's while it is shown, and theirs comes back after.
  ReaderState reader = std::move(gReader);
  gReader = ReaderState{};
  AreaNode area;
  area.echoTag = Pc(m.tag);
  area.title = Pc(m.title);
  area.areaNumber = m.area;
  area.totalMessages = 1;
  AreaNode* packetArea = gPacket.currentArea;
  gPacket.currentArea = &area;

  gReader.currentHeader = HeaderOf(m);
  gReader.highestMsgNum = gReader.currentHeader.msgNum;
  MessageNode node;
  node.msgNum = gReader.currentHeader.msgNum;
  node.position = 1;
  node.attributes = m.attributes;
  gReader.messages.push_back(node);
  gReader.currentMessage = 0;
  if (LoadText(m)) {
    BuildLineTable();
    DrawHeaderFrame();
    ClearMessageFields();
    DrawHeaderValues(m.kind == ArchivedKind::kNetmail);
    ShowArchiveStatus(m);
    BrowseText(kTextTop, [&m](int k) {
      if (k == key::AltS) SaveMessage();
      if (k == key::AltP) PrintMessage();
      if (k == key::AltS || k == key::AltP) ShowArchiveStatus(m);
    });
  } else {
    ShowError("Not enough memory to display message.");
  }
  gPacket.currentArea = packetArea;
  gReader = std::move(reader);
}
