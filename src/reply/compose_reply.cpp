/*
 * Takes a reply or new message from its header form through the editor to a saved or discarded
 * file. ComposeReply checks the area, fills and shows the form, opens the reply index, picks a
 * free text file name, writes the quote if wanted and runs the editor; KesPrompt then loops until
 * Save or Kill ends the composition. A Composition carries the header, paths and index handle
 * through these steps. The text is on disk before its index record exists, and Save adds that
 * record last, before the signature. The form pieces and prompt helpers are shared with other
 * writers.
 */
#include "reply/compose_reply.h"

#include <cstdio>
#include <cstring>

#include "config/reader_config.h"
#include "packet/archives.h"
#include "packet/open_packet.h"
#include "packet/packet_state.h"
#include "platform/charset.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/text.h"
#include "reply/quote.h"
#include "reply/reply_editor.h"
#include "reply/reply_formats.h"
#include "reply/reply_index.h"
#include "reply/signatures.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

constexpr Attr kActiveField = 0x70;
constexpr Attr kLockedField = 0x1B;
// One less than the 36 bytes of the name buffers, as the subject width is one less than 72: the
// last byte is for the terminating zero.
constexpr int kNameWidth = 35;
constexpr int kSubjectWidth = 71;

template <size_t N>
void CopyField(char (&field)[N], const std::string& text) {
  // Text too long for the buffer is cut and still ends in a zero: a name buffer of 36 keeps 35
  // characters.
  std::snprintf(field, N, "%s", text.c_str());
}

// One composition: the form's buffers, the text file and the reply index,
// open from before the editor runs until Save or Kill.
struct Composition {
  PacketSession* packet = nullptr;
  // Borrowed from the caller of ComposeReply, so the area must outlive the composition.
  const AreaNode* area = nullptr;
  bool isReply = false;
  ReplyHeader header;
  std::string indexPath;
  std::string textName;
  std::string textPath;
  // Null whenever no file is open; those who close it set it to null so that it is not closed
  // twice.
  std::FILE* index = nullptr;
};

}  // namespace

PromptItem PromptAnswer(int k, const PromptLetters& p) {
  if (k == key::MouseClick || k == key::MouseClick2) {
    int row = 0, col = 0;
    ui_mouse_position(&row, &col);
    switch (PromptClickAt(row, col)) {
      case PromptClick::kFirst:
        return PromptItem::kFirst;
      case PromptClick::kSecond:
        return PromptItem::kSecond;
      case PromptClick::kThird:
        return PromptItem::kThird;
      case PromptClick::kOtherRow:
        return p.onOtherRow;
      case PromptClick::kNothing:
        return PromptItem::kNone;
    }
  }
  // Tested before the letters, so Esc and Enter get the prompt's own meaning and are not compared
  // as characters.
  if (key::IsCancel(k)) return p.onCancel;
  if (k == key::Enter || k == key::KeypadEnter) return p.onEnter;
  const PromptItem items[] = {PromptItem::kFirst, PromptItem::kSecond, PromptItem::kThird};
  for (int i = 0; i < 3; ++i)
    if (AsciiUpper(static_cast<char>(key::Char(k))) == p.letters[i]) return items[i];
  return PromptItem::kNone;
}

void OpenKesPrompt(bool shadow) {
  // The literal is split after each \x1B because a hex escape takes in all hex digits that follow,
  // and F is one: joined, it would read as \x1BF.
  OpenChoicePrompt(
      " \x1B"
      "F.(\x1B"
      "F/K\x1B"
      "F.)ill,(\x1B"
      "F/E\x1B"
      "F.)dit,(\x1B"
      "F/S\x1B"
      "F.)ave ==> \x1B"
      "F/S\b",
      shadow);
}

