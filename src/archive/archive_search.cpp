/*
 * Runs the archive search: SearchArchiveItem asks for a query, parses it and shows the hits, and
 * repeats until the query line is cancelled or left blank. ShowArchiveHits draws from a HitList,
 * which reads hits in batches only when a row or a key needs them. Choosing a hit reads its whole
 * entry and passes it to ViewArchivedMessage. One set of reply boards serves the whole search and
 * is closed at its end.
 */
#include "archive/archive_search.h"

#include <cstring>
#include <string>
#include <vector>

#include "archive/archive_run.h"
#include "config/reader_config.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/boxes.h"
#include "ui/ui.h"

namespace {

constexpr int kQueryLength = 66;
constexpr int kFetch = 100;  // hits read from the archive at a time
constexpr Attr kListAttr = 0x1B;
constexpr Attr kMarkAttr = 0x1E;
constexpr Attr kBarAttr = 0x71;

// The query line; false for Esc or nothing typed.
bool AskQuery(std::string* query) {
  char text[kQueryLength + 1] = {};
  // The last query is put back for editing. copy writes no terminator, so the zeroed extra byte
  // ends the text even at the full 66 characters.
  platform::Utf8ToCp437(*query).copy(text, kQueryLength);
  Attr colour = Colours().windowColour();
  if (!ui_open_window(0, 0, 5, 77, 0 | ExplodeStyle(), colour, colour, kCentreBoth)) return false;
  AddShadow();
  ui_window_title(" Search Archive ", kTitleCentre, colour);
  ui_print_at(0, 1, colour, "Find:");
  ui_print_at(2, 1, colour, "words \"a phrase\" pre*  from: to: subj: board: area:");
  ui_print_at(3, 1, colour, "after:YYYY-MM-DD before:YYYY-MM-DD");
  const std::string templ(kQueryLength, '*');
  if (!RunOneFieldForm(0, 7, text, templ)) return false;
  std::string typed = text;
  // For a line of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  typed.erase(typed.find_last_not_of(' ') + 1);
  *query = platform::Cp437ToUtf8(typed);
  return !ui_is_blank(text);
}

// A UTF-8 text as the screen shows it, cut or padded to `width` cells.
std::string Cells(const std::string& utf8, size_t width) {
  return Fitted(platform::Utf8ToCp437(utf8), width);
}

// The hits read so far for one query. It keeps references, so the database and the query must
// outlive it. Hits are only appended, so an index that was valid stays valid.
struct HitList {
  const ArchiveDb& db;
  const ArchiveQuery& query;
  std::vector<ArchiveHit> hits;
  bool complete = false;
  DbStatus status = DbStatus::kOk;

  // True when hit n is there (reading more from the archive as needed).
  bool Has(size_t n) {
    // The number of hits already read is the offset of the next batch: asking an empty list for
    // hit 250 reads at 0, 100 and 200.
    while (n >= hits.size() && !complete) {
      std::vector<ArchiveHit> more;
      status = SearchArchive(db, query, static_cast<int64_t>(hits.size()), kFetch, &more);
      // A short batch marks the end. With exactly 100 matches the first batch is full, so only a
      // second, empty one completes the list. A failure also completes it, or the loop would go on
      // asking.
      if (status != DbStatus::kOk || more.size() < static_cast<size_t>(kFetch)) complete = true;
      for (ArchiveHit& h : more) hits.push_back(std::move(h));
    }
    return n < hits.size();
  }
};

std::string FirstLine(const ArchiveHit& h) {
  std::string area = h.tag.empty() ? h.area : h.tag;
  std::string line = Cells(h.sortDate.substr(0, 10), 10) + " " + Cells(h.board, 8) + " " +
                     Cells(area, 10) + " " + Cells(h.from, 18) + " ";
  // The columns before the subject take 10 + 8 + 10 + 18 cells and four spaces, 50 in all, which
  // leaves it 28 of the 78.
  return line + Cells(h.subject, 78 - line.size());
}

void DrawHit(const ArchiveHit& h, int row, bool selected) {
  Attr attr = selected ? kBarAttr : kListAttr;
  ui_print_at(row, 0, attr, FirstLine(h).c_str());
  std::string snippet = platform::Utf8TextToCp437(h.snippet);
  int col = 0;
  ui_put_char_at(row + 1, col++, kListAttr, ' ');
  ui_put_char_at(row + 1, col++, kListAttr, ' ');
  bool marked = false;
  for (char c : snippet) {
    if (col >= 78) break;
    // The marks switch the colour and take up no cell of the row.
    if (c == kMarkStart || c == kMarkEnd) {
      marked = c == kMarkStart;
      continue;
    }
    ui_put_char_at(row + 1, col++, marked ? kMarkAttr : kListAttr, static_cast<uint8_t>(c));
  }
  while (col < 78) ui_put_char_at(row + 1, col++, kListAttr, ' ');
}

void DrawPage(HitList& list, size_t top, size_t selected, int perPage) {
  for (int i = 0; i < perPage; ++i) {
    size_t n = top + static_cast<size_t>(i);
    if (list.Has(n)) {
      DrawHit(list.hits[n], 2 * i, n == selected);
    } else {
      // Rows past the last hit are blanked, as they may still show hits of the page drawn before.
      ui_print_at(2 * i, 0, kListAttr, std::string(78, ' ').c_str());
      ui_print_at(2 * i + 1, 0, kListAttr, std::string(78, ' ').c_str());
    }
  }
  std::string count(1, ' ');
  count += GroupedNumber(static_cast<int64_t>(list.hits.size()));
  // The plus sign says that more hits may follow those read: 100+ after a full first batch.
  count += list.complete ? " hits  Enter read  Esc back " : "+ hits  Enter read  Esc back ";
  ui_border_text(kBorderBottom, 2, count.c_str(), kListAttr);
}

}  // namespace

