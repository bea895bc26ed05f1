#include "reader/read_area.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/files.h"
#include "reader/area_headers.h"
#include "reader/find_text.h"
#include "reader/gather.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/print_save.h"
#include "reader/reader_hooks.h"
#include "reader/reader_state.h"
#include "reader/search.h"
#include "reader/text_view.h"
#include "services/boxes.h"

namespace {

// What a key leads to. kStay waits for the next key on the same message, and kShow loads whatever
// gReader.currentMessage now points at. kEsc may still go to the title scan instead of leaving,
// while kLeave ends the area at once.
enum class Outcome { kStay, kShow, kEsc, kLeave };

// The text on screen, and the presses of next or previous at an end of the
// reading order.
struct View : TextView {
  int endPresses = 0;
  platform::TextNeedle needle;  // of the text found in this message
};

// The matches of the text looked for stand out in this message.
void HighlightFound(AreaSession& session, View& v) {
  v.needle = TypedFindText(session.findText);
  v.highlight = &v.needle;
}

// Next or previous at an end of the reading order: one warning, then leave.
Outcome AtAnEnd(View& v) {
  // The count returns to 0 with a scroll or a command and with each new message, so an earlier
  // warning does not make a later press leave.
  if (v.endPresses > 0) return Outcome::kLeave;
  if (gConfig.option(optNoiseOnErrors)) ui_bell();
  ++v.endPresses;
  return Outcome::kStay;
}

Outcome NextMessage(AreaSession& session, View& v) {
  session.searchForward = true;
  if (session.currentMessage + 1 >= static_cast<int>(session.messages.size())) return AtAnEnd(v);
  session.searchStart = session.currentMessage;
  ++session.currentMessage;
  return Outcome::kShow;
}

Outcome PreviousMessage(AreaSession& session, View& v) {
  session.searchForward = false;
  if (session.currentMessage <= 0 ||
      session.messages.front().msgNum == session.message.header.msgNum)
    return AtAnEnd(v);
  session.searchStart = session.currentMessage;
  --session.currentMessage;
  return Outcome::kShow;
}

// Whether the area's headers in the open FTI file hold one not marked read.
bool HoldsUnread(AreaSession& session, const AreaNode& area) {
  AreaHeaders headers(session.fti, area.ftiOffset, area.totalMessages);
  while (const uint8_t* header = headers.Next())
    if (!(GetLE16(header + kFtiAttributesOffset) & msgRead)) return true;
  return false;
}

// Tab: the next message of the reading order not marked read; when the
// area has none left, the first one of the next area that has one (the
// reader leaves for it).
Outcome NextUnread(AreaSession& session) {
  const int unread = FirstUnreadFrom(session, session.currentMessage + 1);
  if (unread >= 0) {
    session.searchStart = session.currentMessage;
    session.currentMessage = unread;
    return Outcome::kShow;
  }
  const std::vector<AreaNode>& areas = session.packet->areaList;
  const auto here = std::find_if(areas.begin(), areas.end(),
                                 [&session](const AreaNode& a) { return &a == session.area; });
  for (auto next = here == areas.end() ? here : here + 1; next != areas.end(); ++next) {
    if (!HoldsUnread(session, *next)) continue;
    session.unreadArea = static_cast<int>(next - areas.begin());
    return Outcome::kLeave;
  }
  ShowTimedBox(28, 0 | ExplodeStyle(), Colours().windowColour(), " No unread messages left.", 50);
  return Outcome::kStay;
}

// '/': asks for a text (the last one offered again) and shows its first
// hit from the message on screen on; 'n' the hit after the one shown.
Outcome ShowHit(AreaSession& session, View& v, int afterLine) {
  TextHit hit;
  HighlightFound(session, v);
  if (!FindNextHit(session, v.needle, afterLine, &hit)) {
    ShowTimedBox(34, 0 | ExplodeStyle(), Colours().windowColour(), " No more matches in this area.",
                 50);
    return Outcome::kStay;
  }
  session.findLine = hit.line;
  if (hit.message == session.currentMessage) {
    ShowFromLine(v, hit.line);
    return Outcome::kStay;
  }
  session.searchStart = session.currentMessage;
  session.currentMessage = hit.message;
  session.openAtLine = hit.line;
  return Outcome::kShow;
}

Outcome FindText(AreaSession& session, View& v) {
  return AskFindText(session) ? ShowHit(session, v, -1) : Outcome::kStay;
}

Outcome FindNext(AreaSession& session, View& v) {
  if (session.findText[0] == 0) return FindText(session, v);
  return ShowHit(session, v, session.findLine);
}

int TranslateClick() {
  int row = 0, col = 0;
  ui_mouse_position(&row, &col);
  // Columns 51 to 59 hold F1 - Help on the status line; in row 5 the two column ranges are the
  // PREV and NEXT labels.
  if (row == ScreenLines() - 1) return (col >= 51 && col <= 59) ? key::F1 : 0;
  if (row == 5) {
    if (col >= 2 && col <= 7) return key::Left;
    if (col >= 72 && col <= 77) return key::Right;
    return key::Up;
  }
  return TextClickKey(row);
}

// Commands that leave the message on screen; they also clear endPresses.
void RunHook(const ReaderHook& hook, AreaSession& session) {
  if (hook) hook(session);
}
void Reply(AreaSession& session) {
  RunHook(session.hooks.reply, session);
}
void EnterMessage(AreaSession& session) {
  RunHook(session.hooks.enterMessage, session);
}

void AdoptSignatureLine(AreaSession& session) {
  if (ui_is_blank(session.signatureCapture.c_str()))
    ShowTimedBox(33, 0 | ExplodeStyle(), 0x4F, " No Signature Line to Adopt! ", 38);
  else
    RunHook(session.hooks.adoptSignature, session);
}
void ViewMessageAnsi(AreaSession& session) {
  ViewAnsi(session.message);
}
MessageCopy ShownMessage(AreaSession& session) {
  return {session.message, session.messages.empty() ? uint16_t{0} : session.messages.back().msgNum,
          session.area ? session.area->title : std::string()};
}
void PrintShownMessage(AreaSession& session) {
  PrintMessage(ShownMessage(session));
}
void SaveShownMessage(AreaSession& session) {
  SaveMessage(ShownMessage(session));
}
void Help(AreaSession&) {
  ShowReaderHelp();
}
using Command = void (*)(AreaSession&);
struct CommandKey {
  int code;
  Command command;
};
const CommandKey kCommandKeys[] = {
    {key::AltP, PrintShownMessage},
    {key::AltS, SaveShownMessage},
    {key::AltV, ViewMessageAnsi},
    {key::F1, Help},
    {0x353F, Help},
    {0x1352, Reply},
    {0x1372, Reply},
    {0x1245, EnterMessage},
    {0x1265, EnterMessage},
    {key::Ins, EnterMessage},
    {key::AltA, AdoptSignatureLine},
};

// Alt-K: the text again from its top, its kludge and SEEN-BY lines shown or
// hidden, for this text and the ones after it.
void ToggleControlLines(AreaSession& session, View& v) {
  gConfig.showControlLines = !gConfig.showControlLines;
  RedecodeMessageText(session.message, gConfig.showControlLines);
  BuildLineTable(session.message);
  BlankTextArea();
  session.signatureCapture.clear();
  StartTextView(v, session.message, &session.signatureCapture);
}

Outcome ShowIf(bool chosen) {
  return chosen ? Outcome::kShow : Outcome::kStay;
}

Outcome ActOnKey(AreaSession& session, View& v, int code) {
  if (ScrollTextView(v, code)) {
    v.endPresses = 0;
    return Outcome::kStay;
  }
  for (const CommandKey& k : kCommandKeys) {
    if (k.code != code) continue;
    v.endPresses = 0;
    k.command(session);
    return Outcome::kStay;
  }
  switch (code) {
    case key::AltK:
      ToggleControlLines(session, v);
      return Outcome::kStay;
    case key::Space:
      if (v.bottomLine != v.lastLine) {
        ui_stuff_key(key::PgDn);
        return Outcome::kStay;
      }
      return NextMessage(session, v);
    case key::Enter:
    case key::Right:
    case key::GreyPlus:
    case key::KeypadEnter:
      return NextMessage(session, v);
    case key::Left:
    case key::GreyMinus:
      return PreviousMessage(session, v);
    case 0x2146:
    case 0x2166:
      session.currentMessage = 0;
      return Outcome::kShow;
    case 0x264C:
    case 0x266C:
      session.currentMessage = static_cast<int>(session.messages.size()) - 1;
      return Outcome::kShow;
    case 0x1454:
    case 0x1474:
      TitleScan(session);
      return Outcome::kShow;
    case 0x1F53:
    case 0x1F73:
      return ShowIf(SearchCommand(session));
    case 0x1950:
    case 0x1970:
      return ShowIf(PersonalScan(session));
    case 0x244A:
    case 0x246A:
      v.endPresses = 0;
      return ShowIf(JumpToMessage(session));
    case key::CtrlLeft:
      return ShowIf(FollowReplyLink(session, session.message.header.replyTo));
    case key::CtrlRight:
      return ShowIf(FollowReplyLink(session, session.message.header.replyAt));
    case key::Tab:
      v.endPresses = 0;
      return NextUnread(session);
    case 0x352F:  // /
      v.endPresses = 0;
      return FindText(session, v);
    case 0x316E:  // n
      v.endPresses = 0;
      return FindNext(session, v);
    case key::Esc:
    case key::MouseCancel:
    case 0x1051:  // Q
    case 0x1071:  // q
      if (session.searching) {
        session.searching = false;
        RemoveSearchIndicator();
        return Outcome::kStay;
      }
      return Outcome::kEsc;
    default:
      return Outcome::kStay;
  }
}

bool NetmailArea(AreaSession& session);

// The message screen laid out again for a new size: the same message from
// the same top line.
void Relayout(AreaSession& session, View& v) {
  DrawHeaderFrame();
  ShowStatusLine(session);
  ClearMessageFields();
  DrawHeaderValues(session.message, session.highestMsgNum,
                   session.current() ? session.current()->attributes : 0, NetmailArea(session));
  if (session.searching) ShowSearchIndicator();
  ShowFromLine(v, v.topLine);
}

Outcome DisplayLoop(AreaSession& session, View& v) {
  int serial = ui_screen_serial();
  for (;;) {
    DrawQueuedLines(v);
    int code = ui_get_key_or_resize(serial);
    if (code == key::Resize) {
      serial = ui_screen_serial();
      Relayout(session, v);
      continue;
    }
    if (code == key::MouseClick || code == key::MouseClick2) code = TranslateClick();
    Outcome outcome = ActOnKey(session, v, code);
    if (outcome != Outcome::kStay) return outcome;
  }
}

void BeepForPersonal(AreaSession& session) {
  if (!gConfig.option(optBeepPersonal)) return;
  if (IsUserName(session.packet->infHeader, session.message.header.from.str())) ui_tone(3000, 1);
  if (IsUserName(session.packet->infHeader, session.message.header.to.str())) ui_tone(2000, 1);
}

bool NetmailArea(AreaSession& session) {
  return session.area && (session.area->areaFlags & areaNetmail) != 0;
}

// Shows messages until the user leaves; false when a text could not be
// held in memory (the reader then ends without storing the marks).
bool ShowMessages(AreaSession& session, bool leave, int frameSerial, bool escLeaves) {
  while (!leave && session.current()) {
    // The screen got a new size while another screen (the title scan) was up.
    if (ui_screen_serial() != frameSerial) {
      DrawHeaderFrame();
      ShowStatusLine(session);
      frameSerial = ui_screen_serial();
    }
    ReadHeader(session.fti, *session.current(), &session.message.header);
    if (session.searching) SearchStep(session);
    if (!session.current()) break;
    BeepForPersonal(session);
    ClearMessageFields();
    // The header is read in the text's character set: the text comes first.
    if (!LoadMessageText(session.dat, session.message) ||
        !DecodeMessageText(session.message, gConfig.showControlLines))
      return false;
    DrawHeaderValues(session.message, session.highestMsgNum, session.current()->attributes,
                     NetmailArea(session));
    session.current()->attributes |= msgRead;
    BuildLineTable(session.message);
    ShowPosition(session);

    session.signatureCapture.clear();
    View v;
    StartTextView(v, session.message, &session.signatureCapture);
    // A text found in this message opens at its line.
    if (session.openAtLine >= 0) {
      HighlightFound(session, v);
      ShowFromLine(v, session.openAtLine);
    }
    session.findLine = std::exchange(session.openAtLine, -1);
    Outcome outcome = DisplayLoop(session, v);
    FreeLineTable(session.message);
    if (outcome == Outcome::kLeave) break;
    if (outcome == Outcome::kEsc) {
      if (escLeaves || !gConfig.option(optAutoTitleScan) || TitleScan(session) == -1) break;
    }
  }
  return true;
}

void CloseAreaFiles(AreaSession& session) {
  if (session.dat) std::fclose(session.dat);
  if (session.fti) std::fclose(session.fti);
  session.dat = session.fti = nullptr;
}

}  // namespace

