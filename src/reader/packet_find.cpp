/*
 * Searches the packet's areas for a typed text and lets the user read the hits from a list.
 * FindInPacket asks for the text, opens the packet's FTI and DAT files and has ScanPacket collect
 * the hits. ListHits then builds its rows from the same files, which is why they stay open until
 * the list is left, and ReadHit opens the chosen message. An area number passed back through all
 * three means Tab went on to that area; -1 means it didn't.
 */
#include "reader/packet_find.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "config/reader_config.h"
#include "packet/packet_state.h"
#include "platform/charset.h"
#include "platform/files.h"
#include "reader/find_text.h"
#include "reader/gather.h"
#include "reader/message_screen.h"
#include "reader/message_text.h"
#include "reader/packet_scan.h"
#include "reader/read_area.h"
#include "reader/reader_state.h"
#include "services/boxes.h"
#include "services/clock.h"
#include "services/pick_list.h"

namespace {

constexpr Attr kListAttr = 0x1B;
constexpr Attr kTitleAttr = 0x1E;
constexpr Attr kHeadingAttr = 0x1F;
constexpr int kProgressCols = 34;

// Columns of a row: area, number, from, subject, and the line of the match
// in the rest.
constexpr int kRowCols = 76;
constexpr int kFromCols = 12;
constexpr int kSubjectCols = 16;
// The two sixes are the area number and the message number, five columns and a blank each. That
// leaves 76 - 6 - 6 - 13 - 17 = 34 columns for the line. HitRow's format and the heading in
// DrawHitScreen have to change along with these widths.
constexpr int kLineCols = kRowCols - 6 - 6 - (kFromCols + 1) - (kSubjectCols + 1);

// The line of the progress box. Esc, pressed meanwhile, stops the scan;
// the other keys typed are kept for the list.
bool ShowProgress(int done, int count, std::vector<int>& typed) {
  char text[64];
  // `done` counts from 0, hence the 1 added; the minimum keeps a call with done equal to count
  // from showing one area too many.
  std::snprintf(text, sizeof text, "Searching %d of %d areas...", std::min(done + 1, count), count);
  ui_print_at(0, 0, Colours().windowColour(),
              platform::FittedColumns(text, kProgressCols - 2).c_str());
  ui_flush();
  // This empties the key queue without waiting. Keys typed before Esc are already in `typed`, and
  // those after it stay in the queue.
  for (int k; (k = ui_poll_key()) != -1;) {
    if (key::IsCancel(k)) return false;
    typed.push_back(k);
  }
  return true;
}

// The line shown for a hit, from a little before its match so that the
// match is in the columns.
std::string AroundMatch(std::string line, const platform::TextNeedle& needle) {
  // A line of blanks only has no such position; the minimum with the size then erases all of it.
  line.erase(0, std::min(line.find_first_not_of(' '), line.size()));
  const platform::TextMatch match = platform::FindTextNeedle(line, needle);
  size_t start = 0;
  // The start moves on by whole characters until the text up to the match's end takes at most 30
  // of the 34 columns. A one-column-a-character match at 50 to 54 gives a start of 24, so the
  // match shows in columns 26 to 29. The start never passes the match, so a very long match begins
  // the row and is cut at its end. Without a match the line is shown from its beginning.
  while (match.found() && start < match.at &&
         platform::TextColumns(std::string_view(line).substr(start, match.end - start)) >
             kLineCols - 4)
    start += static_cast<size_t>(platform::NextTextUnit(line, start).length);
  return line.substr(start);
}

struct HitFiles {
  std::FILE* fti = nullptr;
  std::FILE* dat = nullptr;
};

std::string HitRow(const PacketSession& packet, const HitFiles& files, const PacketHit& hit,
                   const platform::TextNeedle& needle) {
  MessageText m;
  // The zeros stand in for whatever ReadAt doesn't fill, so a header that can't be read is decoded
  // from zeros and not from stray memory.
  uint8_t bytes[kFtiRecordSize] = {};
  platform::ReadAt(files.fti, hit.headerOffset, bytes, sizeof bytes);
  DecodeFtiRecord(bytes, &m.header);
  std::string line;
  if (LoadMessageText(files.dat, m) && DecodeMessageText(m, gConfig.showControlLines)) {
    // A line number of 0 or more is an entry of the line table, which has to be built before
    // ShownLine can use it. A negative one means the match is in the header, and the header's line
    // is shown. If the text can't be loaded or decoded, the row keeps its numbers and names with
    // an empty line.
    if (hit.line >= 0) {
      BuildLineTable(m);
      line = AroundMatch(ShownLine(m, hit.line), needle);
    } else {
      line = HeaderLineHolding(m, needle);
    }
  }
  const AreaNode& area = packet.areaList[hit.area];
  char number[16];
  std::snprintf(number, sizeof number, "%5s %5u ", area.areaNumber.substr(0, 5).c_str(),
                static_cast<unsigned>(m.header.msgNum));
  return number +
         platform::FittedColumns(platform::DecodeFieldToUtf8(m.header.from.str()), kFromCols) +
         " " +
         platform::FittedColumns(platform::DecodeFieldToUtf8(m.header.subject.str()),
                                 kSubjectCols) +
         " " + platform::FittedColumns(line, kLineCols);
}

void DrawHitScreen(const std::string& title) {
  const int last = ScreenLines() - 1;
  ui_fill_attr_abs(0, 0, last, 79, ' ', kListAttr);
  ui_draw_box_abs(0, 0, last, 79, 2, kListAttr);
  const std::string shown = " " + title + " ";
  // Centring goes by columns, not bytes: a title of 20 columns starts at column 30. The limit of
  // 78 keeps the right border in place.
  ui_put_text_abs(1, std::max(0, 40 - platform::TextColumns(shown) / 2), kTitleAttr, shown, 78);
  ui_print_abs(2, 2, kHeadingAttr, " Area     #  From         Subject          Line");
  ui_print_abs(last, 1, kTitleAttr, " Enter = Read at the match   Esc = Back ");
}

std::string ListTitle(const AreaSession& session, const PacketScan& scan) {
  const std::string text = platform::DecodeToUtf8(session.findText, platform::Charset::kCp437);
  const size_t count = scan.hits.size();
  std::string title = "\"";
  // A search text shorter than 40 columns gets just its own width, so that no padding comes before
  // the closing quote.
  title += platform::FittedColumns(text, std::min(platform::TextColumns(text), 40));
  title += "\": ";
  title += std::to_string(count);
  title += count == 1 ? " message" : " messages";
  if (scan.end == ScanEnd::kStopped) title += " (stopped)";
  if (scan.end == ScanEnd::kFull) title += " (the first)";
  return title;
}

// The hit's message in the reader, opened at the line of its match; Esc
// there comes back here. Returns the area Tab went on to, or -1.
int ReadHit(AreaSession& session, const PacketHit& hit) {
  PacketSession& packet = *session.packet;
  packet.currentArea = &packet.areaList[hit.area];
  session.area = packet.currentArea;
  if (gConfig.option(optAreaSaveFile))
    gConfig.saveFileName = AreaSaveFileName(packet.currentArea->echoTag);
  // Gathering fills session.messages for the hit's area, in the order the user reads in. A
  // negative result goes back to the list.
  if ((gConfig.option(optSortBySubject) ? GatherSorted(session) : GatherMessages(session)) < 0)
    return -1;
  // The place of a message in the list depends on the reading order, so the hit is looked up by
  // the offset of its header, which is the same in both orders.
  const auto node =
      std::find_if(session.messages.begin(), session.messages.end(),
                   [&](const MessageNode& n) { return n.headerOffset == hit.headerOffset; });
  if (node == session.messages.end()) {
    session.messages.clear();
    ShowNotAvailable();
    return -1;
  }
  // A match in the header has a negative line and opens the message at its top. The value is set
  // back to -1 after reading, so that it doesn't carry over to a message opened later.
  session.openAtLine = std::max(hit.line, 0);
  ScreenImage saved = ui_save_screen();
  SetClockColour(MessageClockColour());
  ReadArea(session, static_cast<int>(node - session.messages.begin()), true);
  session.openAtLine = -1;
  ui_restore_screen(saved);
  return session.unreadArea;
}

int ListHits(AreaSession& session, const HitFiles& files, const PacketScan& scan) {
  const PacketSession& packet = *session.packet;
  const platform::TextNeedle needle = TypedFindText(session.findText);
  const std::string title = ListTitle(session, scan);
  const int count = static_cast<int>(scan.hits.size());
  ScreenImage saved = ui_save_screen();
  int pageBase = 0, selection = 0;
  int unreadArea = -1;
  // Each round builds the page anew, as the screen may have been resized or a message read since
  // the last one. An area number of 0 or more from ReadHit ends the loop, and -1 shows the list
  // again.
  while (unreadArea < 0) {
    SetClockColour(kListAttr);
    // The top border, title, heading and bottom border take four rows: 25 lines leave 21 hits, in
    // rows 3 to 23.
    const int pageSize = ScreenLines() - 4;
    RealignPage(pageSize, &pageBase, &selection);
    PickArgs args;
    // Only the hits of this page are turned into rows, because HitRow loads and decodes a whole
    // message for each.
    for (int i = pageBase; i < count && i < pageBase + pageSize; ++i)
      args.items.push_back(HitRow(packet, files, scan.hits[static_cast<size_t>(i)], needle));
    DrawHitScreen(title);
    args.top = 2;
    args.left = 0;
    args.bottom = ScreenLines() - 1;
    args.right = 79;
    args.borderStyle = 2;
    args.frameAttr = args.normalAttr = kListAttr;
    args.initial = selection;
    args.hasPrevious = pageBase > 0;
    args.hasNext = pageBase + pageSize < count;
    args.utf8Items = true;
    args.followsResize = true;
    args.qLeaves = true;
    const PickResult picked = PickList(args);
    if (TurnPage(picked, pageSize, count, &pageBase, &selection)) continue;
    if (picked.exit != PickExit::kChosen) break;
    // The index picked counts within the page: index 3 on a page starting at hit 21 is hit 24.
    unreadArea = ReadHit(session, scan.hits[static_cast<size_t>(pageBase + picked.index)]);
  }
  ui_restore_screen(saved);
  SetClockColour(kFrameClockColour);
  return unreadArea;
}

}  // namespace

