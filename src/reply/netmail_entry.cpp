/*
 * Takes one netmail from header form to stored record. EnterNetmail picks the text's name, then
 * loops: the form fills the header buffers, the editor works on the text file, and the prompt
 * saves, kills or goes round again. The Netmail struct carries the buffers between these steps,
 * and its last read address supplies the parts a typed address leaves out. The index record is
 * built from the buffers only on Save, after any text still waiting in a kept copy is stored.
 * Attribute fields are matched to their bits by position in one row, built once per netmail.
 */
#include "reply/netmail_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/reader_config.h"
#include "packet/archives.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "reply/quote.h"
#include "reply/reply_editor.h"
#include "reply/reply_index.h"
#include "reply/signatures.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

// Where the next label goes: c + s, and what some labels add to make room.
enum class Step { kPlain, kLessOne, kLessTwo, kRoomFor14, kRoomFor15 };

struct OfferedAttribute {
  uint16_t bit;
  const char* label;
  Step step;
};
// The order here is the order on the form. More entries than kMaxNetmailAttributes do not compile,
// which keeps a row within NetmailHeader::attributes.
const OfferedAttribute kOffered[kMaxNetmailAttributes] = {
    {netCrash, "Crash: ", Step::kPlain},
    {netFileRequest, "Freq: ", Step::kLessOne},
    {netFileAttach, "F/Attach: ", Step::kRoomFor14},
    {netKillSent, "Kill/Sent: ", Step::kRoomFor15},
    {netHold, "Hold: ", Step::kLessTwo},
    {netDirect, "Direct: ", Step::kPlain},
    {netImmediate, "Imm: ", Step::kPlain},
};

// A step s of 12 or less is raised to 14 after F/Attach, and one of 13 or less to 15 after
// Kill/Sent, as narrow steps would crowd these long labels; wider steps stay as they are.
int NextColumn(int c, int s, Step step) {
  switch (step) {
    case Step::kPlain:
      return c + s;
    case Step::kLessOne:
      return c + s - 1;
    case Step::kLessTwo:
      return c + s - 2;
    case Step::kRoomFor14:
      return c + s + (s <= 12 ? 14 - s : 0);
    case Step::kRoomFor15:
      return c + s + (s <= 13 ? 15 - s : 0);
  }
  return c + s;
}

// An empty field holds only its terminator and so counts as no; a lower-case y counts as yes.
bool IsYes(const char* field) {
  return AsciiUpper(field[0]) == 'Y';
}

// Cuts the text to N - 1 characters and always ends it. N comes from the array itself, so a plain
// pointer does not compile here.
template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

NetAddress UsersAddress(const InfHeader& inf) {
  return {static_cast<int16_t>(inf.zone), static_cast<int16_t>(inf.net),
          static_cast<int16_t>(inf.node), static_cast<int16_t>(inf.point)};
}

// One netmail being written: its buffers and its text file.
struct Netmail {
  PacketSession* packet = nullptr;
  // The address the Addr field read last: a part left out of a typed
  // address is taken from it. Each netmail starts from the user's own.
  NetAddress read;
  // Not owned: the caller's area must outlive the netmail.
  const AreaNode* area = nullptr;
  NetmailHeader header;
  // Entry i describes header.attributes[i], so the row must not change while the netmail is
  // written.
  std::vector<AttributeField> row;
  std::string textName;
  std::string textPath;
};

NetRecord RecordOf(const Netmail& m) {
  NetRecord r;
  r.fromUserName.set(m.header.names.from);
  r.toUserName.set(m.header.names.to);
  r.subject.set(m.header.names.subject);
  // Starting from the address last read fills in a part the field leaves out; a text that cannot
  // be read leaves that address whole.
  NetAddress to = m.read;
  ParseNetAddress(m.header.address, &to);
  r.destZone = to.zone;
  r.destNet = to.net;
  r.destNode = to.node;
  r.destPoint = to.point;
  r.attribute = NetmailAttributeWord(m.header, m.row);
  r.fileName.set(m.textName);
  r.echoTag.set(m.area->echoTag);
  r.written = static_cast<uint32_t>(platform::Now());
  return r;
}

