/*
 * Lists the waiting replies in pages and lets the user view, edit or kill the chosen one.
 * ReplyManager runs the loop: it builds the lines of a page, calls PickList, lets TurnReplyPage
 * handle moves and passes a choice to Prompt. The list holds only positions and kinds, so
 * ReadEntry fetches a record anew whenever it is needed. An edit keeps the record's length and
 * leaves the positions good, but a kill shifts them, which is why Kill builds the list again.
 */
#include "reply/reply_manager.h"

#include <algorithm>
#include <cstdio>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "platform/text.h"
#include "reply/compose_reply.h"
#include "reply/netmail_entry.h"
#include "reply/reply_editor.h"
#include "reply/reply_viewer.h"
#include "services/boxes.h"
#include "services/pick_list.h"
#include "ui/ui.h"

namespace {

constexpr Attr kListAttr = 0x1B;
constexpr Attr kNetmailAttr = 0x1E;

constexpr PromptItem kView = PromptItem::kFirst;
constexpr PromptItem kEdit = PromptItem::kSecond;
constexpr PromptItem kKill = PromptItem::kThird;
constexpr PromptLetters kVekLetters = {"VEK", kView, PromptItem::kNone, kView};

const char* IndexName(ReplyKind kind) {
  return kind == ReplyKind::kReply ? "*.UPI" : "*.NET";
}

// Cuts the text to fit and closes it with a zero: a field of 36 takes at most 35 characters.
template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, field);
  field[n] = 0;
}

// The entry's record as it stands in its index.
struct Entry {
  ReplyEntry at;
  std::string indexPath;
  std::string record;
  std::string fileName;
};

// On false the record must not be used, and fileName is left as it was, which is empty in a fresh
// Entry.
bool ReadEntry(const PacketSession& packet, const ReplyEntry& e, Entry* out) {
  out->at = e;
  out->indexPath = IndexPath(packet, e.kind);
  if (!ReadIndexRecord(out->indexPath, LayoutOf(e.kind), e.position, &out->record)) return false;
  out->fileName = RecordFileName(out->record, LayoutOf(e.kind));
  return true;
}

const uint8_t* Bytes(const std::string& record) {
  return reinterpret_cast<const uint8_t*>(record.data());
}

std::string LineOf(const Entry& e) {
  if (e.at.kind == ReplyKind::kReply) {
    UpiRecord r;
    DecodeUpiRecord(Bytes(e.record), &r);
    return ReplyListLine(FieldText(r.from), FieldText(r.to), FieldText(r.subject),
                         FieldText(r.echoTag));
  }
  NetRecord r;
  DecodeNetRecord(Bytes(e.record), &r);
  return ReplyListLine(FieldText(r.fromUserName), FieldText(r.toUserName), FieldText(r.subject),
                       FieldText(r.echoTag));
}

void OpenListWindow() {
  ui_window_anchor(ui_open_window(2, 3, ScreenLines() - 6, 76, 2, kListAttr, kListAttr),
                   kAnchorBottom);
  // The gaps between the headings follow the widths in ReplyListLine: 5 + 18 + 1 = 24, 24 + 18 + 1
  // = 43, 43 + 20 + 1 = 64. Change both together.
  ui_print_abs(3, 5, kListAttr, "From");
  ui_print_abs(3, 24, kListAttr, "To");
  ui_print_abs(3, 43, kListAttr, "Subject");
  ui_print_abs(3, 64, kListAttr, "Area");
  for (int col = 4; col < 4 + 72; ++col) ui_put_cell_abs(4, col, 0xC4, kListAttr);
}

void ClearListArea() {
  ui_clear_region_abs(5, 5, ScreenLines() - 7, 74, kListAttr);
}

// Changes e.record in memory only; Edit writes it to the index. Leaving the form or an incomplete
// header returns before the text is opened and with the record untouched.
void EditReply(const PacketSession& packet, Entry& e) {
  UpiRecord r;
  DecodeUpiRecord(Bytes(e.record), &r);
  ReplyHeader h;
  CopyField(h.pvt, (r.flags & upiPrivate) ? "Y" : "N");
  CopyField(h.from, FieldText(r.from));
  CopyField(h.to, FieldText(r.to));
  CopyField(h.subject, FieldText(r.subject));
  if (!BeginHeaderForm(packet.infHeader, h, 4, true, true)) return;
  AddSubjectField(h, 3, true);
  if (!RunHeaderForm() || !HeaderComplete(h)) return;
  std::string text = ReplyTextPath(packet, e.fileName);
  if (!text.empty()) EditReplyText(text);
  // Just these two fields go back into the record; the others keep their decoded values, whatever
  // the form held.
  r.to.set(h.to);
  r.subject.set(h.subject);
  EncodeUpiRecord(r, reinterpret_cast<uint8_t*>(e.record.data()));
}

