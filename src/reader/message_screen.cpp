/*
 * Draws the reader's screen: the header box in rows 0 to 5, the text area from row 6 and the
 * status line in the last row, besides the help window and the ANSI view. DrawHeaderFrame clears
 * the whole screen, so the values, text and status line have to follow it. Text lines take their
 * characters from ShownLine and their colour from LineColour, and both need the line table built.
 * Rows are worked out from ScreenLines() at each call.
 */
#include "reader/message_screen.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/charset.h"
#include "platform/cp437.h"
#include "platform/text.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "services/boxes.h"
#include "services/clock.h"

namespace {

// Packet texts go to the cells as they are: a byte that looks like one of
// the kit's print escapes must show as its glyph, not recolour the line.
void PutText(int row, int col, Attr attr, const std::string& text,
             int lastCol = ui_screen_cols() - 1) {
  // One byte fills one cell here, so decoded UTF-8 goes through ui_put_text_abs instead. What
  // would pass lastCol is dropped, not wrapped.
  for (size_t i = 0; i < text.size() && col + static_cast<int>(i) <= lastCol; ++i)
    ui_put_cell_abs(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
}

// A header field that lacks its terminator runs to the end of its area; the
// box's right border stays in place all the same.
constexpr int kHeaderLastCol = 78;
// A header field, decoded, in the columns it has.
void PutHeaderText(int row, int col, Attr attr, const std::string& text) {
  ui_put_text_abs(row, col, attr, text, kHeaderLastCol);
}

void PutWindowText(int row, int col, Attr attr, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    ui_put_char_at(row, col + static_cast<int>(i), attr, static_cast<uint8_t>(text[i]));
}

void PutCentred(int row, Attr attr, const std::string& text) {
  // A text wider than the window would get a negative column; PutCentred starts it at column 0
  // instead.
  int col = (ui_window_cols() - static_cast<int>(text.size())) / 2;
  PutWindowText(row, col < 0 ? 0 : col, attr, text);
}

std::string Number5(unsigned value) {
  char buf[16];
  // The padding wipes the digits of the number before: 7 after 12345 is written as four blanks and
  // a 7. ClearMessageFields doesn't clear the cells of these numbers, so it matters.
  std::snprintf(buf, sizeof buf, "%5u", value);
  return buf;
}

std::string PositionText(AreaSession& session) {
  // Without a current message or an area the numbers are 0, so the line reads "Pos: 0 of 0".
  const MessageNode* node = session.current();
  unsigned position = node ? node->position : 0;
  unsigned total = session.area ? session.area->totalMessages : 0;
  char buf[40];
  std::snprintf(buf, sizeof buf, " Pos: %u of %u", position, total);
  return buf;
}

int StatusRow() {
  return ScreenLines() - 1;
}

// The widest pair of links, with two five-digit numbers, ends here.
constexpr int kLinksLastCol = 58;

struct Placed {
  int row;
  int col;
  const char* text;
};

const Placed kHeaderLabels[] = {
    {1, 2, "From: "},  {2, 4, "To: "},   {3, 2, "Subj: "},     {1, 55, "Msg Num: "}, {1, 70, "of "},
    {2, 54, "Date: "}, {4, 2, "Attr: "}, {4, 60, "Replied: "}, {4, 71, "Read: "},
};

// Rows count inside the help window, where rows 0, 1 and 7 hold the title and headings. Its 19
// rows less the border leave rows 0 to 16, so an entry below row 16 needs a larger kHelpRows in
// ShowReaderHelp. The arrows are CP437 codes and are written byte by byte.
const Placed kHelpTexts[] = {
    {2, 5, "\x1A - Next Message in Area"},
    {3, 5, "\x1B - Previous Message in Area"},
    {4, 5, "\x18 - Up one line"},
    {5, 5, "\x19 - Down one line"},
    {2, 45, "<Home> - Top of Message"},
    {3, 45, " <End> - End of Message"},
    {4, 45, "<PgUp> - Up one screen"},
    {5, 45, "<PgDn> - Down one screen"},
    {6, 1, "<Tab> - Next Unread Message"},
    {6, 45, "   <Q> - Leave   <?> - Help"},
    {8, 1, "S - Search Message Headers"},
    {9, 1, "R - Reply to Current Message"},
    {10, 1, "E - Enter Message in Current Area"},
    {11, 1, "P - Personal Mail in Current Area"},
    {12, 1, "F - First Message in Current Area"},
    {13, 1, "L - Last Message in Current Area"},
    {14, 1, "J - Jump to Message #"},
    {8, 40, " <Alt-A> - Adopt a Signature"},
    {9, 40, " <Alt-D> - Dos Shell"},
    {10, 40, " <Alt-P> - Print Message"},
    {11, 40, " <Alt-S> - Save Message to Disk"},
    {12, 40, " <Alt-V> - View ANSI Message"},
    {13, 40, "<Ctrl-\x1B> - Read Original Message"},
    {14, 40, "<Ctrl-\x1A> - Read Message Reply"},
    {15, 1, "/ - Find Text   N - Find It Again"},
    {15, 40, " <Alt-K> - Kludge Lines On/Off"},
    {16, 1, "Area List: / - Find Text in Every Area"},
    {16, 40, "     Lists: <Q> - Leave as <Esc>"},
};
}  // namespace

int TextRows() {
  // Six header rows and the status line are taken off: a screen of 25 lines has 18 text rows, 6 to
  // 23, with the status line in row 24.
  return ScreenLines() - 7;
}
int TextBottomRow() {
  return ScreenLines() - 2;
}

void BlankTextArea() {
  ui_clear_region_abs(kTextTop, 0, TextBottomRow(), 79, Colours().textColour());
}

Attr HeaderHighlight() {
  // Setting the low four bits makes the foreground bright white and leaves the title's background
  // as it is.
  return Colours().headerTitleColour() | 0x0F;
}

void DrawHeaderFrame() {
  Attr title = Colours().headerTitleColour();
  ui_clear_screen(title);
  ui_draw_box_abs(0, 0, 5, 79, 0, title);
  ui_print_abs(5, 72, HeaderHighlight(), "<NEXT>");
  ui_print_abs(5, 2, HeaderHighlight(), "<PREV>");
  for (const Placed& label : kHeaderLabels) ui_print_abs(label.row, label.col, title, label.text);
}

void DrawHeaderValues(const MessageText& m, uint16_t ofCount, uint16_t marks, bool netmail) {
  const ColourScheme& colours = Colours();
  const FtiRecord& h = m.header;
  std::string from = HeaderFieldText(m, h.from.str());
  if (netmail) {
    char address[40];
    std::snprintf(address, sizeof address, ", %d:%d/%d", h.origZone, h.origNet, h.origNode);
    // The name and address together get columns 8 to 53, so a long name can't run into the "Msg
    // Num: " label at column 55. The end, which is the address, is what gives way.
    from = platform::FittedColumns(from + address, 46);
  }
  PutHeaderText(1, 8, colours.textColour(), from);
  PutHeaderText(2, 8, colours.quoteColour(), HeaderFieldText(m, h.to.str()));
  PutHeaderText(3, 8, colours.headerColour(), HeaderFieldText(m, h.subject.str()));
  PutText(1, 64, colours.headerColour(), Number5(h.msgNum));
  PutText(1, 73, colours.headerColour(), Number5(ofCount));
  PutHeaderText(2, 60, colours.headerColour(), HeaderFieldText(m, h.date.str()));
  PutText(4, 8, colours.headerColour(), FormatAttributes(h.attributes));
  // The replied and read flags come from the caller's marks, not from the attributes in the header
  // record.
  PutText(4, 69, colours.headerColour(), (marks & msgReplied) ? "Y" : "N");
  PutText(4, 77, colours.headerColour(), (marks & msgRead) ? "Y" : "N");

  // The box's bottom line is drawn anew over the link columns first (0xC4 is the horizontal line
  // in CP437). Otherwise a message with a shorter link, or none, would leave parts of the last one
  // standing.
  for (int col = 21; col <= kLinksLastCol; ++col)
    ui_put_cell_abs(5, col, 0xC4, colours.headerTitleColour());
  char link[64];
  // A link number of 0 means there is no such link. Both links together start at column 23 and a
  // single one at 31; the pair is 36 characters with five-digit numbers, so it ends at column 58.
  if (h.replyTo && h.replyAt) {
    std::snprintf(link, sizeof link, " Reply to #%u.  See also #%u. ", h.replyTo, h.replyAt);
    PutText(5, 23, HeaderHighlight(), link);
  } else if (h.replyTo) {
    std::snprintf(link, sizeof link, " Reply to #%u. ", h.replyTo);
    PutText(5, 31, HeaderHighlight(), link);
  } else if (h.replyAt) {
    std::snprintf(link, sizeof link, " Reply at #%u. ", h.replyAt);
    PutText(5, 31, HeaderHighlight(), link);
  }
}

void ShowStatusLine(AreaSession& session) {
  std::string title = session.area ? session.area->title : std::string();
  std::string line = " ";
  line += Fitted(title, 49);
  line += " F1 - Help";
  // This fills the whole row, blanks included, so the position has to be drawn after it.
  PutText(StatusRow(), 0, Colours().statusColour(), Fitted(line, ui_screen_cols()));
  ShowPosition(session);
}

// The position has 18 columns from 62; two five-digit numbers need 20,
// which the blanks after "F1 - Help" give, so no digit is ever cut off.
void ShowPosition(AreaSession& session) {
  std::string text = PositionText(session);
  size_t width = std::max<size_t>(18, text.size());
  PutText(StatusRow(), ui_screen_cols() - static_cast<int>(width), Colours().statusColour(),
          Fitted(text, width));
}

void ClearMessageFields() {
  // Each region starts a column before its values and stops short of the next label, so the labels
  // drawn by DrawHeaderFrame stay. The message numbers and the Y/N flags aren't cleared, as
  // DrawHeaderValues writes them at a fixed width.
  Attr title = Colours().headerTitleColour();
  ui_clear_region_abs(1, 7, 2, 53, title);
  ui_clear_region_abs(3, 7, 3, 78, title);
  ui_clear_region_abs(4, 7, 4, 59, title);
  ui_clear_region_abs(2, 59, 2, 78, title);
  BlankTextArea();
}

Attr MatchColour(Attr lineColour) {
  // Foreground and background change places with three bits each; the bright bit and the top bit
  // are dropped. So 0x1E, yellow on blue, becomes 0x61.
  return static_cast<Attr>((lineColour & 0x07) << 4 | (lineColour >> 4 & 0x07));
}

void DrawTextLine(const MessageText& m, int k, int row, const platform::TextNeedle* highlight) {
  // A line number past the end of the text gives the plain text colour and an empty line, so the
  // row is simply blanked.
  Attr attr = LineColour(m, k);
  const std::string line = ShownLine(m, k);
  int end = 0;
  size_t drawn = 0;
  const std::string_view text(line);
  // `drawn` counts bytes of the line and `end` counts screen columns; they part ways once a
  // character has several bytes or two columns. For "cat" in "a cat, a cat" the loop draws bytes 0
  // to 2 plain, 2 to 5 as a match, 5 to 9 plain and 9 to 12 as a match. What follows the last
  // match is drawn after the loop.
  for (platform::TextMatch match; highlight && drawn < text.size(); drawn = match.end) {
    match = platform::FindTextNeedle(text, *highlight, drawn);
    if (!match.found()) break;
    end = ui_put_text_abs(row, end, attr, text.substr(drawn, match.at - drawn));
    end = ui_put_text_abs(row, end, MatchColour(attr), text.substr(match.at, match.end - match.at));
  }
  if (drawn < text.size()) end = ui_put_text_abs(row, end, attr, text.substr(drawn));
  // The rest of the row is cleared in the line's colour, or the end of a longer line drawn there
  // before would show through.
  if (end < ui_screen_cols()) ui_clear_region_abs(row, end, row, ui_screen_cols() - 1, attr);
}

void ShowReaderHelp() {
  Attr w = Colours().windowColour();
  // The window grew downwards as keys were added: its top row stays where
  // the mouse and the users know it.
  constexpr int kHelpRows = 19;
  // The 17 is kept apart from kHelpRows on purpose: on 25 lines the window starts at row 4 and
  // reaches row 22.
  int top = std::max((ScreenLines() - 17) / 2, 0);
  ui_open_window(top, 0, top + kHelpRows - 1, 74, 0, w, w, kCentreH);
  AddShadow();
  PutCentred(0, w, "Kestrel Message Command Keys");
  PutCentred(1, 0x1E, "MOVEMENT");
  PutCentred(7, 0x1E, "COMMANDS");
  for (const Placed& text : kHelpTexts) PutWindowText(text.row, text.col, w, text.text);
  ui_get_key();
  ui_close_window();
  ui_cursor(kCursorHidden);
}

void ViewAnsi(const MessageText& m) {
  ScreenImage saved = ui_save_screen();
  // The idle hook is taken off while the message writes to the console itself. ApplyClockOption
  // runs only after the saved screen is back.
  ui_set_idle_hook(nullptr);
  ui_goto(0, 0);
  int row = 0, col = 0;
  ui_get_cursor_abs(&row, &col);
  ui_clear_screen(ui_cell(row, col).attr);
  ui_console_attr(0x07);
  // The console is a PC's: the decoded lines go to it in CP437 again.
  const std::string_view text(reinterpret_cast<const char*>(m.text.data()),
                              static_cast<size_t>(m.textLength));
  std::string out;
  for (int k = 0; k < m.lineCount(); ++k) {
    std::string line;
    for (int32_t i = m.lineTable[k]; i < m.lineTable[k + 1];) {
      platform::TextUnit unit = platform::NextTextUnit(text, static_cast<size_t>(i));
      // At a CR followed by LF this reads the LF, which is dropped; the CR comes as the first byte
      // of the next line. There it does no harm, since the "\r\n" added below has already put the
      // cursor in the first column. Characters of several bytes are copied whole from the text.
      uint8_t c = LineByte(m, i);
      if (unit.length > 1)
        line.append(text.substr(static_cast<size_t>(i), static_cast<size_t>(unit.length)));
      else if (c != 0x0A && c != 0x8D && c != 0xFF)
        line += static_cast<char>(c);
      i += unit.length;
    }
    out += platform::Utf8ToCp437(line) + "\r\n";
  }
  ui_console_write(out);
  ui_get_key();
  ui_restore_screen(saved);
  ApplyClockOption();
}

void ShowNotAvailable() {
  ShowTimedBox(33, 0 | ExplodeStyle(), Colours().windowColour(), " That message isn't available.",
               40);
}
