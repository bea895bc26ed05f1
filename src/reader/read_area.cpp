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

enum class Outcome { kStay, kShow, kEsc, kLeave };

// The text on screen, and the presses of next or previous at an end of the
// reading order.
struct View : TextView {
  int endPresses = 0;
  platform::TextNeedle needle;  // of the text found in this message
};

// The matches of the text looked for stand out in this message.
void HighlightFound(View& v) {
  v.needle = TypedFindText(gReader.findText);
  v.highlight = &v.needle;
}

// Next or previous at an end of the reading order: one warning, then leave.
Outcome AtAnEnd(View& v) {
  if (v.endPresses > 0) return Outcome::kLeave;
  if (gConfig.option(optNoiseOnErrors)) ui_bell();
  ++v.endPresses;
  return Outcome::kStay;
}

Outcome NextMessage(View& v) {
  gReader.searchForward = true;
  if (gReader.currentMessage + 1 >= static_cast<int>(gReader.messages.size())) return AtAnEnd(v);
  gReader.searchStart = gReader.currentMessage;
  ++gReader.currentMessage;
  return Outcome::kShow;
}

Outcome PreviousMessage(View& v) {
  gReader.searchForward = false;
  if (gReader.currentMessage <= 0 ||
      gReader.messages.front().msgNum == gReader.message.header.msgNum)
    return AtAnEnd(v);
  gReader.searchStart = gReader.currentMessage;
  --gReader.currentMessage;
  return Outcome::kShow;
}

// Whether the area's headers in the open FTI file hold one not marked read.
bool HoldsUnread(const AreaNode& area) {
  AreaHeaders headers(gReader.fti, area.ftiOffset, area.totalMessages);
  while (const uint8_t* header = headers.Next())
    if (!(GetLE16(header + kFtiAttributesOffset) & msgRead)) return true;
  return false;
}

// Tab: the next message of the reading order not marked read; when the
// area has none left, the first one of the next area that has one (the
// reader leaves for it).
Outcome NextUnread() {
  const int count = static_cast<int>(gReader.messages.size());
  for (int i = gReader.currentMessage + 1; i < count; ++i) {
    if (gReader.messages[i].attributes & msgRead) continue;
    gReader.searchStart = gReader.currentMessage;
    gReader.currentMessage = i;
    return Outcome::kShow;
  }
  const std::vector<AreaNode>& areas = gReader.packet->areaList;
  const auto here = std::find_if(areas.begin(), areas.end(),
                                 [](const AreaNode& a) { return &a == gReader.area; });
  for (auto next = here == areas.end() ? here : here + 1; next != areas.end(); ++next) {
    if (!HoldsUnread(*next)) continue;
    gReader.unreadArea = static_cast<int>(next - areas.begin());
    return Outcome::kLeave;
  }
  ShowTimedBox(28, 0 | ExplodeStyle(), Colours().windowColour(), " No unread messages left.", 50);
  return Outcome::kStay;
}

// '/': asks for a text (the last one offered again) and shows its first
// hit from the message on screen on; 'n' the hit after the one shown.
Outcome ShowHit(View& v, int afterLine) {
  TextHit hit;
  HighlightFound(v);
  if (!FindNextHit(v.needle, afterLine, &hit)) {
    ShowTimedBox(34, 0 | ExplodeStyle(), Colours().windowColour(), " No more matches in this area.",
                 50);
    return Outcome::kStay;
  }
  gReader.findLine = hit.line;
  if (hit.message == gReader.currentMessage) {
    ShowFromLine(v, hit.line);
    return Outcome::kStay;
  }
  gReader.searchStart = gReader.currentMessage;
  gReader.currentMessage = hit.message;
  gReader.openAtLine = hit.line;
  return Outcome::kShow;
}

Outcome FindText(View& v) {
  return AskFindText() ? ShowHit(v, -1) : Outcome::kStay;
}

Outcome FindNext(View& v) {
  if (gReader.findText[0] == 0) return FindText(v);
  return ShowHit(v, gReader.findLine);
}

int TranslateClick() {
  int row = 0, col = 0;
  ui_mouse_position(&row, &col);
  if (row == ScreenLines() - 1) return (col >= 51 && col <= 59) ? key::F1 : 0;
  if (row == 5) {
    if (col >= 2 && col <= 7) return key::Left;
    if (col >= 72 && col <= 77) return key::Right;
    return key::Up;
  }
  return TextClickKey(row);
}

// Commands that leave the message on screen; they also clear endPresses.
void RunHook(void (*hook)()) {
  if (hook) hook();
}
void Reply() {
  RunHook(gReaderHooks.reply);
}
void EnterMessage() {
  RunHook(gReaderHooks.enterMessage);
}