void ShowArchiveHits(const ArchiveDb& db, const ArchiveQuery& query, const std::string& text,
                     ArchiveReplyBoards& boards) {
  HitList list{db, query, {}, false, DbStatus::kOk};
  // Asked before the window opens, so a search without hits shows just a box. It also ensures that
  // hits is not empty below, where size() - 1 would otherwise wrap.
  if (!list.Has(0)) {
    ShowError(list.status == DbStatus::kOk
                  ? "No archived message matches."
                  : ArchiveFailureText(list.status, LastError(db)).c_str());
    return;
  }
  int lines = ScreenLines();
  if (!ui_open_window(0, 0, lines - 1, 79, 1 | ExplodeStyle(), kListAttr, kListAttr, 0)) return;
  std::string title(1, ' ');
  title += Cells(text, 60);
  title.erase(title.find_last_not_of(' ') + 1);
  title += ' ';
  ui_window_title(title.c_str(), kTitleCentre, kListAttr);
  // Two rows go to the border and each hit takes two: 25 lines give 23 / 2 = 11 hits.
  int perPage = (lines - 2) / 2;
  size_t top = 0, selected = 0;
  for (;;) {
    // Scrolls just far enough to keep the selection in view: with 11 hits a page and top at 0,
    // selecting hit 11 moves top to 1.
    if (selected < top) top = selected;
    if (selected >= top + static_cast<size_t>(perPage)) top = selected - perPage + 1;
    DrawPage(list, top, selected, perPage);
    ui_cursor(kCursorHidden);
    int k = ui_get_key();
    if (key::IsCancel(k)) break;
    size_t page = static_cast<size_t>(perPage);
    switch (k) {
      case key::Down:
        if (list.Has(selected + 1)) ++selected;
        break;
      case key::Up:
        if (selected > 0) --selected;
        break;
      case key::PgDn:
        if (list.Has(top + page)) {
          top += page;
          selected = list.Has(selected + page) ? selected + page : list.hits.size() - 1;
        } else {
          // There is no further page, so the list is complete and its last hit is selected.
          selected = list.hits.size() - 1;
        }
        break;
      case key::PgUp:
        top = top > page ? top - page : 0;
        selected = selected > page ? selected - page : 0;
        break;
      case key::Home:
        selected = 0;
        break;
      case key::End:
        // This is the last hit read so far, not the last match: with 100 read of a longer list it
        // selects index 99, and Down from there reads the next batch.
        selected = list.hits.size() - 1;
        break;
      case key::MouseClick:
      case key::MouseClick2: {
        int row = 0, col = 0;
        ui_mouse_position(&row, &col);
        // Screen rows 1 and 2 belong to the first hit, 3 and 4 to the second. Row 0 would also
        // divide to 0, hence the test for row >= 1.
        int i = (row - 1) / 2;
        if (row >= 1 && i < perPage && list.Has(top + i)) {
          size_t n = top + static_cast<size_t>(i);
          // A click on the hit already selected acts as Enter and falls through to open it; a
          // click on another hit only selects it.
          if (n == selected) k = key::Enter;
          selected = n;
        }
        if (k != key::Enter) break;
      }
        [[fallthrough]];
      case key::Enter:
      case key::KeypadEnter: {
        ArchiveEntry entry;
        DbStatus read = ReadArchiveEntry(db, list.hits[selected].id, &entry);
        if (read != DbStatus::kOk) {
          ShowError(ArchiveFailureText(read, LastError(db)).c_str());
        } else {
          ScreenImage saved = ui_save_screen();
          ViewArchivedMessage(entry, boards);
          ui_restore_screen(saved);
        }
        break;
      }
      default:
        break;
    }
  }
  ui_close_window();
}

void SearchArchiveItem(PacketSession* inUse) {
  // Tested first because OpenArchive can start a new file, as the retry in ArchiveLeavingPacket
  // relies on.
  if (!platform::IsRegularFile(ArchivePath())) {
    ShowError("Nothing has been archived yet.");
    return;
  }
  ArchiveDb db;
  if (!OpenArchiveShowing(&db)) return;
  // Kept outside the loop, so a board opened for one reply is found again for later replies,
  // whatever the query.
  ArchiveReplyBoards boards;
  boards.inUse = inUse;
  std::string text;
  while (AskQuery(&text)) {
    ArchiveQuery query = ParseArchiveQuery(text);
    if (!query.error.empty()) {
      ShowError(query.error.c_str());
    } else if (!query.empty()) {
      ShowArchiveHits(db, query, text, boards);
    }
  }
  // Leaving these boards can run ArchiveLeavingPacket, which opens a connection of its own while
  // db is still open here.
  CloseArchiveReplyBoards(boards);
}
