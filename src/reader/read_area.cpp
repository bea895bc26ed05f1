#include <algorithm>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "reader/reader_hooks.h"
#include "reader/reader_ops.h"
#include "services/boxes.h"

namespace {

constexpr size_t kCaptureLimit = 99;

enum class Outcome { kStay, kShow, kEsc, kLeave };

// The view of the text of the message on screen. Lines are indexes into the
// line table; an empty table behaves as a text whose only line is shown.
struct View {
  int topLine = 0;
  int bottomLine = 0;
  int lastLine = 0;
  int shownCount = 0;
  int drawLine = 0;
  int drawRow = kTextTop;
  int linesToDraw = 0;
  bool recompute = false;
  int endPresses = 0;
};

bool TableEmpty() {
  return gReader.lineCount() == 0;
}

void ScrollText(int lines) {
  ui_scroll_abs(kTextTop, 0, TextBottomRow(), 79, lines, Colours().textColour());
}

void QueueDraw(View& v, int line, int row, int count) {
  v.drawLine = line;
  v.drawRow = row;
  v.linesToDraw = count;
}

void DrawingPass(View& v) {
  std::string capture;
  bool sawSignature = false;
  while (v.linesToDraw > 0 && !TableEmpty() && v.drawLine < gReader.lineCount()) {
    DrawTextLine(v.drawLine, v.drawRow);
    if (ClassifyLine(v.drawLine) == LineKind::kSignature) {
      sawSignature = true;
      capture += ShownLine(v.drawLine);
    }
    ++v.drawRow;
    ++v.drawLine;
    --v.linesToDraw;
  }
  v.linesToDraw = 0;
  if (sawSignature) gReader.signatureCapture = capture.substr(0, kCaptureLimit);
}

void ScrollDown(View& v) {
  if (v.topLine == v.lastLine) return;
  if (v.bottomLine == v.lastLine) {
    ScrollText(1);
    ++v.topLine;
    return;
  }
  ++v.bottomLine;
  ScrollText(1);
  QueueDraw(v, v.bottomLine, TextBottomRow(), 1);
  ++v.topLine;
}

void ScrollUp(View& v) {
  if (v.topLine == 0) return;
  if (v.shownCount >= TextRows()) --v.bottomLine;
  ScrollText(-1);
  --v.topLine;
  QueueDraw(v, v.topLine, kTextTop, 1);
}

void PageDown(View& v) {
  if (v.bottomLine == v.lastLine) return;
  for (int i = 0; i < TextRows() && v.topLine != v.lastLine; ++i) {
    ++v.topLine;
    if (v.bottomLine != v.lastLine) ++v.bottomLine;
  }
  BlankTextArea();
  QueueDraw(v, v.topLine, kTextTop, TextRows());
}

void PageUp(View& v) {
  if (v.topLine == 0) return;
  int by = std::min(TextRows(), v.topLine);
  v.topLine -= by;
  v.bottomLine -= by;
  BlankTextArea();
  QueueDraw(v, v.topLine, kTextTop, TextRows());
  v.recompute = true;
}

void TopOfMessage(View& v) {
  if (v.topLine == 0) return;
  v.topLine = v.bottomLine = 0;
  BlankTextArea();
  QueueDraw(v, 0, kTextTop, TextRows());
  v.recompute = true;
}

void EndOfMessage(View& v) {
  if (v.bottomLine == v.lastLine) return;
  int by = v.lastLine - v.bottomLine;
  v.topLine += by;
  v.bottomLine += by;
  BlankTextArea();
  QueueDraw(v, v.topLine, kTextTop, TextRows());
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
      gReader.messages.front().msgNum == gReader.currentHeader.msgNum)
    return AtAnEnd(v);
  gReader.searchStart = gReader.currentMessage;
  --gReader.currentMessage;
  return Outcome::kShow;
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
  if (row >= 0 && row <= 11) return key::Up;
  if (row >= 12 && row <= ScreenLines() - 2) return key::Down;
  return 0;
}