void EditNetmail(const PacketSession& packet, Entry& e) {
  NetRecord r;
  DecodeNetRecord(Bytes(e.record), &r);
  std::vector<AttributeField> row = NetmailAttributeRow(packet.infHeader.netmailFlags);
  NetmailHeader h = NetmailHeaderOf(r, row);
  // A part left out of a typed address keeps the netmail's own.
  NetAddress read = {r.destZone, r.destNet, r.destNode, r.destPoint};
  if (!ShowNetmailHeaderForm(packet.infHeader, h, read, row, true, true)) return;
  // An empty address ends the edit here, before the text is opened.
  if (!HeaderComplete(h.names) || !h.address[0]) return;
  std::string text = ReplyTextPath(packet, e.fileName);
  if (!text.empty()) EditReplyText(text);
  r.toUserName.set(h.names.to);
  r.subject.set(h.names.subject);
  NetAddress to = read;
  ParseNetAddress(h.address, &to);
  r.destZone = to.zone;
  r.destNet = to.net;
  r.destNode = to.node;
  r.destPoint = to.point;
  // Bits the form does not show stay as they were.
  uint16_t shown = netPrivate;
  // The private bit counts as shown even if the row has no field for it. With shown = 0x0083, an
  // attribute of 0x0181 keeps 0x0100; if the form yields 0x0002, the result is 0x0102.
  for (const AttributeField& f : row) shown |= f.bit;
  r.attribute = static_cast<uint16_t>((r.attribute & ~shown) | NetmailAttributeWord(h, row));
  EncodeNetRecord(r, reinterpret_cast<uint8_t*>(e.record.data()));
}

void Edit(const PacketSession& packet, Entry& e) {
  if (!packet.editorFound) {
    ShowNotice("Cannot seem to find the editor!");
    return;
  }
  std::string before = e.record;
  if (e.at.kind == ReplyKind::kReply) {
    EditReply(packet, e);
  } else {
    EditNetmail(packet, e);
  }
  // An unchanged record needs no new index file. The text is a separate file, so changes made to
  // it in the editor stay, whether or not the index is written.
  if (e.record == before) return;
  if (!RewriteIndexRecord(e.indexPath, LayoutOf(e.at.kind), e.at.position, e.record)) {
    std::string message = std::string("Error writing ") + IndexName(e.at.kind) + " file.";
    ShowError(message.c_str());
  }
}

// False when nothing is left to list.
bool Kill(const PacketSession& packet, const Entry& e, ReplyList* list) {
  int left = 0;
  // The index goes first: if it cannot be replaced, the text file stays and the record still has
  // its text.
  switch (KillIndexRecords(e.indexPath, LayoutOf(e.at.kind), e.fileName, &left)) {
    case KillResult::kKilled: {
      std::string text = ReplyTextPath(packet, e.fileName);
      if (!text.empty()) platform::DeleteFile(text);
      if (e.at.kind == ReplyKind::kNetmail && left == 0) platform::DeleteFile(e.indexPath);
      // The text and an empty netmail index have to be deleted before this call, because any other
      // file in the folder makes it keep the reply index.
      RemoveEmptyReplyIndex(packet);
      break;
    }
    case KillResult::kUnreadable:
      ShowError((std::string("Error reading ") + IndexName(e.at.kind) + " file.").c_str());
      break;
    case KillResult::kNotWritten:
      ShowError("Disk Full");
      break;
  }
  return BuildReplyList(packet, list);
}

// What the list loop does next: kStay shows the same list again, kKilled means the list was
// rebuilt and may be shorter, kEmpty ends the manager.
enum class Chosen { kStay, kKilled, kEmpty };

Chosen Prompt(const PacketSession& packet, const ReplyEntry& chosen, ReplyList* list) {
  // The literal is split after each \x1B because a hex escape takes in every hex digit that
  // follows, and the F behind it is one.
  OpenChoicePrompt(
      " \x1B"
      "F.(\x1B"
      "F/V\x1B"
      "F.)iew,(\x1B"
      "F/E\x1B"
      "F.)dit,(\x1B"
      "F/K\x1B"
      "F.)ill ==> \x1B"
      "F/V\b",
      true);
  ui_cursor(kCursorNormal);
  int k = ui_get_key();
  ui_cursor(kCursorHidden);
  Entry e;
  bool readable = ReadEntry(packet, chosen, &e);
  PromptItem item = PromptAnswer(k, kVekLetters);
  Chosen outcome = Chosen::kStay;
  // An unreadable record is reported only once an action was picked; any other key just closes the
  // prompt.
  if (item != PromptItem::kNone && !readable) {
    ShowError((std::string("Error reading ") + IndexName(chosen.kind) + " file.").c_str());
  } else if (item == kView) {
    std::string text = ReplyTextPath(packet, e.fileName);
    if (!text.empty() && platform::IsRegularFile(text)) {
      // The viewer draws over the list and the prompt, so the screen is saved and put back around
      // it.
      ScreenImage screen = ui_save_screen();
      ViewReply(packet, e.fileName, chosen.kind);
      ui_restore_screen(screen);
    }
  } else if (item == kEdit) {
    Edit(packet, e);
  } else if (item == kKill) {
    // The parameter chosen refers into the list that Kill replaces, so it must not be used after
    // this call; the Entry has its own copy.
    outcome = Kill(packet, e, list) ? Chosen::kKilled : Chosen::kEmpty;
  }
  ui_close_window();
  return outcome;
}

}  // namespace