// The text keeps a Ctrl-Z the editor left: the door takes netmail texts as
// they are. False when the record could not be written.
bool Save(const Netmail& m) {
  if (!StoreUnstoredText(m.textPath)) return false;
  std::string upi = IndexPath(*m.packet, ReplyKind::kReply);
  CreateReplyIndex(upi);
  if (!AppendNetRecord(IndexPath(*m.packet, ReplyKind::kNetmail), RecordOf(m))) {
    ShowError("Error accessing netmail file.");
    return false;
  }
  // Added only once the record is written, so a Save that failed and is tried again does not sign
  // the text twice.
  std::string signature = GetSignatureLine(*m.packet);
  if (!signature.empty()) AppendToReplyText(m.textPath, "\r\n... " + signature + "\r\n");
  return true;
}

enum class Prompted { kDone, kEditAgain };

// A Save that cannot write the record keeps the prompt, as for a reply:
// a text without its record is never sent.
Prompted KesPrompt(const Netmail& m) {
  bool noted = OpenLostCharactersNote(m.textPath);
  OpenKesPrompt(false);
  // The prompt's window lies over the note's, if one was opened, so one or two windows are closed.
  auto close = [noted]() {
    ui_close_window();
    if (noted) ui_close_window();
  };
  for (;;) {
    ui_cursor(kCursorNormal);
    int k = ui_get_key();
    ui_cursor(kCursorHidden);
    switch (PromptAnswer(k, kKesLetters)) {
      case kKesSave:
        // This break leaves only the switch: the prompt stays open and waits for another key.
        if (!Save(m)) break;
        close();
        return Prompted::kDone;
      case kKesKill:
        if (!ConfirmKill(m.textPath)) break;
        // A kept copy is found by the text's path, so one left behind would be taken up by a later
        // netmail given the same name.
        DropUnstoredText(m.textPath);
        platform::DeleteFile(m.textPath);
        close();
        return Prompted::kDone;
      case kKesEdit:
        close();
        return Prompted::kEditAgain;
      case PromptItem::kNone:
        break;
    }
  }
}

bool NetmailComplete(const NetmailHeader& h) {
  return HeaderComplete(h.names) && h.address[0];
}

}  // namespace

std::vector<AttributeField> NetmailAttributeRow(uint16_t netmailFlags) {
  int n = 0;
  for (const OfferedAttribute& a : kOffered)
    if (netmailFlags & a.bit) ++n;
  std::vector<AttributeField> row;
  // Nothing offered means no row, and no division by zero below.
  if (n == 0) return row;
  // With all seven offered, s is 80 / 7 = 11 and the labels start at columns 1, 12, 22, 36, 51, 60
  // and 71; the last field, after "Imm: ", is at 76.
  int s = 80 / n;
  int c = 1;
  for (const OfferedAttribute& a : kOffered) {
    if ((netmailFlags & a.bit) == 0) continue;
    int width = static_cast<int>(std::strlen(a.label));
    row.push_back({a.bit, a.label, c, c + width});
    c = NextColumn(c, s, a.step);
  }
  return row;
}

NetmailHeader NetmailHeaderOf(const NetRecord& r, const std::vector<AttributeField>& row) {
  NetmailHeader h;
  CopyField(h.names.pvt, (r.attribute & netPrivate) ? "Y" : "N");
  CopyField(h.names.from, FieldText(r.fromUserName));
  CopyField(h.names.to, FieldText(r.toUserName));
  CopyField(h.names.subject, FieldText(r.subject));
  CopyField(h.address, NetAddressText({r.destZone, r.destNet, r.destNode, r.destPoint}));
  for (size_t i = 0; i < row.size(); ++i)
    CopyField(h.attributes[i], (r.attribute & row[i].bit) ? "Y" : "N");
  return h;
}

// Starts from zero, so a bit the row does not offer stays clear. The row must be the one the
// fields were filled by, as they are paired by index.
uint16_t NetmailAttributeWord(const NetmailHeader& h, const std::vector<AttributeField>& row) {
  uint16_t word = IsYes(h.names.pvt) ? netPrivate : 0;
  for (size_t i = 0; i < row.size(); ++i)
    if (IsYes(h.attributes[i])) word |= row[i].bit;
  return word;
}

// Returns 1 to refuse the text and 0 to take it. With 1:10/20.3 last read, "30" becomes 1:10/30.0,
// and the next typed address is completed from that.
int CheckNetAddress(NetAddress& last, char* text, int* cursor) {
  NetAddress read = last;
  if (!ParseNetAddress(text, &read)) {
    ShowError("Addr: zone:net/node.point, for example 1:234/567.");
    return 1;
  }
  last = read;
  // Four parts of five digits and three separators take 23 characters; the cut keeps any longer
  // text, with its terminator, inside the field's buffer.
  std::string full = NetAddressText(read).substr(0, kAddressWidth);
  std::memcpy(text, full.c_str(), full.size() + 1);
  *cursor = static_cast<int>(full.size());
  return 0;
}