void AdoptSignatureLine() {
  if (ui_is_blank(gReader.signatureCapture.c_str()))
    ShowTimedBox(33, 0 | ExplodeStyle(), 0x4F, " No Signature Line to Adopt! ", 38);
  else
    RunHook(gReaderHooks.adoptSignature);
}
void ViewMessageAnsi() {
  ViewAnsi(gReader.message);
}
MessageCopy ShownMessage() {
  return {gReader.message, gReader.messages.empty() ? uint16_t{0} : gReader.messages.back().msgNum,
          gReader.area ? gReader.area->title : std::string()};
}
void PrintShownMessage() {
  PrintMessage(ShownMessage());
}
void SaveShownMessage() {
  SaveMessage(ShownMessage());
}
using Command = void (*)();
struct CommandKey {
  int code;
  Command command;
};
const CommandKey kCommandKeys[] = {
    {key::AltP, PrintShownMessage},
    {key::AltS, SaveShownMessage},
    {key::AltV, ViewMessageAnsi},
    {key::F1, ShowReaderHelp},
    {0x353F, ShowReaderHelp},
    {0x1352, Reply},
    {0x1372, Reply},
    {0x1245, EnterMessage},
    {0x1265, EnterMessage},
    {key::Ins, EnterMessage},
    {key::AltA, AdoptSignatureLine},
};

// Alt-K: the text again from its top, its kludge and SEEN-BY lines shown or
// hidden, for this text and the ones after it.
void ToggleControlLines(View& v) {
  gReader.showControlLines = !gReader.showControlLines;
  RedecodeMessageText(gReader.message, gReader.showControlLines);
  BuildLineTable(gReader.message);
  BlankTextArea();
  gReader.signatureCapture.clear();
  StartTextView(v, gReader.message, &gReader.signatureCapture);
}

Outcome ShowIf(bool chosen) {
  return chosen ? Outcome::kShow : Outcome::kStay;
}

Outcome ActOnKey(View& v, int code) {
  if (ScrollTextView(v, code)) {
    v.endPresses = 0;
    return Outcome::kStay;
  }
  for (const CommandKey& k : kCommandKeys) {
    if (k.code != code) continue;
    v.endPresses = 0;
    k.command();
    return Outcome::kStay;
  }
  switch (code) {
    case key::AltK:
      ToggleControlLines(v);
      return Outcome::kStay;
    case key::Space:
      if (v.bottomLine != v.lastLine) {
        ui_stuff_key(key::PgDn);
        return Outcome::kStay;
      }
      return NextMessage(v);
    case key::Enter:
    case key::Right:
    case key::GreyPlus:
    case key::KeypadEnter:
      return NextMessage(v);
    case key::Left:
    case key::GreyMinus:
      return PreviousMessage(v);
    case 0x2146:
    case 0x2166:
      gReader.currentMessage = 0;
      return Outcome::kShow;
    case 0x264C:
    case 0x266C:
      gReader.currentMessage = static_cast<int>(gReader.messages.size()) - 1;
      return Outcome::kShow;
    case 0x1454:
    case 0x1474:
      TitleScan();
      return Outcome::kShow;
    case 0x1F53:
    case 0x1F73:
      return ShowIf(SearchCommand());
    case 0x1950:
    case 0x1970:
      return ShowIf(PersonalScan());
    case 0x244A:
    case 0x246A:
      v.endPresses = 0;
      return ShowIf(JumpToMessage());
    case key::CtrlLeft:
      return ShowIf(FollowReplyLink(gReader.message.header.replyTo));
    case key::CtrlRight:
      return ShowIf(FollowReplyLink(gReader.message.header.replyAt));
    case key::Tab:
      v.endPresses = 0;
      return NextUnread();
    case 0x352F:  // /
      v.endPresses = 0;
      return FindText(v);
    case 0x316E:  // n
      v.endPresses = 0;
      return FindNext(v);
    case key::Esc:
    case key::MouseCancel:
    case 0x1051:  // Q
    case 0x1071:  // q
      if (gReader.searching) {
        gReader.searching = false;
        RemoveSearchIndicator();
        return Outcome::kStay;
      }
      return Outcome::kEsc;
    default:
      return Outcome::kStay;
  }
}

bool NetmailArea();

// The message screen laid out again for a new size: the same message from
// the same top line.
void Relayout(View& v) {
  DrawHeaderFrame();
  ShowStatusLine();
  ClearMessageFields();
  DrawHeaderValues(gReader.message, gReader.highestMsgNum,
                   gReader.current() ? gReader.current()->attributes : 0, NetmailArea());
  if (gReader.searching) ShowSearchIndicator();
  RelayoutTextView(v);
}