bool OpenLostCharactersNote(const std::string& textPath) {
  LostCharacters lost = CharactersLostInEdit(textPath);
  if (lost.count == 0) return false;
  std::string text = std::to_string(lost.count) +
                     (lost.count == 1 ? " character has" : " characters have") +
                     " no form in CP437 and goes as '?': ";
  // The sentence is built for one character and its verb changed otherwise: 3 gives "3 characters
  // have no form in CP437 and go as '?'".
  if (lost.count != 1) text.replace(text.find(" goes "), 6, " go ");
  // One blank on each side of the text. The cap leaves room for the two border columns, and a
  // longer list of characters is cut at the window's inner edge.
  int width = std::min(platform::TextColumns(text + lost.shown) + 2, ui_screen_cols() - 4);
  Attr attr = Colours().windowColour();
  int row = ScreenLines() - 18;
  WindowHandle note = ui_open_window(row, 0, row + 2, width + 1, 0, attr, attr, kCentreH);
  WindowRect inside{};
  // The result says whether a window is open, since KesPrompt closes one on true; a window without
  // a usable interior therefore still counts.
  if (!note || !ui_window_interior(note, &inside)) return note != 0;
  ui_put_text_abs(inside.top, inside.left + 1, attr, text + lost.shown, inside.right);
  return true;
}

namespace {

// The index as it is on disk now, opened by its name: while the editor ran
// it may have been removed (it is made again) or replaced (a handle kept
// from before would write into the file that is gone), and what the user
// saves must be recorded in the index that goes out.
bool ReopenIndex(Composition& c) {
  if (c.index) std::fclose(c.index);
  // Set before the steps that can fail, so a failure leaves null and not a closed handle.
  c.index = nullptr;
  if (!CreateReplyIndex(c.indexPath)) return false;
  // This mode keeps the records already there and fails when the file is missing, hence the
  // creation just before.
  c.index = std::fopen(c.indexPath.c_str(), "r+b");
  return c.index != nullptr;
}

bool Save(Composition& c) {
  // What the user typed reaches the reply text before its record is made.
  if (!StoreUnstoredText(c.textPath)) return false;
  bool recorded = false;
  if (ReopenIndex(c)) {
    UpiRecord r;
    r.from.set(c.header.from);
    r.to.set(c.header.to);
    r.subject.set(c.header.subject);
    r.fileName.set(c.textName);
    r.echoTag.set(c.area->echoTag);
    r.flags = AsciiUpper(c.header.pvt[0]) == 'Y' ? upiPrivate : 0;
    r.written = static_cast<uint32_t>(platform::Now());
    recorded = AppendUpiRecord(c.index, r);
  }
  // A handle whose write failed may still buffer a part of the record; it
  // goes, and a new try appends over whatever part reached the disk.
  if (c.index) std::fclose(c.index);
  c.index = nullptr;
  // Reached both when the index would not open and when the record was not written. The text file
  // stays, so KesPrompt can offer Save again.
  if (!recorded) {
    ShowError("Disk Full");
    return false;
  }
  // An end mark left in place would stand between the text and the signature appended next.
  StripTrailingEof(c.textPath);
  // Only a recorded reply gets this far, so a Save repeated after a failure does not add a second
  // signature.
  std::string signature = GetSignatureLine(*c.packet);
  if (!signature.empty()) AppendToReplyText(c.textPath, "\r\n... " + signature);
  c.packet->lastReplyFile = c.textPath;
  return true;
}

void Kill(Composition& c) {
  // Text still waiting to be stored goes along with the file, or it would outlive the reply it
  // belongs to.
  DropUnstoredText(c.textPath);
  platform::DeleteFile(c.textPath);
  // Closed before the index may be removed, as some systems refuse to delete an open file.
  if (c.index) std::fclose(c.index);
  c.index = nullptr;
  RemoveEmptyReplyIndex(*c.packet);
}

// The Kill/Edit/Save prompt; true when the reply was saved. A Save that
// cannot record the reply keeps the prompt: without its record the text
// would never be sent, and the user may free room and save again.
bool KesPrompt(Composition& c) {
  // Opened before the prompt, and so closed after it; `noted` remembers whether there is a second
  // window to close.
  bool noted = OpenLostCharactersNote(c.textPath);
  OpenKesPrompt(true);
  // Editing may have added or removed characters that CP437 lacks, so the note is worked out
  // afresh. The prompt is closed and reopened with it to keep the order of the windows.
  auto reopen = [&c, &noted]() {
    ui_close_window();
    if (noted) ui_close_window();
    noted = OpenLostCharactersNote(c.textPath);
    OpenKesPrompt(true);
  };
  bool saved = false;
  for (bool done = false; !done;) {
    ui_cursor(kCursorNormal);
    int k = ui_get_key();
    ui_cursor(kCursorHidden);
    switch (PromptAnswer(k, kKesLetters)) {
      case kKesSave:
        saved = Save(c);
        // A failed Save leaves the loop running with the text and header intact.
        done = saved;
        break;
      case kKesKill:
        // A refusal leaves the switch only, and the prompt waits for another key.
        if (!ConfirmKill(c.textPath)) break;
        Kill(c);
        done = true;
        break;
      case kKesEdit:
        // The form comes first with the values last accepted; leaving it with Esc skips the editor
        // and returns to the prompt.
        if (ShowReplyHeaderForm(c.packet->infHeader, c.header, c.area->areaFlags))
          EditReplyText(c.textPath);
        reopen();
        break;
      case PromptItem::kNone:
        break;
    }
  }
  ui_close_window();
  if (noted) ui_close_window();
  return saved;
}

}  // namespace