bool BuildReplyList(const PacketSession& packet, ReplyList* list) {
  *list = ReplyList{};
  for (ReplyKind kind : {ReplyKind::kReply, ReplyKind::kNetmail}) {
    for (int64_t position : RecordPositions(IndexPath(packet, kind), LayoutOf(kind))) {
      list->entries.push_back({position, kind});
      if (kind == ReplyKind::kNetmail) ++list->netmails;
    }
  }
  if (!list->entries.empty()) return true;
  std::string message = "There are no replies for " + packet.boardName + ".";
  ShowError(message.c_str());
  return false;
}

// The rows between the rule on row 4 and the window's bottom border on row ScreenLines() - 6: with
// 25 lines, rows 5 to 18, which is 14.
int ReplyPageSize() {
  return ScreenLines() - 11;
}

std::string ReplyListLine(const std::string& from, const std::string& to,
                          const std::string& subject, const std::string& echoTag) {
  return Fitted(from, 18) + " " + Fitted(to, 18) + " " + Fitted(subject, 20) + " " +
         Fitted(echoTag, 10);
}

bool TurnReplyPage(const PickResult& result, int pageSize, int count, int shown, int* first,
                   int* selection) {
  // With pages of 14 and 33 entries, the page from 28 shows 5, so going back starts at 28 + 5 - 28
  // = 5. Going up past the top then selects line min(14, 28) - 1 = 13, while PgUp takes the index
  // PickList returned.
  if (result.exit == PickExit::kPgUp || result.exit == PickExit::kUpPast) {
    *first = std::max(0, *first + shown - 2 * pageSize);
    *selection =
        result.exit == PickExit::kUpPast ? std::min(pageSize, count - *first) - 1 : result.index;
    return true;
  }
  return TurnPage(result, pageSize, count, first, selection);
}

void ReplyManager(const PacketSession& packet) {
  ReplyList list;
  if (!BuildReplyList(packet, &list)) return;
  OpenListWindow();
  int page = ReplyPageSize();
  int first = 0, selection = 0;
  for (;;) {
    // A resize while this or another screen was up: the page that holds the
    // selection at the new size.
    if (ReplyPageSize() != page) {
      page = ReplyPageSize();
      RealignPage(page, &first, &selection);
    }
    int count = static_cast<int>(list.entries.size());
    PickArgs args;
    args.top = 4;
    args.left = 3;
    args.bottom = ScreenLines() - 6;
    args.right = 76;
    args.borderStyle = 2;
    for (int i = first; i < first + page && i < count; ++i) {
      Entry e;
      bool read = ReadEntry(packet, list.entries[i], &e);
      // An unreadable record still gets an empty line, since the picked index plus first must lead
      // to the same entry in the list.
      args.items.push_back(read ? LineOf(e) : std::string());
      args.itemAttrs.push_back(list.entries[i].kind == ReplyKind::kNetmail ? kNetmailAttr
                                                                           : kListAttr);
    }
    args.initial = selection;
    args.hasPrevious = first > 0;
    args.hasNext = first + page < count;
    args.followsResize = true;
    int shown = static_cast<int>(args.items.size());
    PickResult picked = PickList(args);
    // A choice has to come back false from here, as it is tested for only afterwards.
    if (TurnReplyPage(picked, page, count, shown, &first, &selection)) continue;
    if (picked.exit != PickExit::kChosen) break;
    selection = picked.index;
    Chosen outcome = Prompt(packet, list.entries[first + picked.index], &list);
    if (outcome == Chosen::kEmpty) break;
    if (outcome == Chosen::kKilled) {
      ClearListArea();
      int left = static_cast<int>(list.entries.size());
      // If the kill emptied the last page, step back to the page that holds the last entry: with
      // pages of 14, first = 14 and 14 entries left, 13 / 14 * 14 gives 0. Here left is at least
      // 1, because kEmpty has already ended the loop.
      if (first >= left) first = (left - 1) / page * page;
    }
  }
  ui_close_window();
}