bool ShowNetmailHeaderForm(const InfHeader& inf, NetmailHeader& h, NetAddress& read,
                           const std::vector<AttributeField>& row, bool pvtLocked,
                           bool fromLocked) {
  // Rows count from 0 here, so the attributes on row 5 need a sixth.
  if (!BeginHeaderForm(inf, h.names, row.empty() ? 5 : 6, pvtLocked, fromLocked)) return false;
  Attr attr = Colours().windowColour();
  // The form is given a pointer into this string, which therefore has to live until RunHeaderForm
  // returns.
  std::string address(kAddressWidth, '*');
  ui_print_at(3, 1, attr, "Addr: ");
  ui_form_field(3, 7, h.address, address.c_str(),
                [&read](char* text, int* cursor) { return CheckNetAddress(read, text, cursor); });
  AddSubjectField(h.names, 4, fromLocked);
  for (size_t i = 0; i < row.size(); ++i) {
    ui_print_at(5, row[i].labelCol, attr, row[i].label);
    ui_form_field(5, row[i].fieldCol, h.attributes[i], "Y", nullptr);
  }
  return RunHeaderForm();
}

void EnterNetmail(PacketSession& packet, const AreaNode& writtenIn, const MessageText* answering) {
  const bool isReply = answering != nullptr;
  if (!packet.editorFound) {
    ShowNotice("Cannot seem to find the editor!");
    return;
  }
  bool quote = false;
  if (!StartWriting(writtenIn, isReply, &quote)) return;
  const AreaNode* area = &writtenIn;
  std::string dir = ReplyDirectory(packet);
  int number =
      NextReplyNumber(IndexPath(packet, ReplyKind::kNetmail), kNetLayout, area->areaNumber);
  number = FreeReplyNumber(dir, area->areaNumber, number);
  // Checked before the form opens, so that nothing typed is lost.
  if (number > kMaxReplyNumber) {
    ShowError("999 replies wait in this area; no more can be written.");
    return;
  }
  Netmail m;
  m.packet = &packet;
  m.area = area;
  m.textName = ReplyTextName(area->areaNumber, number);
  m.textPath = dir + m.textName;
  m.read = UsersAddress(packet.infHeader);

  FtiRecord answered = AnsweredHeader(answering);
  m.header.names = InitialReplyHeader(packet.infHeader, isReply, area->areaFlags, answered);
  if (isReply) {
    char address[40];
    // The point is always 0 here. Three numbers of up to ten digits with the separators need 35
    // bytes at most, end included.
    std::snprintf(address, sizeof address, "%u:%u/%u.0", answered.origZone, answered.origNet,
                  answered.origNode);
    CopyField(m.header.address, address);
  }
  m.row = NetmailAttributeRow(packet.infHeader.netmailFlags);
  for (size_t i = 0; i < m.row.size(); ++i) CopyField(m.header.attributes[i], "N");
  bool pvtLocked = (area->areaFlags & (areaPrivateLocked | areaPrivateForced)) != 0;
  bool fromLocked = (area->areaFlags & areaAnyName) == 0;

  for (bool first = true;; first = false) {
    NetmailHeader before = m.header;
    bool accepted =
        ShowNetmailHeaderForm(packet.infHeader, m.header, m.read, m.row, pvtLocked, fromLocked) &&
        NetmailComplete(m.header);
    // A form left or incomplete may have changed the buffers, so the last accepted header is put
    // back; on later rounds the prompt then returns without the editor.
    if (!accepted) m.header = before;
    if (first) {
      // Nothing has been written to disk for this netmail yet, so leaving the first form needs no
      // clean-up.
      if (!accepted) return;
      if (!MakeReplyDirectory(packet)) {
        ShowError("Disk Full");
        return;
      }
      // First round only: writing the quote again would truncate the text already edited.
      if (quote) WriteQuoteFile(m.textPath, *answering, answered);
    }
    if (accepted) EditReplyText(m.textPath);
    if (KesPrompt(m) == Prompted::kDone) return;
  }
}
