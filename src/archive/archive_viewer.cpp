// An archived message on the reader's message screen.
#include <algorithm>
#include <new>
#include <string>

#include "archive/archive_search.h"
#include "config/reader_config.h"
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

// R and r, as the reader takes them.
constexpr int kReplyKey = 0x1352;
constexpr int kReplyKeyLower = 0x1372;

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
  line += Fitted(where + "  " + Pc(m.title), 45);
  line += " R Reply  Alt-S Save  Alt-P Print";
  ui_print_abs(ScreenLines() - 1, 0, Colours().statusColour(),
               Fitted(line, ui_screen_cols()).c_str());
}

// Alt-S and Alt-P as in the reader, the archived area's title in the
// header block and the message alone in it; Alt-K shows or hides the kludge
// and SEEN-BY lines, as in the reader, from the text's top; R replies in
// the message's board.
void Browse(const ArchivedMessage& m, MessageText& text, bool* showControlLines,
            ArchiveReplyBoards& boards) {
  const MessageCopy copy{text, text.header.msgNum, Pc(m.title)};
  TextView v;
  StartTextView(v, text, nullptr);
  BrowseTextView(v, [&](int k) {
    if (k == key::AltK) {
      *showControlLines = !*showControlLines;
      RedecodeMessageText(text, *showControlLines);
      BuildLineTable(text);
      BlankTextArea();
      StartTextView(v, text, nullptr);
    } else if (k == kReplyKey || k == kReplyKeyLower) {
      ReplyToArchived(boards, m, text);
      ShowArchiveStatus(m);
    } else if (k == key::AltS || k == key::AltP) {
      if (k == key::AltS) {
        SaveMessage(copy);
      } else {
        PrintMessage(copy);
      }
      ShowArchiveStatus(m);
    }
  });
}

}  // namespace

// Alt-K's choice is the reader's: it holds for every text until pressed
// again.
void ViewArchivedMessage(const ArchiveEntry& entry, ArchiveReplyBoards& boards) {
  const ArchivedMessage& m = entry.message;
  MessageText text;
  text.header = HeaderOf(m);
  if (LoadText(m, gConfig.showControlLines, text)) {
    BuildLineTable(text);
    DrawHeaderFrame();
    ClearMessageFields();
    DrawHeaderValues(text, text.header.msgNum, MarksOf(m.attributes),
                     m.kind == ArchivedKind::kNetmail);
    ShowArchiveStatus(m);
    Browse(m, text, &gConfig.showControlLines, boards);
  } else {
    ShowError("Not enough memory to display message.");
  }
}