int FindInPacket(AreaSession& session) {
  const PacketSession& packet = *session.packet;
  if (!AskFindText(session)) return -1;
  HitFiles files;
  files.fti = platform::OpenNoFollow(FtiPath(session), "rb");
  // The DAT file is tried only when the FTI file is open, so the one test below covers both, and
  // files.fti tells which is missing.
  files.dat = files.fti ? platform::OpenNoFollow(DatPath(session), "rb") : nullptr;
  if (!files.dat) {
    ShowError(files.fti ? "File not there." : "FTI file missing");
    if (files.fti) std::fclose(files.fti);
    return -1;
  }
  ScanRequest request;
  request.fti = files.fti;
  request.dat = files.dat;
  request.areas = &packet.areaList;
  request.needle = TypedFindText(session.findText);
  request.withControlLines = gConfig.showControlLines;
  request.bySubject = gConfig.option(optSortBySubject);
  std::vector<int> typed;
  // The callback holds `typed` by reference, so the vector has to live until the scan is over.
  request.progress = [&typed](int done, int count) { return ShowProgress(done, count, typed); };
  const Attr colour = Colours().windowColour();
  ui_open_window(0, 0, 2, kProgressCols - 1, 0, colour, colour, kCentreBoth);
  AddShadow();
  ui_border_text(kBorderBottom, 10, " Esc - Stop ", colour);
  const PacketScan scan = ScanPacket(request);
  ui_close_window();
  // The keys typed during the scan are handed back only now, with the progress box closed, so that
  // the list or the message box gets them.
  for (int k : typed) ui_type_ahead(k);
  int unreadArea = -1;
  // A scan stopped with Esc still lists the hits it has; the "stopped" message appears only when
  // there are none.
  if (scan.hits.empty()) {
    ShowTimedBox(
        34, 0 | ExplodeStyle(), colour,
        scan.end == ScanEnd::kStopped ? " The search was stopped." : " No message holds that text.",
        50);
  } else {
    unreadArea = ListHits(session, files, scan);
  }
  std::fclose(files.dat);
  std::fclose(files.fti);
  // ReadHit has pointed the session at the hit's area; the search leaves it with no area open.
  session.area = nullptr;
  return unreadArea;
}