ReplyHeader InitialReplyHeader(const InfHeader& inf, bool isReply, uint16_t areaFlags,
                               const FtiRecord& answered) {
  ReplyHeader h;
  // A forced area makes even new messages private; elsewhere only a reply to a private message
  // starts as private.
  bool privateReply =
      (areaFlags & areaPrivateForced) != 0 || (isReply && (answered.attributes & attrPrivate) != 0);
  CopyField(h.pvt, privateReply ? "Y" : "N");
  // The alias wins when an area has both flags, though ShowReplyHeaderForm then still lets the
  // user edit it.
  if (areaFlags & areaAlias) {
    CopyField(h.from, FieldText(inf.aliasName));
  } else if (areaFlags & areaAnyName) {
    CopyField(h.from, gConfig.cfg.anyName.str());
  } else {
    CopyField(h.from, FieldText(inf.loginName));
  }
  CopyField(h.to, isReply ? FieldText(answered.from) : "All");
  CopyField(h.subject, isReply ? FieldText(answered.subject) : "");
  return h;
}

int CheckToName(const InfHeader& inf, char* text, int* cursor) {
  std::string name = text;
  size_t first = name.find_first_not_of(' ');
  name = first == std::string::npos ? std::string() : name.substr(first);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Compared after trimming, so "  sysop " matches too.
  if (EqualsNoCase(name, "SYSOP")) name = FieldText(inf.sysopName);
  // The sysop name may be longer than what was typed. Cutting it to 35 keeps the copy below, which
  // includes the terminating zero, within the 36 bytes of the To buffer.
  name.resize(std::min<size_t>(name.size(), kNameWidth));
  std::memcpy(text, name.c_str(), name.size() + 1);
  *cursor = static_cast<int>(name.size());
  return 0;
}

bool HeaderComplete(const ReplyHeader& h) {
  return h.subject[0] && h.from[0] && h.to[0];
}

bool BeginHeaderForm(const InfHeader& inf, ReplyHeader& header, int rows, bool pvtLocked,
                     bool fromLocked) {
  Attr attr = Colours().windowColour();
  // Two rows more than the fields, for the borders: 4 rows of fields give a window from 9 to 14.
  if (!ui_open_window(9, 0, 9 + rows + 1, 79, 0, attr, attr, kCentreBoth)) return false;
  ui_window_shadow(0x08);
  ui_border_text(kBorderBottom, 26, " F10 - Accept  ESC - Abort ", attr);
  const char* labels[] = {"Pvt : ", "From: ", "To  : "};
  for (int row = 0; row < 3; ++row) ui_print_at(row, 1, attr, labels[row]);
  std::string name(kNameWidth, '*');
  ui_form_begin(attr, kActiveField);
  ui_form_attr(kLockedField);
  ui_form_field(0, 7, header.pvt, "Y", nullptr, pvtLocked ? kFieldLocked : 0);
  ui_form_field(1, 7, header.from, name.c_str(), nullptr, fromLocked ? kFieldLocked : 0);
  // The check runs while the form does, after this function has returned, so `inf` must stay alive
  // until RunHeaderForm is done.
  ui_form_field(2, 7, header.to, name.c_str(),
                [&inf](char* text, int* cursor) { return CheckToName(inf, text, cursor); });
  return true;
}