void ReadArea(AreaSession& session, int first, bool escLeaves) {
  int previousMouse = ui_mouse_mode(3);
  session.fti = platform::OpenNoFollow(FtiPath(session), "r+b");
  session.dat = session.fti ? platform::OpenNoFollow(DatPath(session), "rb") : nullptr;
  if (!session.dat) {
    ShowError(session.fti ? "File not there." : "FTI file missing");
    CloseAreaFiles(session);
    session.messages.clear();
    ui_mouse_mode(previousMouse);
    return;
  }
  session.jumpText[0] = 0;
  session.searching = false;
  session.searchForward = true;
  session.hitShown = false;
  session.searchStart = -1;
  session.matches = SearchMatches{};
  session.unreadArea = -1;
  const int count = static_cast<int>(session.messages.size());
  session.currentMessage = count == 0 ? -1 : first >= 0 && first < count ? first : 0;
  DrawHeaderFrame();
  ShowStatusLine(session);
  int frameSerial = ui_screen_serial();
  bool leave = first < 0 && gConfig.option(optAutoTitleScan) && TitleScan(session) == -1;

  bool textsHeld = ShowMessages(session, leave, frameSerial, escLeaves);
  if (textsHeld &&
      (gConfig.cfg.savePointersMode == kAskAlways || gConfig.cfg.savePointersMode == kAskPrompt))
    WriteBackPointers(session);
  FreeLineTable(session.message);
  session.messages.clear();
  session.currentMessage = -1;
  session.searching = false;
  session.matches = SearchMatches{};
  CloseAreaFiles(session);
  ui_mouse_mode(previousMouse);
}
