/*
 * Lists an area's messages one screenful at a time and makes the picked one current. TitleScan
 * keeps the header file open through a loop in which BuildPage reads a page of headers into lines
 * and colours, DrawScanScreen paints the surroundings, and PickList handles the keys. TurnPage
 * then either moves the page base and selection for another round or ends the loop. Screen image
 * and clock colour are changed before the loop and put back after it.
 */
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/charset.h"
#include "platform/files.h"
#include "reader/gather.h"
#include "reader/message_text.h"
#include "reader/reader_state.h"
#include "services/boxes.h"
#include "services/clock.h"
#include "services/pick_list.h"

namespace {

constexpr Attr kScanAttr = 0x1B;
constexpr Attr kFromUserAttr = 0x1E;
constexpr Attr kToUserAttr = 0x1D;

void PutRun(int row, int col, Attr attr, uint8_t ch, int count) {
  for (int i = 0; i < count; ++i) ui_put_cell_abs(row, col + i, ch, attr);
}

void DrawHeading() {
  std::string heading =
      " #  From " + std::string(13, '\xC4') + "  To " + std::string(15, '\xC4') + "  Subject";
  for (size_t i = 0; i < heading.size(); ++i)
    ui_put_cell_abs(2, 6 + static_cast<int>(i), static_cast<uint8_t>(heading[i]), 0x1F);
  PutRun(2, 2, 0x1A, 0xC4, 6);
  // The string starts in column 6 and its first 9 characters end in 14, so its 13 strokes stand in
  // columns 15 to 27. This run repaints exactly those; a change to the heading text must move the
  // runs too.
  PutRun(2, 15, 0x1A, 0xC4, 13);
  PutRun(2, 28, 0x1A, ' ', 1);
  PutRun(2, 33, 0x1A, 0xC4, 15);
  PutRun(2, 48, 0x1A, ' ', 1);
  PutRun(2, 58, 0x1A, 0xC4, 20);
}

// A line of the scan as its columns, each the UTF-8 of the character there
// (empty right of a wide one), so that the brackets of a monochrome screen
// go into columns whatever the bytes of the names.
class ScanLine {
 public:
  // Appends the text; returns the column after it.
  int Add(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
      platform::TextUnit unit = platform::NextTextUnit(utf8, i);
      columns_.emplace_back(utf8.substr(i, static_cast<size_t>(unit.length)));
      // The empty entry keeps index and screen column equal: after one wide character the next
      // text is at index 2, as on screen.
      if (!unit.raw && platform::CellWidth(unit.cp) == 2) columns_.emplace_back();
      i += static_cast<size_t>(unit.length);
    }
    return static_cast<int>(columns_.size());
  }
  void Set(int column, std::string text) {
    // A column outside the line is ignored, so Set cannot lengthen a line.
    if (column >= 0 && column < static_cast<int>(columns_.size()))
      columns_[column] = std::move(text);
  }
  std::string Text() const {
    std::string out;
    for (const std::string& c : columns_) out += c;
    return out;
  }

 private:
  std::vector<std::string> columns_;
};

// A header field decoded by its own bytes into its columns, padded; returns
// the columns the field itself takes.
int AddField(ScanLine& line, const std::string& field, int columns) {
  std::string decoded = platform::DecodeFieldToUtf8(field);
  // A 5-column name in a field of 19 gives 5, and 14 blanks follow, so the next field starts in
  // the same column whatever the name. The 5 tells BuildPage where the closing bracket goes.
  int width = std::min(platform::TextColumns(decoded), columns);
  line.Add(platform::FittedColumns(decoded, width));
  line.Add(std::string(static_cast<size_t>(columns - width), ' '));
  return width;
}

struct Page {
  std::vector<std::string> lines;
  std::vector<Attr> attrs;
};