void AddSubjectField(ReplyHeader& header, int row, bool fromLocked) {
  std::string subject(kSubjectWidth, '*');
  ui_print_at(row, 1, Colours().windowColour(), "Subj: ");
  ui_form_field(row, 7, header.subject, subject.c_str(), nullptr);
  // Fields are numbered in the order they were added: Pvt 0, From 1, To 2. The check answers with
  // the number of the field to fill in, or -1 to accept.
  constexpr int kFromField = 1, kToField = 2;
  // `row` and `fromLocked` are copied because the check outlives this call; `header` is held by
  // reference so that it sees what was typed, and must outlive the form.
  ui_form_check([&header, row, fromLocked]() {
    // A locked sender is passed over, since the user could not fill it in and the form would never
    // accept.
    if (!fromLocked && !header.from[0]) {
      ShowError("A sender's name is needed.");
      return kFromField;
    }
    if (!header.to[0]) {
      ShowError("An addressee is needed.");
      return kToField;
    }
    if (!header.subject[0]) {
      ShowError("A subject is needed.");
      return row;
    }
    return -1;
  });
}

bool RunHeaderForm() {
  ui_form_callbacks(AcceptOnF10);
  bool accepted = ui_form_run() == 0;
  ui_cursor(kCursorHidden);
  // Closes the window BeginHeaderForm opened, so each successful begin needs one run.
  ui_close_window();
  return accepted;
}

bool ShowReplyHeaderForm(const InfHeader& inf, ReplyHeader& header, uint16_t areaFlags) {
  // The fields edit the header in place; without this copy an abandoned form would leave half-made
  // changes for the next showing.
  ReplyHeader before = header;
  bool pvtLocked = (areaFlags & (areaPrivateLocked | areaPrivateForced)) != 0;
  bool fromLocked = (areaFlags & areaAnyName) == 0;
  if (!BeginHeaderForm(inf, header, 4, pvtLocked, fromLocked)) return false;
  AddSubjectField(header, 3, fromLocked);
  // HeaderComplete catches what the form lets through: an empty sender in a locked field. The
  // writing then stops as if Esc had been pressed.
  if (RunHeaderForm() && HeaderComplete(header)) return true;
  header = before;
  return false;
}

void ShowReadOnlyArea() {
  Attr attr = Colours().promptColour();
  if (ui_open_window(0, 0, 2, 27, 0, attr, attr, kCentreBoth)) {
    ui_print_centred_row(0, attr, "This is a read ONLY area.");
    ui_get_key_timeout(1000);
    ui_close_window();
  }
  ui_cursor(kCursorHidden);
}

int AskToQuote() {
  Attr attr = Colours().windowColour();
  // Without a window the question cannot be asked, and the reply is quoted.
  if (!ui_open_window(0, 0, 2, 22, 0, attr, attr, kCentreBoth)) return kYesKey;
  AddShadow();
  ui_goto(0, 0);
  ui_print(
      " Quote Message ==> \x1B"
      "F/Y\b");
  ui_cursor(kCursorHidden);
  int answer = ReadYesNoKey();
  ui_close_window();
  return answer;
}

void OpenChoicePrompt(const char* text, bool shadow) {
  Attr attr = Colours().windowColour();
  ui_open_window(0, 0, 2, 30, 0, attr, attr, kCentreBoth);
  if (shadow) AddShadow();
  ui_goto(0, 0);
  ui_print(text);
}

bool ConfirmKill(const std::string& textPath) {
  // Both conditions are needed: the file may be empty while text from the editor still waits to be
  // stored, and that text deserves the question.
  if (platform::FileSizeOf(textPath) <= 0 && !HasUnstoredText(textPath)) return true;
  return AskYesNo("Kill this message? ", YesNoDefault::kDefaultNo);
}