using Scroll = void (*)(View&);
struct ScrollKey {
  int code;
  Scroll scroll;
};
const ScrollKey kScrollKeys[] = {
    {key::Down, ScrollDown},  {0x0018, ScrollDown}, {key::Up, ScrollUp},
    {key::PgDn, PageDown},    {key::PgUp, PageUp},  {key::Home, TopOfMessage},
    {key::End, EndOfMessage},
};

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
using Command = void (*)();
struct CommandKey {
  int code;
  Command command;
};
const CommandKey kCommandKeys[] = {
    {key::AltP, PrintMessage},       {key::AltS, SaveMessage}, {key::AltV, ViewAnsi},
    {key::F1, ShowReaderHelp},       {0x1352, Reply},          {0x1372, Reply},
    {0x1245, EnterMessage},          {0x1265, EnterMessage},   {key::Ins, EnterMessage},
    {key::AltA, AdoptSignatureLine},
};

Outcome ShowIf(bool chosen) {
  return chosen ? Outcome::kShow : Outcome::kStay;
}

Outcome ActOnKey(View& v, int code) {
  for (const ScrollKey& k : kScrollKeys) {
    if (k.code != code) continue;
    v.endPresses = 0;
    k.scroll(v);
    return Outcome::kStay;
  }
  for (const CommandKey& k : kCommandKeys) {
    if (k.code != code) continue;
    v.endPresses = 0;
    k.command();
    return Outcome::kStay;
  }
  switch (code) {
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
      return ShowIf(FollowReplyLink(gReader.currentHeader.replyTo));
    case key::CtrlRight:
      return ShowIf(FollowReplyLink(gReader.currentHeader.replyAt));
    case key::Esc:
    case key::MouseCancel:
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

Outcome DisplayLoop(View& v) {
  for (;;) {
    if (TableEmpty()) v.recompute = false;
    bool drew = v.linesToDraw > 0 && !TableEmpty() && v.drawLine < gReader.lineCount();
    DrawingPass(v);
    if (v.recompute) {
      if (drew) v.bottomLine = v.drawLine - 1;
      v.lastLine = gReader.lineCount() - 1;
      v.recompute = false;
    }
    v.shownCount = v.bottomLine - v.topLine + 1;
    int code = ui_get_key();
    if (code == key::MouseClick || code == key::MouseClick2) code = TranslateClick();
    Outcome outcome = ActOnKey(v, code);
    if (outcome != Outcome::kStay) return outcome;
  }
}

void BeepForPersonal() {
  if (!gConfig.option(optBeepPersonal)) return;
  if (IsUserName(gReader.currentHeader.from.str())) ui_tone(3000, 1);
  if (IsUserName(gReader.currentHeader.to.str())) ui_tone(2000, 1);
}

bool NetmailArea() {
  return gPacket.currentArea && (gPacket.currentArea->areaFlags & areaNetmail) != 0;
}

// Shows messages until the user leaves; false when a text could not be
// held in memory (the reader then ends without storing the marks).
bool ShowMessages(bool leave) {
  while (!leave && gReader.current()) {
    ReadHeader(gReader.fti, *gReader.current(), &gReader.currentHeader);
    if (gReader.searching) SearchStep();
    if (!gReader.current()) break;
    BeepForPersonal();
    ClearMessageFields();
    DrawHeaderValues(NetmailArea());
    gReader.current()->attributes |= msgRead;
    if (!LoadMessageText(gReader.dat)) return false;
    BuildLineTable();
    ShowPosition();

    gReader.signatureCapture.clear();
    View v;
    v.recompute = true;
    QueueDraw(v, 0, kTextTop, TextRows());
    Outcome outcome = DisplayLoop(v);
    FreeLineTable();
    if (outcome == Outcome::kLeave) break;
    if (outcome == Outcome::kEsc) {
      if (!gConfig.option(optAutoTitleScan) || TitleScan() == -1) break;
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

void ReadArea() {
  int previousMouse = ui_mouse_mode(3);
  gReader.fti = std::fopen(FtiPath().c_str(), "r+b");
  gReader.dat = gReader.fti ? std::fopen(DatPath().c_str(), "rb") : nullptr;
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
  gReader.currentMessage = gReader.messages.empty() ? -1 : 0;
  DrawHeaderFrame();
  ShowStatusLine();
  bool leave = gConfig.option(optAutoTitleScan) && TitleScan() == -1;

  bool textsHeld = ShowMessages(leave);
  if (textsHeld &&
      (gConfig.cfg.savePointersMode == kAskAlways || gConfig.cfg.savePointersMode == kAskPrompt))
    WriteBackPointers(gReader.fti);
  FreeLineTable();
  gReader.messages.clear();
  gReader.currentMessage = -1;
  gReader.searching = false;
  gReader.matches = SearchMatches{};
  CloseAreaFiles();
  ui_mouse_mode(previousMouse);
}