Outcome DisplayLoop(View& v) {
  int serial = ui_screen_serial();
  for (;;) {
    DrawQueuedLines(v);
    int code = ui_get_key_or_resize(serial);
    if (code == key::Resize) {
      serial = ui_screen_serial();
      Relayout(v);
      continue;
    }
    if (code == key::MouseClick || code == key::MouseClick2) code = TranslateClick();
    Outcome outcome = ActOnKey(v, code);
    if (outcome != Outcome::kStay) return outcome;
  }
}

void BeepForPersonal() {
  if (!gConfig.option(optBeepPersonal)) return;
  if (IsUserName(gReader.packet->infHeader, gReader.message.header.from.str())) ui_tone(3000, 1);
  if (IsUserName(gReader.packet->infHeader, gReader.message.header.to.str())) ui_tone(2000, 1);
}

bool NetmailArea() {
  return gReader.area && (gReader.area->areaFlags & areaNetmail) != 0;
}

// Shows messages until the user leaves; false when a text could not be
// held in memory (the reader then ends without storing the marks).
bool ShowMessages(bool leave, int frameSerial, bool escLeaves) {
  while (!leave && gReader.current()) {
    // The screen got a new size while another screen (the title scan) was up.
    if (ui_screen_serial() != frameSerial) {
      DrawHeaderFrame();
      ShowStatusLine();
      frameSerial = ui_screen_serial();
    }
    ReadHeader(gReader.fti, *gReader.current(), &gReader.message.header);
    if (gReader.searching) SearchStep();
    if (!gReader.current()) break;
    BeepForPersonal();
    ClearMessageFields();
    // The header is read in the text's character set: the text comes first.
    if (!LoadMessageText(gReader.dat, gReader.message) ||
        !DecodeMessageText(gReader.message, gReader.showControlLines))
      return false;
    DrawHeaderValues(gReader.message, gReader.highestMsgNum, gReader.current()->attributes,
                     NetmailArea());
    gReader.current()->attributes |= msgRead;
    BuildLineTable(gReader.message);
    ShowPosition();

    gReader.signatureCapture.clear();
    View v;
    StartTextView(v, gReader.message, &gReader.signatureCapture);
    // A text found in this message opens at its line.
    if (gReader.openAtLine >= 0) {
      HighlightFound(v);
      ShowFromLine(v, gReader.openAtLine);
    }
    gReader.findLine = std::exchange(gReader.openAtLine, -1);
    Outcome outcome = DisplayLoop(v);
    FreeLineTable(gReader.message);
    if (outcome == Outcome::kLeave) break;
    if (outcome == Outcome::kEsc) {
      if (escLeaves || !gConfig.option(optAutoTitleScan) || TitleScan() == -1) break;
    }
  }
  return true;
}

void CloseAreaFiles() {
  if (gReader.dat) std::fclose(gReader.dat);
  if (gReader.fti) std::fclose(gReader.fti);
  gReader.dat = gReader.fti = nullptr;
}

}  // namespace

void ReadArea(int first, bool escLeaves) {
  int previousMouse = ui_mouse_mode(3);
  gReader.fti = platform::OpenNoFollow(FtiPath(), "r+b");
  gReader.dat = gReader.fti ? platform::OpenNoFollow(DatPath(), "rb") : nullptr;
  if (!gReader.dat) {
    ShowError(gReader.fti ? "File not there." : "FTI file missing");
    CloseAreaFiles();
    gReader.messages.clear();
    ui_mouse_mode(previousMouse);
    return;
  }
  gReader.jumpText[0] = 0;
  gReader.searching = false;
  gReader.searchForward = true;
  gReader.hitShown = false;
  gReader.searchStart = -1;
  gReader.matches = SearchMatches{};
  gReader.unreadArea = -1;
  const int count = static_cast<int>(gReader.messages.size());
  gReader.currentMessage = count == 0 ? -1 : first >= 0 && first < count ? first : 0;
  DrawHeaderFrame();
  ShowStatusLine();
  int frameSerial = ui_screen_serial();
  bool leave = first < 0 && gConfig.option(optAutoTitleScan) && TitleScan() == -1;

  bool textsHeld = ShowMessages(leave, frameSerial, escLeaves);
  if (textsHeld &&
      (gConfig.cfg.savePointersMode == kAskAlways || gConfig.cfg.savePointersMode == kAskPrompt))
    WriteBackPointers(*gReader.packet, gReader.fti);
  FreeLineTable(gReader.message);
  gReader.messages.clear();
  gReader.currentMessage = -1;
  gReader.searching = false;
  gReader.matches = SearchMatches{};
  CloseAreaFiles();
  ui_mouse_mode(previousMouse);
}