PromptClick PromptClickAt(int row, int col) {
  if (row != ScreenLines() - 13) return PromptClick::kOtherRow;
  if (col >= 26 && col <= 31) return PromptClick::kFirst;
  if (col >= 33 && col <= 38) return PromptClick::kSecond;
  if (col >= 40 && col <= 45) return PromptClick::kThird;
  // The gaps between items land here: on 25 lines, a click at row 12, column 32 chooses nothing.
  return PromptClick::kNothing;
}

bool StartWriting(const AreaNode& area, bool isReply, bool* quote) {
  if ((area.areaFlags & areaWritable) == 0) {
    ShowReadOnlyArea();
    return false;
  }
  // The number becomes part of the text file's name, so one that is not plain is refused before
  // the user types anything.
  if (!IsPlainAreaNumber(area.areaNumber)) {
    ShowError("This area's number cannot name a reply file.");
    return false;
  }
  *quote = isReply && gConfig.cfg.quoteMode == kAskAlways;
  if (isReply && gConfig.cfg.quoteMode == kAskPrompt) {
    int answer = AskToQuote();
    // Only Esc stops the writing; No goes on without a quote, and other answers quote.
    if (answer == key::Esc) return false;
    *quote = answer != kNoKey;
  }
  return true;
}

FtiRecord AnsweredHeader(const MessageText* message) {
  FtiRecord answered;
  if (message) {
    // A copy, so the changes below do not reach the message on screen.
    answered = message->header;
    // The reply's header is CP437, as its text is.
    auto inCp437 = [message](const std::string& field) {
      return platform::DecodedToCp437(HeaderFieldText(*message, field));
    };
    answered.from.set(inCp437(FieldText(answered.from)));
    answered.to.set(inCp437(FieldText(answered.to)));
    answered.subject.set(ReplySubject(inCp437(FieldText(answered.subject))));
  }
  return answered;
}

void AppendToReplyText(const std::string& textPath, const std::string& bytes) {
  std::FILE* text = std::fopen(textPath.c_str(), "ab");
  bool written = text && std::fwrite(bytes.data(), 1, bytes.size(), text) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a full disk can first show here.
  if (text && std::fclose(text) != 0) written = false;
  if (!written) ShowError("Disk Full");
}

bool ComposeReply(PacketSession& packet, const AreaNode& writtenIn, const MessageText* answering) {
  const bool isReply = answering != nullptr;
  if (!packet.editorFound) FindEditor(packet);
  if (!packet.editorFound) {
    ShowNotice("Cannot seem to find the editor!");
    return false;
  }
  bool quote = false;
  if (!StartWriting(writtenIn, isReply, &quote)) return false;
  const AreaNode* area = &writtenIn;
  FtiRecord answered = AnsweredHeader(answering);

  Composition c;
  c.packet = &packet;
  c.area = area;
  c.isReply = isReply;
  c.header = InitialReplyHeader(packet.infHeader, isReply, area->areaFlags, answered);
  // Nothing has been created on disk yet, so Esc in the form leaves nothing to clean up.
  if (!ShowReplyHeaderForm(packet.infHeader, c.header, area->areaFlags)) return false;

  std::string dir = ReplyDirectory(packet);
  MakeReplyDirectory(packet);
  c.indexPath = IndexPath(packet, ReplyKind::kReply);
  CreateReplyIndex(c.indexPath);
  c.index = std::fopen(c.indexPath.c_str(), "r+b");
  if (!c.index) {
    ShowError("Disk Full");
    return false;
  }
  int number = NextReplyNumber(c.index, kUpiLayout, area->areaNumber);
  // The index gives the first candidate, and the directory is then checked, as a text file may
  // exist there without a record.
  number = FreeReplyNumber(dir, area->areaNumber, number);
  if (number > kMaxReplyNumber) {
    // KesPrompt, which otherwise sees to the index, is not reached from here, so the handle is
    // closed by hand.
    std::fclose(c.index);
    ShowError("999 replies wait in this area; no more can be written.");
    return false;
  }
  c.textName = ReplyTextName(area->areaNumber, number);
  c.textPath = dir + c.textName;
  // StartWriting sets `quote` only for a reply, so `answering` is not null here. The quote goes in
  // before the editor opens the file.
  if (quote) WriteQuoteFile(c.textPath, *answering, answered);
  EditReplyText(c.textPath);
  return KesPrompt(c);
}
