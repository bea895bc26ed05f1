/*
 * Scrolls one message's text through a window of the screen. A key changes the top and bottom line
 * numbers, scrolls or blanks the rows, and queues whatever lines are missing; DrawQueuedLines
 * later draws them and brings the counts up to date. The next key relies on those counts, so a
 * draw has to come between two keys.
 */
#include "reader/text_view.h"

#include <algorithm>
#include <string>

#include "config/reader_config.h"

namespace {

constexpr size_t kCaptureLimit = 99;

int LineCount(const TextView& v) {
  return v.message ? v.message->lineCount() : 0;
}

int Rows(const TextView& v) {
  return TextBottomRow() - v.top + 1;
}

void ScrollText(const TextView& v, int lines) {
  ui_scroll_abs(v.top, 0, TextBottomRow(), 79, lines, Colours().textColour());
}

void Blank(const TextView& v) {
  ui_clear_region_abs(v.top, 0, TextBottomRow(), 79, Colours().textColour());
}

// Holds one request only: a second call before the draw replaces the first.
void QueueDraw(TextView& v, int line, int row, int count) {
  v.drawLine = line;
  v.drawRow = row;
  v.linesToDraw = count;
}

void DrawingPass(TextView& v) {
  std::string capture;
  bool sawSignature = false;
  while (v.linesToDraw > 0 && v.drawLine < LineCount(v)) {
    DrawTextLine(*v.message, v.drawLine, v.drawRow, v.highlight);
    if (ClassifyLine(*v.message, v.drawLine) == LineKind::kSignature) {
      sawSignature = true;
      capture += ShownLine(*v.message, v.drawLine);
    }
    ++v.drawRow;
    ++v.drawLine;
    --v.linesToDraw;
  }
  v.linesToDraw = 0;
  // A pass without a signature keeps the earlier capture; a one-line scroll on to one replaces it
  // with that line alone.
  if (sawSignature && v.signatureCapture) *v.signatureCapture = capture.substr(0, kCaptureLimit);
}

void ScrollDown(TextView& v) {
  if (v.topLine == v.lastLine) return;
  // The last line is already shown, so the text moves up over blank rows until that line stands
  // alone at the top.
  if (v.bottomLine == v.lastLine) {
    ScrollText(v, 1);
    ++v.topLine;
    return;
  }
  ++v.bottomLine;
  ScrollText(v, 1);
  QueueDraw(v, v.bottomLine, TextBottomRow(), 1);
  ++v.topLine;
}

void ScrollUp(TextView& v) {
  if (v.topLine == 0) return;
  // In a full window the lowest line drops off; with blank rows below the text it only moves down
  // a row and stays shown.
  if (v.shownCount >= Rows(v)) --v.bottomLine;
  ScrollText(v, -1);
  --v.topLine;
  QueueDraw(v, v.topLine, v.top, 1);
}

void PageDown(TextView& v) {
  if (v.bottomLine == v.lastLine) return;
  for (int i = 0; i < Rows(v) && v.topLine != v.lastLine; ++i) {
    ++v.topLine;
    if (v.bottomLine != v.lastLine) ++v.bottomLine;
  }
  Blank(v);
  QueueDraw(v, v.topLine, v.top, Rows(v));
}

void PageUp(TextView& v) {
  if (v.topLine == 0) return;
  int by = std::min(Rows(v), v.topLine);
  v.topLine -= by;
  v.bottomLine -= by;
  Blank(v);
  QueueDraw(v, v.topLine, v.top, Rows(v));
  v.recompute = true;
}

void TopOfMessage(TextView& v) {
  if (v.topLine == 0) return;
  v.topLine = v.bottomLine = 0;
  Blank(v);
  QueueDraw(v, 0, v.top, Rows(v));
  v.recompute = true;
}

void EndOfMessage(TextView& v) {
  if (v.bottomLine == v.lastLine) return;
  int by = v.lastLine - v.bottomLine;
  v.topLine += by;
  v.bottomLine += by;
  Blank(v);
  QueueDraw(v, v.topLine, v.top, Rows(v));
}

using Scroll = void (*)(TextView&);
struct ScrollKey {
  int code;
  Scroll scroll;
};
const ScrollKey kScrollKeys[] = {
    {key::Down, ScrollDown},  {0x0018, ScrollDown}, {key::Up, ScrollUp},
    {key::PgDn, PageDown},    {key::PgUp, PageUp},  {key::Home, TopOfMessage},
    {key::End, EndOfMessage},
};

}  // namespace

void StartTextView(TextView& v, const MessageText& message, std::string* signatureCapture,
                   int top) {
  v = TextView{};
  v.top = top;
  v.message = &message;
  v.signatureCapture = signatureCapture;
  v.recompute = true;
  QueueDraw(v, 0, v.top, Rows(v));
}

void DrawQueuedLines(TextView& v) {
  if (LineCount(v) == 0) v.recompute = false;
  bool drew = v.linesToDraw > 0 && v.drawLine < LineCount(v);
  DrawingPass(v);
  if (v.recompute) {
    // The pass leaves drawLine one past the last line drawn.
    if (drew) v.bottomLine = v.drawLine - 1;
    v.lastLine = LineCount(v) - 1;
    v.recompute = false;
  }
  v.shownCount = v.bottomLine - v.topLine + 1;
}

void ShowFromLine(TextView& v, int line) {
  v.topLine = v.bottomLine = std::max(0, std::min(line, LineCount(v) - 1));
  Blank(v);
  QueueDraw(v, v.topLine, v.top, Rows(v));
  v.recompute = true;
}

bool ScrollTextView(TextView& v, int code) {
  for (const ScrollKey& k : kScrollKeys) {
    if (k.code != code) continue;
    k.scroll(v);
    return true;
  }
  return false;
}

// On a 25-line screen rows 0 to 11 scroll up, 12 to 23 down, and row 24 gives 0.
int TextClickKey(int row) {
  if (row >= 0 && row <= 11) return key::Up;
  if (row >= 12 && row <= ScreenLines() - 2) return key::Down;
  return 0;
}

void BrowseTextView(TextView& v, const UiCallback<void(int key)>& otherKey) {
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
    if (!ScrollTextView(v, k) && otherKey) otherKey(k);
  }
}