Page BuildPage(AreaSession& session, std::FILE* fti, int pageBase, int pageSize) {
  Page page;
  const bool mono = gConfig.forceMono;
  int count = static_cast<int>(session.messages.size());
  for (int i = pageBase; i < count && i < pageBase + pageSize; ++i) {
    const MessageNode& node = session.messages[i];
    FtiRecord header;
    bool ok = ReadHeader(fti, node, &header);
    // Replied wins over read when a message has both flags.
    char marker = (node.attributes & msgReplied) ? '~' : (node.attributes & msgRead) ? '*' : ' ';
    char number[16];
    std::snprintf(number, sizeof number, "%c%5d ", marker, header.msgNum);
    ScanLine line;
    line.Add(number);
    // The blank before each name is the place for its opening bracket. Marker, five digits and a
    // blank fill columns 0 to 6, so this is column 7, and a 5-column name gets its closing bracket
    // in 7 + 1 + 5 = 13.
    int fromCol = line.Add(" ") - 1;
    int fromWidth = AddField(line, header.from.str(), 19);
    int toCol = line.Add(" ") - 1;
    int toWidth = AddField(line, header.to.str(), 19);
    line.Add(" ");
    AddField(line, header.subject.str(), 28);
    Attr attr = kScanAttr;
    // A monochrome screen brackets the user's name; a colour one colours the line.
    auto mark = [&](const std::string& field, int column, int width, Attr colour) {
      if (!IsUserName(session.packet->infHeader, field)) return;
      if (mono) {
        line.Set(column, "[");
        line.Set(column + 1 + width, "]");
      } else {
        attr = colour;
      }
    };
    mark(header.from.str(), fromCol, fromWidth, kFromUserAttr);
    // Marked after the sender, so a message from the user to the user takes the addressee's
    // colour.
    mark(header.to.str(), toCol, toWidth, kToUserAttr);
    page.lines.push_back(line.Text());
    page.attrs.push_back(attr);
    // The message whose header could not be read still gets its line, but the page ends with it
    // and may be shorter than pageSize.
    if (!ok) break;
  }
  return page;
}

void DrawScanScreen(AreaSession& session) {
  int last = ScreenLines() - 1;
  ui_fill_attr_abs(0, 0, last, 79, ' ', kScanAttr);
  ui_draw_box_abs(0, 0, last, 79, 2, kScanAttr);
  std::string title = session.area ? session.area->title : std::string();
  std::string shown = " " + title + " ";
  // A 10-character title gives 40 - 5 - 1 = 34: the leading blank there, the title in 35 to 44. A
  // title too long for the row gives a negative column, and the loop skips the cells left of the
  // screen.
  int col = 40 - static_cast<int>(title.size()) / 2 - 1;
  for (size_t i = 0; i < shown.size() && col + static_cast<int>(i) < 80; ++i) {
    if (col + static_cast<int>(i) >= 0)
      ui_put_cell_abs(1, col + static_cast<int>(i), static_cast<uint8_t>(shown[i]), 0x1E);
  }
  ui_print_abs(last, 1, 0x1E, " * = Previously Read ");
  ui_print_abs(last, 23, 0x1E, " ~ = You Replied ");
}

}  // namespace

int TitleScan(AreaSession& session) {
  std::string path = FtiPath(session);
  std::FILE* fti = platform::OpenNoFollow(path, "rb");
  if (!fti) {
    ShowError("FTI file missing");
    return -1;
  }
  int pageSize = ScreenLines() - 4;
  const int count = static_cast<int>(session.messages.size());
  int current = session.currentMessage < 0 ? 0 : session.currentMessage;
  // Rounds down to a page start: on 25 lines a page has 21 rows, so message 45 gives base 42 and
  // selection 3.
  int pageBase = current / pageSize * pageSize;
  int selection = current % pageSize;

  SetClockColour(0x1B);
  ScreenImage saved = ui_save_screen();
  int chosen = -1;
  for (;;) {
    // Read again in each round, as the screen may have changed height while the list ran. The 4
    // rows taken off are the outer border's two, the title and the heading.
    pageSize = ScreenLines() - 4;
    RealignPage(pageSize, &pageBase, &selection);
    Page page = BuildPage(session, fti, pageBase, pageSize);
    DrawScanScreen(session);
    PickArgs args;
    args.top = 2;
    args.left = 0;
    args.bottom = ScreenLines() - 1;
    args.right = 79;
    args.borderStyle = 2;
    args.frameAttr = kScanAttr;
    args.normalAttr = kScanAttr;
    args.items = page.lines;
    args.initial = selection;
    // Row 2 is the list's own top row, so the heading is handed over as a routine instead of being
    // drawn with the rest of the screen, where the list's frame would go over it.
    args.openRoutine = DrawHeading;
    args.hasPrevious = pageBase > 0;
    // Counts the lines really built, not pageSize, so a page cut short by a failed read still
    // offers the messages after it.
    args.hasNext = pageBase + static_cast<int>(page.lines.size()) < count;
    args.itemAttrs = page.attrs;
    args.utf8Items = true;
    args.followsResize = true;
    args.qLeaves = true;
    PickResult picked = PickList(args);
    if (!TurnPage(picked, pageSize, count, &pageBase, &selection)) {
      if (picked.exit == PickExit::kChosen) chosen = pageBase + picked.index;
      break;
    }
  }
  ui_restore_screen(saved);
  std::fclose(fti);
  SetClockColour(MessageClockColour());
  // Leaving without a choice keeps the session's current message as it was.
  if (chosen < 0) return -1;
  SelectMessageAt(session, chosen);
  return chosen;
}
